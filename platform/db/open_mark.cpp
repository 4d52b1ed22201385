#include "open_mark.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// Past the engine's lock bytes (0x40000000 to 0x40000201).
constexpr off_t kMarkByte = 0x40000400;

// A file whatever its name: a hard link or a rename since it was opened is the same file, and
// the engine's locks belong to the file.
using FileKey = std::pair<dev_t, ino_t>;

struct Mark {
    int fd = -1;
    int handles = 0;
    std::vector<int> kept;   // opened on the file while marked: closed with the mark
};

// The files the handles opened under one name, one entry a handle (none for a file that could
// not be opened), and how many of them have closed but are not yet released.
struct NameUse {
    std::vector<std::optional<FileKey>> handles;
    std::size_t closed = 0;
};

std::mutex& marksMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<FileKey, Mark>& marks()
{
    static auto* held = new std::map<FileKey, Mark>;
    return *held;
}

std::map<QString, NameUse>& names()
{
    static auto* held = new std::map<QString, NameUse>;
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

std::optional<FileKey> keyOfPath(const QByteArray& path)
{
    struct stat file {};
    return ::stat(path.constData(), &file) == 0 ? std::optional(FileKey{file.st_dev, file.st_ino}) : std::nullopt;
}

std::optional<FileKey> keyOfDescriptor(int fd)
{
    struct stat file {};
    return ::fstat(fd, &file) == 0 ? std::optional(FileKey{file.st_dev, file.st_ino}) : std::nullopt;
}

Mark* markOf(const std::optional<FileKey>& key)
{
    const auto mark = key ? marks().find(*key) : marks().end();
    return mark == marks().end() ? nullptr : &mark->second;
}

// The file at `path`: its mark when it has one; otherwise a new descriptor of it, the caller's
// to close. Only a file without a mark is opened: closing a descriptor drops every lock this
// process holds on the file, the engine's too.
struct Found {
    std::optional<FileKey> key;
    Mark* mark = nullptr;
    int fd = -1;
};

Found find(const QByteArray& path)
{
    if (const std::optional<FileKey> key = keyOfPath(path); Mark* mark = markOf(key))
        return {key, mark};
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const std::optional<FileKey> key = fd >= 0 ? keyOfDescriptor(fd) : std::nullopt;
    if (Mark* mark = markOf(key)) {   // a marked file put under the name since the stat
        mark->kept.push_back(fd);
        return {key, mark};
    }
    return {key, nullptr, fd};
}

void release(const std::optional<FileKey>& key)
{
    Mark* mark = markOf(key);
    if (!mark || --mark->handles > 0)
        return;
    ::close(mark->fd);
    for (const int fd : mark->kept)
        ::close(fd);
    marks().erase(*key);
}

} // namespace

void MarkOpen(const QString& canonicalPath)
{
    std::lock_guard guard(marksMutex());
    Found file = find(QFile::encodeName(canonicalPath));
    if (!file.mark && file.key) {
        struct flock lock = markLock(F_RDLCK);
        ::fcntl(file.fd, F_OFD_SETLK, &lock);
        file.mark = &marks()[*file.key];
        file.mark->fd = file.fd;
    } else if (file.fd >= 0) {
        ::close(file.fd);
    }
    if (file.mark)
        ++file.mark->handles;
    names()[canonicalPath].handles.push_back(file.key);
}

void UnmarkOpen(const QString& canonicalPath)
{
    std::lock_guard guard(marksMutex());
    const auto name = names().find(canonicalPath);
    if (name == names().end())
        return;
    auto& [handles, closed] = name->second;
    ++closed;
    // Two files open under one name (the first renamed or removed since): which one's handle
    // closed cannot be told, so both stay marked until all of them have closed.
    const bool oneFile = std::adjacent_find(handles.begin(), handles.end(), std::not_equal_to<>()) == handles.end();
    if (!oneFile && closed < handles.size())
        return;
    for (; closed > 0; --closed) {
        release(handles.back());
        handles.pop_back();
    }
    if (handles.empty())
        names().erase(name);
}

bool IsOpenInAnotherProcess(const QString& path)
{
    std::lock_guard guard(marksMutex());
    const Found file = find(QFile::encodeName(path));
    if (file.mark)
        return heldByAnother(file.mark->fd);
    if (file.fd < 0)
        return false;
    const bool held = heldByAnother(file.fd);
    ::close(file.fd);
    return held;
}

} // namespace db
