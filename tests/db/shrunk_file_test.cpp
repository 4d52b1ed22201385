// A file that another program cuts short under an open handle, and handles still open when
// the process ends: both end in an error or a clean exit, never in a fault.

#include "db_fixture.h"

#include <QFile>

#include <cstdlib>

namespace {

using dbtest::DbFixture;

class DbShrunkFileTest : public DbFixture, public ::testing::WithParamInterface<qint64> {};

TEST_P(DbShrunkFileTest, ReadsAndWritesOfAFileCutUnderTheHandleFailWithAnError)
{
    const auto db = createDb();
    db->createTable(dialPlanDef());
    {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
        for (int port = 0; port < 400; ++port)
            addDialPlanRow(*rs, port, 1, QString::number(2000 + port));
    }
    ASSERT_TRUE(QFile(pathOf("work.mdb")).resize(GetParam()));
    // Whatever the engine makes of the rest, it answers: an error, or what it can still read.
    try {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
        for (; !rs->eof(); rs->moveNext())
            rs->field(0);
    } catch (const db::Error&) {
    }
    try {
        db->beginTrans();
        db->execute(QStringLiteral("DELETE * FROM 724 WHERE port_no = 1"));
        db->commitTrans();
    } catch (const db::Error&) {
        try {
            db->rollback();
        } catch (const db::Error&) {
        }
    }
    SUCCEED() << "no fault";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DbShrunkFileTest, ::testing::Values(qint64(0), qint64(4096)));

using DbExitTest = DbFixture;

// Like the shell's databases: made before the layer's first handle, so ended after its statics.
std::shared_ptr<db::Database> heldToTheEnd;

// A handle held by a global closes after the layer's own statics are gone; it must not reach them.
TEST_F(DbExitTest, AHandleStillOpenWhenTheProcessEndsClosesCleanly)
{
    const QString path = pathOf("work.mdb");
    const auto made = createDb();
    made->createTable(dialPlanDef());
    made->close();
    EXPECT_EXIT(
        {
            heldToTheEnd = db::Database::open(path);
            heldToTheEnd->openRecordset(QStringLiteral("SELECT * FROM 724"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
