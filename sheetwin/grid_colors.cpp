/*
 * Reads a grid's five colours into an array and writes them back; both functions use the same
 * index order, so a saved array restores unchanged.
 */
#include "sheetwin/grid_colors.h"

std::array<grid::Color, 5> GridColors(const grid::GridModel& grid)
{
    return {grid.BackColorFixed(), grid.ForeColorFixed(), grid.BackColor(), grid.ForeColor(),
            grid.BackColorAlternate()};
}

void SetGridColors(grid::GridModel& grid, const std::array<grid::Color, 5>& colors)
{
    grid.setBackColorFixed(colors[0]);
    grid.setForeColorFixed(colors[1]);
    grid.setBackColor(colors[2]);
    grid.setForeColor(colors[3]);
    grid.setBackColorAlternate(colors[4]);
}
