// The named entries (759) and the value lists (807) as a technician uses them on the fixture
// file: a typed station number labels its destination and is stored as its port; a value typed
// on the "ALL" page repeats into the columns that share it; the "FX" page refuses a value out
// of its range and stores one within it.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Types into the named entries and both value list pages, then compares the cells with the records
// saved through the open work database. Sheet 807 holds its two pages in two separate grids, of
// which one is visible at a time, so each page has its own typing helper. Edits reach the records
// with a save, and the second test saves once per page to show that neither page disturbs the
// other.
class ValueListsAndEntriesJourney : public JourneyTest {
protected:
    // Returns the fields of the first record alone, so a query should name a single one. Without a
    // record the vector is empty, and callers that index it check its size first.
    static std::vector<QString> stored(const QString& sql)
    {
        std::vector<QString> fields;
        auto rows = gdbWork->openRecordset(sql);
        if (rows->eof())
            return fields;
        for (int i = 0; i < rows->fieldCount(); ++i)
            fields.push_back(rows->field(i).textOr("~"));
        return fields;
    }

    static void typeInto(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        type(text);
        press(Qt::Key_Return);
        // Runs the events still waiting after Return, so that what follows from the entry, such as
        // a label or a repeated value, is in the grid before the test reads it.
        QApplication::processEvents();
    }

    static void typeIntoFxPage(frmChild& sheet, int row, const QString& text)
    {
        // This page is drawn by its own view, so the click has to go to that view's viewport; its
        // values stand in column 1. The page must be the one showing.
        grid::GridView& view = *sheet.grdTollView();
        click(view.viewport(), view.cellRect(row, 1).center());
        type(text);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(ValueListsAndEntriesJourney, ANamedEntryWithATypedStationIsStored)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(759);
    EXPECT_EQ(cell(sheet, 1, 0), "1");
    EXPECT_EQ(cell(sheet, 1, 1), "");
    EXPECT_EQ(cell(sheet, 1, 17), "No");
    typeInto(sheet, 1, 1, "Sales");
    typeInto(sheet, 1, 3, "218");
    EXPECT_EQ(cell(sheet, 1, 2), "Station") << "the number labels its kind";
    clickAndChooseInCell(sheet, 1, 15, 1);
    EXPECT_EQ(cell(sheet, 1, 15), "Yes");
    screenshot(window_, "mmc759_named_entry");
    save();
    const std::vector<QString> entry = stored("SELECT * FROM 759 WHERE entry_no = 0");
    // Stops the test if the record is missing or short, before the fields are indexed.
    ASSERT_EQ(entry.size(), 18u);
    EXPECT_EQ(entry[1], "Sales");
    // Station number 218 is not stored as typed but as its port, 18. The sheet's row 1 is likewise
    // entry_no 0.
    EXPECT_EQ(entry[2], "18");
    EXPECT_EQ(entry[8], "1");
    EXPECT_EQ(entry[15], "1");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(ValueListsAndEntriesJourney, BothPagesOfTheValueListsTakeTheirValues)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(807);
    // A reference to the live grid, so the same name shows after the page change that this page is
    // hidden.
    const grid::GridModel& all = sheet.grdForm();
    EXPECT_TRUE(all.Visible());
    EXPECT_EQ(all.RowHeight(0), 0) << "the row of the types is hidden";
    typeInto(sheet, 2, 1, "5");
    EXPECT_EQ(cell(sheet, 2, 4), "5") << "row 2 repeats into the columns that share it";
    EXPECT_EQ(cell(sheet, 2, 5), "5");
    screenshot(window_, "mmc807_all_page");
    save();
    EXPECT_EQ(stored("SELECT value1 FROM 807 WHERE type = 0"), std::vector<QString>({"4"}));
    // The repeated values are saved as well, not just displayed: type 4 gets the same 4 as type 0,
    // one below the 5 shown.
    EXPECT_EQ(stored("SELECT value1 FROM 807 WHERE type = 4"), std::vector<QString>({"4"}));

    chooseGroupEntry(sheet, 1);
    const grid::GridModel& fx = sheet.grdToll();
    ASSERT_TRUE(fx.Visible());
    EXPECT_FALSE(all.Visible());
    EXPECT_EQ(fx.TextMatrix(2, 1), "12");
    // From here one message is expected, so its answer is queued now and the count at the end is 1
    // instead of none.
    unexpected.answer(dialogs::OK);   // 9 is above the range of row 3
    typeIntoFxPage(sheet, 3, "9");
    EXPECT_EQ(fx.TextMatrix(3, 1), "1") << "the refused value gives way to the old one";
    typeIntoFxPage(sheet, 2, "16");
    EXPECT_EQ(fx.TextMatrix(2, 1), "16");
    screenshot(window_, "mmc807_fx_page");
    save();
    // Row 2 goes to value2 and row 3 to value3, each one below what is shown: 16 becomes 15, and
    // the 1 restored after the refusal becomes 0.
    EXPECT_EQ(stored("SELECT value2, value3 FROM 807 WHERE type = 14"), std::vector<QString>({"15", "0"}));
    EXPECT_EQ(stored("SELECT value1 FROM 807 WHERE type = 0"), std::vector<QString>({"4"})) << "the other page stays";
    EXPECT_EQ(unexpected.prompts().size(), 1u);
}

}  // namespace
