#include "shellstate/whole_file.h"

#include "core/dialogs.h"
#include "db/db.h"
#include "shellstate/temporary_files.h"
#include "shellstate/text_lookup.h"
#include "shellstate/write_target.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the file takes: the file a link leads to, so that the link leads to the new file.
QString placedName(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

bool folderTakesNoNewFile(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The earlier file's owner and group (the group alone when this user may not give the owner,
// neither when not even that), then its mode: a change of owner may clear set-id bits.
void keepWhatItWas(int fd, const QString& earlier)
{
    struct stat info {};
    if (::stat(QFile::encodeName(earlier).constData(), &info) != 0)
        return;
    [[maybe_unused]] const bool kept = ::fchown(fd, info.st_uid, info.st_gid) == 0
                                       || ::fchown(fd, uid_t(-1), info.st_gid) == 0;
    ::fchmod(fd, info.st_mode & 07777);
}

// A folder that cannot be synced (some file systems refuse it) still holds the rename.
void syncFolderOf(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int PutInPlace(const QString& made, const QString& target)
{
    const QByteArray name = QFile::encodeName(made);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    keepWhatItWas(fd, target);
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced)
        return synced;
    db::Database::takeInLogsOf(target);
    db::Database::removeLogsOf(target);
    if (std::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
        return errno;
    syncFolderOf(target);
    return 0;
}

WholeWriteTarget::~WholeWriteTarget()
{
    discard();
}

bool WholeWriteTarget::open(const QString& path, std::optional<std::int16_t>& refusal)
{
    discard();
    refusal = WriteTargetRefusal(path);
    if (refusal)
        return false;
    const QString target = placedName(path);
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isWritable())   // as a write in place would fail
        return false;
    int error = 0;
    const QString work = CreateTemporaryBeside(target, existing.fileName(), &error);
    if (work.isEmpty())
        return existing.exists() && folderTakesNoNewFile(error) && openInPlace(target, refusal);
    if (!OpenWriteTarget(file_, work, refusal)) {
        DiscardTemporary(work);
        return false;
    }
    work_ = work;
    target_ = target;
    return true;
}

bool WholeWriteTarget::openInPlace(const QString& target, std::optional<std::int16_t>& refusal)
{
    if (!OpenWriteTarget(file_, target, refusal))
        return false;
    target_ = target;
    return true;
}

bool WholeWriteTarget::place(std::optional<std::int16_t>& refusal)
{
    // A write that failed earlier counts too: closing forgets it once the rest is flushed.
    bool written = file_.error() == QFileDevice::NoError && file_.flush();
    file_.close();
    written = written && file_.error() == QFileDevice::NoError;
    return putInPlace(written, refusal);
}

bool WholeWriteTarget::placeKeepingOpen(std::optional<std::int16_t>& refusal)
{
    const bool placed = putInPlace(file_.error() == QFileDevice::NoError && file_.flush(), refusal);
    if (!placed)
        file_.close();
    return placed;
}

bool WholeWriteTarget::putInPlace(bool written, std::optional<std::int16_t>& refusal)
{
    refusal.reset();
    if (target_.isEmpty())
        return false;
    bool placed = written;
    if (!work_.isEmpty()) {
        // Asked again: another file may have been put under the name while the run wrote.
        if (placed)
            refusal = WriteTargetRefusal(target_);
        placed = placed && !refusal && PutInPlace(work_, target_) == 0;
        DiscardTemporary(work_);   // gone by the rename when it went through
    }
    work_.clear();
    target_.clear();
    return placed;
}

void WholeWriteTarget::discard()
{
    if (target_.isEmpty())
        return;
    file_.close();
    if (!work_.isEmpty())
        DiscardTemporary(work_);
    work_.clear();
    target_.clear();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, std::optional<std::int16_t>& refusal)
{
    WholeWriteTarget target;
    return target.open(path, refusal) && target.file().write(bytes) == bytes.size() && target.place(refusal);
}

void TellNotWritten(const QString& path, const std::optional<std::int16_t>& refusal, const QString& title)
{
    dialogs::msgBox(LoadTitleString(refusal.value_or(kTextFileNotWritten)) + u'\n' + QDir::toNativeSeparators(path),
                    dialogs::OKOnly | dialogs::Exclamation, title);
}

bool PlaceOrTell(WholeWriteTarget& target, const QString& path)
{
    std::optional<std::int16_t> refusal;
    if (target.place(refusal))
        return true;
    TellNotWritten(path, refusal);
    return false;
}
