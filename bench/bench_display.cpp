// What the technician waits for, on the screen the program draws on. A recorder of our own
// (x11_recorder.h) watches the X server from outside the program: every span runs from the key
// typed through XTEST (or the start of the process) to the last drawing that reached the server,
// of every window the step touches (the progress window's map, drawing and unmap and the main
// window's repaint among them), once nothing more was drawn for a while. bench/run.sh gives it
// an Xvfb of 1600x1000 when there is no display. Without an X display the program's own paint
// events stand in (offscreen): the benchmarks' labels then say "offscreen".
//   BareMainWindow          a bare Qt main window, maximised, from the start of its process to
//                           its last drawing (a window's map comes before its first drawing);
//   StartToMainWindow       the `corvanta` program from the start of its process to its main
//                           window's last drawing, OK typed on the start window as soon as it has
//                           drawn (its own 1000 ms timer would press it later);
//   FirstSheetWindow/<mmc>  Return on the sheet's tree node in a program just started with the
//                           640-port file open, a second after the tree showed (this program run as
//                           `--first-window`, a new process each time), and LaterSheetWindow/<mmc>
//                           the same sheet opened again next;
//   FileOpen/<file>         File / Open of the 640-port configuration file from the file dialog's
//                           answer to the passcode window's last drawing, and from its OK to the
//                           tree's: the file as this program found or left it (`clean`), changed
//                           outside the program since in its time stamp only (`touched`) or in its
//                           bytes (`rewritten`, a record written again by another handle); two
//                           copies are opened by turns, so that the file opened is never the one open;
//   Memory/640ports         the resident memory of the program started afresh (a child process):
//                           before File / Open, after its read-ahead, with ten sheets open;
//   SheetWindow/<mmc>       Return on the tree node of every entry of the tree whose sheet has a
//                           layout, on the 640-port file of bench_sheets, the file opened afresh
//                           and read ahead before each (untimed), as after File / Open; a sheet that shows a
//                           message as it opens is reported with it. Beside it (bare_ms) a bare Qt
//                           table window of the same cells, made in this process (bare_table.h);
//   FirstAndLaterOpens/640ports  File / Open, its read-ahead left to end, then every sheet of the
//                           tree opened once and then once more, the whole cycle three times
//                           (CORV_BENCH_CYCLES another number), run once whatever the repetitions:
//                           counters first/<mmc> and later/<mmc> (their CPU, page faults), each sheet's
//                           medians over the cycles; CORV_BENCH_SHEETS="217 308 ..." opens only
//                           those MMCs' sheets, in the tree's order; CORV_BENCH_OPENS prints each open.
// Each reports cpu_ms, the program's CPU time over the timed span alone, and min / median / max
// over the repetitions. Goals: every sheet window within 1.5 x its bare table window and under
// 40 ms, the first open of each sheet within 1.1 x its later ones, the program's start within
// 2 x the bare main window, File / Open to the tree under 50 ms, the memory after the read-ahead
// within 1.2 x that before.

#include "bench_run.h"
#include "bench_support.h"
#include "full_configuration.h"
#include "sheet_records.h"
#include "shell_session.h"
#include "x11_recorder.h"
#include "bare_table.h"

#include "fixture_file.h"
#include "grid/grid_view.h"
#include "sheetdef/cards.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/file_read_ahead.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint32_t kReturnKey = 0xff0d;   // XK_Return
constexpr char kFirstWindowSwitch[] = "--first-window";
constexpr auto kQuiet = 150ms;                   // nothing drawn for this long: the step is over
constexpr auto kLimit = 20s;
constexpr int kTechnicianPauseMs = 1000;         // no one opens a sheet sooner after the tree shows

XRecorder* recorder = nullptr;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::runtime_error notWithinTheLimit(const char* awaited)
{
    return std::runtime_error("no " + std::string(awaited) + " within " + std::to_string(kLimit.count()) + " s");
}

double cpuSeconds()
{
    return recorder ? recorder->cpuSeconds() : double(std::clock()) / CLOCKS_PER_SEC;
}

// This process's minor page faults so far (the program's, when it runs in this process).
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One span as the screen shows it; its page faults run to the end of the wait for quiet, and
// count only when the program runs in this process.
struct Span {
    double ms = 0;
    double cpuMs = 0;
    long faults = 0;
};

Span operator+(Span a, Span b)
{
    return {a.ms + b.ms, a.cpuMs + b.cpuMs, a.faults + b.faults};
}

// Where a span starts: the wall clock, the program's CPU time and page faults.
struct Mark {
    Clock::time_point at = Clock::now();
    double cpu = cpuSeconds();
    long faults = minorFaults();
};

