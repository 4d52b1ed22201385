#include "shellstate/run_log.h"

#include "core/regular_file.h"
#include "shellstate/write_target.h"

#include <sys/stat.h>

namespace {

// Whether the name still leads to the file the run wrote: a file or folder put under it
// meanwhile took the log's place.
bool stillUnderItsName(const QFile& file, const QString& path)
{
    struct stat info {};
    return ::fstat(file.handle(), &info) == 0
           && IdentityOf(path) == FileIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

} // namespace

bool RunLog::start(const QString& path, const QByteArray& header)
{
    close();
    auto file = std::make_unique<WholeWriteTarget>();
    std::optional<std::int16_t> refusal;
    if (!file->open(path, refusal) || file->file().write(header) != header.size() || !file->placeKeepingOpen(refusal)) {
        path_ = path;
        tellNotWritten(refusal);
        return false;
    }
    file_ = std::move(file);
    path_ = path;
    failed_ = false;
    return true;
}

void RunLog::append(const QByteArray& entry)
{
    if (!file_)
        return;
    QFile& file = file_->file();
    // Flushed at once: the entry goes to the file in one write, before anything else happens.
    failed_ = failed_ || file.write(entry) != entry.size() || !file.flush();
}

bool RunLog::close()
{
    const std::unique_ptr<WholeWriteTarget> file = std::move(file_);
    if (!file)
        return true;
    const bool written = !failed_ && file->file().flush();
    const bool kept = stillUnderItsName(file->file(), path_);
    file->file().close();
    if (!written || !kept)
        tellNotWritten(kept ? std::nullopt : WriteTargetRefusal(path_));
    return written && kept;
}

void RunLog::tellNotWritten(const std::optional<std::int16_t>& refusal) const
{
    if (failures_ == Failures::Told)
        TellNotWritten(path_, refusal);
}
