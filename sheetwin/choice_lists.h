#pragma once
// The choice lists of cells about to be edited, written into ComboList of the sheet's grdForm:
// the station numbers of a line-type key, and the fixed lists of particular sheets (time
// values, number ranges, items chosen by a neighbouring cell, group stations, cards by slot).
// Both expect the caller to have emptied ComboList.

#include <cstdint>

class EditedSheet;

// Key 224 starts with the texts for none and the special destination (none alone on the sheet
// of MMC 308), key 514 with the special destination, key 7092 with none; then the tenant's
// station numbers of the key's device types, in the plan's order. A failure keeps the list
// built so far.
void BuildStationNumberComboList(EditedSheet& sheet, std::int16_t key, std::int16_t tenant);

// The list of the cell on the sheets of MMC 115, 120, 224, 411, 419, 505, 601, 701, 716, 763,
// 804, 806, 823, 826, 835 and 844; other sheets keep the list. A failure empties it.
void BuildCardComboList(EditedSheet& sheet, std::int16_t mmc, int row, int col, std::uint8_t group);
