#include "shellstate/file_stamp.h"

#include "core/regular_file.h"
#include "db/db.h"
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

// The file as it is on disk now, to the nanosecond; empty when it cannot be read.
QString stampOf(const QString& path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        return {};
    return QStringLiteral("%1 %2 %3.%4 %5.%6 %7")
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec)
        .arg(info.st_ctim.tv_sec)
        .arg(info.st_ctim.tv_nsec)
        .arg(QString::fromLatin1(file.read(kHeaderBytes).toHex()));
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

void noteSound(const QString& path)
{
    const QString stamp = stampOf(path);
    if (hasCommitLeftBeside(path) || stamp.isEmpty())
        forget(path);
    else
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

bool CheckAndNoteFile(const QString& path)
{
    bool sound = false;
    if (IsRegularFile(path)) {
        try {
            sound = db::Database::open(path)->isIntact();
        } catch (const db::Error&) {
            sound = false;
        }
    }
    if (sound)
        noteSound(path);
    else
        forget(path);
    return sound;
}

void NoteFileAsLeft(const QString& path, bool replacedWhileOpen)
{
    if (replacedWhileOpen)
        forget(path);
    else if (!IsAsLeftSound(path))
        CheckAndNoteFile(path);
}
