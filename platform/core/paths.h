#pragma once
// The program folder and the data folders beside it.

#include <QString>
#include <QStringList>

// The folder of the executable, unless setProgramDir() named another (tests).
QString programDir();
// An empty text goes back to the executable's folder.
void setProgramDir(const QString& dir);

// Definitions, templates, link and work databases.
QString dbDir();
// The user's configuration files.
QString userDbDir();

// The files this process runs from: its executable and every shared library it has loaded.
QStringList programImageFiles();
