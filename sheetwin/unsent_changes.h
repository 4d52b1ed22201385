#pragma once
// What of the open sheets' changes has not reached the system (off-line: the file), as the end of
// a session names it: a sheet whose changes wait for saving, or, where its last save sent only
// some of its tables and the sheet still shows what that save was sent from, those tables alone.

#include "sheetwin/saved_tables.h"

#include <QStringList>

#include <vector>

class frmChild;

// Whether the sheet's changes wait for saving: modified, or on-line saved without being uploaded.
bool SheetWaitsForSaving(const frmChild& sheet);

// What the sheet's save sent, each table with its verdict: where only some tables went, those that
// did not (refused or never sent) are what its changes still hold, until the sheet shows other
// typing.
void KeepTablesLeft(frmChild& sheet, const std::vector<TableVerdict>& tables);

// The sheet windows whose changes wait for saving, as "MMC 102 : title" lines, in the order
// they were opened; a sheet whose tables are named by TablesLostWithSheets is not.
QStringList UnsavedSheets();

// The tables of open sheets that a save left (their message ids).
std::vector<std::int16_t> TablesLostWithSheets();
