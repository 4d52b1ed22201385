#include "app/startup.h"
#include "link/comm_log.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizodize Vovedod"));
    const int code = Main() ? app.exec() : 0;
    CloseCommLog();   // a log still open at the end is placed, not dropped
    CloseShellDatabases();
    return code;
}