void showEvents(const Mark& from)
{
    for (const XRecorder::Event& event : recorder->eventsSince(from.at)) {
        const char* kind = event.kind == XRecorder::Kind::Map ? "map" : event.kind == XRecorder::Kind::Unmap ? "unmap" : "draw";
        std::fprintf(stderr, "%8.2f ms %-5s window 0x%x%s\n", msBetween(from.at, event.at), kind, event.window,
                     event.width ? qPrintable(QStringLiteral(" width %1").arg(event.width)) : "");
    }
}

// From the mark to the last drawing once `working` no longer holds and nothing was drawn for a
// while; offscreen, to the moment `working` stopped holding. What was missing is thrown: the
// work not over within the limit (`awaited` names what the work waits for), or no drawing.
template <typename Working>
Span untilDrawn(const Mark& from, const char* awaited, Working working)
{
    if (!recorder) {
        QElapsedTimer waited;
        waited.start();
        while (working() && waited.elapsed() < std::chrono::milliseconds(kLimit).count())
            QApplication::processEvents();
        if (working())
            throw notWithinTheLimit(awaited);
        return {msBetween(from.at, Clock::now()), (cpuSeconds() - from.cpu) * 1000, minorFaults() - from.faults};
    }
    const std::optional<XRecorder::Event> last = recorder->lastEventAfter(from.at, kQuiet, kLimit, working);
    if (qEnvironmentVariableIsSet("CORV_BENCH_EVENTS"))   // what reached the screen, to look at
        showEvents(from);
    if (working())
        throw notWithinTheLimit(awaited);
    if (!last)
        throw std::runtime_error(std::string("nothing reached the X display after the ") + awaited);
    return {msBetween(from.at, last->at), (last->cpuSeconds - from.cpu) * 1000, minorFaults() - from.faults};
}

// Lets what the program still draws end before a span starts.
void settle()
{
    if (recorder)
        recorder->lastEventAfter(Clock::now(), kQuiet, kLimit, [] { return false; });
    else
        QApplication::processEvents();
}

// The key on the focused widget: through the X server, or posted to the widget offscreen.
Mark typeReturn(QWidget& focused)
{
    if (recorder) {
        recorder->focus(std::uint32_t(focused.window()->winId()));
        const double cpu = cpuSeconds();
        const long faults = minorFaults();
        return {recorder->typeKey(kReturnKey), cpu, faults};
    }
    const Mark mark;
    QApplication::postEvent(&focused, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    return mark;
}

void report(benchmark::State& state, Span span)
{
    state.SetIterationTime(span.ms / 1000);
    state.counters["cpu_ms"] = span.cpuMs;
}

// ---- the sheets of the tree -----------------------------------------------------------------

// The program with the 640-port configuration file open (as bench_sheets has it), made at the
// first sheet benchmark: the process benchmarks before it have the display to themselves.
struct OpenConfiguration {
    OpenConfiguration()
        : window(startProgram(paints))
    {
        MakeFixtureFile(path, kFixturePasscode);
        full_configuration::write(*db::Database::open(path));
        sheet_records::addAll(*db::Database::open(path));
        openFile(window, path);
        // Both copies as any file is once 806 has been opened on it: that first open completes
        // the slot tables, a write once in the file's life, which a cycle of File / Open and its
        // first opens would otherwise meet on each copy's first turn and not after.
        PrepareSlotCardTable();
        QFile::copy(path, twin);
    }

    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window;
    const QString path = folder.userFile("full.dpl");
    const QString twin = folder.userFile("full-copy.dpl");   // File / Open takes the one not open
};

OpenConfiguration* configuration = nullptr;

// The program's main window, hidden while the process benchmarks had the display.
OpenConfiguration& shownConfiguration()
{
    OpenConfiguration& opened = *configuration;
    if (!opened.window.isVisible()) {
        opened.window.showMaximized();
        settle();
    }
    return opened;
}

bool hasLayout(std::int16_t mmc)
{
    auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw");
    return FindFirstApplicable(*layouts, "mmc_no = " + QString::number(mmc));
}

// The tree node of an entry of the MMC item list, by its key.
QTreeWidgetItem* nodeOf(QTreeWidget& tree, std::size_t entry)
{
    for (QTreeWidgetItemIterator node(&tree); *node; ++node) {
        const QString key = (*node)->data(0, kNodeKeyRole).toString();
        if ((*node)->childCount() == 0 && key.size() >= 3 && key.mid(2).toULongLong() == entry)
            return *node;
    }
    return nullptr;
}

// What becomes of a sheet window once its span is taken.
struct AfterOpen {
    bool close = true;
    TableCells* cells = nullptr;   // where its cells go, for the bare reference
};

// Return on the entry's node, chosen before (untimed), to the last drawing; the sheet is closed
// after unless kept. `before` runs once the node is chosen.
Span openFromTree(QTreeWidget& tree, PaintWatch& paints, std::size_t entry, const std::function<void()>& before,
                  AfterOpen after = {})
{
    tree.setFocus();
    tree.setCurrentItem(nullptr);   // chosen anew, as a click chooses it: the open forgets the choice
    tree.setCurrentItem(nodeOf(tree, entry));
    before();
    settle();
    paints.forget();
    const Mark key = typeReturn(tree);
    const auto closeAfter = qScopeGuard([&] {   // also when the span fails: the next opens stand alone
        frmChild* sheet = gnOpenSheets > 0 ? ActiveSheetWindow() : nullptr;
        if (sheet && after.close) {
            gbSheetModified = 0;
            closeSheetWindow(*sheet->parentWidget());
        }
    });
    const Span span = untilDrawn(key, "paint of the sheet window's grid", [&] {
        frmChild* sheet = gnOpenSheets > 0 ? ActiveSheetWindow() : nullptr;
        return !sheet || !paints.hasPainted(sheet->grdFormView()->viewport());
    });
    if (frmChild* sheet = gnOpenSheets > 0 ? ActiveSheetWindow() : nullptr) {
        if (after.cells)
            *after.cells = cellsOf(*sheet->grdFormView(), sheet->parentWidget()->size());
        gbSheetModified = 0;
    }
    return span;
}

// As after File / Open: the configuration file opened afresh (a handle keeps what it read) and
// its read-ahead left to end, as a technician finding the sheet in the tree leaves it; the
// definitions stay open as the program keeps them.
void openConfigurationAfresh()
{
    gdbWork = db::Database::open(gdbWork->path());
    PrepareConfigurationTables();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!ReadingAhead())
            loop.quit();
    });
    check.start(5);
    loop.exec();
}

