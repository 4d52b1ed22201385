// The single-record sheets of MMC 750, 756 and 757 and the display-only sheets 754 and 755:
// filled from a fixture file's tables, edited through the editing rules, saved.

#include "../mmc500/edited_sheets.h"
#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Runs single-record sheets through a fill, an edit and a save, and checks that display-only
// sheets show their tables without ever writing them back. The table-driven cases store records,
// compare the grid after the fill, apply edits, save, and compare the table with the expected
// records. Small builders spell out long rows from their defaults, so that a case names just the
// fields that differ. The display-only tests use the same fixture but concentrate on how Null,
// 255, blank text and missing records are shown. A Null in the table reads back as ~ in the
// expected texts.
const db::Value kNull;

// The 21 settings of a new record of table 750: 2-17 255, 18 16, 19 1, 20 224, 21 and 22 0.
Texts NewSettings750()
{
    // Entry i of this list is field i + 2, which the cases rely on when they cut it with mid:
    // mid(0, 16) is fields 2 to 17, and mid(1, 17) is fields 3 to 19.
    Texts fields;
    for (int field = 2; field <= 17; ++field)
        fields << "255";
    return fields << "16" << "1" << "224" << "0" << "0";
}

// The result has the 23 fields in the table's column order, because the cases compare it with a
// SELECT *.
Texts Record750(const QString& text1, const QString& text2, Texts settings = NewSettings750())
{
    return Texts{text1, text2} + settings;
}

// Row 4 is field code3, since rows count from 1 and fields from 0. The same helper builds shown
// texts (On, Off) and stored codes (1, 0).
Texts Rows757(const QString& fourth, const QString& others)
{
    Texts codes;
    for (int row = 1; row <= 8; ++row)
        codes << (row == 4 ? fourth : others);
    return codes;
}

// Puts the row number in front of each text, as the sheet's first column does, so the expected
// texts can be given without it.
std::vector<Texts> Shown757(const Texts& codes)
{
    std::vector<Texts> rows;
    for (int row = 1; row <= int(codes.size()); ++row)
        rows.push_back({QString::number(row), codes[row - 1]});
    return rows;
}

// Edits are given as row, column, text. In the second 750 case, clearing row 1 stores Null for
// text1, and set2 and set20 keep their 7. The Null set22 becomes 0, so the record is 7, fields 3
// to 19 from the defaults, then 7, 0, 0. The 000 in the last column appears with an empty table;
// once a record exists the column is empty, even if both texts are blank.
const RoundTrip kRoundTrips[] = {
    {"750: an empty table shows empty values and 000; the save creates the record with its defaults", 750, 0, {},
     {},
     {{"Text 1", "", "000"}, {"Text 2", "", "000"}},
     {}, "SELECT * FROM 750", {Record750("~", "~")}},

    {"750: texts travel trimmed; a cleared value stores Null; a Null setting gets its default, a set one stays",
     750, 0, {},
     {{"750", {{"text1", " Main "}, {"text2", "Lobby"}, {"set2", 7}, {"set20", 7}, {"set22", kNull}}}},
     {{"Text 1", "Main", ""}, {"Text 2", "Lobby", ""}},
     {{1, 1, ""}, {2, 1, "  Hall "}}, "SELECT * FROM 750",
     {Record750("~", "Hall", Texts{"7"} + NewSettings750().mid(1, 17) + Texts{"7", "0", "0"})}},

    {"750: a value of blanks shows empty; the record is edited in place, never a second one", 750, 0, {},
     {{"750", {{"text1", "   "}, {"text2", kNull}, {"set18", 3}}}},
     {{"Text 1", "", ""}, {"Text 2", "", ""}},
     {{1, 1, "Desk"}}, "SELECT * FROM 750",
     {Record750("Desk", "~", NewSettings750().mid(0, 16) + Texts{"3", "1", "224", "0", "0"})}},

    {"756: an empty table shows code 0 and stores it", 756, 0, {}, {},
     {{"Off"}}, {}, "SELECT * FROM 756", {{"0"}}},

    {"756: 255 shows code 0; several records become the one chosen", 756, 0, {},
     {{"756", {{"code", 255}}}, {"756", {{"code", 1}}}},
     {{"Off"}}, {{1, 0, "On"}}, "SELECT * FROM 756", {{"1"}}},

    {"756: a text not in the list stores 255", 756, 0, {},
     {{"756", {{"code", 1}}}},
     {{"On"}}, {{1, 0, "Maybe"}}, "SELECT * FROM 756", {{"255"}}},

    {"757: field 3 = 255 shows code 1 in row 4 and stores 1", 757, 0, {},
     {{"757", {{"code0", 0}, {"code1", 0}, {"code2", 0}, {"code3", 255}, {"code4", 0}, {"code5", 0},
               {"code6", 0}, {"code7", 0}}}},
     Shown757(Rows757("On", "Off")), {}, "SELECT * FROM 757", {Rows757("1", "0")}},

    {"757: an empty table shows code 1 everywhere; several records become one", 757, 0, {},
     {},
     Shown757(Rows757("On", "On")), {{4, 1, "Off"}}, "SELECT * FROM 757", {Rows757("0", "1")}},

    {"757: Null shows code 1; two records become one; a text not in the list stores 255", 757, 0, {},
     {{"757", {{"code0", 0}}}, {"757", {{"code0", 1}}}},
     Shown757({"Off", "On", "On", "On", "On", "On", "On", "On"}),
     {{2, 1, "Sometimes"}}, "SELECT * FROM 757", {{"0", "255", "1", "1", "1", "1", "1", "1"}}},
};

