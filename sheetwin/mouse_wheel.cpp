/*
 * Searches the command line afresh on each call, keeping no state.
 */
#include "sheetwin/mouse_wheel.h"

#include "shellstate/command_line.h"

bool MouseWheelEnabled()
{
    return !CommandLine().contains(QStringLiteral("MOUSE_NO"), Qt::CaseSensitive);
}
