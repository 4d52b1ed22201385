/*
 * Turns Return or Enter on a focused push button into a click, through a single event filter on
 * the application object, which sees key presses before the widgets do.
 */
#include "app/button_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class FocusedButtonReturn : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter carries KeypadModifier, so that flag is masked out; Ctrl+Return leaves a
        // nonzero rest and passes on untouched.
        if (!returnKey || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // A button that takes Return itself (autoDefault or default) is left to do so.
        if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled() || !button->hasFocus())
            return false;
        button->click();
        // True ends the key press here, so neither the button nor its parents handle it again.
        return true;
    }
};

} // namespace

void InstallButtonKeys()
{
    static FocusedButtonReturn* filter = nullptr;
    if (filter)
        return;
    filter = new FocusedButtonReturn;
    qApp->installEventFilter(filter);
}
