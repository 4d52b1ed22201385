// MMC 822: the type of each port 144-175 that has a station number for the tenant, sorted by
// station number. Column 1 shows the device of the type (gaDeviceOfType822); a save stores the
// type and copies the device into the port's records of the dial number plan (724) and the
// port table (8061), never adding one. A port without a type shows device 5 and code 0.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr int kPortCol = 0;
constexpr int kDeviceCol = 1;
constexpr int kStationCol = 2;
constexpr int kTypeCol = 3;

constexpr int kPortCount = 32;
constexpr int kTypeField = 1;
constexpr int kUntypedCode = 0;

bool IsKnownType(long long code)
{
    return code >= 0 && code < int(gaDeviceOfType822.size());
}

QString DeviceText(long long code)
{
    return QString::number(gaDeviceOfType822[std::size_t(code)]);
}

// A stored code the system does not know shows no device and the code's own text, so the
// ports after it are listed all the same.
void ShowType(SheetCall& call, int row, const RecordValues* record)
{
    grid::GridModel& grid = call.grid;
    const db::Value stored = record ? FieldOf(*record, kTypeField) : db::Value();
    const long long code = IsUnsetCode(stored) ? kUntypedCode : stored.toLong();
    grid.setTextMatrix(row, kDeviceCol, IsKnownType(code) ? DeviceText(code) : QString());
    grid.setTextMatrix(row, kTypeCol, call.CodeText(int(code)));
}

void SortByStation(grid::GridModel& grid)
{
    if (grid.Rows() <= grid.FixedRows())
        return;
    grid.setColSort(kStationCol, grid::flexSortGenericAscending);
    grid.Select(grid.FixedRows(), kStationCol, grid.Rows() - 1, kStationCol);
    grid.Sort(grid::flexSortUseColSort);
}

void FillPortTypes(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const PortStations stations(call.tenant);
    const RecordFinder stored(call.table, {0});
    grid.setRows(grid.FixedRows());
    for (int port = gnPortBase822; port < gnPortBase822 + kPortCount; ++port) {
        const QString station = stations.Of(port);
        if (station.isEmpty())
            continue;
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, kPortCol, QString::number(port));
        grid.setTextMatrix(row, kStationCol, station);
        ShowType(call, row, stored.Find({double(port)}));
    }
    SortByStation(grid);
}

// Writes the device of a port into its record of a table, when it has one.
void SetPortDevice(db::Recordset& table, const QString& criteria, std::uint8_t device)
{
    if (!FindRecord(table, criteria))
        return;
    table.edit();
    table.setField(1, device);
    table.update();
}

std::unique_ptr<db::Recordset> OpenTable(const QString& sql)
{
    gsSql = sql;
    return gdbWork->openRecordset(gsSql);
}

// A type text not in the list fails the whole save; column 1 shows the new devices only once
// every row is written.
void SavePortTypes(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const auto plan = OpenTable(QStringLiteral("SELECT * FROM 724"));
    const auto ports = OpenTable(QStringLiteral("SELECT * FROM 8061"));
    std::vector<std::pair<int, QString>> devices;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const QString port = QString::number(CellNumber(grid, row, kPortCol));
        const QString text = TrimmedCell(grid, row, kTypeCol);
        const std::int16_t code = text.isEmpty() ? std::int16_t(kUntypedCode) : CodeOfText(text, 0);
        if (!IsKnownType(code))
            throw std::invalid_argument("port " + port.toStdString() + ": the type is not in the list");
        const std::uint8_t device = gaDeviceOfType822[std::size_t(code)];
        UpsertRecord(call.table, "port_no =" + port, {{0, port.toInt()}},
                     [&](db::Recordset& record) { record.setField(kTypeField, code); });
        SetPortDevice(*plan, "port_no =" + port, device);
        SetPortDevice(*ports, "port_no =" + port, device);
        devices.emplace_back(row, QString::number(device));
    }
    for (const auto& [row, device] : devices)
        grid.setTextMatrix(row, kDeviceCol, device);
}

const SheetCaseRegistration mmc822(822, FillPortTypes, SavePortTypes);

}  // namespace
