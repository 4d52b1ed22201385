#pragma once
// The validators of the after-edit rules. Each judges the new text of cell (row, col) of the
// grid; when it refuses it says why (except RestoreIfEmpty), puts gsCellTextBefore back into
// the cell and sets gbEditAccepted to 0; when it accepts it leaves gbEditAccepted alone.

#include <QString>

#include <cstdint>

namespace grid {
class GridModel;
}

// "Enter a value from <minimum> to <maximum>." built from texts 2025, 2026 and 2027.
QString RangeMessage(std::int64_t minimum, std::int64_t maximum);
// The question whether to cut a text that is too long: texts 2392, the maximum as shown,
// 2393, a line break and 2394.
QString TooLongQuestion(const QString& maximum);

void CheckValueRange(grid::GridModel& grid, int row, int col, std::int16_t minimum, std::int32_t maximum,
                     std::int32_t value);
void CheckMinimumLength(grid::GridModel& grid, int row, int col, std::int32_t minimum, std::int32_t length);
// Too long: asks whether to cut the cell's text to the maximum (Yes: cut, the edit stands).
void ConfirmMaximumLength(grid::GridModel& grid, int row, int col, std::int32_t maximum, std::int32_t length);
// Refuses an empty text, silently.
void RestoreIfEmpty(grid::GridModel& grid, int row, int col, const QString& text);
// Refuses a text that another row of firstRow..lastRow holds in the same column.
void CheckDuplicateInColumn(grid::GridModel& grid, int firstRow, int lastRow, int row, int col);
// Accepts an IPv4 address, dotted or as twelve digits, and writes it back dotted without
// leading zeros. A part that is negative raises.
void CheckIpAddress(grid::GridModel& grid, const QString& text, int row, int col);
