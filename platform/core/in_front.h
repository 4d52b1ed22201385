#pragma once
// A window the technician asked for comes in front with the keys. A window manager that does
// not raise a window it did not focus (openbox with a menu just closed) leaves a window that
// only shows behind the active one, so the raise and the activation are asked for each time,
// also of a window that shows already, hidden or minimised.

class QWidget;

void ShowInFront(QWidget* window);
