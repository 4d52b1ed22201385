// How a fill reads: lookups by a whole-number key, which the layer answers from a map of the
// table instead of a statement or a scan per key (every answer must be the one SQLite or a scan
// would give, while rows are added, changed and deleted in between, through the dynaset, by SQL
// or another handle), and the one read transaction a fill runs in, which no write may notice.

#include "db_fixture.h"

#include "db/read_transaction.h"

#include <QProcess>

using db::Value;

namespace {

// Each case with the key field bare and leading an index of SQLite's own: a table held whole
// answers from its map either way, from the first lookup on.
class DbKeyedLookupTest : public dbtest::DbFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Ports 0..39 twice over (devices 1 and 2), so each key has two rows; enough rows that
    // finds go through the map.
    void SetUp() override
    {
        db_ = createDb();
        db::TableDef def = dialPlanDef();
        if (GetParam())
            def.indexes.push_back({QStringLiteral("by_port"), {QStringLiteral("port_no"), QStringLiteral("device")}});
        db_->createTable(def);
        auto rs = plan();
        for (int device = 1; device <= 2; ++device) {
            for (int port = 0; port < 40; ++port)
                addDialPlanRow(*rs, port, device, QStringLiteral("%1%2").arg(device).arg(port));
        }
    }

    std::unique_ptr<db::Recordset> plan(const QString& rest = QString())
    {
        return db_->openRecordset("SELECT * FROM 724" + rest);
    }

    // The numbers a dynaset over 724 selected by `condition` shows, in its order.
    std::vector<QString> numbersWhere(const QString& condition)
    {
        auto rs = plan(" WHERE " + condition);
        std::vector<QString> numbers;
        for (; !rs->eof(); rs->moveNext())
            numbers.push_back(rs->field("tenant1_no").toText());
        return numbers;
    }

    // The numbers the lookup dynaset of a port shows, in its order.
    std::vector<QString> numbersOfPort(int port)
    {
        return numbersWhere(QStringLiteral("port_no = %1").arg(port));
    }

    // The same asked of SQLite itself, through a condition the map does not answer.
    std::vector<QString> numbersBySql(int port)
    {
        return numbersWhere(QStringLiteral("port_no = %1 AND 1 = 1").arg(port));
    }

    void expectLookupsAsSqlite()
    {
        for (int port = -1; port <= 46; ++port)
            EXPECT_EQ(numbersOfPort(port), numbersBySql(port)) << "port " << port;
    }

    std::shared_ptr<db::Database> db_;
};

TEST_P(DbKeyedLookupTest, LookupsFollowEveryKindOfChange)
{
    expectLookupsAsSqlite();
    auto rs = plan();
    addDialPlanRow(*rs, 11, 3, "311");   // added through a dynaset
    addDialPlanRow(*rs, 45, 3, "345");
    expectLookupsAsSqlite();
    rs->findFirst("port_no = 3");
    rs->edit();
    rs->setField("port_no", 46);        // the key itself changes
    rs->update();
    expectLookupsAsSqlite();
    rs->findFirst("port_no = 4");
    rs->deleteRecord();
    expectLookupsAsSqlite();
    db_->execute("UPDATE 724 SET port_no = 5 WHERE port_no = 6");   // by SQL
    expectLookupsAsSqlite();
    auto second = db::Database::open(db_->path());
    second->execute("DELETE FROM 724 WHERE tenant1_no = '15'");     // by another handle
    second->execute("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (0, 4, '40')");
    expectLookupsAsSqlite();
    db_->beginTrans();
    db_->execute("DELETE * FROM 724 WHERE port_no = 0");
    expectLookupsAsSqlite();
    db_->rollback();
    expectLookupsAsSqlite();
}

TEST_P(DbKeyedLookupTest, FindsByKeyAsAScanWould)
{
    auto rs = plan(" WHERE device = 2 OR port_no < 3");
    rs->findFirst("port_no = 1");
    EXPECT_EQ(rs->field("tenant1_no"), Value("11"));
    rs->findNext("port_no = 1");
    EXPECT_EQ(rs->field("tenant1_no"), Value("21"));
    rs->findNext("port_no = 1");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->field("tenant1_no"), Value("21"));   // the current record stays
    rs->findLast("port_no = 1");
    EXPECT_EQ(rs->field("tenant1_no"), Value("21"));
    rs->findPrevious("port_no = 1");
    EXPECT_EQ(rs->field("tenant1_no"), Value("11"));
    rs->findFirst("port_no = 7");       // only the device 2 row is in this set
    EXPECT_EQ(rs->field("tenant1_no"), Value("27"));
    rs->findPrevious("port_no = 7");
    EXPECT_TRUE(rs->noMatch());
    rs->findFirst("7 = port_no");
    EXPECT_EQ(rs->field("tenant1_no"), Value("27"));
}

