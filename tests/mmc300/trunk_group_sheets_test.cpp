// The trunk group sheets (MMC 430-437): fill -> cells -> edit through the editing rules ->
// save -> records. 430's columns by configuration version, country and system option 34 and
// its two codes packed in one byte; the card slots of 431; the sorted grey list of 432; the
// 200 flags of 433; the values of 434-437.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

const db::Value kNull;
constexpr int kLcoTrunk = 32;
constexpr int kDidTrunk = 24;
constexpr int kEandMTrunk = 33;
// Number of the text a sheet prompts with when its fill finds no rows.
constexpr std::int16_t kTextNoData = 2247;

// A keyset beside three numbered trunks (a loop trunk, a DID trunk, an E&M trunk) and a DID
// trunk without a number.
const std::vector<PlanRow> kTrunks = {
    {10, kKeyset, "201"}, {40, kLcoTrunk, "701"}, {42, kDidTrunk, "711"}, {43, kDidTrunk, ""},
    {44, kEandMTrunk, "721"},
};

// What a port without a record of table 430 shows in columns 2-34.
const Texts kNoOptions = {"Loop Start", "DTMF", "Both Way", "Normal", "", "0", "0", "0", "0", "0", "0", "0",
                          "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1", "UNKNOWN", "UNKNOWN", "No", "No",
                          "Off", "No", "No", "No", "Allowed", "UNKNOWN"};

// Element i of data is grid column i + 2, so the column numbers used in edits can be matched to an
// expected row by taking off two.
Texts TrunkRow(const QString& port, const QString& trunk, const Texts& data)
{
    return Texts{port, trunk} + data;
}

// Sets a trunk plan that each test can replace before it opens a sheet. In sheets listing these
// trunks, port 40 is row 1, 42 is row 2 and 44 is row 3, since the keyset and the trunk without a
// number get no row.
class TrunkGroupSheetsTest : public EditedSheetsTest {
protected:
    void SetUp() override
    {
        EditedSheetsTest::SetUp();
        setPlan(kTrunks);
    }
    void TearDown() override
    {
        // This global outlives the test, and an option left on would change the column widths of
        // sheet 430 in later tests.
        gbSystemOption34 = 0;
        EditedSheetsTest::TearDown();
    }
    QString cell(int row, int col) { return grid().TextMatrix(row, col); }
    // Opens a sheet that has no rows: the sheet says so once.
    void openEmpty(int mmc)
    {
        // The prompt comes up while the sheet is being opened, so the answer has to be scripted
        // first.
        script_->answer(dialogs::OK);
        openSheet(mmc);
        // Having only the fixed heading rows is what counts as empty here.
        ASSERT_EQ(grid().Rows(), grid().FixedRows());
        ASSERT_EQ(script_->prompts().size(), 1u);
        EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextNoData));
    }
};

class TrunkGroupRoundTripTest : public TrunkGroupSheetsTest, public ::testing::WithParamInterface<RoundTrip> {};

