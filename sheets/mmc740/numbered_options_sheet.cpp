// MMC 805: the numbered system options, one record whose field r - 1 is grid row r. Rows 1-64,
// 74 and 75 are codes, rows 77 and 78 codes stored less 10 and 20, the others numbers. Rows
// labelled "Reserved" among 1-64 are hidden, so are the meter rows 73-75 in the USA and row 76
// always; hidden rows are saved like the others.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <optional>

namespace {

constexpr int kValueCol = 2;
constexpr int kLastSwitchRow = 64;
constexpr int kAlwaysHiddenRow = 76;
constexpr std::uint8_t kUsa = 1;
constexpr int kUsaHiddenRows[] = {73, 74, 75};

int FieldOfRow(int row)
{
    return row - 1;
}

// The first code of a list row; the other rows hold numbers.
std::optional<int> ListOffset(int row)
{
    if ((row >= 1 && row <= kLastSwitchRow) || row == 74 || row == 75)
        return 0;
    if (row == 77)
        return 10;
    if (row == 78)
        return 20;
    return std::nullopt;
}

QString ShownOption(SheetCall& call, const RecordValues* record, int row)
{
    if (!record)
        return call.DefaultText(row);
    const db::Value& value = FieldOf(*record, FieldOfRow(row));
    if (IsUnsetCode(value))
        return call.DefaultText(row);
    if (const std::optional<int> offset = ListOffset(row))
        return call.CodeText(int(value.toLong()) + *offset);
    return value.toText();
}

void HideRow(grid::GridModel& grid, int row)
{
    if (row < grid.Rows())
        grid.setRowHeight(row, 0);
}

bool IsReserved(const grid::GridModel& grid, int row)
{
    const QLatin1String reserved("Reserved");
    return TrimmedCell(grid, row, 0) == reserved || TrimmedCell(grid, row, 1) == reserved;
}

void HideRows(grid::GridModel& grid)
{
    grid.setRowHeightMin(0);
    for (int row = 1; row <= kLastSwitchRow && row < grid.Rows(); ++row) {
        if (IsReserved(grid, row))
            grid.setRowHeight(row, 0);
    }
    if (gnCountry == kUsa) {
        for (const int row : kUsaHiddenRows)
            HideRow(grid, row);
    }
    HideRow(grid, kAlwaysHiddenRow);
}

void FillOptions(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const std::optional<RecordValues> record =
        call.table.eof() ? std::nullopt : std::optional<RecordValues>(ValuesOf(call.table));
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row)
        grid.setTextMatrix(row, kValueCol, ShownOption(call, record ? &*record : nullptr, row));
    HideRows(grid);
}

// An empty list cell stores 255 less the row's offset, an empty number cell 0.
void SaveOptions(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    db::Recordset& table = call.table;
    if (table.eof()) {
        table.addNew();
    } else {
        table.moveFirst();
        table.edit();
    }
    const int rows = grid.Rows();
    for (int row = 1; row < rows; ++row) {
        const std::optional<int> offset = ListOffset(row);
        if (offset)
            table.setField(FieldOfRow(row), CodeOfText(TrimmedCell(grid, row, kValueCol), *offset));
        else
            table.setField(FieldOfRow(row), CellNumber(grid, row, kValueCol));
    }
    table.update();
}

const SheetCaseRegistration mmc805(805, FillOptions, SaveOptions);

}  // namespace
