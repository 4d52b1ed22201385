/*
 * Holds the table of what each configuration version changes and carries out one version's entry
 * on the caller's file. An entry pairs a list of Change functions, which edit the database, with
 * the log lines that describe them; the two lists are independent and need not match in length.
 * The small factories recreate, addTenantRecord and copySetFields build Change objects that do
 * nothing until runVersion calls them. The three public routines all lead to runVersion, which
 * logs the heading, runs the changes in listed order and then logs the items. Nothing is caught
 * here, so a raised error leaves the remaining changes and the item lines undone.
 */
#include "dbtools/upgrade_steps.h"

#include "dbtools/conversion_log.h"
#include "dbtools/table_recreation.h"
#include "sheetdef/conversions.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

using Change = std::function<void(db::Database&)>;

Change recreate(std::int16_t table, std::uint8_t last)
{
    // Copying always starts at field 0, and `last` is included: recreate(890, 2) keeps fields 0, 1
    // and 2. Fields above `last` are not written for the old records, so a `last` that is too low
    // loses stored values.
    return [table, last](db::Database& file) { RecreateTableFromTemplate(file, table, 0, last); };
}

// A line of the log's item list; a note stands on the next line, and the note of one item
// leaves an empty line after it.
struct LogItem {
    const char* text;
    const char* note = nullptr;
    bool noteEndsLine = false;
};

QString itemLine(const LogItem& item)
{
    // An item with a note becomes two lines, the text indented by two blanks and the note by
    // seven. The line end after the final part is left to runVersion; noteEndsLine adds one more,
    // which produces the empty line.
    QString line = QStringLiteral("  ") + QString::fromLatin1(item.text) + kLineEnd;
    if (item.note) {
        line += QStringLiteral("       ") + QString::fromLatin1(item.note);
        if (item.noteEndsLine)
            line += kLineEnd;
    }
    return line;
}

// 1.01: the user ID of the WLAN stations (846 field 17) takes four characters at most.
void shortenUserIds(db::Database& file)
{
    constexpr int kUserIdField = 17;
    constexpr int kUserIdLength = 4;
    gsSql = QStringLiteral("SELECT * FROM 846 ORDER BY port_no");
    const auto stations = file.openRecordset(gsSql);
    for (; !stations->eof(); stations->moveNext()) {
        const db::Value userId = stations->field(kUserIdField);
        // Null and texts of up to four characters are left unedited; "12345" would be stored as
        // "1234".
        if (userId.isNull() || userId.toText().size() <= kUserIdLength)
            continue;
        stations->edit();
        stations->setField(kUserIdField, userId.toText().left(kUserIdLength));
        stations->update();
    }
    stations->close();
}

// Adds the record (tenant, key, value, 255) to each tenant of `table` that has records but
// none with this key. Our tables 210 and 501 end with the value: the trailing 255 is written
// only where the table has a field for it.
Change addTenantRecord(const char* table, const char* keyField, std::int16_t key, std::int16_t value)
{
    // The lambda copies the two char pointers, not their text, so callers must pass strings that
    // outlive it, such as the literals in the version table.
    return [=](db::Database& file) {
        for (const std::int16_t tenant : {0, 1}) {
            gsSql = QStringLiteral("SELECT * FROM %1 WHERE tenant_no = %2").arg(QLatin1String(table)).arg(tenant);
            const auto records = file.openRecordset(gsSql);
            // A tenant without records gets none, so the step does not start a list for a tenant
            // that has no entries.
            if (records->eof())
                continue;
            records->findFirst(QStringLiteral("%1 = %2").arg(QLatin1String(keyField)).arg(key));
            // An existing key keeps its stored value and is not added a second time.
            if (!records->noMatch())
                continue;
            const std::array<db::Value, 4> fields = {tenant, key, value, 255};
            records->addNew();
            // The smaller of the two counts decides: a table with three fields takes tenant, key
            // and value, and a wider one takes 255 as well, with later fields left unset. For item
            // 69 of tenant 1 in table 210 the values start 1, 69, 0.
            for (int field = 0; field < std::min(int(fields.size()), records->fieldCount()); ++field)
                records->setField(field, fields[field]);
            records->update();
        }
    };
}

// 1.05: values moved into the wider fields of the new layout, where they are set (neither
// Null nor 255).
Change copySetFields(const char* table, std::vector<std::pair<int, int>> moves)
{
    // `moves` is captured by copy because the function is called long after copySetFields has
    // returned.
    return [=](db::Database& file) {
        constexpr std::int64_t kUnset = 255;
        gsSql = QStringLiteral("SELECT * FROM ") + QLatin1String(table);
        const auto records = file.openRecordset(gsSql);
        for (; !records->eof(); records->moveNext()) {
            for (const auto& [from, to] : moves) {
                const db::Value value = records->field(from);
                // An unset source leaves the target field as the table's re-creation left it. With
                // the move {1, 4}, a 12 in field 1 is also stored in field 4, while a 255 is
                // passed over; the source field is not cleared in either case.
                if (value.isNull() || value.toLong() == kUnset)
                    continue;
                records->edit();
                records->setField(to, value);
                records->update();
            }
        }
        records->close();
    };
}

