#pragma once
// The files the program writes where the technician says (a printout) or into its own folder
// (the verification report, the dump file). Such a target is written only when it is an
// ordinary file and none the program lives on: not the database file that is open, not the
// work database, nothing in the folder of the program's databases (nor a journal beside one
// of them). A link or a hard link to such a file is that file.

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr std::int16_t kTextTargetIsOpenFile = 9961;
inline constexpr std::int16_t kTextTargetIsProgramDatabase = 9962;
inline constexpr std::int16_t kTextTargetNotOrdinary = 9963;   // a pipe, device, socket, folder, broken link

// The text id that says why `path` may not be written; nothing when it may.
std::optional<std::int16_t> WriteTargetRefusal(const QString& path);

// Opens the target for writing from its start, without waiting on a pipe or a device. False,
// with `file` closed, when it cannot be; `refusal` then holds the text id of the reason when
// the target was refused, and stays empty when it merely could not be opened.
bool OpenWriteTarget(QFile& file, const QString& path, std::optional<std::int16_t>& refusal);
