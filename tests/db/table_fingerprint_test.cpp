// What a table holds as another program commits to the file, read from the file itself, and
// the tables a handle's reads open while a scope notes them.

#include "db_fixture.h"

#include "db/table_fingerprint.h"

#include <QProcess>

namespace {

struct OtherCommit {
    const char* what;
    QStringList sql;
    bool changesTable724;
};

void PrintTo(const OtherCommit& c, std::ostream* out)
{
    *out << c.what;
}

class TableFingerprintTest : public dbtest::DbFixture, public ::testing::WithParamInterface<OtherCommit> {
protected:
    void SetUp() override
    {
        db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}, {2, 3, "202"}});
        db::TableDef other;
        other.name = QStringLiteral("306");
        other.fields = {{QStringLiteral("port_no"), db::FieldType::Integer}};
        db_->createTable(other);
        db_->execute(QStringLiteral("INSERT INTO 306 (port_no) VALUES (5)"));
    }

    void commitByAnotherProgram(const QStringList& sql)
    {
        QProcess writer;
        writer.start(QStringLiteral(CORV_OTHER_WRITER), QStringList{pathOf("work.mdb")} + sql);
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    db::TableFingerprint dialPlan() { return db::FingerprintOf(*db_, QStringLiteral("724")); }

    std::shared_ptr<db::Database> db_;
};

TEST_P(TableFingerprintTest, DiffersExactlyWhenTheRowsDo)
{
    const OtherCommit& c = GetParam();
    const db::TableFingerprint read = dialPlan();
    commitByAnotherProgram(c.sql);
    EXPECT_EQ(dialPlan() != read, c.changesTable724);
}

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

class TableFingerprintHandleTest : public TableFingerprintTest {};

TEST_F(TableFingerprintHandleTest, SeesTheHandlesOwnOpenTransactionAndAMissingTable)
{
    const db::TableFingerprint read = dialPlan();
    db_->beginTrans();
    db_->execute(QStringLiteral("UPDATE 724 SET device = 7 WHERE port_no = 0"));
    EXPECT_NE(dialPlan(), read);
    db_->rollback();
    EXPECT_EQ(dialPlan(), read);

    const db::TableFingerprint missing = db::FingerprintOf(*db_, QStringLiteral("725"));
    EXPECT_TRUE(missing.missing);
    db_->execute(QStringLiteral("DELETE * FROM 306"));
    EXPECT_NE(db::FingerprintOf(*db_, QStringLiteral("306")), missing) << "an empty table is not a missing one";
}

TEST_F(TableFingerprintHandleTest, TablesReadNamesWhatTheHandlesRecordsetsOpenWhileItLives)
{
    const auto second = db::Database::open(pathOf("work.mdb"));
    db_->openRecordset(QStringLiteral("SELECT * FROM 306"));   // before the scope
    {
        const db::TablesRead reads(*db_);
        second->openRecordset(QStringLiteral("SELECT * FROM 306"));   // another handle
        db_->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = 1"));
        db_->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = 2"));
        EXPECT_EQ(reads.tables(), QStringList{"724"});
        {
            const db::TablesRead inner(*db_);
            db_->openRecordset(QStringLiteral("SELECT COUNT(*) FROM 306"));   // a snapshot
            EXPECT_EQ(inner.tables(), QStringList{"306"});
        }
        EXPECT_EQ(reads.tables(), (QStringList{"724", "306"}));
    }
    const db::TablesRead later(*db_);
    EXPECT_TRUE(later.tables().isEmpty());
}

}  // namespace
