/*
 * Derives the data folders from one base, the override when set, else the executable's folder. The
 * base is looked up anew on each call, so a changed override moves them too.
 */
#include "core/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <link.h>

namespace {
QString& programDirOverride()
{
    // Built on first use, so that a call during static initialisation finds it ready.
    static QString dir;
    return dir;
}
} // namespace

QString programDir()
{
    const QString& dir = programDirOverride();
    if (!dir.isEmpty())
        return dir;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object: the executable's folder, read where Qt reads it.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
}

void setProgramDir(const QString& dir)
{
    programDirOverride() = dir;
}

QString dbDir()
{
    return programDir() + QStringLiteral("/DB_100D");
}

QString userDbDir()
{
    return programDir() + QStringLiteral("/DB_USER");
}

QStringList programImageFiles()
{
    QStringList files;
    if (QCoreApplication::instance())
        files.append(QCoreApplication::applicationFilePath());
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // Keeps absolute paths only: the main program's entry usually has an empty name, and
            // the kernel's vDSO no path.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &files);
    return files;
}
