// Opening each sheet of MMC 100-299, 300-309, 408, 500-515 and 707-713 that the tree lists and that has a layout, on a
// configuration file with the full 640-port configuration, opened through File / Open:
//   LayoutAndFill/<mmc>  the layout and fill on a headless host, as printing to a file does;
//   RawRead/<mmc>        every field of every record of the sheet's table straight through
//                        SQLite, one prepared statement: the floor under any fill;
//   WindowOpen/<mmc>     the sheet window, opened as from the tree, until its grid has painted.
// Besides, LayoutAndFill of the dial number plan (724) page by page and of the card sheets 727,
// 736 and 737, with a 16-port card and ten card versions added to the file, and of the three pages
// of the dial code sheet (709, 7091, 7092) as its page selector fills them.
// Targets: the layout and fill under 20 ms and under ten times the raw read; the window under
// 50 ms. Each reports the rows of its grid or table.

#include "bench_support.h"
#include "full_configuration.h"
#include "shell_session.h"

#include "sheetdef/menu_items.h"
#include "fixture_file.h"
#include "sheetdef/lookups.h"
#include "sheetdef/fill_dispatch.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"

#include <QMdiSubWindow>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

namespace {

struct MmcSpan {
    int first;
    int last;
};
const MmcSpan kBenchedSpans[] = {{100, 299}, {300, 309}, {408, 408}, {500, 515}, {707, 713}};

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

void LayoutAndFill(benchmark::State& state, TMenuItem item)
{
    state.counters["rows"] = drawSheetEachIteration(state, item.MmcNo);
}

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

struct SqliteHandle {
    explicit SqliteHandle(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the configuration file");
    }
    ~SqliteHandle() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

void RawRead(benchmark::State& state, TMenuItem item)
{
    SqliteHandle file(configuration->path);
    const QByteArray sql = "SELECT * FROM \"" + QByteArray::number(item.MmcNo) + "\"";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(file.db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(file.db));
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        std::size_t sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                sum += readColumn(statement, column);
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(statement);
    state.counters["rows"] = rows;
}

void closeSheet(frmChild& sheet)
{
    gbSheetModified = 0;
    sheet.parentWidget()->close();
    QApplication::processEvents();
}

// The tree's open of the item, until the grid of the new window has painted.
void WindowOpen(benchmark::State& state, TMenuItem item)
{
    dialogs::Script noPrompts;   // a message would mean the sheet failed: it throws
    PaintWatch& paints = configuration->paints;
    int rows = 0;
    for (auto _ : state) {
        paints.forget();
        const auto start = std::chrono::steady_clock::now();
        gsSelectedItem = QString::number(item.Index);
        OpenMmcSheet();
        frmChild* sheet = ActiveSheetWindow();
        if (!sheet || !paints.waitForPaint(sheet->grdFormView()->viewport())) {
            state.SkipWithError("the sheet window did not show");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rows = sheet->grdForm().Rows();
        closeSheet(*sheet);
    }
    state.counters["rows"] = rows;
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

constexpr std::int16_t kPlanSheet = 724;
constexpr int kPlanPages = 12;

void PlanPage(benchmark::State& state, int page)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(kPlanSheet, 0, 0);
    for (auto _ : state)
        FillSheet(kPlanSheet, 0, std::int16_t(page));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

// The page selector of the dial code sheet switches the MMC number with the page.
constexpr std::int16_t kDialCodePages[] = {709, 7091, 7092};

void DialCodePage(benchmark::State& state, int page)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(kDialCodePages[0], 0, 0);
    for (auto _ : state)
        FillSheet(kDialCodePages[page], 0, std::int16_t(page));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

void registerCardSheets()
{
    for (int page = 0; page < 3; ++page)
        benchmark::RegisterBenchmark(("LayoutAndFill/709/page" + std::to_string(page)).c_str(), DialCodePage, page)
            ->Unit(benchmark::kMillisecond);
    for (int page = 0; page < kPlanPages; ++page)
        benchmark::RegisterBenchmark(("LayoutAndFill/724/page" + std::to_string(page)).c_str(), PlanPage, page)
            ->Unit(benchmark::kMillisecond);
    std::set<int> registered;
    for (const TMenuItem& item : gaMenuItems) {
        const bool cardSheet = item.MmcNo == 727 || item.MmcNo == 736 || item.MmcNo == 737;
        if (cardSheet && registered.insert(item.MmcNo).second)
            benchmark::RegisterBenchmark(("LayoutAndFill/" + std::to_string(item.MmcNo)).c_str(), LayoutAndFill, item)
                ->Unit(benchmark::kMillisecond);
    }
}

void registerSheets()
{
    for (const TMenuItem& item : sheetsOfTheTree()) {
        const std::string mmc = std::to_string(item.MmcNo);
        benchmark::RegisterBenchmark(("LayoutAndFill/" + mmc).c_str(), LayoutAndFill, item)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RawRead/" + mmc).c_str(), RawRead, item)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WindowOpen/" + mmc).c_str(), WindowOpen, item)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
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
    registerSheets();
    addCardSheetRecords(*gdbWork);
    registerCardSheets();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endProgram();
    return 0;
}
