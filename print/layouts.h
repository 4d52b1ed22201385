#pragma once
// The text layouts of the sheets by MMC range, over the print window's layout state; the print
// window's PrintDataOfMmc_ methods call them between the document's start and end.

#include <cstdint>

class TextLayout;

// MMC 100-109.
void PrintLayoutsOf100(TextLayout& layout, std::int16_t mmc);
// MMC 740-799.
void PrintLayoutsOf740(TextLayout& layout, std::int16_t mmc);
// MMC 850-999 and every number no other range takes.
void PrintLayoutsOf850(TextLayout& layout, std::int16_t mmc);
