#include "dbtools/new_database.h"

#include "db/db.h"
#include "dbtools/initial_dial_plan.h"
#include "dbtools/upgrade.h"
#include "sheetdef/workdb.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"
#include "shellstate/write_target.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <filesystem>
#include <memory>
#include <utility>

namespace {

constexpr std::int16_t kOldestVersion = 100;
constexpr std::int16_t kNewestVersion = 175;
constexpr qint64 kCopyBlock = 1 << 20;

// What went wrong on the way, as far as the step that failed can tell.
struct Failure {
    bool diskFull = false;
    QString systemReason;
};

// A short write is tried on: the next one fails and names the reason (a full disk among them).
bool writeWhole(QFile& file, const QByteArray& block)
{
    for (qint64 at = 0; at < block.size();) {
        const qint64 written = file.write(block.constData() + at, block.size() - at);
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

// A copy of the template beside the target, under a name of its own; empty on failure.
QString copyTemplateBeside(const QString& target, std::int16_t latest, Failure& failure)
{
    QFile source(ConfigurationTemplatePath(latest));
    if (!source.open(QIODevice::ReadOnly)) {
        failure.systemReason = source.errorString() + QStringLiteral(": ") + source.fileName();
        return {};
    }
    const QString path = CreateTemporaryBeside(target, QStringLiteral("new"));
    if (path.isEmpty())
        return {};
    QFile copy(path);
    bool copied = copy.open(QIODevice::WriteOnly);
    for (QByteArray block = source.read(kCopyBlock); copied && !block.isEmpty(); block = source.read(kCopyBlock))
        copied = writeWhole(copy, block);
    if (!copied || source.error() != QFile::NoError || !copy.flush()) {
        failure.diskFull = copy.error() == QFileDevice::ResourceError;   // how the file tells a full disk
        failure.systemReason = copy.error() != QFileDevice::NoError ? copy.errorString() : source.errorString();
        DiscardTemporary(path);
        return {};
    }
    return path;
}

// The upgrade works on the file named by gsDbPath.
bool upgradeCopy(const QString& copy, std::int16_t version, bool showProgress, Failure& failure)
{
    const QString chosen = std::exchange(gsDbPath, copy);
    const UpgradeResult result = UpgradeDatabase(kOldestVersion, version, showProgress);
    gsDbPath = chosen;
    failure.diskFull = result == UpgradeResult::DiskFull;
    return result == UpgradeResult::Upgraded;
}

void writeIdentity(db::Database& file, const TNewFile& newFile)
{
    gsSql = QStringLiteral("SELECT * FROM file_info");
    const auto identity = file.openRecordset(gsSql);
    if (!identity->eof())
        file.execute(QStringLiteral("DELETE * FROM file_info"));
    identity->addNew();
    identity->setField(0, gnDbVersion);
    identity->setField(1, gnCountry);
    identity->setField(2, newFile.CountryName);
    identity->setField(3, gnSystemId);
    identity->setField(4, newFile.SystemName);
    identity->update();
    identity->close();
    StoreFilePasscode(file, newFile.Passcode);
}

// The plan and the identity record in one transaction.
bool fillCopy(const QString& copy, const TNewFile& newFile, Failure& failure)
{
    try {
        const auto file = db::Database::open(copy);
        file->beginTrans();
        try {
            InitialDialNumberPlan(*file);
            writeIdentity(*file, newFile);
            file->commitTrans();
        } catch (...) {
            file->rollback();
            throw;
        }
        file->close();
        return true;
    } catch (const db::Error& error) {
        failure.diskFull = error.number() == db::kErrDiskFull;
        failure.systemReason = QString::fromUtf8(error.what());
        return false;
    } catch (const std::exception& error) {
        failure.systemReason = QString::fromUtf8(error.what());
        return false;
    }
}

bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The finished copy takes the chosen name, replacing a file there in one step. When the
// rename fails, a current database that had to be closed for it is opened again.
bool moveIntoPlace(const QString& copy, const QString& target, Failure& failure)
{
    const bool replacesCurrent = gdbWork && samePath(gdbWork->path(), target);
    if (replacesCurrent) {
        gdbWork->close();
        gdbWork.reset();
    }
    db::Database::removeLogsOf(target);   // an earlier file's log would be taken into the new one
    std::error_code error;
    std::filesystem::rename(copy.toStdString(), target.toStdString(), error);
    if (error)
        failure.systemReason = QString::fromLocal8Bit(error.message());
    if (error && !replacesCurrent)
        return false;
    try {
        gdbWork = db::Database::open(target);
    } catch (const std::exception&) {
        return false;
    }
    return !error;
}

// The reason of a failure that the failing step could not name: the folder, or the room on
// its disk for the template's copy and the journal of its first commit.
NewFileResult reasonOf(const Failure& failure, const QString& target)
{
    if (failure.diskFull)
        return NewFileResult::DiskFull;
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir())
        return NewFileResult::Failed;
    if (!folder.isWritable())
        return NewFileResult::FolderTakesNoFile;
    const qint64 needed = 2 * QFileInfo(ConfigurationTemplatePath(-1)).size();
    const QStorageInfo disk(folder.absoluteFilePath());
    if (disk.isValid() && disk.bytesAvailable() < needed)
        return NewFileResult::DiskFull;
    return NewFileResult::Failed;
}

} // namespace

NewFileOutcome CreateNewDatabaseFile(const TNewFile& newFile)
{
    const QString target = gsDbPath;
    if (const std::optional<std::int16_t> refusal = DatabaseTargetRefusal(target))
        return {NewFileResult::Refused, refusal, {}};
    const bool latest = gnDbVersion >= kNewestVersion;
    Failure failure;
    const QString copy = copyTemplateBeside(target, latest ? -1 : 0, failure);
    const bool filled = !copy.isEmpty()
                        && (latest || gnDbVersion <= kOldestVersion
                            || upgradeCopy(copy, gnDbVersion, newFile.ShowProgress, failure))
                        && fillCopy(copy, newFile, failure);
    // Asked again: another file may have been put under the name meanwhile.
    const std::optional<std::int16_t> refusal = filled ? DatabaseTargetRefusal(target) : std::nullopt;
    const bool made = filled && !refusal && moveIntoPlace(copy, target, failure);
    if (!copy.isEmpty())
        DiscardTemporary(copy);   // gone by the rename when it went through
    if (made)
        return {NewFileResult::Made, {}, {}};
    if (refusal)
        return {NewFileResult::Refused, refusal, {}};
    return {reasonOf(failure, target), {}, failure.systemReason};
}
