// A journal that a process killed in a transaction left before its first sync: SQLite never plays
// it back, as the file is not yet touched, so the next open for writing removes it and the rows
// stay as they were; an open for reading only leaves it, and so does an open while another
// handle is in the middle of its transaction, without waiting for it. A file left in WAL mode
// with its log is taken back to a rollback journal, the log's commits put into the file.

#include "db_fixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

namespace {

using dbtest::DbFixture;

struct LeftJournal {
    const char* name;
    QByteArray content;
    bool readOnly;
    bool removed;
};

const LeftJournal kLeftJournals[] = {
    {"EmptyGoes", QByteArray(), false, true},
    {"UnsyncedGoes", QByteArray(512, '\0') + QByteArray(4096 + 8, 'x'), false, true},
    {"StaysForAReader", QByteArray(512, '\0'), true, false},
};

class DbLeftJournalTest : public DbFixture, public ::testing::WithParamInterface<LeftJournal> {};

TEST_P(DbLeftJournalTest, AJournalLeftBeforeItsFirstSyncGoesAtTheNextOpenForWriting)
{
    {
        const auto db = createDb();
        db->createTable(dialPlanDef());
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
        addDialPlanRow(*rs, 1, 20, QStringLiteral("2001"));
    }
    QFile journal(pathOf("work.mdb-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(GetParam().content);
    journal.close();

    const auto db = db::Database::open(pathOf("work.mdb"), GetParam().readOnly);
    EXPECT_EQ(QFile::exists(journal.fileName()), !GetParam().removed);
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(2).toText(), QStringLiteral("2001"));
}

class DbJournalUnderWayTest : public DbFixture {};

TEST_F(DbJournalUnderWayTest, TheJournalOfATransactionUnderWayStaysAndTheOpenDoesNotWaitForIt)
{
    const auto writer = createDb();
    writer->createTable(dialPlanDef());
    writer->beginTrans();
    auto rs = writer->openRecordset(QStringLiteral("SELECT * FROM 724"));
    addDialPlanRow(*rs, 1, 20, QStringLiteral("2001"));
    const QString journal = pathOf("work.mdb-journal");
    ASSERT_TRUE(QFile::exists(journal));

    // An open that waited for the writer would last the whole busy time-out (5 s), however fast
    // the machine: shorter than that, it did not wait.
    QElapsedTimer opening;
    opening.start();
    const auto reader = db::Database::open(pathOf("work.mdb"));
    EXPECT_LT(opening.elapsed(), 5000);
    EXPECT_TRUE(QFile::exists(journal));
    rs.reset();
    writer->commitTrans();
    EXPECT_FALSE(reader->openRecordset(QStringLiteral("SELECT * FROM 724"))->eof());
}

// A writer in WAL mode killed before it put its log into the file: the log and its index stay.
void leaveFileInWalWithItsLog(const QString& path)
{
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode = WAL; UPDATE [724] SET tenant1_no = '3001'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(writer);
    ASSERT_TRUE(QFile::exists(path + "-wal"));
}

QByteArray journalModeBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(20).mid(18) : QByteArray();
}

class DbLeftLogTest : public DbFixture {};

TEST_F(DbLeftLogTest, AFileLeftInWalModeGoesBackToItsJournalWithTheLogsCommits)
{
    createDb()->createTable(dialPlanDef());
    addDialPlanRow(*db::Database::open(pathOf("work.mdb"))->openRecordset(QStringLiteral("SELECT * FROM 724")), 1, 20,
                   QStringLiteral("2001"));
    leaveFileInWalWithItsLog(pathOf("work.mdb"));

    const auto db = db::Database::open(pathOf("work.mdb"));
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT * FROM 724"))->field(2).toText(), QStringLiteral("3001"));
    db->close();
    EXPECT_EQ(journalModeBytes(pathOf("work.mdb")), QByteArray("\x01\x01", 2)) << "a rollback journal";
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(pathOf("work.mdb") + suffix)) << suffix;
}

TEST_F(DbLeftLogTest, ANewFileTakesInNoLogLeftUnderItsName)
{
    createDb(QStringLiteral("earlier.mdb"))->createTable(dialPlanDef());
    leaveFileInWalWithItsLog(pathOf("earlier.mdb"));
    QFile::rename(pathOf("earlier.mdb-wal"), pathOf("work.mdb-wal"));
    QFile::rename(pathOf("earlier.mdb-shm"), pathOf("work.mdb-shm"));

    const auto db = createDb();
    EXPECT_TRUE(db->tableNames().isEmpty());
    EXPECT_FALSE(QFile::exists(pathOf("work.mdb-wal")));
}

INSTANTIATE_TEST_SUITE_P(Journals, DbLeftJournalTest, ::testing::ValuesIn(kLeftJournals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