bool isIpStationSheet(std::int16_t mmc)
{
    return std::find(std::begin(sheet_records::kIpStationSheets), std::end(sheet_records::kIpStationSheets), mmc)
           != std::end(sheet_records::kIpStationSheets);
}

// The bare reference window, made at its first use and kept below the program's window.
BareTableWindow& bareTableWindow()
{
    static BareTableWindow* bare = nullptr;
    if (!bare) {
        bare = new BareTableWindow;
        settle();
    }
    return *bare;
}

// The bare table window of the same cells, from its making to its last drawing.
Span bareTableSpan(const TableCells& cells, PaintWatch& paints)
{
    BareTableWindow& bare = bareTableWindow();
    bare.mainWindow().raise();
    bare.fit(cells);
    settle();
    paints.forget();
    const Mark from;
    QWidget* viewport = bare.show(cells);
    const auto closeAfter = qScopeGuard([&] {
        bare.close();
        bare.mainWindow().lower();
    });
    return untilDrawn(from, "paint of the bare table", [&] { return !paints.hasPainted(viewport); });
}

// A message while the sheet opens means it did not open as it should: the benchmark says which.
// Beside each sheet window, the bare table window of its cells (bare_ms, bare_cpu_ms).
void SheetWindow(benchmark::State& state, std::size_t entry)
{
    dialogs::Script user;
    for (int box = 0; box < 4; ++box)
        user.answer(dialogs::OK);
    const bool ip = isIpStationSheet(gaMenuItems[entry].MmcNo);
    if (ip)
        sheet_records::makeSingleLinesIp(true);
    const auto restore = qScopeGuard([ip] {   // also when a span fails: the next sheets stand on the lines
        if (ip)
            sheet_records::makeSingleLinesIp(false);
    });
    OpenConfiguration& opened = shownConfiguration();
    double bareMs = 0, bareCpuMs = 0;
    for (auto _ : state) {
        TableCells cells;
        report(state, openFromTree(*opened.window.tvTreeView, opened.paints, entry, openConfigurationAfresh,
                                   {true, &cells}));
        const Span bare = bareTableSpan(cells, opened.paints);
        bareMs += bare.ms;
        bareCpuMs += bare.cpuMs;
        if (!user.prompts().empty()) {
            state.SkipWithError(("the sheet told: " + user.prompts().front().text.toStdString()).c_str());
            break;
        }
    }
    state.counters["bare_ms"] = benchmark::Counter(bareMs, benchmark::Counter::kAvgIterations);
    state.counters["bare_cpu_ms"] = benchmark::Counter(bareCpuMs, benchmark::Counter::kAvgIterations);
}

