// MMC 741, 743 and 749: one row per station of the sheet's device types that has a number in
// the selected tenant, its settings kept under the port. 741 keeps a record per port and
// tenant; 743 and 749 one record per port that both tenants share, so a save from either
// overwrites it. 743's two station columns are kept as ports, resolved in the selected tenant.
// Records of ports the sheet does not list stay as they are.

#include "grid/grid_model.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"

namespace {

// MMC 741: code 1 where nothing is set; the tenant index is the record's second key.
constexpr int kTenantField = 1;

StationRecords TenantSettings(std::int16_t tenant)
{
    return {StationRecord{{FieldColumn{.column = 2, .field = 2, .kind = CellKind::Code, .unset = ShownText::Code(1),
                                       .emptyStores = db::Value(0)}},
                          QStringLiteral("tenant_no"), kTenantField, tenant}};
}

void FillTenantSettings(SheetCall& call)
{
    FillStationSheet(call, TenantSettings(call.tenant));
}

void SaveTenantSettings(SheetCall& call)
{
    SaveStationSheet(call, TenantSettings(call.tenant));
}

const SheetCaseRegistration mmc741(741, FillTenantSettings, SaveTenantSettings);

// MMC 743: the first and second station, then the ring mode (code 0 where nothing is set).
constexpr int kPortField = 0;

FieldColumn StationColumn(int column, int field)
{
    return {.column = column, .field = field, .kind = CellKind::ShownStation, .unset = ShownText::Empty()};
}

const FieldColumn kRingModeColumn{.column = 4, .field = 3, .kind = CellKind::Code, .unset = ShownText::Code(0),
                                  .emptyStores = db::Value(0)};

FieldColumns PartnerColumns()
{
    return {StationColumn(2, 1), StationColumn(3, 2)};
}

// The station columns read the plan once for the whole sheet, not once a cell.
void FillPartnerStations(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    const PortStations stations(call.tenant);
    const RecordFinder records(call.table, {kPortField});
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* record = records.Find({double(PortOfRow(grid, row))});
        ShowColumns(call, row, record, {kRingModeColumn});
        for (const FieldColumn& column : PartnerColumns())
            grid.setTextMatrix(row, column.column, record ? stations.Of(FieldOf(*record, column.field)) : QString());
    }
}

void SavePartnerStations(SheetCall& call)
{
    FieldColumns columns = PartnerColumns();
    columns.push_back(kRingModeColumn);
    SaveStationSheet(call, OneRecordPerPort(columns));
}

const SheetCaseRegistration mmc743(743, FillPartnerStations, SavePartnerStations);

// MMC 749: the priority, code 0 where nothing is set.
const StationSheetRegistration mmc749(
    749, OneRecordPerPort({FieldColumn{.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(0),
                                       .emptyStores = db::Value(0)}}));

}  // namespace
