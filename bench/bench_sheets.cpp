// Opening each sheet of MMC 100-299 and 500-515 that the tree lists and that has a layout, on a
// configuration file with the full 640-port configuration, opened through File / Open:
//   LayoutAndFill/<mmc>  the layout and fill on a headless host, as printing to a file does;
//   RawRead/<mmc>        every field of every record of the sheet's table straight through
//                        SQLite, one prepared statement: the floor under any fill;
//   WindowOpen/<mmc>     the sheet window, opened as from the tree, until its grid has painted.
// Targets: the layout and fill under 20 ms and under ten times the raw read; the window under
// 50 ms. Each reports the rows of its grid or table.

#include "bench_support.h"
#include "full_configuration.h"
#include "shell_session.h"

#include "sheetdef/menu_items.h"
#include "fixture_file.h"
#include "sheetdef/lookups.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"

#include <QMdiSubWindow>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kFirstMmc = 100;
constexpr int kLastMmc = 299;
constexpr int kFirstSystemMmc = 500;
constexpr int kLastSystemMmc = 515;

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
        const bool inRange = (item.MmcNo >= kFirstMmc && item.MmcNo <= kLastMmc)
                             || (item.MmcNo >= kFirstSystemMmc && item.MmcNo <= kLastSystemMmc);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endProgram();
    return 0;
}
