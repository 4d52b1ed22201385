#pragma once
// Whether a configuration file is as this program last found it sound: its size, time stamps
// and header are those noted when a check of every page passed, and no journal or log of a
// commit lies beside it. Such a file needs no new read of every page before it opens; a file
// changed since in any way, by this program or another, is checked again.

#include "db/db.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

bool IsAsLeftSound(const QString& path);

// What a check found, for the settings: the file noted sound, or its note forgotten. Writing
// it syncs the settings file to the disk, which may keep the program waiting on a busy disk:
// File / Open writes it once the file's tree has drawn. It is written as it goes at the
// latest; a note the program never wrote (killed first) leaves the file to be read whole at
// its next open.
class FileNote {
public:
    FileNote() = default;
    FileNote(QString path, QString value);
    FileNote(FileNote&& other) noexcept;
    FileNote& operator=(FileNote&& other) noexcept;
    ~FileNote();

    // Writes it, once: nothing is left to write after.
    void write();
    bool pending() const { return value_.has_value(); }

private:
    QString path_;
    std::optional<QString> value_;   // empty: the note is forgotten
};

// Reads every page of the regular file at `path`: noted sound when the check passes, its note
// forgotten when it fails. False for a file that fails, or is no regular file. A file whose
// bytes are those last found sound under the name (a copy put back, a new time stamp) is
// read once for their CRC-32 instead. The note names the file the check read (device, inode,
// times and header, from the descriptor held across the check); when another file took the
// name meanwhile, nothing is noted. A sound file that still has the name hands the engine's
// handle that checked it to `checked`, when given (empty otherwise): the file need not be
// opened and its schema read again.
bool CheckAndNoteFile(const QString& path, std::shared_ptr<db::Database>* checked = nullptr);
// As CheckAndNoteFile, the note left to `note` to write.
bool CheckFile(const QString& path, std::shared_ptr<db::Database>* checked, FileNote& note);

// For tests: called with the path once the engine has opened the file for the read of every
// page, before it reads it.
void SetFileCheckOpenedHook(std::function<void(const QString&)> hook);

// The program lets go of the configuration file it opened. A file replaced under its name
// while it was open is forgotten; one changed since it was last noted is checked again now.
void NoteFileAsLeft(const QString& path, bool replacedWhileOpen);