TEST_P(DbKeyedLookupTest, FindsRowsAddedAndSkipsRowsDeleted)
{
    auto rs = plan();
    auto other = plan();
    addDialPlanRow(*rs, 60, 5, "560");      // joins rs only
    addDialPlanRow(*other, 60, 6, "660");   // not rs's own row
    rs->findFirst("port_no = 60");
    EXPECT_EQ(rs->field("tenant1_no"), Value("560"));
    rs->findNext("port_no = 60");
    EXPECT_TRUE(rs->noMatch());
    db_->execute("DELETE FROM 724 WHERE tenant1_no = '12'");
    rs->findFirst("port_no = 2");
    EXPECT_EQ(rs->field("tenant1_no"), Value("22"));
    rs->findFirst("port_no = 2");
    rs->edit();
    rs->setField("port_no", 70);
    rs->update();
    rs->findFirst("port_no = 2");
    EXPECT_TRUE(rs->noMatch());
    rs->findFirst("port_no = 70");
    EXPECT_EQ(rs->field("tenant1_no"), Value("22"));
}

// A text that reads as the number is found equal by a criteria: a field holding texts is
// searched row by row.
TEST_P(DbKeyedLookupTest, TextFieldsStillMatchNumbersByTheirText)
{
    auto rs = plan(" ORDER BY device DESC, port_no");
    rs->findFirst("tenant1_no = 13");
    EXPECT_EQ(rs->field("port_no"), Value(3));
    auto unordered = plan();
    db_->execute("UPDATE 724 SET port_no = 'x' WHERE tenant1_no = '14'");   // no number left in that row
    unordered->findFirst("port_no = 4");
    EXPECT_EQ(unordered->field("tenant1_no"), Value("24"));
    EXPECT_EQ(numbersOfPort(4), std::vector<QString>({"24"}));
}

// The map holds keys and rowids of 32 bits: a key or a rowid beyond, put in by SQL or given to
// a row added after one, leaves the lookups to SQLite, which must answer them the same.
TEST_P(DbKeyedLookupTest, KeysAndRowidsBeyond32Bits)
{
    const QString far = QStringLiteral("8589934592");
    const auto expectFarKeyAsSqlite = [&] {
        EXPECT_EQ(numbersWhere("port_no = " + far), numbersWhere("port_no = " + far + " AND 1 = 1"));
        EXPECT_EQ(numbersWhere("port_no = -" + far), std::vector<QString>());
    };
    expectLookupsAsSqlite();
    expectFarKeyAsSqlite();
    db_->execute("UPDATE 724 SET port_no = " + far + " WHERE tenant1_no = '17'");
    expectLookupsAsSqlite();
    expectFarKeyAsSqlite();
    EXPECT_EQ(numbersWhere("port_no = " + far), std::vector<QString>({"17"}));
    db_->execute("UPDATE 724 SET port_no = 7 WHERE tenant1_no = '17'");
    db_->execute("INSERT INTO 724 (rowid, port_no, device, tenant1_no) VALUES (" + far + ", 7, 9, '97')");
    expectLookupsAsSqlite();
    EXPECT_EQ(numbersOfPort(7), std::vector<QString>({"17", "27", "97"}));
    db_->execute("INSERT INTO 724 (rowid, port_no, device, tenant1_no) VALUES (-5, 8, 9, '98')");
    addDialPlanRow(*plan(), 8, 8, "88");   // the rowid after the far one, added through a dynaset
    expectLookupsAsSqlite();
    EXPECT_EQ(numbersOfPort(8), std::vector<QString>({"98", "18", "28", "88"}));
    const std::vector<QString> all = numbersWhere("1 = 1");
    ASSERT_EQ(all.size(), 83u);
    EXPECT_EQ(all.front(), "98");   // whole-table dynasets in rowid order
    EXPECT_EQ(all[all.size() - 2], "97");
    EXPECT_EQ(all.back(), "88");
    std::vector<QString> walked;
    for (auto whole = plan(); !whole->eof(); whole->moveNext())
        walked.push_back(whole->field("tenant1_no").toText());
    EXPECT_EQ(walked, all);
}

