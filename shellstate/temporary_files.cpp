#include "shellstate/temporary_files.h"

#include "core/settings.h"
#include "db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("FORMDEF");
const QString kKey = QStringLiteral("TEMPORARY_FILES");

QStringList remembered()
{
    return settings::get(kSection, kKey).split(u'\n', Qt::SkipEmptyParts);
}

void remember(const QStringList& paths)
{
    settings::set(kSection, kKey, paths.join(u'\n'));
}

QString randomTag()
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    return tag;
}

// Mode 0666 less the user's mask, as the shell would create it; never one that exists.
bool createExclusive(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

}  // namespace

QString CreateTemporaryBeside(const QString& target, const QString& prefix)
{
    return CreateTemporaryIn(QFileInfo(target).absolutePath(), prefix);
}

QString CreateTemporaryIn(const QString& folderPath, const QString& prefix)
{
    const QDir folder(folderPath);
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = folder.filePath(QStringLiteral("%1-%2.tmp").arg(prefix, randomTag()));
        // Remembered before it exists: a run killed in between leaves nothing unknown behind.
        const QStringList before = remembered();
        remember(QStringList(before) << path);
        if (createExclusive(path))
            return path;
        const int error = errno;
        remember(before);
        if (error != EEXIST)
            break;
    }
    return {};
}

void DiscardTemporary(const QString& path)
{
    if (path.isEmpty())
        return;
    removeWithJournal(path);
    QStringList paths = remembered();
    paths.removeAll(path);
    remember(paths);
}

void RemoveLeftTemporaries()
{
    const QStringList paths = remembered();
    if (paths.isEmpty())
        return;
    for (const QString& path : paths)
        removeWithJournal(path);
    remember({});
}
