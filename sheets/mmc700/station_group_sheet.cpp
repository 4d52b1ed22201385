// MMC 735: a number counted from 1 for each station of the tenant (the device types of its
// line type), then for each station group of type 3 of the tenant (table 601, port = group
// number + 348). A group whose port has no station number keeps its row. Records are kept
// per tenant and port: the same port has a number under each tenant.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kPortField = 0;
constexpr int kTenantField = 1;
constexpr int kNumberField = 2;
constexpr int kNumberColumn = 2;
constexpr int kNumberedGroupType = 3;

QString PortOfTenantCriteria(std::int16_t tenant, std::int16_t port)
{
    return TenantCriteria(tenant) + " and port_no =" + QString::number(port);
}

QString NumberText(const RecordValues* record)
{
    if (!record || IsUnsetCode(FieldOf(*record, kNumberField)))
        return {};
    return QString::number(FieldOf(*record, kNumberField).toLong() + 1);
}

// The group numbers of the tenant's groups of type 3, in the table's order.
QString NumberedGroupsQuery(std::int16_t tenant)
{
    return "SELECT * FROM 601 WHERE tenant_no = " + QString::number(tenant) + " and type = " +
           QString::number(kNumberedGroupType);
}

std::vector<std::int16_t> NumberedGroups(std::int16_t tenant)
{
    gsSql = NumberedGroupsQuery(tenant);
    const auto groups = gdbWork->openRecordset(gsSql);
    std::vector<std::int16_t> numbers;
    for (; !groups->eof(); groups->moveNext())
        numbers.push_back(std::int16_t(groups->field(1).toLong()));
    return numbers;
}

void FillStationsAndGroups(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    FillStationRows(call.mmc, call.tenant);
    const RecordFinder numbers(call.table, {kTenantField, kPortField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kNumberColumn, NumberText(numbers.Find({double(call.tenant), double(PortOfRow(grid, row))})));
    for (const std::int16_t group : NumberedGroups(call.tenant)) {
        const std::int16_t port = std::int16_t(group + gnGroupPortBase601);
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 0, QString::number(port));
        grid.setTextMatrix(row, 1, GetStationNumberOfPort(port, call.tenant));
        grid.setTextMatrix(row, kNumberColumn, NumberText(numbers.Find({double(call.tenant), double(port)})));
    }
}

void SaveStationsAndGroups(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        const RecordKey key = {{kPortField, port}, {kTenantField, call.tenant}};
        UpsertRecord(call.table, PortOfTenantCriteria(call.tenant, port), key, [&](db::Recordset& record) {
            const bool blank = TrimmedCell(grid, row, kNumberColumn).isEmpty();
            record.setField(kNumberField, blank ? db::Value(kUnsetCode) : db::Value(CellNumber(grid, row, kNumberColumn) - 1));
        });
    }
}

const SheetCaseRegistration mmc735(735, FillStationsAndGroups, SaveStationsAndGroups);
const ReadAheadRegistration mmc735Selections([] { return QStringList{NumberedGroupsQuery(0)}; });   // it opens at tenant 1

}  // namespace
