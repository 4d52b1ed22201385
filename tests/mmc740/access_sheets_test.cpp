// The range frame of MMC 740-829 and the access sheets on it: numbers without a case, a missing
// table, a save that fails after its delete; the system passcode (801) and the MMC access
// levels (802), filled, edited through the editing rules and saved.

#include "../mmc500/edited_sheets.h"
#include "../common/prompt_matchers.h"

#include "core/settings.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using ::testing::ElementsAre;

// Checks the fill and save frame with numbers that have no case and with failures, then the sheets
// 801 and 802 in detail. RangeFrameTest puts one record and one data row in place, so an unwanted
// write shows. AccessSheetRulesTest swaps the global item list, from which 802 takes its rows, for
// a small known one and restores it afterwards; AccessSheetsTest adds the table-driven cases.
// Answers to prompts are scripted and must be queued before the call that asks.
class RangeFrameTest : public SheetsTest {
protected:
    // A table of the MMC with one record, and a laid-out grid with a row of data.
    void prepare(int mmc)
    {
        gdbWork->createTable(db::TableDef{QString::number(mmc), {db::FieldDef{"value", db::FieldType::Byte}}, {}});
        addRow(*gdbWork, QString::number(mmc), {{"value", 7}});
        grid().setCols(2);
        grid().setRows(2);
        grid().setFixedRows(1);
        grid().setFixedCols(0);
        grid().setTextMatrix(1, 0, "a");
        grid().setTextMatrix(1, 1, "b");
    }
};

TEST_F(RangeFrameTest, ANumberWithoutACaseLeavesTheGridAndItsTableAlone)
{
    for (const int mmc : {742, 766, 800, 813, 828}) {
        SCOPED_TRACE(mmc);
        prepare(mmc);
        FillSheet(std::int16_t(mmc), 0, 0);
        EXPECT_EQ(row(1), Texts({"a", "b"}));
        grid().setTextMatrix(1, 1, "c");
        EXPECT_TRUE(SaveSheet(std::int16_t(mmc), 0, 0));
        EXPECT_EQ(records("SELECT * FROM " + QString::number(mmc)), std::vector<Texts>({{"7"}}));
    }
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(RangeFrameTest, AFileWithoutTheSheetsTableToldAtTheDispatcher)
{
    gdbWork->execute("DROP TABLE 802");
    script_->answer(dialogs::OK);
    open(802);
    // ASSERT, because the next line reads prompts()[0], which does not exist when nothing was
    // prompted.
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_TRUE(script_->prompts()[0].text.contains("802")) << script_->prompts()[0].text.toStdString();
    EXPECT_FALSE(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));
}

// The save deletes the old records before it appends the new one, so a failed append has to undo
// the delete as well, or the file would lose its passcode.
TEST_F(RangeFrameTest, AnAppendThatFailsAfterTheDeleteLeavesTheTableAsItWas)
{
    store({{"801", {{"passcode", "1111"}}}});
    open(801);
    edit({{1, 0, "123456"}});   // longer than the stored passcode can be
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    EXPECT_EQ(records("SELECT * FROM 801"), std::vector<Texts>({{"1111"}}));
}

// The item list: two MMCs of the hundred 700 with a record, two without, and numbers that no
// hundred of the sheet lists.
class AccessSheetRulesTest : public EditedSheetsTest {
protected:
    // The list is replaced after the base has set up, and TearDown undoes both in reverse order.
    // 700 and 799 are the ends of the hundred, 800 lies just past it, and 7091 starts with 7
    // without belonging to it.
    void SetUp() override
    {
        EditedSheetsTest::SetUp();
        kept_ = gaMenuItems;
        gaMenuItems.clear();
        for (const int mmc : {100, 700, 701, 724, 799, 800, 801, 7091})
            gaMenuItems.push_back(TMenuItem{.MmcNo = std::int16_t(mmc)});
    }
    void TearDown() override
    {
        gaMenuItems = kept_;
        EditedSheetsTest::TearDown();
    }

private:
    std::vector<TMenuItem> kept_;
};

