// Opening each sheet of MMC 100-437, 4251, 500-515, 600-616, 701-705, 707-719, 725-735, 740-749,
// 759-765, 7511, 823, 824, 841, 845, 850-860, 890 and 8411 that the tree lists and that has a
// layout, and of the sheets and pages below, on a configuration file with the full 640-port
// configuration, opened through File / Open. Each sheet and variant ("409/view3") has:
//   FirstOpen/<sheet>      the layout and fill on a headless host, as printing to a file does,
//                          the first time after File / Open: the file and the definitions are
//                          opened afresh before each iteration, so nothing the program keeps is warm;
//   LayoutAndFill/<sheet>  the same again and again, everything warm;
//   RawRead/<sheet>        the statements that first open runs (recorded from the database layer
//                          while it filled), run again straight through SQLite on fresh
//                          connections, every column of every row read: the floor under the fill;
//   WindowOpen/<mmc>       the sheet window's first open from the tree, until its grid has painted.
// A variant that is a page the open sheet's selector chooses is laid out first; its first open
// is the page's fill after File / Open. The variants: the trunk overview (409) in its other five
// views, the dial number plan (724) page by page, the card sheets 727, 736, 737 and 806, with a
// 16-port card and ten card versions added to the file, the MMC access levels (802), the three
// pages of the dial code sheet (709, 7091, 7092), the three further pages of the code and PIN
// sheet (716), the last a PIN for every port; the key sheets: a station of 24 keys and one of
// 48 (722), a keyset of 24 (723), every key naming a station; the slot port values (803) and IP
// port types (822); the class-of-service features (701) page by page. The alarm groups (853)
// hold a record of every port of the plan in their first, station group; the card port numbers
// (748) list the ports of three cards added to the file and 232-239. The IP station sheets (840,
// 842, 846, 849, 867) are measured with the plan's single-line stations made IP stations.
//   Growth/<mmc>/<ports>   the first open of a few large sheets on files of 80, 320 and 640
//                          ports (written alike, nothing added), to show the time grows as the rows.
// Targets: the first open's layout and fill under 20 ms and under ten times the raw read; the
// window under 50 ms. Each reports the rows of its grid.

#include "bench_run.h"
#include "bench_support.h"
#include "full_configuration.h"
#include "sheet_records.h"
#include "shell_session.h"

#include "db/database_impl.h"
#include "sheetdef/menu_items.h"
#include "fixture_file.h"
#include "sheetdef/lookups.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetdef/station_rows.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/text_lookup.h"

#include <QMdiSubWindow>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

struct MmcSpan {
    int first;
    int last;
};
const MmcSpan kBenchedSpans[] = {{100, 437}, {4251, 4251}, {500, 515}, {600, 616}, {707, 719}, {740, 749},
                                 {759, 759}, {760, 765}, {823, 824}, {841, 841}, {845, 845}, {850, 860},
                                 {7511, 7511}, {8411, 8411}, {890, 890},
                                 {701, 705}, {725, 726}, {728, 735}};

bool isBenched(int mmc)
{
    return std::any_of(std::begin(kBenchedSpans), std::end(kBenchedSpans),
                       [mmc](const MmcSpan& span) { return mmc >= span.first && mmc <= span.last; });
}

// The program with the configuration file open, for the whole run.
struct OpenConfiguration {
    OpenConfiguration()
        : window(startProgram(paints))
    {
        MakeFixtureFile(path, kFixturePasscode);
        full_configuration::write(*db::Database::open(path));
        openFile(window, path);
    }

    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window;
    const QString path = folder.userFile("full.dpl");
};

OpenConfiguration* configuration = nullptr;

bool hasLayout(std::int16_t mmc)
{
    auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw");
    return FindFirstApplicable(*layouts, "mmc_no = " + QString::number(mmc));
}

// The tree's first entry of every MMC of the range that has a layout.
std::vector<TMenuItem> sheetsOfTheTree()
{
    std::vector<TMenuItem> sheets;
    for (const TMenuItem& item : gaMenuItems) {
        const bool inRange = isBenched(item.MmcNo);
        const bool listed = std::any_of(sheets.begin(), sheets.end(),
                                        [&](const TMenuItem& s) { return s.MmcNo == item.MmcNo; });
        if (inRange && !listed && hasLayout(item.MmcNo))
            sheets.push_back(item);
    }
    std::sort(sheets.begin(), sheets.end(), [](const TMenuItem& a, const TMenuItem& b) { return a.MmcNo < b.MmcNo; });
    return sheets;
}

// As after File / Open: the configuration file and the definitions opened afresh (a handle
// keeps what it read) and no text kept.
void openFilesAfresh()
{
    gdbWork = db::Database::open(gdbWork->path());
    gdbSheetInfo = db::Database::open(gdbSheetInfo->path());
    ClearTitleCache();
}

