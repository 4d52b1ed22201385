// The program the kill tests start and kill: it opens a prepared folder, says "ready" and then
// saves the forward sheet (or decodes the download) over and over, variant 1, 2, 1, ... until
// it is killed, or `rounds` times when given (then it tells the engine's writes and syncs, the
// renames onto the settings file, the writes into the list of working copies and into its
// output file and the renames onto that file that the rounds took).
// `save-not-known` saves it in its sheet window on-line, every upload's outcome not known, so each
// save commits in its one transaction. `convert` converts the folder's older-system file into converted.dpl through a compacted
// copy in the temporary folder (TMPDIR), `new` makes new.dpl with File / New, `upgrade`
// upgrades the folder's upgraded.dpl from 1.00 to 1.75, `import` writes a name for every
// station into MMC 104 of work.dpl as Create of File Import does, `print` prints two sheets
// into print.txt with Print to File, `settings` stores a setting, `commlog` logs the frames of
// a serial session, `report` writes a verification report, `dump` saves pages of a memory
// dump, `check` checks the work file as File / Open does after another program wrote into it
// (its note written after the check), `slots` completes the slot and port tables as MMC 806's
// open does and `linkinfo` makes the link database of a first start, each once per round;
// the upgrade's log, the communication log, the report and the dump file go into the folder, the program folder then. With `kill-at` it kills itself just before
// that write of the engine (or that sync, when `sync` follows; that rename onto the settings
// file, when `settings` follows; that write into the list of the run's working copies, with
// `register`; that write into its output file or the output's working copy, with `output`;
// that rename onto the output file, with `placing`). After each rename onto its output file it
// tells the SHA-1 of what the file then holds ("placed <hex>"), and at each of these moments
// how many renames put the output in place before it and the output's size then ("at output
// 7 1 2048"; -1 when there is none). Any prompt or failed round ends it with 1.
//   saving_child save|save-not-known|decode|convert|new|upgrade|import|print|settings|commlog|linkinfo|report|dump|check|slots
//                <folder> [rounds] [kill-at] [sync|settings|register|output|placing]
// `hold <folder>` runs as a copy of the program started from the folder, in the middle of File /
// New: it holds the folder's one-copy name, makes a working copy beside the folder's held.dpl,
// says its name and waits until it is killed.

#include "failing_disk.h"
#include "saving_work.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/db.h"
#include "dbtools/database_conversion.h"
#include "dbtools/new_database.h"
#include "dbtools/upgrade.h"
#include "app/bulk_transfer.h"
#include "app/frmStart.h"
#include "app/startup.h"
#include "import/row_writer.h"
#include "link/comm_log.h"
#include "maintenance/frmTrace.h"
#include "print/file_print.h"
#include "sheetdef/workdb.h"
#include "shellstate/file_stamp.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"
#include "transfer/bulk_compare.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTableWidget>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The moments counted past the engine's writes and syncs, from "ready" on: a rename (or link)
// onto the settings file, a write into the list of working copies, a write into the output
// file (or its working copy) and a rename onto the output file.
struct Moments {
    const char* kind;
    int count = 0;
    int killAt = 0;   // 0: no kill
};
bool counting = false;
Moments settingsRenames{"settings"};
Moments registerWrites{"register"};
Moments outputWrites{"output"};
Moments outputRenames{"placing"};
int placements = 0;   // renames that put the output file in place

// The file each command puts in place in the folder.
struct Output {
    std::string_view command;
    std::string_view file;
};
constexpr Output kOutputs[] = {
    {"print", "print.txt"},
    {"upgrade", "Conversion_100D.log"},
    {"commlog", "CommLog_100D.log"},
    {"linkinfo", "LinkInfo.mdb"},
    {"report", "Verify_100D.txt"},
    {"dump", "DumpData_100D.txt"},
};
std::string_view output;   // empty: the command writes no such file
std::string outputPath;    // the output file in the folder

template <typename Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void reach(Moments& moments)
{
    if (!counting)
        return;
    if (++moments.count == moments.killAt)
        ::kill(::getpid(), SIGKILL);
    struct stat info {};
    if (!output.empty())
        std::printf("at %s %d %d %lld\n", moments.kind, moments.count, placements,
                    ::stat(outputPath.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1LL);
}

std::string_view fileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isOutput(std::string_view fileName)
{
    return !output.empty() && fileName == output;
}

void beforeRenameOnto(const char* to)
{
    if (std::string_view(to).ends_with("settings.ini"))
        reach(settingsRenames);
    else if (isOutput(fileNameOf(to)))
        reach(outputRenames);
}

// What the output file holds once a rename put it in place: a whole state of the file.
void tellPlaced(const char* to)
{
    if (!counting || !isOutput(fileNameOf(to)))
        return;
    ++placements;
    std::ifstream placed(to, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(placed), std::istreambuf_iterator<char>()};
    std::printf("placed %s\n",
                QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha1)
                    .toHex()
                    .constData());
}

