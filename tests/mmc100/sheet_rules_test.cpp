// Rules of single sheets beyond the round trips: hidden columns, the two-digit column, the
// message sources, the default passcode, tenants and the frame around MMCs without a case.

#include "sheets_fixture.h"

#include "core/settings.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"

namespace {

using SheetRulesTest = SheetsTest;

// A hidden column is one with width 0. The tone columns 3 and 4 go together and show only for
// country 1, while column 5 depends on version too: country 2 shows it at version 105 and hides it
// at 175. Column 2 must stay visible in every case.
TEST_F(SheetRulesTest, ToneColumnsHideByCountryAndVersion)
{
    struct Case {
        int country;
        int version;
        bool hide3And4;
        bool hide5;
    };
    const Case cases[] = {
        {1, 175, false, true},   // USA
        {0, 175, true, false},   // Korea from 1.11
        {0, 108, true, true},
        {2, 105, true, false},   // before 1.07
        {3, 175, true, false},   // Australia
        {2, 175, true, true},
    };
    for (const Case& c : cases) {
        // Both globals must be set before open(), which lays the sheet out afresh for each case.
        gnCountry = std::uint8_t(c.country);
        gnDbVersion = std::int16_t(c.version);
        open(119);
        EXPECT_EQ(grid().ColWidth(3) == 0, c.hide3And4) << c.country << " " << c.version;
        EXPECT_EQ(grid().ColWidth(4) == 0, c.hide3And4) << c.country << " " << c.version;
        EXPECT_EQ(grid().ColWidth(5) == 0, c.hide5) << c.country << " " << c.version;
        EXPECT_NE(grid().ColWidth(2), 0);
    }
}

// Typed 0 is out of range and becomes 1, so a stored 0 can only come from the text "No Limit".
// "05" is stored as the number 5.
TEST_F(SheetRulesTest, DisplayTimeStoresOneForAnythingButANumberFrom1To99)
{
    // With a single station in the plan the query returns one record, so each case can compare
    // against one value.
    setPlan({{10, kKeyset, "201"}});
    const std::pair<QString, QString> cases[] = {
        {"0", "1"}, {"100", "1"}, {"abc", "1"}, {"", "1"}, {"05", "5"}, {"99", "99"}, {"No Limit", "0"},
    };
    for (const auto& [text, stored] : cases) {
        open(120);
        edit({{1, 7, text}});
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT display_time FROM 120"), std::vector<Texts>({{stored}})) << text.toStdString();
    }
    // This relies on "No Limit" being the last case above: its 0 is still stored and must come
    // back as the text.
    open(120);
    EXPECT_EQ(grid().TextMatrix(1, 7), "No Limit");
}

// Tenant index 1 has a blank record for message 3, so port 10 shows the default text. It has no
// record for message 4, so port 12 shows "Out of Office" and not "Default four". Port 15 has no
// record in table 115 and stays empty.
TEST_F(SheetRulesTest, ProgrammedMessagesComeFromTheTenantsOwnRecords)
{
    // The delivered defaults go first, so that the two rows added below are the only ones for 715.
    gdbSheetInfo->execute("DELETE * FROM item_default WHERE mmc_no = 715");
    for (const auto& [id, text] : {std::pair{3, "Default three"}, std::pair{4, "Default four"}}) {
        addRow(*gdbSheetInfo, "item_default",
               {{"mmc_no", 715}, {"text_id", id}, {"english", text}, {"country", allCountries()},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    }
    store({{"715", {{"tenant_no", 0}, {"msg_no", 2}, {"message", "tenant one's"}}},
           {"715", {{"tenant_no", 1}, {"msg_no", 3}, {"message", "  "}}},
           {"115", {{"port_no", 10}, {"msg_no", 3}}},
           {"115", {{"port_no", 12}, {"msg_no", 4}}},
           {"115", {{"port_no", 13}, {"msg_no", 0}}}});
    open(115, 1);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"10", "301", "3", "Default three"},
                                              {"12", "303", "4", "Out of Office"},
                                              {"13", "404", "0", "Cancel PGM MSG"},
                                              {"15", "305", "", ""}}));
}

