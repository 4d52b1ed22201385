// MMC 100, 103 and 109: station sheets whose columns are codes of the MMC's code list, one
// record per port. A text that is not in the list stores 255 less the column's offset.

#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

// MMC 100: field 1 alone decides whether the record is set; unset shows codes 0 and 10.
const StationRecords kStationTypeAndRing = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .offset = 0, .unset = ShownText::Code(0)},
    {.column = 3, .field = 2, .kind = CellKind::Code, .offset = 10, .unset = ShownText::Code(10), .guardField = 1},
});

// MMC 103.
const StationRecords kStationLock = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .offset = 0, .unset = ShownText::Code(0)},
});

// MMC 109: each field by itself; a port without a record shows the default text of the
// column's number.
const StationRecords kAnswerOptions = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .offset = 0, .unset = ShownText::Code(1), .noRecord = ShownText::Default(2)},
    {.column = 3, .field = 2, .kind = CellKind::Code, .offset = 2, .unset = ShownText::Code(2), .noRecord = ShownText::Default(3)},
    {.column = 4, .field = 3, .kind = CellKind::Code, .offset = 4, .unset = ShownText::Code(4), .noRecord = ShownText::Default(4)},
});

const StationSheetRegistration mmc100(100, kStationTypeAndRing);
const StationSheetRegistration mmc103(103, kStationLock);
const StationSheetRegistration mmc109(109, kAnswerOptions);

}  // namespace
