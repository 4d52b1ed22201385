// What a table holds as another program commits to the file, read from the file itself, and
// the tables a handle's reads open while a scope notes them.

#include "db_fixture.h"

#include "db/read_transaction.h"
#include "db/table_fingerprint.h"

#include <QProcess>

#include <functional>

namespace {

// Checks that a table's fingerprint changes when its rows do and stays equal when they don't,
// whoever wrote them: the same handle, another handle or another process. Each case takes a
// fingerprint of table 724, lets one change happen and takes a second one; a flag in the case says
// whether the two must differ. Changes from outside go through a helper program started on the
// same file. The last test covers TablesRead, which collects the names of the tables that one
// handle's recordsets open during a scope.
struct OtherCommit {
    const char* what;
    QStringList sql;
    bool changesTable724;
};

// gtest finds this by argument-dependent lookup and uses it to name the case; without it a failure
// would show the parameter as raw bytes.
void PrintTo(const OtherCommit& c, std::ostream* out)
{
    *out << c.what;
}

class FingerprintFixture : public dbtest::DbFixture {
protected:
    void SetUp() override
    {
        // Ports 0, 1 and 2 on devices 1, 1 and 3. Table 306 is there to be changed without
        // touching 724.
        db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}, {2, 3, "202"}});
        db::TableDef other;
        other.name = QStringLiteral("306");
        other.fields = {{QStringLiteral("port_no"), db::FieldType::Integer}};
        db_->createTable(other);
        db_->execute(QStringLiteral("INSERT INTO 306 (port_no) VALUES (5)"));
    }

    // Returns nothing because the ASSERT macros need a void function. A failed one leaves only
    // this helper, and the calling test goes on.
    void commitByAnotherProgram(const QStringList& sql)
    {
        QProcess writer;
        // The program gets the file's path first, then each statement as an argument of its own.
        // Waiting for it to finish ensures that its work is over before the next reading.
        writer.start(QStringLiteral(CORV_OTHER_WRITER), QStringList{pathOf("work.mdb")} + sql);
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    db::TableFingerprint dialPlan() { return db::FingerprintOf(*db_, QStringLiteral("724")); }

    std::shared_ptr<db::Database> db_;
};

class TableFingerprintTest : public FingerprintFixture, public ::testing::WithParamInterface<OtherCommit> {};

TEST_P(TableFingerprintTest, DiffersExactlyWhenTheRowsDo)
{
    const OtherCommit& c = GetParam();
    // The first reading has to come before the commit, or there would be nothing to compare with.
    const db::TableFingerprint read = dialPlan();
    commitByAnotherProgram(c.sql);
    EXPECT_EQ(dialPlan() != read, c.changesTable724);
}

// Swapping values turns devices 1 and 3 of ports 1 and 2 into 3 and 1: the column holds the same
// set of values, so the fingerprint must tie values to their rows. Writing the same rows in the
// order 2, 1, 0 must not show, so the order of storage can't count.
const OtherCommit kOtherCommits[] = {
    {"a value changes", {"UPDATE [724] SET tenant1_no = '209' WHERE port_no = 1"}, true},
    {"a Null becomes an empty text", {"UPDATE [724] SET tenant2_no = '' WHERE port_no = 0"}, true},
    {"two values change places", {"UPDATE [724] SET device = 4 - device WHERE port_no IN (1, 2)"}, true},
    {"a row is added", {"INSERT INTO [724] (port_no, device, tenant1_no) VALUES (3, 1, '203')"}, true},
    {"a row is deleted", {"DELETE FROM [724] WHERE port_no = 2"}, true},
    {"the same rows are written again in another order",
     {"DELETE FROM [724]",
      "INSERT INTO [724] (port_no, device, tenant1_no) VALUES (2, 3, '202'), (1, 1, '201'), (0, 1, '200')"},
     false},
    {"an update that matches no row", {"UPDATE [724] SET device = 9 WHERE port_no = 99"}, false},
    {"another table changes", {"INSERT INTO [306] (port_no) VALUES (6)"}, false},
};

