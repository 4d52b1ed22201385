#pragma once
// Walks and fields that the layouts of several MMC ranges share beyond the primitives.

#include <QString>

#include <cstdint>
#include <functional>

class TextLayout;

// The station number of a station sheet's row (column 1) as its key prefix.
QString StationKey(const TextLayout& layout, int row);
// A cell as the grid holds it, blanks kept; the empty text outside the grid.
QString UntrimmedCell(const TextLayout& layout, int row, int col);
// The hour cell and the minute cell after it as a clock; "  :  " when either is empty.
QString ClockOfCells(const TextLayout& layout, int row, int hourCol);

// Items across the visible rows, each built by `item`, `perLine` a line, the last line
// emitted when it holds anything.
void PrintRowItems(TextLayout& layout, int perLine, const std::function<QString(int row)>& item);
// A station per row, its shown columns three a line, each labelled by the two heading texts of
// its column (ids 4 + 2k and 5 + 2k for the k-th data column, shown or not), `perLine` items a
// line; the layout's HeadingLabels are open.
void PrintHeadingLabelledItems(TextLayout& layout, int labelWidth, int itemWidth, int perLine);
