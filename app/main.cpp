#include "app/frmStart.h"
#include "app/start_read_ahead.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/session_bus.h"
#include "link/comm_log.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    // Begun first: the QApplication's making leaves the other core idle for the definitions'
    // opening and fontconfig's settings.
    StartReadAhead readAhead(DefinitionsPath());
    QApplication app(argc, argv);
    readAhead.applicationMade();
    QApplication::setApplicationName(QStringLiteral("Vizodize Vovedod"));
    SkipUnreachableSessionBus();
    // A start that fails tells why and ends; nothing thrown leaves it as an abort.
    bool started = false;
    try {
        started = Main();
    } catch (const std::exception& error) {
        dialogs::msgBox(QString::fromUtf8(error.what()), dialogs::OKOnly | dialogs::Critical);
    }
    const int code = started ? app.exec() : 0;
    readAhead.finish();   // its font list and images are the QApplication's
    CloseCommLog();   // a log still open at the end is placed, not dropped
    CloseShellDatabases();
    return code;
}
