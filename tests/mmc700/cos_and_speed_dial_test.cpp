// The class-of-service features (MMC 701), the entry codes of the toll classes (702, 703), the
// key characters (704) and the system speed-dial list (705): fill -> cells -> edit through the
// editing rules -> save -> records -> fill again, on the built definitions and the fixture plan
// (tenant 1: 201-204 on ports 10-13).

#include "../common/prompt_matchers.h"
#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/headless_host.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// A default-constructed value is a database Null, which the sheets have to handle apart from 0 and
// 255.
const db::Value kNull;

// Keeps each cell as a row of one text, so that a column can be compared directly with rows of
// records or with literal lists. A row too short for the column gives an empty text.
std::vector<Texts> Column(const std::vector<Texts>& rows, int col)
{
    std::vector<Texts> column;
    for (const Texts& row : rows)
        column.push_back({row.value(col)});
    return column;
}

// ---- MMC 701 ----------------------------------------------------------------------------------

constexpr int kAllClasses = 30;
// The page numbers go to openSheet as its last argument and choose which features are listed. The
// queries below tell the pages apart by id: the first page has ids below 100, and the toll type
// page has the single id 248.
constexpr int kFeaturesPage = 0;
constexpr int kStationGroupPage = 1;
constexpr int kTollTypePage = 4;
// The features that apply to the fixture's version; 13 is for older versions only.
const Texts kFeatureIds = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "14"};

// The class is counted from 0, so the class shown as "1" is cos 0. The tenant is fixed at 0, the
// one the tests of this sheet open.
StoredRecord Setting(int cos, int feature, db::Value setting)
{
    return {"701", {{"tenant_no", 0}, {"cos_no", cos}, {"feat_no", feature}, {"setting", setting}}};
}

class CosFeatureSheetTest : public EditedSheetsTest {
protected:
    // Reads the table and not the grid, so it shows what a save stored. The order by feature lets
    // a test pick records by position.
    std::vector<Texts> settingsOf(int cos)
    {
        return records("SELECT feat_no, setting FROM 701 WHERE cos_no = " + QString::number(cos) + " ORDER BY feat_no");
    }
    // Column 0 is the feature id, column 1 its name and column 2 the setting.
    std::vector<Texts> settingColumn() { return Column(dataRows(), 2); }
};

TEST_F(CosFeatureSheetTest, RowsAreTheApplicableFeaturesOfThePageInTheirOrder)
{
    openSheet(701, 0, kFeaturesPage);
    // Turning each id into a row of its own gives both sides the same shape. The comparison also
    // fails if feature 13 is listed, as it does not apply to the fixture's version.
    EXPECT_EQ(Column(dataRows(), 0), Column(std::vector<Texts>(kFeatureIds.begin(), kFeatureIds.end()), 0));
    EXPECT_EQ(row(1).mid(0, 2), Texts({"0", "Auto Callback"}));
    EXPECT_EQ(grid().cellAlignment(1, 1), grid::flexAlignLeftCenter);
    openSheet(701, 0, kTollTypePage);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"248", "Toll Type", "Class A"}}));
}

// The sheet for all classes does not read the stored settings back. It offers a usual value,
// "Enable" or "Class A", although a single class without records shows "Disable", and a save then
// overwrites every class with what is shown.
TEST_F(CosFeatureSheetTest, AllClassesShowTheUsualSettingAndASaveWritesEveryClass)
{
    // These differ from the usual values in the first, a middle and the last class, so a sheet
    // that showed them, or a save that skipped them, would be caught.
    store({Setting(0, 0, 0), Setting(3, 1, 0), Setting(29, 248, 5)});
    const struct {
        int page;
        QString shown;
        QString stored;
        int rows;
    } pages[] = {{kFeaturesPage, "Enable", "1", int(kFeatureIds.size())}, {kTollTypePage, "Class A", "0", 1}};
    for (const auto& page : pages) {
        openSheet(701, kAllClasses, page.page);
        EXPECT_EQ(settingColumn(), std::vector<Texts>(std::size_t(page.rows), {page.shown})) << page.page;
        ASSERT_TRUE(save());
        const QString where = page.page == kTollTypePage ? "feat_no = 248" : "feat_no < 100";
        // One record per class and row: 30 x 14 = 420 for the features page and 30 x 1 = 30 for
        // the toll type.
        EXPECT_EQ(records("SELECT * FROM 701 WHERE " + where).size(), std::size_t(30 * page.rows)) << page.page;
        // The count alone would not show that the three records stored above were replaced, so
        // this looks for leftovers with another setting.
        EXPECT_TRUE(records("SELECT * FROM 701 WHERE " + where + " and setting <> " + page.stored).empty()) << page.page;
    }
}

