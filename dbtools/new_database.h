#pragma once
// Making a new configuration file at gsDbPath, all or nothing: the template copy, the upgrade
// to the chosen version, the dial number plan and the identity record are made under a
// temporary name in the target folder, and the file takes its name only when all of them
// succeeded. The current database is closed (when the path names it) only for that last step.

#include "sheetdef/workdb.h"

#include <QString>

// What the identity record of the new file holds; the version, country and system id are
// gnDbVersion, gnCountry and gnSystemId.
struct TNewFile {
    QString CountryName;
    QString SystemName;
    QString Passcode;
    bool ShowProgress = false;
};

// Made: the file exists at gsDbPath and is gdbWork. Otherwise nothing is left at the temporary
// name, a file that was at the path and the current database are as they were.
NewFileOutcome CreateNewDatabaseFile(const TNewFile& file);
