#pragma once
// The ports of the card slots for the print layout of MMC 806: the device names of
// device_define, open for one layout run, and per slot the port records of table 8061 on the
// configuration database, each with the name of its device.

#include "db/db.h"

#include <QString>

#include <memory>
#include <vector>

// A port of a slot that has a device: its place within the slot and the device's name.
struct PortDevice {
    QString port;     // decimal digits; empty when the record holds none
    QString device;   // empty for an id device_define lacks
};

class CardPorts {
public:
    CardPorts();
    ~CardPorts();
    CardPorts(const CardPorts&) = delete;
    CardPorts& operator=(const CardPorts&) = delete;

    // The ports of the slot in their order within it; a port without a device is left out.
    std::vector<PortDevice> OfSlot(int cabinet, int slot);

private:
    QString deviceName(std::int64_t deviceId);

    std::unique_ptr<db::Recordset> devices_;
};
