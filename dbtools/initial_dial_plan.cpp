/*
 * Builds a dial plan by walking the applicable port ranges once, appending a record for each port,
 * and then patching the device of one record. Ranges and named ports pass the same test of
 * country, system and version. Each query text is left in the global gsSql. No transaction is
 * opened here, so after a failure the records already added stay unless the caller rolls back, as
 * fillCopy does.
 */
#include "dbtools/initial_dial_plan.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kNamedPortDevice = 209;
constexpr int kLastNamedPortId = 200;
constexpr int kInternalMusicPort = 143;
constexpr int kInternalMusicDevice = 34;
constexpr int kDeviceField = 3;
constexpr int kStartField = 5;
constexpr int kEndField = 6;
constexpr int kIdField = 1;

bool applies(const db::Recordset& row)
{
    return IsApplicable(row.field(QStringLiteral("country")).textOr().trimmed(),
                        row.field(QStringLiteral("System")).textOr().trimmed(),
                        row.field(QStringLiteral("Version")).textOr().trimmed());
}

void addPort(db::Recordset& plan, int port, int device)
{
    plan.addNew();
    plan.setField(0, port);
    plan.setField(1, device);
    plan.setField(2, QString(""));
    plan.setField(3, QString(""));
    plan.update();
}

void addNamedPorts(db::Recordset& plan, db::Recordset& named, int start)
{
    // The same recordset serves every range of device 209, so each walk rewinds it first.
    for (named.moveFirst(); !named.eof(); named.moveNext()) {
        const std::int64_t id = named.field(kIdField).toLong();
        // The id is an offset: start 500 with id 7 gives port 507.
        if (applies(named) && id >= 0 && id <= kLastNamedPortId)
            addPort(plan, start + int(id), kNamedPortDevice);
    }
}

} // namespace

void InitialDialNumberPlan(db::Database& work)
{
    gsSql = QStringLiteral("SELECT * FROM 724");
    const auto plan = work.openRecordset(gsSql);
    gsSql = QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = 724 and id <= 200)");
    const auto named = gdbSheetInfo->openRecordset(gsSql);
    gsSql = QStringLiteral("SELECT * FROM port_info WHERE syskind = 1 ORDER BY start");
    const auto ranges = gdbSheetInfo->openRecordset(gsSql);
    for (; !ranges->eof(); ranges->moveNext()) {
        if (!applies(*ranges))
            continue;
        const int device = int(ranges->field(kDeviceField).toLong());
        const int start = int(ranges->field(kStartField).toLong());
        if (device == kNamedPortDevice) {
            if (!named->eof() || !named->bof())
                addNamedPorts(*plan, *named, start);
            continue;
        }
        const int end = int(ranges->field(kEndField).toLong());
        // Both ends count: 201 to 203 gives three records, and an end below the start gives none.
        for (int port = start; port <= end; ++port)
            addPort(*plan, port, device);
    }
    // This follows the ranges because it only changes a record they added or the table already
    // held; without port 143 nothing happens.
    plan->findFirst(QStringLiteral("port_no = %1").arg(kInternalMusicPort));
    if (!plan->noMatch()) {
        plan->edit();
        plan->setField(1, kInternalMusicDevice);
        plan->update();
    }
}
