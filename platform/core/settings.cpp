#include "core/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <memory>
#include <optional>

#include <signal.h>

namespace settings {
namespace {

constexpr int kLockWaitMs = 1000;   // another copy writing the settings holds it that briefly

std::unique_ptr<QSettings>& storeSlot()
{
    static std::unique_ptr<QSettings> store;
    return store;
}

// QSettings writes the file whole through QSaveFile: a copy "<name>.XXXXXX" beside it (six
// letters A-Z, a-z), renamed over it, under the lock "<name>.lock". A run killed in between
// leaves both. A name of that shape is such a copy only when a lock left by a run that is gone
// stands beside it and the copy was written since that lock was taken: a technician's
// "QRD_100D.ini.backup" stays.
QStringList copiesNamedLikeOurs(const QFileInfo& ini)
{
    const QRegularExpression copy(u'^' + QRegularExpression::escape(ini.fileName()) + QStringLiteral("\\.[A-Za-z]{6}$"));
    QStringList copies;
    for (const QString& name : QDir(ini.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
        if (copy.match(name).hasMatch())
            copies.append(name);
    }
    return copies;
}

// When the lock was taken, if a run of this machine that is no longer running left it.
std::optional<QDateTime> lockLeftByAGoneRun(const QString& lockPath)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(lockPath).getLockInfo(&pid, &host, &application) || pid <= 0
        || host != QSysInfo::machineHostName())
        return std::nullopt;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return std::nullopt;
    const QDateTime taken = QFileInfo(lockPath).lastModified();
    return taken.isValid() ? std::optional<QDateTime>(taken) : std::nullopt;
}

// The lock's file is written through to the disk: it is taken only when there is a copy to remove.
void removeLeftCopies(const QString& iniPath)
{
    const QFileInfo ini(iniPath);
    if (copiesNamedLikeOurs(ini).isEmpty())
        return;
    const QString lockPath = iniPath + QStringLiteral(".lock");
    const std::optional<QDateTime> cutShort = lockLeftByAGoneRun(lockPath);
    if (!cutShort)
        return;
    QLockFile lock(lockPath);
    if (!lock.tryLock(kLockWaitMs))
        return;
    const QDir folder(ini.absolutePath());
    for (const QString& name : copiesNamedLikeOurs(ini)) {
        if (QFileInfo(folder.filePath(name)).lastModified() >= *cutShort)
            QFile::remove(folder.filePath(name));
    }
}

std::unique_ptr<QSettings> openIniFile(const QString& iniPath)
{
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    removeLeftCopies(iniPath);
    return std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

std::unique_ptr<QSettings> openDefaultStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Harvel Electronics\\QRD_100D"),
        QSettings::NativeFormat);
#else
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return openIniFile(dir + QStringLiteral("/QRD_100D.ini"));
#endif
}

QSettings& store()
{
    auto& slot = storeSlot();
    if (!slot)
        slot = openDefaultStore();
    return *slot;
}

// The stored spelling of `name` among `existing`, or its upper-case form for a new entry,
// so that "IP_Addr" and "IP_ADDR" always reach one value.
QString storedName(const QStringList& existing, const QString& name)
{
    for (const QString& candidate : existing) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return name.toUpper();
}

// Full QSettings key of section/key, resolved without case against what the store holds.
QString resolveKey(const QString& section, const QString& key)
{
    QSettings& s = store();
    const QString group = storedName(s.childGroups(), section);
    s.beginGroup(group);
    const QString name = storedName(s.childKeys(), key);
    s.endGroup();
    return group + QLatin1Char('/') + name;
}

} // namespace

void useFile(const QString& iniPath)
{
    storeSlot() = openIniFile(iniPath);
}

QString folder()
{
    QSettings& s = store();
    if (s.format() == QSettings::IniFormat)
        return QFileInfo(s.fileName()).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString get(const QString& section, const QString& key, const QString& fallback)
{
    const QVariant value = store().value(resolveKey(section, key));
    if (value.typeId() != QMetaType::QString)
        return fallback;
    QString text = value.toString();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.isEmpty() ? fallback : text;
}

bool contains(const QString& section, const QString& key)
{
    return store().contains(resolveKey(section, key));
}

// A value the file already holds is not written again: each write rewrites the whole file
// under a lock, both synced to the disk. What another copy wrote since is read first.
void set(const QString& section, const QString& key, const QString& value)
{
    QSettings& s = store();
    s.sync();
    const QString name = resolveKey(section, key);
    const QVariant stored = s.value(name);
    if (stored.typeId() == QMetaType::QString && stored.toString() == value)
        return;
    s.setValue(name, value);
    s.sync();
}

void remove(const QString& section, const QString& key)
{
    QSettings& s = store();
    s.sync();
    const QString name = resolveKey(section, key);
    if (!s.contains(name))
        return;
    s.remove(name);
    s.sync();
}

} // namespace settings
