/*
 * Converts whole configuration tables to and from the fixed-width records that messages carry.
 * findTableMap() picks the definition row that fits the message id and the system's identity;
 * encodeTable() and decodeTable() then walk the fields by its widths and record size. Both
 * directions choose a field's form by the same test of width and column type, so a change to one
 * needs its counterpart in the other. Decoding replaces rows inside one transaction.
 */
#include "sim_tables.h"

#include "core/ansi.h"

namespace sim {
namespace {

constexpr int kFirstWidthColumn = 4;
constexpr char kSpace = ' ';

bool maskAllows(const QString& mask, int position)
{
    // Positions count from 1, and one outside the mask is not allowed. In "0110" positions 2 and 3
    // pass.
    return position >= 1 && position <= mask.size() && mask.at(position - 1) == QLatin1Char('1');
}

bool rowApplies(const db::Recordset& row, const MapIdentity& identity)
{
    const QString version = row.field(QStringLiteral("Version")).textOr().trimmed();
    // The country counts from 0 but its mask from 1, hence the added 1; the system number is used
    // as it is.
    return maskAllows(row.field(QStringLiteral("country")).textOr().trimmed(), identity.country + 1)
           && maskAllows(row.field(QStringLiteral("System")).textOr().trimmed(), identity.systemNumber)
           && version.left(5).toInt() <= identity.version && identity.version <= version.mid(5, 5).toInt();
}

int widthOf(const TableMap& map, int field)
{
    // A field beyond the listed widths takes one byte.
    return std::size_t(field) < map.widths.size() ? map.widths[std::size_t(field)] : 1;
}

bool isText(const db::Recordset& rows, int field)
{
    const db::FieldType type = rows.fieldType(field);
    return type == db::FieldType::Text || type == db::FieldType::Memo;
}

QByteArray textBytes(const db::Value& value, int width)
{
    const QString text = value.isNull() ? QString() : value.toText().trimmed();
    // Text longer than the width is cut and shorter text padded, so the next field starts where
    // the map expects it; Null becomes all spaces.
    return ansi::encode(text).leftJustified(width, kSpace, true);
}

// The system's 16-bit form: 0x7FFF minus a negative value; -32768 and Null as FFFF.
QByteArray wordBytes(const db::Value& value)
{
    const std::int64_t v = value.isNull() ? -32768 : value.toLong();
    // For -5 the word is 32767 + 5 = 32772, or 0x8004.
    const std::uint16_t word = v == -32768 ? 0xFFFF : v >= 0 ? std::uint16_t(v) : std::uint16_t(32767 - v);
    return QByteArray(1, char(word >> 8)) + char(word & 0xFF);
}

db::Value wordValue(std::uint8_t high, std::uint8_t low)
{
    // 0x8004 is 32772 and gives 32767 - 32772 = -5. 0xFFFF gives -32768, also where it was written
    // for a Null.
    const int word = high * 256 + low;
    return word <= 0x7FFF ? word : 32767 - word;
}

db::Value textValue(const QByteArray& bytes)
{
    QByteArray cleaned = bytes;
    // Filler bytes of 0xFF count as blanks, and a field with nothing but blanks becomes Null.
    cleaned.replace(char(0xFF), kSpace);
    const QString text = ansi::decode(cleaned).trimmed();
    return text.isEmpty() ? db::Value() : db::Value(text);
}

// The values of one record, field by field as far as the record reaches; fields of no width
// are left out.
using RecordValues = std::vector<std::optional<db::Value>>;
RecordValues recordValues(const db::Recordset& rows, const TableMap& map, const QByteArray& record)
{
    RecordValues values;
    int at = 0;
    for (int field = 0; field < map.fieldCount && field < rows.fieldCount(); ++field) {
        const int width = widthOf(map, field);
        // A field that the record covers only in part ends the reading; it and the fields after it
        // get no entry.
        if (width > 0 && at + width > record.size())
            break;
        // Added before the width is checked, so an entry's index stays equal to its field number;
        // a field of no width keeps an empty optional.
        values.emplace_back();
        if (width <= 0)
            continue;
        const QByteArray bytes = record.mid(at, width);
        at += width;
        if (width > 2 || isText(rows, field))
            values.back() = textValue(bytes);
        else if (width == 1)
            values.back() = db::Value(int(std::uint8_t(bytes[0])));
        else
            values.back() = wordValue(std::uint8_t(bytes[0]), std::uint8_t(bytes[1]));
    }
    return values;
}

// The fault and restart log (997) is the system's own: an upload carries the entries whose
// choice it changes, found by their group and number, and every other entry stays.
std::vector<int> keyFieldsOf(int table)
{
    constexpr int kFaultLog = 997;
    return table == kFaultLog ? std::vector<int>{0, 3} : std::vector<int>{};
}

// "name = value AND ..." of the key fields of a record.
QString keyCondition(const db::Recordset& layout, const std::vector<int>& keys, const RecordValues& values)
{
    QStringList terms;
    for (int key : keys) {
        const db::Value value = std::size_t(key) < values.size() ? values[std::size_t(key)].value_or(db::Value()) : db::Value();
        // Null needs IS NULL, since a comparison with = would match no row. A key the record does
        // not reach is treated as Null too, and the others are compared as whole numbers.
        terms << layout.fieldName(key)
                     + (value.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ") + QString::number(value.toLong()));
    }
    return terms.join(QStringLiteral(" AND "));
}

} // namespace

std::optional<TableMap> findTableMap(db::Database& definitions, int msgId, const MapIdentity& identity)
{
    auto rows = definitions.openRecordset(QStringLiteral("SELECT * FROM db_info WHERE msg_id = %1").arg(msgId));
    for (; !rows->eof(); rows->moveNext()) {
        // The first row that applies wins, so the order of the definition rows matters where
        // several fit.
        if (!rowApplies(*rows, identity))
            continue;
        TableMap map;
        map.table = int(rows->field(1).toLong());
        map.fieldCount = int(rows->field(2).longOr(0));
        map.recordSize = int(rows->field(3).longOr(0));
        const int masks = rows->fieldIndex(QStringLiteral("country"));
        // The width columns run from column 4 up to the "country" column; reading stops once each
        // field has a width, and a Null width counts as 1.
        for (int column = kFirstWidthColumn; column < masks && int(map.widths.size()) < map.fieldCount; ++column)
            map.widths.push_back(int(rows->field(column).longOr(1)));
        return map;
    }
    return std::nullopt;
}

QByteArray encodeTable(db::Database& store, const TableMap& map)
{
    QByteArray data;
    auto rows = store.openRecordset(QStringLiteral("SELECT * FROM %1").arg(map.table));
    for (; !rows->eof(); rows->moveNext()) {
        QByteArray record;
        for (int field = 0; field < map.fieldCount && field < rows->fieldCount(); ++field) {
            const int width = widthOf(map, field);
            const db::Value value = rows->field(field);
            // The field takes no bytes, but its number still counts, which keeps the widths in
            // step with the columns.
            if (width <= 0)
                continue;
            if (width > 2 || isText(*rows, field))
                record += textBytes(value, width);
            else if (width == 1)
                record += char(value.isNull() ? 0xFF : value.toLong() & 0xFF);
            else
                record += wordBytes(value);
        }
        // Brought to the exact record size with zero bytes, or cut, so record n starts at n *
        // recordSize, as decodeTable() expects.
        data += record.leftJustified(map.recordSize, '\0', true);
    }
    return data;
}

void decodeTable(db::Database& store, const TableMap& map, const QByteArray& data)
{
    const QString table = QString::number(map.table);
    std::vector<RecordValues> records;
    QStringList deletions;
    {
        // Needed for column names and types only; the block closes it before the table is changed.
        auto layout = store.openRecordset(QStringLiteral("SELECT * FROM ") + table);
        // Bytes short of a full record at the end are ignored: 250 bytes at a size of 100 give two
        // records. A record size of 0 gives none, where the loop would otherwise never advance.
        for (qsizetype start = 0; map.recordSize > 0 && start + map.recordSize <= data.size(); start += map.recordSize)
            records.push_back(recordValues(*layout, map, data.mid(start, map.recordSize)));
        const std::vector<int> keys = keyFieldsOf(map.table);
        if (keys.empty())
            deletions << QString();
        for (const RecordValues& values : records) {
            if (!keys.empty())
                deletions << QStringLiteral(" WHERE ") + keyCondition(*layout, keys, values);
        }
    }
    store.beginTrans();
    // All deletions run before the first insertion, so a record just added is not removed by a
    // later one with the same key.
    for (const QString& condition : deletions)
        store.execute(QStringLiteral("DELETE * FROM ") + table + condition);
    auto rows = store.openRecordset(QStringLiteral("SELECT * FROM ") + table);
    for (const RecordValues& values : records) {
        rows->addNew();
        for (std::size_t field = 0; field < values.size(); ++field) {
            // Fields of no width are not carried by the message and are left unset in the new row.
            if (values[field])
                rows->setField(int(field), *values[field]);
        }
        rows->update();
    }
    store.commitTrans();
}

} // namespace sim
