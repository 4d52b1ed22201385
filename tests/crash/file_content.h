#pragma once
// A database file as SQLite alone reads it, past the program's layer: what a crash or a failed
// write left on disk.

#include <QString>
#include <QStringList>

// PRAGMA integrity_check, its lines joined: "ok" for a sound file; the error when it cannot be
// opened.
QString integrityOf(const QString& path);
// Every record of the table ordered by its first field, fields as texts ("~" for Null) joined by '|'.
QStringList recordsOf(const QString& path, const QString& table);