// The parameter interface is added here and not in the base, so the TEST_F tests below can use
// AccessSheetRulesTest without a parameter.
class AccessSheetsTest : public AccessSheetRulesTest, public ::testing::WithParamInterface<RoundTrip> {};

const db::Value kNull;
// Group g covers the hundred that starts at (g + 1) * 100: 6 is 700-799, and 4 is 500-599.
constexpr int kHundred700 = 6;

// In 802 code 0 is Installer and 1 is Admin. A save writes each MMC of the shown hundred, but only
// the open tenant's field: 701 keeps its tenant2, and 799 gets a new record whose tenant2 is Null.
// 724 shows its 255 as an empty cell, which is saved as 0 even without an edit. In 801 an
// unchanged mask keeps the stored passcode; otherwise one record replaces all, without the blanks
// around the text.
const RoundTrip kRoundTrips[] = {
    {"801: no record shows an empty cell; saved so it stores the default passcode", 801, 0, {}, {},
     {{""}}, {}, "SELECT * FROM 801", {{"5817"}}},

    {"801: a passcode of blanks shows empty; an emptied cell stores the default", 801, 0, {},
     {{"801", {{"passcode", "  "}}}},
     {{""}}, {{1, 0, ""}}, "SELECT * FROM 801", {{"5817"}}},

    {"801: a stored passcode shows as the mask and stays when the cell does", 801, 0, {},
     {{"801", {{"passcode", "1234"}}}},
     {{"****"}}, {}, "SELECT * FROM 801", {{"1234"}}},

    {"801: the mask with blanks around it keeps the stored passcode", 801, 0, {},
     {{"801", {{"passcode", "1234"}}}},
     {{"****"}}, {{1, 0, "  ****  "}}, "SELECT * FROM 801", {{"1234"}}},

    {"801: a typed passcode replaces every record by one", 801, 0, {},
     {{"801", {{"passcode", "1234"}}}, {"801", {{"passcode", "9999"}}}},
     {{"****"}}, {{1, 0, " 4321 "}}, "SELECT * FROM 801", {{"4321"}}},

    {"801: the second tenant and another group see the same sheet", 801, 1, {},
     {{"801", {{"passcode", kNull}}}},
     {{""}}, {{1, 0, "77"}}, "SELECT * FROM 801", {{"77"}}},

    {"802: the hundred 700 of the item list; missing and Null show code 0, 255 no text", 802, 0, {},
     {{"802", {{"mmc_no", "700"}, {"tenant1", 1}, {"tenant2", 0}}},
      {"802", {{"mmc_no", "701"}, {"tenant1", kNull}, {"tenant2", 1}}},
      {"802", {{"mmc_no", "724"}, {"tenant1", 255}}},
      {"802", {{"mmc_no", "800"}, {"tenant1", 1}}}},
     {{"700", "Admin"}, {"701", "Installer"}, {"724", ""}, {"799", "Installer"}},
     {{1, 1, "Installer"}, {2, 1, "Admin"}},
     "SELECT * FROM 802 ORDER BY mmc_no",
     {{"700", "0", "0"}, {"701", "1", "1"}, {"724", "0", "~"}, {"799", "0", "~"}, {"800", "1", "~"}}},

    {"802: an emptied cell stores 0, a text not in the list 255", 802, 0, {},
     {{"802", {{"mmc_no", "700"}, {"tenant1", 1}}}},
     {{"700", "Admin"}, {"701", "Installer"}, {"724", "Installer"}, {"799", "Installer"}},
     {{1, 1, ""}, {3, 1, "Anyone"}},
     "SELECT * FROM 802 WHERE mmc_no = '700' OR mmc_no = '724' ORDER BY mmc_no",
     {{"700", "0", "~"}, {"724", "255", "~"}}},
};

