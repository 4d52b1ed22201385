// A journal that a process killed in a transaction left before its first sync: SQLite never plays
// it back, as the file is not yet touched, so the next open for writing removes it and the rows
// stay as they were; an open for reading only leaves it.

#include "db_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(Journals, DbLeftJournalTest, ::testing::ValuesIn(kLeftJournals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
