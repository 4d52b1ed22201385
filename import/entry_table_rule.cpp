// 714: the tenant's entry table keyed by incoming digits. Each entry holds six destinations,
// given in the workbook as station numbers and stored as a kind and a value by the device
// type of the station.

#include "core/vb.h"
#include "import/entry_list.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <algorithm>

namespace {

constexpr int kTableSize = 999;
constexpr int kDigitsField = 3;
constexpr int kDigitsLength = 16;
constexpr int kDestinations = 6;
constexpr int kFirstValueField = 5;
constexpr int kFirstKindField = 11;
// The lowest signed 16-bit number, stored where a destination or the overflow has no port or group
// value.
constexpr int kNoValue = -32768;

// The constants ending in Row are cell positions within an import row, paired with the table field
// each one fills.
constexpr int kNameRow = 8, kNameField = 18, kNameLength = 11;
constexpr int kDeletedRow = 9, kDeletedField = 2;
constexpr int kOverflowRow = 10, kOverflowField = 4;
constexpr int kCampOnRow = 11, kCampOnField = 17;
constexpr int kRingTimeRow = 12, kRingTimeField = 19;

constexpr int kVoiceMailText = 10001;
constexpr int kVoiceMailPort = 2000;
constexpr int kOverflowDevice = 15;

enum DestinationKind : int {
    kKindNone = 0,
    kKindStation = 1,
    kKindStationGroup = 2,
    kKindTrunkGroup = 3,
    kKindBusy = 4,
    kKindVoiceMail = 9,
};

struct Destination {
    int kind = kKindNone;
    int value = kNoValue;
};

// Device types that make a destination a group or the voice mail, with the value they store.
struct GroupDevice {
    // portBase is subtracted from the port found for the station, so a base of 0 stores the port
    // itself.
    int device;
    int kind;
    int portBase;
};

constexpr GroupDevice kGroupDevices[] = {
    {201, kKindVoiceMail, 0},
    {206, kKindStationGroup, gnGroupPortBase601},
    {207, kKindTrunkGroup, gnGroupPortBase603},
};

bool isDigitsKey(const QString& key)
{
    // The check for empty text is needed because all_of is true for an empty range. Comparing with
    // '0' to '9' admits only those ten digits, where QChar::isDigit would also take digits of
    // other scripts.
    return !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') || c == QLatin1Char('#');
    });
}

std::optional<QString> digitsKey(ImportRun& run, int row)
{
    const QString key = TrimmedCell(run, row, 1);
    if (isDigitsKey(key))
        return key;
    SkipRow(run, key.isEmpty() ? SkipReason::Blank : SkipReason::NotANumber);
    return std::nullopt;
}

Destination stationDestination(ImportRun& run)
{
    // Works on the record run.plan stands on, so FindTenantStation must have succeeded just
    // before.
    const int device = int(run.plan.field(1).toLong());
    const int port = int(run.plan.field(0).toLong());
    // The group devices are tried before the listed line types, so a device in both is stored as a
    // group or voice mail. A device in neither gives the empty destination, kind 0 with kNoValue.
    for (const GroupDevice& group : kGroupDevices) {
        if (group.device == device)
            return {group.kind, port - group.portBase};
    }
    const std::vector<int> listed = ImportLineTypes(714);
    if (std::find(listed.begin(), listed.end(), device) != listed.end())
        return {kKindStation, port};
    return {};
}

Destination destinationOf(ImportRun& run, const QString& cell)
{
    // The station search comes first; the letter B, in either case, means busy only when no
    // station matches the cell.
    if (FindTenantStation(run, cell))
        return stationDestination(run);
    if (cell.toUpper() == QStringLiteral("B"))
        return {kKindBusy, kNoValue};
    return {};
}

// The voice mail by its name (in any letter case), or a single-line station of the tenant.
int overflowPort(ImportRun& run, const QString& cell)
{
    if (cell.isEmpty())
        return kNoValue;
    // The name is tested before the station search and gives a fixed port. A station counts only
    // with device type 15, and any other text stores kNoValue.
    if (cell.toUpper() == LoadTitleString(std::int16_t(kVoiceMailText)).toUpper())
        return kVoiceMailPort;
    if (!FindTenantStation(run, cell) || run.plan.field(1).toLong() != kOverflowDevice)
        return kNoValue;
    return int(run.plan.field(0).toLong());
}

// Only an empty cell takes the default: 0 for the deleted field and 1 for the ring time. A typed 0
// stays 0.
db::Value numberOr(const QString& cell, int empty)
{
    return cell.isEmpty() ? db::Value(empty) : db::Value(vb::Val(cell));
}

// Called by WriteEntryList between addNew or edit and update, so it sets fields and leaves the
// update to the caller.
void writeEntry(ImportRun& run, int row, const QString& key, db::Recordset& entry)
{
    entry.setField(kDigitsField, CutToField(run, key, kDigitsLength));
    for (int k = 1; k <= kDestinations; ++k) {
        // Destination k is read from cell k + 1 and spread over two blocks of fields: the first
        // uses cell 2, kind field 11 and value field 5, the sixth cell 7, kind field 16 and value
        // field 10.
        const Destination destination = destinationOf(run, TrimmedCell(run, row, k + 1));
        entry.setField(kFirstKindField + k - 1, destination.kind);
        entry.setField(kFirstValueField + k - 1, destination.value);
    }
    entry.setField(kNameField, TextOrNull(run, TrimmedCell(run, row, kNameRow), kNameLength));
    entry.setField(kDeletedField, numberOr(TrimmedCell(run, row, kDeletedRow), 0));
    entry.setField(kOverflowField, overflowPort(run, TrimmedCell(run, row, kOverflowRow)));
    // Only Y or y stores 1; an empty cell or other text stores 0.
    entry.setField(kCampOnField, TrimmedCell(run, row, kCampOnRow).toUpper() == QStringLiteral("Y") ? 1 : 0);
    entry.setField(kRingTimeField, numberOr(TrimmedCell(run, row, kRingTimeRow), 1));
}

} // namespace

void WriteEntryTable(ImportRun& run)
{
    // The list belongs to the chosen tenant, and its 999 entries are numbered 0 to 998.
    WriteEntryList(run, {QStringLiteral("714"), QStringLiteral("incom_digit"), true, kTableSize, digitsKey, writeEntry});
}
