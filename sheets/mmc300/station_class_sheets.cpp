// MMC 300, 301, 302 and 305: station sheets, one record per port saved by row upsert. 300 holds
// a code in every data column and hides the columns that the country, the configuration
// version or system option 5 leave out; 301 and 302 hold numbers counted from 0 and shown from
// 1; 305 one code.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "shellstate/shell_globals.h"

namespace {

// ---- MMC 300 ----------------------------------------------------------------------------------

// Column c shows field c - 1; a missing record or a field never set shows the column's default.
StationRecords ClassOptionsOf(const grid::GridModel& grid)
{
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Code, .unset = ShownText::Default(col)});
    return OneRecordPerPort(std::move(columns));
}

// Columns whose option this system does not have, in the order they are hidden. Hidden columns
// are filled and saved like the others.
struct HiddenColumns {
    std::vector<int> columns;
    bool (*hidden)();
};

const HiddenColumns kHiddenColumns[] = {
    {{15}, [] { return gnDbVersion < 108 && !gbSystemOption5; }},
    {{7}, [] { return gnCountry == 1; }},
    {{9}, [] { return gnCountry == 0 || gnCountry == 1; }},
    {{10}, [] { return gnCountry != 25; }},
    {{17, 18, 19}, [] { return gnCountry != 13; }},
    {{20, 21, 22}, [] { return gnCountry != 0; }},
};

void HideOptionsNotOnThisSystem(grid::GridModel& grid)
{
    for (const HiddenColumns& hidden : kHiddenColumns) {
        if (!hidden.hidden())
            continue;
        for (const int col : hidden.columns)
            grid.setColWidth(col, 0);
    }
}

void FillClassOptions(SheetCall& call)
{
    FillStationSheet(call, ClassOptionsOf(call.grid));
    HideOptionsNotOnThisSystem(call.grid);
}

void SaveClassOptions(SheetCall& call)
{
    SaveStationSheet(call, ClassOptionsOf(call.grid));
}

// ---- MMC 301, 302, 305 ------------------------------------------------------------------------

// MMC 301: six numbers in columns 2-7 (fields 1-6); never set shows 1, an emptied cell stores 0.
StationRecords ClassNumbers()
{
    FieldColumns columns;
    for (int col = 2; col <= 7; ++col)
        columns.push_back(OneBasedColumn(col, col - 1, ShownText::Fixed(QStringLiteral("1")), 0));
    return OneRecordPerPort(std::move(columns));
}

// MMC 302: a level 0-19 shown as 1-20; anything else shows an empty cell, which stores none.
StationRecords TollLevel()
{
    FieldColumn level = OneBasedColumn(2, 1, ShownText::Empty(), kEmptyPort);
    level.shownRange = ValueRange{0, 19};
    return OneRecordPerPort({level});
}

// MMC 305: a code; never set shows code 0, an emptied cell stores 0.
const StationRecords kHoldMusic = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0},
});

const SheetCaseRegistration mmc300(300, FillClassOptions, SaveClassOptions);
const StationSheetRegistration mmc301(301, ClassNumbers());
const StationSheetRegistration mmc302(302, TollLevel());
const StationSheetRegistration mmc305(305, kHoldMusic);

}  // namespace