// The order matters: plan and records must be in place before the fill, and the shown rows are
// compared before the edits change them. The final check on prompts covers both the fill and the
// save.
TEST_P(TrunkGroupRoundTripTest, FillEditSave)
{
    const RoundTrip& c = GetParam();
    // A case without a plan of its own keeps the one from SetUp.
    if (c.plan)
        setPlan(*c.plan);
    store(c.stored);
    openSheet(c.mmc, c.tenant);
    EXPECT_EQ(dataRows(), c.shown);
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

// Edits give the grid row from 1, the column and the text. In the 431 case cabinet and slot show
// one more than stored, so 0 and 4 appear as 1 and 5; the record of slot 7 is gone after the save
// because no card 47 gives it a row. In the second 430 case the route works the same way, 4 shown
// as 5. In the 436 case a stored 7 comes back as 255 even though its row is not edited, since the
// save writes every row from its texts.
const RoundTrip kRoundTrips[] = {
    {"430: ports without records show the default of every column's number; saving creates them", 430, 0, {},
     {},
     {TrunkRow("40", "701", kNoOptions), TrunkRow("42", "711", kNoOptions), TrunkRow("44", "721", kNoOptions)},
     {},
     "SELECT port_no, b1, b4, b5, b6, b21, b22, b23, b24, b25, b27, b30, b31, b32 FROM 430 ORDER BY port_no",
     {{"40", "0", "0", "255", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"42", "0", "0", "255", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"44", "0", "0", "255", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}}},

    {"430: offsets, numbers, the route from 1 and unset fields of a record", 430, 0,
     std::vector<PlanRow>{{40, kLcoTrunk, "701"}},
     {{"430", {{"port_no", 40}, {"b1", 3}, {"b2", 1}, {"b3", 255}, {"b4", kNull}, {"b5", 255}, {"b6", kNull},
               {"b7", 255}, {"b22", 4}, {"b23", 255}, {"b24", 255}, {"b25", 1}, {"b26", kNull}, {"b27", 2},
               {"b28", 255}, {"b31", kNull}, {"b32", 7}}}},
     {TrunkRow("40", "701", {"Wink", "Pulse", "Both Way", "Normal", "", "0", "255", "0", "0", "0", "0", "0", "0",
                             "0", "0", "0", "0", "0", "0", "0", "0", "5", "1", "UNKNOWN", "UNKNOWN", "Yes", "No",
                             "FSK", "No", "No", "No", "Allowed", "RESERVED"})},
     {{1, 6, "7"}, {1, 8, ""}, {1, 34, "EXTEN"}},
     "SELECT b1, b2, b3, b4, b5, b6, b7, b22, b23, b24, b25, b26, b27, b28, b31, b32 FROM 430",
     {{"3", "1", "0", "0", "7", "0", "0", "4", "0", "0", "1", "0", "2", "0", "0", "6"}}},

    {"431: one row per card 47 slot; a slot without a record shows code 0; every row is appended", 431, 0, {},
     {{"806", {{"cabinet_no", 1}, {"slot_no", 2}, {"card_id", 47}}},
      {"806", {{"cabinet_no", 0}, {"slot_no", 3}, {"card_id", 38}}},
      {"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 47}}},
      {"431", {{"cabinet_no", 1}, {"slot_no", 2}, {"code", 2}}},
      {"431", {{"cabinet_no", 0}, {"slot_no", 4}, {"code", 255}}},
      {"431", {{"cabinet_no", 0}, {"slot_no", 7}, {"code", 1}}}},
     {{"1", "5", "4LCO2", "Off"}, {"2", "3", "4LCO2", "DTMF"}},
     {{1, 3, "FSK"}},
     "SELECT * FROM 431",
     {{"0", "4", "1"}, {"1", "2", "2"}}},

    {"434: a number; no record and 255 show nothing, which stores 255", 434, 0, {},
     {{"434", {{"port_no", 40}, {"digits", 12}}}, {"434", {{"port_no", 42}, {"digits", 255}}}},
     {{"40", "701", "12"}, {"42", "711", ""}, {"44", "721", ""}},
     {{1, 2, ""}, {2, 2, "4"}},
     "SELECT * FROM 434 ORDER BY port_no",
     {{"40", "255"}, {"42", "4"}, {"44", "255"}}},

    {"435: the default pattern stands for 255 both ways", 435, 0, {},
     {{"435", {{"port_no", 40}, {"pattern", 255}}}, {"435", {{"port_no", 42}, {"pattern", 1}}}},
     {{"40", "701", "Default"}, {"42", "711", "Pattern 2"}, {"44", "721", "Default"}},
     {{1, 2, "Pattern 4"}, {2, 2, "Default"}},
     "SELECT * FROM 435 ORDER BY port_no",
     {{"40", "3"}, {"42", "255"}, {"44", "255"}}},

    {"436: defaults off and on before the record; digits 7 show variable and store 255, 2 show 3 digits", 436, 0,
     std::vector<PlanRow>{{42, kDidTrunk, "711"}, {45, kDidTrunk, "712"}, {46, kDidTrunk, "713"}},
     {{"806", {{"cabinet_no", 0}, {"slot_no", 5}, {"card_id", 38}}},
      {"436", {{"port_no", 42}, {"b1", 1}, {"b5", 255}, {"b8", 7}}},
      {"436", {{"port_no", 45}, {"b5", 0}, {"b8", 2}}}},
     {{"42", "711", "On", "Off", "Off", "On", "On", "On", "On", "Variable"},
      {"45", "712", "Off", "Off", "Off", "On", "Off", "On", "On", "3 Digits"},
      {"46", "713", "Off", "Off", "Off", "On", "On", "On", "On", "1 Digit"}},
     {{3, 2, "On"}},
     "SELECT * FROM 436 ORDER BY port_no",
     {{"42", "1", "0", "0", "1", "1", "1", "1", "255"},
      {"45", "0", "0", "0", "1", "0", "1", "1", "2"},
      {"46", "1", "0", "0", "1", "1", "1", "1", "0"}}},

    {"437: lines of kind 2 and 3 with a number; a port without a record stores the empty text", 437, 0, {},
     {{"411", {{"port_no", 40}, {"line", 0}}}, {"411", {{"port_no", 44}, {"line", 2}}},
      {"411", {{"port_no", 43}, {"line", 3}}}, {"411", {{"port_no", 42}, {"line", 3}}},
      {"437", {{"port_no", 44}, {"name", "Tie Line"}}}},
     {{"44", "721", "Tie Line"}, {"42", "711", ""}},
     {{1, 2, "Tie North"}},
     "SELECT * FROM 437 ORDER BY port_no",
     {{"42", ""}, {"44", "Tie North"}}},
};

// Test names may hold only letters, digits and underscores, which the titles do not keep to. The
// index keeps cases of one sheet apart: the two of 430 become Mmc430Case0 and Mmc430Case1.
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(TrunkGroups, TrunkGroupRoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

// ---- MMC 430: single cells and what they store --------------------------------------------------

struct StoredCells {
    // Each case edits the row of port 40 and then looks at one field. Column 23 is b22, columns 25
    // and 26 share b24, and column 27 is b25, so field and column numbers do not run in step.
    const char* what;
    std::vector<CellEdit> edits;   // on the row of port 40
    QString field;
    QString stored;
};

void PrintTo(const StoredCells& c, std::ostream* out)
{
    *out << c.what;
}

class StoredCellsTest : public TrunkGroupSheetsTest, public ::testing::WithParamInterface<StoredCells> {};

TEST_P(StoredCellsTest, StoreTheirField)
{
    const StoredCells& c = GetParam();
    // Every case starts from this record. b22 holds the route less one, so 1 shows as 2. b24 holds
    // the type of column 25 in its low half and the plan of column 26 in its high half: 97 is 6 x
    // 16 + 1, which shows as INTL and EXTEN.
    store({{"430", {{"port_no", 40}, {"b22", 1}, {"b24", 97}}}});
    openSheet(430);
    // The starting cells are pinned first, because a case may edit only one of them, or none, and
    // relies on the rest being as shown here.
    ASSERT_EQ(cell(1, 23), "2");
    ASSERT_EQ(cell(1, 25), "INTL");
    ASSERT_EQ(cell(1, 26), "EXTEN");
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT " + c.field + " FROM 430 WHERE port_no = 40"), std::vector<Texts>{{c.stored}});
}

// The packed byte is plan x 16 + type: NATIONAL is 2 and TELEX is 4, so the pair gives 4 x 16 + 2
// = 66, and EXTEN is 6 in both halves, giving 102. Presentation codes store their distance from 90
// but stop at 2, so 93 and an unlisted text both give 2. What an emptied cell stores depends on
// the column: 0 for the CLI mode, 255 for the route.
const StoredCells kStoredCells[] = {
    {"number type and plan unchanged: 6 x 16 + 1", {}, "b24", "97"},
    {"EXTEN with EXTEN", {{1, 25, "EXTEN"}, {1, 26, "EXTEN"}}, "b24", "102"},
    {"UNKNOWN with an empty plan: the byte 0", {{1, 25, "UNKNOWN"}, {1, 26, ""}}, "b24", "0"},
    {"EXTEN with UNKNOWN", {{1, 25, "EXTEN"}, {1, 26, "UNKNOWN"}}, "b24", "6"},
    {"listed type and plan", {{1, 25, "NATIONAL"}, {1, 26, "TELEX"}}, "b24", "66"},
    {"route 0 is none", {{1, 23, "0"}}, "b22", "255"},
    {"an empty route is none", {{1, 23, ""}}, "b22", "255"},
    {"route 5 stores 4", {{1, 23, "5"}}, "b22", "4"},
    {"presentation code 90", {{1, 33, "Allowed"}}, "b31", "0"},
    {"presentation code 91", {{1, 33, "Restricted"}}, "b31", "1"},
    {"presentation code 92", {{1, 33, "Unavailable"}}, "b31", "2"},
    {"presentation code 93 stores 2 as well", {{1, 33, "Interwork"}}, "b31", "2"},
    {"a presentation not in the list stores 2", {{1, 33, "Bogus"}}, "b31", "2"},
    {"an empty presentation stores 0", {{1, 33, ""}}, "b31", "0"},
    {"redirecting number type code 57 stores its last digit", {{1, 34, "RESERVED"}}, "b32", "7"},
    {"an emptied CLI mode stores 0", {{1, 29, ""}}, "b27", "0"},
    {"an emptied number stores 0", {{1, 22, ""}}, "b21", "0"},
    {"an emptied option of the first versions stores 255", {{1, 27, ""}}, "b25", "255"},
};

INSTANTIATE_TEST_SUITE_P(Mmc430, StoredCellsTest, ::testing::ValuesIn(kStoredCells));

// A setting of a port of 112-141 goes to every port of that range the sheet shows.
TEST_F(TrunkGroupSheetsTest, ASettingOfTheCopiedPortRangeReachesItsOtherPorts)
{
    // 112 and 141 are the two ends of the range and port 40 lies outside it, so both the reach of
    // the copy and its limit are tested.
    setPlan({{40, kLcoTrunk, "701"}, {112, kLcoTrunk, "731"}, {141, kDidTrunk, "732"}});
    openSheet(430);
    // The copy happens during the edit, before any save: row 3 already shows the new text on the
    // next line. A value set by plain edit() is not what this test covers.
    editThroughRules({{2, 5, "Reverse"}});
    EXPECT_EQ(cell(3, 5), "Reverse");
    EXPECT_EQ(cell(1, 5), "Normal");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, b4 FROM 430 ORDER BY port_no"),
              (std::vector<Texts>{{"40", "0"}, {"112", "1"}, {"141", "1"}}));
}

// A low half that does not fit a byte ends the save; nothing of it stands.
TEST_F(TrunkGroupSheetsTest, ANumberTypeOutsideItsCodesFailsTheSaveAndChangesNothing)
{
    // Port 42 alone has a record, so a save that had partly gone through would show as a changed
    // b1 or as new records for 40 or 44.
    store({{"430", {{"port_no", 42}, {"b1", 2}}}});
    openSheet(430);
    // Rows 1 and 2 get valid texts and the bad one is in the last row, so the failure comes with
    // good rows ahead of it. Loop Start belongs to column 2 and is no number type; column 25 does
    // not replace it with a default as column 33 does.
    editThroughRules({{1, 2, "Wink"}, {2, 2, "Wink"}, {3, 25, "Loop Start"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    // b1 of port 42 is still 2 and not the 3 that Wink stores, and ports 40 and 44 have gained no
    // record.
    EXPECT_EQ(records("SELECT port_no, b1 FROM 430"), (std::vector<Texts>{{"42", "2"}}));
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextSaveFailed));
}

// ---- MMC 430: columns by version, country and system option 34 -----------------------------

struct TrunkOptionWidths {
    // cols counts the whole grid including port and trunk number. Only the columns listed in
    // widths are checked, so a case says nothing about the others.
    const char* what;
    int version;
    int country;
    bool option34;
    int cols;
    std::vector<std::pair<int, int>> widths;   // (column, width) after the fill
};

void PrintTo(const TrunkOptionWidths& c, std::ostream* out)
{
    *out << c.what;
}

class TrunkOptionWidthsTest : public TrunkGroupSheetsTest, public ::testing::WithParamInterface<TrunkOptionWidths> {};

TEST_P(TrunkOptionWidthsTest, WidthsAfterTheFill)
{
    const TrunkOptionWidths& c = GetParam();
    gnDbVersion = std::int16_t(c.version);
    gnCountry = std::uint8_t(c.country);
    // On is -1 in this global, not 1.
    gbSystemOption34 = c.option34 ? -1 : 0;
    openSheet(430);
    // This stops the test at once, as the widths below would otherwise be read from columns a
    // shorter layout does not have.
    ASSERT_EQ(grid().Cols(), c.cols);
    for (const auto& [column, width] : c.widths)
        EXPECT_EQ(grid().ColWidth(column), width) << "column " << column;
}

// The layout has 29 columns at 105, 33 at 106 and 109, and 35 at 110. Hiding changes only the
// width, never the count: with the option off at 110 there are still 35 columns. In the last case
// the option is on, but the grid ends at column 28, so there is nothing for it to hide or show.
const TrunkOptionWidths kTrunkOptionWidths[] = {
    {"option 34 off hides 29-31", 110, 5, false, 35, {{29, 0}, {30, 0}, {31, 0}, {32, 1100}, {33, 1500}}},
    {"option 34 on, country 0: all three hidden", 110, 0, true, 35, {{29, 0}, {30, 0}, {31, 0}}},
    {"option 34 on, country 1: all three hidden", 106, 1, true, 33, {{29, 0}, {30, 0}, {31, 0}}},
    {"option 34 on, country 5: all three shown", 110, 5, true, 35, {{29, 1100}, {30, 1100}, {31, 1100}}},
    {"option 34 on, country 24: all three shown", 109, 24, true, 33, {{29, 1100}, {30, 1100}, {31, 1100}}},
    {"option 34 on, country 2: column 29 only", 110, 2, true, 35, {{29, 1100}, {30, 0}, {31, 0}}},
    {"option 34 on, country 21: column 29 only", 110, 21, true, 35, {{29, 1100}, {30, 0}, {31, 0}}},
    {"option 34 on, country 25: column 29 only", 110, 25, true, 35, {{29, 1100}, {30, 0}, {31, 0}}},
    {"1.05: no later column, no width changed", 105, 5, true, 29, {{27, 1300}, {28, 1300}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc430, TrunkOptionWidthsTest, ::testing::ValuesIn(kTrunkOptionWidths));

// The stored record is the same for every case, so differences in shownFrom29 and saved come from
// the version alone.
struct VersionFields {
    const char* what;
    int version;
    Texts shownFrom29;   // columns 29 to the last of the layout
    Texts saved;         // b27-b32 of port 40 after the save
};

void PrintTo(const VersionFields& c, std::ostream* out)
{
    *out << c.what;
}

class VersionFieldsTest : public TrunkGroupSheetsTest, public ::testing::WithParamInterface<VersionFields> {};

// The template holds every field; the version alone decides which the sheet reads and writes.
TEST_P(VersionFieldsTest, FillAndSaveOnlyTheFieldsOfTheVersion)
{
    const VersionFields& c = GetParam();
    gnDbVersion = std::int16_t(c.version);
    store({{"430", {{"port_no", 40}, {"b1", 1}, {"b27", 1}, {"b28", 1}, {"b29", 1}, {"b30", 1}, {"b31", 1},
                    {"b32", 1}}}});
    openSheet(430);
    Texts shown;
    // At 105 the grid has 29 columns, the last being 28, so the loop does not run and shown stays
    // empty.
    for (int col = 29; col < grid().Cols(); ++col)
        shown << cell(1, col);
    EXPECT_EQ(shown, c.shownFrom29);
    // Emptying the cells makes writing visible: a field the sheet handles turns from 1 to 0, while
    // one outside the version keeps its 1. At 106 that gives 0 for b27 to b30 and 1 for b31 and
    // b32.
    for (int col = 29; col < grid().Cols(); ++col)
        editThroughRules({{1, col, ""}});
    // An edit in a column every version has proves that the record was really saved, even at 105
    // where nothing else changes.
    editThroughRules({{1, 2, "Immediate"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT b1, b27, b28, b29, b30, b31, b32 FROM 430 WHERE port_no = 40"),
              std::vector<Texts>{Texts{"2"} + c.saved});
}

const VersionFields kVersionFields[] = {
    {"1.05: nothing from column 29", 105, {}, {"1", "1", "1", "1", "1", "1"}},
    {"1.06: columns 29-32", 106, {"Tone", "Yes", "Yes", "Yes"}, {"0", "0", "0", "0", "1", "1"}},
    {"1.09: columns 29-32", 109, {"Tone", "Yes", "Yes", "Yes"}, {"0", "0", "0", "0", "1", "1"}},
    {"1.10: columns 29-34", 110, {"Tone", "Yes", "Yes", "Yes", "Restricted", "INTL"}, {"0", "0", "0", "0", "0", "0"}},
};

INSTANTIATE_TEST_SUITE_P(Mmc430, VersionFieldsTest, ::testing::ValuesIn(kVersionFields));

// ---- MMC 431 and 436: no slot of their card -----------------------------------------------------

TEST_F(TrunkGroupSheetsTest, ACardSlotSheetWithoutSlotsEmptiesItsTable)
{
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 38}}},
           {"431", {{"cabinet_no", 0}, {"slot_no", 4}, {"code", 1}}}});
    openEmpty(431);
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 431").empty());
}

TEST_F(TrunkGroupSheetsTest, ASlotWhoseCardHasNoDefinitionShowsNoCardName)
{
    // The row itself comes from the slot record in 806; the definition supplies only the name.
    // Removing it must therefore blank the third cell and not drop the row.
    gdbSheetInfo->execute("DELETE * FROM card_define WHERE card_id = 47");
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 47}}}});
    openSheet(431);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"1", "5", "", "Off"}}));
}

