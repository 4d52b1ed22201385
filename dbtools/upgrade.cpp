/*
 * Takes the configuration file at gsDbPath through its version steps and turns the outcome into an
 * UpgradeResult. UpgradeDatabase frames the run with the progress window and the closing of the
 * log, upgrade() opens the file and its log, and runVersions() drives the steps inside nested
 * transactions. A step reports failure by raising; runVersions() catches it, rolls back, logs the
 * version reached and picks the result. The stored version number is written last, under the outer
 * transaction, so it cannot stand without the steps.
 */
#include "dbtools/upgrade.h"

#include "db/db.h"
#include "dbtools/conversion_log.h"
#include "dbtools/upgrade_steps.h"
#include "sheetdef/conversions.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <optional>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

void runStepRoutine(db::Database& file, std::int16_t version)
{
    // Version 109 goes to the first routine and 110 to the second; anything below 101 or above 119
    // ends in the last one.
    if (version >= 101 && version <= 109)
        UpgradeSteps101To109(file, version);
    else if (version >= 110 && version <= 119)
        UpgradeSteps110To119(file, version);
    else
        UpgradeStepsFrom120(file, version);
}

// The identity record as the file holds it before any step; nothing without a record.
std::optional<TConversionLogHeader> readHeader(db::Database& file)
{
    gsSql = QStringLiteral("SELECT * FROM file_info");
    const auto identity = file.openRecordset(gsSql);
    if (identity->eof())
        return std::nullopt;
    const db::Value version = identity->field(0);
    return TConversionLogHeader{identity->field(4).textOr(), identity->field(2).textOr(),
                                version.isNull() ? QString() : HeaderVersionText(std::int16_t(version.toLong()))};
}

void writeVersion(db::Database& file, std::int16_t version)
{
    gsSql = QStringLiteral("SELECT * FROM file_info");
    const auto identity = file.openRecordset(gsSql);
    identity->edit();
    identity->setField(0, version);
    identity->update();
}

// Open transaction levels of one run, undone together when a step fails.
class Transaction {
public:
    explicit Transaction(db::Database& file) : file_(file) {}
    ~Transaction() { rollbackAll(); }
    void begin()
    {
        file_.beginTrans();
        // Counted only after beginTrans has succeeded, so rollbackAll never undoes a level that
        // was not opened.
        ++levels_;
    }
    void commit()
    {
        file_.commitTrans();
        // When commitTrans raises, the level stays counted and is still rolled back.
        --levels_;
    }
    void rollbackAll() noexcept
    {
        for (; levels_ > 0; --levels_) {
            try {
                file_.rollback();
            } catch (const std::exception&) {
                // The engine ended the transaction itself; nothing of it stands.
            }
        }
    }

private:
    db::Database& file_;
    int levels_ = 0;
};

UpgradeResult failureOf(const std::exception& failure)
{
    // The cast gives null for an exception that is not a db::Error, which then counts as Failed.
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    return error && error->number() == db::kErrDiskFull ? UpgradeResult::DiskFull : UpgradeResult::Failed;
}

UpgradeResult runVersions(db::Database& file, std::int16_t start, std::int16_t target)
{
    // The start version is already in the file: start 105 and target 107 run 106 and 107. The
    // variable lives outside the try block so that the handler can name the version reached.
    std::int16_t version = std::int16_t(start + 1);
    Transaction run(file);
    try {
        // The outer level holds the whole run; each pass of the loop opens and commits an inner
        // one, which becomes final only with the outer commit.
        run.begin();
        for (; version <= target; ++version) {
            run.begin();
            runStepRoutine(file, version);
            run.commit();
        }
        // The loop leaves version at target + 1. Setting it back makes a failure in writeVersion
        // or the last commit appear in the log under the target.
        version = target;
        writeVersion(file, target);
        run.commit();
        return UpgradeResult::Upgraded;
    } catch (const std::exception& failure) {
        // Undone before the log line is written, since that line says the database keeps the start
        // version.
        run.rollbackAll();
        WriteConversionLog(kLineEnd + QStringLiteral("[ Conversion to ") + FormatVersion(version)
                           + QStringLiteral(" failed: the database keeps ") + FormatVersion(start)
                           + QStringLiteral(" ]") + kLineEnd);
        return failureOf(failure);
    }
}

UpgradeResult upgrade(std::int16_t start, std::int16_t target)
{
    std::shared_ptr<db::Database> file;
    std::optional<TConversionLogHeader> header;
    try {
        file = db::Database::open(gsDbPath);
        header = readHeader(*file);
    } catch (const std::exception& failure) {
        return failureOf(failure);
    }
    if (!header)
        return UpgradeResult::Failed;
    OpenConversionLog(*header);
    // With nothing to raise, the run counts as Upgraded and no transaction is opened.
    const UpgradeResult result = start >= target ? UpgradeResult::Upgraded : runVersions(*file, start, target);
    file->close();
    return result;
}

} // namespace

bool UpgradeDatabaseVersion(std::int16_t start, std::int16_t target, bool showProgress)
{
    return UpgradeDatabase(start, target, showProgress) == UpgradeResult::Upgraded;
}

UpgradeResult UpgradeDatabase(std::int16_t start, std::int16_t target, bool showProgress)
{
    if (showProgress)
        Windows().showProgress(QStringLiteral("Doing database conversion from [") + FormatVersion(start)
                                   + QStringLiteral("] to [") + FormatVersion(target) + QStringLiteral("] ..."),
                               QStringLiteral("Wait a minute ..."));
    const UpgradeResult result = upgrade(start, target);
    // Reached for each returned result, also when the file could not be opened or no progress was
    // shown.
    Windows().hideProgress();
    CloseConversionLog();
    return result;
}

bool StoreDatabaseVersion()
{
    try {
        const auto file = db::Database::open(gsDbPath);
        writeVersion(*file, gnDbVersion);
        file->close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
