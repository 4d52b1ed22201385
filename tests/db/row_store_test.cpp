// The compact store behind the table caches: every value must come back as the file holds it
// (Null apart from "", whole numbers apart from fractions of the same size, numbers at every
// width, long and shared texts), whichever way the rows were read, and rows added, changed and
// deleted meanwhile must show as they are.

#include "db_fixture.h"

#include "db/row_store.h"

#include <cctype>
#include <functional>
#include <malloc.h>
#include <map>

using db::FieldType;
using db::Value;

namespace {

// 5003 characters, far past the 50 that txt is declared with, so it goes into the memo field.
// ChangesMeanwhileShowInAnOpenDynaset appends a number to it to get long texts that differ only in
// their last characters.
const QString kLongText = QString(5000, QChar(u'k')) + QStringLiteral("end");

// One value per field kind and width; the row's key is its position in the table.
struct StoredValue {
    const char* what;
    const char* field;
    // Pasted into the INSERT as it stands, so a text brings its own quotes and doubles those
    // inside it: 'O''Brien' is stored as O'Brien.
    QString sqlLiteral;
    Value expected;
};

// A value's position is its row's k, and tests below name some positions outright: 0 is the Null
// text, 1 the empty text, 2 to 4 the rows deleted later, 5 the Null number and 6 the zero. New
// values belong at the end, or those numbers must move with them.
const std::vector<StoredValue>& storedValues()
{
    // The 31-bit entries stand on both sides of each limit: 1073741823 is 2^30 - 1 and 1073741824
    // is one past it, while -1073741824 is -2^30 and -1073741825 is one below it.
    static const std::vector<StoredValue> values = {
        {"Null in a text field", "txt", "NULL", Value()},
        {"empty text", "txt", "''", Value(QString())},
        {"a text", "txt", "'O''Brien'", Value("O'Brien")},
        {"the same text again", "txt", "'O''Brien'", Value("O'Brien")},
        {"a long memo", "memo", "'" + kLongText + "'", Value(kLongText)},
        {"Null in a number field", "lng", "NULL", Value()},
        {"zero", "lng", "0", Value(0)},
        {"the largest 31-bit number", "lng", "1073741823", Value(std::int64_t(1073741823))},
        {"the next one", "lng", "1073741824", Value(std::int64_t(1073741824))},
        {"the smallest 31-bit number", "lng", "-1073741824", Value(std::int64_t(-1073741824))},
        {"the one before", "lng", "-1073741825", Value(std::int64_t(-1073741825))},
        {"the largest Long", "lng", "2147483647", Value(std::int64_t(2147483647))},
        {"the smallest Long", "lng", "-2147483648", Value(std::int64_t(-2147483648))},
        {"a text SQL left in a number field", "lng", "'abc'", Value("abc")},
        {"a negative Integer", "intg", "-32768", Value(-32768)},
        {"255 in a Byte", "byt", "255", Value(255)},
        {"True", "flag", "-1", Value(true)},
        {"False", "flag", "0", Value(false)},
        {"a whole Double stays a fraction", "dbl", "3", Value(3.0)},
        {"a fraction", "dbl", "-2.5", Value(-2.5)},
    };
    return values;
}

class DbRowStoreTest : public dbtest::DbFixture {
protected:
    void SetUp() override
    {
        db_ = createDb();
        db::TableDef def;
        def.name = QStringLiteral("kinds");
        def.fields = {{"k", FieldType::Long},    {"txt", FieldType::Text, 50}, {"memo", FieldType::Memo},
                      {"lng", FieldType::Long},  {"intg", FieldType::Integer}, {"byt", FieldType::Byte},
                      {"flag", FieldType::Boolean}, {"dbl", FieldType::Double}};
        db_->createTable(def);
        for (size_t k = 0; k < storedValues().size(); ++k) {
            const StoredValue& v = storedValues()[k];
            // Names k and one other field, so the rest of the row is left Null. The literal is
            // filled in last: a percent sign with a digit inside it would otherwise be taken for a
            // place still to fill.
            db_->execute(QStringLiteral("INSERT INTO kinds (k, %1) VALUES (%2, %3)").arg(v.field).arg(k).arg(v.sqlLiteral));
        }
    }

