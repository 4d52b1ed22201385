// The class-of-service table (823), the waiting entries (824), the pairs (826), the record of
// 825 and the port records (829): filled from stored records, edited through the editing rules
// of the sheet window, saved, and read back from the tables; the saves that must fail and keep
// the tables as they were; the all-classes choice; the entries the number plan checks list.

#include "../mmc500/edited_sheets.h"
#include "../common/headless_edited_sheet.h"
#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/number_plan.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// A default-constructed value stands for Null, so a stored record can hold a field that is Null
// instead of a number. In the second 824 case stn_disp is stored this way; it shows as "No" and is
// saved as 0.
const db::Value kNull;

// Positions count from 0 and include the header row and the label column: the first entry of 824
// is row 1, and column 0 holds its number.
struct ShownCell {
    int row;
    int col;
    QString text;
};

// A sheet opened for a tenant and group: cells it must show, edits through the rules, and the
// records after the save.
struct SheetCase {
    const char* what;
    int mmc;
    // Counts from 0, so 1 is the second tenant. On 824 the station at port 551 shows as 455 for
    // tenant 0 and as 465 for tenant 1.
    int tenant;
    // Its meaning depends on the sheet. For 823 it is the class, so 4 reads and writes cos_no 4;
    // for 829 it is an offset from prt_port 19, so 2 is port 21 and 11 is port 30. The cases of
    // the other sheets pass 0.
    int group;
    // Written to the tables before the sheet opens; with an empty list the sheet has to show its
    // defaults.
    std::vector<StoredRecord> stored;
    std::vector<ShownCell> shown;
    std::vector<CellEdit> edits;
    QString query;
    // Records as texts in the order the query returns them, with "~" for a field that is Null.
    std::vector<Texts> saved;
    // With no cells given, the sheet is still opened a second time, so a message raised by that
    // fill fails the case.
    std::vector<ShownCell> reloaded = {};   // cells after the sheet is opened again
};

// GoogleTest finds this function through the argument's type and prints the description for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.what;
}

// Ports of the waiting entries 1-3 (549-551) and of tenant 2's stations.
const std::vector<PlanRow> kEntryPlan = {
    {10, kKeyset, "201", "301"}, {12, kKeyset, "203", "303"},
    {549, kKeyset, "55"},         {551, kKeyset, "455", "465"},
};

