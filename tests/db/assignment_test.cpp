// Type enforcement when a field is assigned, and the defaults a new record shows.

#include "db_fixture.h"

using db::FieldType;
using db::Value;
using dbtest::errorOf;

namespace {

// Gives each test an empty table with one field per type and a recordset open on it, but no record
// being edited: a test must call addNew before it assigns.
class DbAssignmentTest : public dbtest::DbFixture {
protected:
    void SetUp() override
    {
        db_ = createDb();
        db::TableDef def;
        def.name = "typed";
        // The order matters to the tests that use positions: b is field 0, and with eight fields 8
        // is the first position past the end. The 5 is the longest text that t accepts.
        def.fields = {
            {"b", FieldType::Boolean}, {"by", FieldType::Byte},   {"i", FieldType::Integer},
            {"l", FieldType::Long},    {"s", FieldType::Single},  {"d", FieldType::Double},
            {"t", FieldType::Text, 5}, {"m", FieldType::Memo},
        };
        db_->createTable(def);
        rs_ = db_->openRecordset("SELECT * FROM typed");
    }

    std::shared_ptr<db::Database> db_;
    // Declared after db_, so it is destroyed before the fixture lets go of the database.
    std::unique_ptr<db::Recordset> rs_;
};

// An error of 0 means that the assignment must succeed. With any other code the stored value is
// not looked at, and the cases leave it Null.
struct AssignCase {
    const char* field;
    Value in;
    Value stored;   // what the field reads back after Update
    int error;
};

TEST_F(DbAssignmentTest, EnforcesFieldTypes)
{
    // Whole-number fields round halves to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2. The range is checked after rounding: 255.4 fits a Byte as 255, while 255.5 becomes
    // 256 and overflows. Numeric text takes the same path, so "2.5" also gives 2, but empty text
    // is a type mismatch, not zero or Null. A true Boolean reads back as -1, even when 1 was
    // assigned.
    const AssignCase cases[] = {
        {"by", Value(255), Value(255), 0},
        {"by", Value(0), Value(0), 0},
        {"by", Value(256), Value(), db::kErrOverflow},
        {"by", Value(-1), Value(), db::kErrOverflow},
        {"by", Value(255.4), Value(255), 0},
        {"by", Value(255.5), Value(), db::kErrOverflow},   // rounds to 256
        {"i", Value(32767), Value(32767), 0},
        {"i", Value(-32768), Value(-32768), 0},
        {"i", Value(40000), Value(), db::kErrOverflow},
        {"i", Value(2.5), Value(2), 0},
        {"i", Value(3.5), Value(4), 0},
        {"i", Value(-2.5), Value(-2), 0},
        {"i", Value("12"), Value(12), 0},
        {"i", Value(" 7 "), Value(7), 0},
        {"i", Value("2.5"), Value(2), 0},
        {"i", Value("abc"), Value(), db::kErrTypeMismatch},
        {"i", Value(""), Value(), db::kErrTypeMismatch},
        {"l", Value(std::int64_t(2147483647)), Value(std::int64_t(2147483647)), 0},
        {"l", Value(std::int64_t(2147483648)), Value(), db::kErrOverflow},
        {"b", Value(true), Value(-1), 0},
        {"b", Value(1), Value(-1), 0},
        {"b", Value(0), Value(0), 0},
        {"b", Value("True"), Value(-1), 0},
        {"b", Value("x"), Value(), db::kErrTypeMismatch},
        {"s", Value(1.5), Value(1.5), 0},
        {"s", Value(1e39), Value(), db::kErrOverflow},
        {"d", Value(3), Value(3.0), 0},
        {"d", Value("1.25"), Value(1.25), 0},
        {"t", Value("abcde"), Value("abcde"), 0},
        {"t", Value("abcdef"), Value(), db::kErrFieldTooSmall},
        {"t", Value(12), Value("12"), 0},
        {"t", Value("012"), Value("012"), 0},
        {"t", Value(""), Value(""), 0},
        {"m", Value("012"), Value("012"), 0},   // memo keeps numeric-looking text as text
        {"m", Value(QString(1000, 'x')), Value(QString(1000, 'x')), 0},
        {"i", Value(), Value(), 0},
    };
    for (const AssignCase& c : cases) {
        // Names the case in a failure message; the cut at 20 characters keeps the memo of 1000
        // from filling it.
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.textOr("Null").left(20).toStdString());
        rs_->addNew();
        // The error must come from setField itself, not later from update, so a wrong value is
        // refused before anything is stored.
        EXPECT_EQ(errorOf([&] { rs_->setField(c.field, c.in); }), c.error);
        if (c.error != 0) {
            // Drops the record begun above, so that the next case starts from a fresh addNew and
            // no half-filled row is stored.
            rs_->cancelUpdate();
            continue;
        }
        rs_->update();
        // Every successful case adds a row to the same table, so the one just stored is the last.
        rs_->moveLast();
        EXPECT_EQ(rs_->field(c.field), c.stored);
    }
}

