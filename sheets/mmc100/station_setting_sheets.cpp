// MMC 110, 111, 112 and 114: station setting sheets, one row per station, saved by row upsert.
// 110 is a code in every data column; 111 and 114 are numbers stored one less than shown;
// 112 keeps three records per port, one per alarm.

#include "grid/grid_model.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

// MMC 110: column c is field c - 1, a code (offset 5 in column 4); unset and missing show the
// default text of the column's number.
StationRecords StationFeatures(const grid::GridModel& grid)
{
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Code, .offset = col == 4 ? 5 : 0,
                           .unset = ShownText::Default(col)});
    }
    return OneRecordPerPort(std::move(columns));
}

// MMC 111: a number 1-8 kept as 0-7.
const StationRecords kRingVolume = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Number, .offset = 1, .unset = ShownText::Fixed("5"), .emptyStores = 4},
});

// MMC 112: alarm a in columns 4a + 2 to 4a + 5: type, hour, minute, message.
StationRecords Alarms()
{
    StationRecords alarms;
    for (int alarm = 0; alarm < 3; ++alarm) {
        const int first = 4 * alarm + 2;
        alarms.push_back({{
            {.column = first, .field = 2, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0},
            {.column = first + 1, .field = 3, .kind = CellKind::Number, .emptyStores = db::Value()},
            {.column = first + 2, .field = 4, .kind = CellKind::Number, .emptyStores = db::Value()},
            {.column = first + 3, .field = 5, .kind = CellKind::Text},
        }, "alarm_no", 1, alarm});
    }
    return alarms;
}

// MMC 114: six numbers kept one less than shown; columns 2-4 default to 4, columns 5-7 to 13.
StationRecords Levels()
{
    FieldColumns columns;
    for (int col = 2; col <= 7; ++col) {
        const int shown = col <= 4 ? 4 : 13;
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Number, .offset = 1,
                           .unset = ShownText::Fixed(QString::number(shown)), .emptyStores = shown - 1});
    }
    return OneRecordPerPort(std::move(columns));
}

const StationSheetRegistration mmc110(110, StationFeatures);
const StationSheetRegistration mmc111(111, kRingVolume);
const StationSheetRegistration mmc112(112, Alarms());
const StationSheetRegistration mmc114(114, Levels());

}  // namespace
