/*
 * Opens a file by descriptor first and hands that to the QFile only after fstat has shown a
 * regular file. The check and the later reads or writes thus concern the same file, even when the
 * name is replaced in between. The queries by name open nothing.
 */
#include "core/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity identityOf(const struct stat& info)
{
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

// A descriptor handed to `file` in blocking mode again; false (and the descriptor closed) when
// the file does not take it.
bool handOver(QFile& file, int fd, QIODevice::OpenMode mode)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle makes the QFile the owner of the descriptor, so it is closed here only when
    // open fails.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

bool OpenRegularFile(QFile& file, const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    return handOver(file, fd, QIODevice::ReadOnly);
}

bool IsRegularFile(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

bool NameIsTaken(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool OpenRegularFileForWriting(QFile& file, const QString& path,
                               const std::function<bool(const FileIdentity&)>& accept)
{
    const QByteArray name = QFile::encodeName(path);
    // Made here, or there before: only a file this call made is removed again.
    bool made = true;
    // O_EXCL fails with EEXIST on a name already there, which tells an older file from one made
    // here. O_TRUNC is left out because accept has yet to be asked.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        // Without O_CREAT, a link that leads nowhere, which also gave EEXIST, fails here instead
        // of creating its target.
        fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    struct stat info {};
    // The order matters: && stops at the first failure, so ftruncate cuts only a regular file that
    // accept took.
    const bool taken = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && accept(identityOf(info))
                       && ::ftruncate(fd, 0) == 0;
    if (!taken) {
        ::close(fd);
        if (made)
            ::unlink(name.constData());
        return false;
    }
    return handOver(file, fd, QIODevice::WriteOnly);
}
