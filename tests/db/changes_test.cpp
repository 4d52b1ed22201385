// Changes that reach dynasets although the layer keeps what it read: commits by a second
// handle in this process or by another process, and schema changes through the handle itself.

#include "db_fixture.h"

#include "db/database_impl.h"

#include <QProcess>

#include <sqlite3.h>

using db::Value;
using dbtest::errorOf;

namespace {

// Who commits: a second handle in this process, or another program on the file in
// rollback-journal mode or in WAL mode.
enum class Writer { SecondHandle, OtherProcess, OtherProcessWal };

// Every test here runs once per Writer. db_ is the handle under test: a test first reads through
// it, so that the layer has rows to keep, then changes the file through commit(), and reads again
// both from a dynaset held open all along and from freshly opened ones. commit() hides who writes,
// so the expectations are the same for the three writers.
class DbOtherConnectionTest : public dbtest::DbFixture, public ::testing::WithParamInterface<Writer> {
protected:
    void SetUp() override
    {
        // Each row is port, device, tenant 1 number: ports 0 and 1 are on device 1 and port 2 is
        // on device 3, which the port lists expected below rest on.
        db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}, {2, 3, "202"}});
        if (GetParam() == Writer::OtherProcessWal) {
            // SQLite needs the file to itself to switch the journal mode, so the handle closes
            // first. It is opened again only once holdWalOpen() has its connection in place.
            db_->close();
            runOtherProcess({"PRAGMA journal_mode = WAL"});
            holdWalOpen();
            db_ = db::Database::open(pathOf("work.mdb"));
        }
        // second_ stays null for the two process writers, and commit() takes that null as the sign
        // to start a process.
        if (GetParam() == Writer::SecondHandle)
            second_ = db::Database::open(pathOf("work.mdb"));
    }

    // Texts both engines read: [724] names the table for Jet and for SQLite.
    void commit(const QStringList& sql)
    {
        if (!second_) {
            // The whole list goes to one run of the program, while the second handle below
            // executes the statements one by one.
            runOtherProcess(sql);
            return;
        }
        for (const QString& statement : sql)
            second_->execute(statement);
    }

    // Another program keeps the file open in WAL mode, so the layer cannot take it back.
    void holdWalOpen()
    {
        ASSERT_EQ(sqlite3_open(pathOf("work.mdb").toUtf8().constData(), &walHolder_), SQLITE_OK);
        // sqlite3_open alone does not read the file yet; this query does, so the connection really
        // takes part in the WAL. It stays open after the query, until TearDown.
        ASSERT_EQ(sqlite3_exec(walHolder_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    void TearDown() override
    {
        // The handle under test goes first, so in WAL mode the holder outlives it as it did during
        // the test. sqlite3_close does nothing on null, so the other two writers need no check
        // here.
        db_.reset();
        sqlite3_close(walHolder_);
    }

    // ASSERT macros return from the enclosing function without a value, so this helper has to be
    // void.
    void runOtherProcess(const QStringList& sql)
    {
        QProcess writer;
        // The program gets the file's path as its first argument and then one argument per SQL
        // statement.
        writer.start(QStringLiteral(CORV_OTHER_WRITER), QStringList{pathOf("work.mdb")} + sql);
        // Waiting for the exit is what puts the commit before the test's next read; without it the
        // two would race.
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    std::unique_ptr<db::Recordset> port(int port)
    {
        // Each call opens a new dynaset, so the condition is put to the table again: port(2) asks
        // for port_no = 2 as the file stands at that moment.
        return db_->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = %1").arg(port));
    }

    std::shared_ptr<db::Database> db_;
    std::shared_ptr<db::Database> second_;
    sqlite3* walHolder_ = nullptr;
};

TEST_P(DbOtherConnectionTest, ValuesAreReadLiveAndConditionsAskedBeforeFollow)
{
    auto open = port(1);
    // These reads come before the commit on purpose: only rows already read could be kept and
    // wrongly shown again afterwards.
    EXPECT_EQ(open->field("tenant1_no"), Value("201"));
    EXPECT_EQ(port(2)->field("tenant1_no"), Value("202"));
    // The second statement moves a row from one condition to another: port 2 becomes port 9 and
    // keeps its '202', so below port(2) must come up empty and port(9) must find the row.
    commit({"UPDATE [724] SET tenant1_no = '301' WHERE port_no = 1", "UPDATE [724] SET port_no = 9 WHERE port_no = 2"});
    EXPECT_EQ(open->field("tenant1_no"), Value("301"));
    EXPECT_EQ(port(1)->field("tenant1_no"), Value("301"));
    EXPECT_TRUE(port(2)->eof());
    EXPECT_EQ(port(9)->field("tenant1_no"), Value("202"));
}

TEST_P(DbOtherConnectionTest, AddedRowsJoinAndDeletedRowsLeave)
{
    auto open = port(1);
    // Device 1 starts with ports 0 and 1; the commit adds 5 and removes 1, which makes it 0 and 5
    // for a dynaset opened afterwards.
    EXPECT_EQ(allPorts(*db_->openRecordset("SELECT * FROM 724 WHERE device = 1")), std::vector<int>({0, 1}));
    commit({"INSERT INTO [724] (port_no, device, tenant1_no) VALUES (5, 1, '205')",
            "DELETE FROM [724] WHERE port_no = 1"});
    EXPECT_EQ(allPorts(*db_->openRecordset("SELECT * FROM 724 WHERE device = 1")), std::vector<int>({0, 5}));
    // This dynaset still stands on port 1, which is gone from the file, so reading it must raise
    // the error instead of giving back the values read earlier.
    EXPECT_EQ(errorOf([&] { open->field(0); }), db::kErrRecordDeleted);
}

TEST_P(DbOtherConnectionTest, TableMadeAgainWithOtherFieldsIsReadAgain)
{
    EXPECT_EQ(port(1)->fieldCount(), 4);
    // The new table has the old name but two fields instead of four, so a field list remembered by
    // table name would be wrong for it.
    commit({"DROP TABLE [724]", "CREATE TABLE [724] (port_no SHORT, station TEXT(10))",
            "INSERT INTO [724] (port_no, station) VALUES (1, '501')"});
    auto rs = port(1);
    EXPECT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->field("station"), Value("501"));
}

// What the simulated system keeps of its tables is good while the mark stays.
TEST_P(DbOtherConnectionTest, TheChangeMarkMovesWithEveryChangeAndOnlyThen)
{
    const QByteArray before = db_->changeMark();
    port(1)->field(0);
    EXPECT_EQ(db_->changeMark(), before) << "a read";
    commit({"UPDATE [724] SET tenant1_no = '301' WHERE port_no = 1"});
    // Each later step is compared with the mark taken just before it, not with the first one;
    // otherwise a step that left the mark alone would pass on the strength of an earlier move.
    const QByteArray committed = db_->changeMark();
    EXPECT_NE(committed, before) << "another writer's commit";
    db_->execute("UPDATE 724 SET tenant1_no = '302' WHERE port_no = 1");
    const QByteArray written = db_->changeMark();
    EXPECT_NE(written, committed) << "a write through the handle";
    db_->execute("CREATE TABLE 725 (port_no SHORT)");
    EXPECT_NE(db_->changeMark(), written) << "a new table";
}

INSTANTIATE_TEST_SUITE_P(Writers, DbOtherConnectionTest,
                         ::testing::Values(Writer::SecondHandle, Writer::OtherProcess, Writer::OtherProcessWal),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             // The text becomes the last part of the test's name in place of a
                             // number. GoogleTest wants these names unique and made of letters and
                             // digits.
                             switch (info.param) {
                             case Writer::SecondHandle: return "SecondHandle";
                             case Writer::OtherProcess: return "OtherProcess";
                             case Writer::OtherProcessWal: return "OtherProcessWal";
                             }
                             // All three enumerators return above; this gives the function a value
                             // on the path after the switch too.
                             return "";
                         });

class DbTransactionChangesTest : public dbtest::DbFixture {};

TEST_F(DbTransactionChangesTest, AnotherHandlesWritesAreSeenOnceCommitted)
{
    auto db = dialPlanDb({{0, 1, "200"}});
    auto second = db::Database::open(db->path());
    // Opens a dynaset on each call, so the tests can set a fresh open beside one held open since
    // before the change.
    const auto tenantOfPort0 = [&] {
        return db->openRecordset("SELECT * FROM 724 WHERE port_no = 0")->field("tenant1_no");
    };
    auto open = db->openRecordset("SELECT * FROM 724 WHERE port_no = 0");
    second->beginTrans();
    second->execute("UPDATE 724 SET tenant1_no = '300' WHERE port_no = 0");
    // The update is made but not committed: both the held dynaset and a fresh one must still give
    // 200, and both must turn to 300 right after the commit.
    EXPECT_EQ(open->field("tenant1_no"), Value("200"));
    EXPECT_EQ(tenantOfPort0(), Value("200"));
    second->commitTrans();
    EXPECT_EQ(open->field("tenant1_no"), Value("300"));
    EXPECT_EQ(tenantOfPort0(), Value("300"));
}

// Inside its own transaction a handle counts on nobody else committing; once it ends, others
// may, and their rows are read again.
TEST_F(DbTransactionChangesTest, OwnWritesReachEveryDynasetAndOthersCommitsTheEnd)
{
    auto db = dialPlanDb({{0, 1, "200"}});
    auto second = db::Database::open(db->path());
    const auto tenantOfPort0 = [&] {
        return db->openRecordset("SELECT * FROM 724 WHERE port_no = 0")->field("tenant1_no");
    };
    // The first pass ends its transaction with a commit, the second with a rollback. Both passes
    // start from port 0 alone, and inside the transaction both see ports 0 and 1 with port 0 at
    // '300'.
    for (const bool commit : {true, false}) {
        db->beginTrans();
        auto rs = db->openRecordset("SELECT * FROM 724");
        addDialPlanRow(*rs, 1, 1, "201");
        db->execute("UPDATE 724 SET tenant1_no = '300' WHERE port_no = 0");
        EXPECT_EQ(allPorts(*db->openRecordset("SELECT * FROM 724")), std::vector<int>({0, 1}));
        EXPECT_EQ(tenantOfPort0(), Value("300"));
        if (commit)
            db->commitTrans();
        else
            db->rollback();
        // Each pass writes a number of its own, 400 and then 500, so neither the 300 from the
        // transaction nor the 400 of the first pass can be taken for the right answer.
        second->execute(QStringLiteral("UPDATE 724 SET tenant1_no = '%1' WHERE port_no = 0").arg(commit ? 400 : 500));
        EXPECT_EQ(tenantOfPort0(), Value(commit ? "400" : "500")) << commit;
        // After the commit this removes the added port 1, so that the second pass again finds
        // ports 0 and 1 and not port 1 twice. After the rollback there is no such row left to
        // delete.
        second->execute("DELETE * FROM 724 WHERE port_no = 1");
    }
}

// A read-only handle's transaction reads one snapshot of the file (WAL lets another program
// commit meanwhile); once it ends, the handle reads the commit.
TEST_F(DbTransactionChangesTest, AReadOnlyTransactionReadsOneSnapshotAndTheCommitAfterIt)
{
    const auto runWriter = [this](const QStringList& sql) {
        QProcess writer;
        writer.start(QStringLiteral(CORV_OTHER_WRITER), QStringList{pathOf("work.mdb")} + sql);
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    };
    // The handle that made the table is closed at once, since the switch to WAL needs the file to
    // itself.
    dialPlanDb({{0, 1, "200"}})->close();
    runWriter({"PRAGMA journal_mode = WAL"});
    auto reader = db::Database::open(pathOf("work.mdb"), true);
    const auto tenantOfPort0 = [&] {
        return reader->openRecordset("SELECT * FROM 724 WHERE port_no = 0")->field("tenant1_no");
    };
    reader->beginTrans();
    // Reading before the writer runs makes sure the snapshot is in place by then, even if the
    // transaction takes it only at its first read.
    EXPECT_EQ(tenantOfPort0(), Value("200"));
    runWriter({"UPDATE [724] SET tenant1_no = '300' WHERE port_no = 0"});
    EXPECT_EQ(tenantOfPort0(), Value("200"));
    // Nothing was written; the call only ends the transaction and with it the hold on the old
    // snapshot.
    reader->commitTrans();
    EXPECT_EQ(tenantOfPort0(), Value("300"));
}

TEST_F(DbTransactionChangesTest, SchemaChangesReachTheNextOpenWithinTheTransaction)
{
    auto db = dialPlanDb({{0, 1, "200"}});
    db->beginTrans();
    // Opening the table before the change gives the layer a definition to keep, with no default
    // for device. The later opens must not be served from it.
    EXPECT_TRUE(db->openRecordset("SELECT * FROM 724")->fieldDef(1).defaultValue.isNull());
    db->setFieldDefault("724", "device", 7);
    auto rs = db->openRecordset("SELECT * FROM 724");
    rs->addNew();
    // addNew fills the pending record from the field defaults, so the 7 shows before any update.
    // The record is then cancelled, and only the definition was under test.
    EXPECT_EQ(rs->field("device"), Value(7));
    rs->cancelUpdate();
    db->execute("DROP TABLE 724");
    db->execute("CREATE TABLE 724 (port_no SHORT, station TEXT(10))");
    EXPECT_EQ(db->openRecordset("SELECT * FROM 724")->fieldCount(), 2);
    db->commitTrans();
}

}  // namespace

