#pragma once
// How the layer learns that a commit changed a file without running a statement or taking
// a lock: the header bytes SQLite itself compares to know whether its page cache is still
// good (change counter, page count, free list). In rollback-journal mode every commit
// rewrites them. They are read with a plain read: a memory mapping of a file that another
// program shrinks faults.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <optional>

namespace db {

using CommitBytes = std::array<unsigned char, 16>;

// The file as commits left it: the header bytes, or in WAL mode (where commits leave the
// header alone) PRAGMA data_version.
struct FileVersion {
    CommitBytes header{};
    std::int64_t dataVersion = 0;
    bool operator==(const FileVersion&) const = default;
};

// The header bytes a commit rewrites; nullopt in WAL mode or when the file cannot be read.
std::optional<CommitBytes> readCommitBytes(sqlite3_file* file);

}  // namespace db
