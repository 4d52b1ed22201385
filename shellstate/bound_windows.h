#pragma once
// Windows that show a file's or a sheet's rows (a print preview, a report) close with them, so
// that none shows or prints the rows of a file or a sheet that has gone. Such a window binds
// itself here when it shows; only the sheet window's close and the shell's change of mode (a
// file closed, another opened, on-line or off) close them. The windows that work on the on-line
// session (program files, memory and trace dump) close when the system, the line or another PC
// ends it, not at the program's own end of it.

class QWidget;

// The window closes with the sheet window, and with the file.
void BindToSheet(QWidget* window, QWidget* sheet);
// The window closes with the file.
void BindToFile(QWidget* window);
// The window closes when an event ends the session.
void BindToSession(QWidget* window);

// The sheet window closes: the windows bound to it close.
void CloseWindowsOfSheet(QWidget* sheet);
// The file closes, another becomes current or the mode changes: every window bound to the file
// or to a sheet closes.
void CloseWindowsOfFile();
// An event ended the session: the windows bound to it close.
void CloseWindowsOfSession();
