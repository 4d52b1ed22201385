#pragma once
// Opening a file the user chose without hanging the window: a pipe or a device waits on open
// for a peer that may never come. The file is opened without waiting and kept only when it is
// a regular file.

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Opens `path` for reading into `file`; false (and `file` closed) when it cannot be opened or
// is no regular file.
bool OpenRegularFile(QFile& file, const QString& path);

// Whether `path` names a regular file (or a link to one), without opening it.
bool IsRegularFile(const QString& path);

// Which file a name leads to: every name of one file (a link, a hard link) has the same.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `path` leads to, links followed; nothing when it leads to none.
// The file is only stat'ed: a descriptor opened and closed would drop the POSIX locks that
// other handles of this process hold on it.
std::optional<FileIdentity> IdentityOf(const QString& path);

// Whether something stands under the name itself: a file, or a link even when it leads nowhere.
bool NameIsTaken(const QString& path);

// Opens `path` for writing into `file` from its start, creating it when missing, without
// waiting on a pipe or a device. The file is kept only when it is a regular file whose
// identity `accept` takes; that is asked before anything of it is cut or written. False, with
// `file` closed and a file this call made removed again, otherwise.
bool OpenRegularFileForWriting(QFile& file, const QString& path,
                               const std::function<bool(const FileIdentity&)>& accept);
