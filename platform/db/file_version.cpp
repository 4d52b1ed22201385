#include "file_version.h"

#include <algorithm>

namespace db {

std::optional<CommitBytes> readCommitBytes(sqlite3_file* file)
{
    // Header bytes 18..39: the file format (2: WAL), then from 24 the bytes a commit rewrites.
    constexpr int kFrom = 18, kFormat = 0, kCommit = 24 - kFrom, kWal = 2;
    std::array<unsigned char, 40 - kFrom> head{};
    // A plain read, never a mapping: another program may shrink the file, and reading a
    // mapped page past its new end kills the process.
    const int rc = file->pMethods->xRead(file, head.data(), int(head.size()), kFrom);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return std::nullopt;
    if (head[kFormat] == kWal)
        return std::nullopt;
    CommitBytes bytes;
    std::copy(head.begin() + kCommit, head.end(), bytes.begin());
    return bytes;
}

}  // namespace db
