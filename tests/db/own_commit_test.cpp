// What a handle keeps of what it read across its own commits: the rows of a table the commit did
// not change are not read again, unless another connection committed meanwhile (then they must
// be); rows a rollback undid are never kept.

#include "db_fixture.h"

#include "../common/statement_trace.h"

#include "db/database_impl.h"
#include "db/table_fingerprint.h"

#include <QProcess>

#include <sqlite3.h>

#include <functional>
#include <map>

using db::Value;

namespace {

// The statements a handle runs that name one table, while it lives.
StatementTrace statementsOn(db::Database& db, const QString& table)
{
    const QString quoted = QStringLiteral("\"%1\"").arg(table);
    return StatementTrace(db, [quoted](const QString& statement) { return statement.contains(quoted); });
}

// What a handle shows of a table: the tenant numbers its dynaset walks, and its fingerprint.
struct Reading {
    std::vector<QString> numbers;
    db::TableFingerprint fingerprint;
    bool operator==(const Reading&) const = default;
};

// 724 is written by the cases, 725 read before and after. The steps are public for the table
// of cases.
class DbOwnCommitTest : public dbtest::DbFixture {
public:
    void SetUp() override
    {
        db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}});
        db::TableDef untouched = dialPlanDef();
        untouched.name = QStringLiteral("725");
        db_->createTable(untouched);
        auto rs = db_->openRecordset("SELECT * FROM 725");
        addDialPlanRow(*rs, 0, 1, "500");
        addDialPlanRow(*rs, 1, 1, "501");
    }

    void TearDown() override
    {
        db_.reset();
        sqlite3_close(other_);
    }

    static Reading readingOf(db::Database& db, const QString& table)
    {
        Reading r;
        auto rs = db.openRecordset("SELECT * FROM " + table);
        for (; !rs->eof(); rs->moveNext())
            r.numbers.push_back(rs->field("tenant1_no").toText());
        r.fingerprint = db::FingerprintOf(db, table);
        return r;
    }

    // The table as a handle opened now reads it from the file.
    Reading readingOfFile(const QString& table) { return readingOf(*db::Database::open(db_->path()), table); }

    void ownTransaction()
    {
        db_->beginTrans();
        addDialPlanRow(*db_->openRecordset("SELECT * FROM 724"), 7, 1, "207");
        db_->execute("UPDATE 724 SET tenant1_no = '300' WHERE port_no = 0");
        db_->commitTrans();
    }

    void ownDynasetWrite() { addDialPlanRow(*db_->openRecordset("SELECT * FROM 724"), 8, 1, "208"); }

    void secondHandleCommits()
    {
        db::Database::open(db_->path())->execute("UPDATE 725 SET tenant1_no = '600' WHERE port_no = 0");
    }

    void otherProcessCommits()
    {
        QProcess writer;
        writer.start(QStringLiteral(CORV_OTHER_WRITER),
                     {db_->path(), QStringLiteral("UPDATE [725] SET tenant1_no = '601' WHERE port_no = 1")});
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    // Another connection in the middle of its transaction on 725, which commits only when the
    // handle finds the file locked and waits.
    void otherCommitsOnceWaitedFor()
    {
        ASSERT_EQ(sqlite3_open(db_->path().toUtf8().constData(), &other_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other_, "UPDATE [725] SET tenant1_no = '602' WHERE port_no = 0", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_busy_handler(
            db_->impl()->conn,
            [](void* other, int) {
                sqlite3_exec(static_cast<sqlite3*>(other), "COMMIT", nullptr, nullptr, nullptr);
                return 1;
            },
            other_);
    }

    // A row added to 725 and read through the handle, then undone by the rollback that follows.
    void addReadUndone()
    {
        addDialPlanRow(*db_->openRecordset("SELECT * FROM 725"), 5, 1, "505");
        ASSERT_EQ(readingOf(*db_, "725").numbers, std::vector<QString>({"500", "501", "505"}));
    }

    std::shared_ptr<db::Database> db_;
    sqlite3* other_ = nullptr;
};

struct Case {
    const char* name;
    std::function<void(DbOwnCommitTest&)> between;   // after 725 was read, before it is read again
    bool readAgain;                                  // else no statement may name 725
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class DbOwnCommitCaseTest : public DbOwnCommitTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DbOwnCommitCaseTest, TheUntouchedTableIsReadAgainExactlyWhenItMayHaveChanged)
{
    readingOf(*db_, "725");
    GetParam().between(*this);
    const Reading file = readingOfFile("725");
    const StatementTrace reads = statementsOn(*db_, "725");
    EXPECT_EQ(readingOf(*db_, "725"), file);
    if (GetParam().readAgain)
        EXPECT_FALSE(reads.statements().isEmpty());
    else
        EXPECT_EQ(reads.statements(), QStringList());
}

const Case kCases[] = {
    {"OwnTransaction", [](DbOwnCommitTest& t) { t.ownTransaction(); }, false},
    {"OwnDynasetWriteOutsideATransaction", [](DbOwnCommitTest& t) { t.ownDynasetWrite(); }, false},
    {"OwnExecuteOutsideATransaction",
     [](DbOwnCommitTest& t) { t.db_->execute("UPDATE 724 SET tenant1_no = '300' WHERE port_no = 0"); }, false},
    {"SecondHandleCommitsThenOwnTransaction",
     [](DbOwnCommitTest& t) {
         t.secondHandleCommits();
         t.ownTransaction();
     },
     true},
    {"OtherProcessCommitsThenOwnTransaction",
     [](DbOwnCommitTest& t) {
         t.otherProcessCommits();
         t.ownTransaction();
     },
     true},
    {"OwnTransactionThenOtherProcessCommits",
     [](DbOwnCommitTest& t) {
         t.ownTransaction();
         t.otherProcessCommits();
     },
     true},
    {"OtherCommitsWhileOwnTransactionWaitsToBegin",
     [](DbOwnCommitTest& t) {
         t.otherCommitsOnceWaitedFor();
         t.ownTransaction();
     },
     true},
    {"OtherCommitsWhileOwnWriteWaits",
     [](DbOwnCommitTest& t) {
         t.otherCommitsOnceWaitedFor();
         t.ownDynasetWrite();
     },
     true},
    {"RolledBackTransaction",
     [](DbOwnCommitTest& t) {
         t.db_->beginTrans();
         t.addReadUndone();
         t.db_->rollback();
     },
     true},
    {"InnerLevelRolledBackThenCommitted",
     [](DbOwnCommitTest& t) {
         t.db_->beginTrans();
         t.db_->beginTrans();
         t.addReadUndone();
         t.db_->rollback();
         t.ownDynasetWrite();
         t.db_->commitTrans();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Between, DbOwnCommitCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The table the commit wrote through a dynaset is kept as a single write outside a transaction
// keeps it: the same statements read it afterwards.
TEST_F(DbOwnCommitTest, ATableWrittenInATransactionIsKeptAsASingleWriteKeepsIt)
{
    std::map<bool, QStringList> statements;
    for (const bool inTransaction : {false, true}) {
        readingOf(*db_, "724");
        if (inTransaction)
            db_->beginTrans();
        ownDynasetWrite();
        if (inTransaction)
            db_->commitTrans();
        const Reading file = readingOfFile("724");
        const StatementTrace reads = statementsOn(*db_, "724");
        EXPECT_EQ(readingOf(*db_, "724").numbers, file.numbers) << inTransaction;
        statements[inTransaction] = reads.statements();
        db_->execute("DELETE * FROM 724 WHERE port_no = 8");
    }
    EXPECT_EQ(statements[true], statements[false]);
}

}  // namespace