// A fill reads a large table for a handful of keys; a lookup of every key stays correct.
TEST_P(DbKeyedLookupTest, EveryKeyOfALargeTable)
{
    db_->execute("DELETE * FROM 724");
    auto rs = plan();
    db_->beginTrans();
    for (int port = 0; port < 700; ++port)
        addDialPlanRow(*rs, port, port % 7, QString::number(5000 + port));
    db_->commitTrans();
    auto lines = plan(" WHERE device = 3");
    int found = 0;
    for (; !lines->eof(); lines->moveNext()) {
        const int port = int(lines->field("port_no").toLong());
        rs->findFirst(QStringLiteral("port_no = %1").arg(port));
        ASSERT_FALSE(rs->noMatch());
        ASSERT_EQ(rs->field("tenant1_no").toText(), QString::number(5000 + port));
        ASSERT_EQ(numbersOfPort(port), std::vector<QString>({QString::number(5000 + port)}));
        ++found;
    }
    EXPECT_EQ(found, 100);
}

// A lookup per key opens texts that differ only in their closing number; each is answered as
// parsed on its own, whatever the number is a part of.
TEST_P(DbKeyedLookupTest, TextsDifferingOnlyInTheirClosingNumber)
{
    const auto count = [&](const QString& condition) {
        auto rs = plan(" WHERE " + condition);
        int rows = 0;
        for (; !rs->eof(); rs->moveNext())
            ++rows;
        return rows;
    };
    EXPECT_EQ(numbersOfPort(12), std::vector<QString>({"112", "212"}));
    EXPECT_EQ(numbersOfPort(1), std::vector<QString>({"11", "21"}));
    EXPECT_EQ(numbersOfPort(-1), std::vector<QString>());
    EXPECT_EQ(numbersOfPort(-1), std::vector<QString>());
    const std::pair<const char*, int> cases[] = {
        {"port_no = 012", 2}, {"port_no = 1.5", 0}, {"port_no = 15", 2}, {"port_no = 1 OR port_no = 2", 4},
        {"port_no = 1 OR port_no = 3", 4}, {"port_no < 3", 6}, {"port_no < 30", 60}, {"port_no = -3", 0},
        {"device = 2 AND port_no = 3", 1}, {"device = 2 AND port_no = 39", 1},
    };
    for (const auto& [condition, rows] : cases)
        EXPECT_EQ(count(condition), rows) << condition;
}

// An import clears a list, stores a few entries and counts those of a tenant: rows the table
// held before it was cleared must not come back through the map as rows of the new selection
// (they did: the count then found no current record).
TEST_P(DbKeyedLookupTest, ATableClearedAndRefilledLooksUpOnlyItsNewRows)
{
    db_->execute("DELETE * FROM 724");
    auto rs = plan();
    addDialPlanRow(*rs, 1, 1, "101");
    addDialPlanRow(*rs, 39, 1, "139");
    EXPECT_FALSE(plan()->eof());    // the whole table read again
    for (int lookup = 0; lookup < 2; ++lookup) {
        auto again = plan(" WHERE device = 2");
        EXPECT_TRUE(again->eof()) << "lookup " << lookup;
    }
    EXPECT_EQ(numbersOfPort(39), std::vector<QString>({"139"}));
    EXPECT_EQ(numbersOfPort(39), std::vector<QString>({"139"}));
}

