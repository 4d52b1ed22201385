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

// MMC 110-199, with the layout's HeadingLabels open; codes: item_select of the MMC.
void PrintLayoutsOf110(TextLayout& layout, std::int16_t mmc, LabelSource& codes);
// MMC 200-299; codes: item_select of the MMC.
void PrintLayoutsOf200(TextLayout& layout, std::int16_t mmc, LabelSource& codes);
// MMC 300-399 and 433, with the layout's HeadingLabels open.
void PrintLayoutsOf300(TextLayout& layout, std::int16_t mmc);
// MMC 740-799.
void PrintLayoutsOf740(TextLayout& layout, std::int16_t mmc);
// MMC 850-999 and every number no other range takes.
void PrintLayoutsOf850(TextLayout& layout, std::int16_t mmc);
// MMC 600-699; the heading texts of 615 come from the label recordset the caller holds open.
void PrintLayoutsOf600(TextLayout& layout, std::int16_t mmc);
// MMC 700-719, 7091 and 7092.
void PrintLayoutsOf700(TextLayout& layout, std::int16_t mmc);
// MMC 400-499 (433 excepted) and 4251; the label recordset of the MMC is open while it runs.
void PrintLayoutsOf400(TextLayout& layout, std::int16_t mmc);
// MMC 720-739; kindOf: the kind value of a port group's port_info row, none when no row names it.
using KindOf = std::function<std::optional<std::int16_t>(const QString& group)>;
void PrintLayoutsOf720(TextLayout& layout, std::int16_t mmc, const KindOf& kindOf);
// MMC 830-849 and 8411; the heading texts of the MMC are open while it runs.
void PrintLayoutsOf830(TextLayout& layout, std::int16_t mmc);
// MMC 800-829; portsOf: the ports of a card slot that have a device, with the device's name.
struct PortDevice;
using PortsOfSlot = std::function<std::vector<PortDevice>(int cabinet, int slot)>;
void PrintLayoutsOf800(TextLayout& layout, std::int16_t mmc, const PortsOfSlot& portsOf);
// MMC 500-599; the label recordset of the MMC is open while it runs.
void PrintLayoutsOf500(TextLayout& layout, std::int16_t mmc);
