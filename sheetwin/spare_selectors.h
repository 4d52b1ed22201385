#pragma once
// A sheet window's selectors made ahead, while the technician reads the screen: an editable
// combo box's line edit, drop-down list and completer are most of what a selector costs as its
// window opens. They wait in a hidden holder inside the main window, in the sheet's font, made
// as a sheet window's own box is made, so that a box taken changes nothing as it joins the
// window.

class QComboBox;
class QFont;
class QWidget;

// A selector among the parent's controls: an editable one made ahead when one waits in the
// parent's window, otherwise a new one, not yet editable.
QComboBox* TakeSelector(QWidget* parent);

// Makes the two selectors of the next sheet window ahead in the main window, in the font, one a
// pass of the program's event loop.
void PrepareSpareSelectors(const QFont& font);
