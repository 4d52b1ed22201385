// MMC 119, 120, 121, 122 and 125: station sheets of codes, numbers and texts, one record per
// port, saved by row upsert. MMC 125 lists the ports of table 303 that have a station number
// for the tenant instead of the stations of its line types.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "shellstate/shell_globals.h"

namespace {

// MMC 119: a code 0-9 in every data column, the last column's list shifted by 10.
StationRecords StationTones(const grid::GridModel& grid)
{
    FieldColumns columns;
    const int last = grid.Cols() - 1;
    for (int col = grid.FixedCols(); col <= last; ++col) {
        const int offset = col == last ? 10 : 0;
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::CodeDigit, .offset = offset,
                           .unset = ShownText::Code(col == last ? 11 : 0), .emptyStores = 0});
    }
    return OneRecordPerPort(std::move(columns));
}

// Columns 3 and 4 exist only in one country, column 5 only in some versions and countries.
void HideToneColumns(grid::GridModel& grid)
{
    if (gnCountry != 1) {
        grid.setColWidth(3, 0);
        grid.setColWidth(4, 0);
    }
    if (gnDbVersion >= 107 && gnCountry != 3 && (gnDbVersion < 111 || gnCountry != 0))
        grid.setColWidth(5, 0);
}

// MMC 120: codes whose lists are shifted by 10 per column, and a number 01-99 in column 7
// (0 shown as the text of code 50). A port without a record leaves columns 8 and 9 empty.
StationRecords DisplayOptions()
{
    FieldColumns columns;
    for (int col = 2; col <= 9; ++col) {
        if (col == 7) {
            columns.push_back({.column = 7, .field = 6, .kind = CellKind::TwoDigit, .unset = ShownText::Fixed("01"),
                               .zeroCode = 50});
            continue;
        }
        const int offset = (col - 2) * 10;
        FieldColumn column{.column = col, .field = col - 1, .kind = CellKind::Code, .offset = offset,
                           .unset = ShownText::Code(offset), .emptyStores = 0};
        if (col >= 8)
            column.noRecord = ShownText::Empty();
        columns.push_back(column);
    }
    return OneRecordPerPort(std::move(columns));
}

// MMC 121.
const StationRecords kRingDevice = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(1), .emptyStores = 0},
});

// MMC 122.
const StationRecords kDelayedRing = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Number, .unset = ShownText::Fixed("3"), .emptyStores = 3},
});

// MMC 125: two codes (the second list shifted by 20) and two texts, emptied texts stored as Null.
const StationRecords kPresence = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0},
    {.column = 3, .field = 2, .kind = CellKind::Code, .offset = 20, .unset = ShownText::Code(20), .emptyStores = 0},
    {.column = 4, .field = 3, .kind = CellKind::Text, .emptyStores = db::Value()},
    {.column = 5, .field = 4, .kind = CellKind::Text, .emptyStores = db::Value()},
});

void FillStationTones(SheetCall& call)
{
    FillStationSheet(call, StationTones(call.grid));
    HideToneColumns(call.grid);
}

void SaveStationTones(SheetCall& call)
{
    SaveStationSheet(call, StationTones(call.grid));
}

// MMC 125's rows: the ports of table 303, in port order, that have a station number.
QString PresencePorts()
{
    return QStringLiteral("SELECT * FROM 303 ORDER BY port_no");
}

void FillPresence(SheetCall& call)
{
    ListPortsWithStations(call, PresencePorts());
    ShowStationRows(call, kPresence);
}

void SavePresence(SheetCall& call)
{
    SaveStationSheet(call, kPresence);
}

const SheetCaseRegistration mmc119(119, FillStationTones, SaveStationTones);
const StationSheetRegistration mmc120(120, DisplayOptions());
const StationSheetRegistration mmc121(121, kRingDevice);
const StationSheetRegistration mmc122(122, kDelayedRing);
const SheetCaseRegistration mmc125(125, FillPresence, SavePresence);
const ReadAheadRegistration mmc125Selections([] { return QStringList{PresencePorts()}; });

}  // namespace
