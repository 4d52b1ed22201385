// Fuzz target of the decoder: any reply against any row of the message map. Every record is
// decoded into a record typed like its template table, which refuses what the database would
// refuse, then encoded back; nothing may read or write outside the reply, the record or the
// upload buffer.

#include "db/db.h"
#include "transfer/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The stored sizes of this table's map row are not used: the entry point works out the field count
// and record size from the length of each reply.
constexpr std::int16_t kLoginTable = 20000;
// The third input byte modulo nine picks the entry, so every byte value is valid; 0x80 is 128, and
// 128 % 9 = 2 gives 105.
constexpr std::int16_t kVersions[] = {100, 104, 105, 106, 107, 108, 109, 110, 175};

// A record with the field types of a template table.
class TypedRecord : public TableRecord {
public:
    // Holds a reference to the field list, so the list must outlive the record.
    explicit TypedRecord(const std::vector<db::FieldDef>& fields) : fields_(fields), values_(fields.size()) {}

    int fieldCount() const override { return int(fields_.size()); }

    db::Value field(int position) const override { return values_.at(checked(position)); }

    // Checks before it stores, so a refused value leaves the field as it was. Null passes for
    // every type.
    void setField(int position, const db::Value& value) override
    {
        const std::size_t at = checked(position);
        const db::FieldDef& def = fields_[at];
        if (!value.isNull()) {
            if (def.type == db::FieldType::Text) {
                // A declared size of zero counts as 255: a text of 255 characters is kept and one
                // of 256 refused.
                if (value.toText().size() > (def.size > 0 ? def.size : 255))
                    throw db::Error(db::kErrFieldTooSmall, QStringLiteral("text too long"));
            } else {
                const std::int64_t v = value.toLong();
                // Whatever is not Text is held to an integer range, so 256 overflows a Byte but
                // fits the other types.
                const bool fits = def.type == db::FieldType::Byte ? v >= 0 && v <= 255 : v >= -32768 && v <= 32767;
                if (!fits)
                    throw db::Error(db::kErrOverflow, QStringLiteral("overflow"));
            }
        }
        values_[at] = value;
    }

private:
    std::size_t checked(int position) const
    {
        if (position < 0 || std::size_t(position) >= values_.size())
            throw db::Error(db::kErrItemNotFound, QStringLiteral("no such field"));
        return std::size_t(position);
    }

    const std::vector<db::FieldDef>& fields_;
    std::vector<db::Value> values_;
};

struct Target {
    MessageMap map;
    std::vector<db::FieldDef> fields;
};

std::vector<Target> loadTargets()
{
    std::vector<Target> targets;
    const auto definitions = db::Database::open(QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/SheetInfo.mdb"), true);
    const auto work = db::Database::open(QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/D100pInit.mdb"), true);
    auto rows = definitions->openRecordset(QStringLiteral("SELECT * FROM db_info"));
    // The widths lie between the fourth column and the one named country, whose position bounds
    // the inner loop.
    const int masks = rows->fieldIndex(QStringLiteral("country"));
    for (; !rows->eof(); rows->moveNext()) {
        Target target;
        target.map.msgId = std::int16_t(rows->field(0).toLong());
        target.map.table = std::int16_t(rows->field(1).toLong());
        target.map.fieldCount = int(rows->field(2).longOr(0));
        target.map.recordSize = int(rows->field(3).longOr(0));
        // A null width is read as 1.
        for (int column = 4; column < masks && int(target.map.widths.size()) < target.map.fieldCount; ++column)
            target.map.widths.push_back(int(rows->field(column).longOr(1)));
        const QString table = QString::number(target.map.table);
        // Without a table in the template there are no field types to check values against, so the
        // row is left out.
        if (!work->hasTable(table))
            continue;
        target.fields = work->tableDef(table).fields;
        targets.push_back(target);
    }
    return targets;
}

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = loadTargets();
    return all;
}

} // namespace

// Two bytes choose the map row, the third the version and text mode, and the rest is the reply.
// Nothing is caught here, so a db::Error that escapes the codec ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || targets().empty())
        return 0;
    const Target& target = targets()[std::size_t(data[0] << 8 | data[1]) % targets().size()];
    WireContext context;
    context.version = kVersions[data[2] % std::size(kVersions)];
    context.textMode = data[2] & 0x80 ? TextMode::ByteByByte : TextMode::WholeText;
    const ReceivedBytes reply(data + 3, size - 3);

    MessageMap map = target.map;
    if (map.table == kLoginTable) {
        map.fieldCount = int(reply.size()) - 3;
        map.recordSize = int(reply.size());
    }
    // Only whole records count: 20 bytes at 9 a record give 2. The test for a positive size also
    // prevents a division by zero.
    const int records = map.recordSize > 0 ? int(reply.size()) / map.recordSize : 0;
    // Holds exactly the whole records, with no slack to hide an encoder that writes too much.
    std::vector<std::uint8_t> upload(std::size_t(std::max(map.recordSize, 0)) * std::size_t(records), 0);
    int readAt = 0;
    int writeAt = 0;
    for (int i = 0; i < records; ++i) {
        TypedRecord record(target.fields);
        readAt = DecodeRecord(map, record, reply, readAt, context);
        writeAt = EncodeRecord(map, record, upload, writeAt, context);
    }
    return 0;
}
