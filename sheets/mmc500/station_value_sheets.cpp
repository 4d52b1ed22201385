// MMC 502 and 503: numbers of each station, one grid row per station of the sheet's line types,
// one record per port. Data column c is field c - 1; a value never set, or a station without a
// record, shows the default text of the column's number, and an emptied cell stores 255.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

StationRecords StationValues(const grid::GridModel& grid)
{
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Number,
                           .unset = ShownText::Default(col), .emptyStores = kUnsetCode});
    return OneRecordPerPort(std::move(columns));
}

const StationSheetRegistration mmc502(502, StationValues);
const StationSheetRegistration mmc503(503, StationValues);

}  // namespace
