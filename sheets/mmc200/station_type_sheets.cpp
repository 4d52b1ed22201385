// MMC 221, 222, 223 and 225. 221 gives each station its type; 222 lists the executives (type 1
// or 2 in table 221) that have a station number in the tenant, each with the station of its
// secretary; 223 and 225 are station lists, each keeping one code per station in its own table.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "shellstate/shell_globals.h"

namespace {

// MMC 221, 223 and 225.
const StationRecords kStationCode = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0},
});

// MMC 222: rows of the stations of type 1 or 2, in port order. Records of stations no longer
// listed stay.
const StationRecords kSecretary = OneRecordPerPort({{.column = 2, .field = 1, .kind = CellKind::Station}});

QString ExecutivePorts()
{
    return QStringLiteral("SELECT * FROM 221 WHERE type = 1 or type = 2 ORDER BY port_no");
}

void AddExecutiveRows(SheetCall& call)
{
    ListPortsWithStations(call, ExecutivePorts());
}

void FillSecretaries(SheetCall& call)
{
    AddExecutiveRows(call);
    ShowStationRows(call, kSecretary);
}

void SaveSecretaries(SheetCall& call)
{
    SaveStationSheet(call, kSecretary);
}

const StationSheetRegistration mmc221(221, kStationCode);
const SheetCaseRegistration mmc222(222, FillSecretaries, SaveSecretaries);
const ReadAheadRegistration mmc222Selections([] { return QStringList{ExecutivePorts()}; });
const StationSheetRegistration mmc223(223, kStationCode);
const StationSheetRegistration mmc225(225, kStationCode);

}  // namespace
