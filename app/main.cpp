#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizodize Vovedod"));
    if (!Main())
        return 0;
    return app.exec();
}
