// The charge entries (761) and the routes (763) as a technician uses them on the fixture file:
// an amount typed as digits takes its decimals, a kind chosen from the list stands; routes typed
// with a gap close up when saved, and the route of calls no entry matches keeps its
// destination in the last row.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

namespace {

// Types into sheets 761 and 763, saves, and compares the stored records with what was typed.
// typeInto enters one cell through the grid, and stored reads the result through gdbWork, the
// program's own open database, so it needs the fixture file open and a save before it. Sheet rows
// count from 1 below the heading while entry_no counts from 0, so row 1 is entry 0.
class EntryAndRouteJourney : public JourneyTest {
protected:
    static std::vector<QStringList> stored(const QString& sql)
    {
        std::vector<QStringList> rows;
        for (auto records = gdbWork->openRecordset(sql); !records->eof(); records->moveNext()) {
            QStringList fields;
            // A missing value reads as "~", which keeps it apart from the empty text that the
            // expectations contain.
            for (int f = 0; f < records->fieldCount(); ++f)
                fields << records->field(f).textOr("~");
            rows.push_back(fields);
        }
        return rows;
    }

    static void typeInto(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        type(text);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(EntryAndRouteJourney, ATypedAmountTakesItsDecimalsAndAChosenKindStands)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(761);
    EXPECT_EQ(cell(sheet, 1, 0), "1");
    EXPECT_EQ(cell(sheet, 1, 1), "Amount");
    // The file's version and country decide the format, so they are read once the file is open:
    // the digits 1250 show as 1.250 with three decimals and as 12.50 with two.
    const bool threeDecimals = gnDbVersion >= 105 && gnCountry == 1;
    EXPECT_EQ(cell(sheet, 1, 2), "0");
    typeInto(sheet, 1, 2, "1250x");   // a letter is refused by the amount's keys
    EXPECT_EQ(cell(sheet, 1, 2), threeDecimals ? "1.250" : "12.50");
    clickAndChooseInCell(sheet, 2, 1, 3);
    EXPECT_EQ(cell(sheet, 2, 1), "Per Min.");
    typeInto(sheet, 2, 2, "24867");
    typeInto(sheet, 2, 3, "Long Distance");
    screenshot(window_, "mmc761_charges");
    save();
    // With three decimals the last digit is not stored: 1250 becomes 125 and 24867 becomes 2486.
    // With two, 1250 is stored whole, and 24867 still ends as 2486. The code of the chosen kind
    // differs as well, 115 or 3.
    EXPECT_EQ(stored("SELECT code_digit, entry_no, amount, name FROM 761 WHERE tenant_no = 0 AND entry_no < 2 "
                     "ORDER BY entry_no"),
              threeDecimals ? std::vector<QStringList>({{"0", "0", "125", ""}, {"115", "1", "2486", "Long Distance"}})
                            : std::vector<QStringList>({{"0", "0", "1250", ""}, {"3", "1", "2486", "Long Distance"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(EntryAndRouteJourney, RoutesCloseUpAndTheNoMatchRouteKeepsItsDestination)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(763);
    EXPECT_EQ(cell(sheet, 1, 3), "ALL");
    EXPECT_EQ(cell(sheet, 1, 4), "LCR");
    typeInto(sheet, 1, 1, "9");
    typeInto(sheet, 1, 2, "Outside");
    typeInto(sheet, 1, 4, "240");
    // Row 2 stays blank, so that the save has a gap to close: this route is stored as entry 1, not
    // 2.
    typeInto(sheet, 3, 1, "00");
    typeInto(sheet, 3, 2, "Intl");
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Right);
    QApplication::processEvents();
    const grid::GridModel& grid = sheet.grdForm();
    // The keys must have reached the last row before anything is typed there.
    ASSERT_EQ(grid.Row(), grid.Rows() - 1);
    EXPECT_EQ(cell(sheet, grid.Rows() - 1, 0), "200(No Match RT)");
    EXPECT_EQ(cell(sheet, grid.Rows() - 2, 0), "199(Fail Route)");
    typeInto(sheet, grid.Rows() - 1, 4, "241");
    screenshot(window_, "mmc763_no_match_route");
    save();
    // Blank routes leave no record. The last row is labelled 200 but stored as entry 199, and it
    // does not move up with the others. Untouched callers and the untouched destination of the
    // second route are stored as -32768.
    EXPECT_EQ(stored("SELECT entry_no, digits, name, caller_port, dest_port FROM 763 WHERE tenant_no = 0 "
                     "ORDER BY entry_no"),
              std::vector<QStringList>({{"0", "9", "Outside", "-32768", "96"},
                                        {"1", "00", "Intl", "-32768", "-32768"},
                                        {"199", "", "", "-32768", "97"}}));
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(763);
    EXPECT_EQ(cell(again, 2, 1), "00") << "the second route moved up a row";
    EXPECT_EQ(cell(again, 3, 1), "");
    screenshot(window_, "mmc763_routes_reopened");
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