namespace {

// A write outside a transaction that had to wait for another program's write lock goes in after
// that program's commit: rows read before must not stand for the file afterwards.
class DbWaitedWriteTest : public dbtest::DbFixture {
protected:
    // other_ is null if the test ended before opening it, and sqlite3_close accepts that.
    void TearDown() override { sqlite3_close(other_); }

    // Another connection in the middle of its transaction, which commits only when our write
    // finds the file locked and waits.
    void otherHoldsTheLockWith(db::Database& ours, const char* sql)
    {
        ASSERT_EQ(sqlite3_open(pathOf("work.mdb").toUtf8().constData(), &other_), SQLITE_OK);
        // IMMEDIATE takes the write lock at once, not at the first write, so our own write is
        // bound to find the file locked.
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // A connection has one busy handler, so this replaces whatever was set on ours. The lambda
        // captures nothing because SQLite takes a plain function pointer; the other connection
        // reaches it as the void pointer.
        sqlite3_busy_handler(
            ours.impl()->conn,
            [](void* other, int) {
                // Runs inside our waiting write: the other transaction commits, and the nonzero
                // return tells SQLite to try the lock again. Returning 0 would make our write fail
                // as busy.
                sqlite3_exec(static_cast<sqlite3*>(other), "COMMIT", nullptr, nullptr, nullptr);
                return 1;
            },
            other_);
    }

    sqlite3* other_ = nullptr;
};

TEST_F(DbWaitedWriteTest, RowsChangedWhileTheWriteWaitedAreReadAfresh)
{
    auto db = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}});
    auto port1 = db->openRecordset("SELECT * FROM 724 WHERE port_no = 1");
    // Port 1 is read while it still holds '201', so there is an old value that could be shown
    // again later.
    EXPECT_EQ(port1->field("tenant1_no"), Value("201"));
    otherHoldsTheLockWith(*db, "UPDATE [724] SET tenant1_no = '301' WHERE port_no = 1");

    auto port0 = db->openRecordset("SELECT * FROM 724 WHERE port_no = 0");
    port0->edit();
    port0->setField("tenant1_no", Value("300"));
    // This is the write that waits. It goes to port 0 while the other program changed port 1, so
    // afterwards both changes must stand: '300' from us and '301' from the other.
    port0->update();

    EXPECT_EQ(port1->field("tenant1_no"), Value("301"));
    EXPECT_EQ(db->openRecordset("SELECT * FROM 724 WHERE port_no = 1")->field("tenant1_no"), Value("301"));
    EXPECT_EQ(port0->field("tenant1_no"), Value("300"));
}

}  // namespace
