#pragma once
// Whether another process has a database file open: while any handle of this process is open
// on a file, one descriptor of its own holds a shared lock on a byte beyond those the engine
// locks, which other processes can see and the engine never meets. A file is known by its
// device and inode, whatever name it was opened or is asked under. No descriptor of a marked
// file is closed before the engine has closed the file here too: closing any descriptor of a
// file drops the engine's locks on it.

#include <QString>

namespace db {

void MarkOpen(const QString& canonicalPath);     // as a handle opens
void UnmarkOpen(const QString& canonicalPath);   // after that handle closed, with the same name
// False when it cannot be known (a file system without locks).
bool IsOpenInAnotherProcess(const QString& path);

} // namespace db
