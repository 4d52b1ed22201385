/*
 * Moves station settings between the rows of a grid and records keyed by port, taking the port of
 * each row from the grid itself. Filling needs the rows first, from FillStationRows or
 * ListPortsWithStations, and then shows the records in them. Saving either upserts record by
 * record, which keeps fields no column names, or deletes the records of the listed ports and
 * appends one per row.
 */
#include "sheets/common/station_sheet.h"

#include "grid/grid_model.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <set>

namespace {

QString RecordCriteria(std::int16_t port, const StationRecord& record)
{
    QString criteria = PortCriteria(port);
    if (!record.subKeyName.isEmpty())
        criteria += " and " + record.subKeyName + " = " + QString::number(record.subKey);
    return criteria;
}

// Must name the same key as RecordCriteria, here by position instead of by name. For port 12 and
// sub key 3 the criteria ask for both values and a new record gets 12 in field 0 and 3 in
// subKeyField. If the two differed, the next save would not find the record and would add another.
RecordKey KeyOf(std::int16_t port, const StationRecord& record)
{
    RecordKey key = {{0, port}};
    if (!record.subKeyName.isEmpty())
        key.push_back({record.subKeyField, record.subKey});
    return key;
}

}  // namespace

void ShowStationRows(SheetCall& call, const StationRecords& records)
{
    // The first record decides the key for the whole list: the port alone, or port and sub key. A
    // record of the other shape would look up a key of a different length and never be found.
    std::vector<int> keyFields = {0};
    if (!records.empty() && !records.front().subKeyName.isEmpty())
        keyFields.push_back(records.front().subKeyField);
    RecordFinder finder(call.table, keyFields);
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(call.grid, row);
        for (const StationRecord& record : records) {
            std::vector<double> key = {double(port)};
            if (!record.subKeyName.isEmpty())
                key.push_back(record.subKey);
            // Find gives nullptr for a port without a record, and ShowColumns is still called so
            // that it can show the cells of that case.
            ShowColumns(call, row, finder.Find(key), record.columns);
        }
    }
}

void FillStationSheet(SheetCall& call, const StationRecords& records)
{
    // The rows must exist before the records are shown, because ShowStationRows takes each port
    // from its row.
    FillStationRows(call.mmc, call.tenant);
    ShowStationRows(call, records);
}

void SaveStationSheet(SheetCall& call, const StationRecords& records)
{
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(call.grid, row);
        for (const StationRecord& record : records) {
            // The callback runs while the record is open for editing or adding, between its key
            // fields and its update.
            UpsertRecord(call.table, RecordCriteria(port, record), KeyOf(port, record),
                         [&](db::Recordset& fields) { StoreColumns(call, row, fields, record.columns); });
        }
    }
}

void ClearListedPorts(const SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // A set, so that a port standing on several rows is deleted only once.
    std::set<std::int16_t> listed;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        listed.insert(PortOfRow(grid, row));
    const QString table = QString::number(call.mmc);
    for (const std::int16_t port : listed)
        gdbWork->execute("DELETE * FROM " + table + " WHERE " + PortCriteria(port));
}

void ReplaceStationRecords(SheetCall& call, const FieldColumns& columns)
{
    // Clearing comes before the first append; done later, it would delete the new records along
    // with the old ones.
    ClearListedPorts(call);
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        AppendRecord(call.table, [&](db::Recordset& record) {
            record.setField(0, PortOfRow(grid, row));
            StoreColumns(call, row, record, columns);
        });
    }
}

void ListPortsWithStations(SheetCall& call, const QString& portQuery)
{
    gsSql = portQuery;
    const auto listed = gdbWork->openRecordset(gsSql);
    grid::GridModel& grid = call.grid;
    // Drops the data rows of an earlier fill and keeps the headings.
    grid.setRows(grid.FixedRows());
    for (; !listed->eof(); listed->moveNext()) {
        const db::Value port = listed->field(0);
        const QString station = StationOfPort(port, call.tenant);
        if (station.isEmpty())
            continue;
        // The row is added only after the station check, so skipped ports leave no blank row. With
        // one fixed row, the first port kept raises the count to 2 and fills row 1.
        grid.setRows(grid.Rows() + 1);
        const int row = grid.Rows() - 1;
        grid.setTextMatrix(row, 0, port.toText());
        grid.setTextMatrix(row, 1, station);
    }
}