// ---- processes: the bare window, the program's start, the first sheet window ----------------

// A child process watched from its start; killed when the object goes.
class WatchedProcess {
public:
    WatchedProcess(const QString& program, const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, arguments);
        if (!process_.waitForStarted(5000))
            throw std::runtime_error("the program did not start");
        if (recorder) {
            clockid_t clock{};
            if (clock_getcpuclockid(pid_t(process_.processId()), &clock) == 0)
                recorder->watchCpuOf(clock);
            started.cpu = 0;   // the child's own clock, from its start
        }
    }
    ~WatchedProcess()
    {
        if (recorder)
            recorder->watchCpuOf(CLOCK_PROCESS_CPUTIME_ID);
        process_.kill();
        process_.waitForFinished(5000);
    }
    QProcess& process() { return process_; }
    Mark started;

private:
    QProcess process_;
};

// The programs of the build sit beside this one.
QString besideThisProgram(const char* name)
{
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name);
}

// Whether a window at least this wide was mapped and then drew (its map comes before its
// first drawing: the span must not end in between).
bool mappedAndDrawnSince(Clock::time_point from, std::uint32_t minimumWidth)
{
    std::uint32_t mapped = 0;
    for (const XRecorder::Event& event : recorder->eventsSince(from)) {
        if (event.kind == XRecorder::Kind::Map && event.width >= minimumWidth)
            mapped = event.window;
        else if (event.kind == XRecorder::Kind::Drawing && mapped && event.window == mapped)
            return true;
    }
    return false;
}

std::uint32_t firstMappedSince(Clock::time_point from)
{
    for (const XRecorder::Event& event : recorder->eventsSince(from)) {
        if (event.kind == XRecorder::Kind::Map)
            return event.window;
    }
    return 0;
}

std::uint32_t mainWindowWidth()
{
    return recorder->screenWidth() / 2;
}

Span processToMainWindow(WatchedProcess& child)
{
    return untilDrawn(child.started, "main window mapped and drawn",
                      [&] { return !mappedAndDrawnSince(child.started.at, mainWindowWidth()); });
}

void BareMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        WatchedProcess bare(besideThisProgram("bench_bare_window"), {QStringLiteral("--on-display")});
        report(state, processToMainWindow(bare));
    }
}

// Waits until the condition on what reached the screen holds, not a moment longer.
template <typename Drawn>
void waitUntilDrawn(const char* awaited, Drawn drawn)
{
    const Clock::time_point end = Clock::now() + kLimit;
    while (!drawn()) {
        if (Clock::now() > end)
            throw notWithinTheLimit(awaited);
        processProgramEvents();
    }
}

// From exec to the main window's last drawing, as the technician waits: OK typed on the start
// window at its first drawing (a wait for the screen to go quiet first would be the bench's
// pause, not the program's).
Span startToMainWindow()
{
    WatchedProcess program(besideThisProgram("corvanta"), {});
    waitUntilDrawn("start window mapped and drawn", [&] { return mappedAndDrawnSince(program.started.at, 0); });
    recorder->focus(firstMappedSince(program.started.at));
    const Clock::time_point ok = recorder->typeKey(kReturnKey);
    return untilDrawn(program.started, "main window mapped and drawn after OK",
                      [&] { return !mappedAndDrawnSince(ok, mainWindowWidth()); });
}

void StartToMainWindow(benchmark::State& state)
{
    startToMainWindow();   // the first start in the folder writes its settings
    for (auto _ : state)
        report(state, startToMainWindow());
}

// What a child of this program printed until it ended (its figures come last); what it could
// not take, or its end without them, is thrown with its reason.
QList<QByteArray> toldByChild(WatchedProcess& child, const char* name)
{
    constexpr int kChildMostMs = 180000;   // a start, File / Open and its sheets on a loaded machine
    child.process().waitForFinished(kChildMostMs);
    QList<QByteArray> lines = child.process().readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(kChildNotTimed))
            throw std::runtime_error(std::string(name) + " child: " + line.mid(int(std::strlen(kChildNotTimed))).toStdString());
    }
    if (child.process().state() != QProcess::NotRunning || child.process().exitStatus() != QProcess::NormalExit)
        throw std::runtime_error(std::string(name) + " child " + endOfChild(child.process()) + " before its figures");
    return lines;
}

// The spans a `--first-window` child printed: its first sheet window, then the same again.
std::map<std::string, Span> firstWindowChild(std::int16_t mmc)
{
    WatchedProcess child(QCoreApplication::applicationFilePath(),
                         {kFirstWindowSwitch, configuration->path, QString::number(mmc)});
    std::map<std::string, Span> spans;
    for (const QByteArray& line : toldByChild(child, "the first-window")) {
        char name[16] = {};
        Span span;
        if (std::sscanf(line.constData(), "%15s %lf %lf", name, &span.ms, &span.cpuMs) == 3)
            spans[name] = span;
    }
    if (spans.size() < 2)
        throw std::runtime_error("the first-window child told no spans");
    return spans;
}

