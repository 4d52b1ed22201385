/*
 * Turns rows of the definitions database into texts and codes, and ports of the dial number plan
 * into station numbers and back. A definition row counts only if its masks fit the current
 * country, system and version, so searches walk past matches that do not apply. The current
 * language picks the column that is read. Most queries pass through the shared gsSql, which
 * therefore holds the last one afterwards; gdbSheetInfo and gdbWork must be open before the
 * lookups that read them.
 */
#include "sheetdef/lookups.h"

#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

namespace {

QString trimmedTextOrEmpty(const db::Value& value)
{
    return value.isNull() ? QString() : vb::Trim(value.toText());
}

// The positions index the fields of a SELECT * record, so they depend on the field order of the
// tables.
struct LanguageColumns {
    int language;
    int itemPosition;
    const char* itemColumn;
    int treePosition;
};

constexpr std::array<LanguageColumns, 5> kLanguageColumns{{
    {0, 5, "english", 7},
    {1, 6, "korea", 8},
    {7, 7, "italy", 9},
    {8, 8, "spanish", 10},
    {10, 9, "russian", 11},
}};

const LanguageColumns& languageColumns()
{
    for (const LanguageColumns& columns : kLanguageColumns) {
        if (columns.language == gnLanguage)
            return columns;
    }
    // The fallback for other languages is the first entry, so English has to stay at the top of
    // the table.
    return kLanguageColumns[0];
}

std::int16_t toInt16(const db::Value& value)
{
    return vb::CInt(value.toDouble());
}

QString tenantFieldName(int tenant)
{
    return QString("tenant%1_no").arg(tenant + 1);
}

// For tenant 2 this is an unbracketed "or" of both fields, so it has to be the whole condition; an
// "and" appended to it would bind to the second half only.
QString stationCriteria(int tenant, const QString& station)
{
    const QString quoted = db::quote(station);
    if (tenant == 2)
        return "tenant1_no = " + quoted + " or tenant2_no = " + quoted;
    return tenantFieldName(tenant) + " = " + quoted;
}

}  // namespace

bool IsApplicable(const QString& country, const QString& system, const QString& version)
{
    const int countryIndex = gnCountry;   // position gnCountry + 1, counted from 1
    // With gnCountry 2 the third character must be '1'; a mask too short for the country does not
    // apply.
    if (countryIndex >= country.size() || country.at(countryIndex) != u'1')
        return false;
    const int systemIndex = int(gnSystemId) - 1;   // position gnSystemId, counted from 1
    if (systemIndex < 0 || systemIndex >= system.size() || system.at(systemIndex) != u'1')
        return false;
    // The mask is two bounds of five characters each, both inclusive: "01.0002.50" admits versions
    // 1.0 to 2.5.
    const double low = vb::Val(vb::Mid(version, 1, 5));
    const double high = vb::Val(vb::Mid(version, 6, 5));
    return low <= gnDbVersion && gnDbVersion <= high;
}

bool RowApplies(const db::Recordset& rows)
{
    return IsApplicable(vb::Trim(rows.field("country").toText()),
                        vb::Trim(rows.field("System").toText()),
                        vb::Trim(rows.field("Version").toText()));
}

// Several rows may share an id and differ only in their masks, hence the search goes on after a
// match that does not apply.
bool FindFirstApplicable(db::Recordset& rows, const QString& criteria)
{
    rows.findFirst(criteria);
    while (!rows.noMatch()) {
        if (RowApplies(rows))
            return true;
        rows.findNext(criteria);
    }
    return false;
}

int ItemTextPosition()
{
    return languageColumns().itemPosition;
}

QString ItemTextColumn()
{
    return QString::fromLatin1(languageColumns().itemColumn);
}

int TreeTextPosition()
{
    return languageColumns().treePosition;
}

namespace {

// A row that names something in English in its field "name" and in the other languages in a
// field named as the language's column of the item tables.
QString nameInLanguage(const db::Recordset& row)
{
    const QString column = ItemTextColumn();
    // English skips the language field, because these rows keep it in "name" and not in a field
    // called "english".
    const QString name = column == QLatin1String("english") ? QString() : trimmedTextOrEmpty(row.field(column));
    return name.isEmpty() ? trimmedTextOrEmpty(row.field(QStringLiteral("name"))) : name;
}

}  // namespace

QString DeviceName(const db::Recordset& device)
{
    return nameInLanguage(device);
}

QString ItemName(const db::Recordset& item)
{
    return nameInLanguage(item);
}

