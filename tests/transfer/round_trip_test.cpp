// Every message the map knows travels both ways unchanged: generated records encoded for
// upload and decoded back give the same table, for every fixed layout at every form of its
// configuration version and for every table of MMC 100-299, 500-515, 610-616, 701-705 and 707-719
// (with 7091 and 7092). And the map's widths spell the same bytes as the fixed layouts, so a peer that
// reads the widths alone agrees with them.

#include "transfer_fixture.h"

#include "link/link_globals.h"
#include "shellstate/shell_globals.h"
#include "transfer/decoder.h"
#include "transfer/encoder.h"
#include "transfer/message_map.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

// A map row is checked only at the versions listed here that fall inside its range. A range such
// as 101 to 103 contains none of them and would pass unchecked, so a layout that changes at
// another version needs that number added.
constexpr std::int16_t kVersions[] = {100, 104, 105, 106, 107, 108, 109, 110, 175};
constexpr int kRecords = 3;
constexpr std::int16_t kDumpTable = 990;   // received only
constexpr std::int16_t kLoginTable = 20000;

// One row of db_info: which table a message fills, and the first and last configuration version
// for which that holds, both inclusive.
struct MapRow {
    std::int16_t msgId;
    std::int16_t table;
    std::int16_t fromVersion;
    std::int16_t toVersion;
};

// Reads db_info directly, not through FindMessageMap, so rows of all versions are returned
// whatever gnDbVersion holds. The message id and the table are taken by column position.
std::vector<MapRow> mapRows()
{
    std::vector<MapRow> rows;
    auto all = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM db_info"));
    for (; !all->eof(); all->moveNext()) {
        // The range is one text of two five-character numbers: "0010000175" gives 100 and 175.
        const QString version = all->field(QStringLiteral("Version")).toText();
        rows.push_back({std::int16_t(all->field(0).toLong()), std::int16_t(all->field(1).toLong()),
                        std::int16_t(version.left(5).toInt()), std::int16_t(version.mid(5, 5).toInt())});
    }
    return rows;
}

// Runs `check` at every version of kVersions that the row covers and at which its message still
// maps to its table, gnDbVersion set to that version.
void atEachVersionOf(const MapRow& row, const std::function<void(std::int16_t, const MessageMap&)>& check)
{
    for (std::int16_t version : kVersions) {
        if (version < row.fromVersion || version > row.toVersion)
            continue;
        // The lookup takes only the message id, so the version has to be in the global before the
        // call. One message can belong to different tables at different versions, hence the
        // comparison with the row's own table below.
        gnDbVersion = version;
        const std::optional<MessageMap> map = FindMessageMap(row.msgId);
        if (map && map->table == row.table)
            check(version, *map);
    }
}

// What one field carries on the wire, as far as generating a value goes.
enum class Carried { Byte, Word, Text };

// The field is the zero-based column position, used for both the table definition and the
// recordset. The width is in bytes and is read only for Text; a Byte or a Word is fully described
// by its kind.
struct CarriedField {
    int field;
    Carried kind;
    int width;
};

// Lists the fields a message really transports, from the fixed layout if the table has one, else
// from the widths in the map. Both the generator and the comparisons use this list, so a column
// left out of it is neither filled nor compared.
std::vector<CarriedField> carriedFields(const MessageMap& map, std::int16_t version)
{
    std::vector<CarriedField> fields;
    if (const RecordLayout* layout = FixedLayoutOf(map.table, kDecode)) {
        // A run stands for neighbouring fields of one kind: first field 3 with count 2 yields
        // fields 3 and 4, both with the run's width.
        for (const ResolvedRun& run : RunsAt(*layout, map.fieldCount, version)) {
            for (int i = 0; i < run.count; ++i) {
                const Carried kind = run.kind == RunKind::Bytes ? Carried::Byte
                                     : run.kind == RunKind::Words ? Carried::Word : Carried::Text;
                fields.push_back({run.firstField + i, kind, run.width});
            }
        }
        return fields;
    }
    for (int field = 0; field < map.fieldCount; ++field) {
        const int width = map.widthOf(field);
        if (width <= 0)
            continue;
        // Without a layout the width decides: 1 is a byte, 2 a word, 3 or more a text. A text of
        // one or two characters would look like a number, so IsWidthTextField is asked about
        // those.
        const bool text = width > 2 || IsWidthTextField(map.table, field, width, kDecode);
        fields.push_back({field, text ? Carried::Text : width == 1 ? Carried::Byte : Carried::Word, width});
    }
    return fields;
}

// Fields the two directions treat differently on purpose: 727's version prefix is stored as a
// character and sent as a number.
bool isOneWay(std::int16_t table, int field)
{
    // Such a field is still filled before the upload, but carriedRows leaves it out of the
    // comparison and the template test skips its column check.
    return table == 727 && field == 7;
}

