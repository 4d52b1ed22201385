// The system sheets of MMC 850-899 and from 900 up as a technician uses them on the fixture
// file: each one in the tree opens without a message, and an option chosen on the system option sheet with the
// keys is saved into the file and switches its feature at once.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

constexpr int kVoiceMailLinkRow = 6;

class SystemSheetsJourney : public JourneyTest {
protected:
    // The MMC numbers 850-899, 8511, 8601 and from 900 up that the tree lists.
    std::vector<int> rangeSheetsOfTheTree()
    {
        std::vector<int> mmcs;
        QTreeWidget& tree = *window_->tvTreeView;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = tree.topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                const int mmc = group->child(j)->text(0).section(' ', 0, 0).toInt();
                if ((mmc >= 850 && mmc <= 999) || mmc == 8511 || mmc == 8601)
                    mmcs.push_back(mmc);
            }
        }
        return mmcs;
    }
    bool hasLayout(int mmc)
    {
        return !definitions()->openRecordset(QStringLiteral("SELECT * FROM sheet_draw WHERE mmc_no = %1").arg(mmc))->eof();
    }
};

TEST_F(SystemSheetsJourney, EverySheetOfTheRangeOpensFromTheTreeWithoutAMessage)
{
    startOnScreen();
    dialogs::Script unexpected;
    const std::vector<int> mmcs = rangeSheetsOfTheTree();
    ASSERT_FALSE(mmcs.empty());
    for (const int mmc : mmcs) {
        if (!hasLayout(mmc))
            continue; // a sheet still to be built
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByMouse(mmc);
        ASSERT_EQ(sheet.MmcNumber(), mmc);
        EXPECT_GT(sheet.grdForm().Rows(), sheet.grdForm().FixedRows());
        screenshot(window_, QStringLiteral("mmc%1").arg(mmc));
        closeSheet(sheet);
        EXPECT_TRUE(unexpected.prompts().empty());
    }
}

TEST_F(SystemSheetsJourney, AnOptionChosenWithTheKeysIsSavedAndSwitchesItsFeature)
{
    startOnScreen();
    dialogs::Script unexpected;
    ASSERT_EQ(gbSystemOption5, 0);
    frmChild& sheet = openSheetByMouse(860);
    EXPECT_EQ(cell(sheet, kVoiceMailLinkRow, 1), "No");
    clickCell(sheet, kVoiceMailLinkRow, 1);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, kVoiceMailLinkRow, 1), "Yes");
    screenshot(window_, "mmc860_option_chosen");
    save();
    EXPECT_EQ(gbSystemOption5, -1) << "the feature follows the saved option at once";
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(860);
    EXPECT_EQ(cell(again, kVoiceMailLinkRow, 1), "Yes");
    closeSheet(again);
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
