#pragma once
// The working copies that File / New, a conversion and a print to a file write beside the
// user's file before it takes its final name in one rename, and the copy of a conversion's
// source that is read and compacted in the source's place in the temporary folder. Each is
// remembered in the settings while it exists, so that one left by a killed run is removed at
// the next start. A copy is created with the user's file mode mask, like any file the user
// makes, and keeps that mode when renamed.

#include <QString>

// Creates an empty file "<prefix>-XXXXXX.tmp" in the folder of `target` and remembers it;
// empty when it cannot be created.
QString CreateTemporaryBeside(const QString& target, const QString& prefix);
// The same in `folder`.
QString CreateTemporaryIn(const QString& folder, const QString& prefix);

// Removes the copy and its journal, if they are still there, and forgets the copy.
void DiscardTemporary(const QString& path);

// Removes every copy a run before this one left behind, with its journal. Called once at start.
void RemoveLeftTemporaries();