// Port 42 is a DID trunk with a number and a record, yet it gets no row while no slot holds card
// 38. Unlike sheet 431, saving without rows leaves the stored records alone.
TEST_F(TrunkGroupSheetsTest, DidSettingsWithoutAnEightDidCardShowNothingAndSaveNothing)
{
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 47}}},
           {"436", {{"port_no", 42}, {"b1", 1}}}});
    openEmpty(436);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, b1 FROM 436"), (std::vector<Texts>{{"42", "1"}}));
}

// The full layout has ten columns, the last for the digits of b8; at 110 the grid stops at nine,
// with b7 in column 8.
TEST_F(TrunkGroupSheetsTest, DidSettingsOfOlderVersionsHaveNoDigitsColumn)
{
    gnDbVersion = 110;
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 38}}}});
    openSheet(436);
    ASSERT_EQ(grid().Cols(), 9);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"42", "711", "Off", "Off", "Off", "On", "On", "On", "On"}}));
    ASSERT_TRUE(save());
    // Port 42 had no record, so the save creates it from the defaults on show: Off for b1, On for
    // b4 and b7.
    EXPECT_EQ(records("SELECT port_no, b1, b4, b7 FROM 436 WHERE port_no = 42"),
              (std::vector<Texts>{{"42", "0", "1", "1"}}));
}

