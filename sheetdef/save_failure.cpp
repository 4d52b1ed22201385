#include "sheetdef/save_failure.h"

#include "db/db.h"
#include "db/file_moved.h"
#include "sheetdef/fill_dispatch.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The file is only stat'ed: opening and closing a descriptor of it would drop the locks that
// the program's handles hold on it.
bool cutShort(const QString& path)
{
    constexpr qint64 kHeaderBytes = 100;
    return QFileInfo(path).size() < kHeaderBytes;
}

// Root may write anything: the permission bits decide as well, so that a file or folder the
// user made read-only is left alone.
bool writable(const QFileInfo& info)
{
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & writeBits);
}

}  // namespace

std::optional<std::int16_t> SaveRefusalOf(const db::Database& work)
{
    const QString path = work.path();
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir() || !writable(folder))   // the save's journal is made there
        return kTextSaveFolderNotWritable;
    if (db::FileMoved(work))   // the handle would write a file no one opens again
        return kTextSaveFileReplaced;
    if (!writable(QFileInfo(path)))
        return kTextSaveFileNotWritable;
    if (cutShort(path))
        return kTextSaveFileDamaged;
    return std::nullopt;
}

std::int16_t SaveFailureTextOf(const db::Database& work, const std::exception& failure)
{
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    if (error && error->number() == db::kErrDiskFull)
        return kTextSaveDiskFull;
    if (error && error->number() == db::kErrUnrecognisedFormat)
        return kTextSaveFileDamaged;
    return SaveRefusalOf(work).value_or(kTextSaveFailed);
}
