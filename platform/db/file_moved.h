#pragma once
// Whether the file at a handle's path is still the one it opened.

namespace db {

class Database;

// True when the file at the handle's path is no longer the one it opened: removed, moved away,
// or replaced by another file (a copy put back under the name). False for a closed handle.
bool FileMoved(const Database& database);

}  // namespace db
