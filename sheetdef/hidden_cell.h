#pragma once
// Thrown by a save for a number the sheet would not show again: such a text shows only beside
// a destination (the cell to its left) that is set and is not a station of the tenant. Stored
// anyway, it would reach the system unseen. SaveSheet rolls the save back and adds the message,
// which names the cell as CellValueRefused does.

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace grid {
class GridModel;
}

constexpr std::int16_t kTextCellNotShownAgain = 9561;   // the row, the column, the destination's column

class HiddenCellRefused : public std::runtime_error {
public:
    HiddenCellRefused(const grid::GridModel& grid, int row, int col, int destinationCol);
    // The line the save's failure message adds.
    QString message() const;

private:
    QString row_;
    QString column_;
    QString destination_;
};
