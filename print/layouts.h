#pragma once
// The text layouts of the sheets by MMC range, over the print window's layout state; the print
// window's PrintDataOfMmc_ methods call them between the document's start and end.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TextLayout;

// MMC 100-109.
void PrintLayoutsOf100(TextLayout& layout, std::int16_t mmc);

class LabelSource;

// MMC 110-199; headings: mmc_text of the MMC, codes: its item_select.
void PrintLayoutsOf110(TextLayout& layout, std::int16_t mmc, LabelSource& headings, LabelSource& codes);
// MMC 200-299; codes: item_select of the MMC.
void PrintLayoutsOf200(TextLayout& layout, std::int16_t mmc, LabelSource& codes);
// MMC 300-399 and 433; headings: mmc_text of the MMC.
void PrintLayoutsOf300(TextLayout& layout, std::int16_t mmc, LabelSource& headings);
// MMC 740-799.
void PrintLayoutsOf740(TextLayout& layout, std::int16_t mmc);
// MMC 850-999 and every number no other range takes.
void PrintLayoutsOf850(TextLayout& layout, std::int16_t mmc);
// MMC 720-739; kindOf: the kind value of a system's port_info row, none when no row names it.
using KindOf = std::function<std::optional<std::int16_t>(const QString& system)>;
void PrintLayoutsOf720(TextLayout& layout, std::int16_t mmc, const KindOf& kindOf);
// MMC 800-829; portsOf: the ports of a card slot that have a device, with the device's name.
struct PortDevice;
using PortsOfSlot = std::function<std::vector<PortDevice>(int cabinet, int slot)>;
void PrintLayoutsOf800(TextLayout& layout, std::int16_t mmc, const PortsOfSlot& portsOf);