TEST_P(AccessSheetsTest, FillEditSave)
{
    const RoundTrip& c = GetParam();
    // The default passcode can come from this setting, which another test here changes, so each
    // case sets it before the sheet is opened.
    settings::set("OPTION", "SYSTEM_PASSCODE", "");
    store(c.stored);
    openSheet(c.mmc, c.tenant, c.mmc == 802 ? kHundred700 : 3);
    EXPECT_EQ(dataRows(), c.shown);
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

// googletest allows only letters, digits and underscores in names, so MMC and index are used, as
// in Mmc802Case6.
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc801And802, AccessSheetsTest, ::testing::ValuesIn(kRoundTrips), CaseName);

TEST_F(AccessSheetRulesTest, TheDefaultSystemPasscodeIsASetting)
{
    settings::set("OPTION", "SYSTEM_PASSCODE", "2468");
    openSheet(801);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 801"), std::vector<Texts>({{"2468"}}));
}

TEST_F(AccessSheetRulesTest, TheSecondTenantReadsAndWritesField2)
{
    store({{"802", {{"mmc_no", "701"}, {"tenant1", 0}, {"tenant2", 1}}}});
    openSheet(802, 1, kHundred700);
    // The two fields of 701 differ, 0 and 1, so Admin in this row proves that tenant2 was read.
    EXPECT_EQ(row(2), Texts({"701", "Admin"}));
    editThroughRules({{2, 1, "Installer"}, {1, 1, "Admin"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 802 WHERE mmc_no = '700' OR mmc_no = '701' ORDER BY mmc_no"),
              std::vector<Texts>({{"700", "~", "1"}, {"701", "0", "0"}}));
}

TEST_F(AccessSheetRulesTest, AHundredWithoutMmcsIsAnEmptySheet)
{
    script_->answer(dialogs::OK);
    openSheet(802, 0, 4);   // 500-599: none in the list
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(2247)})));
}

// An apostrophe ends a text literal in SQL, so a query built from the bare number would break. The
// save has to succeed and leave exactly one record with code 1.
TEST_F(AccessSheetRulesTest, AnMmcNumberWithAnApostropheIsFoundLikeAnyOther)
{
    store({{"802", {{"mmc_no", "7'0"}, {"tenant1", 0}}}});
    openSheet(802, 0, kHundred700);
    // Written straight into the label cell, since the item list holds its numbers as integers and
    // cannot supply this text.
    grid().setTextMatrix(1, 0, "7'0");
    editThroughRules({{1, 1, "Admin"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 802 WHERE tenant1 = 1"), std::vector<Texts>({{"7'0", "1", "~"}}));
}

// In the ADMIN mode the item list, and so the sheet, holds the MMCs that 802 opens to tenant 1.
TEST_F(AccessSheetRulesTest, TheAdminModeListsTheMmcsWhoseTenant1IsOne)
{
    store({{"802", {{"mmc_no", "724"}, {"tenant1", 1}}},
           {"802", {{"mmc_no", "727"}, {"tenant1", 1}}},
           {"802", {{"mmc_no", "736"}, {"tenant1", 0}}},
           {"802", {{"mmc_no", "737"}, {"tenant1", kNull}}}});
    // The mode is global and is needed only while the list is built, so it is restored before the
    // sheet opens.
    const std::uint8_t mode = gnUserMode;
    gnUserMode = 1;
    BuildMenuItemList(kMenuGlobal, gaMenuItems);
    gnUserMode = mode;
    // A set compares which MMCs are listed, whatever their order.
    std::set<int> listed;
    for (const TMenuItem& item : gaMenuItems)
        listed.insert(item.MmcNo);
    EXPECT_EQ(listed, std::set<int>({724, 727}));
    script_->answer(dialogs::OK);   // the sheet opens on the hundred 100: none of them
    openSheet(802, 0, kHundred700);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"724", "Admin"}, {"727", "Admin"}}));
}

}  // namespace
