#pragma once
// Device types named on the port grid of the card sheet (MMC 806).

#include <QString>

#include <cstdint>

// The device of the first applicable device_define row with that name in the language shown
// (DeviceName); 255 for the empty text, the text for none (10000) and a name no applicable row
// has.
std::uint8_t PortDeviceOfName(const QString& name);
