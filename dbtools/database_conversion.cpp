/*
 * Converts an older file's tables into a fresh copy of the template and puts that copy in the
 * target's place. ConvertOlderDatabase drives the run: convertInto writes the identity record,
 * converts the listed tables and then upgrades, and only full success leads to the rename.
 * CopyIntoTemporaryFolder is a separate, earlier step that gives the caller a copy of the source
 * to read. The steps share globals: gnCountry and gnSystemId must describe the source before the
 * list is built, gnDbVersion decides on the upgrade, and gsDbPath names the working copy during
 * it.
 */
#include "dbtools/database_conversion.h"
#include "core/regular_file.h"
#include "db/db.h"

#include "dbtools/upgrade.h"
#include "sheetdef/workdb.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"
#include "shellstate/whole_file.h"
#include "shellstate/write_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::int16_t kOldestVersion = 100;
constexpr qint64 kCopyBlock = 1 << 20;
constexpr std::int16_t kCardMmc = 806;
constexpr std::int16_t kCardPortMmc = 8061;
constexpr std::int64_t kOldCardTable = 999;
constexpr std::int64_t kOldCardPortTable = 9991;

// Old count, new count, old first port, new first port, device code.
constexpr std::array<TPortBlock, kPortBlockRows> kSlotBlockRows = {{
    {18, 18, 0, 0, 255}, {4, 4, 18, 18, 255}, {10, 10, 22, 22, 255}, {8, 16, 32, 32, 255},
    {8, 16, 40, 48, 255}, {8, 16, 48, 64, 255}, {8, 8, 56, 80, 255}, {8, 8, 64, 88, 255},
    {16, 16, 72, 96, 255}, {30, 30, 88, 112, 255},
    {0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}, {0, 0, 0, 0, 255},
}};
// Each row begins where the one before it ends, in both numberings, and the first row follows
// kSlotBlockRows: 88 + 30 = 118 old, 112 + 30 = 142 new. A changed count therefore moves the first
// ports of the rows below it. A row with old count 0 moves only the new side: after {0, 64, 134,
// 176, 65} the old start is still 134, the new one 176 + 64 = 240.
constexpr std::array<TPortBlock, kPortBlockRows> kNumberBlockRows = {{
    {1, 1, 118, 142, 255}, {1, 1, 119, 143, 34}, {14, 32, 120, 144, 5}, {0, 64, 134, 176, 65},
    {24, 24, 134, 240, 200}, {24, 24, 158, 264, 201}, {0, 16, 182, 288, 202}, {0, 16, 182, 304, 203},
    {0, 16, 182, 320, 204}, {0, 12, 182, 336, 205}, {20, 20, 182, 348, 206}, {11, 11, 202, 368, 207},
    {8, 8, 213, 379, 208}, {140, 162, 221, 387, 209}, {20, 96, 361, 549, 210},
}};

// The flag at a 1-based position of a mask; a Null or short mask has none.
bool maskFlag(const db::Value& mask, int position)
{
    const QString flags = mask.textOr();
    return position >= 1 && position <= flags.size() && flags.at(position - 1) == u'1';
}

// Negative, so it cannot be mistaken for a system error number, which is positive, or for 0,
// success.
constexpr int kSourceUnread = -1;

// Writes all of `bytes`: 0, or the system's reason for the write that failed.
int writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            return errno;
        // An interrupted write returns -1 and counts as 0 here, so the same bytes are tried again.
        // A short write, say 4096 of 10000, leaves the other 5904 for the next turn.
        done += std::max<ssize_t>(written, 0);
    }
    return 0;
}

// Copies what is left to read of `from` into `fd` (just opened; -1 when that failed), which it
// closes: 0 when all of it went, kSourceUnread when `from` failed, else the system's reason
// for the opening or write that failed.
int copyRest(QFile& from, int fd)
{
    // Comes before any other call, which could replace the reason that open left in errno.
    if (fd < 0)
        return errno;
    int outcome = 0;
    for (QByteArray block = from.read(kCopyBlock); !block.isEmpty() && !outcome; block = from.read(kCopyBlock))
        outcome = writeAll(fd, block);
    // An empty block ends the loop both at the end of the file and on a read error; only the
    // file's error state tells them apart.
    if (!outcome && from.error() != QFileDevice::NoError)
        outcome = kSourceUnread;
    // Closing can report a write that failed late, so it counts as a failure too, but an earlier
    // reason is kept.
    if (::close(fd) != 0 && !outcome)
        outcome = errno;
    return outcome;
}

// The folder TMPDIR names, also when it is missing (Qt then gives an empty path, which would
// be the current folder).
QString temporaryFolder()
{
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder;
}

