// MMC 845 over the built definitions: the pages WLAN, SIP and WBS as they are shown and stored,
// the WBS type change off-line and on-line, the profile copied into the WBS records, and the
// type and reset request that only a save that stands may change.

#include "../mmc830/item_sheets_fixture.h"

#include "../common/prompt_matchers.h"
#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/mmc840/wlan_options_sheet.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <gmock/gmock.h>

namespace {

// Runs sheet 845 through opening, editing and saving, and compares the cells shown, the records
// stored and the globals left behind. The parameter tables supply the input and the expected
// result, and the test bodies put the WBS type, version or on-line state in place before the sheet
// is opened, because the pages and rows depend on them. A save can reach beyond its own page: a
// new type changes the type global and the reset request, and a new profile may be written to the
// records of other WBS. Cells are addressed by grid row and, for values, by the column below.
constexpr int kValue = 2;
constexpr int kWlan = 0;
constexpr int kSip = 1;
// The WBS pages follow WLAN and SIP in the group selector, so group kFirstWbs + n edits the record
// with wbs_no n.
constexpr int kFirstWbs = 2;

// Item 0 holds the records of the WLAN page (wbs_no 0 and 1) and of the SIP page (2). Combo WBS
// are stored under item 1 and basic WBS under item 2.
QString recordOf(int item, int wbs)
{
    return QStringLiteral("SELECT * FROM 845 WHERE item_no = %1 AND wbs_no = %2").arg(item).arg(wbs);
}

// These must stay above kCases, which copies them while it is built: globals of one source file
// are initialized in the order they are defined.
const QString k00 = recordOf(0, 0);
const QString k01 = recordOf(0, 1);
const QString k02 = recordOf(0, 2);

// Column 1 is passed for row 31, whose label is itself filled from the stored texts.
ShownCell shown(int row, const QString& text, int col = kValue)
{
    return {row, text, col};
}

QString repeated(const char* value, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << value;
    return values.join(u' ');
}

struct WlanCase {
    int wbsType;
    ItemSheetCase c;
};

// GoogleTest finds this overload through the argument's namespace and prints the description of a
// failing case instead of its raw bytes.
void PrintTo(const WlanCase& c, std::ostream* out)
{
    *out << c.c.what;
}

class WlanOptionsTest : public ItemSheetsTest {
protected:
    // The globals are set after the base SetUp, so a test starts off-line, with type 0 and no
    // reset pending, whatever ran before it.
    void SetUp() override
    {
        ItemSheetsTest::SetUp();
        gnWbsType = 0;
        gbResetRequired = 0;
        gbOnLine = 0;
    }
    void TearDown() override
    {
        gnWbsType = 0;
        gbResetRequired = 0;
        gbOnLine = 0;
        ItemSheetsTest::TearDown();
    }
    // Record (0, 0) holding the WBS type and the profile code.
    static void storeFirstRecord(int type, int profile)
    {
        // The two codes go into fields 56 and 57. Profile codes count from 0, so code 2 is shown
        // as Profile 3.
        storeRecords({{"845", {{0, "0 0"}, {56, QStringLiteral("%1 %2").arg(type).arg(profile)}}}});
    }
};

class WlanCaseTest : public WlanOptionsTest, public ::testing::WithParamInterface<WlanCase> {};

TEST_P(WlanCaseTest, FillEditSave)
{
    // The type has to be set before runCase opens the sheet, because it decides whether a WBS page
    // belongs to item 1 or item 2.
    gnWbsType = std::uint8_t(GetParam().wbsType);
    runCase(GetParam().c);
}

// Numbers wider than a byte are stored high byte first: port 5060 is 19 * 256 + 196, and 7200 is
// 28 * 256 + 32. A Null high byte counts as 0, so "~ 7" shows 7. Channels are single bits across
// fields 46 and 47: channel 9 is 64 and channel 11 is 16 in field 47, while channels 1 to 6
// together make 126 in field 46. That is why a stored 127, with seven bits set, comes back as 126
// from the six rows.
const WlanCase kCases[] = {
    {0, {"WLAN of an empty table: the defaults; the save makes both records with their first fields", 845, {},
         {shown(1, "0"), shown(3, "Disable"), shown(9, "0"), shown(14, "0"), shown(24, "Auto"), shown(28, "255.255.255.0"),
          shown(29, "Basic WBS"), shown(30, "Profile 1"), shown(43, "5060"), shown(31, "", 1), shown(31, "-")},
         {},
         {{k00, {{0, "0 0 48 32 32 32 32 32 48 32 32 32 32 0 87 76 65 78"}, {30, "0 0 0 0 0 0 0 0"},
                 {38, repeated("32", 8)}, {46, "0 0 18 18 18 18 255 255 255 0 0 0 0 3"}, {60, repeated("255", 6)}}},
          {k01, {{0, "0 1 0 0 0 0 119 108 97 110 32"},
                 {18, "19 196 117 48 117 148 31 64 31 65 20 20 31 66 31 67 0 0"},
                 {36, repeated("255", 6)}, {42, repeated("32", 16)}, {58, repeated("255", 8)}}}},
         {{"SELECT * FROM 845", 2}}}},

    {0, {"channels: 0 and 64 show channel 9; 1, 6 and 11 store 66 and 16", 845,
         {{"845", {{0, "0 0"}, {46, "0 64"}}}},
         {shown(9, "9"), shown(10, "0"), shown(14, "0"), shown(24, "Auto"), shown(27, "Auto")},
         {{9, kValue, "1"}, {10, kValue, "6"}, {11, kValue, "11"}},
         {{k00, {{46, "66 16 18 18 18 18"}}}}}},

    {0, {"more channels than rows: the first six are shown, a save keeps only those", 845,
         {{"845", {{0, "0 0"}, {46, "127 0"}}}},
         {shown(9, "1"), shown(14, "6")},
         {},
         {{k00, {{46, "126 0"}}}}}},

    {0, {"the second record: 5060 shows and stores as 19 196; the system's texts survive a save", 845,
         {{"845", {{0, "0 1"}, {18, "19 196 ~ 5"}, {36, "4 255 ~"}, {42, "70 87 45 49 46 48 32 32"}}}},
         {shown(43, "5060"), shown(44, "5"), shown(53, "5"), shown(54, "1"), shown(31, "FW-1.0", 1), shown(31, "-")},
         {{43, kValue, "6000"}},
         {{k01, {{18, "23 112 0 5"}, {36, "4 255 ~"}, {42, "70 87 45 49 46 48 32 32 32"}}}},
         {{"SELECT * FROM 845", 2}}}},

    {0, {"texts: Null codes are left out, the rest padded with blanks", 845,
         {{"845", {{0, "0 0 ~ 49 ~ 50 32 32"}, {14, "32 32 65 66"}}}},
         {shown(1, "12"), shown(4, "AB")},
         {{1, kValue, "*80#"}},
         {{k00, {{2, "42 56 48 35 32 32"}, {14, "65 66 32 32"}}}}}},

    {0, {"SIP of an empty table: the defaults, stored with the rest of the record unset", 845, {},
         {shown(81, "3600"), shown(89, "3")},
         {{81, kValue, "7200"}},
         {{k02, {{0, "0 2 28 32 7 8 0 90 1 244 15 160 19 136 0 32 0 30 0 3"}, {20, repeated("255", 46)}}}},
         {}, 175, 1, false, kSip}},

    {0, {"SIP: a stored record shows its values, nothing of the defaults", 845,
         {{"845", {{0, "0 2 ~ 7"}}}},
         {shown(81, "7"), shown(82, "0"), shown(90, "")},
         {},
         {{k02, {{2, "0 7 0 0"}}}},
         {}, 175, 1, false, kSip}},

    {0, {"basic WBS page: hexadecimal row, no channel, the profile of an unset field", 845,
         {{"845", {{0, "2 0 10 0 0 1 ~ 0 0 0"}, {14, "0 22 62 10 27 ~ 87 66 83"}, {40, "16 255"}}}},
         {shown(121, "10.0.0.1"), shown(122, ""), shown(124, "00163E0A1BFF"), shown(125, "WBS"), shown(126, "None"),
          shown(127, "Profile 1")},
         {{124, kValue, "00163E0A1B2C"}, {122, kValue, "10.0.0.254"}},
         {{recordOf(2, 0), {{2, "10 0 0 1 10 0 0 254"}, {14, "0 22 62 10 27 44 87 66 83 32"}, {40, "0 0 255 255"},
                            {55, repeated("255", 11)}}}},
         {}, 175, 1, false, kFirstWbs}},

    {1, {"combo WBS page of a missing record: the defaults, stored under item 1", 845, {},
         {shown(121, "0.0.0.0"), shown(123, "255.255.255.0"), shown(124, "FFFFFFFFFFFF"), shown(126, "None"),
          shown(130, "-")},
         {{126, kValue, "5"}, {130, kValue, "Hall"}},
         {{recordOf(1, 3), {{0, "1 3 0 0 0 0 0 0 0 0 255 255 255 0 255 255 255 255 255 255"},
                            {40, "5 0 255 255 72 97 108 108 32"}}}},
         {{recordOf(2, 3), 0}}, 175, 1, false, kFirstWbs + 3}},

    {0, {"before 1.10 the WBS name is not kept: fields 42-65 unset", 845,
         {{"845", {{0, "2 1"}, {42, "1 2 72 105"}}}},
         {shown(130, "")},
         {},
         {{recordOf(2, 1), {{42, repeated("255", 24)}}}},
         {}, 109, 1, false, kFirstWbs + 1}},
};

INSTANTIATE_TEST_SUITE_P(Mmc845, WlanCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WlanCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index, counted from 0, stands in for the description.
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(WlanOptionsTest, APageWithoutItsFirstRecordKeepsTheLoadedProfile)
{
    // A value that no default would give, so that it can be seen to survive an opening that finds
    // record (0, 0) missing, even though the row then shows Profile 1.
    gnLoaded845Field57 = 3;
    storeRecords({{"845", {{0, "0 1"}, {34, "1"}}}});
    openSheet(845);
    EXPECT_EQ(gnLoaded845Field57, 3);
    expectShown({shown(30, "Profile 1"), shown(51, "Enable")});
    storeFirstRecord(0, 255);
    openSheet(845);
    // An unset code, 255, is loaded as 0, the code of Profile 1.
    EXPECT_EQ(gnLoaded845Field57, 0);
    auto first = gdbWork->openRecordset(k00);
    first->edit();
    first->setField(57, 2);
    first->update();
    // Lets go of the recordset before the sheet reads the same record again.
    first.reset();
    openSheet(845);
    EXPECT_EQ(gnLoaded845Field57, 2);
}

struct VisibleRows {
    int type;
    int version;
    int group;
    std::vector<int> rows;
};

class WlanRowsTest : public WlanOptionsTest, public ::testing::WithParamInterface<VisibleRows> {};

TEST_P(WlanRowsTest, OnlyThePageRowsOfTheTypeAndVersionAreShown)
{
    gnWbsType = std::uint8_t(GetParam().type);
    gnDbVersion = std::int16_t(GetParam().version);
    openSheet(845, 0, GetParam().group);
    std::vector<int> visible;
    for (int row = grid().FixedRows(); row < grid().Rows(); ++row) {
        // Hidden rows stay in the grid with height 0, so row numbers are the same for every type
        // and version.
        if (grid().shownRowHeight(row) > 0)
            visible.push_back(row);
    }
    EXPECT_EQ(visible, GetParam().rows);
}

// With type 2, version 106 lacks rows 32 and 33, which 175 shows. Versions 110 and 109 lie on
// either side of the change that brings in row 130, the WBS name.
INSTANTIATE_TEST_SUITE_P(
    Mmc845, WlanRowsTest,
    ::testing::Values(
        VisibleRows{0, 175, kWlan, {1, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 24, 28, 29, 30, 31, 32, 41, 42, 51, 52}},
        VisibleRows{1, 106, kWlan, {1, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 24, 28, 29, 30, 31, 41, 42, 51, 52}},
        VisibleRows{2, 175, kWlan, {9, 10, 11, 12, 13, 14, 24, 29, 31, 32, 33}},
        VisibleRows{2, 106, kWlan, {9, 10, 11, 12, 13, 14, 24, 29, 31}},
        VisibleRows{0, 175, kSip, {81, 82, 83, 84, 85, 86, 87, 88, 89}},
        VisibleRows{1, 110, kFirstWbs, {121, 122, 123, 124, 125, 126, 127, 130}},
        VisibleRows{0, 109, kFirstWbs, {121, 122, 123, 124, 125, 126, 127}}));

QStringList groupEntries(HostCombo& groups)
{
    QStringList entries;
    for (int i = 0; i < groups.ListCount(); ++i)
        entries << groups.List(i);
    return entries;
}

TEST_F(WlanOptionsTest, ATypeChangedOffLineIsStoredAndAsksForTheReset)
{
    storeFirstRecord(0, 0);
    openSheet(845);
    editThroughRules({{29, kValue, "Combo WBS"}});
    ASSERT_TRUE(save());
    // Off-line the type changes without a question; the user is asked only while gbOnLine is -1.
    EXPECT_TRUE(script_->prompts().empty());
    expectSaved({{k00, {{56, "1"}}}});
    EXPECT_EQ(gnWbsType, 1);
    EXPECT_EQ(gbResetRequired, -1);
    // Opening again rebuilds the group selector from the new type, which now offers combo pages.
    openSheet(845);
    EXPECT_EQ(groupEntries(window().cboGroup()),
              QStringList({"WLAN", "SIP", "COMBO WBS 1", "COMBO WBS 2", "COMBO WBS 3", "COMBO WBS 4"}));
}

struct OnLineAnswer {
    int answer;
    const char* storedType;
    int type;
    int reset;
};

class WlanTypeOnLineTest : public WlanOptionsTest, public ::testing::WithParamInterface<OnLineAnswer> {};

// Answering No refuses just the type: the save still succeeds and row 33 reaches field 59. The
// answer is queued first because the question comes up during the save.
TEST_P(WlanTypeOnLineTest, TheUserDecidesAndEveryOtherRowIsSaved)
{
    gbOnLine = -1;
    storeFirstRecord(0, 0);
    openSheet(845);
    editThroughRules({{29, kValue, "Combo WBS"}, {33, kValue, "7"}});
    script_->answer(GetParam().answer);
    ASSERT_TRUE(save());
    EXPECT_THAT(script_->prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(9620)})));
    expectSaved({{k00, {{56, GetParam().storedType}, {59, "7"}}}});
    EXPECT_EQ(gnWbsType, GetParam().type);
    EXPECT_EQ(gbResetRequired, GetParam().reset);
}

