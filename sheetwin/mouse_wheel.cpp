#include "sheetwin/mouse_wheel.h"

#include "app/startup.h"

bool MouseWheelEnabled()
{
    return !CommandLine().contains(QStringLiteral("MOUSE_NO"), Qt::CaseSensitive);
}
