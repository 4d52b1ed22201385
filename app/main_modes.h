#pragma once
// Services of the shell that the other subsystems call: the main modes, closing the sheet
// windows, the tree refresh, the file dialog of New / Open / Save As and caption translation.

#include <QString>

#include <cstdint>
#include <initializer_list>

class QWidget;

// 1 start (no database), 2 a database file open off-line, 3 closed, 4 on-line.
// Closes every sheet window, sets the commands, the tree panel, gbOnLine and the status bar.
void SetMainMode(std::uint8_t mode);

// Closes every open sheet window without a save question; gnOpenSheets becomes 0.
void CloseAllSheets();

// Shows the tree mode, rebuilds the tree, stores the tree mode and shows the tree panel.
void RefreshTreeView();

// 0 New, 1 Open, 3 Save As: asks for a configuration file and goes on to the passcode or the
// new-database window. Enables the main window again when the dialog closes.
void ShowFileDialog(std::int16_t index);

// Sets the caption of every control of the window whose "Tag" property holds a text id.
void TranslateCaptions(QWidget* window);

// The texts of the ids in the current language, one per line: the prompt of a message box
// made of several texts.
QString JoinedTexts(std::initializer_list<int> ids);
