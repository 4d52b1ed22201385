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

#include "bench_support.h"
#include "full_configuration.h"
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
    iterations();
    c.tearDown();
    gobjSheetHost = nullptr;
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
    benchmark::RegisterBenchmark(("FirstOpen/" + name).c_str(), Fill, c, Opening::First)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LayoutAndFill/" + name).c_str(), Fill, c, Opening::Again)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("RawRead/" + name).c_str(), RawRead, c)->Unit(benchmark::kMillisecond);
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
    c.tearDown();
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
    benchmark::RegisterBenchmark(("WindowOpen/" + name).c_str(), WindowOpen, *item, c)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

// ---- the dial number plan page by page, and the card sheets 727, 736 and 737 ----------------

// A 16SLI card in slot 9 (ports 96-111) and the versions of ten cards.
void addCardSheetRecords(db::Database& work)
{
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    cards->addNew();
    cards->setField("cabinet_no", 0);
    cards->setField("slot_no", 8);
    cards->setField("card_id", 19);
    cards->update();
    auto ports = work.openRecordset("SELECT * FROM 8061");
    auto versions = work.openRecordset("SELECT * FROM 727");
    for (int position = 0; position < 16; ++position) {
        ports->addNew();
        ports->setField("port_no", 96 + position);
        ports->setField("device_id", 15);
        ports->setField("cabinet", 0);
        ports->setField("slot", 8);
        ports->setField("port", position);
        ports->update();
        if (position < 10) {
            versions->addNew();
            versions->setField("index", position + 2);
            versions->setField("card_id", 19);
            versions->setField("year", 24);
            versions->setField("major", 1);
            versions->setField("minor", position);
            versions->update();
        }
    }
    work.commitTrans();
}

// The cards whose ports MMC 748 numbers: the main board in slot 0 (its port records come with
// the fixture file), a 16DLI card in slot 3 (ports 32-47) and a 16MIX card in slot 9 (ports
// 112-127), each port with the device the plan gives it.
void addNumberedCardRecords(db::Database& work)
{
    const struct {
        int slot;
        int card;
        int firstPort;
        int ports;
    } numbered[] = {{0, 0, 0, 0}, {3, 28, 32, 16}, {9, 29, 112, 16}};
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    for (const auto& card : numbered) {
        cards->addNew();
        cards->setField("cabinet_no", 0);
        cards->setField("slot_no", card.slot);
        cards->setField("card_id", card.card);
        cards->update();
        for (int position = 0; position < card.ports; ++position) {
            const int port = card.firstPort + position;
            ports->addNew();
            ports->setField("port_no", port);
            ports->setField("device_id", full_configuration::deviceOf(port));
            ports->setField("cabinet", 0);
            ports->setField("slot", card.slot);
            ports->setField("port", position);
            ports->update();
        }
    }
    work.commitTrans();
}

// One alarm record of the first station group for every port of the plan.
void addAlarmGroupRecords(db::Database& work)
{
    work.beginTrans();
    auto plan = work.openRecordset("SELECT * FROM 724 ORDER BY port_no");
    auto alarms = work.openRecordset("SELECT * FROM 853");
    for (; !plan->eof(); plan->moveNext()) {
        alarms->addNew();
        alarms->setField("port_no", plan->field("port_no"));
        alarms->setField("type", 0);
        alarms->setField("state", int(plan->field("port_no").toLong() % 2));
        alarms->update();
    }
    work.commitTrans();
}

// ---- the IP station sheets 840, 842, 846, 849 and 867 ------------------------------------------

constexpr int kSingleLine = 15;
constexpr int kIpStation = 65;
constexpr std::int16_t kIpStationSheets[] = {840, 842, 846, 849, 867};

// A record of table 842, 846, 849 and 867 for the port: an address, texts, codes and dial digits.
void addStationIpRecords(db::Database& work, int port)
{
    const QString number = QString::number(port);
    work.execute("INSERT INTO 842 (port_no, ip_mode, ip2, ip3, ip4, ip5, text6, text7, text8, code9, code10, code11) "
                 "VALUES (" + number + ", 0, 10, 0, 1, 7, 'u" + number + "', 'a" + number + "', 'IP " + number +
                 "', 1, 2, 1)");
    work.execute("INSERT INTO 846 (port_no, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, "
                 "text17, c20, c21, c22, c23, c24, digits) VALUES (" + number +
                 ", 1, 1, 2, 3, 0, 6, 10, 0, 2, 9, 0, 26, 171, 255, 9, 16, 'W" + number + "', 0, 0, 1, 2, 1, 4660)");
    work.execute("INSERT INTO 849 (port_no, code, switch) VALUES (" + number + ", 1, 1)");
    work.execute(QStringLiteral("INSERT INTO 867 (port_no, terminal, ip2, ip3, ip4, ip5, mac6, mac11, user_id, "
                                "auth_code, codec) VALUES (%1, 1, 10, 0, %2, %3, 0, %3, 'ip%1', '1234', 2)")
                     .arg(port)
                     .arg(port / 256)
                     .arg(port % 256));
}

