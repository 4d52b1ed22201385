#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace settings {
namespace {

constexpr int kLockWaitMs = 1000;   // another copy writing the settings holds it that briefly

std::unique_ptr<QSettings>& storeSlot()
{
    static std::unique_ptr<QSettings> store;
    return store;
}

// QSettings writes the file whole as "<name>.XXXXXX" beside it, then renames that over it; a run
// killed in between leaves the copy. It writes under the lock "<name>.lock": holding that
// lock, no copy beside the file is being written.
QStringList leftCopies(const QFileInfo& ini)
{
    const QRegularExpression copy(u'^' + QRegularExpression::escape(ini.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QStringList copies;
    for (const QString& name : QDir(ini.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
        if (copy.match(name).hasMatch())
            copies.append(name);
    }
    return copies;
}

// The lock's file is written through to the disk: it is taken only when there is a copy to remove.
void removeLeftCopies(const QString& iniPath)
{
    const QFileInfo ini(iniPath);
    if (leftCopies(ini).isEmpty())
        return;
    QLockFile lock(iniPath + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return;
    const QDir folder(ini.absolutePath());
    for (const QString& name : leftCopies(ini))
        QFile::remove(folder.filePath(name));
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

} // namespace settings