    // Every row's value and the Nulls beside it, as the recordset shows the current row.
    void expectRow(db::Recordset& rs, size_t k, const char* how)
    {
        const StoredValue& v = storedValues()[k];
        for (const char* field : {"txt", "memo", "lng", "intg", "byt", "flag", "dbl"}) {
            // The six fields the row was not given must read as Null, not as zero, False or "".
            // For k = 18, dbl must be 3.0 and the others Null.
            const Value expected = QString::fromUtf8(field) == QString::fromUtf8(v.field) ? v.expected : Value();
            EXPECT_EQ(rs.field(QString::fromUtf8(field)), expected) << v.what << ", field " << field << ", " << how;
        }
    }

    std::shared_ptr<db::Database> db_;
};

TEST_F(DbRowStoreTest, ValuesComeBackAsStoredHoweverTheRowsWereRead)
{
    // The loops that count down with k-- > 0 visit n - 1 to 0 and end before the unsigned index
    // wraps.
    const size_t n = storedValues().size();
    // Row by row, before the table was read whole.
    for (size_t k = n; k-- > 0;) {
        auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM kinds WHERE k = %1").arg(k));
        ASSERT_FALSE(rs->eof());
        expectRow(*rs, k, "one row selected");
    }
    // The whole table, walked and found in.
    auto all = db_->openRecordset(QStringLiteral("SELECT * FROM kinds"));
    // The query has no ORDER BY, so k matches the current row only while the table is walked in
    // the order SetUp inserted it.
    for (size_t k = 0; k < n; ++k, all->moveNext())
        expectRow(*all, k, "table walked");
    for (size_t k = n; k-- > 0;) {
        all->findFirst(QStringLiteral("k = %1").arg(k));
        ASSERT_FALSE(all->noMatch());
        expectRow(*all, k, "found");
    }
    // A second handle reads the file afresh.
    auto other = db::Database::open(db_->path());
    // Descending, so that the first row is k = n - 1 and the walk keeps step with the countdown.
    auto rs = other->openRecordset(QStringLiteral("SELECT * FROM kinds ORDER BY k DESC"));
    for (size_t k = n; k-- > 0; rs->moveNext())
        expectRow(*rs, k, "other handle");
}

TEST_F(DbRowStoreTest, NullAndEmptyTextStayApartInFinds)
{
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM kinds"));
    // Rows 0 and 4 both match, and the first is wanted. A store that took Null for "" would miss
    // row 0.
    rs->findFirst(QStringLiteral("txt IS NULL AND k < 5"));
    EXPECT_EQ(rs->field("k"), Value(0));
    // Row 0 comes earlier and is Null: taken for "", it would be found here instead of row 1.
    rs->findFirst(QStringLiteral("txt = ''"));
    EXPECT_EQ(rs->field("k"), Value(1));
    // Null is not unequal to '' either, so rows 0 and 1 are both passed over and O'Brien in row 2
    // is the first match.
    rs->findFirst(QStringLiteral("txt <> '' AND k < 5"));
    EXPECT_EQ(rs->field("k"), Value(2));
}

// Each change turns a field from one kind of cell into another (a small number, Null, a text,
// a large number) while a dynaset over the whole table is open.
TEST_F(DbRowStoreTest, ChangesMeanwhileShowInAnOpenDynaset)
{
    auto all = db_->openRecordset(QStringLiteral("SELECT * FROM kinds"));
    auto edits = db_->openRecordset(QStringLiteral("SELECT * FROM kinds"));
    // Row 6 starts at 0 and goes to 7, Null, 2000000000 (above 2^30 - 1) and -1, so a large cell
    // is also turned back into a small one.
    const std::vector<Value> steps = {Value(7), Value(), Value(std::int64_t(2000000000)), Value(-1)};
    for (const Value& step : steps) {
        edits->findFirst(QStringLiteral("k = 6"));
        edits->edit();
        edits->setField("lng", step);
        edits->update();
        // The edit went through the other dynaset; finding the row again here must show it without
        // this one being reopened.
        all->findFirst(QStringLiteral("k = 6"));
        EXPECT_EQ(all->field("lng"), step);
    }
    // This change goes through neither dynaset, yet the open one must show it as well.
    db_->execute(QStringLiteral("UPDATE kinds SET txt = 'by SQL' WHERE k = 6"));
    all->findFirst(QStringLiteral("k = 6"));
    EXPECT_EQ(all->field("txt"), Value("by SQL"));

    // Deleted rows drop out; added rows join and take the deleted rows' room in the store.
    for (int k : {2, 3, 4}) {
        // Rows 2 and 3 share one text and row 4 holds the long memo, so the deletions also drop
        // texts of both sorts.
        edits->findFirst(QStringLiteral("k = %1").arg(k));
        edits->deleteRecord();
    }
    for (int k : {100, 101}) {
        all->addNew();
        all->setField("k", k);
        all->setField("memo", kLongText + QString::number(k));
        all->update();
    }
    std::vector<std::int64_t> keys;
    for (all->moveFirst(); !all->eof(); all->moveNext())
        keys.push_back(all->field("k").toLong());
    // 0, 1 and 5 to 19, then 100 and 101: of 20 rows three went and two came, which leaves 19,
    // with the added ones at the end of the walk.
    std::vector<std::int64_t> expected;
    for (std::int64_t k = 0; k < std::int64_t(storedValues().size()); ++k) {
        if (k < 2 || k > 4)
            expected.push_back(k);
    }
    expected.insert(expected.end(), {100, 101});
    EXPECT_EQ(keys, expected);
    all->findFirst(QStringLiteral("k = 101"));
    EXPECT_EQ(all->field("memo"), Value(kLongText + "101"));
    // txt was not set on the added row, so a text here would be one left over from a deleted row.
    EXPECT_EQ(all->field("txt"), Value());
    // The row just after the deleted ones must still have its own Null.
    all->findFirst(QStringLiteral("k = 5"));
    EXPECT_EQ(all->field("lng"), Value());
}

TEST(RowStore, RowidsNearAndFarKeepTheirRows)
{
    // The argument is the number of fields, and put() is given that many values for a row.
    db::RowStore store(2);
    // Neighbours, a gap up to 5000, a negative rowid and 2^40, with 0 and 4 put late so that the
    // rowids do not arrive in ascending order.
    const std::vector<std::int64_t> rowids = {1, 2, 3, 5000, -7, std::int64_t(1) << 40, 0, 4};
    for (const std::int64_t rowid : rowids)
        store.put(rowid, {Value(rowid), Value(QString::number(rowid))});
    EXPECT_EQ(store.size(), rowids.size());
    for (const std::int64_t rowid : rowids) {
        const std::vector<Value>* row = store.row(rowid);
        ASSERT_NE(row, nullptr) << rowid;
        EXPECT_EQ(*row, (std::vector<Value>{Value(rowid), Value(QString::number(rowid))})) << rowid;
    }
    // Never put, though it lies between held rowids 4 and 5000: a gap must read as absent.
    EXPECT_EQ(store.row(6), nullptr);

    // One rowid from among the neighbours and one from far off, as both must be forgotten.
    store.erase(3);
    store.erase(std::int64_t(1) << 40);
    EXPECT_EQ(store.row(3), nullptr);
    EXPECT_FALSE(store.contains(std::int64_t(1) << 40));
    store.put(6, {Value(), Value("six")});   // takes a freed slot
    store.put(2, {Value(2.5), Value()});      // replaces in place
    EXPECT_EQ(store.value(6, 1), Value("six"));
    EXPECT_EQ(*store.row(2), (std::vector<Value>{Value(2.5), Value()}));
    EXPECT_EQ(store.value(5000, 0), Value(5000));

    std::vector<std::int64_t> held;
    store.forEachRowid([&](std::int64_t rowid) { held.push_back(rowid); });
    // The walk promises no order here, so the rowids are sorted before they are compared. Eight
    // put, two erased and 6 added make seven.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::int64_t>{-7, 0, 1, 2, 4, 6, 5000}));

    store.clear();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.row(1), nullptr);
}

