#pragma once
// What the benchmarks over the built databases share: writable copies of the definitions and
// the newest template open as gdbSheetInfo and gdbWork, a full dial number plan, and a sheet
// laid out and filled over and over on a headless host.

#include "core/dialogs.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/headless_host.h"
#include "shellstate/shell_globals.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

inline constexpr int kPlanPorts = 640;

// Copies of the built definitions and newest template in a folder of their own, open as
// gdbSheetInfo and gdbWork while this lives.
class BuiltDatabases {
public:
    BuiltDatabases()
    {
        gdbSheetInfo = db::Database::open(copyBuilt("SheetInfo.mdb"));
        gdbWork = db::Database::open(copyBuilt("D100pInit.mdb"));
    }

private:
    QString copyBuilt(const QString& name) const
    {
        const QString copy = dir_.filePath(name);
        if (!QFile::copy(QString(CORV_PROGRAM_DIR) + "/DB_100D/" + name, copy))
            throw std::runtime_error("the built databases are missing: build corv_data first");
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    QTemporaryDir dir_;
};

// The station number of a port in the plan fillDialPlan writes.
inline QString stationOf(int port)
{
    return QString::number(1000 + port);
}

// Replaces the dial number plan: every port a single-line station of tenant 1.
inline void fillDialPlan(db::Database& work)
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

// Lays out and fills the sheet once per iteration, as printing it to a file does. Returns the
// rows of the grid it filled.
inline int drawSheetEachIteration(benchmark::State& state, std::int16_t mmc)
{
    dialogs::Script noPrompts; // a message would mean the sheet failed: it throws
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    for (auto _ : state)
        DrawSheet(mmc, 0, 0);
    gobjSheetHost = nullptr;
    return host.grdForm().Rows();
}
