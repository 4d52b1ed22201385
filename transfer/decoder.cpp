#include "transfer/decoder.h"

#include "link/link.h"
#include "link/link_globals.h"
#include "shellstate/shell_globals.h"
#include "transfer/message_map.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::int16_t kSystemInformation = 20000;
constexpr std::int16_t kDialPlan = 724;
constexpr std::int16_t kCards = 806;
// The login reply's record has three fields fewer than bytes (its passcode takes four).
constexpr int kSystemInformationSpare = 3;
constexpr int kCardField = 2;
constexpr int kMultiPortCard = 45;
constexpr int kMultiPortCardKeptAs = 254;
constexpr int kDeviceField = 1;
constexpr int kPortRangeDeviceField = 3;
constexpr int kNoDevice = 255;

template <typename Step>
void tryStep(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

std::unique_ptr<db::Recordset> openWork(const QString& sql)
{
    gsSql = sql;
    return gdbWork->openRecordset(gsSql);
}

// A multi-port card whose port 0 is a device of type 15 or 18 is kept as 254.
void markMultiPortCard(TableRecord& card, db::Recordset* ports)
{
    if (!ports || card.field(kCardField).longOr(-1) != kMultiPortCard)
        return;
    ports->findFirst(QStringLiteral("cabinet = %1 AND slot = %2 AND port = 0")
                         .arg(card.field(0).toLong())
                         .arg(card.field(1).toLong()));
    if (ports->noMatch())
        return;
    const std::int64_t device = ports->field(kDeviceField).longOr(-1);
    if (device == 18 || device == 15)
        card.setField(kCardField, kMultiPortCardKeptAs);
}

// The device of each dial-plan port: from the port table, else from the first port range of
// the definitions that holds the port, else none.
void deriveDialPlanDevices()
{
    gsSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = 1)");
    auto ranges = gdbSheetInfo->openRecordset(gsSql);
    auto plan = openWork(QStringLiteral("SELECT * FROM 724 ORDER BY port_no"));
    auto ports = openWork(QStringLiteral("SELECT * FROM 8061 ORDER BY port_no"));
    for (; !plan->eof(); plan->moveNext()) {
        tryStep([&] {
            const std::int64_t port = plan->field(0).toLong();
            ports->findFirst(QStringLiteral("port_no =%1").arg(port));
            plan->edit();
            if (!ports->noMatch()) {
                plan->setField(kDeviceField, ports->field(kDeviceField));
            } else {
                ranges->findFirst(QStringLiteral("start <= %1 and end >= %1").arg(port));
                plan->setField(kDeviceField, ranges->noMatch() ? db::Value(kNoDevice)
                                                               : ranges->field(kPortRangeDeviceField));
            }
            plan->update();
        });
        if (plan->editPending())
            plan->cancelUpdate();
    }
}

void writeRecords(db::Recordset& rows, const MessageMap& map, ReceivedBytes data, int records)
{
    std::unique_ptr<db::Recordset> ports;
    if (map.table == kCards)
        tryStep([&] { ports = openWork(QStringLiteral("SELECT * FROM 8061 ORDER BY port_no")); });
    const WireContext context = CurrentWireContext();
    RecordsetRecord record(rows);
    int position = 0;
    for (int i = 0; i < records; ++i) {
        tryStep([&] { rows.addNew(); });
        position = DecodeRecord(map, record, data, position, context);
        if (map.table == kCards)
            tryStep([&] { markMultiPortCard(record, ports.get()); });
        tryStep([&] { rows.update(); });
        if (rows.editPending())
            rows.cancelUpdate();
    }
}

void replaceTable(const MessageMap& map, ReceivedBytes data)
{
    const QString table = QString::number(map.table);
    auto rows = openWork(QStringLiteral("SELECT * FROM ") + table);
    if (!rows->eof())
        gdbWork->execute(QStringLiteral("DELETE * FROM ") + table);
    const int records = map.recordSize > 0 ? int(data.size()) / map.recordSize : 0;
    if (records < 1)
        return;
    writeRecords(*rows, map, data, records);
    if (map.table == kDialPlan)
        tryStep(deriveDialPlanDevices);
}

// A full disk is named as the reason the reply stays out of the file.
void noteStoreFailure(const db::Error& error)
{
    if (error.number() == db::kErrDiskFull)
        SetReplyNotStoredText(kTextReplyNotStoredDiskFull);
}

} // namespace

bool StoreReceivedMessageData(std::int16_t msgId, std::int32_t byteCount)
{
    if (!gdbWork)
        return true;
    std::optional<MessageMap> map = FindMessageMap(msgId);
    if (!map)
        return true;
    const auto count = std::size_t(std::clamp<std::int64_t>(byteCount, 0, std::int64_t(gaReceiveData.size())));
    const ReceivedBytes data(gaReceiveData.data(), count);
    if (map->table == kSystemInformation) {
        map->fieldCount = int(count) - kSystemInformationSpare;
        map->recordSize = int(count);
    }
    db::Database& work = *gdbWork;
    SetReplyNotStoredText(kTextReplyNotStored);
    try {
        work.beginTrans();
    } catch (const db::Error& error) {
        noteStoreFailure(error);
        return false;
    } catch (const std::exception&) {
        return false;
    }
    try {
        replaceTable(*map, data);
        work.commitTrans();
        return true;
    } catch (const db::Error& error) {
        tryStep([&work] { work.rollback(); });
        noteStoreFailure(error);
        // A table the file lacks is nothing to write; anything else kept the reply out.
        return error.number() == db::kErrCannotOpenTable;
    } catch (const std::exception&) {
        tryStep([&work] { work.rollback(); });
        return false;
    }
}
