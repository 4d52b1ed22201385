// MMC 844: the type of each IP port 176-231 that has a station number in the tenant, one record
// per port in table 844. The save also gives each listed port the device of its type in the
// dial number plan (724) and the port table (8061) where the port has a record there; all in
// the save's one transaction, so no port keeps a type without its device.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "sheets/mmc840/port_records.h"

namespace {

constexpr int kPortField = 0;
constexpr int kTypeField = 1;
constexpr int kDeviceField = 1;   // in 724 and 8061 alike
constexpr int kTypeCol = 2;
constexpr int kPortCount = 56;

// The types an unset port shows: from version 1.11 the upper ports are keysets, before it the
// last ones soft phones.
constexpr std::int16_t kKeysetVersion = 111;
constexpr int kFirstKeysetOffset = 28;
constexpr int kFirstSoftPhoneOffset = 49;

enum PortType { kIpStation = 0, kIpKeyset = 1, kSoftPhone = 2 };

int DefaultType(int port)
{
    const int offset = port - gnPortBase844;
    if (gnDbVersion >= kKeysetVersion)
        return offset >= kFirstKeysetOffset ? kIpKeyset : kIpStation;
    return offset >= kFirstSoftPhoneOffset ? kSoftPhone : kIpStation;
}

// The device of a stored type; a type not in the list is a soft phone.
int DeviceOfType(int type)
{
    switch (type) {
    case kIpStation:
        return 65;
    case kIpKeyset:
        return 69;
    default:
        return 92;
    }
}

QString SheetPorts()
{
    return "SELECT * FROM 724 WHERE (port_no >= " + QString::number(gnPortBase844) + " and port_no < " +
           QString::number(gnPortBase844 + kPortCount) + ")";
}

void FillPortTypes(SheetCall& call)
{
    ListPortsWithStations(call, SheetPorts());
    PortRecords records(call.table);
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        int type = DefaultType(port);
        if (records.MoveTo(port) && !IsUnsetCode(call.table.field(kTypeField)))
            type = int(call.table.field(kTypeField).toLong());
        grid.setTextMatrix(row, kTypeCol, call.CodeText(type));
    }
}

// A port without a record in the table keeps it that way.
void SetDevice(db::Recordset& ports, std::int16_t port, int device)
{
    if (!FindRecord(ports, PortCriteria(port)))
        return;
    ports.edit();
    ports.setField(kDeviceField, device);
    ports.update();
}

void SavePortTypes(SheetCall& call)
{
    gsSql = QStringLiteral("SELECT * FROM 724");
    const auto plan = gdbWork->openRecordset(gsSql);
    gsSql = QStringLiteral("SELECT * FROM 8061");
    const auto ports = gdbWork->openRecordset(gsSql);
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        const QString text = TrimmedCell(grid, row, kTypeCol);
        const int type = text.isEmpty() ? kIpStation : CodeOfText(text, 0);
        UpsertRecord(call.table, PortCriteria(port), {{kPortField, port}},
                     [&](db::Recordset& record) { record.setField(kTypeField, type); });
        SetDevice(*plan, port, DeviceOfType(type));
        SetDevice(*ports, port, DeviceOfType(type));
    }
}

const SheetCaseRegistration mmc844(844, FillPortTypes, SavePortTypes);
const ReadAheadRegistration mmc844Selections([] { return QStringList{SheetPorts()}; });

}  // namespace
