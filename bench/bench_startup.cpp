// Start-up, offscreen, with the definitions database built and no file open:
//   StartToMainWindow         the entry routine in this process, the start window's OK as soon
//                             as it has painted, until the main window has painted;
//   ProcessStartToMainWindow  the same from the start of a new process (this program run as
//                             `--start-child FOLDER`, which says "shown" once the main window
//                             has painted): loading the libraries and making the application too;
//   BareProcessToMainWindow   a bare Qt main window from the start of a new process, until it
//                             has painted: the floor the start from a new process is held to;
//   FileOpenToTree            File / Open of the fixture file (two copies in turn, each open
//                             of the one not open), passcode typed, until the tree of its MMCs
//                             is built.
// Targets: start-up under 300 ms and from a new process within 150 ms of the bare window,
// File / Open under 100 ms.

#include "bench_run.h"
#include "bench_support.h"
#include "shell_session.h"

#include "db/db.h"
#include "fixture_file.h"

#include <QProcess>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void waitForMainWindowPaint(PaintWatch& paints, derEdevud& window)
{
    if (!paints.waitForPaint(&window))
        throw std::runtime_error("the main window did not paint");
}

// The first start in a folder writes the default settings and makes the link database; the
// starts timed are the usual ones after it.
void StartToMainWindow(benchmark::State& state)
{
    ProgramFolder folder;
    PaintWatch paints;
    waitForMainWindowPaint(paints, startProgram(paints));
    endProgram();
    for (auto _ : state) {
        paints.forget();
        const auto start = Clock::now();
        waitForMainWindowPaint(paints, startProgram(paints));
        state.SetIterationTime(secondsSince(start));
        endProgram();
    }
}
TIMED_BENCHMARK(StartToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

constexpr char kChildSwitch[] = "--start-child";
constexpr char kShown[] = "shown";

// Seconds from the start of a child process until it said its main window has painted; what
// it said instead, or how it ended, is thrown.
double startChild(const QString& program, const QStringList& arguments)
{
    constexpr int kChildMostMs = 60000;   // a start on a loaded machine
    QProcess child;
    const auto start = Clock::now();
    child.start(program, arguments);
    while (!child.canReadLine() && child.waitForReadyRead(kChildMostMs)) {
    }
    const double seconds = secondsSince(start);
    const QByteArray told = child.readLine().trimmed();
    if (told == kShown) {
        child.waitForFinished(5000);
        return seconds;
    }
    if (told.startsWith(kChildNotTimed))
        throw std::runtime_error("the child: " + told.mid(int(std::strlen(kChildNotTimed))).toStdString());
    const std::string end = endOfChild(child);
    child.kill();
    throw std::runtime_error("the child " + end + " before its main window painted");
}

void timeChildStarts(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    startChild(program, arguments);   // the first start, as above
    for (auto _ : state)
        state.SetIterationTime(startChild(program, arguments));
}

void ProcessStartToMainWindow(benchmark::State& state)
{
    ProgramFolder folder;
    timeChildStarts(state, QCoreApplication::applicationFilePath(), {kChildSwitch, folder.path()});
}
TIMED_BENCHMARK(ProcessStartToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BareProcessToMainWindow(benchmark::State& state)
{
    timeChildStarts(state, QStringLiteral(CORV_BARE_WINDOW), {});
}
TIMED_BENCHMARK(BareProcessToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

// Two copies of the fixture file in turn: each iteration opens the file that is not open, as
// a technician opens another site's file, and ends at its tree.
void FileOpenToTree(benchmark::State& state)
{
    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window = startProgram(paints);
    const QString files[] = {folder.userFile("fixture.dpl"), folder.userFile("fixture-twin.dpl")};
    for (const QString& path : files)
        MakeFixtureFile(path, kFixturePasscode);
    std::size_t next = 0;
    for (auto _ : state) {
        const QString& path = files[next];
        next = 1 - next;
        try {
            openFile(window, path);
        } catch (const std::exception& refused) {
            state.SkipWithError(refused.what());
            break;
        }
        if (!gdbWork || gdbWork->path() != path || window.tvTreeView->topLevelItemCount() == 0) {
            state.SkipWithError("File / Open did not end at the tree of the file");
            break;
        }
    }
    endProgram();
}
TIMED_BENCHMARK(FileOpenToTree)->Unit(benchmark::kMillisecond);

// The child of ProcessStartToMainWindow: the start as the entry point runs it, in the folder.
int runChild(const char* folder)
{
    setProgramDir(QString::fromLocal8Bit(folder));
    settings::useFile(QDir(QString::fromLocal8Bit(folder)).filePath("settings.ini"));
    PaintWatch paints;
    waitForMainWindowPaint(paints, startProgram(paints));
    std::printf("%s\n", kShown);
    std::fflush(stdout);
    endProgram();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kChildSwitch) == 0)
        return childTelling([&] { return runChild(argv[2]); });
    initializeBenchmarks(&argc, argv);
    runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