// Closes the databases of a conversion on every way out.
struct OpenDatabases {
    TConversionState& state;
    ~OpenDatabases()
    {
        for (auto* database : {&state.Source, &state.Target}) {
            if (*database)
                (*database)->close();
            database->reset();
        }
    }
};

// The upgrade works on the file named by gsDbPath.
bool upgradeTo(const QString& file, std::int16_t version)
{
    gsDbPath = file;
    return UpgradeDatabaseVersion(kOldestVersion, version, false) && StoreDatabaseVersion();
}

} // namespace

TemporaryFolderError::TemporaryFolderError(const QString& folder, int error)
    : std::runtime_error("the temporary folder cannot take the copy: " + std::string(std::strerror(error)))
    , Folder(folder)
    , Error(error)
{
}

QString CopyIntoTemporaryFolder(const QString& source)
{
    QFile from;
    // The source is opened before anything is created, so an unreadable one leaves no temporary
    // file.
    if (!OpenRegularFile(from, source))
        throw db::Error(db::kErrFileNotFound, QStringLiteral("cannot read ") + source);
    const QString folder = temporaryFolder();
    int outcome = 0;
    const QString copy = CreateTemporaryIn(folder, QStringLiteral("conversion-source"), TemporaryAccess::OwnerOnly, &outcome);
    // There is no O_CREAT: the file already exists with owner-only access, and truncating it keeps
    // those permissions.
    if (!copy.isEmpty())
        outcome = copyRest(from, ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    for (const char* log : {"-journal", "-wal"}) {
        QFile beside;
        if (!outcome && OpenRegularFile(beside, source + QLatin1String(log))) {
            const QByteArray name = QFile::encodeName(copy + QLatin1String(log));
            // This file is created here, so 0600 has to limit it to its owner, and O_EXCL makes
            // the open fail if the name is already taken.
            outcome = copyRest(beside, ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        }
    }
    if (outcome) {
        // Discarded before either throw, because the caller never receives the path. The two error
        // types matter to frmConvDb::checkSource, which tries again after a db::Error but passes a
        // TemporaryFolderError on.
        DiscardTemporary(copy);
        if (outcome == kSourceUnread)
            throw db::Error(db::kErrEngine, QStringLiteral("cannot copy ") + source);
        throw TemporaryFolderError(folder, outcome);
    }
    return copy;
}

TPortBlockTable BuildPortBlockTable()
{
    TPortBlockTable table{};
    table[kSlotBlocks] = kSlotBlockRows;
    table[kNumberBlocks] = kNumberBlockRows;
    return table;
}

std::vector<std::int16_t> BuildConversionList(db::Database& definitions)
{
    gsSql = QStringLiteral("SELECT * FROM TREE_TEXT ORDER BY mmc_no");
    const auto rows = definitions.openRecordset(gsSql);
    std::vector<std::int16_t> list;
    std::set<std::int16_t> listed;
    for (; !rows->eof(); rows->moveNext()) {
        // Both globals count from 0 and mask positions from 1: gnCountry 3 reads the fourth
        // character. A row needs a 1 in both masks.
        if (!maskFlag(rows->field(QStringLiteral("country")), gnCountry + 1)
            || !maskFlag(rows->field(QStringLiteral("System")), gnSystemId + 1))
            continue;
        // A converted table would take the source's records twice.
        const auto mmc = std::int16_t(rows->field(QStringLiteral("mmc_no")).toLong());
        if (listed.insert(mmc).second)
            list.push_back(mmc);
    }
    rows->close();
    return list;
}

std::int64_t LeadingNumber(const QString& tableName)
{
    constexpr int kMostDigits = 9;
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts; the bound of 128 leaves only 0 to 9. A name
    // such as "999 old" gives 999, while ten or more leading digits give 0.
    while (digits < tableName.size() && tableName.at(digits).isDigit() && tableName.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0 || digits > kMostDigits)
        return 0;
    return tableName.left(digits).toLongLong();
}

QString SourceTableOf(const QStringList& tables, std::int16_t mmc)
{
    for (const QString& table : tables) {
        const std::int64_t number = LeadingNumber(table);
        // The order of `tables` decides when several match: for 806, whichever of a table numbered
        // 806 or 999 comes first is returned.
        if (number == mmc || (mmc == kCardMmc && number == kOldCardTable)
            || (mmc == kCardPortMmc && number == kOldCardPortTable))
            return table;
    }
    return {};
}

void CreateConversionTarget(const QString& target, const TConversionSource& source)
{
    const auto file = db::Database::open(target);
    gsSql = QStringLiteral("SELECT * FROM file_info");
    auto identity = file->openRecordset(gsSql);
    // Clears the records that came with the template, so the one added below is the only identity
    // record.
    file->execute(QStringLiteral("DELETE * FROM file_info"));
    identity->addNew();
    identity->setField(0, int(kOldestVersion));
    identity->setField(1, int(gnCountry));
    if (!source.CountryName.trimmed().isEmpty())
        identity->setField(2, source.CountryName.trimmed());
    identity->setField(3, int(kThisSystemId));
    identity->setField(4, gsSystemName);
    identity->update();
    identity->close();
    // The passcode belongs to the new record, so it is stored only after update() has put that
    // record in the table.
    if (!source.Passcode.trimmed().isEmpty())
        StoreFilePasscode(*file, source.Passcode.trimmed());
    file->close();
}

TConversionReport ConvertDatabaseTables(const QString& target, const TConversionSource& source,
                                        const TConversionProgress& progress, const TMmcConverter& convert)
{
    TConversionReport report;
    const std::vector<std::int16_t> list = BuildConversionList(*gdbSheetInfo);
    TConversionState state;
    // Declared after state and so destroyed before it, while the pointers are still valid. If
    // opening the target throws, the source is closed and the null target is skipped.
    OpenDatabases open{state};
    state.Source = db::Database::open(source.readPath(), true);
    state.Target = db::Database::open(target);
    state.PortBlocks = BuildPortBlockTable();
    state.SlotCards = source.SlotCards;
    // Points into the local report, so records without a port are counted there directly while the
    // converters run; report must outlive state.
    state.RowsWithoutPort = &report.RowsWithoutPort;
    const QStringList tables = state.Source->tableNames();
    for (int entry = 0; entry < int(list.size()); ++entry) {
        // An MMC without a source table is passed over and is not a failure. A failed conversion
        // is noted and the loop goes on, and progress counts every entry, so it ends at the full
        // total.
        if (!SourceTableOf(tables, list[entry]).isEmpty() && !convert(state, list[entry]))
            report.Failed.push_back(list[entry]);
        if (progress)
            progress(entry + 1, int(list.size()));
    }
    return report;
}

namespace {

NewFileOutcome failedFor(const TemplateCopyFailure& failure)
{
    return {failure.diskFull ? NewFileResult::DiskFull : NewFileResult::Failed, {}, failure.systemReason};
}

// The run on the working copy: the target's identity, its tables, the upgrade.
bool convertInto(const QString& work, const TConversionSource& source, const TConversionProgress& progress,
                 TConversionReport& report, TemplateCopyFailure& failure)
{
    try {
        CreateConversionTarget(work, source);
        // Assigned only when the whole table run returns; if it throws, the caller's report stays
        // as it was.
        report = ConvertDatabaseTables(work, source, progress);
        // At version 100 the copy is already finished and no upgrade runs; at 105, for example,
        // upgradeTo must succeed as well.
        return gnDbVersion <= kOldestVersion || upgradeTo(work, gnDbVersion);
    } catch (const db::Error& error) {
        // Only an engine error can be told as a full disk; the handler below passes on just the
        // message.
        failure.diskFull = error.number() == db::kErrDiskFull;
        failure.systemReason = QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        failure.systemReason = QString::fromUtf8(error.what());
    }
    return false;
}

} // namespace

NewFileOutcome ConvertOlderDatabase(const QString& target, const TConversionSource& source,
                                    const TConversionProgress& progress, TConversionReport& report)
{
    gsDbPath = target;
    // A name the program lives on is never written (write_target's rule), then or at the rename.
    if (const std::optional<std::int16_t> refusal = ReplacedDatabaseRefusal(target))
        return {NewFileResult::Refused, refusal, {}};
    TemplateCopyFailure failure;
    const QString work = CopyTemplateBeside(target, 0, failure);
    if (work.isEmpty())
        return failedFor(failure);
    const bool converted = convertInto(work, source, progress, report, failure);
    // upgradeTo may have left this naming the working copy, which is about to be renamed or
    // discarded.
    gsDbPath = target;
    // Asked again: another copy of the program may have opened the target meanwhile.
    const std::optional<std::int16_t> refusal = converted ? ReplacedDatabaseRefusal(target) : std::nullopt;
    // Zero means either that the rename succeeded or that it was not tried, so the returns below
    // test refusal first and `converted` last.
    const int placing = converted && !refusal ? PutInPlace(work, target) : 0;
    DiscardTemporary(work);   // gone by the rename when it went through
    if (refusal)
        return {NewFileResult::Refused, refusal, {}};
    if (placing)
        return {NewFileResult::Failed, {}, QString::fromLocal8Bit(std::strerror(placing))};
    return converted ? NewFileOutcome{NewFileResult::Made, {}, {}} : failedFor(failure);
}
