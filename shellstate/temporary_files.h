#pragma once
// The working copies that File / New, a conversion, a print to a file, a log's header and the
// program's own databases are written as beside their file before it takes its final name in
// one rename (PutInPlace), and the copy of a conversion's source that is read and compacted in
// the source's place in the temporary folder.
//
// Each copy of the program that runs keeps a list of the working copies it holds, beside the
// user's settings, and holds a lock on that list for as long as it runs. Another copy
// starting (from this program folder or another one) removes only what a list nobody holds
// names: the copies a run that ended, or was killed, left behind.

#include <QString>

enum class TemporaryAccess {
    UserMask,    // mode 0666 less the user's file mode mask, as the shell would create it
    OwnerOnly,   // mode 0600 from its creation: a copy of a file that holds secrets
};

// `error` of a copy not made because this run's list could not be written (told then).
inline constexpr int kTemporaryNotListed = -1;

// Creates an empty file "<prefix>-XXXXXX.tmp" in the folder of `target` and remembers it;
// empty when it cannot be created, with the system's reason in `error` when asked.
QString CreateTemporaryBeside(const QString& target, const QString& prefix, int* error = nullptr);
// The same in `folder`.
QString CreateTemporaryIn(const QString& folder, const QString& prefix,
                          TemporaryAccess access = TemporaryAccess::UserMask, int* error = nullptr);
// The name CreateTemporaryBeside gives a copy, its tag as long as every tag.
QString TemporaryNameBeside(const QString& target, const QString& prefix);

// Removes the copy and its journal, if they are still there, and forgets the copy.
void DiscardTemporary(const QString& path);

// Removes every copy that a run no longer running left behind, with its journal, and those an
// earlier version listed in the settings. Called at start; the copies of a run that goes on stay.
void RemoveLeftTemporaries();
