#include "core/in_front.h"

#include <QApplication>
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
    window->raise();
    window->activateWindow();
    // Asked again once the command that showed it is over: the menu bar that gives the keys back
    // to the window of its menu, and a window manager that weighs that, come after it. A box the
    // command raised meanwhile keeps the keys.
    QTimer::singleShot(0, window, [window] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (!window->isVisible() || (modal && modal != window))
            return;
        window->raise();
        window->activateWindow();
    });
}
