// The entry lists of one station (MMC 105, 117, 118): the station comes from the group
// selector, the rows are entries, and a save replaces that station's records of the shown
// entries.

#include "sheets_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/station_rows.h"
#include "shellstate/shell_globals.h"

namespace {

// The row expected for an entry that holds nothing: its number in column 0 and an empty text in
// each further column, so EmptyEntry(1, 4) is {"1", "", "", ""}.
Texts EmptyEntry(int shown, int columns)
{
    Texts texts{QString::number(shown)};
    for (int c = 1; c < columns; ++c)
        texts << QString();
    return texts;
}

using EntryListTest = SheetsTest;

// Station 201 is port 10 and has 3 blocks in 606, which makes 3 * 10 = 30 rows numbered from 0.
// The save writes all 30 entries, edited or not, and gives each the count 30.
TEST_F(EntryListTest, SpeedDialShowsTenEntriesPerBlockAndSavesEveryRow)
{
    // Entries 0 and 29 sit at the two ends of the shown range, so the rows between them have no
    // record. Entry 35 lies past the 30 rows and the last record belongs to port 11; the save must
    // reach neither.
    store({{"606", {{"port_no", 10}, {"blocks", 3}}},
           {"105", {{"port_no", 10}, {"entry_cnt", 30}, {"spd_no", 0}, {"name", " Home "}, {"dest_port", 12}, {"dial_no", "0123"}}},
           {"105", {{"port_no", 10}, {"entry_cnt", 30}, {"spd_no", 29}, {"name", "Last"}, {"dest_port", -32768}, {"dial_no", ""}}},
           {"105", {{"port_no", 10}, {"entry_cnt", 40}, {"spd_no", 35}, {"name", "stale"}}},
           {"105", {{"port_no", 11}, {"entry_cnt", 10}, {"spd_no", 0}, {"name", "other one"}}}});
    open(105);
    ASSERT_EQ(window().cboGroup().List(0), "201");

    const auto shown = dataRows();
    ASSERT_EQ(shown.size(), 30u);
    // Blanks around a text are dropped, and a port shows as the station number that carries it: 12
    // reads 203.
    EXPECT_EQ(shown[0], Texts({"0", "Home", "203", "0123"}));
    EXPECT_EQ(shown[1], EmptyEntry(1, 4));
    // A dest_port of -32768 means no destination and shows as an empty cell.
    EXPECT_EQ(shown[29], Texts({"29", "Last", "", ""}));

    // An edit is row, column, text. Row 0 holds the titles, so row 2 is entry 1, and 202 has to
    // come back as port 11.
    edit({{2, 1, "Office"}, {2, 2, "202"}, {2, 3, "  555 "}});
    ASSERT_TRUE(save());

    const auto saved = records("SELECT * FROM 105 WHERE port_no = 10 ORDER BY spd_no");
    // The 30 shown entries and the untouched entry 35.
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(saved[0], Texts({"10", "30", "0", "Home", "12", "0123"}));
    EXPECT_EQ(saved[1], Texts({"10", "30", "1", "Office", "11", "555"}));
    // Entry 2 had no record and was not edited, yet the save gives it one: the empty station cell
    // becomes -32768 and the empty number an empty text, not Null.
    EXPECT_EQ(saved[2], Texts({"10", "30", "2", "", "-32768", ""}));
    EXPECT_EQ(saved[29], Texts({"10", "30", "29", "Last", "-32768", ""}));
    // A Null field reads as "~" in these lists. The entry keeps its Null number and its own count
    // of 40, which shows that it was not rewritten.
    EXPECT_EQ(saved[30], Texts({"10", "40", "35", "stale", "-32768", "~"}));
    EXPECT_EQ(records("SELECT name FROM 105 WHERE port_no = 11"), std::vector<Texts>({{"other one"}}));
}

// Zero, -32768 and Null in blocks all have to count as no entries: a message, no rows and no save.
// Station 202 with 1 block is opened in the same pass to show that the save button comes back.
TEST_F(EntryListTest, SpeedDialOfAStationWithoutBlocksIsAnEmptySheet)
{
    for (const db::Value blocks : {db::Value(0), db::Value(-32768), db::Value()}) {
        // Clears the block records of the pass before, which would otherwise stand beside the new
        // ones for ports 10 and 11.
        gdbWork->execute("DELETE * FROM 606");
        store({{"606", {{"port_no", 10}, {"blocks", blocks}}}, {"606", {{"port_no", 11}, {"blocks", 1}}}});
        // The answer is queued before the open, because the message appears while the sheet is
        // being opened.
        script_->answer(dialogs::OK);
        open(105);
        EXPECT_EQ(grid().Rows(), grid().FixedRows());
        EXPECT_FALSE(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));

        script_->answer(dialogs::OK);   // reopened on the empty station first
        open(105, 0, 1);                // then station 202
        // One block gives ten rows.
        EXPECT_EQ(grid().Rows(), grid().FixedRows() + 10);
        EXPECT_TRUE(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));
    }
    // Two opens on the empty station in each of three passes; station 202 adds no message of its
    // own.
    ASSERT_EQ(script_->prompts().size(), 6u);
    EXPECT_EQ(script_->prompts()[0].title, "Information");
}

