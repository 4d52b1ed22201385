// MMC 847 over the built definitions: the labels, the rows of each WBS type, the stored code
// shown beside the one the save stores, and the single record the save leaves.

#include "../mmc830/item_sheets_fixture.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

namespace {

// Opens sheet 847 over prepared records, compares the grid's cells or row heights and, after a
// save, the stored record. One record holds the whole table, so rows stand for field numbers: row
// 4 reads field 10, row 28 field 34 and row 107 field 113. The WBS type is a global that the tests
// set before opening the sheet.
const QString k847 = QStringLiteral("SELECT * FROM 847");

QString repeated(const char* value, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << value;
    return values.join(u' ');
}

class WbsListTest : public ItemSheetsTest {
protected:
    void TearDown() override
    {
        // The type is a global, so a value left here would change the rows shown in the next test.
        gnWbsType = 0;
        ItemSheetsTest::TearDown();
    }
};

TEST_F(WbsListTest, AnEmptyTableShowsUnsetNumbersAndCodeZeroAndSavesOneRecord)
{
    openSheet(847);
    EXPECT_EQ(row(1), QStringList({"Common 1", "Disable", "Disable", "255", "255"}));
    EXPECT_EQ(row(4).mid(0, 3), QStringList({"Combo WBS 01", "Disable", "Disable"}));
    ASSERT_TRUE(save());
    // Fields 0-5 are unset, 6-8 hold code 0, 9 stays Null, and 10-113 give one code to each of 24
    // combo and 80 basic WBS.
    expectSaved({{k847, {{0, repeated("255", 6) + " 0 0 0 ~ " + repeated("0", 104)}}}});
    EXPECT_EQ(countOf(k847), 1);
}

TEST_F(WbsListTest, LabelsNumberTheWbsInTwoDigits)
{
    openSheet(847);
    const std::pair<int, QString> labels[] = {{12, "Combo WBS 09"}, {13, "Combo WBS 10"}, {27, "Combo WBS 24"},
                                              {36, "Basic WBS 09"}, {37, "Basic WBS 10"}, {107, "Basic WBS 80"}};
    for (const auto& [r, label] : labels)
        EXPECT_EQ(grid().TextMatrix(r, 0), label) << r;
}

struct ShownRows {
    int type;
    std::vector<int> rows;
};

class WbsListRowsTest : public WbsListTest, public ::testing::WithParamInterface<ShownRows> {};

TEST_P(WbsListRowsTest, TheRowsOfTheWbsTypeAreShown)
{
    gnWbsType = std::uint8_t(GetParam().type);
    openSheet(847);
    std::vector<int> visible;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
        if (grid().shownRowHeight(r) > 0)
            visible.push_back(r);
    }
    EXPECT_EQ(visible, GetParam().rows);
}

std::vector<int> rowOneAnd(int first, int count)
{
    std::vector<int> rows = {1};
    for (int r = first; r < first + count; ++r)
        rows.push_back(r);
    return rows;
}

// Type 1 shows rows 4-7, type 0 rows 28-67, and type 2 just the common row.
INSTANTIATE_TEST_SUITE_P(Mmc847, WbsListRowsTest,
                         ::testing::Values(ShownRows{1, rowOneAnd(4, 4)}, ShownRows{0, rowOneAnd(28, 40)},
                                           ShownRows{2, {1}}));

TEST_F(WbsListTest, TheStoredCodeIsShownWhileTheChosenOneIsSavedAndField9Stays)
{
    storeRecords({{"847", {{0, "7 ~ 255 8 9 10 1 255 0 77 1"}, {113, "1"}}}});
    gnWbsType = 1;
    openSheet(847);
    EXPECT_EQ(row(1).mid(1), QStringList({"Enable", "Disable", "7", "8"}));
    EXPECT_EQ(row(2).mid(1), QStringList({"Disable", "Disable", "255", "9"}));
    EXPECT_EQ(row(4).mid(1, 2), QStringList({"Enable", "Disable"}));
    EXPECT_EQ(row(107).mid(1, 2), QStringList({"Enable", "Disable"}));
    editThroughRules({{1, 3, "12"}, {5, 2, "Enable"}});
    ASSERT_TRUE(save());
    // Column 2 opens on Disable whatever is stored, so the 1 in fields 6, 10 and 113 becomes 0,
    // while the edit of row 5 puts 1 in field 11.
    expectSaved({{k847, {{0, "12 255 255 8 9 10 0 0 0 77 0 1 0"}, {113, "0"}}}});
    EXPECT_EQ(countOf(k847), 1);
}

}  // namespace
