// MMC 102 and 104: station sheets of free texts and references to other stations, one record
// per port. A reference is stored as the port that carries the station number for the tenant;
// a station number that no port carries fails the save, so it can never be stored as a port.

#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

// MMC 102: the forward type in column 2 (field 10), then fields 1-9 in columns 3-11, odd
// fields the destinations, even fields the digits dialled beside them.
StationRecords CallForward()
{
    FieldColumns columns = {
        {.column = 2, .field = 10, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0},
    };
    for (int field = 1; field <= 9; ++field) {
        const bool destination = field % 2 == 1;
        columns.push_back({.column = field + 2, .field = field,
                           .kind = destination ? CellKind::KnownStation : CellKind::Text});
    }
    return OneRecordPerPort(std::move(columns));
}

// MMC 104.
const StationRecords kStationName = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Text},
});

const StationSheetRegistration mmc102(102, CallForward());
const StationSheetRegistration mmc104(104, kStationName);

}  // namespace
