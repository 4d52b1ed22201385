#pragma once
// The text layouts of the sheets by MMC range, over the print window's layout state; the print
// window's PrintDataOfMmc_ methods call them between the document's start and end.

#include <cstdint>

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
