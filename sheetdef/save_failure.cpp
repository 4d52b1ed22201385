#include "sheetdef/save_failure.h"

#include "db/db.h"
#include "sheetdef/fill_dispatch.h"

#include <QFileInfo>

namespace {

// The file is only stat'ed: opening and closing a descriptor of it would drop the locks that
// the program's handles hold on it.
bool cutShort(const QString& path)
{
    constexpr qint64 kHeaderBytes = 100;
    return QFileInfo(path).size() < kHeaderBytes;
}

}  // namespace

std::optional<std::int16_t> SaveRefusalOf(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir() || !folder.isWritable())   // the save's journal is made there
        return kTextSaveFolderNotWritable;
    if (!QFileInfo(path).isWritable())
        return kTextSaveFileNotWritable;
    if (cutShort(path))
        return kTextSaveFileDamaged;
    return std::nullopt;
}

std::int16_t SaveFailureTextOf(const QString& path, const std::exception& failure)
{
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    if (error && error->number() == db::kErrDiskFull)
        return kTextSaveDiskFull;
    if (error && error->number() == db::kErrUnrecognisedFormat)
        return kTextSaveFileDamaged;
    return SaveRefusalOf(path).value_or(kTextSaveFailed);
}
