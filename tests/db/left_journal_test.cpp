// A journal that a process killed in a transaction left before its first sync: SQLite never plays
// it back, as the file is not yet touched, so the next open for writing removes it and the rows
// stay as they were; an open for reading only leaves it, and so does an open while another
// handle is in the middle of its transaction, without waiting for it.

#include "db_fixture.h"

#include <QElapsedTimer>
#include <QFile>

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

    QElapsedTimer opening;
    opening.start();
    const auto reader = db::Database::open(pathOf("work.mdb"));
    EXPECT_LT(opening.elapsed(), 1000);
    EXPECT_TRUE(QFile::exists(journal));
    rs.reset();
    writer->commitTrans();
    EXPECT_FALSE(reader->openRecordset(QStringLiteral("SELECT * FROM 724"))->eof());
}

INSTANTIATE_TEST_SUITE_P(Journals, DbLeftJournalTest, ::testing::ValuesIn(kLeftJournals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