std::string pathOf(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

// Whether the descriptor writes the output file or its working copy ("print.txt-XXXXXX.tmp").
bool writesOutput(const std::string& path)
{
    return !output.empty() && fileNameOf(path).starts_with(output);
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
    const int renamed = real(from, to);
    if (renamed == 0)
        tellPlaced(to);
    return renamed;
}

// The output files are written with write(); the engine writes with pwrite().
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = realFunction<ssize_t (*)(int, const void*, size_t)>("write");
    if (counting) {
        const std::string path = pathOf(fd);
        if (writesOutput(path))
            reach(outputWrites);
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
    const bool converted = ConvertOlderDatabase(QDir(folder).filePath(QStringLiteral("converted.dpl")), source, {}, report).result
                           == NewFileResult::Made;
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
        const QString printout = QDir(folder).filePath(QLatin1String(output.data(), qsizetype(output.size())));
        OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, printout);
        complete = PrintMmcToFile(102, QStringLiteral("102 : Call Forward"))
                   && PrintMmcToFile(724, QStringLiteral("724 : Station Numbers"));
    } catch (const std::exception&) {
        complete = false;
    }
    CloseFilePrint(complete);
    return complete;
}

// The frames of a serial session as the link logs them, at a fixed time: a run's log is the
// same as the next one's.
bool logCommunication(const QString& folder)
{
    constexpr int kFrames = 400;
    constexpr int kFrameBytes = 80;
    setProgramDir(folder);
    gtComm.LinkKind = kLinkSerial;
    gbCommLog = -1;
    SetCommLogClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    StartCommLog();
    std::uint8_t frame[kFrameBytes];
    for (int sent = 0; sent < kFrames; ++sent) {
        for (int i = 0; i < kFrameBytes; ++i)
            frame[i] = std::uint8_t(sent + i);
        LogFrame(sent % 2 == 0 ? kLogSent : kLogReceived, frame, sizeof frame);
    }
    CloseCommLog();
    return QFile::exists(CommLogPath());
}

// A verification report of many tables, as the verification writes it line by line.
bool writeVerificationReport(const QString& folder)
{
    constexpr int kTables = 600;
    setProgramDir(folder);
    verify_report::File report(VerifyReportPath());
    report.line(verify_report::Rule());
    report.line(verify_report::Labelled(QStringLiteral("Upload File"), QStringLiteral("site.dpl")));
    report.line(verify_report::Rule());
    for (int table = 1; table <= kTables; ++table)
        report.line(verify_report::Prefix(std::int16_t(table), std::int16_t(100 + table)) + QStringLiteral("] : Same"));
    report.line();
    report.close();
    return true;
}

// Pages of memory saved one after the other from one dump window: each rewrites the file whole.
bool dumpPages(const QString& folder)
{
    constexpr int kPages = 3;
    constexpr int kRows = 64;
    setProgramDir(folder);
    frmTrace window{TMenuItem{}};
    const auto hex = [](int value, int digits) {
        return new QTableWidgetItem(QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')));
    };
    for (int page = 0; page < kPages; ++page) {
        window.grdTrace->setRowCount(kRows);
        for (int row = 0; row < kRows; ++row) {
            window.grdTrace->setItem(row, 0, hex(page * kRows + row, 8));
            for (int column = 1; column < window.grdTrace->columnCount(); ++column)
                window.grdTrace->setItem(row, column, hex((row + column) % 256, 2));
        }
        window.SaveDumpToFile();
    }
    return QFile::exists(window.dumpFilePath());
}

bool storeSetting(int variant)
{
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("IMPORT_FILE_PATH"),
                  QStringLiteral("variant %1 ").arg(variant).repeated(100));
    return true;
}

// File / Open's check of the work file once another program committed into it: the check
// reads every page, and its note goes into the settings after it, as File / Open writes it
// once the file's tree has drawn.
bool checkChangedFile(const QString& folder)
{
    const QString work = saving_work::workFile(folder);
    db::Database::open(work)->execute(QStringLiteral("UPDATE file_info SET rowid = rowid"));
    FileNote note;
    if (!IsIntactDatabaseFile(work, nullptr, &note))
        return false;
    note.write();
    return true;
}

