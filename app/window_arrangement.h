#pragma once
// Where Window / Tile Horizontally and Tile Vertically put the sheet windows: tiles that keep a
// sheet window's least size and stay inside the sheet area, and, where that many tiles cannot
// all have it, windows that overlap in columns, each showing at least its top left corner: the
// title, the toolbar, the selectors and the first row of its grid.

#include <QRect>
#include <QSize>

#include <vector>

struct Tiling {
    std::vector<QRect> places;   // one per window; overlapping ones raised in this order
    bool overlapping = false;
};

// `least` is a window's least frame size, `corner` the part at its top left that must stay in
// sight where windows overlap; `stacked` tiles one above the other, otherwise side by side.
Tiling TileWindows(int count, QSize area, QSize least, QSize corner, bool stacked);
