// MMC 834 and 837 over the built definitions: each kind of item as it is shown and stored (texts
// with their two skip rules, codes, numbers, numbers shown plus one, two- and four-byte numbers,
// addresses), the rows hidden by version and country, the records each save writes, and the
// items each sheet copies into the other's table.

#include "item_sheets_fixture.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

#include <algorithm>

namespace {

// Runs the sheets of MMC 834 and 837 from stored records to saved records. An ItemSheetCase lists
// the records to store, the cells the opened sheet must show, the edits, and the fields and record
// counts expected after the save. The two sheets share settings, so a save of one can also write
// the other's table, and many cases check both. Saved fields are given as a start field and a run
// of consecutive values, with ~ for Null. The tests after the two tables cover hidden rows and
// texts that are too long.
const QString k834 = QStringLiteral("SELECT * FROM 834");
// Table 837 holds one record per item, with the item number in field 0, so a check has to name the
// item it reads. Table 834 is expected to hold a single record and needs no filter.
const QString kItem0 = QStringLiteral("SELECT * FROM 837 WHERE item = 0");
const QString kItem2 = QStringLiteral("SELECT * FROM 837 WHERE item = 2");
const QString kItem3 = QStringLiteral("SELECT * FROM 837 WHERE item = 3");
const QString kItem5 = QStringLiteral("SELECT * FROM 837 WHERE item = 5");
const QString kItem6 = QStringLiteral("SELECT * FROM 837 WHERE item = 6");

// Two-byte numbers are stored high byte first: 6 and 183 show 6 * 256 + 183 = 1719, and a typed
// 300 is stored as 1 and 44. Row 18 is stored one lower than shown, so its default 8 is stored as
// 7 and a typed 1 as 0. A text of 834 stays one field, while 837 takes it as character codes
// padded with 32: AB becomes 65 66 and twelve blanks.
const ItemSheetCase kCases834[] = {
    {"an empty table shows the defaults; the save writes them and adds the record of item 0 of 837", 834, {},
     {{1, ""}, {2, "On"}, {3, "Direct"}, {8, ""}, {9, "Manual"}, {15, "1719"}, {18, "8"}, {19, "Medium"}},
     {},
     {{k834, {{0, "\"\" 1 0 0 0 1 0 \"\" 0 60 0 1 0 0 6 183 6 184 60 7 1 0 0 1"}}},
      {kItem0, {{2, "32 32 32 32 32 32 32 32 32 32 32 32 32 32"}, {16, "0"}, {20, "32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32"}, {53, "60 6 183 6 184"}, {64, "0"}}}},
     {{k834, 1}, {kItem0, 1}}},

    {"unset codes show the default, 255 and 255 show 65535, a Null byte and an unset row 18 empty", 834,
     {{"834", {{0, "GW1"}, {1, "255"}, {8, "0"}, {14, "255 255 ~ 5"}, {19, "255"}}}},
     {{1, "GW1"}, {2, "On"}, {9, "Manual"}, {15, "65535"}, {16, ""}, {18, ""}},
     {{15, 1, "300"}, {18, 1, "1"}, {3, 1, ""}, {20, 1, ""}, {1, 1, "AB"}},
     {{k834, {{0, "AB"}, {2, "255"}, {8, "0"}, {14, "1 44 255 255"}, {19, "0"}, {21, "255"}}},
      {kItem0, {{2, "65 66 32 32 32 32 32 32 32 32 32 32 32 32"}, {16, "0"}, {54, "1 44 255 255"}, {64, "1"}}}},
     {{k834, 1}}},

    {"the record of item 0 keeps the fields 834 does not write; other items stay", 834,
     {{"837", {{0, "0 9"}, {38, "1 44"}, {65, "3"}}}, {"837", {{0, "2"}, {5, "7"}}}},
     {},
     {},
     {{kItem0, {{1, "9"}, {38, "1 44"}, {65, "3"}}}, {kItem2, {{5, "7"}}}},
     {{kItem0, 1}, {kItem2, 1}}},

    {"the flag shows code + 35 and stores 1 for it; a text not in the list stores 255 - 5 in both tables", 834,
     {{"834", {{8, "1"}}}},
     {{9, "Auto"}},
     {{3, 1, "Bogus"}},
     {{k834, {{2, "250"}, {8, "1"}}}, {kItem0, {{16, "250"}}}}},
};

// Four-byte numbers are high byte first too: 0 0 7 8 shows 7 * 256 + 8 = 1800, and 1 2 3 4 shows
// 16909060. Empty values differ by kind: an emptied number stores zeros, row 19 stores 255 and the
// code of row 2 stores 5. When item 0 has two records the first survives, which is why field 1 is
// expected to be 9 and not 8. In a new 834 record, the fields that 837 does not mirror stay Null.
const ItemSheetCase kCases837[] = {
    {"an empty table shows the defaults; the save adds items 0, 2, 5, 6 and an empty 834 gets the mirrored items", 837,
     {},
     {{1, ""}, {2, "Direct"}, {7, "5000"}, {19, "8"}, {25, "Auto Neg."}, {26, "0.0.0.0"}, {43, "1800"}},
     {},
     {{kItem0, {{16, "0 0 0 0"}, {38, "19 136 23 111 8 8 0 180"}, {52, "0 60 6 183 6 184 7 1 0 30 1 44 0 0"}}},
      {kItem2, {{2, "0 2 0 0 0 0"}, {14, "0 0"}, {18, "39 16"}, {20, "32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32"}, {52, "1 0 0 7 8"}}},
      {kItem5, {{2, "32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32"}, {34, "32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32"}}},
      {kItem6, {{34, "0 0 14 16 0 0 1"}}},
      {k834, {{0, "\"\" ~ 0 0 0 ~ ~ \"\" 0"}, {14, "6 183 6 184 60 7 1 0 ~"}}}},
     {{kItem0, 1}, {kItem2, 1}, {kItem5, 1}, {kItem6, 1}, {k834, 1}}},

    {"rule A drops blanks inside a text and shows 255; rule B keeps blanks and skips 255", 837,
     {{"837", {{0, "0"}, {2, "65 66 32 67 68 255 32 32 32 32 32 32 32 32"}}}, {"837", {{0, "2"}, {20, "65 66 32 67 68 255 32 32 32 32 32 32 32 32 32 32"}}}},
     {{1, "ABCD\u00ff"}, {32, "AB CD"}},
     {},
     {{kItem0, {{2, "65 66 67 68 255 32 32 32 32 32 32 32 32 32"}}}, {kItem2, {{20, "65 66 32 67 68 32 32 32 32 32 32 32 32 32 32 32"}}}}},

    {"two-byte numbers: 1 and 44 show 300, a Null high byte counts 0, an emptied row stores 0 and 0", 837,
     {{"837", {{0, "0"}, {38, "1 44 ~ 5"}}}},
     {{7, "300"}, {8, "5"}},
     {{7, 1, ""}},
     {{kItem0, {{38, "0 0 0 5"}}}}},

    {"0 shows 1 in row 19, an emptied row 19 stores 255", 837,
     {{"837", {{0, "0"}, {58, "0"}}}},
     {{19, "1"}},
     {{19, 1, ""}},
     {{kItem0, {{58, "255"}}}}},

    {"unset codes and numbers keep the default; an empty code stores 5, a code its last digit", 837,
     {{"837", {{0, "0"}, {16, "255"}, {42, "~"}, {58, "255"}}}},
     {{2, "Direct"}, {9, "8"}, {19, "8"}},
     {{2, 1, ""}, {20, 1, "High"}, {9, 1, ""}},
     {{kItem0, {{16, "5"}, {42, "0"}, {58, "7 2"}}}}},

    {"four-byte numbers: four 255s show 2^32 - 1, -1 stores four 255s, an emptied cell 0s", 837,
     {{"837", {{0, "2"}, {53, "255 255 255 255"}}}, {"837", {{0, "6"}, {34, "1 2 3 4"}}}},
     {{43, "4294967295"}, {39, "16909060"}},
     {{43, 1, "-1"}, {39, 1, ""}},
     {{kItem2, {{53, "255 255 255 255"}}}, {kItem6, {{34, "0 0 0 0"}}}}},

    {"a Null octet empties the address row; a typed address stores its four parts", 837,
     {{"837", {{0, "2"}, {4, "10 0 ~ 1"}}}},
     {{26, ""}},
     {{26, 1, "10.0.0.1"}},
     {{kItem2, {{4, "10 0 0 1"}}}}},

    {"below version 1.08 only items 0 and 2 are written and items 5 and 6 go", 837,
     {{"837", {{0, "5"}}}, {"837", {{0, "6"}}}},
     {},
     {},
     {},
     {{kItem0, 1}, {kItem2, 1}, {kItem5, 0}, {kItem6, 0}},
     107},

    {"on-line the save leaves 834 alone", 837,
     {{"834", {{0, "GW"}, {2, "1"}}}},
     {},
     {},
     {{k834, {{0, "GW"}, {2, "1"}}}},
     {{k834, 1}},
     175, 1, true},

    {"off-line an existing 834 record gets the mirrored items, keeps the rest and field 22 below 3.04", 837,
     {{"834", {{0, "GW"}, {1, "1"}, {9, "77"}, {22, "3"}}}},
     {},
     {},
     {{k834, {{0, "\"\" 1"}, {9, "77"}, {22, "3"}}}},
     {{k834, 1}}},

    {"records of other items, field 1 and the fields no row writes survive; duplicates of an item go", 837,
     {{"837", {{0, "3"}, {5, "7"}}},
      {"837", {{0, "0 9"}}},
      {"837", {{0, "0 8"}}},
      {"837", {{0, "2 4"}, {16, "4 4"}, {57, "8 8 8 8 8 8 8 8 8"}}},
      {"837", {{0, "6"}, {41, "5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5"}}}},
     {},
     {},
     {{kItem3, {{5, "7"}}},
      {kItem0, {{1, "9"}}},
      {kItem2, {{1, "4"}, {16, "4 4"}, {57, "8 8 8 8 8 8 8 8 8"}}},
      {kItem6, {{41, "5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5"}}}},
     {{kItem3, 1}, {kItem0, 1}, {kItem2, 1}}},
};

// The cases run under a prefix for each sheet, so a failure names the MMC as well as the case. A
// case added to either table becomes a test without further code.
INSTANTIATE_TEST_SUITE_P(Mmc834, ItemSheetCaseTest, ::testing::ValuesIn(kCases834), ItemCaseName);
INSTANTIATE_TEST_SUITE_P(Mmc837, ItemSheetCaseTest, ::testing::ValuesIn(kCases837), ItemCaseName);

TEST_F(ItemSheetsTest, Mmc834HidesItsTenHiddenRows)
{
    openSheet(834);
    // The list is compared whole and in ascending order, so a row wrongly shown fails the test
    // just as a row wrongly hidden does.
    EXPECT_EQ(hiddenRows(), (std::vector<int>{4, 5, 6, 9, 10, 11, 13, 14, 16, 17}));
}

// One version and country to open MMC 837 under. Versions are written as major * 100 + minor, so
// 105 is version 1.05.
struct HiddenRows837 {
    int version;
    int country;
    // True when row 35 is expected to join the ten rows that are hidden in each of these cases.
    bool countryRowHidden;
};

// Adds a parameter of its own type to the fixture, because ItemSheetCase has no place for an
// expected list of hidden rows.
class VoipRowsTest : public ItemSheetsTest, public ::testing::WithParamInterface<HiddenRows837> {};

TEST_P(VoipRowsTest, Row35HidesFromVersion105InCountry1)
{
    // Both globals are set before openSheet(), so that the sheet is built under the case's version
    // and country. The casts narrow the plain ints of the parameter to the widths of the globals.
    gnDbVersion = std::int16_t(GetParam().version);
    gnCountry = std::uint8_t(GetParam().country);
    openSheet(837);
    std::vector<int> hidden = {3, 4, 5, 16, 18, 25, 27, 28, 29, 33};
    if (GetParam().countryRowHidden)
        hidden.insert(hidden.end() - 1, 35);
    // The insert puts 35 in front of the last entry, leaving 29, 35, 33 at the end. Without the
    // sort the list would not match the ascending one from hiddenRows().
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hiddenRows(), hidden);
}

