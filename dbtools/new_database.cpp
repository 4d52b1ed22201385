#include "dbtools/new_database.h"

#include "db/db.h"
#include "dbtools/initial_dial_plan.h"
#include "dbtools/upgrade.h"
#include "sheetdef/workdb.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <utility>

namespace {

constexpr std::int16_t kOldestVersion = 100;
constexpr std::int16_t kNewestVersion = 175;
constexpr qint64 kCopyBlock = 1 << 20;

// A copy of the template beside the target, under a name of its own; empty on failure.
QString copyTemplateBeside(const QString& target, std::int16_t latest, bool& diskFull)
{
    QFile source(ConfigurationTemplatePath(latest));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QString path = CreateTemporaryBeside(target, QStringLiteral("new"));
    if (path.isEmpty())
        return {};
    QFile copy(path);
    bool copied = copy.open(QIODevice::WriteOnly);
    for (QByteArray block = source.read(kCopyBlock); copied && !block.isEmpty(); block = source.read(kCopyBlock))
        copied = copy.write(block) == block.size();
    if (!copied || source.error() != QFile::NoError || !copy.flush()) {
        diskFull = copy.error() == QFileDevice::ResourceError;   // how the file tells a full disk
        DiscardTemporary(path);
        return {};
    }
    return path;
}

// The upgrade works on the file named by gsDbPath.
bool upgradeCopy(const QString& copy, std::int16_t version, bool showProgress, bool& diskFull)
{
    const QString chosen = std::exchange(gsDbPath, copy);
    const UpgradeResult result = UpgradeDatabase(kOldestVersion, version, showProgress);
    gsDbPath = chosen;
    diskFull = result == UpgradeResult::DiskFull;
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
bool fillCopy(const QString& copy, const TNewFile& newFile, bool& diskFull)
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
        diskFull = error.number() == db::kErrDiskFull;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The finished copy takes the chosen name, replacing a file there in one step. When the
// rename fails, a current database that had to be closed for it is opened again.
bool moveIntoPlace(const QString& copy, const QString& target)
{
    const bool replacesCurrent = gdbWork && samePath(gdbWork->path(), target);
    if (replacesCurrent) {
        gdbWork->close();
        gdbWork.reset();
    }
    db::Database::removeLogsOf(target);   // an earlier file's log would be taken into the new one
    std::error_code error;
    std::filesystem::rename(copy.toStdString(), target.toStdString(), error);
    if (error && !replacesCurrent)
        return false;
    try {
        gdbWork = db::Database::open(target);
    } catch (const std::exception&) {
        return false;
    }
    return !error;
}

} // namespace

NewFileResult CreateNewDatabaseFile(const TNewFile& newFile)
{
    const QString target = gsDbPath;
    const bool latest = gnDbVersion >= kNewestVersion;
    bool diskFull = false;
    const QString copy = copyTemplateBeside(target, latest ? -1 : 0, diskFull);
    const bool made = !copy.isEmpty()
                      && (latest || gnDbVersion <= kOldestVersion
                          || upgradeCopy(copy, gnDbVersion, newFile.ShowProgress, diskFull))
                      && fillCopy(copy, newFile, diskFull) && moveIntoPlace(copy, target);
    if (!copy.isEmpty())
        DiscardTemporary(copy);   // gone by the rename when it went through
    if (made)
        return NewFileResult::Made;
    return diskFull ? NewFileResult::DiskFull : NewFileResult::Failed;
}
