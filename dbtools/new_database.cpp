#include "dbtools/new_database.h"

#include "db/db.h"
#include "dbtools/initial_dial_plan.h"
#include "dbtools/upgrade.h"
#include "sheetdef/workdb.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"
#include "shellstate/whole_file.h"
#include "shellstate/write_target.h"

#include <QFileInfo>

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::int16_t kOldestVersion = 100;
constexpr std::int16_t kNewestVersion = 175;
constexpr std::int16_t kTextNotCreated = 9532;
constexpr std::int16_t kTextNotCreatedDiskFull = 9965;
constexpr std::int16_t kTextNotCreatedBecause = 9558;   // followed by the system's reason

// The upgrade works on the file named by gsDbPath.
bool upgradeCopy(const QString& copy, std::int16_t version, bool showProgress, TemplateCopyFailure& failure)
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
bool fillCopy(const QString& copy, const TNewFile& newFile, TemplateCopyFailure& failure)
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

// A new file a download fills first: its working name and the name it takes once filled.
struct AwaitingDownload {
    QString made;
    QString target;
};
std::optional<AwaitingDownload> gAwaitingDownload;

void releaseAwaitingFile()
{
    if (gdbWork && gdbWork->path() == gAwaitingDownload->made) {
        gdbWork->close();
        gdbWork.reset();
    }
}

// The filled copy current as gdbWork under its working name, to take its name later.
bool keepToFill(const QString& copy, const QString& target, TemplateCopyFailure& failure)
{
    try {
        gdbWork = db::Database::open(copy);
    } catch (const std::exception& error) {
        failure.systemReason = QString::fromUtf8(error.what());
        return false;
    }
    gAwaitingDownload = AwaitingDownload{copy, target};
    return true;
}

bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The finished copy takes the chosen name, replacing a file there in one step. When the
// rename fails, a current database that had to be closed for it is opened again.
bool moveIntoPlace(const QString& copy, const QString& target, TemplateCopyFailure& failure)
{
    const bool replacesCurrent = gdbWork && samePath(gdbWork->path(), target);
    if (replacesCurrent) {
        gdbWork->close();
        gdbWork.reset();
    }
    const int error = PutInPlace(copy, target);
    if (error)
        failure.systemReason = QString::fromLocal8Bit(std::strerror(error));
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

NewFileOutcome CreateNewDatabaseFile(const TNewFile& newFile)
{
    const QString target = gsDbPath;
    if (const std::optional<std::int16_t> refusal = ReplacedDatabaseRefusal(target))
        return {NewFileResult::Refused, refusal, {}};
    const bool latest = gnDbVersion >= kNewestVersion;
    TemplateCopyFailure failure;
    const QString copy = CopyTemplateBeside(target, latest ? -1 : 0, failure);
    const bool filled = !copy.isEmpty()
                        && (latest || gnDbVersion <= kOldestVersion
                            || upgradeCopy(copy, gnDbVersion, newFile.ShowProgress, failure))
                        && fillCopy(copy, newFile, failure);
    // Asked again: another file may have been put under the name meanwhile.
    const std::optional<std::int16_t> refusal = filled ? ReplacedDatabaseRefusal(target) : std::nullopt;
    const bool made = filled && !refusal
                      && (newFile.FilledFirst ? keepToFill(copy, target, failure) : moveIntoPlace(copy, target, failure));
    if (!copy.isEmpty() && !(made && newFile.FilledFirst))
        DiscardTemporary(copy);   // gone by the rename when it went through
    if (made)
        return {NewFileResult::Made, {}, {}};
    if (refusal)
        return {NewFileResult::Refused, refusal, {}};
    return NotMadeOutcome(failure, target);
}

QString NewFileNotMadeText(const NewFileOutcome& outcome, const QString& path)
{
    return ReasonNotMade(outcome, path, {kTextNotCreated, kTextNotCreatedDiskFull, kTextNotCreatedBecause});
}

bool NewFileAwaitsItsDownload()
{
    return gAwaitingDownload.has_value();
}

NewFileOutcome PlaceDownloadedFile()
{
    if (!gAwaitingDownload)
        return {NewFileResult::Failed, {}, {}};
    const AwaitingDownload awaiting = *gAwaitingDownload;
    releaseAwaitingFile();
    // Asked again: another file may have been put under the name meanwhile.
    if (const std::optional<std::int16_t> refusal = ReplacedDatabaseRefusal(awaiting.target)) {
        DropUndownloadedFile();
        return {NewFileResult::Refused, refusal, {}};
    }
    const int error = PutInPlace(awaiting.made, awaiting.target);
    DropUndownloadedFile();   // gone by the rename when it went through
    if (!error)
        return {NewFileResult::Made, {}, {}};
    TemplateCopyFailure failure;
    failure.systemReason = QString::fromLocal8Bit(std::strerror(error));
    return NotMadeOutcome(failure, awaiting.target);
}

void DropUndownloadedFile()
{
    if (!gAwaitingDownload)
        return;
    releaseAwaitingFile();
    DiscardTemporary(gAwaitingDownload->made);
    gAwaitingDownload.reset();
}
