#include "file_version.h"

#include <algorithm>
#include <cstring>

namespace db {

std::optional<CommitBytes> readCommitBytes(sqlite3_file* file)
{
    // Header bytes 18..39: the file format (2: WAL), then from 24 the bytes a commit rewrites.
    constexpr int kFrom = 18, kFormat = 0, kCommit = 24 - kFrom, kWal = 2;
    std::array<unsigned char, 40 - kFrom> head{};
    const sqlite3_io_methods& io = *file->pMethods;
    void* mapped = nullptr;
    if (io.iVersion >= 3 && io.xFetch(file, kFrom, int(head.size()), &mapped) == SQLITE_OK && mapped) {
        std::memcpy(head.data(), mapped, head.size());
        io.xUnfetch(file, kFrom, mapped);
    } else {
        const int rc = io.xRead(file, head.data(), int(head.size()), kFrom);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return std::nullopt;
    }
    if (head[kFormat] == kWal)
        return std::nullopt;
    CommitBytes bytes;
    std::copy(head.begin() + kCommit, head.end(), bytes.begin());
    return bytes;
}

}  // namespace db
