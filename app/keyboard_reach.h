#pragma once
// The keyboard reaches the program wherever the technician is: the window that was active before
// a progress window, box or dialog came and went is active again; the menus and the help answer
// their keys whatever widget has the focus.

class QWindow;

// Installed once, by the main window when it opens.
void InstallKeyboardReach();

// After a window of ours was hidden to be shown again later (the progress window): the window
// the technician was in takes the keys again.
void GiveTheKeysBack(QWindow& hidden);
