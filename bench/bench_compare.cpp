// The difference viewer of a verified upload: loading and colouring two copies of the dial
// number plan (724) of 640 records each that differ in every tenth record. Target: under 1 s.

#include "shell_session.h"

#include "app/frmData.h"
#include "app/frmLoad.h"
#include "grid/grid_model.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kRecords = 640;

// Appends the 640 records of one copy. With `changed`, ports 0, 10, ... 630 get 9999 as
// tenant2_no; the plain numbers run only from 2000 to 2639, so each of these 64 records really
// differs.
void writePlan(const QString& path, bool changed)
{
    auto database = db::Database::open(path);
    database->beginTrans();
    auto plan = database->openRecordset("SELECT * FROM 724");
    for (int port = 0; port < kRecords; ++port) {
        plan->addNew();
        plan->setField("port_no", port);
        plan->setField("device", 15);
        plan->setField("tenant1_no", QString::number(1000 + port));
        plan->setField("tenant2_no", changed && port % 10 == 0 ? QStringLiteral("9999") : QString::number(2000 + port));
        plan->update();
    }
    database->commitTrans();
}

void BM_ViewerLoadsAndColours(benchmark::State& state)
{
    ProgramFolder folder;
    const QString work = folder.path() + "/DB_100D/workdb.mdb";
    const QString file = folder.userFile("verified.dpl");
    for (const QString& copy : {work, file}) {
        QFile::copy(folder.path() + "/DB_100D/D100pInit.mdb", copy);
        // QFile::copy carries the template's permissions over, so a read-only template would give
        // copies that writePlan could not fill.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    writePlan(work, false);
    writePlan(file, true);
    // The viewer is handed no paths or table number; these globals are set before it is
    // constructed.
    gdbSheetInfo = db::Database::open(folder.path() + "/DB_100D/SheetInfo.mdb");
    gdbWork = db::Database::open(work);
    gsDbPath = file;
    gnDiffMmc = 724;
    int modified = 0;
    for (auto _ : state) {
        frmData viewer(nullptr);
        // The count, and the viewer's destruction after it, fall inside the timed span.
        modified = int(std::count(viewer.mabWorkMarks.begin(), viewer.mabWorkMarks.end(), MARK_MODIFIED));
    }
    // 640 / 10 = 64 marks are expected, one per changed record.
    if (modified != kRecords / 10)
        state.SkipWithError("the viewer did not find every tenth record modified");
    state.counters["rows"] = kRecords;
    // The global handles would outlive `folder`, whose files they have open.
    gdbWork.reset();
    gdbSheetInfo.reset();
}
BENCHMARK(BM_ViewerLoadsAndColours)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin as QApplication is constructed, so the default must be set
    // before.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
