// The gateway sheets as a technician uses them on mkfixture's file: the card IP settings of the
// LIM card (MMC 831), the VGC6 block of the media gateway sheet (MMC 835) chosen in the group
// list, and the E.164 numbers page of the gatekeeper sheet (MMC 836), each edited with the keys,
// saved and opened again.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Drives three grid sheets by mouse and keys on the fixture file, then checks both what the grid
// shows and what reached the database. The tests open a sheet, type through typeInto, save and
// close it, and only then read the raw record with fields, which queries gdbWork and not the
// sheet. Two of them choose a group entry first, because the rows they edit have no height until
// their group is chosen.
class GatewaySheetsJourney : public JourneyTest {
protected:
    static void typeInto(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        clickCell(sheet, row, col);
        press(Qt::Key_End);
        // The old text's length is taken once, before the first Backspace, so the count holds even
        // if the cell's text changes while it is being erased.
        for (int typed = cell(sheet, row, col).size(); typed > 0; --typed)
            press(Qt::Key_Backspace);
        type(text);
        press(Qt::Key_Return);
        // A second Return goes out only while an editor is still open; otherwise it would land on
        // the grid itself.
        if (cellEditor(sheet))
            press(Qt::Key_Return);
    }

    static bool shown(frmChild& sheet, int row) { return sheet.grdForm().shownRowHeight(row) > 0; }

    // Reads only the first record, fields first to first + count - 1 counted from zero, joined by
    // blanks.
    static QString fields(const QString& sql, int first, int count)
    {
        auto rows = gdbWork->openRecordset(sql);
        if (rows->eof())
            return QStringLiteral("<no record>");
        QStringList values;
        for (int f = first; f < first + count; ++f)
            values << rows->field(f).textOr("~");
        return values.join(u' ');
    }
};

TEST_F(GatewaySheetsJourney, TheAddressOfTheLimCardIsTypedAndSaved)
{
    startOnFixture();
    // Holds no answers and is checked empty at the end, so a save question on closing would fail
    // the test.
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(831);
    ASSERT_EQ(sheet.grdForm().Rows(), 2);
    EXPECT_EQ(cell(sheet, 1, 0), "2");
    EXPECT_EQ(cell(sheet, 1, 6), "V2.5");
    EXPECT_EQ(cell(sheet, 1, 10), "5000");
    typeInto(sheet, 1, 2, "10.0.1.30");
    EXPECT_EQ(cell(sheet, 1, 2), "10.0.1.30");
    screenshot(&sheet, "mmc831");
    save();
    closeSheet(sheet);
    EXPECT_EQ(fields("SELECT * FROM 831", 0, 2), "1 8");
    EXPECT_EQ(fields("SELECT * FROM 831", 2, 4), "10 0 1 30");
    // The last two values are the 5000 shown in column 10, high byte first: 19 * 256 + 136.
    EXPECT_EQ(fields("SELECT * FROM 831", 15, 9), "37 2 0 10 0 1 2 19 136");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(GatewaySheetsJourney, AnItemOfTheVgc6BlockIsShownChosenAndSaved)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(835);
    EXPECT_TRUE(shown(sheet, 6));
    EXPECT_FALSE(shown(sheet, 28));
    chooseGroupEntry(sheet, 1);
    ASSERT_EQ(sheet.cboGroupBox()->currentText(), "VGC6");
    EXPECT_FALSE(shown(sheet, 6));
    EXPECT_TRUE(shown(sheet, 28));
    EXPECT_TRUE(shown(sheet, 53));
    typeInto(sheet, 28, 1, "30");
    EXPECT_EQ(cell(sheet, 28, 1), "30");
    screenshot(&sheet, "mmc835_vgc6");
    save();
    closeSheet(sheet);
    EXPECT_EQ(fields("SELECT * FROM 835", 42, 1), "30");
    EXPECT_EQ(fields("SELECT * FROM 835", 5, 1), "20");   // the VGC3 item keeps its default

    frmChild& again = openSheetByMouse(835);
    // The reopened sheet starts at the first group again, so the block must be chosen anew.
    EXPECT_FALSE(shown(again, 28));
    chooseGroupEntry(again, 1);
    EXPECT_EQ(cell(again, 28, 1), "30");
    closeSheet(again);
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(GatewaySheetsJourney, ANumberOfTheE164PageIsTypedAndSavedWithoutTheOptions)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(836);
    EXPECT_TRUE(shown(sheet, 1));
    EXPECT_FALSE(shown(sheet, 19));
    chooseGroupEntry(sheet, 1);
    EXPECT_FALSE(shown(sheet, 1));
    EXPECT_TRUE(shown(sheet, 19));
    typeInto(sheet, 19, 1, "2001#a");   // a letter is no dial digit
    typeInto(sheet, 20, 1, "*7");
    EXPECT_EQ(cell(sheet, 19, 1), "2001#");
    screenshot(&sheet, "mmc836_numbers");
    save();
    closeSheet(sheet);
    // Digits are stored as character codes from field 2: 50 48 48 49 35 is 2001#, and the 32 after
    // it is a blank.
    EXPECT_EQ(fields("SELECT * FROM 836 WHERE item = 1", 0, 8), "1 255 50 48 48 49 35 32");
    // The second number starts 16 fields after the first, at field 18: 42 55 is *7, then a blank.
    EXPECT_EQ(fields("SELECT * FROM 836 WHERE item = 1", 18, 3), "42 55 32");
    // Saving the numbers must not create the record of item 0.
    EXPECT_EQ(fields("SELECT * FROM 836 WHERE item = 0", 0, 1), "<no record>");

    frmChild& again = openSheetByMouse(836);
    chooseGroupEntry(again, 1);
    EXPECT_EQ(cell(again, 19, 1), "2001#");
    EXPECT_EQ(cell(again, 20, 1), "*7");
    closeSheet(again);
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
