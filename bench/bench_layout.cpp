// Laying out and filling the largest sheet of the definitions database (most cells), on a
// configuration with a full 640-port dial number plan. When the definitions hold no layout
// yet, a stand-in MMC 724 layout of 640 labelled rows takes its place.

#include "app/shell_globals.h"
#include "core/dialogs.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/headless_host.h"
#include "sheetdef/lookups.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kPlanPorts = 640;
constexpr int kStandInMmc = 724;
constexpr int kStandInCols = 7;

QString copyBuilt(const QTemporaryDir& dir, const QString& name)
{
    const QString copy = dir.filePath(name);
    if (!QFile::copy(QString(CORV_PROGRAM_DIR) + "/DB_100D/" + name, copy))
        throw std::runtime_error("the built databases are missing: build corv_data first");
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

void fillPlan(db::Database& work)
{
    work.beginTrans();
    work.execute("DELETE * FROM 724");
    auto plan = work.openRecordset("SELECT * FROM 724");
    for (int port = 0; port < kPlanPorts; ++port) {
        plan->addNew();
        plan->setField("port_no", port);
        plan->setField("device", 15);
        plan->setField("tenant1_no", QString::number(1000 + port));
        plan->update();
    }
    work.commitTrans();
}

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

struct Databases {
    Databases()
    {
        gdbSheetInfo = db::Database::open(copyBuilt(dir, "SheetInfo.mdb"));
        gdbWork = db::Database::open(copyBuilt(dir, "D100pInit.mdb"));
        fillPlan(*gdbWork);
        sheet = findLargestSheet(*gdbSheetInfo);
        if (sheet.cells == 0) {
            addStandInLayout(*gdbSheetInfo);
            sheet = findLargestSheet(*gdbSheetInfo);
        }
    }

    QTemporaryDir dir;
    LargestSheet sheet;
};

void BM_DrawAndFillLargestSheet(benchmark::State& state)
{
    static Databases databases;
    dialogs::Script noPrompts; // a message would mean the sheet failed: it throws
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    for (auto _ : state)
        DrawSheet(databases.sheet.mmc, 0, 0);
    gobjSheetHost = nullptr;
    state.SetLabel(QStringLiteral("MMC %1, %2 cells").arg(databases.sheet.mmc).arg(databases.sheet.cells).toStdString());
}
BENCHMARK(BM_DrawAndFillLargestSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
