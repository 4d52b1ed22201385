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
    // Filled by a download before it takes its name: left beside the name (AwaitsItsDownload).
    bool FilledFirst = false;
};

// Made: the file exists at gsDbPath and is gdbWork; one filled first is gdbWork under its working
// name beside gsDbPath, and nothing is at gsDbPath yet. Otherwise nothing is left at the
// temporary name, a file that was at the path and the current database are as they were.
NewFileOutcome CreateNewDatabaseFile(const TNewFile& file);

// Why a new file was not made at `path`, as File / New tells it.
QString NewFileNotMadeText(const NewFileOutcome& outcome, const QString& path);

// Whether a new file made to be filled first awaits its download, as gdbWork.
bool NewFileAwaitsItsDownload();
// The download filled it whole: it takes its name in one rename, replacing a file there, and is
// no longer gdbWork. On failure it is dropped as below.
NewFileOutcome PlaceDownloadedFile();
// The download did not fill it (stopped, cancelled, refused tables): closed and removed, with
// its journal; nothing is left under its name or beside it. Nothing when none awaits.
void DropUndownloadedFile();
