#include "shellstate/write_target.h"

#include "core/paths.h"
#include "core/regular_file.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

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

// The program's own first: on-line the work database is the open one, and is told as the
// program's.
std::vector<ProtectedName> protectedNames()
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
    addWithLogs(names, gsDbPath, kTextTargetIsOpenFile);
    if (gdbWork)
        addWithLogs(names, gdbWork->path(), kTextTargetIsOpenFile);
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

} // namespace

std::optional<std::int16_t> WriteTargetRefusal(const QString& path)
{
    const std::vector<ProtectedName> names = protectedNames();
    if (const std::optional<FileIdentity> identity = IdentityOf(path)) {
        if (!IsRegularFile(path))
            return kTextTargetNotOrdinary;
        return refusalOfIdentity(*identity, names);
    }
    if (NameIsTaken(path))   // a link that leads to no file, or round in a loop
        return kTextTargetNotOrdinary;
    return refusalOfName(path, names);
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
