#pragma once
// Where Window / Tile Horizontally and Tile Vertically put the sheet windows: tiles that keep a
// sheet window's least size and stay inside the sheet area, and, where that many tiles cannot
// all have it, columns of windows that overlap like a cascade with every title bar in sight.

#include <QRect>
#include <QSize>

#include <vector>

struct Tiling {
    std::vector<QRect> places;   // one per window; overlapping ones raised in this order
    bool overlapping = false;
};

// `least` is a window's least frame size; `stacked` tiles one above the other, otherwise side
// by side.
Tiling TileWindows(int count, QSize area, QSize least, bool stacked);