void FirstSheetWindow(benchmark::State& state, std::int16_t mmc, const char* which)
{
    for (auto _ : state)
        report(state, firstWindowChild(mmc).at(which));
}

// ---- File / Open ------------------------------------------------------------------------------

// Waits in the passcode window's modal loop until it has drawn, then types the passcode and
// presses OK; the span to its drawing and the mark of OK are kept.
class PasscodeAnswer : public QObject {
public:
    PasscodeAnswer(const Mark& from, PaintWatch& paints)
        : from_(from), paints_(paints)
    {
        qApp->installEventFilter(this);
    }
    ~PasscodeAnswer() override { qApp->removeEventFilter(this); }

    Span toPasscodeWindow;
    Mark ok;
    bool answered = false;
    std::string failure;   // why the span to the passcode window was not taken

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<frmPW*>(watched);
        if (window && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(window, [this, window] { answer(*window); }, Qt::QueuedConnection);
        return false;
    }

private:
    // Inside the window's modal loop: what fails here is kept for File / Open's caller, and the
    // window is answered all the same, so that File / Open ends.
    void answer(frmPW& window)
    {
        try {
            toPasscodeWindow = untilDrawn(from_, "paint of the passcode window", [&] { return !paints_.hasPainted(&window); });
        } catch (...) {
            failure = reasonOf(std::current_exception());
        }
        window.txtPassword->setText(kFixturePasscode);
        ok = Mark();
        answered = true;
        window.cmdOk->click();
    }

    Mark from_;
    PaintWatch& paints_;
};

enum class OutsideChange { None, TimeStamp, Bytes };

Span fileOpen(OutsideChange change)
{
    OpenConfiguration& opened = shownConfiguration();
    const QString path = gdbWork->path() == opened.path ? opened.twin : opened.path;
    if (change == OutsideChange::TimeStamp) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    } else if (change == OutsideChange::Bytes) {
        // A commit rewrites the page and the header's change counter: the bytes differ.
        db::Database::open(path)->execute(QStringLiteral("UPDATE [724] SET rowid = rowid WHERE rowid = (SELECT min(rowid) FROM [724])"));
    }
    settle();
    opened.paints.forget();
    const Mark from;
    PasscodeAnswer answer(from, opened.paints);
    dialogs::Script user;
    user.file(path);
    opened.window.mnuFile_Click(1);
    if (!user.finished())
        throw std::runtime_error("File / Open did not ask for the file");
    if (!answer.answered)
        throw std::runtime_error("File / Open showed no passcode window");
    if (!answer.failure.empty())
        throw std::runtime_error("to the passcode window: " + answer.failure);
    return answer.toPasscodeWindow + untilDrawn(answer.ok, "passcode's OK", [] { return false; });
}

void FileOpen(benchmark::State& state, OutsideChange change)
{
    for (auto _ : state)
        report(state, fileOpen(change));
}

// The program waiting for the technician in its own event loop (not in a routine's wait).
void idleInTheProgramsLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- memory --------------------------------------------------------------------------------

constexpr char kMemorySwitch[] = "--memory";
constexpr int kReadAheadMs = 2000;   // File / Open's read-ahead is over well within this
constexpr int kReadAheadQuietMs = 500;   // on a quiet machine; else when it has called nothing for this long
constexpr int kSheetsKeptOpen = 10;

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Memory(benchmark::State& state)
{
    for (auto _ : state) {
        WatchedProcess child(QCoreApplication::applicationFilePath(), {kMemorySwitch, configuration->path});
        double before = 0, afterReadAhead = 0, sheetsOpen = 0;
        bool told = false;
        for (const QByteArray& line : toldByChild(child, "the memory"))
            told = std::sscanf(line.constData(), "rss %lf %lf %lf", &before, &afterReadAhead, &sheetsOpen) == 3 || told;
        if (!told)
            throw std::runtime_error("the memory child told no figures");
        state.SetIterationTime(1e-6);
        state.counters["rss_before_mb"] = before;
        state.counters["rss_read_ahead_mb"] = afterReadAhead;
        state.counters["rss_sheets_open_mb"] = sheetsOpen;
    }
}

// ---- every sheet of the tree, first and later opens after File / Open --------------------------

