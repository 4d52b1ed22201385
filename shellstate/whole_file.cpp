#include "shellstate/whole_file.h"

#include "core/dialogs.h"
#include "shellstate/temporary_files.h"
#include "shellstate/text_lookup.h"
#include "shellstate/write_target.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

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
void keepWhatItWas(const QFile& file, const QString& earlier)
{
    struct stat info {};
    if (::stat(QFile::encodeName(earlier).constData(), &info) != 0)
        return;
    const int fd = file.handle();
    [[maybe_unused]] const bool kept = ::fchown(fd, info.st_uid, info.st_gid) == 0
                                       || ::fchown(fd, uid_t(-1), info.st_gid) == 0;
    ::fchmod(fd, info.st_mode & 07777);
}

} // namespace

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
    if (existing.exists())
        keepWhatItWas(file_, target);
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
    refusal.reset();
    if (target_.isEmpty())
        return false;
    // A write that failed earlier counts too: closing forgets it once the rest is flushed.
    bool placed = file_.error() == QFileDevice::NoError && file_.flush();
    file_.close();
    placed = placed && file_.error() == QFileDevice::NoError;
    if (!work_.isEmpty()) {
        // Asked again: another file may have been put under the name while the run wrote.
        if (placed)
            refusal = WriteTargetRefusal(target_);
        placed = placed && !refusal
                 && std::rename(QFile::encodeName(work_).constData(), QFile::encodeName(target_).constData()) == 0;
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
