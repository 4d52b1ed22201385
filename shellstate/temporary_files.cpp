#include "shellstate/temporary_files.h"

#include "core/dialogs.h"
#include "core/regular_file.h"
#include "core/settings.h"
#include "db/db.h"
#include "shellstate/text_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kRegisterFolder = QStringLiteral("working-files");
constexpr std::int16_t kTextFolderTakesNoFile = 9557;
const QString kOldListSection = QStringLiteral("FORMDEF");
const QString kOldListKey = QStringLiteral("TEMPORARY_FILES");
const QString kListSuffix = QStringLiteral(".list");
const QString kUnnamedSuffix = QStringLiteral(".new");
constexpr char kMade = '+';
constexpr char kGone = '-';
constexpr int kAttempts = 100;

constexpr int kTagLength = 6;

QString randomTag()
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    return tag;
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// Never one that exists; the mode is asked at creation, so the file is never more open.
bool createExclusive(const QString& path, TemporaryAccess access)
{
    const mode_t mode = access == TemporaryAccess::OwnerOnly ? 0600 : 0666;
    const int fd = ::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The copy and the journal or log a run killed in a transaction on it left beside it.
void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    db::Database::removeLogsOf(path);
}

QString registerFolder()
{
    return QDir(settings::folder()).filePath(kRegisterFolder);
}

// The command that asked for the copy then fails with its own message.
void tellListNotWritten()
{
    dialogs::msgBox(LoadTitleString(kTextFolderTakesNoFile) + u'\n' + QDir::toNativeSeparators(registerFolder()),
                    dialogs::OKOnly | dialogs::Exclamation);
}

bool sameFile(int fd, const QString& path)
{
    struct stat opened {};
    const std::optional<FileIdentity> named = IdentityOf(path);
    return ::fstat(fd, &opened) == 0 && named
           && *named == FileIdentity{std::uint64_t(opened.st_dev), std::uint64_t(opened.st_ino)};
}

// This run's list: one line per copy made ("+path") and per copy gone ("-path"), each written
// whole in one append. It is locked under a new name before it takes its listed name, so
// another run never finds it unheld while this one runs.
class OwnList {
public:
    ~OwnList() { close(); }

    // False when the line is not in the list.
    bool record(char kind, const QString& path)
    {
        if (!openIn(registerFolder()))
            return false;
        const QByteArray line = kind + nativeName(path) + '\n';
        return ::write(fd_, line.constData(), std::size_t(line.size())) == line.size();
    }

private:
    bool openIn(const QString& folder)
    {
        if (fd_ >= 0 && folder_ == folder)
            return true;
        close();   // settings moved elsewhere: the list there starts anew
        QDir().mkpath(folder);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const QString name = QDir(folder).filePath(QStringLiteral("copy-") + randomTag());
            const QString unnamed = name + kUnnamedSuffix;
            const int fd = ::open(nativeName(unnamed).constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                return false;
            // Another run may have taken an unheld new list for a left one and removed it; a
            // link, unlike a rename, never takes the name of another run's list.
            const bool listed = ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                && ::link(nativeName(unnamed).constData(), nativeName(name + kListSuffix).constData()) == 0;
            if (sameFile(fd, unnamed))
                ::unlink(nativeName(unnamed).constData());
            if (listed) {
                fd_ = fd;
                folder_ = folder;
                return true;
            }
            ::close(fd);
        }
        return false;
    }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        folder_.clear();
    }

    int fd_ = -1;
    QString folder_;
};

OwnList& ownList()
{
    static OwnList list;
    return list;
}

// The copies a list names that were made and not yet gone; a line a kill cut short counts not.
QStringList heldCopies(int fd)
{
    QFile list;
    if (!list.open(fd, QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = list.readAll().split('\n');
    QStringList made;
    std::set<QString> gone;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.size() < 2)
            continue;
        const QString path = QFile::decodeName(line.mid(1));
        if (line[0] == kMade)
            made << path;
        else if (line[0] == kGone)
            gone.insert(path);
    }
    made.removeIf([&gone](const QString& path) { return gone.contains(path); });
    return made;
}

// A list nobody holds: its run ended. Its copies go, then the list.
void removeLeftList(const QString& path)
{
    const int fd = ::open(nativeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    // Held: that run goes on (this one's own list too: a lock is per opening). Gone meanwhile:
    // another run took care of it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) {
        for (const QString& copy : heldCopies(fd))
            removeWithJournal(copy);
        ::unlink(nativeName(path).constData());
    }
    ::close(fd);
}

// A working copy an earlier version listed: a full path, not through "..", to a file named
// "<name>-XXXXXX.tmp" that is no link. A copy already gone may have left its journal.
bool isOldWorkingCopy(const QString& path)
{
    static const QRegularExpression copyName(QStringLiteral("^.+-[A-Za-z0-9]{6}\\.tmp$"));
    const QFileInfo copy(path);
    return copy.isAbsolute() && QDir::cleanPath(path) == path && copyName.match(copy.fileName()).hasMatch()
           && !copy.isSymLink() && (copy.isFile() || !copy.exists());
}

// Earlier versions listed their working copies in one setting: read once, then gone.
void removeOldListedCopies()
{
    if (!settings::contains(kOldListSection, kOldListKey))
        return;
    for (const QString& path : settings::get(kOldListSection, kOldListKey).split(u'\n', Qt::SkipEmptyParts)) {
        if (isOldWorkingCopy(path))
            removeWithJournal(path);
    }
    settings::remove(kOldListSection, kOldListKey);
}

QString temporaryName(const QString& prefix, const QString& tag)
{
    return QStringLiteral("%1-%2.tmp").arg(prefix, tag);
}

} // namespace

QString TemporaryNameBeside(const QString& target, const QString& prefix)
{
    return QFileInfo(target).absoluteDir().filePath(temporaryName(prefix, QString(kTagLength, u'X')));
}

QString CreateTemporaryBeside(const QString& target, const QString& prefix, int* error)
{
    return CreateTemporaryIn(QFileInfo(target).absolutePath(), prefix, TemporaryAccess::UserMask, error);
}

QString CreateTemporaryIn(const QString& folderPath, const QString& prefix, TemporaryAccess access, int* error)
{
    const QDir folder(folderPath);
    int failure = EEXIST;
    for (int attempt = 0; attempt < kAttempts && failure == EEXIST; ++attempt) {
        const QString path = folder.filePath(temporaryName(prefix, randomTag()));
        // Listed before it exists: a run killed in between leaves nothing unknown behind. A
        // copy that cannot be listed is not made: a kill would leave it for good.
        if (!ownList().record(kMade, path)) {
            tellListNotWritten();
            failure = kTemporaryNotListed;
            break;
        }
        if (createExclusive(path, access))
            return path;
        failure = errno;
        ownList().record(kGone, path);
    }
    if (error)
        *error = failure;
    return {};
}

void DiscardTemporary(const QString& path)
{
    if (path.isEmpty())
        return;
    removeWithJournal(path);
    ownList().record(kGone, path);
}

void RemoveLeftTemporaries()
{
    removeOldListedCopies();
    const QDir folder(registerFolder());
    const QStringList lists = folder.entryList({QStringLiteral("copy-*") + kListSuffix,
                                                QStringLiteral("copy-*") + kUnnamedSuffix},
                                               QDir::Files | QDir::Hidden);
    for (const QString& name : lists)
        removeLeftList(folder.filePath(name));
}
