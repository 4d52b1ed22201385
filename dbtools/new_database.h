#pragma once
// Making a new configuration file at gsDbPath, all or nothing: the template copy, the upgrade
// to the chosen version, the dial number plan and the identity record are made under a
// temporary name in the target folder, and the file takes its name only when all of them
// succeeded. The current database is closed (when the path names it) only for that last step.

#include <QString>

#include <cstdint>
#include <optional>

// What the identity record of the new file holds; the version, country and system id are
// gnDbVersion, gnCountry and gnSystemId.
struct TNewFile {
    QString CountryName;
    QString SystemName;
    QString Passcode;
    bool ShowProgress = false;
};

// Why a file was not made: Refused, a name the program lives on (write_target's rule); DiskFull,
// a write failed for want of room; FolderTakesNoFile, the folder is read-only or not ours to
// write; Failed, anything else.
enum class NewFileResult { Made, Refused, DiskFull, FolderTakesNoFile, Failed };

struct NewFileOutcome {
    NewFileResult result = NewFileResult::Failed;
    std::optional<std::int16_t> refusal;   // Refused: the text id that says why
    QString systemReason;                  // Failed: what the system said, when it said anything
};

// The texts of the box that tells why a file was not made (File / New, the conversion): the
// plain one, the one for a full disk, and the one the system's reason follows.
struct NotMadeTexts {
    std::int16_t notMade;
    std::int16_t diskFull;
    std::int16_t because;
};

// What that box says: the reason, then `path` (its folder, for a folder that takes no file).
QString ReasonNotMade(const NewFileOutcome& outcome, const QString& path, const NotMadeTexts& texts);

// Made: the file exists at gsDbPath and is gdbWork. Otherwise nothing is left at the temporary
// name, a file that was at the path and the current database are as they were.
NewFileOutcome CreateNewDatabaseFile(const TNewFile& file);
