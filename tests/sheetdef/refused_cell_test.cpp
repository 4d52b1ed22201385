// A cell refused by its field's range is named in the save's message as the technician reads
// it: its row by the first column's heading and text, its column by its heading on one line.

#include "sheetdef/fill_dispatch.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef_fixture.h"

namespace {

using RefusedCellTest = SheetdefTest;

TEST_F(RefusedCellTest, TheCellIsNamedByItsHeadingsOnOneLine)
{
    struct Case {
        const char* what;
        QStringList headings;   // of the column, one a fixed row
        QString column;
    };
    const Case cases[] = {
        {"a word hyphenated across the lines", {"Переадре-\r\nсация"}, "Переадресация"},
        {"a compound that repeats its hyphen", {"Конференц-\r\n-связь"}, "Конференц-связь"},
        {"two words", {"Tx\r\nGain"}, "Tx Gain"},
        {"two fixed rows", {"Segnala-", "zione"}, "Segnalazione"},
        {"a row repeating the one above", {"Gain", "Gain"}, "Gain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid::GridModel grid;
        grid.setRows(int(c.headings.size()) + 1);
        grid.setCols(2);
        grid.setFixedRows(int(c.headings.size()));
        grid.setFixedCols(1);
        for (int row = 0; row < c.headings.size(); ++row) {
            grid.setTextMatrix(row, 0, row == 0 ? QStringLiteral("Порт\r\n№") : QString());
            grid.setTextMatrix(row, 1, c.headings[row]);
        }
        grid.setTextMatrix(int(c.headings.size()), 0, QStringLiteral("48"));
        const CellValueRefused refused(grid, int(c.headings.size()), 1, db::FieldType::Byte);
        EXPECT_EQ(refused.message(), LoadTitleString(kTextCellOutOfRange).arg("Порт № 48", c.column, "0", "255"));
    }
}

} // namespace
