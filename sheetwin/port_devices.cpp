/*
 * Turns a device name into its number by reading the definition rows in order and stopping at the
 * first applicable match; otherwise the result is kNoByteCode.
 */
#include "sheetwin/port_devices.h"

#include "db/db.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"

std::uint8_t PortDeviceOfName(const QString& name)
{
    if (name.isEmpty() || name == LoadTitleString(kTextNoCard))
        return kNoByteCode;
    auto devices = OpenDefinitions(QStringLiteral("SELECT * FROM device_define"));
    for (; !devices->eof(); devices->moveNext()) {
        if (RowApplies(*devices) && DeviceName(*devices) == name)
            return std::uint8_t(devices->field(0).toLong());
    }
    return kNoByteCode;
}
