#pragma once
// Station sheets: one grid row per station (column 0 the port, column 1 the station number),
// the station's settings in records keyed by port_no. The fill looks each row's record up and
// shows its columns; the save upserts the record of every row. Rows of ports the grid does not
// show (another tenant's stations, other device types) are never touched.

#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"

#include <cstdint>

struct SheetCall;

// One record of a station's port and the columns it fills. Most sheets keep one record per
// port; a sheet with several (one per alarm, say) names the second key and its value, the same
// key field for all of them.
struct StationRecord {
    FieldColumns columns;
    QString subKeyName;   // empty: port_no alone keys the record
    int subKeyField = 0;
    int subKey = 0;
};

using StationRecords = std::vector<StationRecord>;

// The usual shape: one record per port.
inline StationRecords OneRecordPerPort(FieldColumns columns)
{
    return {StationRecord{std::move(columns)}};
}

// Shows the records of every data row's port (the number in column 0).
void ShowStationRows(SheetCall& call, const StationRecords& records);

// Lays out one row per port that the query (ports in field 0) lists and that has a station
// number in the sheet's tenant: port in column 0, station number in column 1.
void ListPortsWithStations(SheetCall& call, const QString& portQuery);

// Builds the station rows of the MMC's line types (FillStationRows), then shows them.
void FillStationSheet(SheetCall& call, const StationRecords& records);

// Row upsert of every data row's records.
void SaveStationSheet(SheetCall& call, const StationRecords& records);

// A station sheet that is all table: FillStationSheet and SaveStationSheet with these records
// serve the MMC.
using StationSheetRegistration = TableSheetRegistration<StationRecords, FillStationSheet, SaveStationSheet>;

// Deletes the records of every port the grid lists. Ports the grid does not list (another
// tenant's, ports without a station number) keep their records.
void ClearListedPorts(const SheetCall& call);

// Clear the listed ports, then append: each data row adds one record.
void ReplaceStationRecords(SheetCall& call, const FieldColumns& columns);
