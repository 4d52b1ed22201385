#pragma once
// The system colour numbers of the default display settings.

#include "grid/grid_model.h"

inline constexpr grid::Color kColorWindowBackground = grid::kSystemColorFlag | 5;
inline constexpr grid::Color kColorWindowText = grid::kSystemColorFlag | 8;
inline constexpr grid::Color kColorButtonFace = grid::kSystemColorFlag | 15;
inline constexpr grid::Color kColorButtonText = grid::kSystemColorFlag | 18;
