// File / Open end to end over the built definitions: the tree shows every MMC of the data in
// both tree modes. With CORV_SCREENSHOT_DIR set, the main window is saved there as pictures.

#include "tree_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/main_modes.h"
#include "db/db.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QSet>
#include <QTreeWidget>

namespace {

class FileOpenTest : public TreeTest {
protected:
    // The English texts of the rows that belong in the off-line tree of the current database.
    QStringList offLineTreeTexts()
    {
        QStringList texts;
        auto rows = gdbSheetInfo->openRecordset("SELECT * FROM TREE_TEXT");
        for (; !rows->eof(); rows->moveNext()) {
            const int group = int(rows->field("mmc_group").toLong());
            if (RowApplies(*rows) && (rows->field("flag").toLong() & 1) && group >= 1 && group <= 8 && group != 6)
                texts << rows->field("english").toText();
        }
        texts.sort();
        return texts;
    }

    static QStringList itemTexts(const QTreeWidget& tree)
    {
        QStringList texts;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j)
                texts << tree.topLevelItem(i)->child(j)->text(0);
        texts.sort();
        return texts;
    }

    static void saveScreen(QWidget& window, const QString& name)
    {
        const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window.grab().save(dir + "/" + name);
    }
};

TEST_F(FileOpenTest, TheTreeShowsEveryMmcOfTheDataInBothModes)
{
    derEdevud& window = startProgram();
    const QString path = configurationFile("plant.dpl");
    dialogs::Script user;
    openFile(window, user, path, [](frmPW& pw) {
        pw.txtPassword->setText("Ab12");
        saveScreen(pw, "passcode-window.png");
        pw.cmdOk->click();
    });
    ASSERT_TRUE(gdbWork);
    const QStringList expected = offLineTreeTexts();
    ASSERT_GT(expected.size(), 200);
    for (const std::int16_t byFunction : {std::int16_t(-1), std::int16_t(0)}) {
        gbTreeByFunction = byFunction;
        RefreshTreeView();
        EXPECT_EQ(itemTexts(*window.tvTreeView), expected) << "tree by function: " << byFunction;
        window.tvTreeView->expandAll();
        saveScreen(window, byFunction ? "tree-by-function.png" : "tree-by-hundreds.png");
    }
}

// The rows of the data: one per MMC, texts that begin with the number, one message per row,
// and the message ids the link and the transfer lists name.
TEST_F(FileOpenTest, TheTreeDataKeepsItsMessageIds)
{
    gdbSheetInfo = definitions();
    auto rows = gdbSheetInfo->openRecordset("SELECT * FROM TREE_TEXT");
    QSet<int> mmcs, messages;
    std::map<int, int> messageOf;
    for (; !rows->eof(); rows->moveNext()) {
        const int mmc = int(rows->field("mmc_no").toLong());
        const int msg = int(rows->field("msg_id").toLong());
        EXPECT_FALSE(mmcs.contains(mmc)) << mmc;
        EXPECT_FALSE(messages.contains(msg)) << msg;
        mmcs.insert(mmc);
        messages.insert(msg);
        messageOf[mmc] = msg;
        for (int position = 7; position <= 11; ++position)
            EXPECT_TRUE(rows->field(position).toText().startsWith(QString::number(mmc) + " : ")) << mmc;
    }
    const std::map<int, int> fixed = {{724, 118}, {806, 144}, {8061, 145}, {845, 155}, {847, 157},
                                      {709, 112}, {7091, 113}, {7092, 114}, {601, 163}, {990, 237},
                                      {860, 141}, {606, 111}, {899, 241}};
    for (const auto& [mmc, msg] : fixed)
        EXPECT_EQ(messageOf[mmc], msg) << mmc;
    EXPECT_FALSE(messages.contains(254));
    EXPECT_FALSE(messages.contains(255));
}

} // namespace
