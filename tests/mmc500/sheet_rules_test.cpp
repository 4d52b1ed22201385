// Rules of single sheets of MMC 500-515 beyond the round trips: the clock of the date and time
// sheet, read once a fill and once a save; the week table by day; the compacted entry lists
// with the default entry in the group selector; the hidden fourth tone of country 13; and the
// records that a save leaves alone because its sheet does not show them.

#include "edited_sheets.h"

#include "grid/grid_model.h"
#include "sheets/mmc500/pc_clock.h"
#include "shellstate/shell_globals.h"

namespace {

using Mmc500RulesTest = EditedSheetsTest;

// ---- MMC 505 ----------------------------------------------------------------------------------

TEST_F(Mmc500RulesTest, AnEmptyDateAndTimeTableShowsThePcClockOnASaturdayAsCode6)
{
    // Must come before the opening, as SetUp has put the clock on Sunday. The month shows as 03
    // because the clock's values are padded, where a stored month of 1 shows as 1.
    setClock(kSaturdayNight);
    openSheet(505);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"Year", "2009"}, {"Month", "03"}, {"Day", "14"},
                                              {"Day of Week", "Saturday"}, {"Hour", "23"}, {"Min.", "59"}}));
}

// A clock that moves on a minute at every reading: a fill or a save that read it per row would
// mix the day before midnight with the day after.
TEST_F(Mmc500RulesTest, TheClockIsReadOnceForAFillAndOnceForASave)
{
    QDateTime now(QDate(2009, 12, 31), QTime(23, 59));
    // The clock holds the local by reference, so that the test can set it again before the save.
    // The first reading gives 31 December 2009, 23:59, and a second would give 1 January 2010,
    // 0:00.
    SetPcClock([&now] {
        const QDateTime reading = now;
        now = now.addSecs(60);
        return reading;
    });
    openSheet(505);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"Year", "2009"}, {"Month", "12"}, {"Day", "31"},
                                              {"Day of Week", "Thursday"}, {"Hour", "23"}, {"Min.", "59"}}));
    // The fill has moved the clock on. Set again, it must be read first by the save: one earlier
    // reading by the editing rules would turn the stored year to 11 and the hour to 0.
    now = QDateTime(QDate(2010, 12, 31), QTime(23, 59));
    editThroughRules({{1, 1, ""}, {2, 1, ""}, {3, 1, ""}, {4, 1, ""}, {5, 1, ""}, {6, 1, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 505"), std::vector<Texts>({{"10", "12", "31", "5", "23", "59"}}));
}

TEST_F(Mmc500RulesTest, SavingTheDateAndTimeLeavesOneRecord)
{
    store({{"505", {{"year", 1}, {"month", 1}, {"day", 1}, {"weekday", 1}, {"hour", 1}, {"minute", 1}}},
           {"505", {{"year", 2}, {"month", 2}, {"day", 2}, {"weekday", 2}, {"hour", 2}, {"minute", 2}}}});
    openSheet(505);
    // The sheet shows the first of the two records, and the save replaces both by the one on the
    // sheet.
    EXPECT_EQ(grid().TextMatrix(1, 1), "2001");
    editThroughRules({{2, 1, "7"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 505"), std::vector<Texts>({{"1", "7", "1", "1", "1", "1"}}));
}

// ---- MMC 507 ----------------------------------------------------------------------------------

TEST_F(Mmc500RulesTest, TheWeekTableShowsAFieldPerCellRowAfterRowAndSavesPairs)
{
    std::vector<std::pair<QString, db::Value>> tuesday = {{"tenant_no", 0}, {"week_no", 2}};
    // Fields 1 to 8 hold their own number, so a cell's text names the field behind it; 9 to 16 are
    // unset.
    for (int field = 1; field <= 16; ++field)
        tuesday.push_back({"value" + QString::number(field), field <= 8 ? db::Value(field) : db::Value(255)});
    store({{"507", tuesday}, {"507", {{"tenant_no", 0}, {"week_no", 3}, {"value1", 6}}}});
    openSheet(507, 0, 2);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"0", "1", "2", "3", "4"}, {"1", "5", "6", "7", "8"},
                                              {"2", "", "", "", ""}, {"3", "", "", "", ""}}));
    // Row r, column c is value 4(r - 1) + c, and neighbours form a pair. Clearing value2 also
    // drops value1, the pair 22 and 0 stands since 0 is a value, and 23 in value11 without value12
    // stores 255 twice.
    editThroughRules({{1, 2, ""}, {3, 1, "22"}, {3, 2, "0"}, {3, 3, "23"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 507 WHERE week_no = 2"),
              std::vector<Texts>({{"0", "2", "255", "255", "3", "4", "5", "6", "7", "8", "22", "0", "255", "255",
                                   "255", "255", "255", "255"}}));
    EXPECT_EQ(records("SELECT value1 FROM 507 WHERE week_no = 3"), std::vector<Texts>({{"6"}}));
}

TEST_F(Mmc500RulesTest, ADayWithoutARecordShowsEmptyCellsAndGetsOne)
{
    openSheet(507, 1, 6);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"0", "", "", "", ""}, {"1", "", "", "", ""},
                                              {"2", "", "", "", ""}, {"3", "", "", "", ""}}));
    // Row 2, columns 3 and 4 are value7 and value8.
    editThroughRules({{2, 3, "17"}, {2, 4, "30"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT tenant_no, week_no, value5, value6, value7, value8 FROM 507"),
              std::vector<Texts>({{"1", "6", "255", "255", "17", "30"}}));
}

// ---- MMC 512 ----------------------------------------------------------------------------------

std::vector<StoredRecord> Entries512(int tenant, std::vector<std::vector<int>> entries)
{
    std::vector<StoredRecord> records;
    for (const std::vector<int>& e : entries)
        records.push_back({"512", {{"tenant_no", tenant}, {"entry_no", e[0]}, {"digit", e[1]}, {"length", e[2]}}});
    return records;
}

// Entry 200 is the header: its digit plus one is the selector, so 3 shows as 4. An unset 255 and
// an absent record both give 1. Entries 0 to 5 fill rows 1 to 6.
TEST_F(Mmc500RulesTest, TheHeaderRecordGivesTheGroupSelectorItsNumber)
{
    store(Entries512(0, {{0, 9, 4}, {1, 8, 255}, {200, 3, 255}}));
    store(Entries512(1, {{200, 255, 255}}));
    openSheet(512);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"1", "9", "4"}, {"2", "8", ""}, {"3", "", ""}, {"4", "", ""},
                                              {"5", "", ""}, {"6", "", ""}}));
    EXPECT_EQ(window().cboGroup().Text(), "4");
    openSheet(512, 1);
    EXPECT_EQ(window().cboGroup().Text(), "1");
    gdbWork->execute("DELETE * FROM 512");
    openSheet(512);
    EXPECT_EQ(window().cboGroup().Text(), "1");
}

