#pragma once
// Tests work on copies of what the build put in the program folder's DB_100D (the
// definitions database and the configuration templates), never on the built files.

#include <QFile>
#include <QString>

// Where the build put a file of DB_100D.
inline QString builtDbFile(const QString& name)
{
    return QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/") + name;
}

// Copies `from` to `to` in place of any older `to`; the copy is writable whatever the
// source's mode. False when the copy failed.
inline bool copyWritable(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}