// A record of tables 840, 842, 846, 849 and 867 for every single-line port, and the IP phone
// options of 841 and 8411.
void addIpStationRecords(db::Database& work)
{
    work.beginTrans();
    auto plan = work.openRecordset("SELECT * FROM 724 WHERE device = " + QString::number(kSingleLine));
    auto stations = work.openRecordset("SELECT * FROM 840");
    for (; !plan->eof(); plan->moveNext()) {
        const int port = int(plan->field("port_no").toLong());
        stations->addNew();
        stations->setField("port_no", port);
        for (const auto& [field, value] : {std::pair{"b1", 10}, {"b2", 0}, {"b3", port / 256}, {"b4", port % 256},
                                           {"c14", 1}, {"c18", 129}, {"c23", 1}, {"c24", 0x23}})
            stations->setField(field, value);
        stations->setField("name", "IP " + QString::number(port));
        stations->update();
        addStationIpRecords(work, port);
    }
    work.execute("INSERT INTO 841 (w0, b10, b11, b12, b13) VALUES (261, 10, 0, 0, 1)");
    work.execute("INSERT INTO 8411 (w0, z98, z99) VALUES (261, 12, 4)");
    work.commitTrans();
}

// The single-line stations made IP stations while the sheet is benched.
FillCase ipStationsOf(std::int16_t mmc)
{
    const auto changeDevices = [](int from, int to) {
        gdbWork->execute(QStringLiteral("UPDATE 724 SET device = %1 WHERE device = %2").arg(to).arg(from));
    };
    FillCase c = layoutOf(mmc);
    c.setUp = [=] { changeDevices(kSingleLine, kIpStation); };
    c.tearDown = [=] { changeDevices(kIpStation, kSingleLine); };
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

// Every slot of cabinet 0 holds a card and every port of the slots a device and a number on
// MMC 803; each IP port 144-175 has a type.
void addSlotSheetRecords(db::Database& work)
{
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    auto values = work.openRecordset("SELECT * FROM 803");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        cards->findFirst("cabinet_no = 0 and slot_no = " + QString::number(slot));
        if (cards->noMatch()) {
            cards->addNew();
            cards->setField("cabinet_no", 0);
            cards->setField("slot_no", slot);
            cards->setField("card_id", slot == 0 ? 0 : 19);
            cards->update();
        }
        const int first = kSlotFirstPorts[std::size_t(slot)];
        const int end = slot + 1 < kSlotCount ? kSlotFirstPorts[std::size_t(slot) + 1] : gnLastSlotPort + 1;
        for (int port = first; port < end; ++port) {
            ports->findFirst("port_no = " + QString::number(port));
            if (ports->noMatch()) {
                ports->addNew();
                ports->setField("port_no", port);
                ports->setField("device_id", 15);
                ports->setField("cabinet", 0);
                ports->setField("slot", slot);
                ports->setField("port", port - first);
                ports->update();
            }
            values->addNew();
            values->setField("cabinet_no", 0);
            values->setField("slot_no", slot);
            values->setField("port_no", port - first);
            values->setField("value", port % 8);
            values->update();
        }
    }
    auto types = work.openRecordset("SELECT * FROM 822");
    for (int port = gnPortBase822; port < gnPortBase822 + 32; ++port) {
        types->addNew();
        types->setField("port_no", port);
        types->setField("type", port % 14);
        types->update();
    }
    work.commitTrans();
}

void registerSlotSheets()
{
    for (const std::int16_t mmc : {803, 822})
        registerSheet(mmc, layoutOf(mmc));
}

// ---- the key sheets 722 and 723 ----------------------------------------------------------------

constexpr int kConsolePort = 0;   // made an IP console: 48 keys
constexpr int kKeysetPort = 2;    // a 24-key keyset
constexpr int kDssKey = 17;

