// FindFirst for every key of a 1,000-row table, as the station and port lookups do, and
// dynasets opened with a WHERE per lookup, as GetStationNumberOfPort opens them.

#include "db/db.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;
constexpr int kPlanPorts = 640;
constexpr int kBatch = 10000;

std::shared_ptr<db::Database> makeDialPlan(const QTemporaryDir& dir, int rows = kRows)
{
    auto db = db::Database::create(dir.filePath(QStringLiteral("bench.mdb")));
    db->execute(QStringLiteral("CREATE TABLE 724 (port_no SHORT, device BYTE, tenant1_no TEXT(10), tenant2_no TEXT(10))"));
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
    db->beginTrans();
    for (int port = 0; port < rows; ++port) {
        rs->addNew();
        rs->setField(0, port);
        rs->setField(1, 1);
        rs->setField(2, QString::number(2000 + port));
        rs->update();
    }
    db->commitTrans();
    return db;
}

void BM_FindFirstEveryKey(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = makeDialPlan(dir);
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
    for (auto _ : state) {
        for (int port = 0; port < kRows; ++port) {
            rs->findFirst(QStringLiteral("port_no = %1").arg(port));
            benchmark::DoNotOptimize(rs->field(2));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FindFirstEveryKey)->Unit(benchmark::kMillisecond);

// The same with a text key, opening a dynaset per lookup as GetPortOfStationNumber does.
void BM_OpenAndFindByStationNumber(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = makeDialPlan(dir);
    for (auto _ : state) {
        for (int port = 0; port < kRows; port += 10) {
            auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
            rs->findFirst(QStringLiteral("tenant1_no = ") + db::quote(QString::number(2000 + port)));
            benchmark::DoNotOptimize(rs->field(0));
        }
    }
    state.SetItemsProcessed(state.iterations() * (kRows / 10));
}
BENCHMARK(BM_OpenAndFindByStationNumber)->Unit(benchmark::kMillisecond);

// 10,000 dynasets opened with a WHERE on a 640-row table, one field read from each.
void BM_OpenWhereAndReadField(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = makeDialPlan(dir, kPlanPorts);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            const int port = (i * 37) % kPlanPorts;
            auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = %1").arg(port));
            benchmark::DoNotOptimize(rs->field(2));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_OpenWhereAndReadField)->Unit(benchmark::kMillisecond);

// A downloaded table stored as the decoder stores it: emptied, then 640 rows added through a
// dynaset, in one transaction.
void BM_ReplaceTableRows(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = makeDialPlan(dir, kPlanPorts);
    for (auto _ : state) {
        db->beginTrans();
        db->execute(QStringLiteral("DELETE * FROM 724"));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
        for (int port = 0; port < kPlanPorts; ++port) {
            rs->addNew();
            rs->setField(0, port);
            rs->setField(1, 1);
            rs->setField(2, QString::number(2000 + port));
            rs->setField(3, QString::number(3000 + port));
            rs->update();
        }
        db->commitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kPlanPorts);
}
BENCHMARK(BM_ReplaceTableRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
