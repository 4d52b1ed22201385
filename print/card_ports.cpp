/*
 * Lists the occupied ports of a card slot by reading the slot's port records and looking up each
 * device id in a recordset that stays open as long as the object. The two queries go to different
 * databases, and both pass through the shared gsSql, which is overwritten each time.
 */
#include "print/card_ports.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

// Table 8061 by position.
constexpr int kDeviceField = 1;
constexpr int kPortField = 4;

constexpr std::int64_t kNoDevice = 255;

} // namespace

CardPorts::CardPorts()
{
    gsSql = QStringLiteral("SELECT * FROM device_define");
    devices_ = gdbSheetInfo->openRecordset(gsSql);
}

CardPorts::~CardPorts()
{
    devices_->close();
}

// Every row takes part, whatever its masks: the first with the id names the device.
QString CardPorts::deviceName(std::int64_t deviceId)
{
    devices_->findFirst(QStringLiteral("device_id = ") + QString::number(deviceId));
    // An unknown id yields an empty name; OfSlot still lists the port.
    if (devices_->noMatch())
        return QString();
    return DeviceName(*devices_);
}

std::vector<PortDevice> CardPorts::OfSlot(int cabinet, int slot)
{
    gsSql = QStringLiteral("SELECT * FROM 8061 WHERE cabinet = %1 and slot = %2 ORDER BY port").arg(cabinet).arg(slot);
    auto records = gdbWork->openRecordset(gsSql);
    std::vector<PortDevice> ports;
    for (; !records->eof(); records->moveNext()) {
        const db::Value device = records->field(kDeviceField);
        // The null test comes first, so toLong only sees a real value.
        if (device.isNull() || device.toLong() == kNoDevice)
            continue;
        const db::Value port = records->field(kPortField);
        ports.push_back({port.isNull() ? QString() : QString::number(port.toLong()), deviceName(device.toLong())});
    }
    records->close();
    return ports;
}
