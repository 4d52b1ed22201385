#include "db/file_seal.h"

#include "db/db.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace db {
namespace {

// The application id field of the database header (big-endian, four bytes).
constexpr qint64 kSealAt = 68;
constexpr qint64 kSealSize = 4;
constexpr qint64 kHeaderSize = 100;
constexpr qint64 kChunkSize = 64 * 1024;

// The CRC-32 of the file's bytes, those of [skipFrom, skipTo) counted as zero; nullopt when it
// cannot be read or is too short to be a database.
std::optional<quint32> crcOf(QFile& file, qint64 skipFrom, qint64 skipTo)
{
    if (file.size() < kHeaderSize || !file.seek(0))
        return std::nullopt;
    std::vector<char> chunk(kChunkSize);
    quint32 crc = 0;
    qint64 at = 0;
    for (;;) {
        const qint64 read = file.read(chunk.data(), kChunkSize);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        for (qint64 i = std::max(at, skipFrom); i < std::min(at + read, skipTo); ++i)
            chunk[std::size_t(i - at)] = 0;
        crc = quint32(::crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), uInt(read)));
        at += read;
    }
    return at == file.size() ? std::optional<quint32>(crc) : std::nullopt;
}

// The CRC-32 of the file with the seal field counted as zero.
std::optional<quint32> contentCrc(QFile& file)
{
    return crcOf(file, kSealAt, kSealAt + kSealSize);
}

std::optional<quint32> storedSeal(QFile& file)
{
    unsigned char bytes[kSealSize] = {};
    if (!file.seek(kSealAt) || file.read(reinterpret_cast<char*>(bytes), kSealSize) != kSealSize)
        return std::nullopt;
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

Error sealError(const QString& path)
{
    return Error(kErrEngine, QStringLiteral("The database '%1' could not be sealed.").arg(path));
}

}  // namespace

void sealFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw sealError(path);
    const std::optional<quint32> crc = contentCrc(file);
    if (!crc)
        throw sealError(path);
    const char bytes[kSealSize] = {char(*crc >> 24), char(*crc >> 16), char(*crc >> 8), char(*crc)};
    if (!file.seek(kSealAt) || file.write(bytes, kSealSize) != kSealSize || !file.flush())
        throw sealError(path);
}

bool sealHolds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<quint32> seal = storedSeal(file);
    // A CRC of zero cannot be told from no seal: such a file is checked the long way.
    if (!seal || *seal == 0)
        return false;
    return contentCrc(file) == seal;
}

std::optional<quint32> fileCrc(QFile& file)
{
    return crcOf(file, 0, 0);
}

}  // namespace db
