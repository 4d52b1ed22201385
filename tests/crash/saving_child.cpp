// The program the kill tests start and kill: it opens a prepared folder, says "ready" and then
// saves the forward sheet (or decodes the download) over and over, variant 1, 2, 1, ... until
// it is killed, or `rounds` times when given (then it tells the writes they took). With
// `kill-at-write` it kills itself just before that write. Any prompt or failed save ends it
// with 1.
//   saving_child save|decode <folder> [rounds] [kill-at-write]

#include "failing_disk.h"
#include "saving_work.h"

#include "core/dialogs.h"

#include <QApplication>

#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

namespace {

int run(const char* what, const QString& folder, int rounds, int killAtWrite)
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
    failing_disk::arm({failing_disk::Operation::Write, killAtWrite > 0 ? killAtWrite : INT_MAX,
                       failing_disk::kKillTheProcess});
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        if (!write(1 + round % 2))
            return 1;
    }
    std::printf("writes %d\n", failing_disk::writes());
    sheet.reset();
    saving_work::closeFolder();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s save|decode <folder> [rounds] [kill-at-write]\n", argv[0]);
        return 2;
    }
    failing_disk::install();
    QApplication app(argc, argv);
    const dialogs::Script noPrompts;   // a prompt would mean a failure: it ends the program
    try {
        return run(argv[1], QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0,
                   argc > 4 ? std::atoi(argv[4]) : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