// Every key of the two stations and of the first keyset template a station key.
void addKeySheetRecords(db::Database& work)
{
    work.beginTrans();
    auto console = work.openRecordset("SELECT * FROM 724 WHERE port_no = " + QString::number(kConsolePort));
    console->edit();
    console->setField("device", 55);
    console->update();
    auto stationKeys = work.openRecordset("SELECT * FROM 722");
    for (const auto& [port, keys] : {std::pair{kConsolePort, 48}, std::pair{kKeysetPort, 24}}) {
        for (int key = 0; key < keys; ++key) {
            stationKeys->addNew();
            stationKeys->setField("port_no", port);
            stationKeys->setField("key_no", key);
            stationKeys->setField("kind", kDssKey);
            stationKeys->setField("value", full_configuration::nextPort(port, key + 1));
            stationKeys->update();
        }
    }
    auto keysetKeys = work.openRecordset("SELECT * FROM 723");
    for (int key = 0; key < 24; ++key) {
        keysetKeys->addNew();
        keysetKeys->setField("keyset", 0);
        keysetKeys->setField("key_no", key);
        keysetKeys->setField("kind", kDssKey);
        keysetKeys->setField("value", key);
        keysetKeys->update();
    }
    work.commitTrans();
}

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
    registerFillCase("722/24keys", keySheetPage(722, kKeysetPort));
    registerFillCase("722/48keys", keySheetPage(722, kConsolePort));
    registerSheet(723, keySheetPage(723, 0));
}

void registerSheets()
{
    for (const TMenuItem& item : sheetsOfTheTree())
        registerSheet(item.MmcNo, layoutOf(item.MmcNo));
}

// ---- the class-of-service features (701) page by page, and the lists of 702-705 ------------

// Every feature of every class set, 50 entry codes in 702 and 703, five presses of every key,
// and the system speed-dial list at its unset size of 200 entries, each going to a station.
void addCosAndSpeedDialRecords(db::Database& work)
{
    work.beginTrans();
    work.execute("DELETE * FROM 701");
    auto settings = work.openRecordset("SELECT * FROM 701");
    auto features = gdbSheetInfo->openRecordset("SELECT * FROM item_info WHERE mmc_no = 701");
    for (int cos = 0; cos < 30; ++cos) {
        for (features->moveFirst(); !features->eof(); features->moveNext()) {
            settings->addNew();
            settings->setField("tenant_no", 0);
            settings->setField("cos_no", cos);
            settings->setField("feat_no", features->field("id"));
            settings->setField("setting", cos % 2);
            settings->update();
        }
    }
    for (const char* table : {"702", "703"}) {
        work.execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table)));
        auto entries = work.openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        for (int entry = 0; entry < 50; ++entry) {
            entries->addNew();
            entries->setField("entry_no", entry);
            entries->setField("code", QString::number(100 + entry));
            for (int field = 2; field < 10; ++field)
                entries->setField(field, (entry + field) % 2);
            entries->update();
        }
    }
    work.execute("DELETE * FROM 704");
    auto presses = work.openRecordset("SELECT * FROM 704");
    for (int press = 0; press < 5; ++press) {
        presses->addNew();
        presses->setField("char_no", press);
        for (int key = 1; key <= 12; ++key)
            presses->setField(key, (key * 3 + press) % 42);
        presses->update();
    }
    work.execute("DELETE * FROM 606 WHERE port_no = 9999");
    auto system = work.openRecordset("SELECT * FROM 606");
    system->addNew();
    system->setField("port_no", 9999);   // blocks unset: the list's 200 entries
    system->update();
    work.execute("DELETE * FROM 705");
    auto dials = work.openRecordset("SELECT * FROM 705");
    for (int entry = 0; entry < 200; ++entry) {
        dials->addNew();
        dials->setField("list_size", 200);
        dials->setField("spd_no", 500 + entry);
        dials->setField("port", full_configuration::nextPort(entry));
        dials->setField("digits", QString::number(9000000 + entry));
        dials->setField("name", QStringLiteral("Dial %1").arg(entry));
        dials->update();
    }
    work.commitTrans();
}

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
    Fill(state, layoutOf(mmc), Opening::First);
    state.counters["ports"] = ports;
    openFile(configuration->window, configuration->path);
}

void registerGrowth()
{
    for (const std::int16_t mmc : kGrowthSheets) {
        for (const int ports : kGrowthPorts)
            benchmark::RegisterBenchmark(("Growth/" + std::to_string(mmc) + "/" + std::to_string(ports)).c_str(),
                                         Growth, mmc, ports)
                ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    OpenConfiguration opened;
    configuration = &opened;
    addAlarmGroupRecords(*gdbWork);
    addNumberedCardRecords(*gdbWork);
    addIpStationRecords(*gdbWork);
    registerSheets();
    for (const std::int16_t mmc : kIpStationSheets)
        registerSheet(mmc, ipStationsOf(mmc));
    registerOverviewViews();
    addCardSheetRecords(*gdbWork);
    registerCardSheets();
    addKeySheetRecords(*gdbWork);
    registerKeySheets();
    addSlotSheetRecords(*gdbWork);
    registerSlotSheets();
    addCosAndSpeedDialRecords(*gdbWork);
    registerCosFeaturePages();
    registerGrowth();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endProgram();
    return 0;
}