// A copy of the program in the middle of File / New, until it is killed.
int holdWorkingCopy(const QString& folder)
{
    setProgramDir(folder);
    settings::useFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
    QLocalServer running;
    if (!running.listen(InstanceName()))
        return 1;
    const QString copy = CreateTemporaryBeside(QDir(folder).filePath(QStringLiteral("held.dpl")), QStringLiteral("new"));
    if (copy.isEmpty())
        return 1;
    std::printf("%s\n", QFile::encodeName(copy).constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// The first start's link database, made where there is none.
bool makeLinkDatabase(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("LinkInfo.mdb"));
    QFile::remove(path);
    return OpenLinkDatabase(path) != nullptr;
}

bool importNames(int variant)
{
    StationNames rows(variant);
    WriteImportedRows(104, rows);
    return true;
}

// The sheet a save writer works on, kept until the rounds are over.
struct Sheets {
    std::unique_ptr<saving_work::ForwardSheet> offLine;
    std::unique_ptr<saving_work::OnLineForwardSheet> onLine;
};

template <typename Sheet>
std::function<bool(int)> savingOf(std::unique_ptr<Sheet>& sheet)
{
    sheet = std::make_unique<Sheet>();
    return [&sheet](int variant) {
        sheet->edit(variant);
        return sheet->save();
    };
}

std::function<bool(int)> writerOf(const char* what, const QString& folder, Sheets& sheets)
{
    if (std::strcmp(what, "save") == 0)
        return savingOf(sheets.offLine);
    if (std::strcmp(what, "save-not-known") == 0)
        return savingOf(sheets.onLine);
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
    if (std::strcmp(what, "check") == 0)
        return [folder](int) { return checkChangedFile(folder); };
    if (std::strcmp(what, "commlog") == 0)
        return [folder](int) { return logCommunication(folder); };
    if (std::strcmp(what, "linkinfo") == 0)
        return [folder](int) { return makeLinkDatabase(folder); };
    if (std::strcmp(what, "report") == 0)
        return [folder](int) { return writeVerificationReport(folder); };
    if (std::strcmp(what, "dump") == 0)
        return [folder](int) { return dumpPages(folder); };
    if (std::strcmp(what, "slots") == 0)
        return [](int) {
            saving_work::prepareSlotTables();
            return true;
        };
    return [](int variant) {
        saving_work::decode(variant);
        return true;
    };
}

std::string_view outputOf(std::string_view command)
{
    for (const Output& writes : kOutputs) {
        if (writes.command == command)
            return writes.file;
    }
    return {};
}

int run(const char* what, const QString& folder, int rounds, int killAt, const char* at)
{
    saving_work::openFolder(folder);
    output = outputOf(what);
    outputPath = QFile::encodeName(QDir(folder).filePath(QLatin1String(output.data(), qsizetype(output.size())))).toStdString();
    Sheets sheets;
    const std::function<bool(int)> write = writerOf(what, folder, sheets);
    const std::string_view kind(at);
    const bool atEngine = kind.empty() || kind == "write" || kind == "sync";
    failing_disk::arm({kind == "sync" ? failing_disk::Operation::Sync : failing_disk::Operation::Write,
                       killAt > 0 && atEngine ? killAt : INT_MAX, failing_disk::kKillTheProcess});
    settingsRenames.killAt = kind == "settings" ? killAt : 0;
    registerWrites.killAt = kind == "register" ? killAt : 0;
    outputWrites.killAt = kind == "output" ? killAt : 0;
    outputRenames.killAt = kind == "placing" ? killAt : 0;
    counting = true;
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        if (!write(1 + round % 2))
            return 1;
    }
    std::printf("write %d sync %d settings %d register %d output %d placing %d\n", failing_disk::writes(),
                failing_disk::syncs(), settingsRenames.count, registerWrites.count, outputWrites.count,
                outputRenames.count);
    sheets = {};
    saving_work::closeFolder();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s save|save-not-known|decode|convert|new|upgrade|import|print|settings|commlog|linkinfo|report|dump|check|slots <folder> [rounds] [kill-at] [sync|settings|register|output|placing]\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "hold") == 0) {
        QCoreApplication app(argc, argv);
        return holdWorkingCopy(QString::fromLocal8Bit(argv[2]));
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
