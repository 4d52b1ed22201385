#pragma once
// The five colours of a sheet grid as one value, as the display setup shows and stores them.

#include "grid/grid_model.h"

#include <array>

// The five colours in the grid's order: fixed back, fixed text, data back, data text, alternate.
std::array<grid::Color, 5> GridColors(const grid::GridModel& grid);
void SetGridColors(grid::GridModel& grid, const std::array<grid::Color, 5>& colors);