// The sheet numbers its ten messages 1 to 10 while msg_no runs from 0 to 9, so the shown number is
// msg_no + 1.
TEST_F(EntryListTest, TextMessagesNumberFromOneAndStoreFromZero)
{
    // Status 1 in 611 puts ports 10 and 12 in the selector, and status 0 leaves port 11 out. Index
    // 1 is therefore 203, port 12. Its message 12 lies past the ten rows.
    store({{"611", {{"port_no", 10}, {"status", 1}}},
           {"611", {{"port_no", 11}, {"status", 0}}},
           {"611", {{"port_no", 12}, {"status", 1}}},
           {"117", {{"port_no", 12}, {"msg_no", 0}, {"message", "Hello "}}},
           {"117", {{"port_no", 12}, {"msg_no", 12}, {"message", "no row shows me"}}},
           {"117", {{"port_no", 10}, {"msg_no", 0}, {"message", "other station"}}}});
    open(117, 0, 1);
    ASSERT_EQ(window().cboGroup().items(), QStringList({"201", "203"}));

    std::vector<Texts> expected;
    // Message 0 is the one stored message within the range, so it fills the row numbered 1.
    for (int n = 1; n <= 10; ++n)
        expected.push_back({QString::number(n), n == 1 ? "Hello" : ""});
    EXPECT_EQ(dataRows(), expected);

    // Row 3 shows number 3 and is stored as msg_no 2.
    edit({{3, 1, " Third "}});
    ASSERT_TRUE(save());
    std::vector<Texts> saved;
    for (int n = 0; n < 10; ++n)
        saved.push_back({"12", QString::number(n), n == 0 ? "Hello" : n == 2 ? "Third" : ""});
    // The ten rows are written with msg_no 0 to 9, and message 12 sorts after them, still with its
    // old text.
    saved.push_back({"12", "12", "no row shows me"});
    EXPECT_EQ(records("SELECT port_no, msg_no, message FROM 117 WHERE port_no = 12 ORDER BY msg_no"), saved);
    EXPECT_EQ(records("SELECT message FROM 117 WHERE port_no = 10"), std::vector<Texts>({{"other station"}}));
}

