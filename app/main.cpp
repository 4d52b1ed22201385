#include "app/startup.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizodize Vovedod"));
    const int code = Main() ? app.exec() : 0;
    CloseShellDatabases();
    return code;
}