// The message number picks the field its text is kept in: 16 reads msg16, 17 reads msg17. A save
// may write only the field of the number now chosen.
TEST_F(SheetRulesTest, AnOwnMessageLeavesTheOtherTextsAsTheyWere)
{
    setPlan({{10, kKeyset, "201"}});
    store({{"115", {{"port_no", 10}, {"msg_no", 16}, {"msg16", "sixteen"}, {"msg17", "seventeen"},
                    {"msg18", "eighteen"}}}});
    open(115);
    // The station stands in row 2 of this sheet, not in row 1, so the edits below address row 2.
    EXPECT_EQ(row(2), Texts({"10", "201", "16", "sixteen"}));
    edit({{2, 2, "17"}, {2, 3, "changed"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT msg_no, msg16, msg17, msg18, msg19 FROM 115"),
              std::vector<Texts>({{"17", "sixteen", "changed", "eighteen", "~"}}));

    open(115);
    EXPECT_EQ(row(2), Texts({"10", "201", "17", "changed"}));
    // Number 5 carries a fixed text, so the text typed beside it is dropped and the own texts
    // already stored stay as they were.
    edit({{2, 2, "5"}, {2, 3, "not kept"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT msg_no, msg16, msg17, msg18, msg19 FROM 115"),
              std::vector<Texts>({{"5", "sixteen", "changed", "eighteen", "~"}}));
}

// A setting of exactly four digits is used as it is, "0000" included. An empty, longer or partly
// non-digit setting gives 6095.
TEST_F(SheetRulesTest, ResetPasscodeComesFromTheSettings)
{
    setPlan({{10, kKeyset, "201"}});
    const std::pair<QString, QString> cases[] = {
        {"1234", "1234"}, {"", "6095"}, {"12a4", "6095"}, {"12345", "6095"}, {"0000", "0000"},
    };
    for (const auto& [setting, stored] : cases) {
        settings::set("OPTION", "DEFAULT_PASSCODE", setting);
        open(101);
        edit({{1, 2, "Reset"}});
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT * FROM 101"), std::vector<Texts>({{"10", stored}})) << setting.toStdString();
    }
    // The record of the last case is still stored here. The row opens as "Keep" again, and saving
    // it so leaves the table empty: only rows set to "Reset" get a record.
    open(101);
    EXPECT_EQ(grid().TextMatrix(1, 2), "Keep");
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 101").empty());
}

TEST_F(SheetRulesTest, TheSecondTenantShowsAndSavesItsOwnStations)
{
    // Port 11 has no number for the second tenant, so its row is not shown and its lock code 1
    // must survive the save.
    store({{"103", {{"port_no", 11}, {"lock_code", 1}}}});
    open(103, 1);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"10", "301", "Unlocked"}, {"12", "303", "Unlocked"},
                                              {"13", "404", "Unlocked"}, {"15", "305", "Unlocked"}}));
    // Row 4 is port 15, stored as 2. The untouched rows get records as well, with code 0.
    edit({{4, 2, "All Locked"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 103 ORDER BY port_no"),
              std::vector<Texts>({{"10", "0"}, {"11", "1"}, {"12", "0"}, {"13", "0"}, {"15", "2"}}));
}

TEST_F(SheetRulesTest, ATenantWithoutStationsShowsNoRowsAndSavesNothing)
{
    setPlan({{14, kMusic, "299"}});
    // The answer has to be queued before open(), because a prompt without one fails the test.
    script_->answer(dialogs::OK);
    open(111);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 111").empty());
}

TEST_F(SheetRulesTest, AnMmcWithoutACaseOpensItsTableAndChangesNothing)
{
    db::TableDef table;
    table.name = "113";
    table.fields = {db::FieldDef{"port_no", db::FieldType::Integer}};
    gdbWork->createTable(table);
    store({{"113", {{"port_no", 7}}}});
    grid().setRows(2);
    grid().setCols(2);
    grid().setTextMatrix(1, 1, "as laid out");

    // FillSheet and SaveSheet are called directly, since open() would draw a layout over the grid
    // prepared above.
    FillSheet(113, 0, 0);
    EXPECT_EQ(grid().TextMatrix(1, 1), "as laid out");
    EXPECT_TRUE(SaveSheet(113, 0, 0));
    EXPECT_EQ(records("SELECT * FROM 113"), std::vector<Texts>({{"7"}}));
    EXPECT_TRUE(script_->prompts().empty());
}

}  // namespace
