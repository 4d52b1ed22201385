// Another copy of the program with a configuration file open: opens the file as the program
// opens its configuration, prints "open" and keeps it open until its standard input closes.

#include "db/db.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    try {
        const auto file = db::Database::open(QString::fromLocal8Bit(argv[1]));
        std::puts("open");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        file->close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
