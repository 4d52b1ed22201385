#pragma once
// The after-edit rule engine: judges the new text of a grdForm cell by the sheet's AfterEdit
// rule (one action digit per column or row: 1 number plan, 2 value range, 3 minimum length,
// 4 maximum length, 5 no empty entry, 6 per-MMC rule, 7 empty-entry rule then 6, 8 tenant-row
// action, 9 IP address) and by the routes of the sheets without a digit for the cell.

#include <cstdint>

class EditedSheet;

// The new text already stands in the cell and gsCellTextBefore holds the text before the edit.
// The result is gbEditAccepted: -1 the edit stands (an unchanged text always does), 0 refused,
// the old text back in the cell. A failure inside the rules refuses the edit as well.
void ApplyAfterEditRules(EditedSheet& sheet, std::int16_t mmc, int row, int col);
