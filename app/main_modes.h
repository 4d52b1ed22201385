#pragma once
// The main modes and the main window's services around them: closing the sheet windows,
// the tree refresh and the file dialog of New / Open / Save As.

#include "sheetdef/menu_items.h"
#include "shellstate/current_database.h"

#include <cstdint>
#include <vector>

// 1 start (no database), 2 a database file open off-line, 3 closed, 4 on-line.
// Closes every sheet window, sets the commands, the tree panel, gbOnLine and the status bar.
void SetMainMode(std::uint8_t mode);

// Closes every open sheet window without a save question; gnOpenSheets becomes 0. For the
// end of the on-line mode that nobody asked for (a lost link, a logout by the system), when
// the changes can no longer reach the system.
void CloseAllSheets();

// What every command that closes the sheet windows runs first: each modified sheet asks its
// save question (Yes saves, No discards), then every sheet window closes. False when the user
// cancelled or a save failed: the command stops with the sheets left open.
bool CloseSheetsForCommand();

// With no sheet open the keys go to the tree: after a file opened, after the last sheet closed.
void TreeTakesTheKeys();

// Shows the tree mode, rebuilds the tree, stores the tree mode and shows the tree panel.
void RefreshTreeView();

// 0 New, 1 Open, 3 Save As: asks for a configuration file and goes on to the passcode or the
// new-database window. Enables the main window again when the dialog closes.
void ShowFileDialog(std::int16_t index);

// The configuration file open off-line (none in the other modes), with what it brought and its
// tree, kept while Link / Mode On-Line tries the system.
struct OffLineFile {
    TDatabaseInForce inForce;
    std::vector<TMenuItem> tree;
};
OffLineFile KeepOffLineFile();
// Link / Mode On-Line that did not end on-line (the link did not open, the login was refused or
// cancelled, another PC holds the system, a first read failed): the file it left is current again
// as it was, off-line with its tree; without one, the work database made for the attempt closes.
// Nothing reads or writes the work database under the file's name. Nothing changes on-line.
void ReturnToOffLineFile(OffLineFile kept);
