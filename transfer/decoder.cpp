#include "transfer/decoder.h"

#include "link/link.h"
#include "link/link_globals.h"
#include "shellstate/shell_globals.h"
#include "transfer/message_map.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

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

// The device of each port in the port table: that of its first record in port order.
std::map<std::int64_t, db::Value> portDevices()
{
    std::map<std::int64_t, db::Value> devices;
    auto ports = openWork(QStringLiteral("SELECT * FROM 8061 ORDER BY port_no"));
    for (; !ports->eof(); ports->moveNext()) {
        const db::Value port = ports->field(QStringLiteral("port_no"));
        if (!port.isNull())
            devices.emplace(port.toLong(), ports->field(kDeviceField));
    }
    return devices;
}

struct PortRange {
    std::int64_t start;
    std::int64_t end;
    db::Value device;
};

// The port ranges of the definitions, in their table's order: the first holding a port names
// its device.
std::vector<PortRange> portRanges()
{
    std::vector<PortRange> ranges;
    gsSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = 1)");
    auto rows = gdbSheetInfo->openRecordset(gsSql);
    for (; !rows->eof(); rows->moveNext()) {
        const db::Value start = rows->field(QStringLiteral("start"));
        const db::Value end = rows->field(QStringLiteral("end"));
        if (!start.isNull() && !end.isNull())
            ranges.push_back({start.toLong(), end.toLong(), rows->field(kPortRangeDeviceField)});
    }
    return ranges;
}

db::Value rangeDevice(const std::vector<PortRange>& ranges, std::int64_t port)
{
    for (const PortRange& range : ranges) {
        if (range.start <= port && range.end >= port)
            return range.device;
    }
    return db::Value(kNoDevice);
}

// The device of each dial-plan port: from the port table, else from the first port range of
// the definitions that holds the port, else none. Both are read once: the plan has a row for
// every port, and a search of both for each row scanned them port after port.
void deriveDialPlanDevices()
{
    const std::vector<PortRange> ranges = portRanges();
    auto plan = openWork(QStringLiteral("SELECT * FROM 724 ORDER BY port_no"));
    const std::map<std::int64_t, db::Value> devices = portDevices();
    for (; !plan->eof(); plan->moveNext()) {
        tryStep([&] {
            const std::int64_t port = plan->field(0).toLong();
            const auto device = devices.find(port);
            plan->edit();
            plan->setField(kDeviceField, device != devices.end() ? device->second : rangeDevice(ranges, port));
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
