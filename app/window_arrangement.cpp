#include "app/window_arrangement.h"

#include <algorithm>

namespace {

// The fewest lines (columns when stacked, rows side by side) whose tiles keep a window's least
// size both ways; 0 when no number does.
int fittingLines(int count, QSize area, QSize least, bool stacked)
{
    const int along = stacked ? area.height() : area.width();
    const int across = stacked ? area.width() : area.height();
    const int leastAlong = stacked ? least.height() : least.width();
    const int leastAcross = stacked ? least.width() : least.height();
    for (int lines = 1; lines <= count; ++lines) {
        const int perLine = (count + lines - 1) / lines;
        if (along / perLine >= leastAlong && across / lines >= leastAcross)
            return lines;
    }
    return 0;
}

std::vector<QRect> tiles(int count, QSize area, int lines, bool stacked)
{
    const int along = stacked ? area.height() : area.width();
    const int across = stacked ? area.width() : area.height();
    const int perLine = (count + lines - 1) / lines;
    std::vector<QRect> places;
    for (int i = 0; i < count; ++i) {
        const int line = i / perLine;
        const int inLine = std::min(perLine, count - line * perLine);
        const int place = i % perLine;
        const int from = along * place / inLine;
        const int to = along * (place + 1) / inLine;
        const int lineFrom = across * line / lines;
        const int lineTo = across * (line + 1) / lines;
        places.push_back(stacked ? QRect(lineFrom, from, lineTo - lineFrom, to - from)
                                 : QRect(from, lineFrom, to - from, lineTo - lineFrom));
    }
    return places;
}

// Windows shared out over `columns` columns (the first columns take one more), each window at
// least of the least size; where that leaves too little room, later columns overlap the right
// part of earlier ones and each window covers the lower part of the one above it. Raised in
// this order, every window keeps its top left corner of `shown` in sight.
struct Columns {
    int columns = 1;
    QSize window;
    QSize shown;   // the part of each window no other covers, at its top left
};

Columns columnsOf(int count, QSize area, QSize least, int columns)
{
    const int rows = (count + columns - 1) / columns;
    Columns c;
    c.columns = columns;
    c.window = QSize(std::min(std::max(least.width(), area.width() / columns), area.width()),
                     std::min(std::max(least.height(), area.height() / rows), area.height()));
    c.shown = QSize(columns > 1 ? std::min((area.width() - c.window.width()) / (columns - 1), c.window.width())
                                : c.window.width(),
                    rows > 1 ? std::min((area.height() - c.window.height()) / (rows - 1), c.window.height())
                             : c.window.height());
    return c;
}

// The fewest columns whose windows all show their corner; where no number does, the one that
// shows most of it.
Columns overlappingColumnsFor(int count, QSize area, QSize least, QSize corner)
{
    Columns best = columnsOf(count, area, least, 1);
    double bestShare = 0;
    for (int columns = 1; columns <= count; ++columns) {
        const Columns c = columnsOf(count, area, least, columns);
        const double share = std::min(double(c.shown.width()) / std::max(corner.width(), 1),
                                      double(c.shown.height()) / std::max(corner.height(), 1));
        if (share >= 1)
            return c;
        if (share > bestShare) {
            best = c;
            bestShare = share;
        }
    }
    return best;
}

std::vector<QRect> overlappingColumns(int count, QSize area, QSize least, QSize corner)
{
    const Columns c = overlappingColumnsFor(count, area, least, corner);
    const int roomX = area.width() - c.window.width();
    std::vector<QRect> places;
    for (int column = 0; column < c.columns; ++column) {
        const int inColumn = count / c.columns + (column < count % c.columns ? 1 : 0);
        const int left = c.columns > 1 ? roomX * column / (c.columns - 1) : 0;
        // A column of fewer windows gives each more height rather than leave a gap.
        const int height = std::min(std::max(c.window.height(), area.height() / inColumn), area.height());
        const int roomY = area.height() - height;
        for (int place = 0; place < inColumn; ++place) {
            const int top = inColumn > 1 ? roomY * place / (inColumn - 1) : 0;
            places.emplace_back(left, top, c.window.width(), height);
        }
    }
    return places;
}

} // namespace

Tiling TileWindows(int count, QSize area, QSize least, QSize corner, bool stacked)
{
    if (count <= 0)
        return {};
    if (const int lines = fittingLines(count, area, least, stacked))
        return {tiles(count, area, lines, stacked), false};
    return {overlappingColumns(count, area, least, corner), true};
}
