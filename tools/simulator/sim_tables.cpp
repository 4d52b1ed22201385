#include "sim_tables.h"

#include "core/ansi.h"

namespace sim {
namespace {

constexpr int kFirstWidthColumn = 4;
constexpr char kSpace = ' ';

bool maskAllows(const QString& mask, int position)
{
    return position >= 1 && position <= mask.size() && mask.at(position - 1) == QLatin1Char('1');
}

bool rowApplies(const db::Recordset& row, const MapIdentity& identity)
{
    const QString version = row.field(QStringLiteral("Version")).textOr().trimmed();
    return maskAllows(row.field(QStringLiteral("country")).textOr().trimmed(), identity.country + 1)
           && maskAllows(row.field(QStringLiteral("System")).textOr().trimmed(), identity.systemNumber)
           && version.left(5).toInt() <= identity.version && identity.version <= version.mid(5, 5).toInt();
}

int widthOf(const TableMap& map, int field)
{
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
    return ansi::encode(text).leftJustified(width, kSpace, true);
}

// The system's 16-bit form: 0x7FFF minus a negative value; -32768 and Null as FFFF.
QByteArray wordBytes(const db::Value& value)
{
    const std::int64_t v = value.isNull() ? -32768 : value.toLong();
    const std::uint16_t word = v == -32768 ? 0xFFFF : v >= 0 ? std::uint16_t(v) : std::uint16_t(32767 - v);
    return QByteArray(1, char(word >> 8)) + char(word & 0xFF);
}

db::Value wordValue(std::uint8_t high, std::uint8_t low)
{
    const int word = high * 256 + low;
    return word <= 0x7FFF ? word : 32767 - word;
}

db::Value textValue(const QByteArray& bytes)
{
    QByteArray cleaned = bytes;
    cleaned.replace(char(0xFF), kSpace);
    const QString text = ansi::decode(cleaned).trimmed();
    return text.isEmpty() ? db::Value() : db::Value(text);
}

} // namespace

std::optional<TableMap> findTableMap(db::Database& definitions, int msgId, const MapIdentity& identity)
{
    auto rows = definitions.openRecordset(QStringLiteral("SELECT * FROM db_info WHERE msg_id = %1").arg(msgId));
    for (; !rows->eof(); rows->moveNext()) {
        if (!rowApplies(*rows, identity))
            continue;
        TableMap map;
        map.table = int(rows->field(1).toLong());
        map.fieldCount = int(rows->field(2).longOr(0));
        map.recordSize = int(rows->field(3).longOr(0));
        const int masks = rows->fieldIndex(QStringLiteral("country"));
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
            if (width <= 0)
                continue;
            if (width > 2 || isText(*rows, field))
                record += textBytes(value, width);
            else if (width == 1)
                record += char(value.isNull() ? 0xFF : value.toLong() & 0xFF);
            else
                record += wordBytes(value);
        }
        data += record.leftJustified(map.recordSize, '\0', true);
    }
    return data;
}

void decodeTable(db::Database& store, const TableMap& map, const QByteArray& data)
{
    const QString table = QString::number(map.table);
    store.beginTrans();
    store.execute(QStringLiteral("DELETE * FROM ") + table);
    auto rows = store.openRecordset(QStringLiteral("SELECT * FROM ") + table);
    for (qsizetype start = 0; map.recordSize > 0 && start + map.recordSize <= data.size(); start += map.recordSize) {
        const QByteArray record = data.mid(start, map.recordSize);
        rows->addNew();
        int at = 0;
        for (int field = 0; field < map.fieldCount && field < rows->fieldCount(); ++field) {
            const int width = widthOf(map, field);
            if (width <= 0)
                continue;
            if (at + width > record.size())
                break;
            const QByteArray bytes = record.mid(at, width);
            at += width;
            if (width > 2 || isText(*rows, field))
                rows->setField(field, textValue(bytes));
            else if (width == 1)
                rows->setField(field, int(std::uint8_t(bytes[0])));
            else
                rows->setField(field, wordValue(std::uint8_t(bytes[0]), std::uint8_t(bytes[1])));
        }
        rows->update();
    }
    store.commitTrans();
}

} // namespace sim
