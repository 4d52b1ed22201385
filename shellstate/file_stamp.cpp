#include "shellstate/file_stamp.h"

#include "shellstate/registry.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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

// The file as it is on disk now; empty when it cannot be read.
QString stampOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QFileInfo info(path);
    return QStringLiteral("%1 %2 %3 %4")
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.metadataChangeTime().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(file.read(kHeaderBytes).toHex()));
}

bool hasCommitLeftBeside(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal"));
}

} // namespace

bool IsAsLeftSound(const QString& path)
{
    if (hasCommitLeftBeside(path))
        return false;
    const QString stamp = stampOf(path);
    return !stamp.isEmpty() && RegGetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path)) == stamp;
}

void NoteSoundFile(const QString& path)
{
    if (hasCommitLeftBeside(path))
        return;
    const QString stamp = stampOf(path);
    if (!stamp.isEmpty())
        RegSetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path), stamp);
}
