// MMC 841 and 8411 over the built definitions: each kind of item as it is shown and stored
// (version texts, the flag text, coded rows in blocks of 20, the hour and minute pair, the
// numbers and codes of row 90, 16-bit numbers under the sign rule), the rows hidden by version,
// the total row of 8411 and the fields of 8411 that no row shows.

#include "../mmc830/item_sheets_fixture.h"

#include "core/dialogs.h"
#include "../common/prompt_matchers.h"
#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "sheetdef/fill_dispatch.h"

#include <gmock/gmock.h>

namespace {

// Checks how MMC 841 and 8411 turn the fields of their one record into rows and back. The case
// table stores a record, compares the shown cells, edits and compares the saved fields. Separate
// tests cover emptied cells, a row that is shown but not stored, values that make the save fail,
// and the rows hidden by version. A failed save must leave the record exactly as it was, including
// the fields of valid edits made beside the bad one.
const QString k841 = QStringLiteral("SELECT * FROM 841");
const QString k8411 = QStringLiteral("SELECT * FROM 8411");
// The values stand in column 2 here, so each edit and each shown cell has to name the column.
constexpr int kValue = 2;

// A ShownCell takes the column last, after the text, while a CellEdit takes it between row and
// text. Building the cells here keeps the two orders from being mixed up.
ShownCell shown(int row, const QString& text)
{
    return {row, text, kValue};
}

// Versions are stored as hexadecimal digits: 256 is 0x100 and shows V1.00, 565 is 0x235 and shows
// V2.35, 421 is 0x1A5 and shows V1.A5. Under the sign rule a number above 32767 is stored as 32767
// minus the number, so 40000 becomes -7233 and a stored -1 shows 32768. A short flag text fills
// from bit 7, which makes a typed 1 store 128. In 8411 the total is 4 + 1 + 2 = 7, and field 107
// keeps its 77 through the save.
const ItemSheetCase kCases[] = {
    {"an empty table shows the defaults and the save adds the one record", 841, {},
     {shown(1, "V1.00"), shown(9, ""), shown(30, "30"), shown(32, "DHCP"), shown(58, "00000000"),
      shown(62, ""), shown(90, "600"), shown(91, "30000")},
     {},
     {{k841, {{0, "256 256 256 256 256 256 256 256 -32768 -32768"}, {10, "0 0 0 0 1"}, {44, "255 255"},
              {47, "30"}, {73, "600 30000 5060"}}}},
     {{k841, 1}}},

    {"versions: 0 shows V0.00, -6554 V99.99, -32768 the default; a version with a letter keeps it", 841,
     {{"841", {{0, "0 -6554 -32768 421"}, {8, "~"}}}},
     {shown(1, "V0.00"), shown(2, "V99.99"), shown(3, "V1.00"), shown(4, "V1.A5"), shown(9, "")},
     {{5, kValue, "V2.35"}},
     {{k841, {{0, "0 -6554 256 421 565"}, {8, "-32768"}}}},
     {{k841, 1}}},

    {"coded rows: 3 shows code 83, a code without text shows nothing and stores 15", 841,
     {{"841", {{14, "200"}, {18, "1 0"}}}},
     {shown(32, ""), shown(36, "On"), shown(37, "Off")},
     {{37, kValue, "On"}},
     {{k841, {{14, "15"}, {18, "1 1"}}}}},

    {"rows 62 and 63: one unset byte empties both; the pair is stored together", 841,
     {{"841", {{44, "255 5"}}}},
     {shown(62, ""), shown(63, "")},
     {{62, kValue, "7"}, {63, kValue, "30"}},
     {{k841, {{44, "7 30"}}}}},

    {"row 90: 10007 shows the text of 10002, 9999 itself; rows 91-92 under the sign rule", 841,
     {{"841", {{73, "10007 -1 40"}}}},
     {shown(90, "Standard"), shown(91, "32768"), shown(92, "40")},
     {{92, kValue, "40000"}},
     {{k841, {{73, "10002 -1 -7233"}}}}},

    {"the flag text shows bit 7 first", 841,
     {{"841", {{40, "5"}}}},
     {shown(58, "00000101")},
     {{58, kValue, "1"}},
     {{k841, {{40, "128"}}}}},

    {"8411: rows 1-93 as 841, row 109 shows field 97 again and the total adds rows 110-118", 8411,
     {{"8411", {{18, "3"}, {72, "\"\""}, {96, "5006 5004 4 1 2 0 0 0 0 0 0 77"}, {108, "1 55 66 77"}}}},
     {shown(36, "Value 3"), shown(89, "voip"), shown(94, "5004"), shown(95, "5006"), shown(109, "5004"),
      shown(110, "4"), shown(121, "7"), shown(120, "On")},
     {{111, kValue, "3"}},
     {{k8411, {{18, "3"}, {72, "voip"}, {96, "5006 5004 4 3 2 0 0 0 0 0 0 77 1 55 66 77"}}}},
     {{k8411, 1}}},
};

INSTANTIATE_TEST_SUITE_P(IpPhones, ItemSheetCaseTest, ::testing::ValuesIn(kCases), ItemCaseName);

// Cells no editing rule lets through, as a paste or an older sheet leaves them.
TEST_F(ItemSheetsTest, EmptyCellsStoreTheirEmptyValues)
{
    openSheet(841);
    edit({{1, kValue, ""}, {30, kValue, ""}, {32, kValue, ""}, {34, kValue, ""}, {63, kValue, ""},
          {90, kValue, "Long"}, {91, kValue, ""}});
    ASSERT_TRUE(save());
    // Each kind of item has its own empty value: -32768 for the version, 15 for the code of row
    // 32, 255 for the number of row 30 and 0 for the number of row 91.
    expectSaved({{k841, {{0, "-32768"}, {14, "15 0"}, {44, "255 255"}, {47, "255"}, {73, "10003 0"}}}});
}

TEST_F(ItemSheetsTest, Row109OfMmc8411IsNeverStored)
{
    storeRecords({{"8411", {{97, "5004"}}}});
    openSheet(8411);
    // Row 109 repeats field 97, which row 94 also shows. If the save took this cell as well, 1234
    // would overwrite the 5004 of row 94.
    edit({{109, kValue, "1234"}});
    ASSERT_TRUE(save());
    expectSaved({{k8411, {{97, "5004"}}}});
}

// A text the save cannot store fails it, and the record stays as it was.
class UnstorableItemTest : public ItemSheetsTest, public ::testing::WithParamInterface<CellEdit> {};

TEST_P(UnstorableItemTest, FailsTheSaveAndKeepsTheRecord)
{
    storeRecords({{"841", {{0, "256"}, {40, "5"}}}});
    openSheet(841);
    // The version in row 2 is valid and is edited along with the bad cell. Field 1 must still be
    // Null afterwards, which proves that the save does not store part of a sheet.
    edit({{2, kValue, "V9.99"}, GetParam()});
    // The answer is queued before the save because the failure message appears while save() is
    // running.
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    expectSaved({{k841, {{0, "256 ~"}, {40, "5"}}}});
    EXPECT_EQ(countOf(k841), 1);
}

// A version without its point, flag digits other than 0 and 1, an address of three parts, and 300
// for a number kept in one byte.
INSTANTIATE_TEST_SUITE_P(Mmc841, UnstorableItemTest,
                         ::testing::Values(CellEdit{1, kValue, "V123"}, CellEdit{58, kValue, "99999999"},
                                           CellEdit{31, kValue, "10.0.1"}, CellEdit{30, kValue, "300"}));

struct HiddenRows841 {
    int version;
    // Rows hidden at this version on top of 9, 10, 12 to 29, 38 and 94, which are hidden in each
    // of the cases.
    std::vector<int> alsoHidden;
};

class IpPhoneRowsTest : public ItemSheetsTest, public ::testing::WithParamInterface<HiddenRows841> {};

TEST_P(IpPhoneRowsTest, RowsHideByVersion)
{
    gnDbVersion = std::int16_t(GetParam().version);
    openSheet(841);
    std::vector<int> hidden = {9, 10};
    for (int row = 12; row <= 29; ++row)
        hidden.push_back(row);
    hidden.push_back(38);
    hidden.push_back(94);
    hidden.insert(hidden.end(), GetParam().alsoHidden.begin(), GetParam().alsoHidden.end());
    // Version 105 adds rows 7 and 8 after 94, so the list has to be sorted before it can match.
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hiddenRows(), hidden);
}

// Rows 7, 8 and 95 are hidden at 1.05 but shown at 1.08, and rows 96 to 98 are shown at 1.10.
INSTANTIATE_TEST_SUITE_P(Mmc841, IpPhoneRowsTest,
                         ::testing::Values(HiddenRows841{105, {7, 8, 95, 96, 97, 98}},
                                           HiddenRows841{108, {96, 97, 98}}, HiddenRows841{110, {}}));

TEST_F(ItemSheetsTest, Mmc8411HidesItsOwnRowsAndShowsItsDefaultsWhenEmpty)
{
    openSheet(8411);
    std::vector<int> hidden = {10, 38, 96, 98, 99, 100, 112, 113, 115, 116, 117, 118, 119, 121};
    for (int row = 14; row <= 29; ++row)
        hidden.push_back(row);
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hiddenRows(), hidden);
    // The total reads 0 although row 110 shows its default of 16, so a default that is only shown
    // is not added. The cell can be read even though row 121 is hidden.
    EXPECT_EQ(grid().TextMatrix(121, kValue), "0");
    EXPECT_EQ(grid().TextMatrix(110, kValue), "16");
}

}  // namespace
