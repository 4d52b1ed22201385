#pragma once
// The sheets of MMC 850-899 over the built definitions and template: opened for a tenant and a
// group as the tree and the selectors open them, edited through the sheet window's rules, saved
// through SaveSheet. What a fill hides is read from the row heights.

#include "../mmc500/edited_sheets.h"

#include <vector>

class RangeSheetsTest : public EditedSheetsTest {
protected:
    // The data rows of height 0.
    std::vector<int> hiddenRows();
    // The texts of one column in every data row.
    Texts column(int col);
};
