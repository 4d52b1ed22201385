// The program the kill tests start and kill: it opens a prepared folder, says "ready" and then
// saves the forward sheet (or decodes the download) over and over, variant 1, 2, 1, ... until
// it is killed, or `rounds` times when given. Any prompt or failed save ends it with 1.
//   saving_child save|decode <folder> [rounds]

#include "saving_work.h"

#include "core/dialogs.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

namespace {

int run(const char* what, const QString& folder, int rounds)
{
    saving_work::openFolder(folder);
    std::unique_ptr<saving_work::ForwardSheet> sheet;
    std::function<bool(int)> write;
    if (std::strcmp(what, "save") == 0) {
        sheet = std::make_unique<saving_work::ForwardSheet>();
        write = [&sheet](int variant) {
            sheet->edit(variant);
            return sheet->save();
        };
    } else {
        write = [](int variant) {
            saving_work::decode(variant);
            return true;
        };
    }
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        if (!write(1 + round % 2))
            return 1;
    }
    sheet.reset();
    saving_work::closeFolder();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s save|decode <folder> [rounds]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const dialogs::Script noPrompts;   // a prompt would mean a failure: it ends the program
    try {
        return run(argv[1], QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
