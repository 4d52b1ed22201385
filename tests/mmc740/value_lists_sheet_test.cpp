// The value lists of MMC 807: the "ALL" page (types 0 to 13 in grdForm, the hidden row 0 naming
// each column's type) and the "FX" page (type 14 in grdToll); values shown from 1, defaults
// by the cell's position, and each page's save rewriting only its own records.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

namespace {

constexpr int kValueLists = 807;
constexpr int kAllPage = 0;
constexpr int kFxPage = 1;

// The default texts of the rows 2 to 11 of a type column, and of type 13 from version 1.11.
const Texts kDefaults{"1", "2", "3", "4", "5", "6", "7", "8", "1", "1"};
const Texts kLateDefaults{"8", "7", "6", "5", "4", "3", "2", "1", "8", "9"};
// The default texts of the rows 1 to 8 of the "FX" page.
const Texts kFxDefaults{"1", "12", "1", "2", "3", "4", "5", "6"};

// The stored form of shown values: each less 1.
Texts Stored(const Texts& shown)
{
    Texts values;
    for (const QString& text : shown)
        values << QString::number(text.toInt() - 1);
    return values;
}

Texts TypeRecord(int type, const Texts& values)
{
    return Texts{QString::number(type)} + values;
}

class ValueListsSheetTest : public EditedSheetsTest {
protected:
    void TearDown() override
    {
        gnDbVersion = kVersion;
        EditedSheetsTest::TearDown();
    }

    // The cells of a type column, rows 2 to 11.
    Texts column(int col)
    {
        Texts texts;
        for (int row = 2; row < grid().Rows(); ++row)
            texts << grid().TextMatrix(row, col);
        return texts;
    }
    Texts fxValues()
    {
        Texts texts;
        for (int row = 1; row < window().grdToll().Rows(); ++row)
            texts << window().grdToll().TextMatrix(row, 1);
        return texts;
    }
    // The stored values of every record but type 14, in type order.
    static std::vector<Texts> allRecords() { return records("SELECT * FROM 807 WHERE type <> 14 ORDER BY type"); }
    static std::vector<Texts> fxRecords() { return records("SELECT * FROM 807 WHERE type = 14"); }

    static constexpr std::int16_t kVersion = 175;
};

TEST_F(ValueListsSheetTest, AnEmptyTableShowsEveryDefaultAndStoresItsNumberLess1)
{
    openSheet(kValueLists);
    ASSERT_EQ(grid().Cols(), 15);
    std::vector<Texts> expected;
    for (int col = 1; col <= 14; ++col) {
        const Texts& defaults = col == 14 ? kLateDefaults : kDefaults;
        EXPECT_EQ(column(col), defaults) << "column " << col;
        expected.push_back(TypeRecord(col - 1, Stored(defaults)));
    }
    ASSERT_TRUE(save());
    EXPECT_EQ(allRecords(), expected);
    EXPECT_TRUE(fxRecords().empty());
}

TEST_F(ValueListsSheetTest, Row0IsHiddenAndHoldsTheTypes)
{
    openSheet(kValueLists);
    EXPECT_EQ(grid().RowHeight(0), 0);
    for (int col = 1; col <= 14; ++col)
        EXPECT_EQ(grid().TextMatrix(0, col), QString::number(col - 1));
}

TEST_F(ValueListsSheetTest, Type13TakesTheLaterDefaultsFromVersion111)
{
    for (const auto& [version, defaults] : {std::pair{110, kDefaults}, std::pair{111, kLateDefaults}}) {
        SCOPED_TRACE(version);
        gnDbVersion = std::int16_t(version);
        openSheet(kValueLists);
        EXPECT_EQ(column(14), defaults);
        EXPECT_EQ(column(13), kDefaults);
    }
}

TEST_F(ValueListsSheetTest, StoredValuesShowFrom1AndEmptyCellsStore255)
{
    store({{"807", {{"type", 3}, {"value1", 0}, {"value2", 255}, {"value3", 7}}}});
    openSheet(kValueLists);
    EXPECT_EQ(column(4), Texts({"1", "2", "8", "4", "5", "6", "7", "8", "1", "1"}));
    editThroughRules({{3, 4, "5"}});
    edit({{4, 4, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 807 WHERE type = 3"),
              std::vector<Texts>({{"3", "0", "4", "255", "3", "4", "5", "6", "7", "0", "0"}}));
}

TEST_F(ValueListsSheetTest, EachPageLeavesTheOthersRecords)
{
    store({{"807", {{"type", 14}, {"value1", 3}}}, {"807", {{"type", 2}, {"value1", 3}}}});
    openSheet(kValueLists, 0, kAllPage);
    ASSERT_TRUE(save());
    EXPECT_EQ(fxRecords(), std::vector<Texts>({{"14", "3", "~", "~", "~", "~", "~", "~", "~", "~", "~"}}));
    const std::vector<Texts> all = allRecords();
    ASSERT_EQ(all.size(), 14u);
    EXPECT_EQ(all[2][1], "3");

    openSheet(kValueLists, 0, kFxPage);
    EXPECT_EQ(fxValues(), Texts({"4", "12", "1", "2", "3", "4", "5", "6"}));
    window().grdToll().setTextMatrix(2, 1, "16");
    window().grdToll().setTextMatrix(3, 1, "");
    ASSERT_TRUE(save());
    EXPECT_EQ(fxRecords(), std::vector<Texts>({{"14", "3", "15", "255", "1", "2", "3", "4", "5", "~", "~"}}));
    EXPECT_EQ(allRecords(), all);
}

TEST_F(ValueListsSheetTest, AnEmptyFxPageShowsItsDefaults)
{
    openSheet(kValueLists, 0, kFxPage);
    EXPECT_EQ(fxValues(), kFxDefaults);
    EXPECT_TRUE(window().grdToll().Visible());
    ASSERT_TRUE(save());
    EXPECT_EQ(fxRecords(), std::vector<Texts>({TypeRecord(14, Stored(kFxDefaults)) + Texts{"~", "~"}}));
}

// A type whose column the layout hides keeps its record; the other types are rewritten.
TEST_F(ValueListsSheetTest, AHiddenColumnKeepsItsRecord)
{
    store({{"807", {{"type", 5}, {"value1", 6}}}, {"807", {{"type", 6}, {"value1", 6}}}});
    openSheet(kValueLists);
    grid().setColWidth(6, 0);   // type 5
    edit({{2, 7, "2"}});        // type 6
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT type, value1, value2 FROM 807 WHERE type = 5 OR type = 6 ORDER BY type"),
              std::vector<Texts>({{"5", "6", "~"}, {"6", "1", "1"}}));
    EXPECT_EQ(allRecords().size(), 14u);
}

}  // namespace
