// MMC 754 and 755: sheets that only show their tables; neither has a save (the sheet window
// offers no Save for them), so a save through the range changes nothing.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"

namespace {

// MMC 754: one row per record, each field a code; nothing set shows code 0.
constexpr int kCodeColumns754 = 2;
constexpr int kUnsetCode754 = 0;

void FillCodePairs754(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    db::Recordset& table = call.table;
    grid.Clear(grid::flexClearScrollable);
    if (table.eof()) {
        grid.setRows(grid.FixedRows());
        return;
    }
    table.moveLast();
    table.moveFirst();
    const int count = table.recordCount();
    grid.setRows(grid.FixedRows() + count);
    for (int row = grid.FixedRows(); row < grid.FixedRows() + count; ++row, table.moveNext()) {
        for (int col = 0; col < kCodeColumns754; ++col) {
            const db::Value value = table.field(col);
            grid.setTextMatrix(row, col, call.CodeText(IsUnsetCode(value) ? kUnsetCode754 : int(value.toLong())));
        }
    }
}

// MMC 755: field 0 as a grid of flags, eight to a row; only "1" is set.
constexpr int kFlagsPerRow = 8;
constexpr int kNumberCol755 = 0;
constexpr std::int16_t kTextFlagSet = 294;

void FillFlagGrid755(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    const QString flags = call.table.eof() ? QString() : TrimmedText(call.table.field(0));
    const QString set = LoadTitleString(kTextFlagSet);
    const QString unset = LoadTitleString(kTextNoCard);
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const int shownRow = row - grid.FixedRows();
        grid.setTextMatrix(row, kNumberCol755, QString::number(shownRow + 1));
        for (int col = grid.FixedCols(); col < cols; ++col) {
            const int position = shownRow * kFlagsPerRow + col;   // counted from 1
            const bool isSet = flags.mid(position - 1, 1) == QLatin1String("1");
            grid.setTextMatrix(row, col, isSet ? set : unset);
        }
    }
}

const SheetCaseRegistration mmc754(754, FillCodePairs754, nullptr);
const SheetCaseRegistration mmc755(755, FillFlagGrid755, nullptr);

}  // namespace