INSTANTIATE_TEST_SUITE_P(OtherProgram, TableFingerprintTest, ::testing::ValuesIn(kOtherCommits));

class TableFingerprintHandleTest : public FingerprintFixture {};

TEST_F(TableFingerprintHandleTest, SeesTheHandlesOwnOpenTransactionAndAMissingTable)
{
    const db::TableFingerprint read = dialPlan();
    db_->beginTrans();
    db_->execute(QStringLiteral("UPDATE 724 SET device = 7 WHERE port_no = 0"));
    // The handle's own uncommitted change shows at once, and after the rollback the fingerprint
    // equals the first one again.
    EXPECT_NE(dialPlan(), read);
    db_->rollback();
    EXPECT_EQ(dialPlan(), read);

    // Asking for a table that doesn't exist raises no error; the result carries a flag instead,
    // which keeps it unequal to that of an emptied table.
    const db::TableFingerprint missing = db::FingerprintOf(*db_, QStringLiteral("725"));
    EXPECT_TRUE(missing.missing);
    db_->execute(QStringLiteral("DELETE * FROM 306"));
    EXPECT_NE(db::FingerprintOf(*db_, QStringLiteral("306")), missing) << "an empty table is not a missing one";
}

// A table is read again only once it may have changed: each change comes after a reading (and
// after what `before` did ahead of it), and the next reading must show it, or show none.
struct ChangeAfterReading;

// The helpers are public because the lambdas in the case table are not members and work on the
// test object from outside.
class TableFingerprintMemoTest : public FingerprintFixture, public ::testing::WithParamInterface<ChangeAfterReading> {
public:
    void execute(const char* sql) { db_->execute(QString::fromLatin1(sql)); }
    void write724() { execute("UPDATE 724 SET tenant1_no = '290' WHERE port_no = 0"); }
    db::Database& db() { return *db_; }
    // Every call opens a new handle in this process on the same file.
    std::shared_ptr<db::Database> anotherHandle() { return db::Database::open(pathOf("work.mdb")); }
    void byAnotherProgram(const char* sql) { commitByAnotherProgram({QString::fromLatin1(sql)}); }
};

// Defined after the fixture because its functions take the fixture as argument, while the fixture
// names this type as its parameter; the forward declaration above breaks the circle.
struct ChangeAfterReading {
    const char* what;
    std::function<void(TableFingerprintMemoTest&)> before;
    std::function<void(TableFingerprintMemoTest&)> change;
    bool changesTable724;
};

void PrintTo(const ChangeAfterReading& c, std::ostream* out)
{
    *out << c.what;
}

TEST_P(TableFingerprintMemoTest, ANewReadingShowsEveryChangeSinceTheLast)
{
    const ChangeAfterReading& c = GetParam();
    // Most cases leave this empty, and calling an empty std::function throws.
    if (c.before)
        c.before(*this);
    const db::TableFingerprint read = dialPlan();
    c.change(*this);
    const db::TableFingerprint now = dialPlan();
    EXPECT_EQ(now != read, c.changesTable724);
    // With a write transaction still open, a new handle would see only the committed rows and
    // rightly differ, so the comparison is left out then.
    if (db::FilesInWriteTransaction().isEmpty())   // committed: as a handle opened now reads it
        EXPECT_EQ(now, db::FingerprintOf(*anotherHandle(), QStringLiteral("724")));
}

using Memo = TableFingerprintMemoTest;