TEST_F(Mmc500RulesTest, TheCompleteEntriesMoveUpAndTheHeaderTakesTheSelector)
{
    store(Entries512(0, {{0, 1, 1}, {3, 4, 4}, {50, 7, 7}, {200, 0, 255}}));
    store(Entries512(1, {{0, 5, 5}, {200, 2, 255}}));
    openSheet(512);
    // Row 1 is complete, row 2 lacks a length, row 3 is complete and row 4 is emptied. The save
    // therefore writes rows 1 and 3 as entries 0 and 1 and fills entries 2 to 5 with 255.
    editThroughRules({{1, 1, "1"}, {1, 2, "2"}, {2, 1, "3"}, {3, 1, "5"}, {3, 2, "6"}, {4, 1, ""}, {4, 2, ""}});
    window().cboGroup().setText("3");
    ASSERT_TRUE(save());
    // Entry 50 lies outside the six rows and stays, and the selector's 3 goes to entry 200 as 2.
    EXPECT_EQ(records("SELECT entry_no, digit, length FROM 512 WHERE tenant_no = 0 ORDER BY entry_no"),
              std::vector<Texts>({{"0", "1", "2"}, {"1", "5", "6"}, {"2", "255", "255"}, {"3", "255", "255"},
                                  {"4", "255", "255"}, {"5", "255", "255"}, {"50", "7", "7"}, {"200", "2", "255"}}));
    EXPECT_EQ(records("SELECT entry_no, digit, length FROM 512 WHERE tenant_no = 1 ORDER BY entry_no"),
              std::vector<Texts>({{"0", "5", "5"}, {"200", "2", "255"}}));
}