enum class Opening { First, Again };

// One sheet or variant: what is done once around all iterations, the untimed step before each
// (the layout a page is chosen on), and the timed layout and fill.
struct FillCase {
    std::function<void()> setUp = [] {};
    std::function<void()> tearDown = [] {};
    std::function<void()> before = [] {};
    std::function<void()> fill;
};

FillCase layoutOf(std::int16_t mmc)
{
    return FillCase{.fill = [mmc] { DrawSheet(mmc, 0, 0); }};
}

// A page chosen on the laid-out sheet.
FillCase pageOf(std::int16_t layoutMmc, std::int16_t mmc, std::int16_t index1, std::int16_t page)
{
    return FillCase{.before = [layoutMmc] { DrawSheet(layoutMmc, 0, 0); },
                    .fill = [mmc, index1, page] { FillSheet(mmc, index1, page); }};
}

// Runs the case on a headless host; returns the rows of its grid.
template <typename Iterations>
int onHeadlessHost(const FillCase& c, Iterations iterations)
{
    dialogs::Script noPrompts;   // a message would mean the sheet failed: it throws
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    c.setUp();
    const auto restore = qScopeGuard([&] {   // also when the case throws: the next stands on it
        c.tearDown();
        gobjSheetHost = nullptr;
    });
    iterations();
    return host.grdForm().Rows();
}

void Fill(benchmark::State& state, FillCase c, Opening opening)
{
    state.counters["rows"] = onHeadlessHost(c, [&] {
        for (auto _ : state) {
            state.PauseTiming();
            if (opening == Opening::First)
                openFilesAfresh();
            c.before();
            state.ResumeTiming();
            c.fill();
        }
    });
}

// ---- the raw read of what a first open reads ----------------------------------------------

struct RecordedStatement {
    bool definitions;   // on the definitions, else on the configuration file
    QByteArray sql;     // with its bound values written in
};

class StatementRecorder {
public:
    StatementRecorder()
    {
        watch(gdbWork, false);
        watch(gdbSheetInfo, true);
    }
    ~StatementRecorder()
    {
        for (sqlite3* conn : watched_)
            sqlite3_trace_v2(conn, 0, nullptr, nullptr);
    }
    std::vector<RecordedStatement> statements;

private:
    struct Source {
        StatementRecorder* recorder;
        bool definitions;
    };

    void watch(const std::shared_ptr<db::Database>& db, bool definitions)
    {
        sqlite3* conn = db->impl()->conn;
        watched_.push_back(conn);
        sources_.push_back(std::make_unique<Source>(Source{this, definitions}));
        sqlite3_trace_v2(conn, SQLITE_TRACE_STMT, &StatementRecorder::traced, sources_.back().get());
    }

    static int traced(unsigned, void* context, void* statement, void*)
    {
        const auto* source = static_cast<Source*>(context);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        source->recorder->statements.push_back({source->definitions, QByteArray(sql ? sql : "")});
        sqlite3_free(sql);
        return 0;
    }

    std::vector<sqlite3*> watched_;
    std::vector<std::unique_ptr<Source>> sources_;
};

// Reads a column as its storage type gives it, as any reader of the value must.
std::size_t readColumn(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::size_t(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return std::size_t(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: return std::size_t(sqlite3_column_bytes(statement, column)) + *sqlite3_column_text(statement, column);
    case SQLITE_BLOB: return std::size_t(sqlite3_column_bytes(statement, column));
    default: return 0;
    }
}

// A connection with the schema read, as the layer's open leaves its handle.
struct SqliteHandle {
    explicit SqliteHandle(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "SELECT name FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open a database file");
    }
    ~SqliteHandle() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// Prepares and runs each statement that writes nothing, reading every column of every row.
std::size_t replay(const std::vector<RecordedStatement>& statements, sqlite3* work, sqlite3* definitions)
{
    std::size_t sum = 0;
    for (const RecordedStatement& recorded : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(recorded.definitions ? definitions : work, recorded.sql.constData(), -1, &statement,
                               nullptr) != SQLITE_OK)
            continue;
        if (sqlite3_stmt_readonly(statement)) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                    sum += readColumn(statement, column);
            }
        }
        sqlite3_finalize(statement);
    }
    return sum;
}

