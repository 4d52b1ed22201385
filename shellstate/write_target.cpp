#include "shellstate/write_target.h"

#include "core/paths.h"
#include "core/regular_file.h"
#include "db/db.h"
#include "db/open_mark.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

#include <climits>
#include <unistd.h>

namespace {

// The names beside a database that its engine writes during a commit.
constexpr const char* kLogSuffixes[] = {"-journal", "-wal", "-shm"};

struct ProtectedName {
    QString path;
    std::int16_t reason;
};

// The name as it stands on disk: its folder with links resolved, then the name itself. Also
// for a name that does not exist yet.
QString canonicalName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName());
}

QString canonicalFolder(const QString& path)
{
    const QString folder = QFileInfo(path).canonicalFilePath();
    return folder.isEmpty() ? canonicalName(path) : folder;
}

void addWithLogs(std::vector<ProtectedName>& names, const QString& path, std::int16_t reason)
{
    if (path.isEmpty())
        return;
    names.push_back({path, reason});
    for (const char* suffix : kLogSuffixes)
        names.push_back({path + QLatin1String(suffix), reason});
}

// Whether the configuration file that is open is among the names: a writer never writes into
// it, File / Open may read it afresh.
enum class OpenFile { Protected, Readable };

// The program's own first: on-line the work database is the open one, and is told as the
// program's.
std::vector<ProtectedName> protectedNames(OpenFile openFile = OpenFile::Protected)
{
    std::vector<ProtectedName> names;
    addWithLogs(names, dbDir() + QStringLiteral("/workdb.mdb"), kTextTargetIsProgramDatabase);
    for (const auto* shared : {&gdbSheetInfo, &gdbLinkInfo}) {
        if (*shared)
            addWithLogs(names, (*shared)->path(), kTextTargetIsProgramDatabase);
    }
    const QDir folder(dbDir());
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        names.push_back({folder.filePath(entry), kTextTargetIsProgramDatabase});
    if (gdbWork && openFile == OpenFile::Protected)
        addWithLogs(names, gdbWork->path(), kTextTargetIsOpenFile);
    for (const QString& image : programImageFiles())
        names.push_back({image, kTextTargetIsProgramFile});
    return names;
}

std::optional<std::int16_t> refusalOfIdentity(const FileIdentity& target, const std::vector<ProtectedName>& names)
{
    for (const ProtectedName& name : names) {
        if (IdentityOf(name.path) == target)
            return name.reason;
    }
    return std::nullopt;
}

std::optional<std::int16_t> refusalOfName(const QString& path, const std::vector<ProtectedName>& names)
{
    const QString target = canonicalName(path);
    if (QFileInfo(target).absolutePath() == canonicalFolder(dbDir()))
        return kTextTargetIsProgramDatabase;
    for (const ProtectedName& name : names) {
        if (canonicalName(name.path) == target)
            return name.reason;
    }
    return std::nullopt;
}

QByteArray leadingBytes(const QString& path, qint64 count)
{
    QFile file;
    return OpenRegularFile(file, path) ? file.read(count) : QByteArray();
}

bool isInside(const QString& file, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && file.startsWith(canonical + u'/');
}

// A file of the program's folder that the program runs or shows: a program or a library (by
// its first bytes or its execute bits) anywhere in it but among the user's files, a help file.
bool isProgramFile(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || !isInside(file, programDir()) || isInside(file, userDbDir()))
        return false;
    if (isInside(file, programDir() + QStringLiteral("/help")))
        return true;
    const QFile::Permissions kExecutable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QByteArray start = leadingBytes(file, 4);
    return start == QByteArrayLiteral("\x7f" "ELF") || start.startsWith("#!") || (QFileInfo(file).permissions() & kExecutable);
}

// A database by its first bytes: the header every SQLite file begins with.
bool holdsDatabase(const QString& path)
{
    static const QByteArray kHeader("SQLite format 3", 16);
    return leadingBytes(path, kHeader.size()) == kHeader;
}

// A name the program lives on, or no ordinary file.
std::optional<std::int16_t> ownFileRefusal(const QString& path, OpenFile openFile = OpenFile::Protected)
{
    const std::vector<ProtectedName> names = protectedNames(openFile);
    if (const std::optional<FileIdentity> identity = IdentityOf(path)) {
        if (!IsRegularFile(path))
            return kTextTargetNotOrdinary;
        if (const std::optional<std::int16_t> refusal = refusalOfIdentity(*identity, names))
            return refusal;
        return isProgramFile(path) ? std::optional(kTextTargetIsProgramFile) : std::nullopt;
    }
    if (NameIsTaken(path))   // a link that leads to no file, or round in a loop
        return kTextTargetNotOrdinary;
    return refusalOfName(path, names);
}

// The engine opens a file and its journal: the journal's full name must fit the engine's longest
// path, and its file name the longest name of the folder.
bool engineTakes(const QString& path)
{
    const QFileInfo journal(db::Database::journalOf(path));
    const long longest = ::pathconf(QFile::encodeName(journal.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype name = QFile::encodeName(journal.fileName()).size();
    return db::Database::takesPath(path) && name <= (longest > 0 ? longest : NAME_MAX);
}

} // namespace

std::optional<std::int16_t> MadeDatabasePathRefusal(const QString& path)
{
    const QString workingCopy = TemporaryNameBeside(path, QFileInfo(path).fileName());
    return engineTakes(path) && engineTakes(workingCopy) ? std::nullopt : std::optional(kTextPathTooLong);
}

std::optional<std::int16_t> DatabaseTargetRefusal(const QString& path)
{
    if (const std::optional<std::int16_t> refusal = ownFileRefusal(path))
        return refusal;
    return engineTakes(path) ? std::nullopt : std::optional(kTextPathTooLong);
}

std::optional<std::int16_t> OpenedDatabaseRefusal(const QString& path)
{
    if (const std::optional<std::int16_t> refusal = ownFileRefusal(path, OpenFile::Readable))
        return refusal;
    return engineTakes(path) ? std::nullopt : std::optional(kTextPathTooLong);
}

std::optional<std::int16_t> ReplacedDatabaseRefusal(const QString& path)
{
    if (const std::optional<std::int16_t> refusal = DatabaseTargetRefusal(path))
        return refusal;
    if (const std::optional<std::int16_t> refusal = MadeDatabasePathRefusal(path))
        return refusal;
    return db::IsOpenInAnotherProcess(path) ? std::optional(kTextTargetOpenInAnotherCopy) : std::nullopt;
}

std::optional<std::int16_t> WriteTargetRefusal(const QString& path)
{
    if (const std::optional<std::int16_t> refusal = ownFileRefusal(path))
        return refusal;
    return holdsDatabase(path) ? std::optional(kTextTargetIsDatabase) : std::nullopt;
}

bool OpenWriteTarget(QFile& file, const QString& path, std::optional<std::int16_t>& refusal)
{
    refusal = WriteTargetRefusal(path);
    if (refusal)
        return false;
    // Asked again of the file opened: another name may have been put there meanwhile.
    const std::vector<ProtectedName> names = protectedNames();
    const bool opened = OpenRegularFileForWriting(file, path, [&](const FileIdentity& identity) {
        refusal = refusalOfIdentity(identity, names);
        return !refusal;
    });
    if (!opened && !refusal)
        refusal = WriteTargetRefusal(path);
    return opened;
}
