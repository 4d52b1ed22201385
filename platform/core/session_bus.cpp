#include "core/session_bus.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// libdbus runs its own folder's dbus-launch before it looks along the PATH.
const char kDbusBinDir[] = "/usr/bin";

QStringList dbusLaunchFolders()
{
    QStringList folders = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders.prepend(QString::fromLatin1(kDbusBinDir));
    return folders;
}

} // namespace

bool SessionBusReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus")))
        return true;
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-launch"), dbusLaunchFolders()).isEmpty();
}

void SkipUnreachableSessionBus()
{
    if (SessionBusReachable())
        return;
    // No bus ever listens on /dev/null: the connection fails at once, and Qt keeps that answer
    // for the rest of the run.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    QAccessible::isActive();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}