void RawRead(benchmark::State& state, FillCase c)
{
    std::vector<RecordedStatement> statements;
    onHeadlessHost(c, [&] {
        openFilesAfresh();
        c.before();
        StatementRecorder recorder;
        c.fill();
        statements = std::move(recorder.statements);
    });
    if (qEnvironmentVariableIsSet("CORV_BENCH_STATEMENTS")) {   // what the first open reads, to look at
        for (const RecordedStatement& recorded : statements)
            std::fprintf(stderr, "%s %s\n", recorded.definitions ? "definitions" : "file", recorded.sql.constData());
    }
    const QString work = gdbWork->path(), definitions = gdbSheetInfo->path();
    for (auto _ : state) {
        state.PauseTiming();
        auto workFile = std::make_unique<SqliteHandle>(work);
        auto definitionsFile = std::make_unique<SqliteHandle>(definitions);
        state.ResumeTiming();
        benchmark::DoNotOptimize(replay(statements, workFile->db, definitionsFile->db));
        state.PauseTiming();
        workFile.reset();
        definitionsFile.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements.size());
}

void registerFillCase(const std::string& name, const FillCase& c)
{
    registerTimed("FirstOpen/" + name, Fill, c, Opening::First)
        ->Unit(benchmark::kMillisecond);
    registerTimed("LayoutAndFill/" + name, Fill, c, Opening::Again)
        ->Unit(benchmark::kMillisecond);
    registerTimed("RawRead/" + name, RawRead, c)->Unit(benchmark::kMillisecond);
}

void closeSheet(frmChild& sheet)
{
    gbSheetModified = 0;
    sheet.parentWidget()->close();
    QApplication::processEvents();
}

