// The tenant entry table (714), the code and PIN pages (716) and the text sheets (715, 717-719)
// as a technician uses them on the fixture file: digits and destinations typed or chosen, the
// letters of the kinds without a value, each page of 716 reached through its selector, saved
// with the toolbar and read back from the file. 714 and the PIN page are photographed.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Edits the sheets cell by cell, saves with the toolbar button and compares recordsOfSavedFile
// with the typed values, then reopens most sheets to see the same values shown. Lists return the
// text that was chosen, and portOfStation turns a station's text into the port under which the
// file stores it. Row 1 of a sheet is entry 0 in the file, so expected entry numbers are one less
// than the rows typed into.
class EntryAndTextJourney : public JourneyTest {};

TEST_F(EntryAndTextJourney, TheEntryTableTakesDigitsLettersAndAStationFromItsList)
{
    startOnScreen(2400);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(714);
    ASSERT_EQ(sheet.grdForm().Rows(), 101);
    EXPECT_EQ(cell(sheet, 1, 16), "None");

    typeInCell(sheet, 1, 1, "123");
    // A letter in the destination column sets the kind beside it and is no destination itself: "b"
    // gives Busy, stored as kind 4 with destination -32768.
    typeInCell(sheet, 1, 3, "b");
    EXPECT_EQ(cell(sheet, 1, 2), "Busy") << "the letter names its kind";
    // The list decides which station this is, so its text is kept for the query below.
    const QString station = chooseInCellList(sheet, 1, 5, 0, true);
    ASSERT_FALSE(station.isEmpty());
    EXPECT_EQ(cell(sheet, 1, 4), "Station");
    typeInCell(sheet, 1, 14, "Front");
    EXPECT_EQ(chooseInCellList(sheet, 1, 17, 1), "Yes");
    // Row 2 is left blank on purpose: this row is saved as entry 1 and shows in row 2 when the
    // sheet is opened again.
    typeInCell(sheet, 3, 1, "4");
    typeInCell(sheet, 3, 3, "A");
    screenshot(window_, "mmc714");
    clickToolbarButton(sheet, kCmdSave);

    EXPECT_EQ(recordsOfSavedFile("SELECT entry_no, incom_digit, kind1, dest1, kind2, dest2, name, camp_on FROM 714 "
                     "WHERE tenant_no = 0 ORDER BY entry_no"),
              (std::vector<QStringList>{{"0", "123", "4", "-32768", "1", portOfStation(station), "Front", "1"},
                                        {"1", "4", "16", "-32768", "0", "-32768", "", "0"}}));
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(714);
    EXPECT_EQ(cell(again, 1, 3), "B");
    EXPECT_EQ(cell(again, 2, 2), "Attendant") << "the blank row closed up";
    EXPECT_EQ(cell(again, 2, 3), "A");
    EXPECT_EQ(cell(again, 3, 1), "");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(EntryAndTextJourney, EachCodeAndPinPageSavesItsOwnRows)
{
    startOnScreen(2400);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(716);
    EXPECT_EQ(cell(sheet, 1, 0), "CCC Option");
    EXPECT_EQ(chooseInCellList(sheet, 1, 1, 1, true), "On");
    clickToolbarButton(sheet, kCmdSave);

    // The 1 counts onward from the current page, so the same call made three times reaches the
    // pages stored as item_no 1, 2 and 3.
    chooseInSelector(sheet.cboGroupBox(), 1);
    // The number of rows shows that the new page is in place before anything is typed into it.
    ASSERT_EQ(sheet.grdForm().Rows(), 17);
    typeInCell(sheet, 1, 1, "12");
    EXPECT_EQ(chooseInCellList(sheet, 1, 2, 1), "Yes");
    clickToolbarButton(sheet, kCmdSave);

    chooseInSelector(sheet.cboGroupBox(), 1);
    ASSERT_EQ(sheet.grdForm().Rows(), 5);
    typeInCell(sheet, 2, 1, "5555");
    clickToolbarButton(sheet, kCmdSave);

    chooseInSelector(sheet.cboGroupBox(), 1);
    ASSERT_GT(sheet.grdForm().Rows(), 2);
    // Both stations are read from the sheet because the records are stored by port, and
    // portOfStation needs their texts.
    const QString firstStation = cell(sheet, 1, 1);
    const QString secondStation = cell(sheet, 2, 1);
    EXPECT_LT(firstStation.toInt(), secondStation.toInt()) << "sorted by station number";
    typeInCell(sheet, 1, 2, "2");
    typeInCell(sheet, 2, 2, "4");
    screenshot(window_, "mmc716_page3");
    clickToolbarButton(sheet, kCmdSave);

    // The pages share table 716 and differ by item_no. Reading them all after the last save also
    // shows whether a later page overwrote the rows of an earlier one.
    EXPECT_EQ(recordsOfSavedFile("SELECT entry_data FROM 716 WHERE tenant_no = 0 AND item_no = 0"),
              (std::vector<QStringList>{{"1"}}));
    EXPECT_EQ(recordsOfSavedFile("SELECT code, use_pin FROM 716 WHERE tenant_no = 0 AND item_no = 1 AND entry_data = 0"),
              (std::vector<QStringList>{{"12", "1"}}));
    EXPECT_EQ(recordsOfSavedFile("SELECT code FROM 716 WHERE tenant_no = 0 AND item_no = 2 AND entry_data = 1"),
              (std::vector<QStringList>{{"5555"}}));
    // The typed 2 and 4 are stored one lower, as 1 and 3. Leaving out 255 keeps the ports that
    // were not edited from the result.
    EXPECT_EQ(recordsOfSavedFile("SELECT port_no, entry_data FROM 716 WHERE tenant_no = 0 AND item_no = 3 AND entry_data <> 255 "
                     "ORDER BY entry_data"),
              (std::vector<QStringList>{{portOfStation(firstStation), "1"}, {portOfStation(secondStation), "3"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

struct TextEdit {
    int mmc;
    int row;
    int col;
    const char* text;
    const char* query;   // the stored text of the edited row
};

// Each query must name the record of the edited row: row 2 of 715 is msg_no 1, and row 3 of 719 is
// text_no 2.
const TextEdit kTextEdits[] = {
    {715, 2, 1, "Lunch at 1", "SELECT message FROM 715 WHERE tenant_no = 0 AND msg_no = 1"},
    {717, 1, 1, "Welcome", "SELECT text1 FROM 717"},
    {718, 1, 2, "Call desk", "SELECT text FROM 718 WHERE tenant_no = 0 AND entry_no = 0"},
    {719, 3, 1, "Closed", "SELECT text FROM 719 WHERE text_no = 2"},
};

TEST_F(EntryAndTextJourney, EachTextSheetSavesATypedTextThatShowsAgain)
{
    startOnScreen(2400);
    dialogs::Script unexpected;
    for (const TextEdit& edit : kTextEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild& sheet = openSheetByMouse(edit.mmc);
        typeInCell(sheet, edit.row, edit.col, edit.text);
        clickToolbarButton(sheet, kCmdSave);
        // The whole result is compared, so the query must give exactly one record with one field;
        // the one for 717 has no condition and relies on a single record in its table.
        EXPECT_EQ(recordsOfSavedFile(edit.query), (std::vector<QStringList>{{edit.text}}));
        closeSheet(sheet);
        frmChild& again = openSheetByMouse(edit.mmc);
        EXPECT_EQ(cell(again, edit.row, edit.col), edit.text);
        closeSheet(again);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