QString SheetText(std::int16_t mmc, std::int16_t textId)
{
    gsSql = "SELECT * FROM mmc_text WHERE mmc_no = " + QString::number(mmc);
    const auto texts = gdbSheetInfo->openRecordset(gsSql);
    return GetItemText(*texts, textId);
}

// A runtime_error from the search or from reading the text counts as a miss, so callers can't tell
// a bad row from an absent one.
QString GetItemText(db::Recordset& rows, std::int16_t textId)
{
    try {
        if (!FindFirstApplicable(rows, "text_id = " + QString::number(textId)))
            return {};
        return vb::Trim(rows.field(ItemTextPosition()).toText());
    } catch (const std::runtime_error&) {
        return {};
    }
}

std::int16_t GetItemIdByText(db::Recordset& rows, const QString& text, std::uint8_t wide)
{
    // The miss value has to fit the field the caller stores it in: 255 for a byte, -32768 for 16
    // bits.
    const std::int16_t notFound = wide == 0 ? std::int16_t(kNoByteCode) : kNoPort;
    try {
        if (!FindFirstApplicable(rows, ItemTextColumn() + " = " + db::quote(text)))
            return notFound;
        return toInt16(rows.field(1));
    } catch (const std::runtime_error&) {
        return notFound;
    }
}

void GetTreeText(std::int16_t msgId, std::int16_t& mmcNo, QString& title)
{
    // Cleared before anything can fail, so each early exit leaves the miss values. Opening the
    // table stands outside the try: its errors reach the caller.
    mmcNo = 0;
    title.clear();
    gsSql = "SELECT * FROM tree_text";
    auto rows = gdbSheetInfo->openRecordset(gsSql);
    try {
        if (!FindFirstApplicable(*rows, "msg_id = " + QString::number(msgId)))
            return;
        // Both fields are read before either result is set; a failure on the title must not leave
        // a number without its title.
        const std::int16_t foundMmc = toInt16(rows->field(1));
        const QString foundTitle = vb::Trim(rows->field(TreeTextPosition()).toText());
        mmcNo = foundMmc;
        title = foundTitle;
    } catch (const std::runtime_error&) {
        // Not found: 0 and the empty title.
    }
}

QStringList TreeTitles(const std::vector<std::int16_t>& msgIds)
{
    gsSql = "SELECT * FROM tree_text";
    auto rows = gdbSheetInfo->openRecordset(gsSql);
    std::unordered_map<std::int64_t, QString> firstApplicable;
    for (; !rows->eof(); rows->moveNext()) {
        const db::Value msgId = rows->field("msg_id");
        // An id is settled by its first applicable row. Rows that do not apply are not recorded,
        // so a later row of the same id can still supply the title.
        if (msgId.isNull() || firstApplicable.count(msgId.toLong()))
            continue;
        try {
            if (RowApplies(*rows))
                firstApplicable.emplace(msgId.toLong(), vb::Trim(rows->field(TreeTextPosition()).toText()));
        } catch (const std::runtime_error&) {
            // GetTreeText gives up at the row that raises. Recording the empty title here keeps a
            // later, valid row of the id from winning, which would make the two disagree.
            firstApplicable.emplace(msgId.toLong(), QString());   // as a search that failed on it
        }
    }
    QStringList titles;
    titles.reserve(qsizetype(msgIds.size()));
    for (const std::int16_t msgId : msgIds) {
        // One title per requested id, in the order asked and with repeats kept, so the result
        // lines up with msgIds by index.
        const auto found = firstApplicable.find(msgId);
        titles << (found == firstApplicable.end() ? QString() : found->second);
    }
    return titles;
}

// The dial number plan is searched with the criteria in the query itself: only the matching
// records are read, and the first of them in the table's order is the one a search would find.
QString PortPlanQuery(std::int16_t port)
{
    return "SELECT * FROM 724 WHERE port_no = " + QString::number(port);
}

namespace {

// Tenant 0 reads field 2 and tenant 1 field 3. Tenant 2 takes field 2 unless it is Null or blank,
// then field 3.
QString StationNumberOfPlanRecord(const db::Recordset& plan, std::int16_t tenant)
{
    try {
        if (tenant == 2) {
            const QString first = trimmedTextOrEmpty(plan.field(2));
            return first.isEmpty() ? trimmedTextOrEmpty(plan.field(3)) : first;
        }
        return trimmedTextOrEmpty(plan.field(tenant + 2));
    } catch (const std::runtime_error&) {
        return {};
    }
}

} // namespace

