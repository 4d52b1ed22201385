/*
 * Runs the fill and the save of sheets whose rows each cover two consecutive ports, leaving the
 * cells to the show and store callbacks. The fill builds the station rows and looks up each row's
 * record through one finder; the save upserts a record for each port. Both take the port from the
 * row itself, so the rows must be built before a save.
 */
#include "sheets/common/port_pair_sheet.h"

#include "grid/grid_model.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"

namespace {

bool HasSubKey(const PortPairRecord& sheet)
{
    return !sheet.subKeyName.isEmpty();
}

QString CriteriaOf(std::int16_t port, const PortPairRecord& sheet)
{
    // With a sub key named entry_no and the value 2, the criteria end in " and entry_no = 2".
    QString criteria = PortCriteria(port);
    if (HasSubKey(sheet))
        criteria += " and " + sheet.subKeyName + " = " + QString::number(sheet.subKey);
    return criteria;
}

RecordKey KeyOf(std::int16_t port, const PortPairRecord& sheet)
{
    // Must describe the same record as CriteriaOf, by field number instead of name, so subKeyField
    // and subKeyName have to mean the same column.
    RecordKey key = {{0, port}};
    if (HasSubKey(sheet))
        key.push_back({sheet.subKeyField, sheet.subKey});
    return key;
}

}  // namespace

std::array<std::int16_t, 2> PortsOfPairRow(const grid::GridModel& grid, int row)
{
    const std::int16_t first = PortOfRow(grid, row);
    return {first, std::int16_t(first + 1)};
}

void FillPortPairs(SheetCall& call, const PortPairRecord& sheet)
{
    FillStationRows(call.mmc, call.tenant);
    std::vector<int> keyFields = {0};
    if (HasSubKey(sheet))
        keyFields.push_back(sheet.subKeyField);
    const RecordFinder finder(call.table, keyFields);
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        // The values follow the order of keyFields: the port, then the sub key.
        std::vector<double> key = {double(PortOfRow(call.grid, row))};
        if (HasSubKey(sheet))
            key.push_back(sheet.subKey);
        sheet.show(call, row, finder.Find(key));
    }
}

// The rows are walked from the first data row: a header row is never stored.
void SavePortPairs(SheetCall& call, const PortPairRecord& sheet)
{
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        // The store callback is given the row but not the port, so both records are written from
        // the same cells.
        for (const std::int16_t port : PortsOfPairRow(call.grid, row)) {
            UpsertRecord(call.table, CriteriaOf(port, sheet), KeyOf(port, sheet),
                         [&](db::Recordset& record) { sheet.store(call, row, record); });
        }
    }
}
