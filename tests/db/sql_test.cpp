// Jet SQL text carried out on SQLite: names, action queries, table definitions and copies.

#include "db_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using db::FieldType;
using db::Value;
using dbtest::errorOf;

namespace {

// Runs Jet-dialect statements through a database handle and checks what comes back: row counts,
// field values, table definitions and error numbers. DbSqlTest starts each test with a filled
// table 724, and most expected counts follow from its four rows, so a change to those rows moves
// many numbers at once. Statements go in through execute(), which returns the rows affected, or
// through openRecordset(); failures are caught by errorOf() and compared by number. DbFileTest
// starts without a database, as its tests make, spoil or copy the files themselves.
class DbSqlTest : public dbtest::DbFixture {
protected:
    // Each entry is port_no, device and tenant1_no: ports 0 to 3 on devices 1, 1, 3 and 5.
    // tenant2_no is not given and stays Null, which the IS NULL case and the case-blind
    // comparisons rely on.
    void SetUp() override { db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}, {2, 3, "202"}, {3, 5, "203"}}); }

    // Goes to the last row before asking for the count, because in DAO a recordset's count covers
    // only the rows visited so far. An empty selection has no last row to go to, so the move is
    // skipped and the count is 0.
    int count(const QString& select)
    {
        auto rs = db_->openRecordset(select);
        if (!rs->eof())
            rs->moveLast();
        return rs->recordCount();
    }

    std::shared_ptr<db::Database> db_;
};

struct CountCase {
    const char* select;
    int rows;
};

