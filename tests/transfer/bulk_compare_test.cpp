// What the verification after an upload compares and writes: the ordered query of a table,
// the comparison of the file's copy with the system's, the has-data test, the elapsed time
// and the report's lines.

#include "transfer_fixture.h"

#include "shellstate/shell_globals.h"
#include "transfer/bulk_compare.h"

namespace {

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

    // One table "9100" of a text and a number field in both databases.
    void twoCopies(const std::vector<std::vector<db::Value>>& fileRows, const std::vector<std::vector<db::Value>>& workRows)
    {
        const std::vector<db::FieldDef> fields = {textField(QStringLiteral("name"), 10), integerField(QStringLiteral("value"))};
        createWorkTable(QStringLiteral("9100"), fields);
        for (const auto& row : workRows)
            addWorkRow(QStringLiteral("9100"), row);
        std::swap(gdbWork, file_);
        createWorkTable(QStringLiteral("9100"), fields);
        for (const auto& row : fileRows)
            addWorkRow(QStringLiteral("9100"), row);
        std::swap(gdbWork, file_);
    }

    bool equal() { return CompareTableRecordsets(*file_, *gdbWork, QStringLiteral("SELECT * FROM 9100")); }

    std::shared_ptr<db::Database> file_;
};

TEST_F(BulkCompare, MakeSqlOrdersByTheMappedFields)
{
    EXPECT_EQ(MakeSQL(724), "SELECT * from 724 ORDER BY port_no, device, tenant1_no, tenant2_no");
    EXPECT_EQ(MakeSQL(9999), "") << "no map row";
    addMapRow(250, 9101, 2, 3, {1, 2});
    EXPECT_EQ(MakeSQL(9101), "") << "no such table";
}

TEST_F(BulkCompare, MakeSqlTakesAtMost128Fields)
{
    std::vector<db::FieldDef> fields;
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

TEST_F(BulkCompare, CopiesCompareFieldByField)
{
    const db::Value null;
    const CompareCase cases[] = {
        {"both empty", {}, {}, true},
        {"the same", {{"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 2}}, true},
        {"letter case", {{"Abc", 1}}, {{"aBC", 1}}, true},
        {"Null and the empty text", {{null, 1}}, {{"", 1}}, true},
        {"the empty text and Null", {{"", 1}}, {{null, 1}}, true},
        {"Null and 0", {{"a", null}}, {{"a", 0}}, false},
        {"a value differs", {{"a", 1}}, {{"a", 2}}, false},
        {"one more record", {{"a", 1}}, {{"a", 1}, {"b", 2}}, false},
        {"one empty", {}, {{"a", 1}}, false},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        twoCopies(c.file, c.work);
        EXPECT_EQ(equal(), c.equal);
    }
}

TEST_F(BulkCompare, AQueryThatFailsComparesAsDifferent)
{
    EXPECT_FALSE(CompareTableRecordsets(*file_, *gdbWork, QStringLiteral("SELECT * FROM 9199")));
}

TEST_F(BulkCompare, ATableTheFileLacksHasNoData)
{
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
    EXPECT_EQ(ElapsedText(125'999), "2 : 5");
    EXPECT_EQ(ElapsedText(59'000), "0 : 59");
    EXPECT_EQ(ElapsedText(40'000'000), "666 : 40") << "beyond 32767 s";
}

TEST(BulkReport, LinesOfTheReport)
{
    EXPECT_EQ(verify_report::Rule(), QString(77, '-'));
    EXPECT_EQ(verify_report::Labelled("Upload File", "x.dpl"), "Upload File        [x.dpl]");
    EXPECT_EQ(verify_report::Labelled("End Time", "t").indexOf('['), 19);
    EXPECT_EQ(verify_report::Prefix(7, 0), "[Msg ID : 007");
    EXPECT_EQ(verify_report::Prefix(118, 724), "[Msg ID : 118][MMC No : 0724");
}

} // namespace