// The stored text covers fields 56 and 57, so it also shows that the profile code stays 0 under
// either answer.
INSTANTIATE_TEST_SUITE_P(Mmc845, WlanTypeOnLineTest,
                         ::testing::Values(OnLineAnswer{dialogs::No, "0 0", 0, 0},
                                           OnLineAnswer{dialogs::Yes, "1 0", 1, -1}));

TEST_F(WlanOptionsTest, ATextOfNoTypeLeavesTheTypeAlone)
{
    storeFirstRecord(1, 0);
    gnWbsType = 1;
    openSheet(845);
    // This text names no WBS type, so the save keeps the stored 1 and requests no reset.
    edit({{29, kValue, "Enable"}});
    ASSERT_TRUE(save());
    expectSaved({{k00, {{56, "1"}}}});
    EXPECT_EQ(gnWbsType, 1);
    EXPECT_EQ(gbResetRequired, 0);
}

TEST_F(WlanOptionsTest, AFailedSaveLeavesTypeResetAndRecordsAsTheyWere)
{
    storeFirstRecord(0, 0);
    // Starting from a pending request shows that a failed save does not clear it.
    gbResetRequired = -1;
    openSheet(845);
    // Channel 16 makes the save fail; the type and profile beside it are valid and must not be
    // stored either.
    edit({{29, kValue, "Combo WBS"}, {30, kValue, "Profile 3"}, {9, kValue, "16"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    expectSaved({{k00, {{56, "0 0"}}}});
    // Still one record: the failed save has not left behind the second WLAN record that a good
    // save adds, nor any WBS record.
    EXPECT_EQ(countOf("SELECT * FROM 845"), 1);
    EXPECT_EQ(gnWbsType, 0);
    EXPECT_EQ(gbResetRequired, -1);
}

// The loaded profile is a code and the chosen one a text, so loaded 3 and "Profile 4" are the same
// profile. The combo count includes the one record stored beforehand.
struct ProfileCopy {
    const char* what;
    int type;
    int loaded;
    QString chosen;
    int combo;   // records of item 1 after the save
    int basic;   // of item 2
};

void PrintTo(const ProfileCopy& c, std::ostream* out)
{
    *out << c.what;
}

class ProfileCopyTest : public WlanOptionsTest, public ::testing::WithParamInterface<ProfileCopy> {};

TEST_P(ProfileCopyTest, ReachesEveryWbsOfTheTypeOnlyFromALowProfile)
{
    const ProfileCopy& c = GetParam();
    gnWbsType = std::uint8_t(c.type);
    storeFirstRecord(c.type, c.loaded);
    // This WBS has an address of its own and profile code 0, so the copy has to update an existing
    // record as well as add missing ones.
    storeRecords({{"845", {{0, "1 2 10 0 0 9"}, {41, "0"}}}});
    openSheet(845);
    // The save compares the chosen profile with this loaded code, so the case means nothing unless
    // the code was read from the record.
    ASSERT_EQ(gnLoaded845Field57, c.loaded);
    edit({{30, kValue, c.chosen}});
    ASSERT_TRUE(save());
    EXPECT_EQ(countOf("SELECT * FROM 845 WHERE item_no = 1"), c.combo);
    EXPECT_EQ(countOf("SELECT * FROM 845 WHERE item_no = 2"), c.basic);
    if (c.combo == 8) {
        EXPECT_EQ(countOf("SELECT * FROM 845 WHERE item_no = 1 AND value41 = 3"), 8);
        expectSaved({{recordOf(1, 2), {{2, "10 0 0 9"}}},
                     {recordOf(1, 7), {{2, "0 0 0 0 0 0 0 0 255 255 255 0"}}}});
    }
    if (c.basic == 80)
        EXPECT_EQ(countOf("SELECT * FROM 845 WHERE item_no = 2 AND value41 = 3"), 80);
}

// Going from code 2 to 3 writes 8 combo or 80 basic records, more than the four combo pages the
// selector offers. A loaded code of 5, an unchanged code or type 2 leaves just the record stored
// beforehand.
INSTANTIATE_TEST_SUITE_P(
    Mmc845, ProfileCopyTest,
    ::testing::Values(ProfileCopy{"combo WBS from profile 3 to 4", 1, 2, "Profile 4", 8, 0},
                      ProfileCopy{"basic WBS", 0, 2, "Profile 4", 1, 80},
                      ProfileCopy{"a loaded profile of 5 copies nothing", 1, 5, "Profile 4", 1, 0},
                      ProfileCopy{"an unchanged profile copies nothing", 1, 3, "Profile 4", 1, 0},
                      ProfileCopy{"no WBS copies nothing", 2, 2, "Profile 4", 1, 0}),
    [](const ::testing::TestParamInfo<ProfileCopy>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
