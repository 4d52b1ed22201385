// Rules of MMC 300 and 304 beyond the round trips: the permissions of 300 with their column
// defaults and the columns each country, version and system option hides; the feature flags of
// 304 by class, the all choice and the bytes a save packs.

#include "../mmc100/sheet_cases.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <set>

namespace {

// Default-constructed, so it stands for Null: a record that holds it exists, but that field is
// unset.
const db::Value kNull;

// ---- MMC 300 ----------------------------------------------------------------------------------

using ClassOptionsTest = SheetsTest;

// Port 10 has a record and port 11 has none, so one save must both update a record and create one.
// A record has no place for the trunk text of column 1, so grid column c lands at index c - 1 of a
// saved record.
TEST_F(ClassOptionsTest, CodesShowTheirTextsAndUnsetOptionsTheirColumnsDefault)
{
    store({{"300", {{"port_no", 10}, {"trunk_access", 0}, {"call_forward", 255}, {"intrusion", 1}}}});
    open(300);
    const Texts first = row(1);
    // Column 5 defaults to Denied, as row 2 shows, so the Allowed at the end of this row can only
    // come from the stored record.
    EXPECT_EQ(first.mid(0, 6), Texts({"10", "201", "Denied", "Allowed", "Allowed", "Allowed"}));
    EXPECT_EQ(row(2).mid(2, 4), Texts({"Allowed", "Allowed", "Allowed", "Denied"})) << "no record: the defaults";

    // A text that is no code does not stop this sheet's save: Bogus in column 6 is stored as 255
    // at index 5, and no prompt appears.
    edit({{1, 2, "Allowed"}, {1, 6, "Bogus"}});
    ASSERT_TRUE(save());
    const std::vector<Texts> saved = records("SELECT * FROM 300 WHERE port_no = 10 OR port_no = 11 ORDER BY port_no");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].mid(0, 7), Texts({"10", "1", "1", "1", "1", "255", "0"}));
    EXPECT_EQ(saved[1].mid(0, 6), Texts({"11", "1", "1", "1", "0", "1"})) << "a new record holds the defaults' codes";
    EXPECT_TRUE(script_->prompts().empty());
}

// One system setup and the columns that must have width 0 under it. Versions are written times one
// hundred, so 107 is 1.07, and option5 is -1 when the option is on.
struct HiddenCase {
    const char* what;
    int country;
    int version;
    int option5;
    std::set<int> hidden;
};

// The test framework finds this overload by the argument's type and prints the case title on a
// failure instead of the raw bytes of the struct.
void PrintTo(const HiddenCase& c, std::ostream* out)
{
    *out << c.what;
}

class HiddenColumnsTest : public SheetsTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenColumnsTest, OnlyTheColumnsThisSystemLacksAreHidden)
{
    const HiddenCase& c = GetParam();
    // The three globals have to be set before the sheet is opened, because the column widths are
    // checked straight after the fill.
    gnCountry = std::uint8_t(c.country);
    gnDbVersion = std::int16_t(c.version);
    gbSystemOption5 = std::int16_t(c.option5);
    store({{"300", {{"port_no", 10}, {"metering", 1}, {"toll_display", 1}}}});
    open(300);
    // The comparison works both ways: a listed column that is still visible fails, and so does a
    // hidden column that is not listed. Columns 0 and 1 are left out of the check.
    for (int col = 2; col < grid().Cols(); ++col)
        EXPECT_EQ(grid().ColWidth(col) == 0, c.hidden.count(col) == 1) << "column " << col;
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT metering, toll_display FROM 300 WHERE port_no = 10"), std::vector<Texts>({{"1", "1"}}))
        << "hidden columns save like the others";
}

// The last three cases share country 13 and differ only in version and option 5, so column 15
// alone changes: hidden at 107 with the option off, shown at 107 with it on and at 108 without it.
const HiddenCase kHiddenCases[] = {
    {"country 0", 0, 175, 0, {9, 10, 17, 18, 19}},
    {"country 1", 1, 175, 0, {7, 9, 10, 17, 18, 19, 20, 21, 22}},
    {"country 13", 13, 175, 0, {10, 20, 21, 22}},
    {"country 25", 25, 175, 0, {17, 18, 19, 20, 21, 22}},
    {"version 1.07 hides call recording", 13, 107, 0, {10, 15, 20, 21, 22}},
    {"version 1.07 with system option 5 shows it", 13, 107, -1, {10, 20, 21, 22}},
    {"version 1.08 shows it", 13, 108, 0, {10, 20, 21, 22}},
};

INSTANTIATE_TEST_SUITE_P(Mmc300, HiddenColumnsTest, ::testing::ValuesIn(kHiddenCases));

// ---- MMC 304 ----------------------------------------------------------------------------------

constexpr int kAllClasses = 100;   // the group list's last entry
// 13 bytes of 8 flags for each of the two columns, which gives the 26 flag bytes of a record.
constexpr int kFeatureRows = 104;

class ClassFeaturesTest : public SheetsTest {
protected:
    // The flags of column 1 and 2 of every data row.
    std::vector<Texts> flags()
    {
        std::vector<Texts> shown;
        // Row 0 holds the headings, so element i of the result is grid row i + 1.
        for (int r = 1; r < grid().Rows(); ++r)
            shown.push_back({grid().TextMatrix(r, 1), grid().TextMatrix(r, 2)});
        return shown;
    }
    static std::vector<Texts> Repeat(const Texts& texts, int times)
    {
        return std::vector<Texts>(std::size_t(times), texts);
    }
    // A record of class `group` with every flag byte given, day bytes then night bytes.
    static StoredRecord ClassRecord(int group, const std::vector<db::Value>& bytes)
    {
        FieldValues fields = {{"port_no", group}};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            fields.push_back({"flags" + QString::number(i + 1), bytes[i]});
        return {"304", fields};
    }
};

