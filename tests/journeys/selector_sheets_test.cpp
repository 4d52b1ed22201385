// The sheets whose group selector is part of what is saved, used as a technician does: the
// week table of MMC 507 saves the day chosen in its selector, and the dialling entries of MMC
// 512 keep the default entry chosen in theirs. The date and time sheet and the entry list are
// photographed.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QComboBox>

namespace {

class SelectorSheetsJourney : public JourneyTest {};

TEST_F(SelectorSheetsJourney, TheWeekTableSavesTheDayChosenInItsSelector)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(507);
    chooseInSelector(sheet.cboGroupBox(), 2);
    ASSERT_EQ(sheet.cboGroup().Text(), "Tuesday");
    typeInCell(sheet, 1, 1, "8");
    typeInCell(sheet, 1, 2, "30");
    EXPECT_EQ(cell(sheet, 1, 2), "30");
    save();
    EXPECT_EQ(recordsOfSavedFile("SELECT week_no, value1, value2, value3 FROM 507 WHERE tenant_no = 0 AND week_no = 2"),
              (std::vector<QStringList>{{"2", "8", "30", "255"}}));
    EXPECT_TRUE(unexpected.prompts().empty());

    closeSheet(sheet);
    frmChild& again = openSheetByMouse(507);
    EXPECT_EQ(cell(again, 1, 1), "8");   // Sunday, as the fixture file has it
    chooseInSelector(again.cboGroupBox(), 2);
    EXPECT_EQ(cell(again, 1, 1), "8");
    EXPECT_EQ(cell(again, 1, 2), "30");
}

TEST_F(SelectorSheetsJourney, TheDefaultEntryChosenInTheSelectorStandsAfterReopening)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(512);
    EXPECT_EQ(sheet.cboGroup().Text(), "2");
    typeInCell(sheet, 3, 1, "7");
    typeInCell(sheet, 3, 2, "3");
    chooseInSelector(sheet.cboGroupBox(), 1);
    EXPECT_EQ(sheet.cboGroup().Text(), "3");
    screenshot(&sheet, "mmc512");
    clickToolbarButton(sheet, kCmdSave);   // the selector keeps the keyboard: the Save button
    EXPECT_EQ(recordsOfSavedFile("SELECT digit FROM 512 WHERE tenant_no = 0 AND entry_no = 200"),
              (std::vector<QStringList>{{"2"}}));
    EXPECT_TRUE(unexpected.prompts().empty());

    closeSheet(sheet);
    frmChild& again = openSheetByMouse(512);
    EXPECT_EQ(again.cboGroup().Text(), "3");
    EXPECT_EQ(cell(again, 3, 1), "7");
    EXPECT_EQ(cell(again, 3, 2), "3");
}

TEST_F(SelectorSheetsJourney, TheDateAndTimeShowsTheLastSetClock)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(505);
    EXPECT_EQ(cell(sheet, 1, 1), "2026");
    EXPECT_EQ(cell(sheet, 4, 1), "Sunday");
    screenshot(&sheet, "mmc505");
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
