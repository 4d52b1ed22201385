#pragma once
// The colour a grid colour number shows (see Color in grid_model.h): plain numbers as
// 0x00BBGGRR, system colours through the application palette's role that plays their part.

#include "grid/grid_model.h"

#include <QColor>

namespace grid {

QColor ColorFromNumber(Color number);

} // namespace grid
