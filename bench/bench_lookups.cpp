// Text and station lookups in batches of 10,000, as a sheet fill makes them: the texts of
// captions and code lists, and the station numbers of a 640-port dial number plan.

#include "app/shell_globals.h"
#include "sheetdef/lookups.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kBatch = 10000;
constexpr int kPlanPorts = 640;

QString stationOf(int port)
{
    return QString::number(1000 + port);
}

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
        plan->setField("tenant1_no", stationOf(port));
        plan->update();
    }
    work.commitTrans();
}

// The databases of one benchmark run, opened once.
struct Databases {
    Databases()
    {
        gdbSheetInfo = db::Database::open(copyBuilt(dir, "SheetInfo.mdb"));
        gdbWork = db::Database::open(copyBuilt(dir, "D100pInit.mdb"));
        fillPlan(*gdbWork);
        auto texts = gdbSheetInfo->openRecordset("SELECT * FROM lang_table");
        for (; !texts->eof(); texts->moveNext())
            textIds.push_back(std::int16_t(texts->field(0).toLong()));
        if (textIds.empty())
            throw std::runtime_error("lang_table holds no texts");
    }

    QTemporaryDir dir;
    std::vector<std::int16_t> textIds;
};

Databases& databases()
{
    static Databases open;
    return open;
}

void BM_LoadTitleString(benchmark::State& state)
{
    const std::vector<std::int16_t>& ids = databases().textIds;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(LoadTitleString(ids[i % ids.size()]));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LoadTitleString)->Unit(benchmark::kMillisecond);

void BM_StationNumberOfPort(benchmark::State& state)
{
    databases();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(GetStationNumberOfPort(std::int16_t((i * 37) % kPlanPorts), 0));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StationNumberOfPort)->Unit(benchmark::kMillisecond);

void BM_PortOfStationNumber(benchmark::State& state)
{
    databases();
    std::vector<QString> stations;
    for (int port = 0; port < kPlanPorts; ++port)
        stations.push_back(stationOf(port));
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(GetPortOfStationNumber(stations[(i * 37) % kPlanPorts], 0));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PortOfStationNumber)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
