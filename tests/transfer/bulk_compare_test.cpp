// What the verification after an upload writes: the ordered query of a table (the difference
// viewer's), the has-data test, the elapsed time and the report's lines.

#include "transfer_fixture.h"

#include "shellstate/shell_globals.h"
#include "transfer/bulk_compare.h"

namespace {

// Each test works beside its own open copy of a built configuration file; the copy is made after
// the base fixture is up and closed before that fixture is torn down.
class BulkCompare : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        file_ = db::Database::open(copyBuiltFile(QStringLiteral("D100pInit.mdb"), QStringLiteral("file.dpl")));
    }
    void TearDown() override
    {
        file_->close();
        TransferTest::TearDown();
    }

    std::shared_ptr<db::Database> file_;
};

TEST_F(BulkCompare, MakeSqlOrdersByTheMappedFields)
{
    EXPECT_EQ(MakeSQL(724), "SELECT * from 724 ORDER BY port_no, device, tenant1_no, tenant2_no");
    EXPECT_EQ(MakeSQL(9999), "") << "no map row";
    // Here the map row exists but its table was never created, so a mapping alone yields no query.
    addMapRow(250, 9101, 2, 3, {1, 2});
    EXPECT_EQ(MakeSQL(9101), "") << "no such table";
}

TEST_F(BulkCompare, MakeSqlTakesAtMost128Fields)
{
    std::vector<db::FieldDef> fields;
    // One field more than the limit: f0 to f127 are kept and f128 is dropped, leaving 127 commas
    // between 128 names.
    for (int i = 0; i < 129; ++i)
        fields.push_back(byteField(QStringLiteral("f%1").arg(i)));
    createWorkTable(QStringLiteral("9102"), fields);
    addMapRow(251, 9102, 129, 129, std::vector<int>(129, 1));
    const QString sql = MakeSQL(9102);
    EXPECT_TRUE(sql.startsWith("SELECT * from 9102 ORDER BY f0, f1, "));
    EXPECT_TRUE(sql.endsWith(", f127"));
    EXPECT_EQ(sql.count(','), 127);
}

struct CompareCase {
    const char* name;
    std::vector<std::vector<db::Value>> file;
    std::vector<std::vector<db::Value>> work;
    bool equal;
};

TEST_F(BulkCompare, ATableTheFileLacksHasNoData)
{
    // The test asks by message id 9997, which the map row leads to table 9103: first missing, then
    // empty, then holding one row.
    addMapRow(9997, 9103, 1, 1, {1});
    EXPECT_FALSE(TableHasData(9997));
    createWorkTable(QStringLiteral("9103"), {byteField(QStringLiteral("b"))});
    EXPECT_FALSE(TableHasData(9997));
    addWorkRow(QStringLiteral("9103"), {7});
    EXPECT_TRUE(TableHasData(9997));
    EXPECT_FALSE(TableHasData(9998)) << "no map row";
}

TEST(BulkTimes, ElapsedTimeReadsMinutesAndSeconds)
{
    // Milliseconds are cut, not rounded: 125'999 gives 125 s, which is 2 * 60 + 5, and the seconds
    // are not padded.
    EXPECT_EQ(ElapsedText(125'999), "2 : 5");
    EXPECT_EQ(ElapsedText(59'000), "0 : 59");
    EXPECT_EQ(ElapsedText(40'000'000), "666 : 40") << "beyond 32767 s";
}

TEST(BulkReport, LinesOfTheReport)
{
    EXPECT_EQ(verify_report::Rule(), QString(77, '-'));
    EXPECT_EQ(verify_report::Labelled("Upload File", "x.dpl"), "Upload File        [x.dpl]");
    EXPECT_EQ(verify_report::Labelled("End Time", "t").indexOf('['), 19);
    // An MMC number of 0 leaves its part out; ids are padded to three digits, MMC numbers to four.
    EXPECT_EQ(verify_report::Prefix(7, 0), "[Msg ID : 007");
    EXPECT_EQ(verify_report::Prefix(118, 724), "[Msg ID : 118][MMC No : 0724");
}

} // namespace
