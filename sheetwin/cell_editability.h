#pragma once
// Whether the current cell of a sheet may be edited: Editable of grdForm becomes 2 when the
// cell's KeyPressEdit kind is above 0, then the rules of particular sheets decide. On the card
// sheet (MMC 806) the port grid grdToll shows the ports of the row's slot.

#include <cstdint>

class EditedSheet;

// Leaves Editable as the caller set it where no rule opens or locks the cell. A failure ends
// it, keeping what Editable and grdToll hold at that moment.
void SetCellEditability(EditedSheet& sheet, std::int16_t mmc, int row, int col);
