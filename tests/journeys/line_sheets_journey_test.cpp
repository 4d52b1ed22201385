// The trunk line sheets as a technician uses them on mkfixture's file: on MMC 411 a trunk made
// an E&M line, whose signalling list then opens, both chosen from the cell lists and saved; on
// MMC 416 the lines of 411 and the numbered ports of the E&M card listed after the trunks, and
// a pad typed and saved.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

class LineSheetsJourney : public JourneyTest {
protected:
    // Alt+Down opens the cell's list; End or Home picks its last or first entry, Return takes it.
    static void chooseEntry(frmChild& sheet, int key)
    {
        press(Qt::Key_Down, Qt::AltModifier);
        press(key);
        press(Qt::Key_Return);
        if (cellEditor(sheet))
            press(Qt::Key_Return);
    }

    static QStringList portsShown(frmChild& sheet)
    {
        QStringList ports;
        const grid::GridModel& grid = sheet.grdForm();
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            ports << cell(sheet, row, 0);
        return ports;
    }
};

TEST_F(LineSheetsJourney, ALoopTrunkMadeAnEandMLineTakesItsSignalling)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(411);
    const int row = rowOfPort(sheet, "50");
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(sheet, row, 2), "Not Used");
    EXPECT_EQ(cell(sheet, rowOfPort(sheet, "64"), 2), "E&M");
    EXPECT_EQ(cell(sheet, rowOfPort(sheet, "64"), 3), "Wink");
    screenshot(&sheet, "mmc411");

    clickCell(sheet, row, 2);
    press(Qt::Key_Down, Qt::AltModifier);   // Loop Start, Ground Start, E&M, DID, Not Used (current)
    for (int step = 0; step < 2; ++step)
        press(Qt::Key_Up);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, row, 2), "E&M");

    clickCell(sheet, row, 3);
    chooseEntry(sheet, Qt::Key_End);
    ASSERT_EQ(cell(sheet, row, 3), "Delay Dial");
    screenshot(&sheet, "mmc411_eandm_line");
    save();
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 411 WHERE port_no = 50"), QStringList({"50", "2", "2"}));
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(411);
    EXPECT_EQ(cell(again, row, 2), "E&M");
    EXPECT_EQ(cell(again, row, 3), "Delay Dial");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(LineSheetsJourney, LineCardsListTheLinesThenTheEandMCardPorts)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(416);
    // The E&M and DID lines of 411, then the card's ports that have a number (82 has none).
    EXPECT_EQ(portsShown(sheet), QStringList({"64", "65", "80", "81", "83"}));
    EXPECT_EQ(cell(sheet, 3, 3), "0");
    screenshot(&sheet, "mmc416");

    clickCell(sheet, 3, 3);
    type("12");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 3, 3), "12");
    save();
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 416 WHERE port_no = 80"), QStringList({"80", "0", "12"}));
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(416);
    EXPECT_EQ(cell(again, 3, 3), "12");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(LineSheetsJourney, AClockSourceChosenForATrunkCardSlotIsSaved)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(429);
    EXPECT_EQ(cell(sheet, 1, 2), "8LCO");
    clickCell(sheet, 1, 3);
    chooseEntry(sheet, Qt::Key_End);
    ASSERT_EQ(cell(sheet, 1, 3), "Line");
    save();
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 429 WHERE slot_no = 4"), QStringList({"0", "4", "1"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

}  // namespace
