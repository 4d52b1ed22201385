#pragma once
// The text layouts of the sheets by MMC range, over the print window's layout state; the print
// window's PrintDataOfMmc_ methods call them between the document's start and end.

#include <cstdint>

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
// MMC 400-499 (433 excepted) and 4251; the label recordset of the MMC is open while it runs.
void PrintLayoutsOf400(TextLayout& layout, std::int16_t mmc);
// MMC 500-599; the label recordset of the MMC is open while it runs.
void PrintLayoutsOf500(TextLayout& layout, std::int16_t mmc);