// A member is a port with an outside number beside it. Where the port is a station, the number is
// not shown, and since the save writes what the cells hold, it is stored empty afterwards.
TEST_F(EntryListTest, ConferenceGroupsHideTheOutsideNumberOfAStationMember)
{
    store({{"612", {{"port_no", 10}, {"status", 1}}},
           {"612", {{"port_no", 12}, {"status", 1}}},
           {"118", {{"port_no", 10}, {"grp_no", 0}, {"name", "Sales"},
                    {"member1_port", 11}, {"member1_no", "555"},      // a station: its number hides
                    {"member2_port", -32768}, {"member2_no", "0123"}, // no member: the number shows
                    {"member3_port", 14}, {"member3_no", "777"},      // not a station type
                    {"member4_port", 99}, {"member4_no", db::Value()}}}});
    open(118);

    // Group 0 has each kind of member: 555 is hidden behind station 202, 0123 stands alone, 299
    // keeps its 777 because port 14 is not a station type, and port 99, which has no number in the
    // plan, shows nothing.
    std::vector<Texts> expected = {{"0", "Sales", "202", "", "", "0123", "299", "777", "", ""}};
    for (int group = 1; group <= 4; ++group)
        expected.push_back(EmptyEntry(group, 10));
    EXPECT_EQ(dataRows(), expected);

    // Row 2 is group 1. The plan has no 999, so that member is stored as -32768 with its outside
    // number 4444 kept; on this sheet an unknown member does not make the save fail.
    edit({{2, 1, "Support"}, {2, 2, "203"}, {2, 4, "999"}, {2, 5, "4444"}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT * FROM 118 WHERE port_no = 10 ORDER BY grp_no");
    ASSERT_EQ(saved.size(), 5u);
    // Saving changes group 0 although none of its cells was edited: the hidden 555 becomes an
    // empty text and port 99 becomes -32768.
    EXPECT_EQ(saved[0], Texts({"10", "0", "0", "Sales", "11", "", "-32768", "0123", "14", "777", "-32768", ""}));
    EXPECT_EQ(saved[1], Texts({"10", "1", "0", "Support", "12", "", "-32768", "4444", "-32768", "", "-32768", ""}));
    // A group without a record gets one too, with an empty name and no members.
    EXPECT_EQ(saved[4], Texts({"10", "4", "0", "", "-32768", "", "-32768", "", "-32768", "", "-32768", ""}));
}

// Both stations own a group 0, so only port_no tells the two records apart. Index 1 picks port 12,
// and the load and the save must both stay with it.
TEST_F(EntryListTest, AnotherStationShowsAndSavesOnlyItsOwnRecords)
{
    store({{"612", {{"port_no", 10}, {"status", 1}}},
           {"612", {{"port_no", 12}, {"status", 1}}},
           {"118", {{"port_no", 10}, {"grp_no", 0}, {"name", "first"}}},
           {"118", {{"port_no", 12}, {"grp_no", 0}, {"name", "second"}}}});
    open(118, 0, 1);
    EXPECT_EQ(grid().TextMatrix(1, 1), "second");
    edit({{1, 1, "changed"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, grp_no, name FROM 118 WHERE grp_no = 0 ORDER BY port_no"),
              std::vector<Texts>({{"10", "0", "first"}, {"12", "0", "changed"}}));
}

// 117 and 118 list the stations given their feature (611, 612) as the file holds them at each
// open: after a save of the feature's sheet, another program's change of the plan, for the
// other tenant.
TEST_F(EntryListTest, EachOpenListsTheStationsGivenTheFeatureThen)
{
    for (const auto& [mmc, feature] : {std::pair{117, 611}, std::pair{118, 612}}) {
        SCOPED_TRACE(mmc);
        // The pass before renumbered port 11 to 209; this puts 202 back before the next sheet is
        // tried.
        setPlan(kFixturePlan);
        store({{QString::number(feature), {{"port_no", 10}, {"status", 1}}}});
        open(mmc);
        EXPECT_EQ(window().cboGroup().items(), QStringList({"201"}));

        // Port 11 is assigned through the feature's own sheet and not by a stored record, so the
        // selector is tested against what that save really writes.
        open(feature);
        ASSERT_EQ(row(2).mid(0, 2), QStringList({"11", "202"}));
        edit({{2, 2, "Assigned"}});
        ASSERT_TRUE(save());
        open(mmc);
        EXPECT_EQ(window().cboGroup().items(), QStringList({"201", "202"}));

        // A second connection to the same file stands for the other program; the next open has to
        // read the new number from the file.
        db::Database::open(gdbWork->path())->execute("UPDATE 724 SET tenant1_no = '209' WHERE port_no = 11");
        open(mmc);
        EXPECT_EQ(window().cboGroup().items(), QStringList({"201", "209"}));

        // Tenant index 1 is the second tenant, where port 10 is numbered 301. Port 11 has the
        // feature too but no number there, so it is not listed.
        FillGroupCombo(std::int16_t(mmc), 1, 0);   // as the tenant selector refills it
        EXPECT_EQ(window().cboGroup().items(), QStringList({"301"}));
    }
}

}  // namespace