// ---- MMC 514 ----------------------------------------------------------------------------------

TEST_F(Mmc500RulesTest, Country13HidesTheFourthToneOnly)
{
    // The country is a global that outlives the test, so it is put back at the end.
    const std::uint8_t country = gnCountry;
    for (const int shownCountry : {1, 13}) {
        gnCountry = std::uint8_t(shownCountry);
        openSheet(514);
        // Height 0 hides a row but keeps it in the grid, so the tone after it keeps its row
        // number. Row 4 is tone 3.
        for (int row = 1; row < grid().Rows(); ++row)
            EXPECT_EQ(grid().RowHeight(row) == 0, shownCountry == 13 && row == 4) << "country " << shownCountry << " row " << row;
    }
    gnCountry = country;
}

TEST_F(Mmc500RulesTest, ToneStationsReplaceOnlyTheTonesTheSheetShows)
{
    store({{"514", {{"tenant_no", 0}, {"tone_no", 0}, {"port", 13}}},
           {"514", {{"tenant_no", 0}, {"tone_no", 9}, {"port", 10}}},
           {"514", {{"tenant_no", 1}, {"tone_no", 0}, {"port", 12}}}});
    openSheet(514);
    EXPECT_EQ(grid().TextMatrix(1, 1), "204");
    editThroughRules({{1, 1, "299"}});
    ASSERT_TRUE(save());
    // Tone 9 has no row on the sheet and port 12 is the other tenant's; both must outlast a save
    // that replaces the shown tones.
    EXPECT_EQ(records("SELECT * FROM 514 WHERE tone_no = 0 OR tone_no = 9 ORDER BY tenant_no, tone_no"),
              std::vector<Texts>({{"0", "0", "14"}, {"0", "9", "10"}, {"1", "0", "12"}}));
}

// ---- MMC 515 ----------------------------------------------------------------------------------

TEST_F(Mmc500RulesTest, DatedEntriesWithAnEmptyCellAreDroppedAndTheRestMoveUp)
{
    store({{"515", {{"entry", 0}, {"year", 10}, {"month", 1}, {"day", 1}, {"hour", 0}, {"minute", 0}}},
           {"515", {{"entry", 1}, {"year", 255}, {"month", 5}, {"day", 1}, {"hour", 9}, {"minute", 0}}},
           {"515", {{"entry", 2}, {"year", 11}, {"month", 12}, {"day", 24}, {"hour", 12}, {"minute", 30}}},
           {"515", {{"entry", 40}, {"year", 12}, {"month", 1}, {"day", 1}, {"hour", 1}, {"minute", 1}}}});
    openSheet(515);
    const std::vector<Texts> rows = dataRows();
    // Asserted, since the rows below are taken by index.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], Texts({"0", "2010", "1", "1", "0", "0"}));
    EXPECT_EQ(rows[1], Texts({"1", "", "5", "1", "9", "0"}));
    EXPECT_EQ(rows[2], Texts({"2", "2011", "12", "24", "12", "30"}));
    EXPECT_EQ(rows[3], Texts({"3", "", "", "", "", ""}));
    // Row 4 is entry 3. Entry 1 has no year and is dropped, so entry 2 is stored as 1 and the new
    // one as 2. Entry 0 stays although its hour and minute are 0, which is a value.
    editThroughRules({{4, 1, "2012"}, {4, 2, "3"}, {4, 3, "8"}, {4, 4, "7"}, {4, 5, "15"}});
    ASSERT_TRUE(save());
    std::vector<Texts> expected = {{"0", "10", "1", "1", "0", "0"}, {"1", "11", "12", "24", "12", "30"},
                                   {"2", "12", "3", "8", "7", "15"}};
    // The freed places up to entry 9, the last of the ten rows, are written with 255; entry 40 is
    // beyond the sheet and keeps its record.
    for (int entry = 3; entry < 10; ++entry)
        expected.push_back({QString::number(entry), "255", "255", "255", "255", "255"});
    expected.push_back({"40", "12", "1", "1", "1", "1"});
    EXPECT_EQ(records("SELECT * FROM 515 ORDER BY entry"), expected);
}

}  // namespace
