// FindFirst/FindNext criteria as Jet parsed them.

#include "db_fixture.h"

using db::FieldType;
using db::Value;
using dbtest::errorOf;

namespace {

// SetUp builds a table of five records and leaves rs_ open on them; the tests then search that one
// dynaset. A search moves its current record only on a match, so where a test starts from matters
// for FindNext and FindPrevious.
class DbCriteriaTest : public dbtest::DbFixture {
protected:
    void SetUp() override
    {
        db_ = createDb();
        db::TableDef def;
        def.name = "items";
        // The order of the fields must be that of the values in the rows below, which are set by
        // position.
        def.fields = {{"id", FieldType::Long},      {"port_no", FieldType::Integer}, {"slot_no", FieldType::Byte},
                      {"x", FieldType::Byte},       {"name", FieldType::Text, 20},   {"flag", FieldType::Boolean},
                      {"note", FieldType::Text, 20}};
        db_->createTable(def);
        // The note column tells Null (ids 1 and 5) from empty text (id 3). Id 5 holds the lowest
        // Integer and the highest Byte, and "Alpha" and "alpha" differ only in case.
        const std::vector<std::vector<Value>> rows = {
            {1, 10, 1, 0, "Alpha", true, Value()},
            {2, 12, 1, 0, "beta", false, "n"},
            {3, 12, 2, 1, "O'Brien", true, ""},
            {4, 20, 0, 0, "Gamma 7", false, "x"},
            {5, -32768, 255, 0, "alpha", false, Value()},
        };
        // Opened while the table is empty: each added record joins the dynaset, so it need not be
        // opened again after the loop.
        rs_ = db_->openRecordset("SELECT * FROM items");
        for (const auto& row : rows) {
            rs_->addNew();
            for (size_t k = 0; k < row.size(); ++k)
                rs_->setField(int(k), row[k]);
            rs_->update();
        }
    }

    // The ids of every record the criteria finds, by FindFirst then FindNext.
    std::vector<int> found(const QString& criteria)
    {
        std::vector<int> ids;
        // findNext goes on after the record just found, so the loop ends at the first search
        // without a match. For "port_no = 12" it stops at ids 2 and 3 and returns them in that
        // order.
        for (rs_->findFirst(criteria); !rs_->noMatch(); rs_->findNext(criteria))
            ids.push_back(int(rs_->field("id").toLong()));
        return ids;
    }

