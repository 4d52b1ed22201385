#pragma once
// How the grid orders two cell texts for one sort setting (SortSettings of grid_model.h).

#include <QString>

namespace grid {

// Negative when a comes first, positive when b does, 0 when the order keeps them as they are.
// Generic: empty texts first, then numbers by value, then other texts without regard to case.
// Numeric: each text as the number it begins with (none: 0).
// A setting that is not an order (none, custom, use-col-sort) keeps every pair: 0.
int CompareForSort(const QString& a, const QString& b, int order);

} // namespace grid
