#include "open_mark.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

// Past the engine's lock bytes (0x40000000 to 0x40000201).
constexpr off_t kMarkByte = 0x40000400;

struct Mark {
    int fd = -1;
    int handles = 0;
};

std::mutex& marksMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<QString, Mark>& marks()
{
    static auto* held = new std::map<QString, Mark>;
    return *held;
}

struct flock markLock(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkByte;
    lock.l_len = 1;
    return lock;
}

// Locks of open file descriptions: those of this process's own descriptor never conflict.
bool heldByAnother(int fd)
{
    struct flock lock = markLock(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace

void MarkOpen(const QString& canonicalPath)
{
    std::lock_guard guard(marksMutex());
    Mark& mark = marks()[canonicalPath];
    if (mark.handles++ > 0)
        return;
    mark.fd = ::open(QFile::encodeName(canonicalPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct flock lock = markLock(F_RDLCK);
    if (mark.fd >= 0)
        ::fcntl(mark.fd, F_OFD_SETLK, &lock);
}

void UnmarkOpen(const QString& canonicalPath)
{
    std::lock_guard guard(marksMutex());
    const auto mark = marks().find(canonicalPath);
    if (mark == marks().end() || --mark->second.handles > 0)
        return;
    if (mark->second.fd >= 0)
        ::close(mark->second.fd);
    marks().erase(mark);
}

bool IsOpenInAnotherProcess(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    std::lock_guard guard(marksMutex());
    // A file this process has open is asked through its own mark: another descriptor, once
    // closed, would drop the engine's locks.
    if (const auto mark = marks().find(canonical); mark != marks().end())
        return mark->second.fd >= 0 && heldByAnother(mark->second.fd);
    const int fd = ::open(QFile::encodeName(canonical).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = heldByAnother(fd);
    ::close(fd);
    return held;
}

} // namespace db