// What a packed store of small numbers holds on the heap: two bytes a cell, no room left from
// growing and no map of its consecutive rowids.
size_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;   // large blocks are mapped apart
}

TEST(RowStore, APackedTableHoldsTwoBytesACell)
{
    constexpr size_t kRows = 50000;
    constexpr size_t kFields = 4;
    // The reading covers the whole process, so whatever else is allocated and kept between the two
    // readings counts against the store.
    const size_t before = heapInUse();
    db::RowStore store(kFields);
    for (std::int64_t rowid = 1; rowid <= std::int64_t(kRows); ++rowid)
        store.put(rowid, {Value(rowid % 100), Value(-1), Value(), Value(rowid % 7)});
    // Must come before the second reading, or the room left from growing would be counted too.
    store.shrink();
    const size_t held = heapInUse() - before;
    // 50000 * 4 * 2 is 400000 bytes, with 16384 to spare. Four bytes a cell, or a map with 8 bytes
    // for each rowid, would take some 400000 more and fail.
    EXPECT_LT(held, kRows * kFields * 2 + 16 * 1024);
    EXPECT_EQ(store.value(kRows, 0), Value(std::int64_t(kRows % 100)));
}

// A table read whole is packed (shrink); a change after unpacks it. Every row must read back as
// held before, whichever packing the rows allow, and again after changes made once packed.
struct PackCase {
    const char* what;
    // Ascending and not empty: the test takes the first and last as the lowest and highest, and
    // adds last + 1 as a new row.
    std::vector<std::int64_t> rowids;
    // Called again for the first rowid after that row was deleted, so it must depend on the rowid
    // alone.
    std::function<Value(std::int64_t rowid)> second;   // the first field holds the rowid
};

