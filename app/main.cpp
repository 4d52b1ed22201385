#include "app/frmStart.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/session_bus.h"
#include "link/comm_log.h"
#include "shellstate/program_log.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizodize Vovedod"));
    SkipUnreachableSessionBus();
    // A start that fails tells why and ends; nothing thrown leaves it as an abort.
    bool started = false;
    try {
        started = Main(ProgramLogAtStart::On);
    } catch (const std::exception& error) {
        dialogs::msgBox(QString::fromUtf8(error.what()), dialogs::OKOnly | dialogs::Critical);
    }
    const int code = started ? app.exec() : 0;
    CloseCommLog();   // a log still open at the end is placed, not dropped
    CloseShellDatabases();
    CloseProgramLog();   // last: what closing the rest reports is logged too
    return code;
}