TEST_F(DbAssignmentTest, AssignmentOutsideEditIsRefused)
{
    // No addNew came before, so both assigning and updating are refused. An unknown field name is
    // still reported as not found, which shows that the field is looked up before the edit state
    // is checked.
    EXPECT_EQ(errorOf([&] { rs_->setField(0, 1); }), db::kErrUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs_->update(); }), db::kErrUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs_->setField("nosuch", 1); }), db::kErrItemNotFound);
    EXPECT_EQ(errorOf([&] { rs_->field(8); }), db::kErrItemNotFound);
}

TEST_F(DbAssignmentTest, NullAndEmptyTextAreStoredApart)
{
    rs_->addNew();
    rs_->setField("t", "");
    rs_->update();
    rs_->addNew();
    rs_->setField("t", Value());
    rs_->update();
    rs_->moveFirst();
    EXPECT_EQ(rs_->field("t"), Value(""));
    rs_->moveNext();
    EXPECT_TRUE(rs_->field("t").isNull());
    // One match for each query shows that IS NULL passes over the empty text and that = '' passes
    // over the Null.
    EXPECT_EQ(db_->openRecordset("SELECT * FROM typed WHERE t IS NULL")->recordCount(), 1);
    EXPECT_EQ(db_->openRecordset("SELECT * FROM typed WHERE t = ''")->recordCount(), 1);
}

class DbDefaultsTest : public dbtest::DbFixture {};

TEST_F(DbDefaultsTest, AddNewShowsDefaultsAndUpdateStoresThem)
{
    auto db = createDb();
    db::TableDef def;
    def.name = "301";
    // The 0 fills the size position so that a default can follow it. port_no has no default and
    // must therefore show Null in a new record.
    def.fields = {
        {"port_no", FieldType::Integer},
        {"cos", FieldType::Byte, 0, Value(255)},
        {"name", FieldType::Text, 8, Value("none")},
        {"flag", FieldType::Boolean, 0, Value(true)},
        {"level", FieldType::Double, 0, Value(0.5)},
    };
    db->createTable(def);
    auto rs = db->openRecordset("SELECT * FROM 301");
    rs->addNew();
    // The defaults are read before update, so they must already be in the new record, not filled
    // in when it is stored.
    EXPECT_EQ(rs->field("cos"), Value(255));
    EXPECT_EQ(rs->field("name"), Value("none"));
    EXPECT_TRUE(rs->field("port_no").isNull());
    rs->setField("port_no", 1);
    rs->update();
    // This row comes in through SQL and names only port_no, so the loop below checks that INSERT
    // fills in the same defaults as addNew and update.
    db->execute("INSERT INTO 301 (port_no) VALUES (2)");
    rs = db->openRecordset("SELECT * FROM 301");
    for (int port : {1, 2}) {
        rs->findFirst(QStringLiteral("port_no = %1").arg(port));
        ASSERT_FALSE(rs->noMatch());
        EXPECT_EQ(rs->field("cos"), Value(255));
        EXPECT_EQ(rs->field("name"), Value("none"));
        EXPECT_EQ(rs->field("flag"), Value(-1));
        EXPECT_EQ(rs->field("level"), Value(0.5));
    }
}

TEST_F(DbDefaultsTest, DefaultOfWrongTypeIsRefusedAtCreation)
{
    auto db = createDb();
    db::TableDef def;
    def.name = "bad";
    // 300 does not fit a Byte, and the default is checked like an assigned value. The refusal must
    // come before the table exists, as the last check shows.
    def.fields = {{"by", FieldType::Byte, 0, Value(300)}};
    EXPECT_EQ(errorOf([&] { db->createTable(def); }), db::kErrOverflow);
    EXPECT_FALSE(db->hasTable("bad"));
}

TEST_F(DbDefaultsTest, SetFieldDefaultKeepsRowsAndTableOrder)
{
    auto db = createDb();
    db->execute("CREATE TABLE first (a BYTE, b TEXT(10))");
    db->execute("CREATE TABLE second (x SHORT)");
    db->execute("INSERT INTO first (a, b) VALUES (1, 'kept')");
    db->setFieldDefault("first", "b", "new");
    // The table is named in capitals on purpose: the lookup must ignore case and change the same
    // table.
    db->setFieldDefault("FIRST", "a", 7);
    EXPECT_EQ(db->tableNames(), QStringList({"first", "second"}));
    const db::TableDef def = db->tableDef("first");
    EXPECT_EQ(def.fields[0].defaultValue, Value(7));
    EXPECT_EQ(def.fields[1].defaultValue, Value("new"));
    auto rs = db->openRecordset("SELECT * FROM first");
    // A new default applies only to records added later; the row stored before keeps its text.
    EXPECT_EQ(rs->field("b"), Value("kept"));
    rs->addNew();
    EXPECT_EQ(rs->field("b"), Value("new"));
    // Nothing was assigned since addNew, so the 7 read back from the last row can come only from
    // the changed default.
    rs->update();
    rs->moveLast();
    EXPECT_EQ(rs->field("a"), Value(7));
    EXPECT_EQ(errorOf([&] { db->setFieldDefault("first", "nosuch", 1); }), db::kErrItemNotFound);
    EXPECT_EQ(errorOf([&] { db->setFieldDefault("first", "a", 300); }), db::kErrOverflow);
}

}  // namespace
