#include "core/paths.h"

#include <QCoreApplication>

namespace {
QString& programDirOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString programDir()
{
    const QString& dir = programDirOverride();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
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
