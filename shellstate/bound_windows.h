#pragma once
// Windows that show a file's or a sheet's rows (a print preview, a report) close with them, so
// that none shows or prints the rows of a file or a sheet that has gone. Such a window binds
// itself here when it shows; only the sheet window's close and the shell's change of mode (a
// file closed, another opened, on-line or off) close them.

class QWidget;

// The window closes with the sheet window, and with the file.
void BindToSheet(QWidget* window, QWidget* sheet);
// The window closes with the file.
void BindToFile(QWidget* window);

// The sheet window closes: the windows bound to it close.
void CloseWindowsOfSheet(QWidget* sheet);
// The file closes, another becomes current or the mode changes: every bound window closes.
void CloseWindowsOfFile();
