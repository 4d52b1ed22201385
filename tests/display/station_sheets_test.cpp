// The off-line editor end to end: a configuration file made by mkfixture's routine is opened
// through File / Open and every station sheet of MMC 100-125 is opened by double-clicking its
// node in the tree. No sheet may raise a message; each shows its headers and rows.
// With CORV_SCREENSHOT_DIR set, the main window is saved there with each sheet open.

#include "../tree/tree_fixture.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTreeWidget>

#include <map>
#include <set>
#include <string>

namespace {

constexpr int kFirstMmc = 100;
constexpr int kLastMmc = 125;

class StationSheetsTest : public TreeTest {
protected:
    // The MMC numbers of the range that the definitions put into the off-line tree.
    static std::set<int> mmcsOfTheTreeData()
    {
        std::set<int> mmcs;
        auto rows = gdbSheetInfo->openRecordset("SELECT * FROM TREE_TEXT");
        for (; !rows->eof(); rows->moveNext()) {
            const int mmc = int(rows->field("mmc_no").toLong());
            const int group = int(rows->field("mmc_group").toLong());
            if (mmc >= kFirstMmc && mmc <= kLastMmc && RowApplies(*rows) && (rows->field("flag").toLong() & 1)
                && group >= 1 && group <= 8 && group != 6)
                mmcs.insert(mmc);
        }
        return mmcs;
    }

    // The tree's nodes of the range by MMC number (a node's text begins with its number).
    static std::map<int, QTreeWidgetItem*> nodesOfTheRange(QTreeWidget& tree)
    {
        std::map<int, QTreeWidgetItem*> nodes;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = tree.topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                const int mmc = group->child(j)->text(0).section(' ', 0, 0).toInt();
                if (mmc >= kFirstMmc && mmc <= kLastMmc)
                    nodes[mmc] = group->child(j);
            }
        }
        return nodes;
    }

    // A double click as the mouse gives it: press, release, double click, release.
    static void doubleClick(QTreeWidget& tree, QTreeWidgetItem* node)
    {
        tree.scrollToItem(node);
        QWidget* viewport = tree.viewport();
        const QPointF at = tree.visualItemRect(node).center();
        const QPointF global = viewport->mapToGlobal(at);
        const QEvent::Type steps[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
        for (const QEvent::Type step : steps) {
            const Qt::MouseButtons held = step == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(step, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        QApplication::processEvents();
    }

    // The columns whose title cell (row 0) is blank, as "1 4".
    static std::string columnsWithoutTitle(grid::GridModel& grid)
    {
        QStringList columns;
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.TextMatrix(0, col).trimmed().isEmpty())
                columns << QString::number(col);
        }
        return columns.join(' ').toStdString();
    }

    // The texts of the messages and questions the user was shown, one a line.
    static std::string promptTexts(const dialogs::Script& user)
    {
        QStringList texts;
        for (const dialogs::Prompt& prompt : user.prompts())
            texts << prompt.title + ": " + prompt.text;
        return texts.join('\n').toStdString();
    }

    static void saveScreen(QWidget& window, int mmc)
    {
        const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window.grab().save(QStringLiteral("%1/mmc%2.png").arg(dir).arg(mmc));
    }
};

TEST_F(StationSheetsTest, EverySheetOfTheRangeOpensFromTheTreeWithItsHeadersAndRows)
{
    derEdevud& window = startProgram();
    const QString path = pathOf("DB_USER/fixture.dpl");
    MakeFixtureFile(path, "Ab12");
    openFile(window, path);
    ASSERT_TRUE(gdbWork);
    gbTreeByFunction = 0;
    RefreshTreeView();
    window.tvTreeView->expandAll();

    const std::map<int, QTreeWidgetItem*> nodes = nodesOfTheRange(*window.tvTreeView);
    std::set<int> shown;
    for (const auto& [mmc, node] : nodes)
        shown.insert(mmc);
    ASSERT_EQ(shown, mmcsOfTheTreeData());

    for (const auto& [mmc, node] : nodes) {
        dialogs::Script user;   // nothing queued: a message raises
        try {
            doubleClick(*window.tvTreeView, node);
        } catch (const std::exception& error) {
            ADD_FAILURE() << mmc << ": " << error.what();
        }
        frmChild* sheet = ActiveSheetWindow();
        ASSERT_NE(sheet, nullptr) << mmc;
        EXPECT_EQ(sheet->MmcNumber(), mmc);
        grid::GridModel& grid = sheet->grdForm();
        ASSERT_GE(grid.FixedRows(), 1) << mmc;
        EXPECT_EQ(columnsWithoutTitle(grid), "") << mmc;
        EXPECT_GT(grid.Rows(), grid.FixedRows()) << mmc << ": no rows";
        saveScreen(window, mmc);
        sheet->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_EQ(gnOpenSheets, 0) << mmc;
        EXPECT_EQ(promptTexts(user), "") << mmc;
    }
}

} // namespace
