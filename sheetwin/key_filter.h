#pragma once
// The characters a cell of grdForm takes while its editor is open: the kind of the cell's
// KeyPressEdit rule with its maximum length in bytes of the ANSI code page, and the fixed rules
// of particular sheets. A rejected key is set to 0.

#include <cstdint>

class EditedSheet;

// Kind 4 of the rule table: digits pass (on MMC 835 only 0 and 1); the sheets with a set of
// extra characters reject every other key, the rest let it through.
void FilterEditKey(std::int16_t mmc, int& key);

// The key-press rules of a grdForm cell. Enter moves to the next row; "." and Backspace always
// pass while the cell is editable. A failure rejects the key.
void FilterGridKey(EditedSheet& sheet, int row, int col, int& key);