// 1.07: ports 232-239 become the mobile extensions 0-7, in the dial number plan without
// station numbers. Ports without a record are skipped.
void makeMobileExtensions(db::Database& file)
{
    // The tables 724 and 8061 are handled one after the other and independently, so a port with a
    // record in just one of them is still changed there.
    constexpr int kFirstPort = 232;
    constexpr int kLastPort = 239;
    constexpr int kMobileExtension = 79;
    gsSql = QStringLiteral("SELECT * FROM 724");
    const auto plan = file.openRecordset(gsSql);
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        plan->findFirst(QStringLiteral("port_no = %1").arg(port));
        if (plan->noMatch())
            continue;
        plan->edit();
        plan->setField(1, kMobileExtension);
        plan->setField(2, QString(""));
        plan->setField(3, QString(""));
        plan->update();
    }
    plan->close();
    gsSql = QStringLiteral("SELECT * FROM 8061");
    const auto ports = file.openRecordset(gsSql);
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        ports->findFirst(QStringLiteral("port_no = %1").arg(port));
        if (ports->noMatch())
            continue;
        ports->edit();
        ports->setField(1, kMobileExtension);
        // The extension number counts from the first port: 232 gives 0, 235 gives 3 and 239 gives
        // 7.
        ports->setField(4, port - kFirstPort);
        ports->update();
    }
    ports->close();
}

// The order of `changes` matters, while `items` is text for the log only. In 1.05, for example,
// copySetFields writes field 4 of table 224, which lies beyond the fields 0 to 3 kept by the
// re-creation listed before it.
struct VersionChanges {
    std::int16_t version;
    std::vector<Change> changes;
    std::vector<LogItem> items;
};

// The table is built once, on the first call, and then shared by every version. A version is found
// by its number, not by its position, and an empty item list leaves just the heading in the log.
const std::vector<VersionChanges>& versionChanges()
{
    static const std::vector<VersionChanges> table = {
        {101, {shortenUserIds}, {{"01 : Change Length of [User ID] to 4 characters on MMC846"}}},
        {102,
         {addTenantRecord("210", "item_no", 69, 0), recreate(300, 23), addTenantRecord("501", "timer_no", 79, 10),
          recreate(860, 39), recreate(430, 26), recreate(863, 33), recreate(830, 67)},
         {{"01 : Create a new field on MMC210 : [DISA Noact Forward]"},
          {"02 : Create a new field on MMC300 : [Use Second Node]", "==> This field is only KOREA"},
          {"03 : Create new fields on MMC300 : [Speaker Hot Line] and [Hookflash No Recall]"},
          {"04 : Create a new field on MMC501 : [DISA NO ACT TIME]"},
          {"05 : Create new fields on MMC860 : [861:DRAVO Overlap], [861:KB Call Trace] and [861:Use 2 System ID]",
           "==> This fields are only KOREA"},
          {"06 : Create a new field on MMC860 : [740:VM Connection]"},
          {"07 : Create a new field on MMC430 : [Incoming Use MFR]", "==> This fields are only KOREA", true},
          {"08 : Create a new MMC : [MMC863 Node Information]"},
          {"09 : Create a new field on MMC830 : [MAC Address]"}}},
        {103,
         {addTenantRecord("210", "item_no", 70, 0), addTenantRecord("210", "item_no", 71, 1)},
         {{"01 : Create a new field on MMC210 : [Intercom Auto Hold]"},
          {"02 : Create a new field on MMC210 : [R2 Error Tone]", "==> This field is only KOREA"}}},
        {104, {recreate(890, 2)}, {{"01 : Create a new Table : [MMC890 : Port Clear]"}}},
        {105,
         {recreate(224, 3), recreate(607, 21), recreate(763, 10), recreate(860, 39), copySetFields("224", {{1, 4}}),
          copySetFields("607", {{2, 22}, {3, 23}})},
         {}},
        {106, {recreate(425, 23), recreate(430, 26)}, {}},
        {107, {recreate(300, 22), recreate(601, 58), recreate(889, 7), makeMobileExtensions}, {}},
        {108, {recreate(717, 2), recreate(764, 3), recreate(835, 35), recreate(8391, 65), recreate(841, 77)}, {}},
        {109, {recreate(224, 4), recreate(326, 1), recreate(400, 10), recreate(425, 26), recreate(601, 59)}, {}},
        {110,
         {recreate(425, 27), recreate(430, 30), recreate(820, 8), recreate(835, 60), recreate(841, 84),
          recreate(867, 26)},
         {}},
        {111,
         {recreate(805, 75), recreate(225, 0),
          [](db::Database& file) { CopyRowsToNewTable(file, QStringLiteral("841"), QStringLiteral("8411"), 0, 87); },
          recreate(300, 24), recreate(436, 7), UpgradeItpTypeField, recreate(835, 67)},
         {}},
    };
    return table;
}

// The heading first; the item lines only once every change of the version is made.
void runVersion(db::Database& file, std::int16_t version)
{
    // Written before any change, so the log names the version even when its first change raises.
    WriteConversionLog(kLineEnd + QStringLiteral("[ Conversion to ") + FormatVersion(version) + QStringLiteral(" ]")
                       + kLineEnd);
    const auto& table = versionChanges();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [version](const VersionChanges& entry) { return entry.version == version; });
    // A version without an entry is no error: it counts as done, with only its heading logged.
    if (found == table.end())
        return;
    for (const Change& change : found->changes)
        change(file);
    // Each item gets its closing line end here, which also ends a note line.
    for (const LogItem& item : found->items)
        WriteConversionLog(itemLine(item) + kLineEnd);
}

} // namespace

// The three public routines do not check the version against their range; the caller picks the
// routine, and the lookup in runVersion depends on the number alone.
void UpgradeSteps101To109(db::Database& file, std::int16_t version)
{
    runVersion(file, version);
}

void UpgradeSteps110To119(db::Database& file, std::int16_t version)
{
    runVersion(file, version);
}

void UpgradeStepsFrom120(db::Database& file, std::int16_t version)
{
    runVersion(file, version);
}