// ---- MMC 432 ----------------------------------------------------------------------------------

TEST_F(TrunkGroupSheetsTest, SortedTrunksComeInOrderGreyAndAreNeverSaved)
{
    // The records are stored out of order so that the sorting shows. They also cover the texts: a
    // name of blanks only shows empty while " DID " keeps its blanks, an unset route shows
    // nothing, and a state of 255 or unset reads In Service.
    store({{"432", {{"trunk_no", "711"}, {"port_no", 42}, {"name", " DID "}, {"group_no", 2}, {"route_no", 1},
                    {"state", 0}}},
           {"432", {{"trunk_no", "701"}, {"port_no", 40}, {"name", "  "}, {"group_no", 1}, {"state", 255}}},
           {"432", {{"trunk_no", "702"}, {"port_no", 41}, {"name", "Fax"}, {"group_no", 1}, {"route_no", 2}}}});
    openSheet(432);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"701", "40", "", "1", "", "In Service"},
                                              {"702", "41", "Fax", "1", "2", "In Service"},
                                              {"711", "42", " DID ", "2", "1", "Out of Svc"}}));
    // Only the cells outside the fixed rows and columns are expected to be grey.
    for (int row = grid().FixedRows(); row < grid().Rows(); ++row)
        for (int col = grid().FixedCols(); col < grid().Cols(); ++col)
            EXPECT_EQ(grid().cellBackColor(row, col), grid::Rgb(222, 222, 222)) << row << "," << col;
    // The save must still report success although the changed cell is not written.
    edit({{1, 2, "Changed"}});
    const auto before = records("SELECT * FROM 432");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 432"), before);
}

