// The trunk group sheets as a technician uses them on mkfixture's file: on MMC 430 a number
// type and a gain of the first loop trunk; the sorted trunk list of 432 read only; the CLI
// mode of the 4LCO2 slot on 431; an overflow group unticked on 433; the digits of a DID port
// on 436 and the name of a DID line on 437. Each comes back when the sheet opens again.

#include "journey.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

namespace {

// Drives five trunk sheets with clicks and keys and checks every result twice: in the grid as
// text, and after a save as raw codes from the sheet's own table. Each test opens its sheet from
// screen 2800 with a dialog script already in place, so a message at any point until the sheet
// closes is recorded. The order is edit, save, query, because the query reads records and not
// cells. Two tests go on to open the sheet again, which shows that the codes turn back into the
// same text.
class TrunkGroupSheetsJourney : public JourneyTest {};

TEST_F(TrunkGroupSheetsJourney, ANumberTypeChosenAndAGainTypedStoreTheTrunkOptions)
{
    startOnScreen(2800);
    // No answer is queued here: the script only collects prompts, and the empty list checked
    // before closing shows that the entries and the save raised no message.
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(430);
    // Asserted rather than expected, since the cells below and the query for port 48 mean
    // something only if row 1 is this port.
    ASSERT_EQ(cell(sheet, 1, 0), "48");
    EXPECT_EQ(cell(sheet, 1, 1), "701");
    EXPECT_EQ(cell(sheet, 1, 2), "Wink");
    EXPECT_EQ(cell(sheet, 1, 6), "2");
    EXPECT_EQ(cell(sheet, 1, 23), "1") << "route 0 shows from 1";
    EXPECT_EQ(cell(sheet, 1, 25), "INTL");
    EXPECT_EQ(cell(sheet, 1, 26), "EXTEN");
    EXPECT_EQ(cell(sheet, 2, 25), "UNKNOWN") << "no record: the default of the column";

    clickCell(sheet, 1, 7);
    type("12");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 1, 7), "12");
    clickCell(sheet, 1, 25);
    chooseListEntry(sheet, 6);   // UNKNOWN, INTL, NATIONAL, NETWORK, SUBSCRIBER, LOCAL, EXTEN
    ASSERT_EQ(cell(sheet, 1, 25), "EXTEN");
    save();
    screenshot(&sheet, "mmc430");
    // Column n of the sheet is field b(n-1) here: the gain in column 7 lands in b6, and route 1 in
    // column 23 is the 0 in b22. The number types of columns 25 and 26 share b24, with EXTEN as
    // entry 6 in both: 6 * 16 + 6 = 102. The save must therefore keep the untouched half while it
    // changes the other.
    EXPECT_EQ(recordsOfQuery("SELECT port_no, b1, b5, b6, b22, b24 FROM 430 WHERE port_no = 48"),
              (std::vector<QStringList>{{"48", "3", "2", "12", "0", "102"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);

    // A new reference is taken because the first sheet is closed; its cells have to be filled from
    // the stored record.
    frmChild& again = openSheetByMouse(430);
    EXPECT_EQ(cell(again, 1, 7), "12");
    EXPECT_EQ(cell(again, 1, 25), "EXTEN");
    EXPECT_EQ(cell(again, 1, 26), "EXTEN");
    closeSheet(again);
}

TEST_F(TrunkGroupSheetsJourney, TheSortedTrunkListIsGreyAndTakesNoEntry)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(432);
    grid::GridModel& grid = sheet.grdForm();
    // The header counts as a row, so 4 rows are the three trunks 701, 702 and 711.
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(cell(sheet, 1, 0), "701");
    EXPECT_EQ(cell(sheet, 2, 0), "702");
    EXPECT_EQ(cell(sheet, 3, 0), "711");
    EXPECT_EQ(cell(sheet, 2, 5), "In Service") << "no state: code 1";
    EXPECT_EQ(cell(sheet, 3, 5), "Out of Svc");
    EXPECT_EQ(grid.cellBackColor(3, 5), grid::Rgb(222, 222, 222));

    // The same click, key and Return that store a value on the other sheets must leave this cell
    // at its old text.
    clickCell(sheet, 1, 2);
    type("X");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, 1, 2), "Main Line");
    screenshot(&sheet, "mmc432");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(TrunkGroupSheetsJourney, TheCliModeOfACardSlotIsChosen)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(431);
    ASSERT_EQ(sheet.grdForm().Rows(), 2);
    EXPECT_EQ(cell(sheet, 1, 0), "2");
    EXPECT_EQ(cell(sheet, 1, 1), "5");
    EXPECT_EQ(cell(sheet, 1, 2), "4LCO2");
    EXPECT_EQ(cell(sheet, 1, 3), "FSK");

    clickCell(sheet, 1, 3);
    chooseListEntry(sheet, 2);   // Off, FSK, DTMF
    ASSERT_EQ(cell(sheet, 1, 3), "DTMF");
    save();
    // Cabinet and slot columns show 2 and 5 but are stored from 0, as 1 and 4, and the mode is
    // stored as its place in the list: DTMF is 2. The query has no condition, so it also proves
    // that no second record was written.
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 431"), (std::vector<QStringList>{{"1", "4", "2"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(TrunkGroupSheetsJourney, AnOverflowGroupUntickedIsStoredUnderTheChosenGroup)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(433);
    ASSERT_EQ(cell(sheet, 1, 0), "101");
    EXPECT_EQ(cell(sheet, 1, 1), "Yes") << "no record: every flag set";
    EXPECT_TRUE(sheet.grdForm().RowHidden(101));

    clickCell(sheet, 2, 1);
    chooseListEntry(sheet, 0);   // No, Yes
    ASSERT_EQ(cell(sheet, 2, 1), "No");
    save();
    screenshot(&sheet, "mmc433");
    // Group 101 is stored as port_no 100. Row 2 owns the bit of value 2 in flags1, so No gives 255
    // - 2 = 253. There was no record before, and the save has to write the other flag bytes as
    // 255, or groups nobody touched would come back as No.
    EXPECT_EQ(recordsOfQuery("SELECT port_no, flags1, flags2, flags25 FROM 433"),
              (std::vector<QStringList>{{"100", "253", "255", "255"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(433);
    EXPECT_EQ(cell(again, 1, 1), "Yes");
    EXPECT_EQ(cell(again, 2, 1), "No");
    closeSheet(again);
}

TEST_F(TrunkGroupSheetsJourney, TheDigitsOfADidPortAndTheNameOfADidLineAreKept)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& settings = openSheetByMouse(436);
    ASSERT_EQ(cell(settings, 1, 0), "64");
    EXPECT_EQ(cell(settings, 1, 9), "1 Digit") << "no record: code 11";
    clickCell(settings, 1, 9);
    chooseListEntry(settings, 0);   // Variable, 1 Digit ... 4 Digits
    ASSERT_EQ(cell(settings, 1, 9), "Variable");
    save();
    // The list place is not what is stored here: Variable is entry 0 but goes into b8 as 255, just
    // as 1 Digit is code 11. The first save of a port also fills the fields that were not edited,
    // such as b5 with 1.
    EXPECT_EQ(recordsOfQuery("SELECT port_no, b1, b5, b8 FROM 436 WHERE port_no = 64"),
              (std::vector<QStringList>{{"64", "0", "1", "255"}}));
    closeSheet(settings);

    frmChild& names = openSheetByMouse(437);
    ASSERT_EQ(names.grdForm().Rows(), 3) << "the DID lines of MMC 411";
    ASSERT_EQ(cell(names, 1, 0), "64");
    clickCell(names, 1, 2);
    type("Tie North");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(names, 1, 2), "Tie North");
    save();
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 437 ORDER BY port_no"),
              (std::vector<QStringList>{{"64", "Tie North"}, {"65", ""}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(names);
}

}  // namespace
