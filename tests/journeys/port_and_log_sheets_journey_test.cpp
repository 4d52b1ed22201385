// The card port, event list and fault log sheets as a technician uses them on the fixture file:
// a ring frequency chosen with the keys on one port of the main board goes to every port of the
// card and is saved with it; Clear All chosen in the event list's selector and saved empties the
// list; the fault log shows each log of its selector with its dump.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheet_commands.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>

namespace {

constexpr int kSettingColumn = 5;
constexpr int kRingColumn = 6;

class PortAndLogSheetsJourney : public JourneyTest {
protected:
    // The next entry of a cell's list: Alt+Down opens it, Down and Return choose.
    static void chooseNextEntry(frmChild& sheet, int row, int col)
    {
        clickCell(sheet, row, col);
        press(Qt::Key_Down, Qt::AltModifier);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        if (cellEditor(sheet))
            press(Qt::Key_Return);
    }
    static std::vector<QStringList> records(const QString& sql)
    {
        std::vector<QStringList> rows;
        for (auto set = gdbWork->openRecordset(sql); !set->eof(); set->moveNext()) {
            QStringList row;
            for (int f = 0; f < set->fieldCount(); ++f)
                row << set->field(f).textOr("~");
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(PortAndLogSheetsJourney, ARingFrequencyChosenOnOnePortIsTheWholeCardsAndIsSaved)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(862);
    const grid::GridModel& grid = sheet.grdForm();
    ASSERT_EQ(grid.Rows(), 17) << "the main board: one card of sixteen ports";
    EXPECT_EQ(cell(sheet, 1, 3), "0");
    EXPECT_EQ(cell(sheet, 16, 3), "15");
    chooseNextEntry(sheet, 4, kRingColumn);
    EXPECT_EQ(cell(sheet, 4, kRingColumn), "20 Hz");
    for (int row = 1; row < grid.Rows(); ++row)
        EXPECT_EQ(cell(sheet, row, kRingColumn), "20 Hz") << "row " << row;
    chooseNextEntry(sheet, 2, kSettingColumn);
    EXPECT_EQ(cell(sheet, 2, kSettingColumn), "Long Line");
    screenshot(window_, "mmc862_ring_frequency_chosen");
    save();
    closeSheet(sheet);
    EXPECT_EQ(records("SELECT lpno, slot, card_choice, entry1_second, entry15_word FROM 862"),
              (std::vector<QStringList>{{"0", "0", "1", "1", "15"}}));
    frmChild& again = openSheetByMouse(862);
    EXPECT_EQ(cell(again, 2, kSettingColumn), "Long Line");
    closeSheet(again);
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(PortAndLogSheetsJourney, ClearAllChosenAndSavedEmptiesTheEventList)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(889);
    ASSERT_EQ(sheet.MmcNumber(), 889);
    EXPECT_EQ(sheet.grdForm().Rows(), 3);
    EXPECT_EQ(cell(sheet, 1, 1), "Card Fault");
    chooseInSelector(sheet.cboGroupBox(), 1);
    ASSERT_EQ(sheet.cboGroupBox()->currentText(), "Clear All");
    EXPECT_EQ(sheet.grdForm().Rows(), 3) << "choosing does not fill the list again";
    clickToolbarButton(sheet, kCmdSave);   // the selector keeps the focus
    closeSheet(sheet);
    EXPECT_EQ(records("SELECT * FROM 889"),
              (std::vector<QStringList>{{"0", "255", "255", "255", "255", "255", "255", "1", "~"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    dialogs::Script user;
    user.answer(dialogs::OK);   // the empty list is reported
    frmChild& again = openSheetByMouse(889);
    EXPECT_EQ(again.grdForm().Rows(), again.grdForm().FixedRows());
    EXPECT_EQ(user.prompts().size(), 1u);
}

TEST_F(PortAndLogSheetsJourney, TheFaultLogShowsEachLogOfItsSelector)
{
    startOnScreen();
    window_->setGeometry(QRect(0, 0, 2800, 900));
    QApplication::processEvents();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByKeys(997);   // the last item of the tree, past its 255th
    ASSERT_EQ(sheet.MmcNumber(), 997);
    ASSERT_EQ(sheet.grdForm().Rows(), 3);
    EXPECT_EQ(cell(sheet, 1, 6), "00 ~ 0F");
    EXPECT_EQ(cell(sheet, 2, 2), "2009-01-23");
    EXPECT_EQ(cell(sheet, 2, 3), "07:30:05");
    EXPECT_EQ(cell(sheet, 2, 6), "0A05000F" + QString(24, u'0'));
    screenshot(window_, "mmc997_restart_log");
    chooseInSelector(sheet.cboGroupBox(), 1);
    ASSERT_EQ(sheet.cboGroupBox()->currentText(), "S/W Exception");
    EXPECT_EQ(cell(sheet, 2, 2), "2009-02-02");
    EXPECT_EQ(cell(sheet, 2, 4), "Exception");
    EXPECT_EQ(cell(sheet, 2, 5), "None");
    screenshot(window_, "mmc997_exception_log");
    closeSheet(sheet);
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
