#pragma once
// The configuration database at hand: whether it belongs to this switching system, making a
// new one from a template, and why one was not made.

#include "db/db.h"
#include "shellstate/file_stamp.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// System id of this switching system in file_info and in the on-line system information.
constexpr std::uint8_t kThisSystemId = 39;

// Whether the configuration at hand was made for this switching system: on-line the work
// database (table 20000), off-line the file at gsDbPath (table file_info), read on the handle
// `database` holds when that is open on gsDbPath (the one its check opened), else opened on a
// handle of its own. When it was, `database` receives that handle; otherwise it is emptied
// and a file opened for the check is closed again. Making the handle gdbWork is the
// caller's decision (off-line: once the file's passcode is accepted), so a wrong file never
// replaces the current database. Off-line failures give false; on-line ones raise.
bool IsDatabaseOfThisSystem(std::shared_ptr<db::Database>& database);

// Whether the file at `path` opens as a database with every page sound. A file that is no
// database, is cut short or holds a damaged page is refused before anything reads it. Every
// page is read only when the file is not as this program last found or left it sound; the
// engine's handle that did so is handed to `checked`, when given, and what the read found is
// left to `note` to write into the settings, when given.
bool IsIntactDatabaseFile(const QString& path, std::shared_ptr<db::Database>* checked = nullptr,
                          FileNote* note = nullptr);

// The configuration template: the newest configuration version when `latest` is -1,
// version 1.00 otherwise.
QString ConfigurationTemplatePath(std::int16_t latest);

// What went wrong in a copy of the template, as far as the copy can tell.
struct TemplateCopyFailure {
    bool diskFull = false;
    QString systemReason;
};

// A byte copy of the template in the folder of `target`, under a working name of its own that
// the caller puts in place (PutInPlace) or discards; empty when it cannot be made.
QString CopyTemplateBeside(const QString& target, std::int16_t latest, TemplateCopyFailure& failure);

// Why a file was not made: Refused, a name the program lives on or a path the engine cannot
// take (write_target's rule); DiskFull, a write failed for want of room; FolderTakesNoFile, the
// folder is read-only or not ours to write; Failed, anything else.
enum class NewFileResult { Made, Refused, DiskFull, FolderTakesNoFile, Failed };

struct NewFileOutcome {
    NewFileResult result = NewFileResult::Failed;
    std::optional<std::int16_t> refusal;   // Refused: the text id that says why
    QString systemReason;                  // Failed: what the system said, when it said anything
};

// The outcome of a failure to make `target`, with the reason the failing step could not name
// found out: the folder, or the room on its disk for the template's copy and its journal.
NewFileOutcome NotMadeOutcome(const TemplateCopyFailure& failure, const QString& target);

// The texts of the box that tells why a file was not made (File / New, the conversion, the
// work database): the plain one, the one for a full disk, and the one the system's reason
// follows.
struct NotMadeTexts {
    std::int16_t notMade;
    std::int16_t diskFull;
    std::int16_t because;
};

// What that box says: the reason, then `path` (its folder, for a folder that takes no file).
QString ReasonNotMade(const NewFileOutcome& outcome, const QString& path, const NotMadeTexts& texts);

// Makes `target` a byte copy of the template and opens it as gdbWork. The copy is written
// beside the target and renamed over it, so a failure leaves the old file whole; a path the
// engine cannot take for it is refused before anything is made. On failure gdbWork keeps its
// previous handle, except when that handle was on the target file itself: it is closed before
// the file is replaced, and gdbWork stays empty when the replacement fails, so nothing goes
// on writing into the previous database.
NewFileOutcome CreateWorkDatabase(const QString& target, std::int16_t latest);
