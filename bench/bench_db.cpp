// FindFirst for every key of a 1,000-row table, as the station and port lookups do, and
// dynasets opened with a WHERE per lookup, as GetStationNumberOfPort opens them. A large table
// read whole by a handle opened afresh, as File / Open's read-ahead reads every table, beside
// SQLite stepping through the same rows alone: the difference is what the table cache costs.

#include "db/db.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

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

// 90,000 rows of six fields, as many as every table of a 640-port file together: small numbers,
// Nulls and a few repeated texts.
constexpr int kWholeRows = 90000;

// Made once for both benchmarks.
QString largeTable()
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.mdb"));
    if (QFile::exists(path))
        return path;
    auto db = db::Database::create(path);
    db->execute(QStringLiteral("CREATE TABLE 4001 (port_no SHORT, slot BYTE, cos LONG, ring BYTE, name TEXT(16), extra LONG)"));
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 4001"));
    db->beginTrans();
    for (int row = 0; row < kWholeRows; ++row) {
        rs->addNew();
        rs->setField(0, row % 640);
        rs->setField(1, row % 10);
        rs->setField(2, row);
        rs->setField(3, (row % 7) ? db::Value(255) : db::Value());
        rs->setField(4, QStringLiteral("ST%1").arg(row % 50));
        rs->update();
    }
    db->commitTrans();
    return path;
}

void BM_ReadLargeTableWhole(benchmark::State& state)
{
    const QString path = largeTable();
    double heldMb = 0;
    for (auto _ : state) {
        auto db = db::Database::open(path);
        const size_t before = mallinfo2().uordblks;
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 4001"));
        heldMb = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(rs->eof());
    }
    state.counters["heap_mb"] = heldMb;   // what the handle holds once the table is read
    state.SetItemsProcessed(state.iterations() * kWholeRows);
}
BENCHMARK(BM_ReadLargeTableWhole)->Unit(benchmark::kMillisecond);

void BM_StepLargeTableInSqlite(benchmark::State& state)
{
    const QString path = largeTable();
    for (auto _ : state) {
        sqlite3* conn = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &conn, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(conn, "SELECT rowid, * FROM \"4001\"", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 7; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(conn);
    }
    state.SetItemsProcessed(state.iterations() * kWholeRows);
}
BENCHMARK(BM_StepLargeTableInSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
