// mkfixture <path.dpl> <passcode> [100]: makes a configuration file with a dial number plan
// and a few station records from the template of the program folder it runs in (the
// version-1.00 template when 100 follows), in a folder it makes when it is missing.

#include "fixture_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool oldest = args.size() == 4 && args[3] == QStringLiteral("100");
    if (args.size() < 3 || args.size() > 4 || args[2].isEmpty() || (args.size() == 4 && !oldest)) {
        std::fprintf(stderr, "usage: mkfixture <path.dpl> <passcode> [100]\n");
        return 2;
    }
    // The folder it names is made first: DB_USER is there only once the program has started.
    if (!QDir().mkpath(QFileInfo(args[1]).absolutePath())) {
        std::fprintf(stderr, "mkfixture: cannot make the folder of %s\n", qPrintable(args[1]));
        return 1;
    }
    try {
        MakeFixtureFile(args[1], args[2], oldest ? 0 : -1);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mkfixture: %s\n", error.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}