void PrintTo(const PackCase& c, std::ostream* os)
{
    *os << c.what;
}

// Keeps a plain map beside the store as the model of what it must hold. Changes go through put()
// and erase() here, as one made on store_ alone would show as a difference.
class RowStorePackTest : public ::testing::TestWithParam<PackCase> {
protected:
    void put(std::int64_t rowid, const std::vector<Value>& values)
    {
        store_.put(rowid, values);
        held_[rowid] = values;
    }

    void erase(std::int64_t rowid)
    {
        store_.erase(rowid);
        held_.erase(rowid);
    }

    // Needs at least one row held, because it takes the last rowid. A failed ASSERT_NE leaves this
    // function only, and the test goes on to its next step.
    void expectAsHeld(const char* when)
    {
        EXPECT_EQ(store_.size(), held_.size()) << when;
        std::vector<std::int64_t> rowids;
        for (const auto& [rowid, values] : held_) {
            rowids.push_back(rowid);
            const std::vector<Value>* row = store_.row(rowid);
            ASSERT_NE(row, nullptr) << "rowid " << rowid << ", " << when;
            EXPECT_EQ(*row, values) << "rowid " << rowid << ", " << when;
            EXPECT_EQ(store_.value(rowid, 1), values[1]) << "rowid " << rowid << ", " << when;
        }
        // Compared unsorted: rowids() must give them in ascending order, as the map does, while
        // the walk below may come in any order.
        EXPECT_EQ(store_.rowids(), rowids) << when;
        std::vector<std::int64_t> walked;
        store_.forEachRowid([&](std::int64_t rowid) { walked.push_back(rowid); });
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(walked, rowids) << when;
        // Just outside the usual range at both ends. The model decides whether a row is due, since
        // the case with rowids from 0 does hold 0.
        for (const std::int64_t absent : {std::int64_t(-1), std::int64_t(0), rowids.back() + 1})
            EXPECT_EQ(store_.row(absent) != nullptr, held_.count(absent) == 1) << "rowid " << absent << ", " << when;
    }

