#include "sheetdef/workdb.h"

#include "core/paths.h"
#include "core/regular_file.h"
#include "db/db.h"
#include "shellstate/file_stamp.h"
#include "shellstate/shell_globals.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kCopyBlockBytes = 1024 * 1024;

bool holdsThisSystemId(const db::Value& id)
{
    return !id.isNull() && id.toLong() != 255 && id.toLong() == kThisSystemId;
}

bool isOnlineSystemOfThisKind()
{
    gsSql = "SELECT * FROM 20000";
    auto info = gdbWork->openRecordset(gsSql);
    return !info->eof() && holdsThisSystemId(info->field(0));
}

bool isFileOfThisSystem(db::Database& file)
{
    gsSql = "SELECT * FROM file_info";
    auto info = file.openRecordset(gsSql);
    return !info->eof() && holdsThisSystemId(info->field("System_id"));
}

// The file on `opened` when that handle is open on it, else on a handle of its own.
std::shared_ptr<db::Database> openFileOfThisSystem(const QString& path, std::shared_ptr<db::Database> opened)
{
    try {
        auto file = opened && opened->isOpen() && opened->path() == path ? std::move(opened) : db::Database::open(path);
        if (isFileOfThisSystem(*file))
            return file;
    } catch (const std::runtime_error&) {
        // A file that cannot be opened or read is not one of ours.
    }
    return nullptr;
}

bool isSameFile(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The handle on a file about to be replaced would read a file that is gone.
void releaseWorkDatabaseOn(const QString& path)
{
    if (gdbWork && isSameFile(gdbWork->path(), path)) {
        gdbWork->close();
        gdbWork.reset();
    }
}

bool copyInBlocks(QFile& source, QSaveFile& copy)
{
    while (!source.atEnd()) {
        const QByteArray block = source.read(kCopyBlockBytes);
        if (block.isEmpty() || copy.write(block) != block.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
}

}  // namespace

bool IsDatabaseOfThisSystem(std::shared_ptr<db::Database>& database)
{
    if (gbOnLine == -1) {
        const bool ours = isOnlineSystemOfThisKind();
        database = ours ? gdbWork : nullptr;
        return ours;
    }
    database = openFileOfThisSystem(gsDbPath, std::move(database));
    return database != nullptr;
}

bool IsIntactDatabaseFile(const QString& path, std::shared_ptr<db::Database>* checked, FileNote* note)
{
    if (!IsRegularFile(path))
        return false;
    if (IsAsLeftSound(path))
        return true;
    return note ? CheckFile(path, checked, *note) : CheckAndNoteFile(path, checked);
}

QString ConfigurationTemplatePath(std::int16_t latest)
{
    return dbDir() + (latest == -1 ? "/D100pInit.mdb" : "/D100pInit_org.mdb");
}

bool CreateWorkDatabase(const QString& target, std::int16_t latest)
{
    QFile source(ConfigurationTemplatePath(latest));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    if (!copyInBlocks(source, copy)) {
        copy.cancelWriting();
        return false;
    }
    releaseWorkDatabaseOn(target);
    db::Database::removeLogsOf(target);   // an earlier file's log would be taken into the copy
    if (!copy.commit())
        return false;
    try {
        gdbWork = db::Database::open(target);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}
