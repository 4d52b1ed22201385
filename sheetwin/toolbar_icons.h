#pragma once
// Pictures of the sheet toolbar's commands, drawn by the program once and shared by every
// sheet window.

#include <QIcon>

QIcon ToolbarIcon(int position);
