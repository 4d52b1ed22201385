// MMC 306, 308, 309 and 408: station (408: trunk) sheets whose cells name another port by its
// station number, one record per port saved by row upsert. 306 adds the number dialled out
// through a destination that is not a station; 308, 309 and 408 offer no destination (text
// 10000) and, where their list has it, the voice mail of port 2000 (text 10001).

#include "sheetdef/lookups.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

// MMC 306: the destination, and the digits dialled through it, shown only while the
// destination is not one of the tenant's stations (and only while a destination is set).
const StationRecords kExternalForward = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::ShownStation},
    {.column = 3, .field = 2, .kind = CellKind::MemberText, .guardField = 1, .guardKind = CellKind::ShownStation},
});

FieldColumn DestinationColumn(int column, int field)
{
    return {.column = column, .field = field, .kind = CellKind::Destination,
            .unset = ShownText::Title(kTextNoCard), .noRecord = ShownText::Empty()};
}

const StationRecords kOneDestination = OneRecordPerPort({DestinationColumn(2, 1)});
const StationRecords kDayAndNightDestinations = OneRecordPerPort({DestinationColumn(2, 1), DestinationColumn(3, 2)});

const StationSheetRegistration mmc306(306, kExternalForward);
const StationSheetRegistration mmc308(308, kOneDestination);
const StationSheetRegistration mmc309(309, kOneDestination);
const StationSheetRegistration mmc408(408, kDayAndNightDestinations);

}  // namespace