// The tree's first open of the item after File / Open, until the grid of the new window has painted.
void WindowOpen(benchmark::State& state, TMenuItem item, FillCase c)
{
    dialogs::Script noPrompts;   // a message would mean the sheet failed: it throws
    PaintWatch& paints = configuration->paints;
    int rows = 0;
    c.setUp();
    const auto restore = qScopeGuard([&] { c.tearDown(); });
    for (auto _ : state) {
        openFilesAfresh();
        paints.forget();
        const auto start = std::chrono::steady_clock::now();
        gsSelectedItem = QString::number(item.Index);
        OpenMmcSheet();
        frmChild* sheet = ActiveSheetWindow();
        if (!sheet || !paints.waitForPaint(sheet->grdFormView()->viewport())) {
            state.SkipWithError("the sheet window did not show");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rows = sheet->grdForm().Rows();
        closeSheet(*sheet);
    }
    state.counters["rows"] = rows;
}

// The sheet of an MMC: its fill cases and its window, opened from the tree's first entry of it.
void registerSheet(std::int16_t mmc, const FillCase& c)
{
    const std::string name = std::to_string(mmc);
    registerFillCase(name, c);
    const auto item = std::find_if(gaMenuItems.begin(), gaMenuItems.end(),
                                   [mmc](const TMenuItem& entry) { return entry.MmcNo == mmc; });
    if (item == gaMenuItems.end())
        return;
    registerTimed("WindowOpen/" + name, WindowOpen, *item, c)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

// ---- the IP station sheets, the dial number plan page by page, and the card sheets ----------

// The single-line stations made IP stations while the sheet is benched.
FillCase ipStationsOf(std::int16_t mmc)
{
    FillCase c = layoutOf(mmc);
    c.setUp = [] { sheet_records::makeSingleLinesIp(true); };
    c.tearDown = [] { sheet_records::makeSingleLinesIp(false); };
    return c;
}

constexpr std::int16_t kPlanSheet = 724;
constexpr int kPlanPages = 12;

// The trunk overview in each of its views but the first, which the tree's entry shows.
constexpr std::int16_t kTrunkOverview = 409;
constexpr int kOverviewViews = 6;

void registerOverviewViews()
{
    for (int view = 1; view < kOverviewViews; ++view)
        registerFillCase("409/view" + std::to_string(view),
                         FillCase{.fill = [view] { DrawSheet(kTrunkOverview, 0, std::int16_t(view)); }});
}

// The page selector of the dial code sheet switches the MMC number with the page.
constexpr std::int16_t kDialCodePages[] = {709, 7091, 7092};

// The pages of the code and PIN sheet, each laid out by its fill; the last lists the stations.
constexpr std::int16_t kCodePinSheet = 716;
constexpr int kCodePinPages = 4;

void registerCardSheets()
{
    for (int page = 1; page < kCodePinPages; ++page)
        registerFillCase("716/page" + std::to_string(page), pageOf(kCodePinSheet, kCodePinSheet, 0, std::int16_t(page)));
    for (int page = 0; page < 3; ++page)
        registerFillCase("709/page" + std::to_string(page),
                         pageOf(kDialCodePages[0], kDialCodePages[page], 0, std::int16_t(page)));
    for (int page = 0; page < kPlanPages; ++page)
        registerFillCase("724/page" + std::to_string(page), pageOf(kPlanSheet, kPlanSheet, 0, std::int16_t(page)));
    for (const std::int16_t mmc : {727, 736, 737, 806, 802})
        registerSheet(mmc, layoutOf(mmc));
}

// ---- the slot port values (803) and the IP port types (822) ----------------------------------

void registerSlotSheets()
{
    for (const std::int16_t mmc : {803, 822})
        registerSheet(mmc, layoutOf(mmc));
}

// ---- the key sheets 722 and 723 ----------------------------------------------------------------

// The page of the station on the port, or of keyset 0.
std::int16_t keyPageOf(std::int16_t mmc, int port)
{
    if (mmc == 723)
        return 0;
    for (std::size_t page = 0; page < gaKeyStations.size(); ++page) {
        if (gaKeyStations[page].PortNo == port)
            return std::int16_t(page);
    }
    throw std::runtime_error("the station has no page");
}

// The page of the station (or keyset) chosen on the laid-out key sheet.
FillCase keySheetPage(std::int16_t mmc, int port)
{
    auto page = std::make_shared<std::int16_t>(0);
    return FillCase{.before =
                        [=] {
                            DrawSheet(mmc, 0, 0);
                            *page = keyPageOf(mmc, port);
                        },
                    .fill =
                        [=] {
                            DrawSheet(mmc, 0, 0);
                            FillSheet(mmc, 0, *page);
                        }};
}

void registerKeySheets()
{
    registerFillCase("722/24keys", keySheetPage(722, sheet_records::kKeysetPort));
    registerFillCase("722/48keys", keySheetPage(722, sheet_records::kConsolePort));
    registerSheet(723, keySheetPage(723, 0));
}

void registerSheets()
{
    for (const TMenuItem& item : sheetsOfTheTree())
        registerSheet(item.MmcNo, layoutOf(item.MmcNo));
}

// ---- the class-of-service features (701) page by page, and the lists of 702-705 ------------

constexpr std::int16_t kCosFeatureSheet = 701;
constexpr int kCosFeaturePages = 5;

void registerCosFeaturePages()
{
    for (int page = 0; page < kCosFeaturePages; ++page) {
        for (const int cos : {1, 30})
            registerFillCase("701/page" + std::to_string(page) + "/class" + std::to_string(cos),
                             pageOf(kCosFeatureSheet, kCosFeatureSheet, std::int16_t(cos), std::int16_t(page)));
    }
}

// ---- growth: the first open of large sheets on plans of 80, 320 and 640 ports ----------------

constexpr int kGrowthPorts[] = {80, 320, 640};
constexpr std::int16_t kGrowthSheets[] = {100, 407, 409, 414, 712, 724};

// A configuration file written as the full one, with the plan and every port record cut to
// `ports`; made the first time a growth benchmark asks for it.
QString growthFile(int ports)
{
    static std::set<int> written;
    const QString path = configuration->folder.userFile(QStringLiteral("ports%1.dpl").arg(ports));
    if (written.insert(ports).second) {
        MakeFixtureFile(path, kFixturePasscode);
        full_configuration::write(*db::Database::open(path), ports);
    }
    return path;
}

// The first open after File / Open of the file of that many ports; the full file is opened
// again after.
void Growth(benchmark::State& state, std::int16_t mmc, int ports)
{
    openFile(configuration->window, growthFile(ports));
    const auto backToTheFullFile = qScopeGuard([] {   // the benchmarks after it stand on it
        try {
            openFile(configuration->window, configuration->path);
        } catch (...) {
            BenchApplication::keep("the full file did not open again: " + reasonOf(std::current_exception()));
        }
    });
    Fill(state, layoutOf(mmc), Opening::First);
    state.counters["ports"] = ports;
}

void registerGrowth()
{
    for (const std::int16_t mmc : kGrowthSheets) {
        for (const int ports : kGrowthPorts)
            registerTimed("Growth/" + std::to_string(mmc) + "/" + std::to_string(ports),
                                         Growth, mmc, ports)
                ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    initializeBenchmarks(&argc, argv);
    std::unique_ptr<OpenConfiguration> opened;
    setUpOrTell("SetUp/full", [&] {
        opened = std::make_unique<OpenConfiguration>();
        configuration = opened.get();
        sheet_records::addAll(*gdbWork);
        registerSheets();
        for (const std::int16_t mmc : sheet_records::kIpStationSheets)
            registerSheet(mmc, ipStationsOf(mmc));
        registerOverviewViews();
        registerCardSheets();
        registerKeySheets();
        registerSlotSheets();
        registerCosFeaturePages();
        registerGrowth();
    });
    runBenchmarks();
    benchmark::Shutdown();
    endProgram();
    return 0;
}