// The entries of the tree whose sheets the benchmarks open, with their names.
std::vector<std::pair<std::size_t, std::string>> sheetEntries()
{
    QTreeWidget& tree = *configuration->window.tvTreeView;
    std::vector<std::pair<std::size_t, std::string>> entries;
    std::map<std::int16_t, int> seen;
    for (std::size_t entry = 0; entry < gaMenuItems.size(); ++entry) {
        const std::int16_t mmc = gaMenuItems[entry].MmcNo;
        if (mmc == 990 || !nodeOf(tree, entry) || !hasLayout(mmc))
            continue;
        const int repeat = seen[mmc]++;
        entries.emplace_back(entry, std::to_string(mmc) + (repeat ? "/" + std::to_string(repeat) : ""));
    }
    return entries;
}

// A sheet's first open comes once a File / Open: each cycle of File / Open and its opens gives one
// sample of it, and a sheet is judged by its medians over the cycles. A later open a cycle keeps
// the later samples as independent of each other as the first ones, and the run within minutes.
constexpr int kLaterRounds = 1;
constexpr int kFileOpenCycles = 3;

int fileOpenCycles()
{
    bool set = false;
    const int cycles = qEnvironmentVariableIntValue("CORV_BENCH_CYCLES", &set);
    return set && cycles > 0 ? cycles : kFileOpenCycles;
}

