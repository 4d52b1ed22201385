#pragma once
// Pictures of the sheet toolbar's commands, drawn by the program.

#include <QIcon>

QIcon ToolbarIcon(int position);
