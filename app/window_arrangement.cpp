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

// As many columns as the least width allows, the windows shared out evenly (the first columns
// take one more). In each, windows of at least the least height go from the top edge down to
// the bottom one, each the same step below the one before: raised in that order, none covers
// the title bar of another.
std::vector<QRect> overlappingColumns(int count, QSize area, QSize least)
{
    const int columns = std::clamp(area.width() / std::max(least.width(), 1), 1, count);
    std::vector<QRect> places;
    for (int column = 0; column < columns; ++column) {
        const int inColumn = count / columns + (column < count % columns ? 1 : 0);
        const int height = std::min(std::max(area.height() / inColumn, least.height()), area.height());
        const int left = area.width() * column / columns;
        const int right = area.width() * (column + 1) / columns;
        for (int place = 0; place < inColumn; ++place) {
            const int top = inColumn > 1 ? (area.height() - height) * place / (inColumn - 1) : 0;
            places.emplace_back(left, top, right - left, height);
        }
    }
    return places;
}

} // namespace

Tiling TileWindows(int count, QSize area, QSize least, bool stacked)
{
    if (count <= 0)
        return {};
    if (const int lines = fittingLines(count, area, least, stacked))
        return {tiles(count, area, lines, stacked), false};
    return {overlappingColumns(count, area, least), true};
}