// Whether CORV_BENCH_SHEETS, when set, names the sheet's MMC.
bool chosenForFirstAndLater(std::int16_t mmc)
{
    if (!qEnvironmentVariableIsSet("CORV_BENCH_SHEETS"))
        return true;
    static const QStringList chosen =
        qEnvironmentVariable("CORV_BENCH_SHEETS").split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    return chosen.contains(QString::number(mmc));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Every span of one kind of open of a sheet, over the cycles.
struct Opens {
    std::vector<double> ms, cpuMs, faults;

    void add(Span span)
    {
        ms.push_back(span.ms);
        cpuMs.push_back(span.cpuMs);
        faults.push_back(double(span.faults));
    }

    Span at(std::size_t sample) const { return {ms[sample], cpuMs[sample], long(faults[sample])}; }
};

// A first open is flagged when it takes over this many times the later ones by both wall and CPU.
constexpr double kFirstOpenLimit = 1.1;
constexpr int kChanceSplits = 200;   // random splits of a sheet's opens, for its chance of a flag

bool overLimit(const Opens& first, const Opens& later)
{
    return median(first.ms) > kFirstOpenLimit * median(later.ms)
           && median(first.cpuMs) > kFirstOpenLimit * median(later.cpuMs);
}

// The share of random splits of a sheet's opens, first and later ones mixed, into two groups of
// the same sizes that flag it as well: how often the spread of the machine alone flags it. A
// cost of the first open shows as a flag that few splits share; the spread, as one that many do.
double flaggedByChance(const Opens& first, const Opens& later)
{
    std::vector<Span> spans;
    for (std::size_t sample = 0; sample < first.ms.size(); ++sample)
        spans.push_back(first.at(sample));
    for (std::size_t sample = 0; sample < later.ms.size(); ++sample)
        spans.push_back(later.at(sample));
    std::mt19937 random(1);
    int flagged = 0;
    for (int split = 0; split < kChanceSplits; ++split) {
        std::shuffle(spans.begin(), spans.end(), random);
        Opens one, other;
        for (std::size_t sample = 0; sample < spans.size(); ++sample)
            (sample < first.ms.size() ? one : other).add(spans[sample]);
        flagged += overLimit(one, other);
    }
    return double(flagged) / kChanceSplits;
}

// With CORV_BENCH_OPENS set, each open on stderr as it is taken ("open first|later <sheet> ms
// cpu_ms faults seconds"), the seconds counted from the first: a load passing over the machine
// slows neighbouring opens alike, a sheet's own cost its opens of that kind in every cycle.
void traceOpen(const char* kind, const std::string& name, Span span)
{
    if (!qEnvironmentVariableIsSet("CORV_BENCH_OPENS"))
        return;
    static const Clock::time_point started = Clock::now();
    std::fprintf(stderr, "open %s %s %.3f %.3f %ld %.3f\n", kind, name.c_str(), span.ms, span.cpuMs, span.faults,
                 msBetween(started, Clock::now()) / 1000);
}

// An open of a sheet, or why it was not timed.
std::optional<Span> timedOpen(QTreeWidget& tree, PaintWatch& paints, std::size_t entry, std::string& notTimed)
{
    try {
        const Span span = openFromTree(tree, paints, entry, [] {});
        notTimed = BenchApplication::takeFailure();
        return notTimed.empty() ? std::optional(span) : std::nullopt;
    } catch (...) {
        notTimed = reasonOf(std::current_exception());
        return std::nullopt;
    }
}

// One cycle: File / Open (untimed here), its read-ahead left to end, then every sheet opened once
// and then once more. A sheet that tells a message is left out of that cycle, and an open that
// cannot be timed is left out and noted in `notTimed`. Returns File / Open's span.
Span openEverySheetAfterFileOpen(const std::vector<std::pair<std::size_t, std::string>>& entries, dialogs::Script& user,
                                 std::map<std::string, Opens>& first, std::map<std::string, Opens>& later,
                                 std::vector<std::string>& notTimed)
{
    OpenConfiguration& opened = shownConfiguration();
    const Span open = fileOpen(OutsideChange::None);
    // On a busy machine the read-ahead may outlast a fixed wait and run inside the first opens.
    idleUntilQuiet(kReadAheadMs, kReadAheadQuietMs, int(std::chrono::milliseconds(kLimit).count()));
    for (int round = 0; round <= kLaterRounds; ++round) {
        const char* kind = round == 0 ? "first" : "later";
        for (const auto& [entry, name] : entries) {
            const std::size_t told = user.prompts().size();
            std::string reason;
            const std::optional<Span> span = timedOpen(*opened.window.tvTreeView, opened.paints, entry, reason);
            if (!span) {
                notTimed.push_back(std::string(kind) + " open of " + name + ": " + reason);
                continue;
            }
            if (user.prompts().size() == told)
                (round == 0 ? first : later)[name].add(*span);
            traceOpen(kind, name, *span);
        }
    }
    return open;
}

// The label of a run with opens not timed: how many, and the first reasons.
std::string notTimedLabel(const std::vector<std::string>& notTimed)
{
    constexpr std::size_t kReasonsShown = 3;
    std::string label = "not timed: " + std::to_string(notTimed.size()) + " (";
    for (std::size_t i = 0; i < notTimed.size() && i < kReasonsShown; ++i)
        label += (i ? "; " : "") + notTimed[i];
    return label + (notTimed.size() > kReasonsShown ? "; ...)" : ")");
}

// CORV_BENCH_CYCLES (default 3) cycles of File / Open and every sheet opened once and then once
// more; counters first/<sheet> and later/<sheet>, the medians of its first opens and of its later
// ones over the cycles, their CPU (first_cpu/, later_cpu/) and minor page faults (first_faults/,
// later_faults/), and the share of random splits of its opens that flag it too (chance/). The IP
// station sheets, which need lines of their own, are left out.
void FirstAndLaterOpens(benchmark::State& state)
{
    dialogs::Script user;
    for (int box = 0; box < 1000; ++box)
        user.answer(dialogs::OK);
    std::vector<std::pair<std::size_t, std::string>> entries = sheetEntries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto& e) {
                                     const std::int16_t mmc = gaMenuItems[e.first].MmcNo;
                                     return isIpStationSheet(mmc) || !chosenForFirstAndLater(mmc);
                                 }),
                  entries.end());
    const int cycles = fileOpenCycles();
    for (auto _ : state) {
        std::map<std::string, Opens> first, later;
        std::vector<double> fileOpens;
        std::vector<std::string> notTimed;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            try {
                fileOpens.push_back(openEverySheetAfterFileOpen(entries, user, first, later, notTimed).ms);
            } catch (...) {
                notTimed.push_back("cycle " + std::to_string(cycle + 1) + ": " + reasonOf(std::current_exception()));
            }
        }
        if (fileOpens.empty())
            throw std::runtime_error("no cycle went through: " + notTimed.front());
        if (!notTimed.empty())
            state.SetLabel(notTimedLabel(notTimed));
        state.SetIterationTime(median(fileOpens) / 1000);
        state.counters["cycles"] = cycles;
        for (const auto& [name, opens] : first) {
            if (!later.count(name))
                continue;
            state.counters["first/" + name] = median(opens.ms);
            state.counters["first_cpu/" + name] = median(opens.cpuMs);
            state.counters["later/" + name] = median(later[name].ms);
            state.counters["later_cpu/" + name] = median(later[name].cpuMs);
            state.counters["first_faults/" + name] = median(opens.faults);
            state.counters["later_faults/" + name] = median(later[name].faults);
            state.counters["chance/" + name] = flaggedByChance(opens, later[name]);
        }
    }
}

// ---- registration -----------------------------------------------------------------------------