    std::shared_ptr<db::Database> db_;
    std::unique_ptr<db::Recordset> rs_;
};

// One criteria string and the ids it must find, in record order; an empty list means a valid
// search without a match.
struct FindCase {
    const char* criteria;
    std::vector<int> ids;
};

TEST_F(DbCriteriaTest, FindsWhatJetFound)
{
    // Text compares without case, so 'alpha' finds ids 1 and 5. A quoted number matches a numeric
    // field, but a bare 12 against a text field finds nothing and raises no error. In "x=0and" the
    // number ends at its last digit. In patterns # stands for one digit, so 'Gamma #' finds "Gamma
    // 7", and [!ab] excludes both letters in either case.
    const FindCase cases[] = {
        {"port_no = 12", {2, 3}},
        {"port_no =12", {2, 3}},
        {"port_no=12   ", {2, 3}},
        {"  port_no = 12", {2, 3}},
        {"x=0and slot_no=1", {1, 2}},
        {"PORT_NO = 12 AND Slot_No = 2", {3}},
        {"port_no = 12 Or port_no = 10", {1, 2, 3}},
        {"(port_no = 12 OR port_no = 10) AND slot_no = 1", {1, 2}},
        {"NOT (port_no = 12)", {1, 4, 5}},
        {"not port_no = 12 and not port_no = 10", {4, 5}},
        {"port_no <> 12", {1, 4, 5}},
        {"port_no < 12", {1, 5}},
        {"port_no <= 12", {1, 2, 3, 5}},
        {"port_no > 12", {4}},
        {"port_no >= 12", {2, 3, 4}},
        {"port_no = -32768", {5}},
        {"port_no = '12'", {2, 3}},
        {"[port_no] = 20", {4}},
        {"items.port_no = 20", {4}},
        {"port_no BETWEEN 10 AND 12", {1, 2, 3}},
        {"port_no IN (10, 20)", {1, 4}},
        {"name = 'alpha'", {1, 5}},
        {"name = \"BETA\"", {2}},
        {"name = 'O''Brien'", {3}},
        {"name = \"O'Brien\"", {3}},
        {"name = 12", {}},
        {"name LIKE 'a*'", {1, 5}},
        {"name like '*A'", {1, 2, 5}},
        {"name LIKE '?eta'", {2}},
        {"name LIKE 'Gamma #'", {4}},
        {"name LIKE '[ab]*'", {1, 2, 5}},
        {"name LIKE '[!ab]*'", {3, 4}},
        {"name LIKE '[a-c]eta'", {2}},
        {"name NOT LIKE 'a*'", {2, 3, 4}},
        {"name LIKE '*'", {1, 2, 3, 4, 5}},
        {"note IS NULL", {1, 5}},
        {"note is not null", {2, 3, 4}},
        {"note = ''", {3}},
        {"note <> 'x'", {2, 3}},       // Null is neither equal nor different
        {"NOT note = 'x'", {2, 3}},
        {"note = Null", {}},
        {"flag = True", {1, 3}},
        {"flag = false", {2, 4, 5}},
        {"flag", {1, 3}},
        {"port_no = 99", {}},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(found(QString::fromUtf8(c.criteria)), c.ids) << c.criteria;
}

struct ErrorCase {
    const char* criteria;
    int error;
};

TEST_F(DbCriteriaTest, MalformedCriteriaRaiseErrors)
{
    // Text that does not parse, a name that is no field, and a text that cannot be compared with a
    // number each have their own error. 'abc' fails against port_no where '12' was accepted above.
    const ErrorCase cases[] = {
        {"name = 'O'Brien'", db::kErrSyntax},   // the unquoted apostrophe must fail, not match
        {"name = 'abc", db::kErrSyntax},
        {"port_no = ", db::kErrSyntax},
        {"port_no 12", db::kErrSyntax},
        {"(port_no = 12", db::kErrSyntax},
        {"port_no = 12)", db::kErrSyntax},
        {"port_no = 12 and", db::kErrSyntax},
        {"port_no == 12", db::kErrSyntax},
        {"", db::kErrSyntax},
        {"name LIKE '[ab'", db::kErrSyntax},
        {"note IS 5", db::kErrSyntax},
        {"nosuch = 1", db::kErrUnknownName},
        {"port_no = 'abc'", db::kErrCriteriaTypeMismatch},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(errorOf([&] { rs_->findFirst(QString::fromUtf8(c.criteria)); }), c.error) << c.criteria;
        // findNext must refuse the same strings by itself, not only after a findFirst.
        EXPECT_EQ(errorOf([&] { rs_->findNext(QString::fromUtf8(c.criteria)); }), c.error) << c.criteria;
    }
}

TEST_F(DbCriteriaTest, QuotedApostropheTextIsFound)
{
    EXPECT_EQ(found("name = " + db::quote("O'Brien")), std::vector<int>{3});
    // The apostrophe inside the text must not end the literal: the search is valid and merely
    // finds nothing, where a badly quoted text would raise a syntax error.
    EXPECT_EQ(found("name = " + db::quote("it's not there")), std::vector<int>{});
}

TEST_F(DbCriteriaTest, FindNextStartsAfterTheCurrentRecord)
{
    rs_->moveFirst();   // id 1, port 10
    // The only record with port 10 is the current one, and findNext does not look at it again.
    // findFirst below starts from the top and finds it.
    rs_->findNext("port_no = 10");
    EXPECT_TRUE(rs_->noMatch());
    rs_->findFirst("port_no = 10");
    EXPECT_FALSE(rs_->noMatch());
    EXPECT_EQ(rs_->field("id"), Value(1));
}

TEST_F(DbCriteriaTest, NoMatchLeavesTheCurrentRecord)
{
    // Only id 4 has port 20, so the findNext fails. Neither that nor the failed findFirst for port
    // 99 may move away from id 4.
    rs_->findFirst("port_no = 20");
    rs_->findNext("port_no = 20");
    EXPECT_TRUE(rs_->noMatch());
    EXPECT_EQ(rs_->field("id"), Value(4));
    rs_->findFirst("port_no = 99");
    EXPECT_TRUE(rs_->noMatch());
    EXPECT_EQ(rs_->field("id"), Value(4));
}

TEST_F(DbCriteriaTest, FindLastAndPreviousSearchBackwards)
{
    // Ids 2 and 3 have port 12: searching backwards gives 3, then 2, and the third search fails
    // and stays on 2.
    rs_->findLast("port_no = 12");
    EXPECT_EQ(rs_->field("id"), Value(3));
    rs_->findPrevious("port_no = 12");
    EXPECT_EQ(rs_->field("id"), Value(2));
    rs_->findPrevious("port_no = 12");
    EXPECT_TRUE(rs_->noMatch());
    EXPECT_EQ(rs_->field("id"), Value(2));
}

TEST(DbJetLikeTest, SqlLikeUsesJetWildcards)
{
    // Declared before the database so that it is destroyed after it, when the file is no longer in
    // use.
    QTemporaryDir dir;
    auto db = db::Database::create(dir.filePath("like.mdb"));
    db->execute("CREATE TABLE t (name TEXT(20))");
    for (const char* name : {"abc", "ABD", "a_c", "a%c", "x1"})
        db->execute(QStringLiteral("INSERT INTO t (name) VALUES (%1)").arg(db::quote(name)));
    // Each pattern comes with the number of names it matches. 'a*' takes abc, ABD, a_c and a%c;
    // 'a?c' takes all of those but ABD. The SQL wildcards _ and % stand only for themselves here,
    // hence 1 each, and 'ab' finds none because a pattern must cover the whole text.
    const std::pair<const char*, int> cases[] = {
        {"'a*'", 4}, {"'a?c'", 3}, {"'a_c'", 1}, {"'a%c'", 1}, {"'x#'", 1}, {"'[!a]*'", 1}, {"'*'", 5}, {"'ab'", 0},
    };
    for (const auto& [pattern, count] : cases) {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM t WHERE name LIKE %1").arg(pattern));
        // recordCount is complete only after moveLast, but moveLast raises an error on an empty
        // set, which the pattern 'ab' gives.
        if (!rs->eof())
            rs->moveLast();
        EXPECT_EQ(rs->recordCount(), count) << pattern;
    }
}

}  // namespace