TEST_F(TrunkGroupSheetsTest, AnEmptySortedListColoursNothing)
{
    // With no data rows the heading row is all that is left, and its cell must not pick up the
    // grey meant for the list.
    openEmpty(432);
    EXPECT_NE(grid().cellBackColor(0, 1), grid::Rgb(222, 222, 222));
}

// ---- MMC 433 ----------------------------------------------------------------------------------

constexpr int kAllGroups = 100;   // list index of the all choice

// Both ends are included, so rows 1 to 16 give 16 texts, all taken from column 1.
Texts FlagsOfRows(grid::GridModel& grid, int first, int last)
{
    Texts flags;
    for (int row = first; row <= last; ++row)
        flags << grid.TextMatrix(row, 1);
    return flags;
}

TEST_F(TrunkGroupSheetsTest, GroupFlagsReadTheirBytesByRowsOfEight)
{
    // Row r is bit (r - 1) % 8 of byte (r - 1) / 8, counted from flags1. flags4 starts at row 25,
    // so 5 sets rows 25 and 27; 128 in flags25 is bit 7 and sets row 200 alone. The unset flags2
    // counts as all yes.
    store({{"433", {{"port_no", 100}, {"flags1", 255}, {"flags2", kNull}, {"flags3", 0}, {"flags4", 5},
                    {"flags25", 128}}}});
    openSheet(433, 0, 0);
    EXPECT_EQ(cell(1, 0), "101");
    EXPECT_EQ(cell(200, 0), "300");
    EXPECT_EQ(FlagsOfRows(grid(), 1, 16), Texts(16, "Yes"));
    EXPECT_EQ(FlagsOfRows(grid(), 17, 24), Texts(8, "No"));
    EXPECT_EQ(FlagsOfRows(grid(), 25, 32), (Texts{"Yes", "No", "Yes", "No", "No", "No", "No", "No"}));
    EXPECT_EQ(FlagsOfRows(grid(), 193, 200), (Texts{"No", "No", "No", "No", "No", "No", "No", "Yes"}));
    // Rows from 101 on are hidden but filled like the others, as the checks on rows 193 to 200
    // show.
    EXPECT_FALSE(grid().RowHidden(100));
    EXPECT_TRUE(grid().RowHidden(101));
    EXPECT_TRUE(grid().RowHidden(200));
}