// The lowest bit is the first row of its byte. The value 5 has bits 0 and 2 set, so rows 1 and 3
// are allowed; bytes 1 and 2 cover rows 9 to 24. Column 2 stays denied throughout because bytes 13
// to 25 are 0.
TEST_F(ClassFeaturesTest, BitBOfByteJIsTheFlagOfRow8JPlusBPlus1)
{
    std::vector<db::Value> bytes(26, db::Value(0));
    bytes[0] = 5;
    bytes[1] = 255;
    bytes[2] = kNull;
    store({ClassRecord(3, bytes)});
    open(304, 0, 3);
    ASSERT_EQ(grid().Rows(), 1 + kFeatureRows);
    EXPECT_EQ(grid().TextMatrix(1, 0), "101");
    EXPECT_EQ(grid().TextMatrix(kFeatureRows, 0), "204");
    std::vector<Texts> expected = Repeat({"Denied", "Denied"}, kFeatureRows);
    // These are vector indexes, one less than the grid rows 1 and 3.
    for (const int r : {0, 2})
        expected[std::size_t(r)][0] = "Allowed";
    for (int r = 8; r < 24; ++r)
        expected[std::size_t(r)][0] = "Allowed";   // 255 and Null set all eight
    EXPECT_EQ(flags(), expected);
}

TEST_F(ClassFeaturesTest, AClassWithoutARecordShowsEveryFeatureAllowed)
{
    open(304, 0, 7);
    EXPECT_EQ(flags(), Repeat({"Allowed", "Allowed"}, kFeatureRows));
    EXPECT_EQ(grid().TextMatrix(1, 0), "101");
}

TEST_F(ClassFeaturesTest, TheAllChoiceShowsEveryFeatureAllowedAndSavesEveryClass)
{
    // Class 0 is stored with everything denied, so a fill that read the table would show it, and a
    // save that only added records would leave 101 of them.
    store({ClassRecord(0, std::vector<db::Value>(26, db::Value(0)))});
    open(304, 0, kAllClasses);
    EXPECT_EQ(flags(), Repeat({"Allowed", "Allowed"}, kFeatureRows)) << "the table is not read";
    edit({{1, 1, "Denied"}, {kFeatureRows, 2, "Denied"}});
    ASSERT_TRUE(save());
    const std::vector<Texts> saved = records("SELECT * FROM 304 ORDER BY port_no");
    ASSERT_EQ(saved.size(), 100u);
    // Row 1 of column 1 is bit 0 of the first byte, 255 - 1 = 254. The last row of column 2 is bit
    // 7 of the last byte, 255 - 128 = 127. The 24 bytes between keep all their bits.
    Texts bytes = {"254"};
    for (int i = 1; i < 25; ++i)
        bytes << "255";
    bytes << "127";
    for (int group = 0; group < 100; ++group)
        EXPECT_EQ(saved[std::size_t(group)], Texts{QString::number(group)} + bytes) << group;
}

TEST_F(ClassFeaturesTest, OneClassReplacesOnlyItsOwnRecord)
{
    // The neighbouring classes 3 and 5 carry other values, so a save that reached beyond class 4
    // would show in the comparison.
    store({ClassRecord(3, std::vector<db::Value>(26, db::Value(1))), ClassRecord(4, std::vector<db::Value>(26, db::Value(2))),
           ClassRecord(5, std::vector<db::Value>(26, db::Value(3)))});
    const std::vector<Texts> others = records("SELECT * FROM 304 WHERE port_no <> 4 ORDER BY port_no");
    open(304, 0, 4);
    edit({{2, 1, "Denied"}, {1, 2, "Allowed"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 304 WHERE port_no <> 4 ORDER BY port_no"), others);
    const std::vector<Texts> replaced = records("SELECT * FROM 304 WHERE port_no = 4");
    ASSERT_EQ(replaced.size(), 1u);
    // flagsN is at index N. Denying row 2 clears bit 1 of flags1, 2 to 0, while allowing row 1 of
    // column 2 sets bit 0 of flags14, 2 to 3. The bytes beside them keep 2.
    EXPECT_EQ(replaced[0].mid(0, 3), Texts({"4", "0", "2"}));
    EXPECT_EQ(replaced[0].mid(14, 2), Texts({"3", "2"}));
}

TEST_F(ClassFeaturesTest, AShortLastGroupPacksZeroBitsForTheRowsItLacks)
{
    open(304, 0, 9);
    // 100 data rows fill twelve bytes and leave four rows for the thirteenth, so its low four bits
    // give 15. Column 2 packs the same way into flags14 to flags26.
    grid().setRows(1 + 100);
    ASSERT_TRUE(save());
    const std::vector<Texts> saved = records("SELECT flags12, flags13, flags26 FROM 304 WHERE port_no = 9");
    EXPECT_EQ(saved, std::vector<Texts>({{"255", "15", "15"}}));
}

// Unlike sheet 300, this one refuses a text without a code: the record of class 2 must survive,
// although a save normally replaces it.
TEST_F(ClassFeaturesTest, AFlagTextThatIsNoCodeFailsTheSaveBeforeTheTableIsTouched)
{
    store({ClassRecord(2, std::vector<db::Value>(26, db::Value(6)))});
    const std::vector<Texts> before = records("SELECT * FROM 304");
    open(304, 0, 2);
    edit({{1, 1, "Maybe"}});
    // The failing save shows one prompt, so its answer is scripted beforehand.
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_EQ(records("SELECT * FROM 304"), before);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextSaveFailed));
}

}  // namespace
