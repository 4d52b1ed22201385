#pragma once
// The files the program writes where the technician says (a printout, a new or converted
// configuration file) or into its own folder (the verification report, the dump file, the
// logs). Such a target is written only when it is an ordinary file and none the program lives
// on: not the database file that is open, not the work database, nothing in the folder of the
// program's databases (nor a journal beside one of them), not the program itself (its
// executable, its libraries, the programs and help files of its folder). A printout never
// replaces a database. A link or a hard link to such a file is that file.

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr std::int16_t kTextTargetIsOpenFile = 9961;
inline constexpr std::int16_t kTextTargetIsProgramDatabase = 9962;
inline constexpr std::int16_t kTextTargetNotOrdinary = 9963;   // a pipe, device, socket, folder, broken link
inline constexpr std::int16_t kTextTargetIsProgramFile = 9554;   // the executable, a library, a help file
inline constexpr std::int16_t kTextTargetIsDatabase = 9555;      // a printout over a database

// The text id that says why a printout, report, dump or log may not be written at `path`;
// nothing when it may.
std::optional<std::int16_t> WriteTargetRefusal(const QString& path);

// The same for a configuration database made or opened at `path` (File / New, File / Open, a
// download into a new file, the conversion's target): it may replace another database.
std::optional<std::int16_t> DatabaseTargetRefusal(const QString& path);

// Opens the target for writing from its start, without waiting on a pipe or a device. False,
// with `file` closed, when it cannot be; `refusal` then holds the text id of the reason when
// the target was refused, and stays empty when it merely could not be opened.
bool OpenWriteTarget(QFile& file, const QString& path, std::optional<std::int16_t>& refusal);

// The same for a log or dump file that every run starts anew: the name is removed first (a
// hard link elsewhere keeps its bytes) and made again. A name that may not be written is left
// as it was.
bool StartWriteTargetAnew(QFile& file, const QString& path, std::optional<std::int16_t>& refusal);

// A printout put in place whole: written under a temporary name beside the target (beside the
// file a link leads to) and renamed over it only once all of it is written, so that a run
// killed or failed midway leaves the target as it was. The target keeps its mode; one the
// technician may not write is not replaced. A file not placed is removed with this object.
class WholeWriteTarget {
public:
    WholeWriteTarget() = default;
    ~WholeWriteTarget();
    WholeWriteTarget(const WholeWriteTarget&) = delete;
    WholeWriteTarget& operator=(const WholeWriteTarget&) = delete;

    // As OpenWriteTarget; the target itself is not touched yet.
    bool open(const QString& path, std::optional<std::int16_t>& refusal);
    QFile& file() { return file_; }
    bool isOpen() const { return file_.isOpen(); }
    // Puts what was written in the target's place. False, with the target as it was and
    // `refusal` set when the name may no longer be written, when it cannot.
    bool place(std::optional<std::int16_t>& refusal);
    // Drops what was written; the target stays as it was.
    void discard();

private:
    QFile file_;        // open on the temporary file beside the target
    QString work_;      // the temporary file's name
    QString target_;    // the name it takes; empty when none is open
};