template <typename Function, typename... Args>
benchmark::internal::Benchmark* add(const std::string& name, Function function, Args... args)
{
    return registerTimed(name + (recorder ? "" : "/offscreen"), function, args...)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

constexpr std::int16_t kFirstWindowSheets[] = {712, 409, 100, 724};

// Processes on the display, watched from outside only: they run first, with the display to
// themselves.
void registerProcesses()
{
    if (!recorder)
        return;
    add("BareMainWindow", BareMainWindow);
    add("StartToMainWindow", StartToMainWindow);
}

// What stands on the configuration file made at the start.
void registerOnTheConfiguration()
{
    if (recorder) {
        for (const std::int16_t mmc : kFirstWindowSheets) {
            add("FirstSheetWindow/" + std::to_string(mmc), FirstSheetWindow, mmc, "first");
            add("LaterSheetWindow/" + std::to_string(mmc), FirstSheetWindow, mmc, "later");
        }
    }
    add("FileOpen/640ports/clean", FileOpen, OutsideChange::None);
    add("FileOpen/640ports/touched", FileOpen, OutsideChange::TimeStamp);
    add("FileOpen/640ports/rewritten", FileOpen, OutsideChange::Bytes);
    add("Memory/640ports", Memory);
    for (const auto& [entry, name] : sheetEntries())
        add("SheetWindow/" + name, SheetWindow, entry);
    // its cycles are its repetitions: their medians are its figures
    runOnce("FirstAndLaterOpens/640ports");
    add("FirstAndLaterOpens/640ports", FirstAndLaterOpens);
    configuration->window.hide();   // until the process benchmarks are done
}

// The child of FirstSheetWindow: the program started in a folder of its own, the file opened,
// a moment to find the sheet in the tree, the sheet opened from the tree twice; prints
// "first ms cpu_ms" and "later ms cpu_ms".
int runFirstWindowChild(const QString& path, std::int16_t mmc)
{
    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window = startProgram(paints);
    openFile(window, path);
    idleInTheProgramsLoop(kTechnicianPauseMs);
    std::size_t entry = 0;
    while (entry < gaMenuItems.size() && gaMenuItems[entry].MmcNo != mmc)
        ++entry;
    for (const char* which : {"first", "later"}) {
        const Span span = openFromTree(*window.tvTreeView, paints, entry, [] {});
        std::printf("%s %.3f %.3f\n", which, span.ms, span.cpuMs);
        std::fflush(stdout);
    }
    endProgram();
    return 0;
}

// The child of Memory: the program started in a folder of its own, then the file opened and its
// read-ahead over, then sheets opened and kept open; prints "rss" and the resident megabytes at
// each of the three.
int runMemoryChild(const QString& path)
{
    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window = startProgram(paints);
    idleInTheProgramsLoop(kTechnicianPauseMs);
    const double before = residentMb();
    openFile(window, path);
    idleInTheProgramsLoop(kReadAheadMs);
    const double afterReadAhead = residentMb();
    int opened = 0;
    for (std::size_t entry = 0; entry < gaMenuItems.size() && opened < kSheetsKeptOpen; ++entry) {
        const std::int16_t mmc = gaMenuItems[entry].MmcNo;
        if (mmc == 990 || isIpStationSheet(mmc) || !nodeOf(*window.tvTreeView, entry) || !hasLayout(mmc))
            continue;
        openFromTree(*window.tvTreeView, paints, entry, [] {}, {false, nullptr});
        ++opened;
    }
    std::printf("rss %.1f %.1f %.1f\n", before, afterReadAhead, residentMb());
    std::fflush(stdout);
    endProgram();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    BenchApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);   // a blinking caret would draw forever
    std::unique_ptr<XRecorder> onDisplay;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        onDisplay = XRecorder::open();
    recorder = onDisplay.get();
    if (argc == 4 && std::strcmp(argv[1], kFirstWindowSwitch) == 0)
        return childTelling([&] { return runFirstWindowChild(QString::fromLocal8Bit(argv[2]), std::int16_t(std::atoi(argv[3]))); });
    if (argc == 3 && std::strcmp(argv[1], kMemorySwitch) == 0)
        return childTelling([&] { return runMemoryChild(QString::fromLocal8Bit(argv[2])); });
    std::fprintf(stderr, recorder ? "bench_display: on the X display %s, recorded from outside the program\n"
                                  : "bench_display: offscreen (no X display%s): the program's own paint events\n",
                 recorder ? qgetenv("DISPLAY").constData() : "");
    initializeBenchmarks(&argc, argv);
    registerProcesses();
    std::unique_ptr<OpenConfiguration> opened;
    setUpOrTell("SetUp/640ports", [&] {
        opened = std::make_unique<OpenConfiguration>();
        configuration = opened.get();
        registerOnTheConfiguration();
    });
    runBenchmarks();
    benchmark::Shutdown();
    endProgram();
    return 0;
}
