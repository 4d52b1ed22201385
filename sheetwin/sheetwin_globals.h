#pragma once
// State of the sheet windows shared with the editing engine. All of it means the active sheet
// window. (gnOpenSheets, the count of open sheet windows, and gbResetRequired are the shell's:
// shellstate/shell_globals.h.)

#include <QString>

#include <cstdint>

extern std::int16_t gbSheetModified;  // -1 once a cell of the active sheet changed; 0 after open or save
extern std::int16_t gbSheetUploaded;  // 0 while a save made through a selector waits for upload; else -1
extern std::int16_t gbEditAccepted;   // the last entry: -1 accepted by the after-edit rules, 0 refused
extern QString gsCellTextBefore;      // the current cell's text before the edit (trimmed)
extern QString gsChosenValue;         // the entry picked in the choice-list window; empty: none