// Each case names a way in which a remembered reading could go stale, or could be wrongly thought
// so.
const ChangeAfterReading kChangesAfterReading[] = {
    {"this handle's statement", {}, [](Memo& t) { t.write724(); }, true},
    {"this handle's dynaset", {},
     [](Memo& t) {
         // Writes through a recordset instead of a statement, so a change noticed only in
         // execute() would be missed.
         const auto rows = t.db().openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = 2"));
         rows->edit();
         rows->setField(QStringLiteral("tenant1_no"), QStringLiteral("299"));
         rows->update();
     },
     true},
    {"this handle's open transaction", {},
     [](Memo& t) {
         // Left open on purpose: the second reading happens inside the transaction.
         t.db().beginTrans();
         t.execute("DELETE FROM 724 WHERE port_no = 1");
     },
     true},
    {"a rollback of the transaction read",
     [](Memo& t) {
         // The first reading already sees '290' uncommitted; the rollback brings back '200', so
         // the two must differ.
         t.db().beginTrans();
         t.write724();
     },
     [](Memo& t) { t.db().rollback(); }, true},
    {"a rollback of the nested level read",
     [](Memo& t) {
         // The rollback ends just the inner level, undoing the write while the outer transaction
         // stays open.
         t.db().beginTrans();
         t.db().beginTrans();
         t.write724();
     },
     [](Memo& t) { t.db().rollback(); }, true},
    {"this handle drops the table", {}, [](Memo& t) { t.execute("DROP TABLE 724"); }, true},
    {"another handle of this program", {},
     [](Memo& t) { t.anotherHandle()->execute(QStringLiteral("INSERT INTO 724 (port_no, device) VALUES (7, 1)")); },
     true},
    {"another program", {}, [](Memo& t) { t.byAnotherProgram("DELETE FROM [724] WHERE port_no = 0"); }, true},
    {"another program, then this handle's transaction", {},
     [](Memo& t) {
         // The outside commit falls between the reading and beginTrans, so starting a transaction
         // must not make the old reading pass for current.
         t.byAnotherProgram("UPDATE [724] SET device = 3 WHERE port_no = 0");
         t.db().beginTrans();
     },
     true},
    {"this handle writes another table", {}, [](Memo& t) { t.execute("INSERT INTO 306 (port_no) VALUES (8)"); }, false},
    {"another handle's write, rolled back", {},
     [](Memo& t) {
         const auto other = t.anotherHandle();
         const db::TableFingerprint committed = db::FingerprintOf(*other, QStringLiteral("724"));
         other->beginTrans();
         other->execute(QStringLiteral("DELETE FROM 724 WHERE port_no = 2"));
         // The other handle reads its own uncommitted delete. That reading must not reach db_,
         // whose fingerprint stays as it was after the rollback.
         EXPECT_NE(db::FingerprintOf(*other, QStringLiteral("724")), committed) << "its own write";
         other->rollback();
     },
     false},
    {"another handle's committed transaction", {},
     [](Memo& t) {
         const auto other = t.anotherHandle();
         other->beginTrans();
         other->execute(QStringLiteral("DELETE FROM 724 WHERE port_no = 2"));
         // The result is dropped; what counts is that a reading was made before the commit, and
         // db_ must still notice the change afterwards.
         db::FingerprintOf(*other, QStringLiteral("724"));
         other->commitTrans();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Change, TableFingerprintMemoTest, ::testing::ValuesIn(kChangesAfterReading));

TEST_F(TableFingerprintHandleTest, TablesReadNamesWhatTheHandlesRecordsetsOpenWhileItLives)
{
    const auto second = db::Database::open(pathOf("work.mdb"));
    db_->openRecordset(QStringLiteral("SELECT * FROM 306"));   // before the scope
    {
        const db::TablesRead reads(*db_);
        second->openRecordset(QStringLiteral("SELECT * FROM 306"));   // another handle
        db_->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = 1"));
        db_->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = 2"));
        // Two recordsets on 724 give one entry, and neither the one opened before the scope nor
        // the one on the second handle is listed.
        EXPECT_EQ(reads.tables(), QStringList{"724"});
        {
            const db::TablesRead inner(*db_);
            db_->openRecordset(QStringLiteral("SELECT COUNT(*) FROM 306"));   // a snapshot
            EXPECT_EQ(inner.tables(), QStringList{"306"});
        }
        // What the inner scope noted also counts for the outer one, in the order of opening.
        EXPECT_EQ(reads.tables(), (QStringList{"724", "306"}));
    }
    // A new scope starts empty and inherits nothing from those that have ended.
    const db::TablesRead later(*db_);
    EXPECT_TRUE(later.tables().isEmpty());
}

}  // namespace