// The map kept in step through rows without a whole number at the key (a Null is never found,
// a fraction leaves the lookups to SQLite), another program's commit and many rows deleted and
// added back out of key order.
TEST_P(DbKeyedLookupTest, NullAndFractionalKeysAndOtherProgramsCommits)
{
    expectLookupsAsSqlite();
    auto rs = plan();
    rs->addNew();                    // a row without a port
    rs->setField("device", 5);
    rs->setField("tenant1_no", "50");
    rs->update();
    rs->findFirst("port_no = 7");
    rs->edit();
    rs->setField("port_no", Value());   // a port emptied
    rs->update();
    expectLookupsAsSqlite();
    QProcess writer;
    writer.start(QStringLiteral(CORV_OTHER_WRITER),
                 {db_->path(), "DELETE FROM \"724\" WHERE port_no = 9",
                  "INSERT INTO \"724\" (port_no, device, tenant1_no) VALUES (9, 7, '79')",
                  "UPDATE \"724\" SET port_no = 12 WHERE tenant1_no = '113'"});
    ASSERT_TRUE(writer.waitForFinished());
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    expectLookupsAsSqlite();
    for (int port = 39; port >= 20; --port) {
        rs->findFirst(QStringLiteral("port_no = %1").arg(port));
        rs->deleteRecord();
    }
    for (int port = 39; port >= 20; --port)
        addDialPlanRow(*rs, port % 3 == 0 ? port - 10 : port, 8, QStringLiteral("8%1").arg(port));
    expectLookupsAsSqlite();
    db_->execute("UPDATE 724 SET port_no = 4.5 WHERE tenant1_no = '14'");
    expectLookupsAsSqlite();
    rs->findFirst("port_no = 4");
    EXPECT_EQ(rs->field("tenant1_no"), Value("24"));
}

INSTANTIATE_TEST_SUITE_P(KeyField, DbKeyedLookupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& key) { return key.param ? "Indexed" : "Bare"; });

// ---- the read transaction of a fill

class DbReadTransactionTest : public dbtest::DbFixture {
protected:
    void SetUp() override { db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}}); }

    static QString numberOfPort(db::Database& db, int port)
    {
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = %1").arg(port));
        return rs->eof() ? QString() : rs->field("tenant1_no").toText();
    }

    std::shared_ptr<db::Database> db_;
};

// Another handle sees each write at once: it was committed, not held in the reads' transaction.
TEST_F(DbReadTransactionTest, WritesInsideCommitAsTheyGo)
{
    auto other = db::Database::open(db_->path());
    const db::ReadTransaction reads(db_);
    EXPECT_EQ(numberOfPort(*db_, 0), "200");
    db_->execute("UPDATE 724 SET tenant1_no = '300' WHERE port_no = 0");
    EXPECT_EQ(numberOfPort(*other, 0), "300");
    auto rs = db_->openRecordset("SELECT * FROM 724");
    addDialPlanRow(*rs, 5, 1, "205");
    EXPECT_EQ(numberOfPort(*other, 5), "205");
    rs->findFirst("port_no = 1");
    rs->deleteRecord();
    EXPECT_EQ(numberOfPort(*other, 1), "");
}

// A second handle on the file writes while the first reads (its lock must not stand in the
// way), and the first then reads the change.
TEST_F(DbReadTransactionTest, AnotherHandleWritesMeanwhile)
{
    auto other = db::Database::open(db_->path());
    const db::ReadTransaction reads(db_);
    EXPECT_EQ(numberOfPort(*db_, 1), "201");
    EXPECT_EQ(dbtest::errorOf([&] { other->execute("UPDATE 724 SET tenant1_no = '301' WHERE port_no = 1"); }), 0);
    EXPECT_EQ(numberOfPort(*db_, 1), "301");
}

TEST_F(DbReadTransactionTest, TransactionsInsideCommitAndRollBack)
{
    const db::ReadTransaction reads(db_);
    {
        const db::ReadTransaction nested(db_);
        db_->beginTrans();
        db_->execute("UPDATE 724 SET tenant1_no = 'x' WHERE port_no = 0");
        db_->rollback();
    }
    EXPECT_EQ(numberOfPort(*db_, 0), "200");
    db_->beginTrans();
    const db::ReadTransaction insideTrans(db_);
    db_->execute("UPDATE 724 SET tenant1_no = 'y' WHERE port_no = 0");
    db_->commitTrans();
    EXPECT_EQ(numberOfPort(*db::Database::open(db_->path()), 0), "y");
}

TEST_F(DbReadTransactionTest, OutlivingItsHandleDoesNoHarm)
{
    auto reads = std::make_unique<db::ReadTransaction>(db_);
    db_->close();
    reads.reset();
    db_.reset();
    auto again = db::Database::open(pathOf("work.mdb"));
    again->execute("UPDATE 724 SET tenant1_no = 'z' WHERE port_no = 0");
    EXPECT_EQ(numberOfPort(*again, 0), "z");
}

}  // namespace