TEST_F(TrunkGroupSheetsTest, AGroupSavesItsVisibleAndHiddenRowsUnderItsOwnKey)
{
    // 3 sets bits 0 and 1, so rows 1 and 2 show Yes. The other flag fields are left out and are
    // expected to read as all yes.
    store({{"433", {{"port_no", 101}, {"flags1", 3}}}});
    openSheet(433, 0, 1);
    EXPECT_EQ(FlagsOfRows(grid(), 1, 2), (Texts{"Yes", "Yes"}));
    EXPECT_EQ(FlagsOfRows(grid(), 9, 200), Texts(192, "Yes"));   // the fields left unset
    editThroughRules({{1, 1, "No"}});
    edit({{200, 1, "No"}});   // a hidden row, as a paste over the sheet reaches it
    ASSERT_TRUE(save());
    const auto saved = records("SELECT port_no, flags1, flags2, flags24, flags25 FROM 433");
    // Row 1 clears bit 0, 3 to 2, and hidden row 200 clears bit 7 of flags25, 255 to 127. The
    // fields that were unset are now written as 255, because a save packs all the rows.
    EXPECT_EQ(saved, (std::vector<Texts>{{"101", "2", "255", "255", "127"}}));
}

TEST_F(TrunkGroupSheetsTest, AGroupWithoutRecordShowsEveryFlagAndSavingCreatesIt)
{
    // This record belongs to another group. It must neither colour what group 100 shows nor be
    // touched by the save.
    store({{"433", {{"port_no", 150}, {"flags1", 0}}}});
    openSheet(433, 0, 0);
    EXPECT_EQ(FlagsOfRows(grid(), 1, 200), Texts(200, "Yes"));
    ASSERT_TRUE(save());
    // records() gives an unset field as ~, so group 150 still lacks flags13 and flags25, while the
    // new record for 100 has all its bytes.
    EXPECT_EQ(records("SELECT port_no, flags1, flags13, flags25 FROM 433 ORDER BY port_no"),
              (std::vector<Texts>{{"100", "255", "255", "255"}, {"150", "0", "~", "~"}}));
}

