// The program the kill tests start and kill: it opens a prepared folder, says "ready" and then
// saves the forward sheet (or decodes the download) over and over, variant 1, 2, 1, ... until
// it is killed, or `rounds` times when given (then it tells the engine's writes and syncs, the
// renames onto the settings file and the writes into the printout that the rounds took).
// `convert` converts the folder's older-system file into converted.dpl through a compacted
// copy in the temporary folder (TMPDIR), `new` makes new.dpl with File / New, `upgrade`
// upgrades the folder's upgraded.dpl from 1.00 to 1.75, `import` writes a name for every
// station into MMC 104 of work.dpl as Create of File Import does, `print` prints two sheets
// into print.txt with Print to File and `settings` stores a setting, each once per round; the
// upgrade writes its log into the folder. With `kill-at` it kills itself just before that
// write of the engine (or that sync, when `sync` follows; that rename onto the settings file,
// when `settings` follows; that write into the list of the run's working copies, with
// `register`; that write into the printout, with `printout`; that rename onto the printout,
// with `placing`). Any prompt or failed round ends it with 1.
//   saving_child save|decode|convert|new|upgrade|import|print|settings <folder> [rounds] [kill-at]
//                [sync|settings|register|printout|placing]
// `hold <folder>` makes a working copy beside the folder's held.dpl, says its name and waits
// until it is killed, as a copy of the program in the middle of File / New.

#include "failing_disk.h"
#include "saving_work.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/db.h"
#include "dbtools/database_conversion.h"
#include "dbtools/new_database.h"
#include "dbtools/upgrade.h"
#include "import/row_writer.h"
#include "print/file_print.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"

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
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The moments counted past the engine's writes and syncs, from "ready" on: a rename (or link)
// onto the settings file, a write into the list of working copies, a write into the printout
// (or its working copy) and a rename onto the printout.
struct Moments {
    int count = 0;
    int killAt = 0;   // 0: no kill
};
bool counting = false;
Moments settingsRenames;
Moments registerWrites;
Moments printoutWrites;
Moments printoutRenames;
constexpr std::string_view kPrintout = "print.txt";

template <typename Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void reach(Moments& moments)
{
    if (counting && ++moments.count == moments.killAt)
        ::kill(::getpid(), SIGKILL);
}

std::string_view fileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void beforeRenameOnto(const char* to)
{
    if (std::string_view(to).ends_with("settings.ini"))
        reach(settingsRenames);
    else if (fileNameOf(to) == kPrintout)
        reach(printoutRenames);
}

std::string pathOf(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

// Whether the descriptor writes the printout or its working copy ("print.txt-XXXXXX.tmp").
bool writesPrintout(const std::string& path)
{
    return fileNameOf(path).starts_with(kPrintout);
}

bool writesRegister(const std::string& path)
{
    return path.find("/working-files/") != std::string::npos;
}

} // namespace

// The settings are written beside their file and put in its place by a rename, or by a link
// when there is no file yet: every rename and link of the process passes here.
extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = realFunction<int (*)(const char*, const char*)>("rename");
    beforeRenameOnto(to);
    return real(from, to);
}

// The printout is written with write(); the engine writes with pwrite().
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = realFunction<ssize_t (*)(int, const void*, size_t)>("write");
    if (counting) {
        const std::string path = pathOf(fd);
        if (writesPrintout(path))
            reach(printoutWrites);
        else if (writesRegister(path))
            reach(registerWrites);
    }
    return real(fd, data, size);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept
{
    static const auto real = realFunction<int (*)(int, const char*, int, const char*, int)>("linkat");
    beforeRenameOnto(to);
    return real(fromDir, from, toDir, to, flags);
}

namespace {

// As Option / Database Conversion does it: the source is copied into the temporary folder,
// the copy repaired (compacted) and read, and discarded at the end.
bool convert(const QString& folder)
{
    gnSystemId = 9;   // the source's system
    gnCountry = 1;
    gnDbVersion = 100;
    TConversionSource source;
    source.Path = saving_work::olderSystemFile(folder);
    source.SlotCards.fill(kNoCard);
    source.Copy = CopyIntoTemporaryFolder(source.Path);
    db::Database::repair(source.Copy);
    TConversionReport report;
    const bool converted = ConvertOlderDatabase(QDir(folder).filePath(QStringLiteral("converted.dpl")), source, {}, report);
    DiscardTemporary(source.Copy);
    return converted;
}

bool makeNewFile(const QString& folder)
{
    gnDbVersion = 175;
    gsDbPath = QDir(folder).filePath(QStringLiteral("new.dpl"));
    return CreateNewDatabaseFile({QStringLiteral("KOREA"), QStringLiteral("SITE"), QStringLiteral("1234")}).result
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

// Print to File of the forward sheet of every station and of the station plan into the
// folder's print.txt, as the print window runs it.
bool printToFile(const QString& folder)
{
    bool complete = true;
    try {
        OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, QDir(folder).filePath(QLatin1String(kPrintout)));
        complete = PrintMmcToFile(102, QStringLiteral("102 : Call Forward"))
                   && PrintMmcToFile(724, QStringLiteral("724 : Station Numbers"));
    } catch (const std::exception&) {
        complete = false;
    }
    CloseFilePrint(complete);
    return complete;
}

bool storeSetting(int variant)
{
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("IMPORT_FILE_PATH"),
                  QStringLiteral("variant %1 ").arg(variant).repeated(100));
    return true;
}

// A copy of the program in the middle of File / New, until it is killed.
int holdWorkingCopy(const QString& folder)
{
    settings::useFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
    const QString copy = CreateTemporaryBeside(QDir(folder).filePath(QStringLiteral("held.dpl")), QStringLiteral("new"));
    if (copy.isEmpty())
        return 1;
    std::printf("%s\n", QFile::encodeName(copy).constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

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
    if (std::strcmp(what, "print") == 0)
        return [folder](int) { return printToFile(folder); };
    if (std::strcmp(what, "settings") == 0)
        return storeSetting;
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
    const std::string_view kind(at);
    const bool atEngine = kind.empty() || kind == "write" || kind == "sync";
    failing_disk::arm({kind == "sync" ? failing_disk::Operation::Sync : failing_disk::Operation::Write,
                       killAt > 0 && atEngine ? killAt : INT_MAX, failing_disk::kKillTheProcess});
    settingsRenames.killAt = kind == "settings" ? killAt : 0;
    registerWrites.killAt = kind == "register" ? killAt : 0;
    printoutWrites.killAt = kind == "printout" ? killAt : 0;
    printoutRenames.killAt = kind == "placing" ? killAt : 0;
    counting = true;
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        if (!write(1 + round % 2))
            return 1;
    }
    std::printf("writes %d syncs %d settings %d register %d printout %d\n", failing_disk::writes(),
                failing_disk::syncs(), settingsRenames.count, registerWrites.count, printoutWrites.count);
    sheet.reset();
    saving_work::closeFolder();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s save|decode|convert|new|upgrade|import|print|settings <folder> [rounds] [kill-at] [sync|settings|register|printout|placing]\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "hold") == 0)
        return holdWorkingCopy(QString::fromLocal8Bit(argv[2]));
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
