// MMC 217 and 218. 217 pairs each station with a partner station. 218 sets what the three
// fixed ports 28-30 of the input/output card (card 45 or 254) are used for, and their station
// numbers: its save also writes the ports' device type into the dial number plan (724) and the
// port table (8061), and the station number into the plan's tenant 1 column.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <array>

namespace {

// MMC 217.
const StationRecords kPartner = OneRecordPerPort({{.column = 2, .field = 1, .kind = CellKind::Station}});

// MMC 218: grid row i is port 27 + i.
constexpr int kPortColumn = 0;
constexpr int kStationColumn = 1;
constexpr int kUseColumn = 2;
constexpr int kFirstPortBeforeRow1 = 27;
constexpr int kFixedPortRows = 3;
constexpr int kNotUsedCode = 3;
// A port whose plan record has no tenant 1 number shows 362 + its row.
constexpr int kFirstDefaultNumberBeforeRow1 = 362;
// Codes 0-2 give device types 12-14 (paging output, music source, alarm input); any other
// code frees the port.
constexpr int kLastDeviceCode = 2;
constexpr int kFirstDeviceType = 12;
constexpr int kNoDevice = 255;
const std::array<int, 2> kIoCards = {45, 254};

constexpr int kUseField = 1;   // port_use of 218
// A text not in the list stores 255, which frees the port.
const FieldColumns kPortUse = {{.column = kUseColumn, .field = kUseField, .kind = CellKind::Code}};

constexpr int kDeviceField = 1;       // device of 724, device_id of 8061
constexpr int kTenant1NumberField = 2;

bool HasIoCard()
{
    gsSql = QStringLiteral("SELECT * FROM 806");
    const auto cards = gdbWork->openRecordset(gsSql);
    QString criteria;
    for (const int card : kIoCards)
        criteria += (criteria.isEmpty() ? "card_id = " : " OR card_id = ") + QString::number(card);
    return FindRecord(*cards, criteria);
}

std::unique_ptr<db::Recordset> OpenPortTable(const char* table)
{
    gsSql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table));
    return gdbWork->openRecordset(gsSql);
}

QString StationNumberShown(db::Recordset& plan, int port, int row)
{
    const QString number = FindRecord(plan, PortCriteria(std::int16_t(port)))
                               ? TrimmedText(plan.field(kTenant1NumberField))
                               : QString();
    return number.isEmpty() ? QString::number(kFirstDefaultNumberBeforeRow1 + row) : number;
}

// The use code of the port's record; a port without one, or with an unset code, is not used.
// Looked up port by port: the sheet shows three of the table's hundreds of ports.
int UseCodeOf(db::Recordset& uses, int port)
{
    const db::Value code = FindRecord(uses, PortCriteria(std::int16_t(port))) ? uses.field(kUseField) : db::Value();
    return IsUnsetCode(code) ? kNotUsedCode : vb::CInt(code.toDouble());
}

// Station numbers are always tenant 1's, whatever the sheet's tenant.
void FillFixedPorts(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    if (!HasIoCard()) {
        grid.setRows(grid.FixedRows());
        return;
    }
    const auto plan = OpenPortTable("724");
    for (int row = 1; row <= kFixedPortRows; ++row) {
        const int port = kFirstPortBeforeRow1 + row;
        grid.setTextMatrix(row, kPortColumn, QString::number(port));
        grid.setTextMatrix(row, kUseColumn, call.CodeText(UseCodeOf(call.table, port)));
        grid.setTextMatrix(row, kStationColumn, StationNumberShown(*plan, port, row));
    }
}

int DeviceOfCode(int code)
{
    return code >= 0 && code <= kLastDeviceCode ? kFirstDeviceType + code : kNoDevice;
}

// A port without a record in one of the two tables leaves that table as it is.
void StoreDevice(db::Recordset& table, std::int16_t port, int device, const QString* tenant1Number)
{
    if (!FindRecord(table, PortCriteria(port)))
        return;
    table.edit();
    table.setField(kDeviceField, device);
    if (tenant1Number)
        table.setField(kTenant1NumberField, *tenant1Number);
    table.update();
}

// The records of the shown ports are replaced; a sheet without rows (no input/output card)
// deletes nothing.
void SaveFixedPorts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto plan = OpenPortTable("724");
    const auto ports = OpenPortTable("8061");
    ReplaceStationRecords(call, kPortUse);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        const int code = CodeOfText(TrimmedCell(grid, row, kUseColumn), 0);
        const QString number = TrimmedCell(grid, row, kStationColumn);
        StoreDevice(*plan, port, DeviceOfCode(code), &number);
        StoreDevice(*ports, port, DeviceOfCode(code), nullptr);
    }
}

const StationSheetRegistration mmc217(217, kPartner);
const SheetCaseRegistration mmc218(218, FillFixedPorts, SaveFixedPorts);

}  // namespace
