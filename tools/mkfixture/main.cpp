// mkfixture <path.dpl> <passcode>: makes a configuration file with a dial number plan and a
// few station records from the template of the program folder it runs in.

#include "fixture_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args[2].isEmpty()) {
        std::fprintf(stderr, "usage: mkfixture <path.dpl> <passcode>\n");
        return 2;
    }
    try {
        MakeFixtureFile(args[1], args[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mkfixture: %s\n", error.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}
