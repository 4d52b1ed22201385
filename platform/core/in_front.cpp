#include "core/in_front.h"

#include <QTimer>
#include <QWidget>

void ShowInFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    const auto bringForward = [window] {
        window->raise();
        window->activateWindow();
    };
    bringForward();
    // Asked again once the command that showed it is over: the menu bar that gives the keys back
    // to the window of its menu, and a window manager that weighs that, come after it.
    QTimer::singleShot(0, window, bringForward);
}
