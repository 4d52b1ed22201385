// Laying out and filling the largest sheet of the definitions database (most cells), on a
// configuration with a full 640-port dial number plan. When the definitions hold no layout
// yet, a stand-in MMC 724 layout of 640 labelled rows takes its place.

#include "bench_support.h"

#include "sheetdef/lookups.h"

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

}  // namespace

BENCHMARK_MAIN();
