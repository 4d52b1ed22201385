// MMC 204, 205, 207, 208 and 209: station sheets, one record per port. 204 and 205 replace the
// records of the listed ports; 207-209 edit them in place (208 leaves field 1, which the system
// keeps, as it is).

#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

FieldColumn CodeColumn(int column, int field)
{
    return {.column = column, .field = field, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0};
}

FieldColumn StationColumn(int column, int field)
{
    return {.column = column, .field = field, .kind = CellKind::Station};
}

// MMC 204 and 205.
const FieldColumns kForwardPermission = {CodeColumn(2, 1)};
const FieldColumns kSupervisor = {StationColumn(2, 1)};

const FieldColumns& ReplacedColumnsOf(std::int16_t mmc)
{
    return mmc == 204 ? kForwardPermission : kSupervisor;
}

void FillReplacedStation(SheetCall& call)
{
    FillStationSheet(call, OneRecordPerPort(ReplacedColumnsOf(call.mmc)));
}

void SaveReplacedStation(SheetCall& call)
{
    ReplaceStationRecords(call, ReplacedColumnsOf(call.mmc));
}

// MMC 207 keeps its code in field 1, 208 in field 2; 209 a station and a code.
const StationRecords kPortType = OneRecordPerPort({CodeColumn(2, 1)});
const StationRecords kDataDevice = OneRecordPerPort({CodeColumn(2, 2)});
const StationRecords kMessageStationAndLanguage = OneRecordPerPort({StationColumn(2, 1), CodeColumn(3, 2)});

const SheetCaseRegistration mmc204(204, FillReplacedStation, SaveReplacedStation);
const SheetCaseRegistration mmc205(205, FillReplacedStation, SaveReplacedStation);
const StationSheetRegistration mmc207(207, kPortType);
const StationSheetRegistration mmc208(208, kDataDevice);
const StationSheetRegistration mmc209(209, kMessageStationAndLanguage);

}  // namespace