TEST_F(DbSqlTest, SelectTextsAsJetWroteThem)
{
    // The first lines vary only the spelling: case, trailing blanks, brackets, a semicolon, and a
    // keyword glued to a number as in "1And". Of the two rows on device 1 only port 1 is above 0,
    // hence 1. LIKE takes Jet's wildcards, so '20*' and '?0?' match all four texts, while '%' is
    // an ordinary character and matches none.
    const CountCase cases[] = {
        {"SELECT * FROM 724", 4},
        {"select * from 724   ", 4},
        {"SELECT * FROM [724]", 4},
        {"SELECT * FROM 724;", 4},
        {"SELECT * FROM 724 WHERE device = 3 or device = 5", 2},
        {"SELECT * FROM 724 WHERE device=1And port_no>0", 1},
        {"SELECT * FROM 724 WHERE tenant1_no = '201'", 1},
        {"SELECT * FROM 724 WHERE tenant1_no = \"202\"", 1},
        {"SELECT * FROM 724 WHERE tenant1_no LIKE '20*'", 4},
        {"SELECT * FROM 724 WHERE tenant1_no LIKE '?0?'", 4},
        {"SELECT * FROM 724 WHERE tenant1_no LIKE '%'", 0},
        {"SELECT * FROM 724 WHERE tenant2_no IS NULL", 4},
        {"SELECT * FROM 724 WHERE NOT (device = 1)", 2},
        {"SELECT * FROM 724 WHERE port_no IN (1, 2)", 2},
        {"SELECT * FROM 724 WHERE device = 1 ORDER BY port_no DESC", 2},
        {"SELECT port_no FROM 724 WHERE port_no BETWEEN 1 AND 2", 2},
        {"SELECT 724.port_no FROM 724", 4},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(count(QString::fromUtf8(c.select)), c.rows) << c.select;
}

TEST_F(DbSqlTest, TextComparesWithoutCase)
{
    // Only port 1 gets a text; the other three rows keep Null in tenant2_no, and Null satisfies no
    // comparison, so each count below is 1.
    db_->execute("UPDATE 724 SET tenant2_no = 'Abc' WHERE port_no = 1");
    EXPECT_EQ(count("SELECT * FROM 724 WHERE tenant2_no = 'aBC'"), 1);
    EXPECT_EQ(count("SELECT * FROM 724 WHERE tenant2_no LIKE 'a*'"), 1);
    EXPECT_EQ(count("SELECT * FROM 724 WHERE tenant2_no > 'AAA'"), 1);
}

TEST_F(DbSqlTest, KeywordsAsColumnNames)
{
    // None of the column names is bracketed, though index, end, group and key are also SQL
    // keywords. Each statement form below has to take them as names.
    db_->execute("CREATE TABLE 727 (index BYTE, current SHORT, end TEXT(5), group LONG, key BYTE)");
    EXPECT_EQ(db_->execute("INSERT INTO 727 (index, current, end, group, key) VALUES (2, 1, 'b', 7, 1)"), 1);
    db_->execute("INSERT INTO 727 (index, current, end, group, key) VALUES (1, 2, 'a', 8, 1)");
    // ORDER BY index brings the row inserted second to the front, so the first end read is 'a' and
    // not 'b'.
    auto rs = db_->openRecordset("SELECT * FROM 727 WHERE current > 0 AND group > 6 ORDER BY index");
    EXPECT_EQ(rs->field("end"), Value("a"));
    // Search criteria go through the same naming rules as whole statements.
    rs->findFirst("index = 2 and end = 'b'");
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(db_->execute("UPDATE 727 SET end = 'c' WHERE index = 1"), 1);
    // Both rows have key 1, so it is index = 2 that picks the one to delete; the count after it
    // finds the other.
    EXPECT_EQ(db_->execute("DELETE * FROM 727 WHERE key = 1 AND index = 2"), 1);
    EXPECT_EQ(count("SELECT index, end FROM 727"), 1);
}

TEST_F(DbSqlTest, ActionQueriesReturnTheRowsAffected)
{
    // Ports 0 and 1 are the rows on device 1.
    EXPECT_EQ(db_->execute("UPDATE 724 SET tenant2_no = '9' WHERE device = 1"), 2);
    EXPECT_EQ(db_->execute("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (4, 1, '204')"), 1);
    // True and False stand here as whole conditions: the first leaves the match on port 4 as it
    // is, the second turns it into no match and a count of 0, not an error.
    EXPECT_EQ(db_->execute("UPDATE 724 SET device = 2 WHERE port_no = 4 AND True"), 1);
    EXPECT_EQ(db_->execute("UPDATE 724 SET device = 2 WHERE port_no = 4 AND False"), 0);
    // [34] is a Jet character list, matching '203' and the '204' inserted above. Five rows less
    // these two leave the 3 that the next statement deletes.
    EXPECT_EQ(db_->execute("DELETE * FROM 724 WHERE tenant1_no LIKE '20[34]'  "), 2);
    EXPECT_EQ(db_->execute("delete from 724"), 3);
    EXPECT_EQ(db_->execute("DELETE * FROM 724"), 0);
}

TEST_F(DbSqlTest, QuotedLiteralWithApostropheRoundTrips)
{
    // quote() turns O'B into 'O''B', so the apostrophe stays part of the text both when it is
    // stored and when it is searched for.
    db_->execute("INSERT INTO 724 (port_no, tenant1_no) VALUES (9, " + db::quote("O'B") + ")");
    EXPECT_EQ(count("SELECT * FROM 724 WHERE tenant1_no = " + db::quote("O'B")), 1);
    // Without the doubling the text ends after the O, and the B that follows makes the statement
    // malformed.
    EXPECT_EQ(errorOf([&] { db_->execute("INSERT INTO 724 (port_no, tenant1_no) VALUES (9, 'O'B')"); }),
              db::kErrSyntax);
}

TEST_F(DbSqlTest, CreateTableWithJetTypeNames)
{
    // INTEGER yields the same field type as SHORT, not that of LONG, and COUNTER yields a Long
    // that numbers itself.
    db_->execute("CREATE TABLE 8061 (port_no INTEGER NOT NULL, id COUNTER, flag BIT, b BYTE DEFAULT 255, "
                 "s SHORT, l LONG, f SINGLE, d DOUBLE, name TEXT(50) DEFAULT 'x', plain TEXT, memo MEMO, "
                 "CONSTRAINT pk PRIMARY KEY (port_no))");
    const db::TableDef def = db_->tableDef("8061");
    // Type and size in column order. Only text fields carry a size, and TEXT without a length gets
    // 255.
    const std::pair<FieldType, int> expected[] = {
        {FieldType::Integer, 0}, {FieldType::Long, 0},   {FieldType::Boolean, 0}, {FieldType::Byte, 0},
        {FieldType::Integer, 0}, {FieldType::Long, 0},   {FieldType::Single, 0},  {FieldType::Double, 0},
        {FieldType::Text, 50},   {FieldType::Text, 255}, {FieldType::Memo, 0},
    };
    // Must stop the test on a mismatch, because the loop indexes expected by the number of fields
    // found.
    ASSERT_EQ(def.fields.size(), std::size(expected));
    for (size_t k = 0; k < def.fields.size(); ++k) {
        EXPECT_EQ(def.fields[k].type, expected[k].first) << k;
        EXPECT_EQ(def.fields[k].size, expected[k].second) << k;
    }
    EXPECT_TRUE(def.fields[0].required);
    EXPECT_TRUE(def.fields[1].autoIncrement);
    EXPECT_EQ(def.fields[3].defaultValue, Value(255));
    EXPECT_EQ(def.fields[8].defaultValue, Value("x"));
    ASSERT_EQ(def.indexes.size(), 1u);
    EXPECT_TRUE(def.indexes[0].primary);
    EXPECT_EQ(def.indexes[0].name, "pk");

    db_->execute("INSERT INTO 8061 (port_no, memo) VALUES (1, '012')");
    auto rs = db_->openRecordset("SELECT * FROM 8061");
    // The temporary recordset lives to the end of this statement, so a row goes into 724 while rs
    // stays open on 8061.
    addDialPlanRow(*db_->openRecordset("SELECT * FROM 724"), 10, 1, "x");
    rs->addNew();
    rs->setField("port_no", 2);
    rs->setField("s", 40000 - 40000 + 5);
    // 40000 is above 32767, the largest value a 16-bit field takes. The refusal leaves the pending
    // row usable: update() still stores it, as the duplicate key on port_no 2 then shows.
    EXPECT_EQ(errorOf([&] { rs->setField("s", 40000); }), db::kErrOverflow);
    rs->update();
    EXPECT_EQ(errorOf([&] { db_->execute("INSERT INTO 8061 (port_no) VALUES (2)"); }), db::kErrDuplicateKey);
    // port_no is NOT NULL and has no default, so leaving it out is refused although id is given.
    EXPECT_EQ(errorOf([&] { db_->execute("INSERT INTO 8061 (id) VALUES (9)"); }), db::kErrNullNotAllowed);
    // After addNew and update the recordset is back on the row it stood on before, port 1. The
    // memo keeps its leading zero because it is never turned into a number.
    EXPECT_EQ(rs->field("memo"), Value("012"));
    EXPECT_EQ(rs->field("id"), Value(1));   // COUNTER numbered the rows
    // The added row comes last; its b was never set and shows the column's default.
    rs->moveLast();
    EXPECT_EQ(rs->field("id"), Value(2));
    EXPECT_EQ(rs->field("b"), Value(255));
}

TEST_F(DbSqlTest, BooleanLiteralsAndOrderedSelections)
{
    db_->execute("CREATE TABLE 101 (tenant_no BYTE, port_no SHORT, busy BIT)");
    for (const char* row : {"0, 5, True", "1, 4, False", "0, 3, False", "0, 1, True"})
        db_->execute(QStringLiteral("INSERT INTO 101 (tenant_no, port_no, busy) VALUES (%1)").arg(row));
    // Tenant 0 has ports 5, 3 and 1 in order of insertion; the sort must turn them round.
    auto rs = db_->openRecordset("SELECT * FROM 101 WHERE tenant_no = 0 ORDER BY port_no");
    EXPECT_EQ(allPorts(*rs), std::vector<int>({1, 3, 5}));
    EXPECT_EQ(count("SELECT * FROM 101 WHERE busy = True"), 2);
    EXPECT_EQ(count("SELECT * FROM 101 WHERE busy = false"), 2);
    // The search runs inside the selection and in its order: port 1 is busy, so port 3 is the
    // first hit. Port 4 is also free but belongs to tenant 1.
    rs->findFirst("busy = False");
    EXPECT_EQ(rs->field("port_no"), Value(3));
    EXPECT_EQ(db_->execute("UPDATE 101 SET busy = True WHERE busy = False"), 2);
    // rs still stands on port 3, which the UPDATE has just changed, and it shows the new value
    // without being opened again.
    EXPECT_EQ(rs->field("busy"), Value(true));
}

TEST_F(DbSqlTest, CreateTableErrors)
{
    // In turn: a name already taken, an unknown type name, and two columns that differ only in
    // case and therefore count as the same name.
    EXPECT_EQ(errorOf([&] { db_->execute("CREATE TABLE 724 (a BYTE)"); }), db::kErrTableExists);
    EXPECT_EQ(errorOf([&] { db_->execute("CREATE TABLE t (a WIDGET)"); }), db::kErrSqlSyntax);
    EXPECT_EQ(errorOf([&] { db_->execute("CREATE TABLE t (a BYTE, A SHORT)"); }), db::kErrInvalidArgument);
}

TEST_F(DbSqlTest, UniqueIndexFromTableDefRefusesDuplicates)
{
    db::TableDef def;
    def.name = "101";
    def.fields = {{"tenant_no", FieldType::Byte}, {"port_no", FieldType::Integer}, {"name", FieldType::Text, 8}};
    // The two flags are unique, then primary; byname is unique without being the primary key.
    def.indexes = {{"PrimaryKey", {"tenant_no", "port_no"}, true, true}, {"byname", {"name"}, true, false}};
    db_->createTable(def);
    db_->execute("INSERT INTO 101 (tenant_no, port_no, name) VALUES (0, 1, 'a')");
    // Each refused row breaks one index only: here the pair (0, 1) repeats while the name is new,
    // below the pair (0, 2) is new and the name repeats.
    EXPECT_EQ(errorOf([&] { db_->execute("INSERT INTO 101 (tenant_no, port_no, name) VALUES (0, 1, 'b')"); }),
              db::kErrDuplicateKey);
    EXPECT_EQ(errorOf([&] { db_->execute("INSERT INTO 101 (tenant_no, port_no, name) VALUES (0, 2, 'A')"); }),
              db::kErrDuplicateKey);   // texts are unique without regard to case
    const db::TableDef back = db_->tableDef("101");
    ASSERT_EQ(back.indexes.size(), 2u);
    EXPECT_EQ(back.indexes[0].name, "PrimaryKey");
    EXPECT_TRUE(back.indexes[0].primary);
    EXPECT_EQ(back.indexes[0].fields, QStringList({"tenant_no", "port_no"}));
    EXPECT_EQ(back.indexes[1].name, "byname");
    EXPECT_TRUE(back.indexes[1].unique);

    // Jet index names belong to their table: another table may use the same name.
    def.name = "102";
    db_->createTable(def);
    // The name alone would be ambiguous now that 101 and 102 both have a byname, so ON picks the
    // table. PrimaryKey is the one index left on 102.
    db_->execute("DROP INDEX byname ON 102");
    EXPECT_EQ(db_->tableDef("102").indexes.size(), 1u);
}

TEST_F(DbSqlTest, TablesAreListedInCreationOrderAndRenamed)
{
    db_->execute("CREATE TABLE 300 (a BYTE)");
    db_->execute("CREATE TABLE 100 (a BYTE)");
    // 300 was made before 100, so a list sorted by name would fail here.
    EXPECT_EQ(db_->tableNames(), QStringList({"724", "300", "100"}));
    // A renamed table keeps its place in the list, whereas the new 300 made further down goes to
    // the end.
    db_->renameTable("300", "300_old");
    EXPECT_EQ(db_->tableNames(), QStringList({"724", "300_old", "100"}));
    EXPECT_TRUE(db_->hasTable("300_OLD"));
    EXPECT_EQ(count("SELECT * FROM 300_old"), 0);
    db_->execute("CREATE TABLE 300 (a BYTE)");
    db_->execute("DROP TABLE 300_old");
    EXPECT_EQ(db_->tableNames(), QStringList({"724", "100", "300"}));
    db_->renameTable("100", "Tree_Text");
    // Names are compared without case, so the new name equals the table's own old one; that must
    // not count as a clash.
    db_->renameTable("tree_text", "TREE_TEXT");
    EXPECT_EQ(db_->tableNames(), QStringList({"724", "TREE_TEXT", "300"}));
    EXPECT_EQ(errorOf([&] { db_->renameTable("724", "300"); }), db::kErrTableExists);
    EXPECT_EQ(errorOf([&] { db_->renameTable("nosuch", "x"); }), db::kErrCannotOpenTable);
}

TEST_F(DbSqlTest, RenameKeepsIndexesAndCounters)
{
    db_->execute("CREATE TABLE a (id COUNTER, n BYTE)");
    db_->execute("CREATE UNIQUE INDEX byn ON a (n)");
    db_->renameTable("a", "b");
    // Takes over the old table name and index name at once. SQLite keeps index names per database,
    // so anything still filed under the old names would collide here.
    db_->execute("CREATE TABLE a (id COUNTER, n BYTE)");
    db_->execute("CREATE UNIQUE INDEX byn ON a (n)");
    db_->execute("INSERT INTO b (n) VALUES (1)");
    EXPECT_EQ(errorOf([&] { db_->execute("INSERT INTO b (n) VALUES (1)"); }), db::kErrDuplicateKey);
    // The refused insert before this uses up no number: the second stored row gets id 2.
    db_->execute("INSERT INTO b (n) VALUES (2)");
    auto rs = db_->openRecordset("SELECT * FROM b ORDER BY id");
    rs->moveLast();
    EXPECT_EQ(rs->field("id"), Value(2));
    EXPECT_EQ(db_->tableDef("b").indexes.at(0).name, "byn");
}

TEST_F(DbSqlTest, SelectIntoAnotherFileKeepsTypesAndDefaults)
{
    db::TableDef def;
    def.name = "300";
    def.fields = {{"port_no", FieldType::Integer}, {"cos", FieldType::Byte, 0, Value(3)},
                  {"name", FieldType::Text, 12, Value("none")}, {"on", FieldType::Boolean, 0, Value(false)}};
    db_->createTable(def);
    db_->execute("INSERT INTO 300 (port_no, cos, name) VALUES (1, 7, 'one')");
    // Leaves cos and name to their defaults, 3 and "none", so the copied rows can be told from
    // each other.
    db_->execute("INSERT INTO 300 (port_no) VALUES (2)");

    // The target must exist beforehand, since a copy into a missing file fails with
    // kErrFileNotFound, as checked further down. Its handle is closed before the copy opens the
    // file by path.
    auto target = createDb("target.mdb");
    target->close();
    const QString path = pathOf("target.mdb");
    EXPECT_EQ(db_->execute("SELECT * INTO 300 IN '" + path + "' FROM 300"), 2);

    auto copy = db::Database::open(path);
    const db::TableDef back = copy->tableDef("300");
    ASSERT_EQ(back.fields.size(), def.fields.size());
    // SQLite's own CREATE TABLE AS carries over neither defaults nor declared sizes, so the copy
    // has to be built from the definition.
    for (size_t k = 0; k < def.fields.size(); ++k) {
        EXPECT_EQ(back.fields[k].name, def.fields[k].name);
        EXPECT_EQ(back.fields[k].type, def.fields[k].type);
        EXPECT_EQ(back.fields[k].defaultValue, def.fields[k].defaultValue);
    }
    EXPECT_EQ(back.fields[2].size, 12);
    auto rs = copy->openRecordset("SELECT * FROM 300");
    EXPECT_EQ(rs->field("name"), Value("one"));
    rs->moveNext();
    EXPECT_EQ(rs->field("cos"), Value(3));
    rs->addNew();
    // Defaults show in the new row before anything is stored.
    EXPECT_EQ(rs->field("name"), Value("none"));
    // The text is 13 characters long and the field takes 12.
    EXPECT_EQ(errorOf([&] { rs->setField("name", "thirteen char"); }), db::kErrFieldTooSmall);
    rs->cancelUpdate();

    EXPECT_EQ(errorOf([&] { db_->execute("SELECT * INTO 300 IN '" + path + "' FROM 300"); }), db::kErrTableExists);
    EXPECT_EQ(errorOf([&] { db_->execute("SELECT * INTO 300 IN '" + pathOf("none.mdb") + "' FROM 300"); }),
              db::kErrFileNotFound);
    // Without IN the copy lands in the same file; one row has cos 7, and only the named column is
    // taken along.
    EXPECT_EQ(db_->execute("SELECT port_no INTO copy300 FROM 300 WHERE cos = 7"), 1);
    EXPECT_EQ(db_->tableDef("copy300").fields.size(), 1u);
}

// The upgrade copies a table out of the template into the file it holds in a transaction: the
// copy is part of that transaction, and a folder name with an apostrophe is quoted.
TEST_F(DbSqlTest, SelectIntoFromAnotherFileJoinsTheOpenTransaction)
{
    QDir(pathOf("")).mkdir("O'Neil");
    const QString sourcePath = pathOf("O'Neil/source.mdb");
    {
        auto source = db::Database::create(sourcePath);
        db::TableDef def;
        def.name = "300";
        def.fields = {{"port_no", FieldType::Integer}, {"name", FieldType::Text, 12, Value("none")}};
        source->createTable(def);
        source->execute("INSERT INTO 300 (port_no, name) VALUES (1, 'one')");
        source->close();
    }
    // IN after FROM names the file that is read; in the test above it follows INTO and names the
    // file that is written.
    const QString copy = "SELECT * INTO 300 FROM 300 IN " + db::quote(sourcePath);

    db_->beginTrans();
    // Definition and rows are both visible inside the transaction, and the rollback must take away
    // the table itself, not just its rows.
    EXPECT_EQ(db_->execute(copy), 1);
    EXPECT_EQ(db_->tableDef("300").fields.at(1).defaultValue, Value("none"));
    EXPECT_EQ(count("SELECT * FROM 300"), 1);
    db_->rollback();
    EXPECT_FALSE(db_->hasTable("300"));

    db_->beginTrans();
    db_->execute(copy);
    db_->commitTrans();
    auto rs = db_->openRecordset("SELECT * FROM 300 WHERE port_no = 1");
    EXPECT_EQ(rs->field("name"), Value("one"));
    EXPECT_EQ(errorOf([&] { db_->execute(copy); }), db::kErrTableExists);
    // The source file opens but has no table 301, which is told apart from a missing source file
    // below.
    EXPECT_EQ(errorOf([&] { db_->execute("SELECT * INTO 301 FROM 301 IN " + db::quote(sourcePath)); }),
              db::kErrCannotOpenTable);
    EXPECT_EQ(errorOf([&] { db_->execute("SELECT * INTO 300 FROM 300 IN " + db::quote(pathOf("none.mdb"))); }),
              db::kErrFileNotFound);
}

TEST_F(DbSqlTest, StatementErrorNumbers)
{
    // An unknown column gives "too few parameters" because Jet takes a name it can't resolve for a
    // parameter without a value. A broken expression and an unknown statement word have different
    // numbers.
    const std::pair<const char*, int> cases[] = {
        {"SELECT * FROM 724", db::kErrCannotExecuteSelect},
        {"DELETE * FROM 999", db::kErrCannotOpenTable},
        {"DROP TABLE 999", db::kErrCannotOpenTable},
        {"UPDATE 724 SET nosuch = 1", db::kErrTooFewParameters},
        {"UPDATE 724 SET port_no = WHERE", db::kErrSyntax},
        {"FROB 724", db::kErrSqlSyntax},
        {"DELETE * FROM 724 WHERE name = 'abc", db::kErrSyntax},
    };
    for (const auto& [sql, error] : cases) {
        // A lambda can't capture a structured binding before C++20, so the text goes through a
        // plain variable.
        const char* statement = sql;
        EXPECT_EQ(errorOf([&] { db_->execute(QString::fromUtf8(statement)); }), error) << sql;
    }
    EXPECT_EQ(errorOf([&] { db_->openRecordset("SELECT * FROM 999"); }), db::kErrCannotOpenTable);
    EXPECT_EQ(errorOf([&] { db_->openRecordset("SELECT nosuch FROM 724"); }), db::kErrTooFewParameters);
    EXPECT_EQ(errorOf([&] { db_->openRecordset("SELECT * FROM 724 WHERE nosuch = 1"); }), db::kErrTooFewParameters);
    EXPECT_EQ(errorOf([&] { db_->tableDef("999"); }), db::kErrCannotOpenTable);
    EXPECT_EQ(count("SELECT * FROM 724"), 4);   // nothing above changed the table
}

class DbFileTest : public dbtest::DbFixture {};

TEST_F(DbFileTest, OpenAndCreateErrors)
{
    EXPECT_EQ(errorOf([&] { db::Database::open(pathOf("missing.mdb")); }), db::kErrFileNotFound);
    // The empty file matters on its own: SQLite would open it as a new, empty database, but here
    // it has to be refused like the text.
    for (const QByteArray& content : {QByteArray("this is no database at all, just text"), QByteArray()}) {
        QFile f(pathOf("text.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        // Closing writes out the buffered bytes, so open() below meets the full content.
        f.close();
        EXPECT_EQ(errorOf([&] { db::Database::open(pathOf("text.mdb")); }), db::kErrUnrecognisedFormat);
        EXPECT_EQ(errorOf([&] { db::Database::repair(pathOf("text.mdb")); }), db::kErrUnrecognisedFormat);
    }
    createDb("made.mdb");
    EXPECT_GT(QFileInfo(pathOf("made.mdb")).size(), 0);
    EXPECT_EQ(errorOf([&] { createDb("made.mdb"); }), db::kErrDatabaseExists);
}

TEST_F(DbFileTest, ByteCopyOfAFileIsADatabase)
{
    {
        // The block drops this handle before the bytes are copied, so the copy is not taken under
        // an open connection.
        auto db = dialPlanDb({{0, 1, "200"}});
    }
    ASSERT_TRUE(QFile::copy(pathOf("work.mdb"), pathOf("copy.mdb")));
    db::Database::repair(pathOf("copy.mdb"));
    // The second argument opens the file read-only, so reading works and the DELETE is refused.
    auto copy = db::Database::open(pathOf("copy.mdb"), true);
    EXPECT_EQ(copy->openRecordset("SELECT * FROM 724")->field("tenant1_no"), Value("200"));
    EXPECT_EQ(errorOf([&] { copy->execute("DELETE * FROM 724"); }), db::kErrReadOnly);
}

}  // namespace
