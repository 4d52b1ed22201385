// MMC 400-406: trunk sheets, one record per trunk port saved by row upsert: 400 a code in every
// data column with a default per column, 401 and 402 one code, 403 codes from column 2, 404 and
// 405 one text, 406 destinations that are a station or dialled digits.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

constexpr int kFirstValueColumn = 2;

// Column c shows field c - 1, from `first` to the grid's last column.
StationRecords ColumnsFrom(int first, const grid::GridModel& grid, FieldColumn (*columnOf)(int col))
{
    FieldColumns columns;
    for (int col = first; col < grid.Cols(); ++col)
        columns.push_back(columnOf(col));
    return OneRecordPerPort(std::move(columns));
}

// MMC 400: an option never set shows its column's default; a default that is no code stores 255.
StationRecords TrunkOptionsOf(const grid::GridModel& grid)
{
    return ColumnsFrom(grid.FixedCols(), grid, [](int col) {
        return FieldColumn{.column = col, .field = col - 1, .kind = CellKind::Code, .unset = ShownText::Default(col)};
    });
}

// MMC 401 and 402: one code, code 0 unless set; an emptied cell stores 0.
const StationRecords kTrunkCode = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0},
});

// MMC 403: codes from column 2, code 0 unless set.
StationRecords TrunkTimersOf(const grid::GridModel& grid)
{
    return ColumnsFrom(kFirstValueColumn, grid, [](int col) {
        return FieldColumn{.column = col, .field = col - 1, .kind = CellKind::Code, .unset = ShownText::Code(0)};
    });
}

// MMC 404 and 405: a text shown as stored and saved trimmed.
const StationRecords kTrunkText = OneRecordPerPort({{.column = 2, .field = 1, .kind = CellKind::PaddedText}});

// MMC 406: destinations from column 2, a station of the tenant or dialled digits.
StationRecords TrunkDestinationsOf(const grid::GridModel& grid)
{
    return ColumnsFrom(kFirstValueColumn, grid, [](int col) {
        return FieldColumn{.column = col, .field = col - 1, .kind = CellKind::StationOrDigits,
                           .emptyStores = kEmptyPort};
    });
}

const StationSheetRegistration mmc400(400, TrunkOptionsOf);
const StationSheetRegistration mmc401(401, kTrunkCode);
const StationSheetRegistration mmc402(402, kTrunkCode);
const StationSheetRegistration mmc403(403, TrunkTimersOf);
const StationSheetRegistration mmc404(404, kTrunkText);
const StationSheetRegistration mmc405(405, kTrunkText);
const StationSheetRegistration mmc406(406, TrunkDestinationsOf);

}  // namespace