QString GetStationNumberOfPort(std::int16_t port, std::int16_t tenant)
{
    // The special destination is answered by its caption before the plan is consulted.
    if (port == kSpecialDestinationPort)
        return LoadTitleString(kTextSpecialDestination);
    gsSql = PortPlanQuery(port);
    auto plan = gdbWork->openRecordset(gsSql);
    return plan->eof() ? QString() : StationNumberOfPlanRecord(*plan, tenant);
}

// The plan read once, in the table's order: the first record of a port is the one its query finds.
PlanStations::PlanStations(std::int16_t tenant, const std::vector<std::int16_t>& ports)
{
    // Repeated ports fall together into one key, so wanted_.size() counts distinct ports, which
    // the loop's end test relies on.
    for (const std::int16_t port : ports)
        wanted_.insert(port, false);
    const auto plan = gdbWork->openRecordset(QStringLiteral("SELECT * FROM 724"));
    // Reading stops once each distinct port has its record; a single port missing from the plan
    // means reading to the end.
    for (; !plan->eof() && stations_.size() < wanted_.size(); plan->moveNext()) {
        const db::Value port = plan->field(0);
        if (port.isNull())
            continue;
        const auto wanted = wanted_.find(std::int16_t(port.toLong()));
        // A port already marked is skipped, even if its first record gave an empty number, just as
        // a single query would settle on that record.
        if (wanted == wanted_.end() || *wanted)
            continue;
        *wanted = true;
        // Empty numbers are stored too; left out, stations_ would never reach the size that ends
        // the loop.
        stations_.insert(wanted.key(), StationNumberOfPlanRecord(*plan, tenant));
    }
}

QString PlanStations::OfPort(std::int16_t port) const
{
    if (port == kSpecialDestinationPort)
        return LoadTitleString(kTextSpecialDestination);
    return stations_.value(port);
}

std::int16_t GetPortOfStationNumber(const QString& station, std::int16_t tenant)
{
    if (tenant < 0 || tenant > 2)
        return kNoPort;   // no such tenant field: nothing can match
    // The plan holds the empty text for every port without a number: a blank names none of them.
    if (vb::Trim(station).isEmpty())
        return kNoPort;
    // Trimming served only the blank test: the station is compared as it was passed.
    gsSql = "SELECT * FROM 724 WHERE " + stationCriteria(tenant, station);
    auto plan = gdbWork->openRecordset(gsSql);
    try {
        return plan->eof() ? kNoPort : toInt16(plan->field(0));
    } catch (const std::runtime_error&) {
        return kNoPort;
    }
}

std::optional<QString> LineTypeStationsQuery()
{
    gsSql = "SELECT * FROM LineType";
    auto lineTypes = gdbSheetInfo->openRecordset(gsSql);
    if (!FindFirstApplicable(*lineTypes, "mmc_no = 1021"))
        return std::nullopt;
    // Field 1 holds the number of device types and the types follow from field 2. A count of 3
    // uses fields 2, 3 and 4; the first type is taken whatever the count.
    const int count = toInt16(lineTypes->field(1));
    QString sql = "SELECT * FROM 724 WHERE device = " + lineTypes->field(2).toText();
    for (int i = 2; i <= count; ++i)
        sql += " or device = " + lineTypes->field(i + 1).toText();
    return sql;
}

namespace {

// The ports of the station device types; nullptr when no LineType row applies.
std::unique_ptr<db::Recordset> OpenLineTypeStations()
{
    const std::optional<QString> query = LineTypeStationsQuery();
    if (!query)
        return nullptr;
    // LineTypeStationsQuery left its own LineType query in gsSql, so the plan query replaces it
    // before the plan is opened.
    gsSql = *query;
    return gdbWork->openRecordset(gsSql);
}

}  // namespace

bool IsNumberOfLineTypes(std::int16_t tenant, const QString& station)
{
    const auto plan = OpenLineTypeStations();
    if (!plan)
        return false;
    // The search runs inside the recordset already narrowed to the station device types, so a
    // number on another kind of device is not found.
    plan->findFirst(stationCriteria(tenant, station));
    return !plan->noMatch();
}

std::set<QString> NumbersOfLineTypes(std::int16_t tenant)
{
    std::set<QString> numbers;
    const auto plan = OpenLineTypeStations();
    if (!plan)
        return numbers;
    const QString field = tenantFieldName(tenant);
    for (; !plan->eof(); plan->moveNext()) {
        // Null and blank numbers are both dropped, and the set keeps a number shared by several
        // ports once.
        const QString number = vb::Trim(plan->field(field).textOr());
        if (!number.isEmpty())
            numbers.insert(number);
    }
    return numbers;
}