TEST_P(ChainedRoundTripTest, FillEditSave)
{
    const RoundTrip& c = GetParam();
    // The records must be in place before the sheet opens, because the fill reads them.
    store(c.stored);
    openSheet(c.mmc, c.tenant);
    // A wrong fill does not end the test, so the save is still checked. A failed save does end it,
    // since the table would then say nothing about the edits.
    EXPECT_EQ(dataRows(), c.shown);
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    // Test names may hold only letters, digits and underscores, so the case's description cannot
    // serve. The index keeps names of the same sheet apart; it counts through the whole array, so
    // the fifth entry is Mmc756Case4, and inserting a case renumbers those after it.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc750To757, ChainedRoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

using RecordSheetsTest = EditedSheetsTest;

TEST_F(RecordSheetsTest, A750SaveAfterAFillReadsBackWhatItStored)
{
    openSheet(750);
    editThroughRules({{1, 1, "Night"}});
    ASSERT_TRUE(save());
    // Opening the sheet again fills the grid from the table, so the comparison shows what was
    // stored and not what was typed.
    openSheet(750);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"Text 1", "Night", ""}, {"Text 2", "", ""}}));
}

// ---- display-only sheets -------------------------------------------------------------------

TEST_F(RecordSheetsTest, An754TableWithoutRecordsIsAnEmptySheet)
{
    // The answer is queued first because the message comes up while the sheet is opening.
    script_->answer(dialogs::OK);
    openSheet(754);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(2247)})));
}

TEST_F(RecordSheetsTest, An754RowPerRecordWithCode0ForNothingSet)
{
    // Null and 255 must both read Not Used, and the rows must keep the order in which the records
    // were stored.
    store({{"754", {{"code1", 1}, {"code2", 255}}},
           {"754", {{"code1", kNull}, {"code2", 3}}},
           {"754", {{"code1", 2}, {"code2", 255}}}});
    openSheet(754);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"Type 1", "Not Used"}, {"Not Used", "Type 3"}, {"Type 2", "Not Used"}}));
}

// Rows of the flag grid: the row number, then "Yes" for each given column and "None" elsewhere.
Texts FlagRow(int row, std::initializer_list<int> setColumns)
{
    Texts texts{QString::number(row)};
    // Column 0 is the row number, so the flags take columns 1 to 8.
    for (int col = 1; col <= 8; ++col)
        texts << (std::find(setColumns.begin(), setColumns.end(), col) != setColumns.end() ? "Yes" : "None");
    return texts;
}

struct FlagCase {
    const char* what;
    db::Value flags;   // Null: no record at all
    // Decides whether a record is stored at all. With true and a Null flags value the table holds
    // one record whose field is Null; with false it stays empty.
    bool record;
    std::vector<Texts> shown;
};

TEST_F(RecordSheetsTest, The755FlagsEightToARow)
{
    // Flag n, counted from 1, belongs in row (n - 1) / 8 + 1 and column (n - 1) % 8 + 1, so flag 9
    // is row 2, column 1 and flag 24 is row 3, column 8. Blanks are trimmed before counting: in "
    // 2x1Y " the 1 is third, not fifth. A short or missing text still gives four rows, filled up
    // with None.
    const FlagCase cases[] = {
        {"first and last of the first row", "10000001", true,
         {FlagRow(1, {1, 8}), FlagRow(2, {}), FlagRow(3, {}), FlagRow(4, {})}},
        {"a flag in each row", "01000000100000000000000100000001", true,
         {FlagRow(1, {2}), FlagRow(2, {1}), FlagRow(3, {8}), FlagRow(4, {8})}},
        {"only 1 counts as set, blanks around the text", "  2x1Y ", true, {FlagRow(1, {3}), FlagRow(2, {}), FlagRow(3, {}), FlagRow(4, {})}},
        {"a blank text", "    ", true, {FlagRow(1, {}), FlagRow(2, {}), FlagRow(3, {}), FlagRow(4, {})}},
        {"Null", kNull, true, {FlagRow(1, {}), FlagRow(2, {}), FlagRow(3, {}), FlagRow(4, {})}},
        {"no record", kNull, false, {FlagRow(1, {}), FlagRow(2, {}), FlagRow(3, {}), FlagRow(4, {})}},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the previous record has to go before the next one is
        // stored.
        gdbWork->execute("DELETE * FROM 755");
        if (c.record)
            store({{"755", {{"flags", c.flags}}}});
        openSheet(755);
        EXPECT_EQ(dataRows(), c.shown);
    }
}

TEST_F(RecordSheetsTest, SavingADisplayOnlySheetChangesNothing)
{
    store({{"754", {{"code1", 1}, {"code2", 2}}}, {"755", {{"flags", "10000001"}}}});
    for (const int mmc : {754, 755}) {
        SCOPED_TRACE(mmc);
        openSheet(mmc);
        // Writes the cell directly, so the grid really differs from the table when the save runs.
        // Had 754 been written back, code2 would have become 3.
        grid().setTextMatrix(1, 1, "Type 3");
        ASSERT_TRUE(save());
    }
    EXPECT_EQ(records("SELECT * FROM 754"), std::vector<Texts>({{"1", "2"}}));
    EXPECT_EQ(records("SELECT * FROM 755"), std::vector<Texts>({{"10000001"}}));
}

}  // namespace
