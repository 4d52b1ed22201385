// Laying out and filling the largest sheet of the definitions database (most cells), on a
// configuration with a full 640-port dial number plan. When the definitions hold no layout
// yet, a stand-in MMC 724 layout of 640 labelled rows takes its place.
//
// PrintToFile/<mmc>: the section of each MMC of 100-225 that the print list holds, printed to
// a file on the full 640-port configuration: layout, the fill of every tenant and group, the
// text. Reports the fills of a section and the time per fill (target: 20 ms, a sheet's open).
// A section of a station list (105, 117, 118) fills each station's page: its time grows with
// the plan, its time per fill does not.

#include "bench_support.h"
#include "full_configuration.h"

#include "print/file_print.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr int kStandInMmc = 724;
constexpr int kStandInCols = 7;

void addMasks(db::Recordset& row)
{
    row.setField("country", QString(64, u'1'));
    row.setField("System", QString(38, u'0') + "1");
    row.setField("Version", "0010000175");
}

void addStandInLayout(db::Database& definitions)
{
    definitions.beginTrans();
    auto layout = definitions.openRecordset("SELECT * FROM sheet_draw");
    layout->addNew();
    layout->setField("mmc_no", kStandInMmc);
    layout->setField("selectors", "11");
    layout->setField("fixed_cols", 1);
    layout->setField("fixed_rows", 1);
    layout->setField("col_count", kStandInCols);
    layout->setField("row_count", kPlanPorts + 1);
    layout->setField("merge_str", "0");
    layout->setField("sort_col", 0);
    layout->setField("height0", 400);
    addMasks(*layout);
    layout->update();
    auto texts = definitions.openRecordset("SELECT * FROM mmc_text");
    for (int id = 0; id < kStandInCols + kPlanPorts; ++id) {
        texts->addNew();
        texts->setField("mmc_no", kStandInMmc);
        texts->setField("text_id", id);
        texts->setField("english", "Text " + QString::number(id));
        addMasks(*texts);
        texts->update();
    }
    definitions.commitTrans();
}

struct LargestSheet {
    std::int16_t mmc = 0;
    long cells = 0;
};

LargestSheet findLargestSheet(db::Database& definitions)
{
    LargestSheet largest;
    auto layouts = definitions.openRecordset("SELECT * FROM sheet_draw");
    for (; !layouts->eof(); layouts->moveNext()) {
        const db::Value cols = layouts->field("col_count");
        const db::Value rows = layouts->field("row_count");
        if (cols.isNull() || rows.isNull() || !RowApplies(*layouts))
            continue;
        const long cells = long(cols.toLong()) * long(rows.toLong());
        if (cells > largest.cells)
            largest = {std::int16_t(layouts->field("mmc_no").toLong()), cells};
    }
    return largest;
}

struct Databases : BuiltDatabases {
    Databases()
    {
        fillDialPlan(*gdbWork);
        sheet = findLargestSheet(*gdbSheetInfo);
        if (sheet.cells == 0) {
            addStandInLayout(*gdbSheetInfo);
            sheet = findLargestSheet(*gdbSheetInfo);
        }
    }

    LargestSheet sheet;
};

void BM_DrawAndFillLargestSheet(benchmark::State& state)
{
    static Databases databases;
    drawSheetEachIteration(state, databases.sheet.mmc);
    state.SetLabel(QStringLiteral("MMC %1, %2 cells").arg(databases.sheet.mmc).arg(databases.sheet.cells).toStdString());
}
BENCHMARK(BM_DrawAndFillLargestSheet)->Unit(benchmark::kMillisecond);

// ---- print to file --------------------------------------------------------------------------

constexpr int kRanges = int(SheetRange::Other) + 1;
std::array<SheetProcedures, kRanges> builtProcedures;
int fillCount = 0;

template <int Range>
void CountedFill(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    ++fillCount;
    builtProcedures[Range].fill(mmc, index1, index2);
}

template <std::size_t... R>
void CountFills(std::index_sequence<R...>)
{
    ((builtProcedures[R] = RegisteredSheetProcedures(SheetRange(R)),
      RegisterSheetProcedures(SheetRange(R), CountedFill<int(R)>, builtProcedures[R].save)),
     ...);
}

bool hasLayout(std::int16_t mmc)
{
    auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw");
    return FindFirstApplicable(*layouts, "mmc_no = " + QString::number(mmc));
}

struct PrintDatabases : BuiltDatabases {
    PrintDatabases()
    {
        full_configuration::write(*gdbWork);
        sheetInfo = gdbSheetInfo;
        work = gdbWork;
        CountFills(std::make_index_sequence<kRanges>{});
        std::vector<TMenuItem> list;
        BuildMenuItemList(kMenuPrint, list);
        for (const TMenuItem& item : list)
            if (item.MmcNo >= 100 && item.MmcNo <= 225 && hasLayout(item.MmcNo))
                sections.push_back(item);
    }

    // The largest-sheet benchmark points the globals at its own copies.
    void use() const
    {
        gdbSheetInfo = sheetInfo;
        gdbWork = work;
    }

    std::shared_ptr<db::Database> sheetInfo;
    std::shared_ptr<db::Database> work;
    std::vector<TMenuItem> sections;
    QTemporaryDir output;
};

void PrintToFile(benchmark::State& state, const PrintDatabases* databases, TMenuItem item)
{
    databases->use();
    dialogs::Script noPrompts; // a message would mean the section failed: it throws
    OpenFilePrint(*gdbWork, *gdbSheetInfo, 0, databases->output.filePath("Database_100D.txt"));
    fillCount = 0;
    for (auto _ : state)
        PrintMmcToFile(item.MmcNo, item.Text);
    CloseFilePrint();
    const double fills = double(fillCount) / double(state.iterations());
    state.counters["fills"] = fills;
    state.counters["time_per_fill"] =
        benchmark::Counter(fills, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const PrintDatabases printDatabases;
    for (const TMenuItem& item : printDatabases.sections)
        benchmark::RegisterBenchmark(("PrintToFile/" + std::to_string(item.MmcNo)).c_str(), PrintToFile,
                                     &printDatabases, item)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
