// Laying out and filling each sheet of MMC 100-125 on a configuration with a full 640-port dial
// number plan: every port a station of both tenants, and a record in each sheet's table for
// every port (three for the alarms, ten entries for the lists). Target: under 20 ms a sheet.

#include "bench_support.h"

#include <functional>

namespace {

// The index is port % 4, so the array must keep four entries; port 5 takes entry 1, which is 15.
constexpr int kDevices[] = {20, 15, 26, 0};   // keysets and single-line stations, by turns

// Appends perPort records for each port through one recordset. The port goes into field 0 before
// the callback runs between addNew and update, so the callback only has to set the remaining
// fields; index runs from 0 to perPort - 1.
void addRecords(db::Database& work, const QString& table, int perPort,
                const std::function<void(db::Recordset&, int port, int index)>& fields)
{
    auto rows = work.openRecordset("SELECT * FROM " + table);
    for (int port = 0; port < kPlanPorts; ++port) {
        for (int index = 0; index < perPort; ++index) {
            rows->addNew();
            rows->setField(0, port);
            fields(*rows, port, index);
            rows->update();
        }
    }
}

void fillConfiguration(db::Database& work)
{
    // One transaction spans the deletes and all the fills, so they are committed together instead
    // of record by record.
    work.beginTrans();
    // Each table filled below is emptied here first; one left out of this list would keep its old
    // records beside the new ones.
    for (const char* table : {"724", "100", "102", "103", "104", "108", "109", "110", "111", "112", "114", "115",
                              "119", "120", "121", "122", "125", "303", "105", "117", "118", "606", "611", "612"})
        work.execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table)));
    // Port 5 gets 1005 and 3005. With 640 ports the ranges end at 1639 and 3639, so no number
    // occurs twice.
    addRecords(work, "724", 1, [](db::Recordset& r, int port, int) {
        r.setField("device", kDevices[port % 4]);
        r.setField("tenant1_no", QString::number(1000 + port));
        r.setField("tenant2_no", QString::number(3000 + port));
    });
    // Field 1 is set by position, which lets one lambda serve tables without naming their columns.
    const auto oneCode = [](db::Recordset& r, int port, int) { r.setField(1, port % 2); };
    for (const char* table : {"100", "103", "109", "110", "111", "114", "119", "120", "121", "122", "125"})
        addRecords(work, table, 1, oneCode);
    // The modulo wraps the last port, 639, to port 0, so each target is an existing port and never
    // the port itself.
    addRecords(work, "102", 1, [](db::Recordset& r, int port, int) {
        r.setField("forward_type", 1);
        r.setField("all_port", (port + 1) % kPlanPorts);
    });
    addRecords(work, "104", 1, [](db::Recordset& r, int port, int) { r.setField("name", "Name " + QString::number(port)); });
    addRecords(work, "108", 1, [](db::Recordset& r, int port, int) {
        r.setField("device", kDevices[port % 4]);
        r.setField("secretary_port", (port + 1) % kPlanPorts);
    });
    addRecords(work, "112", 3, [](db::Recordset& r, int, int alarm) { r.setField("alarm_no", alarm); });
    // Values run from 0 to 20 and then repeat: port 21 has 0 again.
    addRecords(work, "115", 1, [](db::Recordset& r, int port, int) { r.setField("msg_no", port % 21); });
    addRecords(work, "303", 1, [](db::Recordset&, int, int) {});
    addRecords(work, "606", 1, [](db::Recordset& r, int, int) { r.setField(1, 1); });
    for (const char* table : {"611", "612"})
        addRecords(work, table, 1, [](db::Recordset& r, int, int) { r.setField("status", 1); });
    // The stored entry_cnt equals the perPort argument; change both together.
    addRecords(work, "105", 10, [](db::Recordset& r, int, int entry) {
        r.setField("entry_cnt", 10);
        r.setField("spd_no", entry);
        r.setField("dest_port", entry);
    });
    addRecords(work, "117", 10, [](db::Recordset& r, int, int message) { r.setField("msg_no", message); });
    addRecords(work, "118", 5, [](db::Recordset& r, int, int group) {
        r.setField("grp_no", group);
        r.setField("member1_port", group);
    });
    work.commitTrans();
}

struct Databases : BuiltDatabases {
    Databases() { fillConfiguration(*gdbWork); }
};

void BM_DrawAndFillSheet(benchmark::State& state)
{
    // Static, so the fill happens once, on the first call and ahead of the measured drawing, and
    // all sheets share it.
    static Databases databases;
    const auto mmc = std::int16_t(state.range(0));
    const int rows = drawSheetEachIteration(state, mmc);
    state.SetLabel(QStringLiteral("MMC %1, %2 rows").arg(mmc).arg(rows).toStdString());
}
BENCHMARK(BM_DrawAndFillSheet)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("mmc")
    ->Args({100})->Args({101})->Args({102})->Args({103})->Args({104})->Args({105})->Args({108})
    ->Args({109})->Args({110})->Args({111})->Args({112})->Args({114})->Args({115})->Args({117})
    ->Args({118})->Args({119})->Args({120})->Args({121})->Args({122})->Args({125});

}  // namespace

BENCHMARK_MAIN();