// The caller gives a fixed seed, so a failing run repeats with the same standard library. All
// values come from one sequence, so adding a table or version changes the values of those after
// it.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Every value must fit both the wire and the column; otherwise the round trip would fail for a
    // reason that lies in the test data.
    db::Value valueFor(const CarriedField& carried, const db::FieldDef& def, std::int16_t table)
    {
        switch (carried.kind) {
        case Carried::Byte:
            if (table == 806 && carried.field == 2)
                return pick({0, 1, 12, 46, 200});   // 45 and 254 are the cards rewritten on the way
            return between(0, 255);
        case Carried::Word:
            // A word may be stored in a Byte column, which holds only 0 to 255.
            return def.type == db::FieldType::Byte ? between(0, 255) : between(-32768, 32767);
        case Carried::Text:
            // The shorter of wire width and column size limits the text. A definition without a
            // size counts as 255, so a width of 8 still gives at most 8 characters.
            return text(std::min(carried.width, def.size > 0 ? def.size : 255));
        }
        return {};
    }

private:
    db::Value between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    db::Value pick(std::initializer_list<int> values)
    {
        return *(values.begin() + std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random_));
    }
    // A text has at least one character and never begins or ends with a space, so trimming or
    // padding at its ends cannot make a correct round trip look wrong.
    QString text(int most)
    {
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-#*";
        const int length = std::uniform_int_distribution<int>(1, std::max(1, most))(random_);
        QString result;
        for (int i = 0; i < length; ++i) {
            const bool inner = i > 0 && i + 1 < length;
            // The array has 65 letters and a terminating zero, so sizeof is 66 and the last usable
            // index 64. Inside the text the 8 indexes divisible by 9 become spaces.
            const int letter = std::uniform_int_distribution<int>(0, int(sizeof kLetters) - 2)(random_);
            result += inner && letter % 9 == 0 ? QLatin1Char(' ') : QLatin1Char(kLetters[letter]);
        }
        return result;
    }

    std::mt19937 random_;
};

using Row = std::vector<QString>;

