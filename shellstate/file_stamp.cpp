#include "shellstate/file_stamp.h"

#include "core/regular_file.h"
#include "db/db.h"
#include "db/file_moved.h"
#include "shellstate/registry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr qint64 kHeaderBytes = 100;   // holds the file's change counter and page count

QString sectionKey()
{
    return gsRegKey + QStringLiteral("FILECHECK");
}

QString valueNameOf(const QString& path)
{
    const QByteArray where = QFileInfo(path).absoluteFilePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex());
}

std::function<void(const QString&)> checkOpenedHook;

// The file open as `file` as it is now, to the nanosecond: device, inode, size, time stamps and
// header; empty when it cannot be read.
QString stampOf(QFile& file)
{
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0 || !file.seek(0))
        return {};
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7 %8")
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec)
        .arg(info.st_ctim.tv_sec)
        .arg(info.st_ctim.tv_nsec)
        .arg(QString::fromLatin1(file.read(kHeaderBytes).toHex()));
}

QString stampOf(const QString& path)
{
    QFile file;
    return OpenRegularFile(file, path) ? stampOf(file) : QString();
}

// Whether `path` names the file open as `file` now.
bool namesFile(const QString& path, const QFile& file)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(file.handle(), &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool hasCommitLeftBeside(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal"));
}

// An empty note matches no file.
void forget(const QString& path)
{
    RegSetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path), QString());
}

void note(const QString& path, const QString& stamp)
{
    RegSetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path), stamp);
}

} // namespace

bool IsAsLeftSound(const QString& path)
{
    if (hasCommitLeftBeside(path))
        return false;
    const QString stamp = stampOf(path);
    return !stamp.isEmpty() && RegGetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path)) == stamp;
}

// The file is held open from before the engine opens it, and its note is read from that
// descriptor: a file put under the name while the check runs is never noted for the one the
// check read. Noted only when the engine read the held file and it did not change meanwhile.
bool CheckAndNoteFile(const QString& path)
{
    QFile held;
    const QString stamp = OpenRegularFile(held, path) ? stampOf(held) : QString();
    bool sound = false;
    bool heldFileRead = false;
    if (!stamp.isEmpty()) {
        try {
            const auto database = db::Database::open(path);
            if (checkOpenedHook)
                checkOpenedHook(path);
            sound = database->isIntact();
            heldFileRead = !db::FileMoved(*database) && namesFile(path, held);
        } catch (const db::Error&) {
            sound = false;
        }
    }
    if (sound && heldFileRead && stampOf(held) == stamp && !hasCommitLeftBeside(path))
        note(path, stamp);
    else
        forget(path);
    return sound;
}

void SetFileCheckOpenedHook(std::function<void(const QString&)> hook)
{
    checkOpenedHook = std::move(hook);
}

void NoteFileAsLeft(const QString& path, bool replacedWhileOpen)
{
    if (replacedWhileOpen)
        forget(path);
    else if (!IsAsLeftSound(path))
        CheckAndNoteFile(path);
}