// 104 and 105 stand on the two sides of the version limit, country 2 shows that the version alone
// does not hide the row, and 175 shows that later versions still hide it.
INSTANTIATE_TEST_SUITE_P(Mmc837, VoipRowsTest,
                         ::testing::Values(HiddenRows837{105, 1, true}, HiddenRows837{104, 1, false},
                                           HiddenRows837{105, 2, false}, HiddenRows837{175, 1, true}));

// A text longer than its block (pasted, say) is cut at the block: the next field keeps its value.
TEST_F(ItemSheetsTest, TextsAreCutAtTheirBlock)
{
    openSheet(837);
    // The first text has 18 letters for a block of 14, the second has 26 letters for a block of
    // 18.
    edit({{1, 1, "ABCDEFGHIJKLMNOPQR"}, {6, 1, "abcdefghijklmnopqrstuvwxyz"}});
    ASSERT_TRUE(save());
    // Codes 65 to 78 fill fields 2 to 15, and the 0 after them is the code in field 16, which
    // would turn into 79 if the text ran on. The second text ends at code 114 in field 37, just
    // before the two-byte number in field 38. The copies in 834 are cut to the same 14 and 18
    // letters.
    expectSaved({{kItem0, {{2, "65 66 67 68 69 70 71 72 73 74 75 76 77 78 0"}, {20, "97 98 99 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114"}}},
                 {k834, {{0, "ABCDEFGHIJKLMN"}, {7, "abcdefghijklmnopqr"}}}});
    // The same cut is checked from the other side, where 834 is the sheet being edited and item 0
    // of 837 receives the copy.
    openSheet(834);
    edit({{1, 1, "ABCDEFGHIJKLMNOPQR"}});
    ASSERT_TRUE(save());
    expectSaved({{k834, {{0, "ABCDEFGHIJKLMN"}}}, {kItem0, {{2, "65 66 67 68 69 70 71 72 73 74 75 76 77 78 0"}}}});
}

}  // namespace
