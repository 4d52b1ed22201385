// The tenant options (725), the entry tables (732), the numbering plans (733), the slot table
// (731) and the station and group numbers (735) as a technician uses them on the fixture file:
// options chosen and typed, a destination typed that names its own kind, a second entry table
// chosen in the selector, a slot kept, a group numbered.

#include "journey.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>

namespace {

using Records = std::vector<QStringList>;

// Checks five tenant sheets by comparing what is typed or chosen in the grid with the whole set of
// records a query returns after the save. Comparing complete lists also catches a record too many,
// which a look at a single field would miss. The expected values are codes: numbered items such as
// P2 are stored one lower than shown, stations as ports, and a destination that holds nothing as
// -32768. Where a destination is typed, the neighbouring kind cell must follow without being
// touched.
class TenantOptionsAndPlansJourney : public JourneyTest {};

TEST_F(TenantOptionsAndPlansJourney, OptionsAreChosenAndTypedDownTheColumn)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(725);
    EXPECT_EQ(cell(sheet, 1, 0), "Night Service");
    EXPECT_EQ(cell(sheet, 1, 1), "Off");
    EXPECT_EQ(cell(sheet, 12, 1), "TENANT");
    EXPECT_EQ(chooseInCellList(sheet, 1, 1, 1, true), "On");
    typeInCell(sheet, 2, 1, "7");
    typeInCell(sheet, 12, 1, "Acme");
    screenshot(window_, "mmc725_tenant_options");
    save();
    // The row of the sheet gives the field: rows 1 and 2 fill option1 and option2, and row 12
    // fills text12. On is stored as 1.
    EXPECT_EQ(recordsOfQuery("SELECT tenant_no, option1, option2, text12, option20 FROM 725"),
              (Records{{"0", "1", "7", "Acme", "0"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(TenantOptionsAndPlansJourney, ATypedDestinationNamesItsKindOnTwoEntryTables)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(732);
    EXPECT_EQ(cell(sheet, 1, 1), "9");
    EXPECT_EQ(cell(sheet, 1, 2), "Program");
    EXPECT_EQ(cell(sheet, 1, 3), "P2");
    // Only the digits and the destination are typed. The letter B makes the kind Busy by itself,
    // as P12 makes it Program further down.
    typeInCell(sheet, 2, 1, "81");
    typeInCell(sheet, 2, 3, "B");
    EXPECT_EQ(cell(sheet, 2, 2), "Busy");
    // The first table is saved before the selector leaves it, and the second table gets a save of
    // its own.
    save();
    chooseGroupEntry(sheet, 1);
    EXPECT_EQ(cell(sheet, 1, 1), "");
    typeInCell(sheet, 1, 1, "7");
    typeInCell(sheet, 1, 3, "P12");
    EXPECT_EQ(cell(sheet, 1, 2), "Program");
    save();
    // Table and entry count from 0, so row 1 of the second table is table 1, entry 0. P12 is
    // stored as kind 6 with destination 11, while Busy is kind 4 and has no destination.
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 732 ORDER BY table_no, entry_no"),
              (Records{{"0", "0", "0", "9", "6", "1"}, {"0", "0", "1", "81", "4", "-32768"},
                       {"0", "1", "0", "7", "6", "11"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(TenantOptionsAndPlansJourney, APlanTakesNumbersAndARouteAcrossTheWideSheet)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(733);
    EXPECT_EQ(cell(sheet, 2, 0), "1");
    EXPECT_EQ(cell(sheet, 2, 2), "16");
    EXPECT_EQ(cell(sheet, 2, 10), "Digits");
    EXPECT_EQ(cell(sheet, 2, 22), "Pulse");
    EXPECT_EQ(cell(sheet, 3, 10), "None");   // a plan without a record: the column defaults
    typeInCell(sheet, 3, 1, "2");
    typeInCell(sheet, 3, 11, "P3");
    EXPECT_EQ(cell(sheet, 3, 10), "Program");
    typeInCell(sheet, 3, 14, "201");
    EXPECT_EQ(cell(sheet, 3, 13), "Station");
    screenshot(window_, "mmc733_numbering_plans");
    save();
    // Row 2 is plan 0 and row 3 is plan 1. The two typed destinations come back as pairs of kind
    // and number: P3 as 6 and 2, station 201 as 1 and 1, its port.
    EXPECT_EQ(recordsOfQuery("SELECT plan_no, value2, kind1, dest1, kind2, dest2, dial_mode FROM 733 "
                             "WHERE tenant_no = 0 AND plan_no < 2 ORDER BY plan_no"),
              (Records{{"0", "0", "14", "-32768", "0", "-32768", "1"}, {"1", "1", "6", "2", "1", "1", "0"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(TenantOptionsAndPlansJourney, AKeptSlotAndANumberedGroupAreSaved)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& slotTable = openSheetByMouse(731);
    EXPECT_EQ(cell(slotTable, 1, 0), "1");
    EXPECT_EQ(cell(slotTable, 1, 1), "4");
    EXPECT_EQ(chooseInCellList(slotTable, 1, 3, 1, true), "Yes");
    save();
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 731"), (Records{{"0", "3"}}));
    closeSheet(slotTable);
    // Lets the events left by the closed sheet run before the next one is opened.
    QApplication::processEvents();

    frmChild& numbers = openSheetByMouse(735);
    const grid::GridModel& grid = numbers.grdForm();
    // The group is looked for in the last row, so the test does not depend on how many stations
    // the fixture lists above it.
    const int groupRow = grid.Rows() - 1;
    EXPECT_EQ(cell(numbers, groupRow, 0), "350");   // the group of type 3, without a station number
    EXPECT_EQ(cell(numbers, groupRow, 1), "");
    reachCell(numbers, groupRow, 2);
    typeInCell(numbers, groupRow, 2, "4");
    save();
    // The typed 4 is stored as 3.
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 735 WHERE port_no = 350"), (Records{{"350", "0", "3"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