TEST_F(TrunkGroupSheetsTest, TheAllChoiceShowsEveryFlagAndSavesTwoHundredKeys)
{
    // Key 100 is within the range the save writes and has all of flags1 off, so it shows whether
    // the fill reads the table. Key 5 lies outside that range and has to stay as it is.
    store({{"433", {{"port_no", 100}, {"flags1", 0}}}, {"433", {{"port_no", 5}, {"flags1", 7}}}});
    openSheet(433, 0, kAllGroups);
    EXPECT_EQ(FlagsOfRows(grid(), 1, 200), Texts(200, "Yes"));
    editThroughRules({{2, 1, "No"}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT port_no, flags1, flags2, flags25 FROM 433 ORDER BY port_no");
    // 200 keys from 100 to 299, plus the untouched record 5. The old record of key 100 is replaced
    // and not doubled.
    ASSERT_EQ(saved.size(), 201u);
    EXPECT_EQ(saved.front(), (Texts{"5", "7", "~", "~"}));   // no key of the list
    // Row 2 is bit 1 of flags1, so one edit gives 255 - 2 = 253, and the first and the last key
    // carry the same bytes.
    EXPECT_EQ(saved[1], (Texts{"100", "253", "255", "255"}));
    EXPECT_EQ(saved.back(), (Texts{"299", "253", "255", "255"}));
}

}  // namespace
