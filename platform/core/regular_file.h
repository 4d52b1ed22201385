#pragma once
// Opening a file the user chose without hanging the window: a pipe or a device waits on open
// for a peer that may never come. The file is opened without waiting and kept only when it is
// a regular file.

#include <QFile>
#include <QString>

// Opens `path` for reading into `file`; false (and `file` closed) when it cannot be opened or
// is no regular file.
bool OpenRegularFile(QFile& file, const QString& path);

// Whether `path` names a regular file (or a link to one), without opening it.
bool IsRegularFile(const QString& path);
