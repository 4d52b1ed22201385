// The program the kill tests start and kill: it opens a prepared folder, says "ready" and then
// saves the forward sheet (or decodes the download) over and over, variant 1, 2, 1, ... until
// it is killed, or `rounds` times when given (then it tells the writes and syncs they took).
// `convert` converts the folder's older-system file into converted.dpl, `new` makes new.dpl
// with File / New, `upgrade` upgrades the folder's upgraded.dpl from 1.00 to 1.75 and `import`
// writes a name for every station into MMC 104 of work.dpl as Create of File Import does, each
// once per round; the upgrade writes its log into the folder. With `kill-at` it kills itself
// just before that write (or that sync, when `sync` follows; or that rename onto the settings
// file, when `settings` follows: where a working copy's name is recorded). Any prompt or failed
// round ends it with 1.
//   saving_child save|decode|convert|new|upgrade|import <folder> [rounds] [kill-at] [sync|settings]

#include "failing_disk.h"
#include "saving_work.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "dbtools/database_conversion.h"
#include "dbtools/new_database.h"
#include "dbtools/upgrade.h"
#include "import/row_writer.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace {

int settingsRenamesLeft = 0;   // counted from "ready"; 0: no kill at a rename

} // namespace

namespace {

template <typename Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void killBeforeSettingsArePlaced(const char* to)
{
    if (settingsRenamesLeft > 0 && std::string_view(to).ends_with("settings.ini") && --settingsRenamesLeft == 0)
        ::kill(::getpid(), SIGKILL);
}

} // namespace

// The settings are written beside their file and put in its place by a rename, or by a link
// when there is no file yet: every rename and link of the process passes here.
extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = realFunction<int (*)(const char*, const char*)>("rename");
    killBeforeSettingsArePlaced(to);
    return real(from, to);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept
{
    static const auto real = realFunction<int (*)(int, const char*, int, const char*, int)>("linkat");
    killBeforeSettingsArePlaced(to);
    return real(fromDir, from, toDir, to, flags);
}

namespace {

bool convert(const QString& folder)
{
    gnSystemId = 9;   // the source's system
    gnCountry = 1;
    gnDbVersion = 100;
    TConversionSource source;
    source.Path = saving_work::olderSystemFile(folder);
    source.SlotCards.fill(kNoCard);
    TConversionReport report;
    return ConvertOlderDatabase(QDir(folder).filePath(QStringLiteral("converted.dpl")), source, {}, report);
}

bool makeNewFile(const QString& folder)
{
    gnDbVersion = 175;
    gsDbPath = QDir(folder).filePath(QStringLiteral("new.dpl"));
    return CreateNewDatabaseFile({QStringLiteral("KOREA"), QStringLiteral("SITE"), QStringLiteral("1234")})
           == NewFileResult::Made;
}

bool upgrade(const QString& folder)
{
    // The upgrade's log goes into the program folder: the test's folder, whose DB_100D is the build's.
    QFile::link(QStringLiteral(CORV_PROGRAM_DIR "/DB_100D"), QDir(folder).filePath(QStringLiteral("DB_100D")));
    setProgramDir(folder);
    gsDbPath = QDir(folder).filePath(QStringLiteral("upgraded.dpl"));
    return UpgradeDatabaseVersion(100, 175, false);
}

// The rows of a workbook read into the import window: every station of the plan with a name of
// the variant, stored names replaced for all rows.
class StationNames : public ImportRows {
public:
    explicit StationNames(int variant) : variant_(variant) {}

    int importedRowCount() const override { return saving_work::kStations + 1; }
    QString fieldCell(int row, int field) const override
    {
        const int station = row - 1;
        return field == 1 ? QString::number(saving_work::kFirstStation + station)
                          : QStringLiteral("Desk %1-%2").arg(variant_).arg(station);
    }
    QString fieldName(int field) const override { return field == 1 ? QStringLiteral("Station") : QStringLiteral("Name"); }
    int tenantIndex() const override { return 0; }
    std::uint8_t askOverwrite(const QString&, bool) override { return kAnswerYesToAll; }

private:
    int variant_;
};

bool importNames(int variant)
{
    StationNames rows(variant);
    WriteImportedRows(104, rows);
    return true;
}

std::function<bool(int)> writerOf(const char* what, const QString& folder,
                                  std::unique_ptr<saving_work::ForwardSheet>& sheet)
{
    if (std::strcmp(what, "save") == 0) {
        sheet = std::make_unique<saving_work::ForwardSheet>();
        return [&sheet](int variant) {
            sheet->edit(variant);
            return sheet->save();
        };
    }
    if (std::strcmp(what, "convert") == 0)
        return [folder](int) { return convert(folder); };
    if (std::strcmp(what, "new") == 0)
        return [folder](int) { return makeNewFile(folder); };
    if (std::strcmp(what, "upgrade") == 0)
        return [folder](int) { return upgrade(folder); };
    if (std::strcmp(what, "import") == 0)
        return importNames;
    return [](int variant) {
        saving_work::decode(variant);
        return true;
    };
}

int run(const char* what, const QString& folder, int rounds, int killAt, const char* at)
{
    saving_work::openFolder(folder);
    std::unique_ptr<saving_work::ForwardSheet> sheet;
    const std::function<bool(int)> write = writerOf(what, folder, sheet);
    const bool atRename = std::strcmp(at, "settings") == 0;
    failing_disk::arm({std::strcmp(at, "sync") == 0 ? failing_disk::Operation::Sync : failing_disk::Operation::Write,
                       killAt > 0 && !atRename ? killAt : INT_MAX, failing_disk::kKillTheProcess});
    settingsRenamesLeft = atRename ? killAt : 0;
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        if (!write(1 + round % 2))
            return 1;
    }
    std::printf("writes %d syncs %d\n", failing_disk::writes(), failing_disk::syncs());
    sheet.reset();
    saving_work::closeFolder();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s save|decode|convert|new|upgrade|import <folder> [rounds] [kill-at] [sync|settings]\n", argv[0]);
        return 2;
    }
    failing_disk::install();
    QApplication app(argc, argv);
    const dialogs::Script noPrompts;   // a prompt would mean a failure: it ends the program
    try {
        return run(argv[1], QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0,
                   argc > 4 ? std::atoi(argv[4]) : 0, argc > 5 ? argv[5] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