    db::RowStore store_{2};
    std::map<std::int64_t, std::vector<Value>> held_;
};

std::vector<std::int64_t> oneTo(std::int64_t n)
{
    std::vector<std::int64_t> rowids;
    for (std::int64_t rowid = 1; rowid <= n; ++rowid)
        rowids.push_back(rowid);
    return rowids;
}

// 16-bit cells take numbers from -16384 to 16383, so 16384 and -16385 in row 3 alone are each one
// too far. 17000 different texts are more than the 16384 values from 0 up, and the rowids in the
// first field pass 16383 there too. In the mixed case rows 1 to 3 hold "1", 0.5 and Null.
const PackCase kPackCases[] = {
    {"rowids 1 to n, small numbers", oneTo(300), [](std::int64_t r) { return Value(r % 7 - 3); }},
    {"the smallest and largest 16-bit cells", oneTo(4),
     [](std::int64_t r) { return Value(r % 2 ? std::int64_t(-16384) : std::int64_t(16383)); }},
    {"a number just beyond 16 bits", oneTo(4), [](std::int64_t r) { return Value(r == 3 ? 16384 : 1); }},
    {"a negative number just beyond", oneTo(4), [](std::int64_t r) { return Value(r == 3 ? -16385 : 1); }},
    {"Null, texts and fractions", oneTo(6),
     [](std::int64_t r) { return r % 3 == 0 ? Value() : r % 3 == 1 ? Value(QString::number(r % 2)) : Value(r / 4.0); }},
    {"more texts than 16-bit cells reach", oneTo(17000), [](std::int64_t r) { return Value(QString::number(r)); }},
    {"a gap in the rowids", {1, 2, 4, 5}, [](std::int64_t r) { return Value(r); }},
    {"rowids from 0", {0, 1, 2, 3}, [](std::int64_t r) { return Value(r); }},
    {"rowids far apart", {-7, 1, 2, std::int64_t(1) << 40}, [](std::int64_t r) { return Value(r % 5); }},
};

TEST_P(RowStorePackTest, RowsReadBackAsHeldPackedAndAfterChanges)
{
    const PackCase& c = GetParam();
    for (const std::int64_t rowid : c.rowids)
        put(rowid, {Value(rowid), c.second(rowid)});
    store_.shrink();
    expectAsHeld("packed");

    const std::int64_t first = c.rowids.front();
    const std::int64_t last = c.rowids.back();
    // The second value is copied from the last row: with rowids 1 to 300 that is 300 % 7 - 3 = 3,
    // so row 1 gets 3.
    put(first, {Value("changed"), held_.rbegin()->second[1]});   // a text or value held already
    expectAsHeld("a row changed");
    store_.shrink();
    // 2^35 fits no 16-bit cell, so a store packed a line earlier has to take in a wide number
    // together with a new highest rowid.
    put(last + 1, {Value(std::int64_t(1) << 35), Value(c.rowids.size() % 2 ? "odd" : "even")});
    expectAsHeld("a row added");
    store_.shrink();
    // Taken from a store just packed, and at its low end: rowids 1 to n then begin at 2.
    erase(first);
    expectAsHeld("a row deleted");
    // No shrink() since the deletion, so the row returns to an unpacked store, with its first
    // values and not "changed".
    put(first, {Value(first), c.second(first)});
    expectAsHeld("the row added again");
    store_.shrink();
    expectAsHeld("packed again");
}

INSTANTIATE_TEST_SUITE_P(Cases, RowStorePackTest, ::testing::ValuesIn(kPackCases),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and no two alike: "rowids from 0" becomes rowids_from_0. Two
                             // cases must therefore differ in more than spaces or punctuation.
                             std::string name;
                             for (const char* at = info.param.what; *at; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

}  // namespace