class SheetCaseTest : public EditedSheetsTest, public ::testing::WithParamInterface<SheetCase> {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the plan and the list rows below are laid over its
        // data and not replaced by it.
        EditedSheetsTest::SetUp();
        // Entry k of 824 belongs to port 549 + k. The plan has no port 550, so row 2 (entry 1)
        // must show "None", while row 3 (entry 2) finds port 551.
        setPlan(kEntryPlan);
        // Permission codes the system may report that the sheet's list does not offer.
        for (const auto& [code, text] : {std::pair{12, "Own Group"}, std::pair{13, "Timed"}})
            addRow(*gdbSheetInfo, "item_select",
                   {{"mmc_no", 823}, {"text_id", code}, {"english", text}, {"country", allCountries()},
                    {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    }

    void expectCells(const std::vector<ShownCell>& cells)
    {
        // EXPECT lets the loop go on after a mismatch, so one run reports the wrong cells
        // together, each with its position.
        for (const ShownCell& cell : cells)
            EXPECT_EQ(grid().TextMatrix(cell.row, cell.col), cell.text) << "row " << cell.row << ", column " << cell.col;
    }
};

// 823: item k is row k + 1 at version 1.75, its value in column 2; field k + 1 holds it.
int ItemRow(int item)
{
    // Row 0 is the header. Item 7 gives row 8 and its value lives in field item8; item 48 gives
    // row 49 and field item49.
    return item + 1;
}

// The list texts are stored as their code less 10: "Own Group" has code 12 and is saved as 2, and
// a stored 3 shows as "Timed", code 13. Item 50 (field item51) has no such offset, and items 48
// and 49 are plain numbers. Fields not edited, such as item54, show that the save writes defaults
// as well.
const QString kClass4 = "SELECT cos_no, item1, item8, item21, item49, item50, item51, item52, item54 FROM 823 "
                        "WHERE cos_no = 4";

// Stored forms differ by sheet. On 823 an unknown text is saved as 245, which is 255 less the
// offset of 10; on 824 it is 255. On 826 a number is stored less 1 and SELF as 255. Entry 3 of an
// empty 826 shows 2 and 1, from 3 / 3 + 1 and 3 % 3 + 1, and is saved as 1 and 0. On 829 a port
// number above 32767 is stored as 32767 minus the number: 40000 becomes -7233 and 65535 becomes
// -32768, not the usual two's complement values.
const SheetCase kCases[] = {
    {"823: an empty table shows the defaults; class 4 (entry 5) is created", 823, 0, 4, {},
     {{ItemRow(0), 2, "Allowed"}, {ItemRow(47), 2, "Allowed"}, {ItemRow(48), 2, "0"}, {ItemRow(49), 2, "1"},
      {ItemRow(50), 2, "Unrestricted"}, {ItemRow(53), 2, "3"}},
     {{ItemRow(7), 2, "Denied"}, {ItemRow(48), 2, "2"}, {ItemRow(50), 2, "National"}},
     kClass4, {{"4", "1", "0", "1", "2", "1", "2", "3", "3"}}},

    {"823: stored values show as codes + 10, item 50 as its code, the numbers as they are", 823, 0, 4,
     {{"823", {{"cos_no", 4}, {"item8", 3}, {"item21", 255}, {"item50", 3}, {"item51", 3}, {"item1", 0}}}},
     {{ItemRow(0), 2, "Denied"}, {ItemRow(7), 2, "Timed"}, {ItemRow(20), 2, "Allowed"}, {ItemRow(49), 2, "3"},
      {ItemRow(50), 2, "Internal"}, {ItemRow(52), 2, "0"}},
     {{ItemRow(7), 2, "Own Group"}},
     kClass4, {{"4", "0", "2", "1", "0", "3", "3", "3", "3"}}},

    {"823: a text not in the list stores 245; another class stays", 823, 0, 0,
     {{"823", {{"cos_no", 4}, {"item1", 0}}}},
     {{ItemRow(0), 2, "Allowed"}},
     {{ItemRow(0), 2, "Maybe"}},
     "SELECT cos_no, item1 FROM 823 ORDER BY cos_no", {{"0", "245"}, {"4", "0"}},
     {{ItemRow(0), 2, ""}}},

    {"824: an entry without a record shows its port's station and stores the unused entry", 824, 0, 0, {},
     {{3, 0, "3"}, {3, 1, "455"}, {3, 2, ""}, {3, 3, ""}, {3, 6, ""}, {2, 1, "None"}},
     {},
     "SELECT * FROM 824 WHERE entry_no = 2", {{"2", "", "255", "0", "0", "255"}}},

    {"824: the second tenant's station; a wait length of 255 shows empty and stores 0", 824, 1, 0,
     {{"824", {{"entry_no", 2}, {"entry_text", " Q4 "}, {"entry_code", 1}, {"wait_len", 255},
               {"entry_len", 7}, {"stn_disp", kNull}}}},
     {{3, 1, "465"}, {3, 2, "Q4"}, {3, 3, "Yes"}, {3, 4, ""}, {3, 5, "7"}, {3, 6, "No"}},
     {},
     "SELECT * FROM 824 WHERE entry_no = 2", {{"2", "Q4", "1", "0", "7", "0"}},
     {{3, 4, "0"}}},

    {"824: an entry whose text is blank shows empty; a code not in the list stores 255", 824, 0, 0,
     {{"824", {{"entry_no", 0}, {"entry_text", "  "}, {"entry_code", 1}, {"wait_len", 3}, {"stn_disp", 1}}},
      {"824", {{"entry_no", 1}, {"entry_text", "W"}, {"entry_code", 1}, {"wait_len", 3}, {"stn_disp", 1}}}},
     {{1, 2, ""}, {1, 3, ""}, {1, 4, ""}, {2, 4, "3"}},
     {{2, 3, "Perhaps"}, {2, 5, "12"}},
     "SELECT * FROM 824 WHERE entry_no <= 1 ORDER BY entry_no",
     {{"0", "", "255", "0", "0", "255"}, {"1", "W", "255", "3", "12", "1"}},
     {{2, 3, "No"}}},

    {"826: an empty table shows the pairs by position and stores them from 0", 826, 0, 0, {},
     {{1, 1, "1"}, {1, 2, "1"}, {3, 2, "3"}, {4, 1, "2"}, {4, 2, "1"}, {9, 1, "3"}, {9, 2, "3"}},
     {},
     "SELECT * FROM 826 WHERE entry_no = 0 OR entry_no = 3 OR entry_no = 8 ORDER BY entry_no",
     {{"0", "0", "0"}, {"3", "1", "0"}, {"8", "2", "2"}}},

    {"826: SELF in one cell makes the pair SELF; a number beside SELF turns it into 1", 826, 0, 0,
     {{"826", {{"entry_no", 1}, {"first_no", 255}, {"second_no", 4}}}},
     {{2, 1, "SELF"}, {2, 2, "SELF"}},
     {{1, 2, "SELF"}, {2, 2, "7"}},
     "SELECT * FROM 826 WHERE entry_no <= 1 ORDER BY entry_no", {{"0", "255", "255"}, {"1", "0", "6"}},
     {{1, 1, "SELF"}, {2, 1, "1"}, {2, 2, "7"}}},

    {"825: an empty table shows the default codes and empty stations and texts", 825, 0, 0, {},
     {{1, 2, "On"}, {2, 2, "Off"}, {3, 2, ""}, {4, 2, ""}, {5, 2, "Off"}, {6, 2, "None"}, {7, 2, "Off"},
      {8, 2, ""}, {22, 2, "Off"}, {24, 2, ""}, {1, 1, "Mode"}, {24, 0, "Group 6"}},
     {},
     "SELECT code0, code1, stn2, text3, code4, code5, stn6, stn8, stn10, stn12, stn14, stn16, code18, code23 FROM 825",
     {{"1", "0", "-32768", "", "0", "0", "-32768", "-32768", "-32768", "-32768", "-32768", "-32768", "0", "0"}}},

    {"825: codes with offsets, stations and texts of the second tenant; port 2000 is kept", 825, 1, 0,
     {{"825", {{"code0", 0}, {"code1", 255}, {"stn2", 2000}, {"text3", " Lobby "}, {"code5", 2}, {"stn6", 10},
               {"text7", "Desk"}, {"stn8", 11}, {"code18", 1}, {"code23", kNull}}}},
     {{1, 2, "Off"}, {2, 2, "Off"}, {3, 2, "Voice Mail"}, {4, 2, "Lobby"}, {6, 2, "10 s"}, {7, 2, "On"},
      {8, 2, "301"}, {9, 2, "Desk"}, {11, 2, ""}, {22, 2, "Off"}},
     {{6, 2, "20 s"}, {11, 2, "303"}, {14, 2, "465"}, {12, 2, "Hall"}, {24, 2, "Bar"}},
     "SELECT code0, code1, stn2, text3, code5, stn6, text7, stn8, text9, stn10, text11, stn12, text17, code18 "
     "FROM 825",
     {{"0", "0", "2000", "Lobby", "3", "10", "Desk", "12", "Hall", "551", "", "-32768", "Bar", "1"}}},

    {"825: a station no port carries, or with an apostrophe, stores no station", 825, 0, 0,
     {{"825", {{"stn2", 10}}}},
     {{3, 2, "201"}},
     {{3, 2, "1'2"}, {8, 2, "999"}},
     "SELECT stn2, stn6 FROM 825", {{"-32768", "-32768"}}},

    {"829: a port without a record shows its defaults; the save creates prt_port 19", 829, 0, 0, {},
     {{1, 1, "G.729"}, {2, 1, "No"}, {4, 1, "0.0.0.0"}, {5, 1, "10000"}, {7, 1, "G.711A"}, {9, 1, "120"},
      {10, 1, "RFC 2833"}, {15, 1, "Direct"}, {18, 1, "60"}},
     {},
     "SELECT * FROM 829",
     {{"19", "2", "0", "0", "0", "0", "0", "0", "10000", "5060", "0", "20", "120",
       "1", "1", "1", "1", "1", "0", "0", "0", "60"}},
     {{1, 1, "G.729"}, {4, 1, "0.0.0.0"}, {10, 1, "RFC 2833"}}},

    {"829: the last port; 40000 and 65535 under the sign rule; empty numbers store their defaults", 829, 0, 11,
     {{"829", {{"prt_port", 30}, {"codec", 0}, {"ip4", 10}, {"ip5", 1}, {"ip6", 2}, {"ip7", 3},
               {"rtp_port", -1}, {"signal_port", -32768}, {"jitter_min", 255}, {"opt13", 2}, {"opt17", 0},
               {"opt20", 1}, {"keep_alive", 30}}},
      {"829", {{"prt_port", 19}, {"codec", 3}}}},
     {{1, 1, "G.711A"}, {2, 1, "No"}, {4, 1, "10.1.2.3"}, {5, 1, "32768"}, {6, 1, "65535"}, {8, 1, "20"},
      {10, 1, "SIP INFO"}, {14, 1, "In-band"}, {17, 1, "Auto"}, {18, 1, "30"}},
     {{5, 1, "40000"}, {6, 1, "65535"}, {8, 1, ""}, {9, 1, ""}, {18, 1, ""}, {3, 1, "Yes"}, {12, 1, "40"}},
     "SELECT prt_port, codec, vad, rtp_port, signal_port, jitter_min, jitter_max, opt15, keep_alive FROM 829 "
     "ORDER BY prt_port",
     {{"19", "3", "~", "~", "~", "~", "~", "~", "~"}, {"30", "0", "1", "-7233", "-32768", "255", "255", "3", "60"}},
     {{5, 1, "40000"}, {6, 1, "65535"}, {8, 1, "20"}, {9, 1, "120"}, {18, 1, "60"}}},

    {"829: an emptied address stores Null and shows empty again", 829, 0, 2,
     {{"829", {{"prt_port", 21}, {"ip4", 10}, {"ip5", 1}, {"ip6", 2}, {"ip7", 3}}}},
     {{4, 1, "10.1.2.3"}, {1, 1, "G.729"}, {13, 1, "On"}},
     {{4, 1, ""}},
     "SELECT ip4, ip5, ip6, ip7 FROM 829 WHERE prt_port = 21", {{"~", "~", "~", "~"}},
     {{4, 1, ""}}},
};

TEST_P(SheetCaseTest, FillEditSaveReload)
{
    const SheetCase& c = GetParam();
    // The records must be in place before the sheet opens, because the fill reads them.
    store(c.stored);
    openSheet(c.mmc, c.tenant, c.group);
    expectCells(c.shown);
    // Edits pass through the same rules as typed input, so a text the rules change or refuse would
    // show up in the saved records.
    editThroughRules(c.edits);
    // A failed save ends the test here, since the records and the second fill would then say
    // nothing about the edits.
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    // A fresh fill from the saved records shows what the grid alone would hide: an emptied jitter
    // is stored as 255 and comes back as its default, 20.
    openSheet(c.mmc, c.tenant, c.group);
    expectCells(c.reloaded);
    // No answer was queued, and this confirms that filling, editing and saving raised no message.
    EXPECT_TRUE(script_->prompts().empty());
}

std::string CaseName(const ::testing::TestParamInfo<SheetCase>& info)
{
    // Test names may hold letters, digits and underscores, so the description cannot be used. The
    // index runs through the whole table and keeps names unique: the first 824 case is
    // Mmc824Case3.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

// The prefix is used again for the refused saves below; the suite name keeps the two sets of tests
// apart.
INSTANTIATE_TEST_SUITE_P(Mmc823To829, SheetCaseTest, ::testing::ValuesIn(kCases), CaseName);

// A save that cannot store a cell fails as a whole: the tables keep what they held.
struct RefusedSave {
    const char* what;
    int mmc;
    // For 823 the value 30, one past the last class, selects all classes.
    int group;
    std::vector<StoredRecord> stored;
    std::vector<CellEdit> edits;   // set as typed, past the editing rules
    // Run before and after the save; the two results must be equal.
    QString query;
};

void PrintTo(const RefusedSave& c, std::ostream* out)
{
    *out << c.what;
}

class RefusedSaveTest : public EditedSheetsTest, public ::testing::WithParamInterface<RefusedSave> {};

// The numbers lie above the range of their field: 256 and 300 exceed 255, and 70000 exceeds 65535.
// A pair number of 0 on 826 would become -1, since numbers are stored less 1. Where nothing is
// stored beforehand, the unchanged result is an empty table, so a failing save may not leave a new
// record behind. In the all-classes case class 3 must survive, although a successful save replaces
// the whole set.
const RefusedSave kRefusedSaves[] = {
    {"823: a number above 255", 823, 0, {{"823", {{"cos_no", 0}, {"item49", 1}}}}, {{ItemRow(48), 2, "300"}},
     "SELECT cos_no, item49 FROM 823"},
    {"823 all classes: a number above 255 deletes nothing", 823, 30, {{"823", {{"cos_no", 3}}}},
     {{ItemRow(49), 2, "256"}}, "SELECT cos_no FROM 823"},
    {"826: a pair number 0 has no stored form", 826, 0, {{"826", {{"entry_no", 0}, {"first_no", 1}}}},
     {{2, 1, "0"}}, "SELECT * FROM 826"},
    {"825: a text longer than its field", 825, 0, {{"825", {{"text3", "Old"}}}}, {{9, 2, "A much longer text"}},
     "SELECT text3, text7 FROM 825"},
    {"829: an address with two points", 829, 0, {{"829", {{"prt_port", 19}, {"ip4", 1}}}}, {{4, 1, "1.2.3"}},
     "SELECT * FROM 829"},
    {"829: a port number above 65535", 829, 0, {}, {{5, 1, "70000"}}, "SELECT * FROM 829"},
    {"829: a jitter above 255", 829, 0, {}, {{8, 1, "256"}}, "SELECT * FROM 829"},
};

TEST_P(RefusedSaveTest, LeavesTheTableAsItWas)
{
    const RefusedSave& c = GetParam();
    store(c.stored);
    openSheet(c.mmc, 0, c.group);
    // Read after the sheet has opened, so the comparison covers the save alone.
    const std::vector<Texts> before = records(c.query);
    edit(c.edits);
    // The answer has to be queued before the save, because the message appears while the save is
    // running.
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_EQ(records(c.query), before);
    // ElementsAre demands exactly one message, so a second report of the same failure would fail
    // the test.
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
}

std::string RefusedName(const ::testing::TestParamInfo<RefusedSave>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc823To829, RefusedSaveTest, ::testing::ValuesIn(kRefusedSaves), RefusedName);

class CosAndEntriesTest : public EditedSheetsTest {};

std::vector<Texts> ThirtyClasses(const QString& item1, const QString& item49)
{
    // Classes are numbered 0 to 29, in the order that ORDER BY cos_no returns them.
    std::vector<Texts> classes;
    for (int cls = 0; cls < 30; ++cls)
        classes.push_back({QString::number(cls), item1, item49});
    return classes;
}

TEST_F(CosAndEntriesTest, AllClassesStartFromTheDefaultsAndSaveThirtyEqualRecords)
{
    // The first pass starts with twelve records and the second with none; both must end in the
    // same thirty.
    for (const int stored : {12, 0}) {
        SCOPED_TRACE(stored);
        // Without this the second pass would start from the thirty records saved by the first.
        gdbWork->execute("DELETE * FROM 823");
        // Twelve records take the even classes 0 to 22, so the save meets both existing and absent
        // classes. Their item1 of 0 and item49 of 3 differ from the defaults, which shows that the
        // sheet does not take its values from them.
        for (int cls = 0; cls < stored; ++cls)
            store({{"823", {{"cos_no", cls * 2}, {"item1", 0}, {"item49", 3}}}});
        openSheet(823, 0, 30);
        EXPECT_EQ(grid().TextMatrix(ItemRow(0), 2), "Allowed");
        EXPECT_EQ(grid().TextMatrix(ItemRow(48), 2), "0");
        editThroughRules({{ItemRow(48), 2, "2"}});
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT cos_no, item1, item49 FROM 823 ORDER BY cos_no"), ThirtyClasses("1", "2"));
        // DISTINCT leaves a single row only if the thirty records agree in these fields, none of
        // which was edited.
        EXPECT_EQ(records("SELECT DISTINCT item2, item50, item51, item54 FROM 823"), std::vector<Texts>({{"1", "1", "0", "3"}}));
    }
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(CosAndEntriesTest, ItemsAnOlderVersionLacksKeep255)
{
    // The version must be set before the sheet opens, since it decides how many item rows the fill
    // makes.
    gnDbVersion = 105;
    openSheet(823, 0, 1);
    EXPECT_EQ(grid().Rows(), 1 + 51);   // items 0-50
    EXPECT_EQ(grid().TextMatrix(grid().Rows() - 1, 0), "50");
    ASSERT_TRUE(save());
    // Item 50 is the last row shown and its field item51 gets the default 0. Items 51 to 53 have
    // no row, so item52 to item54 are saved as 255, the value for unset.
    EXPECT_EQ(records("SELECT cos_no, item51, item52, item53, item54 FROM 823"),
              std::vector<Texts>({{"1", "0", "255", "255", "255"}}));
}

TEST_F(CosAndEntriesTest, TheDelayRowIsHiddenBeforeVersion103ButStillSaved)
{
    // The versions on both sides of the limit: the row is hidden at 102 and visible at 103.
    for (const int version : {102, 103}) {
        SCOPED_TRACE(version);
        gnDbVersion = std::int16_t(version);
        gdbWork->execute("DELETE * FROM 825");
        store({{"825", {{"code5", 1}}}});
        openSheet(825);
        // Row 6 holds code5. Hiding it must not empty it: the text "5 s" is still there, and the
        // save turns it back into code 1.
        EXPECT_EQ(grid().RowHidden(6), version < 103);
        EXPECT_EQ(grid().TextMatrix(6, 2), "5 s");
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT code5 FROM 825"), std::vector<Texts>({{"1"}}));
    }
}

TEST_F(CosAndEntriesTest, AnEntryWithATextAndStationDisplayIsAWaitingStation)
{
    // Ports 549 to 551 are entries 0 to 2, so each entry edited below has a station that could be
    // listed.
    setPlan({{549, kKeyset, "55"}, {550, kKeyset, "5"}, {551, kKeyset, "57"}});
    openSheet(824);
    editThroughRules({{1, 2, "Q"}, {1, 4, "2"}, {1, 6, "Yes"},    // listed
                      {2, 4, "1"}, {2, 6, "Yes"},                 // no text: not in use
                      {3, 2, "R"}, {3, 4, "2"}, {3, 6, "No"}});   // not shown while waiting
    ASSERT_TRUE(save());
    // The entry without a text is saved with its length and display flag, so it is the listing
    // that has to leave it out, not the save.
    EXPECT_EQ(records("SELECT entry_no, entry_text, wait_len, stn_disp FROM 824 WHERE entry_no <= 2 ORDER BY entry_no"),
              std::vector<Texts>({{"0", "Q", "2", "1"}, {"1", "", "1", "1"}, {"2", "R", "2", "0"}}));
    EXPECT_EQ(ListWaitingStations(0), QStringList({"55"}));
}

TEST_F(CosAndEntriesTest, WaitLengthsRunFromTheTextsLengthTo20)
{
    openSheet(824);
    editThroughRules({{1, 2, "Lobby"}});
    // The refused length raises a message, and its answer must be waiting before the rule runs.
    script_->answer(dialogs::OK);
    HeadlessEditedSheet sheet(window(), 824);
    // The text before the edit counts as empty, which is also what the refused cell must hold
    // afterwards.
    gsCellTextBefore.clear();
    // The text "Lobby" has five characters, so a wait length of 4 is too short. The cell is set
    // and the rule called directly so that gbEditAccepted can be read right after this one edit.
    grid().setTextMatrix(1, 4, "4");
    ApplyAfterEditRules(sheet, 824, 1, 4);
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(grid().TextMatrix(1, 4), "");
    // The length of the text itself, 5, is accepted in column 4, and 20 is accepted in column 5.
    editThroughRules({{1, 4, "5"}, {1, 5, "20"}});
}

}  // namespace