TEST_F(CosFeatureSheetTest, AClassWithoutRecordsShowsCodeZeroAndGetsOneRecordPerRow)
{
    openSheet(701, 5, kStationGroupPage);
    EXPECT_EQ(settingColumn(), std::vector<Texts>(8, {"Disable"}));
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 701 WHERE cos_no = 5 and setting = 0").size(), std::size_t(8));
    // The total equals the count for class 5, so the save wrote nothing for other classes.
    EXPECT_EQ(records("SELECT * FROM 701").size(), std::size_t(8));
}

TEST_F(CosFeatureSheetTest, EditedSettingsAreStoredForTheClassShownAndFillBack)
{
    // Class "1" is cos_no 0; feature 13 does not apply to this version and keeps its record.
    store({Setting(0, 1, 1), Setting(0, 13, 1), Setting(0, 2, 255), Setting(1, 0, 1)});
    openSheet(701, 0, kFeaturesPage);
    EXPECT_EQ(row(2), Texts({"1", "Call Forward All", "Enable"}));
    EXPECT_EQ(row(3), Texts({"2", "Call Forward Busy", "Disable"}));
    // Row r holds the r-th listed feature: row 1 is feature 0, which had no record, and row 2 is
    // feature 1. Emptying a setting stores code 0, so it reads "Disable" on the next fill.
    editThroughRules({{1, 2, "Enable"}, {2, 2, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(settingsOf(0).at(0), Texts({"0", "1"}));
    EXPECT_EQ(settingsOf(0).at(1), Texts({"1", "0"}));
    EXPECT_EQ(records("SELECT setting FROM 701 WHERE cos_no = 0 and feat_no = 13"), (std::vector<Texts>{{"1"}}));
    // Class "2" still has just its one record, so the save touched the shown class alone.
    EXPECT_EQ(settingsOf(1), (std::vector<Texts>{{"0", "1"}}));
    openSheet(701, 0, kFeaturesPage);
    EXPECT_EQ(row(1).value(2), "Enable");
    EXPECT_EQ(row(2).value(2), "Disable");
}

// The stored code is the position of the class letter from A = 0, so "Class D" is 3 and "Class H"
// is 7. The 245 stored for a text not in the list equals 255 - 10, in line with the count from ten
// in the test's name.
TEST_F(CosFeatureSheetTest, TollTypesAreCountedFromTenAndAnUnknownTextStores245)
{
    store({Setting(2, 248, 3)});
    openSheet(701, 2, kTollTypePage);
    EXPECT_EQ(settingColumn(), (std::vector<Texts>{{"Class D"}}));
    edit({{1, 2, "Class H"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(settingsOf(2), (std::vector<Texts>{{"248", "7"}}));
    edit({{1, 2, "Class Z"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(settingsOf(2), (std::vector<Texts>{{"248", "245"}}));
    openSheet(701, 2, kTollTypePage);
    // 245 matches no toll type, so the cell fills as empty and not as "Class A".
    EXPECT_EQ(settingColumn(), (std::vector<Texts>{{""}}));
}

TEST_F(CosFeatureSheetTest, APageWithoutApplicableFeaturesIsAnEmptySheetNotAFailedRead)
{
    const QString emptied[] = {"DELETE * FROM item_info WHERE mmc_no = 701 and id >= 230 and id < 248",
                               "UPDATE item_info SET Version = '0010000120' WHERE mmc_no = 701 and id >= 230 and id < 248"};
    for (const QString& sql : emptied) {
        SCOPED_TRACE(sql.toStdString());
        gdbSheetInfo->execute(sql);
        // The script keeps the prompts of earlier passes, so the one expected message is counted
        // from here.
        const std::size_t shown = script_->prompts().size();
        // The answer must be queued before the sheet opens, because the message comes up during
        // the opening.
        script_->answer(dialogs::OK);
        openSheet(701, 0, 3);
        EXPECT_EQ(grid().Rows(), grid().FixedRows());
        // An assertion, since the next check reads the last prompt and needs one to be there.
        ASSERT_EQ(script_->prompts().size(), shown + 1);
        EXPECT_THAT(script_->prompts().back(), IsMessage({.text = LoadTitleString(2247)}));
        EXPECT_FALSE(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));
    }
}

// ---- MMC 702, 703 -----------------------------------------------------------------------------

StoredRecord EntryCode(int mmc, int entry, db::Value code, std::vector<int> classes)
{
    // The class list may be shorter than eight: {255, 1} sets class_a and class_b and leaves the
    // other fields out of the record. It must not be longer, because each value takes its field
    // name from the array by position.
    FieldValues fields = {{"entry_no", entry}, {"code", code}};
    const char* names[] = {"class_a", "class_b", "class_c", "class_d", "class_e", "class_f", "class_g", "class_h"};
    for (std::size_t i = 0; i < classes.size(); ++i)
        fields.push_back({names[i], classes[i]});
    return {QString::number(mmc), fields};
}

Texts Shown(const QString& label, const QString& code, const QStringList& classes)
{
    return Texts({label, code}) + classes;
}

// The two lists keep two cases apart: a row without a record has blank settings, while a row whose
// record holds zeros shows "No".
const QStringList kNoClasses(8, QString());
const QStringList kAllNo(8, "No");

// The parameter is the MMC number, which is also the name of its table, so both sheets go through
// the same tests.
class EntryCodeSheetTest : public EditedSheetsTest, public ::testing::WithParamInterface<int> {
protected:
    int mmc() const { return GetParam(); }
    std::vector<Texts> entries() { return records("SELECT * FROM " + QString::number(mmc()) + " ORDER BY entry_no"); }
};

// With two heading rows, grid row 2 is entry 0 and is labelled "1". Column 1 is the code and
// columns 2 to 9 are the classes A to H.
TEST_P(EntryCodeSheetTest, FilledRowsCloseUpAndBlankSettingsStoreZero)
{
    openSheet(mmc());
    EXPECT_EQ(grid().FixedRows(), 2);
    EXPECT_EQ(row(2), Shown("1", "", kNoClasses));
    // Grid row 3 is left blank on purpose. The save numbers the rows that have a code without
    // gaps, so "9X*" typed in row 4 becomes entry 1 and comes back in row 3.
    editThroughRules({{2, 1, "001"}, {2, 3, "Yes"}, {4, 1, "9X*"}, {4, 2, "No"}, {4, 9, "Yes"}});
    ASSERT_TRUE(save());
    const QStringList zeros(8, "0");
    // Each record is entry, code and eight settings. Column 3 is class_b, so the first has its 1
    // there; column 9 is class_h, the last field of the second. Settings left blank are stored as
    // 0.
    EXPECT_EQ(entries(), std::vector<Texts>({Texts({"0", "001", "0", "1"}) + zeros.mid(2),
                                             Texts({"1", "9X*"}) + zeros.mid(1) + Texts({"1"})}));
    openSheet(mmc());
    EXPECT_EQ(row(2), Shown("1", "001", {"No", "Yes", "No", "No", "No", "No", "No", "No"}));
    EXPECT_EQ(row(3), Shown("2", "9X*", {"No", "No", "No", "No", "No", "No", "No", "Yes"}));
    EXPECT_EQ(row(4), Shown("3", "", kNoClasses));
}

TEST_P(EntryCodeSheetTest, AnEntryWithoutACodeShowsItsSettingsAndIsDroppedByTheNextSave)
{
    // The first entry has settings but no code, the second a 255 in class_a, which shows "No".
    store({EntryCode(mmc(), 0, "", {1, 1}), EntryCode(mmc(), 1, "55", {255, 1})});
    openSheet(mmc());
    EXPECT_EQ(row(2), Shown("1", "", {"Yes", "Yes", "No", "No", "No", "No", "No", "No"}));
    EXPECT_EQ(row(3), Shown("2", "55", {"No", "Yes", "No", "No", "No", "No", "No", "No"}));
    ASSERT_TRUE(save());
    // Without a code the first entry is not written, so "55" moves up from entry 1 to entry 0, and
    // its 255 is stored as 0.
    EXPECT_EQ(entries(), std::vector<Texts>({Texts({"0", "55", "0", "1"}) + QStringList(6, "0")}));
}

TEST_P(EntryCodeSheetTest, EveryCodeBlankSavesThePlaceholderEntry)
{
    store({EntryCode(mmc(), 0, "12", {1, 1, 1})});
    openSheet(mmc());
    editThroughRules({{2, 1, ""}});
    ASSERT_TRUE(save());
    // With no code left, the table is not emptied: it gets one entry with the code "~" and zeros.
    // The old settings are lost with the code.
    EXPECT_EQ(entries(), std::vector<Texts>({Texts({"0", "~"}) + QStringList(8, "0")}));
    openSheet(mmc());
    // The placeholder's code shows as blank, but it is a record, so the settings read "No" and not
    // blank.
    EXPECT_EQ(row(2), Shown("1", "", kAllNo));
}

TEST_P(EntryCodeSheetTest, EntriesBeyondTheRowsStay)
{
    // Entry 70 lies past the last row of the sheet. A save replaces the entries the rows stand for
    // and must not clear the whole table.
    store({EntryCode(mmc(), 0, "1", {}), EntryCode(mmc(), 70, "777", {1})});
    openSheet(mmc());
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT entry_no, code FROM " + QString::number(mmc()) + " ORDER BY entry_no"),
              std::vector<Texts>({{"0", "1"}, {"70", "777"}}));
}

INSTANTIATE_TEST_SUITE_P(Mmc702And703, EntryCodeSheetTest, ::testing::Values(702, 703),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mmc" + std::to_string(info.param); });

// ---- MMC 704 ----------------------------------------------------------------------------------

using KeyCharacterSheetTest = EditedSheetsTest;

TEST_F(KeyCharacterSheetTest, AnEmptyTableShowsNoneAndASaveWritesOneRecordPerPress)
{
    openSheet(704);
    // One heading row and twelve keys.
    ASSERT_EQ(grid().Rows(), 13);
    EXPECT_EQ(Column(dataRows(), 0), std::vector<Texts>({{"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"},
                                                         {"9"}, {"*"}, {"#"}}));
    for (const Texts& keyRow : dataRows())
        EXPECT_EQ(keyRow.mid(1), Texts(5, "None")) << keyRow.first().toStdString();
    // The sheet has a row per key and a column per press, but the table is turned the other way: a
    // record per press, with a field for each of the twelve keys. "None" is stored as 0.
    ASSERT_TRUE(save());
    const auto presses = records("SELECT * FROM 704 ORDER BY char_no");
    ASSERT_EQ(presses.size(), std::size_t(5));
    for (int press = 0; press < 5; ++press)
        EXPECT_EQ(presses[std::size_t(press)], Texts({QString::number(press)}) + QStringList(12, "0"));
}

TEST_F(KeyCharacterSheetTest, CharactersFillByPressAndABlankCellStores255)
{
    // char_no counts from 0, so this record is the second press and fills column 2. Key 2 is in
    // row 3, because key 0 takes row 1; star and hash are rows 11 and 12. Code 2 is "B", 37 is
    // "*", and 255 reads as "None".
    FieldValues press1 = {{"char_no", 1}, {"key_2", 2}, {"key_star", 37}, {"key_hash", 255}, {"key_0", kNull}};
    store({{"704", press1}});
    openSheet(704);
    EXPECT_EQ(row(3).mid(1), Texts({"None", "B", "None", "None", "None"}));
    EXPECT_EQ(row(11).mid(1), Texts({"None", "*", "None", "None", "None"}));
    EXPECT_EQ(row(12).value(2), "None");
    // "A" is the first press of key 2 and goes to char_no 0 as 1. The blank cell is the fifth
    // press of the hash key, so 255 is stored for char_no 4.
    editThroughRules({{3, 1, "A"}, {12, 5, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT key_2 FROM 704 ORDER BY char_no"), std::vector<Texts>({{"1"}, {"2"}, {"0"}, {"0"}, {"0"}}));
    EXPECT_EQ(records("SELECT key_hash FROM 704 WHERE char_no = 4"), (std::vector<Texts>{{"255"}}));
    openSheet(704);
    // A blank cell does not come back blank: 255 reads as "None", the same as 0, though the two
    // are stored differently.
    EXPECT_EQ(row(12).value(5), "None");
    EXPECT_EQ(row(3).value(1), "A");
}

// ---- MMC 705 ----------------------------------------------------------------------------------

StoredRecord SystemBlocks(db::Value blocks)
{
    // The list of 705 takes its size from this record of table 606, the one with port_no 9999.
    return {"606", {{"port_no", 9999}, {"blocks", blocks}}};
}

StoredRecord SpeedDial(int number, db::Value port, const QString& digits, const QString& name)
{
    // The list size is fixed at 50, which agrees with SystemBlocks(5).
    return {"705", {{"list_size", 50}, {"spd_no", number}, {"port", port}, {"digits", digits}, {"name", name}}};
}

class SpeedDialSheetTest : public EditedSheetsTest {
protected:
    void TearDown() override
    {
        // The option is a global that the list size test changes, so it is put back here to keep
        // it from reaching later tests.
        gbSystemOption25 = 0;
        EditedSheetsTest::TearDown();
    }
};

// Each block gives ten entries, so 5 blocks make 50 rows; Null and 255 both give 200. Option 25
// moves the first number from 500 to 50 and leaves the length alone.
TEST_F(SpeedDialSheetTest, TheListSizeComesFromTheSystemBlocksAndOption25)
{
    const struct {
        const char* what;
        db::Value blocks;
        int option25;
        int rows;
        QString first;
    } cases[] = {
        {"5 blocks", 5, 0, 50, "500"},          {"5 blocks with option 25", 5, -1, 50, "50"},
        {"Null", kNull, 0, 200, "500"},         {"255", 255, -1, 200, "50"},
        {"no blocks", 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the record of the previous case, so that the sheet finds just the one stored
        // next.
        gdbWork->execute("DELETE * FROM 606");
        store({SystemBlocks(c.blocks)});
        gbSystemOption25 = c.option25;
        openSheet(705);
        ASSERT_EQ(grid().Rows() - grid().FixedRows(), c.rows);
        // A list of no rows has no first or last number to check.
        if (c.rows == 0)
            continue;
        EXPECT_EQ(row(1).value(0), c.first);
        // The numbers run on without gaps: 500 + 50 - 1 = 549, and 50 + 200 - 1 = 249.
        EXPECT_EQ(row(c.rows).value(0), QString::number(c.first.toInt() + c.rows - 1));
    }
    // A system record with 0 blocks gives an empty list without a message, unlike a missing
    // record.
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(SpeedDialSheetTest, EveryRowIsSavedWithTheListSizeAndEntriesOutsideTheListGo)
{
    // With 5 blocks the list covers 500 to 549, so 650 is outside it. Port 99 is not in the plan,
    // so the last row shows no station.
    store({SystemBlocks(5), SpeedDial(500, 10, "0123", "Office"), SpeedDial(549, 99, "", "Gone"),
           SpeedDial(650, 11, "9", "Outside")});
    openSheet(705);
    EXPECT_EQ(row(1), Texts({"500", "Office", "201", "0123"}));
    EXPECT_EQ(row(50), Texts({"549", "Gone", "", ""}));
    editThroughRules({{2, 1, "Front Desk"}, {2, 2, "203"}, {2, 3, "*12#P"}, {1, 2, ""}});
    // Put in without the rules, so the save itself has to cope: 999 is no station and is stored as
    // -32768, and the name is cut to eleven characters, "A name long".
    edit({{3, 2, "999"}, {4, 1, "A name longer than eleven"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 705").size(), std::size_t(50));
    EXPECT_TRUE(records("SELECT * FROM 705 WHERE list_size <> 50").empty());
    // The fields are list size, number, port, digits and name, not the order of the sheet's
    // columns. Clearing the station of 500 changes just its port; digits and name stay.
    EXPECT_EQ(records("SELECT * FROM 705 WHERE spd_no <= 503 ORDER BY spd_no"),
              std::vector<Texts>({{"50", "500", "-32768", "0123", "Office"},
                                  {"50", "501", "12", "*12#P", "Front Desk"},
                                  {"50", "502", "-32768", "", ""},
                                  {"50", "503", "-32768", "", "A name long"}}));
    // Here a save replaces the whole table, in contrast to 702 and 703, where entries past the
    // rows are kept.
    EXPECT_TRUE(records("SELECT * FROM 705 WHERE spd_no = 650").empty());
    openSheet(705);
    EXPECT_EQ(row(2), Texts({"501", "Front Desk", "203", "*12#P"}));
    EXPECT_EQ(row(3), Texts({"502", "", "", ""}));
}

TEST_F(SpeedDialSheetTest, ASaveOfAListOfNoRowsEmptiesTheTable)
{
    // Entry 500 is outside a list of no rows. The save still succeeds and removes it.
    store({SystemBlocks(0), SpeedDial(500, 10, "1", "A")});
    openSheet(705);
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 705").empty());
}

TEST_F(SpeedDialSheetTest, WithoutTheSystemRecordTheUserIsToldAndNothingCanBeSaved)
{
    // No SystemBlocks record is stored, so the length of the list is unknown, which is not the
    // same as 0 blocks.
    store({SpeedDial(500, 10, "1", "Kept")});
    script_->answer(dialogs::OK);
    openSheet(705);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    EXPECT_THAT(script_->prompts(),
                ElementsAre(IsMessage({.text = LoadTitleString(2342) + "\n\r" + LoadTitleString(2343),
                                       .title = LoadTitleString(2344),
                                       .style = dialogs::OKOnly | dialogs::Information})));
    // Were a save possible here, it would write a list of no rows and wipe the entry that the next
    // check expects to find.
    EXPECT_FALSE(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));
    EXPECT_EQ(records("SELECT name FROM 705"), (std::vector<Texts>{{"Kept"}}));
}

TEST_F(SpeedDialSheetTest, PrintedToAFileWithoutTheSystemRecordItHasNoDataAndNoMessage)
{
    HeadlessHost printHost(SheetHostKind::PrintToFile);
    // DrawSheet gets no host argument and draws on the one this global points to, so the print
    // host has to be set first.
    gobjSheetHost = &printHost;
    DrawSheet(705, 0, 0);
    // The print host is local to this test, so the global must point back to the window before it
    // goes out of scope.
    gobjSheetHost = &window();
    // A print to a file has no user to answer a message, so the missing record is reported through
    // this flag and the prompts stay empty.
    EXPECT_TRUE(printHost.NoData());
    EXPECT_EQ(printHost.grdForm().Rows(), printHost.grdForm().FixedRows());
    EXPECT_TRUE(script_->prompts().empty());
}

}  // namespace