// The rows are sorted because the order of the records is not part of the comparison; their number
// is, since duplicates stay. Null gets its own text so that it differs from an empty string.
std::vector<Row> carriedRows(const MessageMap& map, const std::vector<CarriedField>& fields)
{
    std::vector<Row> rows;
    auto records = gdbWork->openRecordset(QStringLiteral("SELECT * FROM %1").arg(map.table));
    for (; !records->eof(); records->moveNext()) {
        Row row;
        for (const CarriedField& carried : fields) {
            if (!isOneWay(map.table, carried.field))
                row.push_back(records->field(carried.field).textOr(QStringLiteral("<Null>")));
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the table's contents with kRecords generated records. Columns the message does not
// carry are not set here.
void fillTable(const MessageMap& map, const std::vector<CarriedField>& fields, Generator& generator)
{
    const QString table = QString::number(map.table);
    gdbWork->execute(QStringLiteral("DELETE * FROM ") + table);
    const db::TableDef def = gdbWork->tableDef(table);
    auto records = gdbWork->openRecordset(QStringLiteral("SELECT * FROM ") + table);
    for (int r = 0; r < kRecords; ++r) {
        records->addNew();
        for (const CarriedField& carried : fields)
            records->setField(carried.field, generator.valueFor(carried, def.fields.at(std::size_t(carried.field)), map.table));
        if (map.table == 997) {   // uploaded: the records of the shown log group that may be cleared
            records->setField(QStringLiteral("item"), 1);
            records->setField(QStringLiteral("clear"), 1);
        }
        records->update();
    }
}

class RoundTrip : public TransferTest {};

TEST_F(RoundTrip, EveryMappedTableComesBackAsItWasSent)
{
    Generator generator(20240613);
    // Tables that went through encoder and decoder at least once; compared at the end with the
    // list of fixed layouts, so that a layout no message uses is noticed.
    std::set<std::int16_t> covered;
    for (const MapRow& row : mapRows()) {
        if (row.table == kLoginTable || row.table == kDumpTable)
            continue;
        const bool fixed = FixedLayoutOf(row.table, kDecode) || FixedLayoutOf(row.table, kEncode);
        // Tables that are checked even without a fixed layout. 727, 806 and 997, treated specially
        // above, lie outside these ranges and get here only through a layout.
        const bool sheetTable = (row.table >= 100 && row.table <= 299) || (row.table >= 430 && row.table <= 437)
                                || (row.table >= 500 && row.table <= 515) || (row.table >= 610 && row.table <= 616)
                                || (row.table >= 707 && row.table <= 719) || row.table == 7091 || row.table == 7092
                                || (row.table >= 701 && row.table <= 705);
        if (!fixed && !sheetTable)
            continue;
        atEachVersionOf(row, [&](std::int16_t version, const MessageMap& map) {
            SCOPED_TRACE(testing::Message() << "message " << row.msgId << " table " << row.table << " version " << version);
            const std::vector<CarriedField> fields = carriedFields(map, version);
            fillTable(map, fields, generator);
            // Must be read before the decoder runs, because the decoder writes to the same table.
            // An equal result also means that the old records were replaced and not added to.
            const std::vector<Row> sent = carriedRows(map, fields);
            // Inside the lambda a failed assertion leaves only this version; the loop goes on with
            // the next one.
            ASSERT_TRUE(EncodeMessageTable(row.msgId));
            gaReceiveData = gaUploadData;
            StoreReceivedMessageData(row.msgId, gnUploadLength);
            EXPECT_EQ(carriedRows(map, fields), sent);
            covered.insert(row.table);
        });
    }
    for (const RecordLayout& layout : FixedLayouts()) {
        if (layout.table != kDumpTable) {
            EXPECT_TRUE(covered.count(layout.table)) << "no message carries table " << layout.table;
        }
    }
}

// The byte offset of each field as the widths place it, against the fixed layout.
TEST_F(RoundTrip, TheWidthsOfAFixedLayoutSpellItsBytes)
{
    for (const MapRow& row : mapRows()) {
        const RecordLayout* layout = FixedLayoutOf(row.table, kDecode);
        if (!layout)
            continue;
        atEachVersionOf(row, [&](std::int16_t version, const MessageMap& map) {
            SCOPED_TRACE(testing::Message() << "table " << row.table << " version " << version);
            // Offsets are the running sum of the widths, and a width of zero or less takes no
            // room: widths 1, 2, 0, 4 place the fields at 0, 1, 3, 3 and make a record of 7 bytes.
            std::map<int, std::pair<int, int>> placed;   // field -> offset, width
            int offset = 0;
            for (int field = 0; field < map.fieldCount; ++field) {
                placed[field] = {offset, map.widthOf(field)};
                offset += std::max(0, map.widthOf(field));
            }
            EXPECT_EQ(offset, map.recordSize);
            for (const ResolvedRun& run : RunsAt(*layout, map.fieldCount, version)) {
                // The distance between two fields of a run: a Words run of three fields at offset
                // 4 must have them at 4, 6 and 8.
                const int step = run.kind == RunKind::Words ? 2 : run.kind == RunKind::Text ? run.width : 1;
                for (int i = 0; i < run.count; ++i) {
                    // A field beyond the map's field count is not in placed; the lookup then gives
                    // offset 0 and width 0, which the width check reports for bytes and words.
                    const auto [at, width] = placed[run.firstField + i];
                    EXPECT_EQ(at, run.offset + i * step) << "field " << run.firstField + i;
                    EXPECT_EQ(width, step) << "field " << run.firstField + i;
                }
            }
        });
    }
}

// Every row of the map fits its table in the template of its version: the fields it carries
// exist and take what their widths bring, and the widths add up to the record size.
TEST_F(RoundTrip, TheMapFitsTheTemplateTables)
{
    const std::pair<const char*, std::int16_t> templates[] = {{"D100pInit.mdb", 175}, {"D100pInit_org.mdb", 100}};
    for (const auto& [file, version] : templates) {
        // Both templates are copied to the same name; the first handle goes out of scope before
        // the second copy is made.
        const auto work = db::Database::open(copyBuiltFile(QString::fromLatin1(file), QStringLiteral("template.mdb")));
        gnDbVersion = version;
        for (const MapRow& row : mapRows()) {
            const std::optional<MessageMap> map = FindMessageMap(row.msgId);
            if (!map || map->table != row.table || row.table == kLoginTable)
                continue;
            SCOPED_TRACE(testing::Message() << file << " message " << row.msgId << " table " << row.table);
            const QString table = QString::number(row.table);
            ASSERT_TRUE(work->hasTable(table));
            const db::TableDef def = work->tableDef(table);
            // Has to stop the test, as the loop below indexes the columns by the map's field
            // numbers.
            ASSERT_LE(map->fieldCount, int(def.fields.size()));
            for (const CarriedField& carried : carriedFields(*map, version)) {
                if (isOneWay(row.table, carried.field))
                    continue;
                const db::FieldDef& column = def.fields.at(std::size_t(carried.field));
                switch (carried.kind) {
                case Carried::Text:
                    // The column may be narrower than the wire but not wider: a width of 16
                    // accepts a column of 10 or 16, not one of 20, whose text might not fit into
                    // the message.
                    EXPECT_TRUE(column.type == db::FieldType::Text && column.size <= std::max(carried.width, 1))
                        << "field " << carried.field;
                    break;
                case Carried::Word: EXPECT_EQ(column.type, db::FieldType::Integer) << "field " << carried.field; break;
                case Carried::Byte:
                    EXPECT_TRUE(column.type == db::FieldType::Byte || column.type == db::FieldType::Integer)
                        << "field " << carried.field;
                    break;
                }
            }
            // Unlike the test above, this adds up the widths of tables without a fixed layout as
            // well.
            int size = 0;
            for (int field = 0; field < map->fieldCount; ++field)
                size += std::max(0, map->widthOf(field));
            EXPECT_EQ(size, map->recordSize);
        }
    }
}

} // namespace
