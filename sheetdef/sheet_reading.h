#pragma once
// What a sheet window's fill read of the configuration file: each table it read and a
// fingerprint of what the table held then. A save checks it inside its transaction: when
// another writer (another program, another copy of this one, another sheet window) changed a
// table since, and the save would change that table too, the save writes nothing and says so,
// for the window to ask the technician with no transaction open. The window's own saves move
// the reading on: they do not count as another writer.

#include "db/table_fingerprint.h"

#include <cstdint>
#include <map>

class SheetHost;

// By lower-case table name.
using SheetReading = std::map<QString, db::TableFingerprint>;

// The same tables as the handle reads them now (its own open transaction's writes included).
SheetReading ReadingNow(db::Database& db, const SheetReading& tables);
SheetReading ReadingNow(db::Database& db, const QStringList& tables);

// Whether a save that turned the file from `before` to `after` writes over a change another
// writer made since `read`: a table that changed between `read` and `before` and that the save
// changes again.
bool WritesOverOthers(const SheetReading& read, const SheetReading& before, const SheetReading& after);

// The reading of a sheet window's last fill; empty before its first and after a failed one.
SheetReading& ReadingOf(const SheetHost& host);
void ForgetReadingOf(const SheetHost& host);

enum class SaveOutcome { Saved, Failed, ChangedByOthers };

struct CheckedSave {
    SaveOutcome outcome = SaveOutcome::Failed;
    // ChangedByOthers: the tables as the check found them, the reading a save over the other
    // change is checked against next.
    SheetReading fileAsFound;
};

// SaveSheet for a sheet window whose fill left `reading`. Saved moves the reading on to what
// the save wrote. ChangedByOthers rolls the save back and tells nothing: the window asks; the
// answers to the questions asked before the save stand for a save made again
// (ForgetAnswersAskedAhead when none is). Failed: as SaveSheet's false.
CheckedSave SaveSheetOver(SheetReading& reading, std::int16_t mmc, std::int16_t index1, std::int16_t index2);
