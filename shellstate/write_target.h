#pragma once
// The files the program writes where the technician says (a printout, a new or converted
// configuration file) or into its own folder (the verification report, the dump file, the
// logs). Such a target is written only when it is an ordinary file and none the program lives
// on: not the database file that is open, not the work database, nothing in the folder of the
// program's databases (nor a journal beside one of them), not the program itself (its
// executable, its libraries, the programs and help files of its folder). A printout never
// replaces a database. A link or a hard link to such a file is that file. A database goes
// only where the database engine can take its path, and replaces no file that another copy of
// the program has open.

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr std::int16_t kTextTargetIsOpenFile = 9961;
inline constexpr std::int16_t kTextTargetIsProgramDatabase = 9962;
inline constexpr std::int16_t kTextTargetNotOrdinary = 9963;   // a pipe, device, socket, folder, broken link
inline constexpr std::int16_t kTextTargetIsProgramFile = 9554;   // the executable, a library, a help file
inline constexpr std::int16_t kTextTargetIsDatabase = 9555;      // a printout over a database
inline constexpr std::int16_t kTextTargetOpenInAnotherCopy = 9995;
inline constexpr std::int16_t kTextPathTooLong = 9996;           // longer than the database engine takes

// The text id that says why a printout, report, dump or log may not be written at `path`;
// nothing when it may.
std::optional<std::int16_t> WriteTargetRefusal(const QString& path);

// The same for a configuration database made or written at `path` (File / New, a download
// into a new file or into one File / Open chose, the conversion's target): it may replace
// another database, and its path must be one the database engine takes.
std::optional<std::int16_t> DatabaseTargetRefusal(const QString& path);

// The same for a configuration database File / Open reads at `path` (to work on it, or to upload
// it): nothing is written by the open, so the file that is open may be opened afresh.
std::optional<std::int16_t> OpenedDatabaseRefusal(const QString& path);

// The same for a database put in place of the file at `path` (File / New, the conversion's
// target): never a file another copy of the program has open, which would go on editing a
// file that is gone, and the engine must take the working copy made beside it too.
std::optional<std::int16_t> ReplacedDatabaseRefusal(const QString& path);

// kTextPathTooLong when the engine cannot take a database made at `path` by way of a working
// copy beside it (shellstate/temporary_files, named after the file): the path or the file
// name of either, with its journal, is too long. The program's own databases are made so too.
std::optional<std::int16_t> MadeDatabasePathRefusal(const QString& path);

// Opens the target for writing from its start, without waiting on a pipe or a device. False,
// with `file` closed, when it cannot be; `refusal` then holds the text id of the reason when
// the target was refused, and stays empty when it merely could not be opened.
bool OpenWriteTarget(QFile& file, const QString& path, std::optional<std::int16_t>& refusal);
