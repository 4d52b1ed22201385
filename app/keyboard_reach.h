#pragma once
// The keyboard reaches the program wherever the technician is: the window that was active before
// a progress window, box or dialog came and went is active again; the menus and the help answer
// their keys whatever widget has the focus.

class QWindow;

// Installed once, by the main window when it opens.
void InstallKeyboardReach();

// Before a window of ours that is shown again later (the progress window) hides: whether the
// keyboard is still the program's, no other program's window having taken it meanwhile.
bool TheKeysAreOurs();

// After that window was hidden: the window the technician was in (the one it was shown over)
// takes the keys again, when they were the program's as it hid.
void GiveTheKeysBack(QWindow& hidden, bool theKeysWereOurs);
