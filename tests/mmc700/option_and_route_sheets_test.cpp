// The tenant options, number and rate lists, entry, slot and code tables, routes and plans and
// the station and group numbers of MMC 725, 726 and 728-735: fill -> cells -> edit through the
// editing rules -> save -> records -> fill again, on the built definitions and the fixture plan
// (tenant 1: 201-203 keysets on ports 10-12, 204 a single-line station on port 13, 299 music on
// port 14; tenant 2: 301, 303, 404 on ports 10, 12, 13 and 305 on port 15).

#include "edited_round_trip.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A default-built value, which the cases use as the database NULL of a stored column. It differs
// from kNone, which is a real number in the record.
const db::Value kNull;
// The lowest 16-bit number, held by number and destination columns that have no value; their cells
// show blank. In the cases for 729 both this and NULL show as an empty cell, and a save writes
// this number back for either.
constexpr int kNone = -32768;

// Builds a record of table 725 from just the columns a case cares about. Row n of the sheet shows
// the column numbered n, so option14 is edited in row 14 and text12 in row 12.
StoredRecord Options(int tenant, FieldValues values)
{
    // The parameter is a copy, so adding the key here leaves the caller's list as it was.
    values.insert(values.begin(), {"tenant_no", tenant});
    return {"725", values};
}

// Table and entry count from 0 while the sheet's rows count from 1. What the destination means
// depends on the kind: with kind 1 it is a port, so 10 shows as station 201, and with kind 6 it is
// a number counted from 0, so 4 shows as P5.
StoredRecord Entry732(int tenant, int table, int entry, const char* digits, db::Value kind, db::Value destination)
{
    return {"732", {{"tenant_no", tenant}, {"table_no", table}, {"entry_no", entry}, {"digits", digits}, {"kind", kind},
                    {"destination", destination}}};
}

// Plans count from 0 and sheet 733 has two heading rows, so plan 0 is grid row 2 and plan 1 is
// grid row 3. Columns left out of the values are not part of the record.
StoredRecord Plan(int tenant, int plan, FieldValues values)
{
    // Both keys go in together ahead of the values, as a plan is found by tenant and plan number.
    values.insert(values.begin(), {{"tenant_no", tenant}, {"plan_no", plan}});
    return {"733", values};
}

// Column c of sheet 733 for a plan without a record: the column defaults.
const Texts kPlanDefaults = {"1", "1", "16", "1", "5", "10", "3", "5", "4", "8", "None", "", "1", "None", "", "1",
                             "None", "", "1", "None", "", "0", "Tone", "1", "0", "1"};

// Each case gives its title, the sheet, the tenant counted from 0, the selector's choice (the
// table for 732), the stored records, the rows shown first, the edits as row, column and text,
// then the query, the records it must give after the save and the rows shown on reopening. The row
// lists may stop early: the first case names two rows although the sheet goes on to row 23. Edits
// use grid rows, so a sheet with one heading row starts at 1.
const EditedRoundTrip kCases[] = {
    {"725: a tenant without a record shows the defaults and a save adds its record", 725, 1, 0, {},
     {{"Night Service", "Off"}, {"Operator Group", "1"}},
     {},
     "SELECT tenant_no, option1, option2, text12, option14, option20 FROM 725",
     {{"1", "0", "1", "TENANT", "30", "0"}},
     {{"Night Service", "Off"}, {"Operator Group", "1"}}},

    {"725: row 20 at 3 shows code 13 and saves 3, a text not in the list 245", 725, 0, 0,
     {Options(0, {{"option20", 3}, {"option1", 1}})},
     {{"Night Service", "On"}},
     {{1, 1, "Whatever"}},
     "SELECT option1, option20 FROM 725",
     {{"255", "3"}},
     {{"Night Service", "Off"}}},

    {"725: numbers: 255 shows the default, a blank stores 255, 12 and letters store 12; the name "
     "emptied stores the empty text and shows the default", 725, 0, 0,
     {Options(0, {{"option2", 255}, {"option14", 7}, {"option21", 40}, {"text12", "Acme"}})},
     {},
     {{2, 1, "12ab"}, {14, 1, ""}, {12, 1, ""}},
     "SELECT option2, option14, option21, text12 FROM 725",
     {{"12", "255", "40", ""}},
     {{"Night Service", "Off"}, {"Operator Group", "12"}}},

    {"726: codes emptied store 0, a stored 255 shows the default, a character emptied the empty text", 726, 0, 0,
     {{"726", {{"tenant_no", 0}, {"code1", 1}, {"code2", 255}, {"char6", "5"}, {"pair17", "#1"}}}},
     {{"Display", "Caller Name", "On"}, {"Display", "Call Timer", "Off"}},
     {{1, 2, ""}, {6, 2, ""}, {7, 2, "*"}},
     "SELECT code1, code2, char6, char7, pair17 FROM 726",
     {{"0", "0", "", "*", "#1"}},
     {{"Display", "Caller Name", "Off"}}},

    {"728: rows 1 and 3 become entries 0 and 1; a name alone keeps an empty number; entries below "
     "the rows go", 728, 0, 0,
     {{"728", {{"entry_no", 0}, {"number", "0212345"}, {"name", "Office"}}},
      {"728", {{"entry_no", 1}, {"number", "0311"}, {"name", "Depot"}}},
      {"728", {{"entry_no", 250}, {"number", "999"}, {"name", "Far"}}}},
     {{"1", "0212345", "Office"}, {"2", "0311", "Depot"}, {"3", "", ""}},
     {{2, 1, ""}, {2, 2, ""}, {3, 2, "Lab"}},
     "SELECT * FROM 728 ORDER BY entry_no",
     {{"0", "0212345", "Office"}, {"1", "", "Lab"}},
     {{"1", "0212345", "Office"}, {"2", "", "Lab"}, {"3", "", ""}}},

    {"728: every row blank leaves the empty entry", 728, 0, 0,
     {{"728", {{"entry_no", 0}, {"number", "12"}, {"name", kNull}}}},
     {{"1", "12", ""}},
     {{1, 1, ""}},
     "SELECT * FROM 728",
     {{"0", "", ""}},
     {{"1", "", ""}}},

    {"729: the second tenant's rates; a blank stores -32768, a text that is no number 0, a blank row "
     "gets its record; the first tenant's rates stay", 729, 1, 0,
     {{"729", {{"tenant_no", 0}, {"rate", 0}, {"value2", 5}, {"value3", 60}, {"value4", 3}, {"value5", 90}}},
      {"729", {{"tenant_no", 1}, {"rate", 1}, {"value2", 7}, {"value3", kNone}, {"value4", kNull}, {"value5", 30}}}},
     {{"1", "", "", "", ""}, {"2", "7", "", "", "30"}},
     {{2, 1, "4"}, {2, 2, "abc"}, {3, 4, ""}},
     "SELECT * FROM 729 WHERE rate < 2 ORDER BY tenant_no, rate",
     {{"0", "0", "5", "60", "3", "90"}, {"1", "0", "4", "0", "-32768", "-32768"},
      {"1", "1", "7", "-32768", "-32768", "-32768"}},
     {{"1", "4", "0", "", ""}, {"2", "7", "", "", ""}}},

    {"730: rows 1 and 3 become entries 0 and 1, row 2's number is lost, a blank number stores 0; "
     "the other tenant stays", 730, 0, 0,
     {{"730", {{"entry_no", 0}, {"tenant_no", 0}, {"pattern", "9X"}, {"number", 2}}},
      {"730", {{"entry_no", 1}, {"tenant_no", 0}, {"pattern", "8Y"}, {"number", 255}}},
      {"730", {{"entry_no", 0}, {"tenant_no", 1}, {"pattern", "7Z"}, {"number", 0}}}},
     {{"1", "9X", "3"}, {"2", "8Y", ""}, {"3", "", ""}},
     {{2, 1, ""}, {2, 2, "5"}, {3, 1, "12E"}},
     "SELECT * FROM 730 ORDER BY tenant_no, entry_no",
     {{"0", "0", "9X", "2"}, {"1", "0", "12E", "0"}, {"0", "1", "7Z", "0"}},
     {{"1", "9X", "3"}, {"2", "12E", "1"}, {"3", "", ""}}},

    {"730: every pattern emptied leaves the placeholder, shown as an empty row", 730, 1, 0,
     {{"730", {{"entry_no", 0}, {"tenant_no", 1}, {"pattern", "7Z"}, {"number", 0}}}},
     {{"1", "7Z", "1"}},
     {{1, 1, ""}},
     "SELECT * FROM 730",
     {{"0", "1", "", "255"}},
     {{"1", "", ""}}},

    {"731: positions show counted from 1; a slot of 255 is not shown; only the rows turned to Yes "
     "are kept", 731, 0, 0,
     {{"731", {{"cabinet_no", 0}, {"slot_no", 3}}}, {"731", {{"cabinet_no", 1}, {"slot_no", 255}}},
      {"731", {{"cabinet_no", 0}, {"slot_no", 5}}}},
     {{"1", "4", "AA", "No"}, {"1", "6", "AA", "No"}},
     {{2, 3, "Yes"}},
     "SELECT * FROM 731",
     {{"0", "5"}},
     {{"1", "6", "AA", "No"}}},

    {"734: a tenant without records shows its label in the first code; 0 shows 1 and stores 0 "
     "again, a blank 255; a code moves into the first empty place on its left", 734, 0, 0,
     {{"734", {{"tenant_no", 0}, {"table_no", 1}, {"code1", 0}, {"code2", 255}, {"code3", 9}}}},
     {{"1", "1", "", "", "", "", "", "", ""}, {"2", "1", "", "10", "", "", "", "", ""}},
     {{3, 3, "5"}},
     "SELECT * FROM 734 WHERE table_no < 2 ORDER BY table_no",
     {{"0", "0", "0", "255", "255", "255", "255", "255", "255", "255"},
      {"0", "1", "0", "4", "255", "255", "255", "255", "255", "255"}},
     {{"1", "1", "", "", "", "", "", "", ""}, {"2", "1", "5", "", "", "", "", "", ""}}},

    {"732: rows 1, 3 and 4 become entries 0-2 of the chosen table; P5 stores 4; the letters store no "
     "value; another table stays", 732, 0, 2,
     {Entry732(0, 2, 0, "11", 1, 10), Entry732(0, 2, 1, "12", 2, 1), Entry732(0, 5, 0, "99", 14, 4660)},
     {{"1", "11", "Station", "201"}, {"2", "12", "Stn Group", ""}, {"3", "", "", ""}},
     {{2, 1, ""}, {3, 1, "13"}, {3, 3, "P5"}, {4, 1, "14"}, {4, 3, "C"}, {5, 1, "15"}, {5, 3, "B"}, {5, 2, "Code D"}},
     "SELECT * FROM 732 ORDER BY table_no, entry_no",
     {{"0", "2", "0", "11", "1", "10"}, {"0", "2", "1", "13", "6", "4"}, {"0", "2", "2", "14", "7", "-32768"},
      {"0", "2", "3", "15", "8", "-32768"}, {"0", "5", "0", "99", "14", "4660"}},
     {{"1", "11", "Station", "201"}, {"2", "13", "Program", "P5"}, {"3", "14", "Code C", "C"},
      {"4", "15", "Code D", "D"}, {"5", "", "", ""}}},

    {"732: a kind at the text of no selection stores kind 0 without a value; kind 255 shows both "
     "cells empty and saves back as kind 0; a typed station sets its kind", 732, 0, 0,
     {Entry732(0, 0, 0, "21", 255, 10), Entry732(0, 0, 1, "22", 1, 11)},
     {{"1", "21", "", ""}, {"2", "22", "Station", "202"}},
     {{2, 2, "None"}, {3, 1, "23"}, {3, 3, "203"}},
     "SELECT * FROM 732 ORDER BY entry_no",
     {{"0", "0", "0", "21", "0", "-32768"}, {"0", "0", "1", "22", "0", "-32768"},
      {"0", "0", "2", "23", "1", "12"}},
     {{"1", "21", "None", ""}, {"2", "22", "None", ""}, {"3", "23", "Station", "203"}}},

    {"732: every digit emptied leaves the placeholder, shown with code 0", 732, 1, 3,
     {Entry732(1, 3, 0, "31", 1, 10)},
     {{"1", "31", "Station", "301"}},
     {{1, 1, ""}},
     "SELECT * FROM 732",
     {{"1", "3", "0", "", "0", "-32768"}},
     {{"1", "", "None", ""}, {"2", "", "", ""}}},

    {"733: a plan without a record shows the column defaults and a save writes them", 733, 1, 0, {},
     {kPlanDefaults},
     {},
     "SELECT * FROM 733 WHERE plan_no = 0",
     {{"1", "0", "0", "15", "0", "4", "9", "2", "4", "3", "7", "0", "-32768", "0", "0", "-32768", "0",
       "0", "-32768", "0", "0", "-32768", "0", "0", "0", "0", "0"}},
     {kPlanDefaults}},
};

// Every entry of the table runs as a test of its own, so a new case needs just a new entry.
// googletest refuses repeated names within a suite, so the names made from the entries must
// differ.
INSTANTIATE_TEST_SUITE_P(Mmc725To735, EditedRoundTripTest, ::testing::ValuesIn(kCases), EditedRoundTripName);

// ---- MMC 725: the rows a country and system option 5 hide ------------------------------------

struct HiddenRowsCase {
    // Narrowed to eight bits when it is put into gnCountry, so a case must stay within 0 to 255.
    int country;
    // The cases use 0 and -1 for this setting.
    std::int16_t option5;
    // The list is exact: a checked row missing from it must be visible, so a row hidden by mistake
    // fails the test as well.
    std::vector<int> hidden;   // of rows 13 and 18-23
};

// The tests change two process-wide settings that other sheets' tests would otherwise inherit, so
// the fixture remembers their values and puts them back.
class TenantOptionRowsTest : public EditedSheetsTest, public ::testing::WithParamInterface<HiddenRowsCase> {
protected:
    // googletest calls this even when an ASSERT has left the test body early, so the settings are
    // restored after a failure too.
    void TearDown() override
    {
        gnCountry = country_;
        gbSystemOption5 = option5_;
        EditedSheetsTest::TearDown();
    }

private:
    // Read while the fixture object is built, which is before SetUp and the test body, so this is
    // the value from before the test touched it.
    std::uint8_t country_ = gnCountry;
    std::int16_t option5_ = gbSystemOption5;
};

// Hiding is a matter of display: the values in hidden rows must come through a save unchanged.
// With country 1 and option 5 at -1, rows 13, 18 and 22 are out of sight, yet their 1, 1 and 4 are
// still in the record afterwards.
TEST_P(TenantOptionRowsTest, RowsAreHiddenByCountryAndOptionAndStillSaved)
{
    const HiddenRowsCase& c = GetParam();
    // Both settings are in place before the sheet opens, because the row heights are checked
    // straight after opening.
    gnCountry = std::uint8_t(c.country);
    gbSystemOption5 = c.option5;
    store({Options(0, {{"option13", 1}, {"option18", 1}, {"option21", 9}, {"option22", 4}})});
    openSheet(725);
    for (const int row : {13, 18, 19, 20, 21, 22, 23}) {
        // A hidden row stays in the grid with height 0, so the numbers of the rows below it do not
        // shift.
        const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), row) != c.hidden.end();
        EXPECT_EQ(grid().RowHeight(row) == 0, hidden) << "row " << row;
    }
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT option13, option18, option21, option22 FROM 725"), (std::vector<Texts>{{"1", "1", "9", "4"}}));
}

// Rows 13 and 22 are hidden in the three cases with option 5 at -1 and visible in the one with 0;
// rows 20 and 21 are the other way round. Country 13 is the one case that leaves row 18 visible.
INSTANTIATE_TEST_SUITE_P(Mmc725, TenantOptionRowsTest,
                         ::testing::Values(HiddenRowsCase{0, 0, {18, 19, 20, 21}},
                                           HiddenRowsCase{1, -1, {13, 18, 22, 23}},
                                           HiddenRowsCase{13, -1, {13, 22}},
                                           HiddenRowsCase{5, -1, {13, 18, 19, 22}}));

// ---- MMC 733: the routes and the columns whose empty forms differ ---------------------------

using PlanSheetTest = EditedSheetsTest;

TEST_F(PlanSheetTest, KindsNumbersAndDialModeShowTheirUnsetTextsAndSaveTheirEmptyValues)
{
    // Different unset forms are mixed on purpose: 0 and NULL for the kinds, NULL for the prefix,
    // 255 for the dial mode and the cost unit. Both destinations hold real ports, to show that a
    // route without a kind ignores them.
    store({Plan(0, 0, {{"kind1", 0}, {"kind2", kNull}, {"prefix", kNull}, {"dial_mode", 255}, {"cost_unit", 255},
                       {"dest1", 10}, {"dest2", 11}})});
    openSheet(733);
    // The first text is the plan number in column 0, so a position in this list is also the grid
    // column.
    const Texts row = dataRows().front();
    EXPECT_EQ(row.mid(10, 2), (Texts{"None", ""}));   // kind 0: no destination shown
    EXPECT_EQ(row.mid(13, 2), (Texts{"None", ""}));
    // Column 21 is the prefix, whose NULL shows as 0, and column 22 the dial mode, whose 255 shows
    // as Tone.
    EXPECT_EQ(row.mid(21, 2), (Texts{"0", "Tone"}));
    editThroughRules({{2, 24, ""}});
    ASSERT_TRUE(save());
    // The unset forms do not come back as they were stored: NULL kinds and prefix and the dial
    // mode of 255 become 0, and the ports 10 and 11 are dropped for -32768. The blanked cost unit
    // is the exception and stores 255.
    EXPECT_EQ(records("SELECT kind1, dest1, kind2, dest2, prefix, dial_mode, cost_unit FROM 733 WHERE plan_no = 0"),
              (std::vector<Texts>{{"0", "-32768", "0", "-32768", "0", "0", "255"}}));
}

// A route is a kind and a destination, in columns 10 and 11, 13 and 14, and 16 and 17. The test
// covers both directions: a typed destination sets the kind, and a kind changed afterwards keeps
// or clears the destination.
TEST_F(PlanSheetTest, RoutesStoreByTheirKind)
{
    openSheet(733, 0);
    // The order matters. In row 3 each destination is typed first and its kind changed after it:
    // Busy keeps station 201, while None and a blank kind drop 202.
    editThroughRules({{2, 11, "P2"}, {2, 14, "203"}, {3, 11, "201"}, {3, 10, "Busy"}, {3, 14, "202"},
                      {3, 13, "None"}, {3, 17, "202"}, {3, 16, ""}});
    EXPECT_EQ(grid().TextMatrix(2, 10), "Program");
    EXPECT_EQ(grid().TextMatrix(2, 13), "Station");
    // Entered without the editing rules. The digits are stored as one hexadecimal number, a digit
    // to every four bits: 1234 becomes 0x1234, which is 4660.
    edit({{2, 16, "Digits"}, {2, 17, "1234"}});   // dial digits are no number of the plan
    ASSERT_TRUE(save());
    // P2 is stored as 1, counted from 0, and 203 as its port 12. Busy is kind 4 with port 10.
    EXPECT_EQ(records("SELECT kind1, dest1, kind2, dest2, kind3, dest3 FROM 733 WHERE plan_no < 2 ORDER BY plan_no"),
              (std::vector<Texts>{{"6", "1", "1", "12", "14", "4660"}, {"4", "10", "0", "-32768", "0", "-32768"}}));
    openSheet(733, 0);
    EXPECT_EQ(dataRows()[0].mid(10, 8), (Texts{"Program", "P2", "1", "Station", "203", "1", "Digits", "1234"}));
    EXPECT_EQ(dataRows()[1].mid(10, 2), (Texts{"Busy", "201"}));   // no letter: a station
}

// A group destination n stands for port 348 + n, so the stored 1 is looked up at port 349 and
// shows that port's number, 501.
TEST_F(PlanSheetTest, AGroupDestinationOfAStationNoPortCarriesKeepsNoValue)
{
    store({Plan(0, 0, {{"kind1", 2}, {"dest1", 1}})});
    // The plan is set before the sheet opens, since the cell's text comes from it.
    setPlan({{349, 206, "501"}});
    openSheet(733);
    EXPECT_EQ(grid().TextMatrix(2, 11), "501");
    edit({{2, 11, "777"}});   // typed past the rules: no port carries it
    ASSERT_TRUE(save());
    // The kind survives although the number could not be turned into a destination.
    EXPECT_EQ(records("SELECT kind1, dest1 FROM 733 WHERE plan_no = 0"), (std::vector<Texts>{{"2", "-32768"}}));
}

// A save writes one record for each row of the chosen tenant, with or without earlier records, and
// must not clear the table for the others.
TEST_F(PlanSheetTest, TheOtherTenantsPlansStay)
{
    store({Plan(1, 0, {{"value2", 3}})});
    openSheet(733, 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT plan_no, value2 FROM 733 WHERE tenant_no = 1"), (std::vector<Texts>{{"0", "3"}}));
    // The heading rows are taken off, as they have no record.
    EXPECT_EQ(records("SELECT * FROM 733 WHERE tenant_no = 0").size(), std::size_t(grid().Rows() - grid().FixedRows()));
}

// ---- MMC 731 without positions ---------------------------------------------------------------

using SlotTableTest = EditedSheetsTest;

TEST_F(SlotTableTest, NoShownPositionLeavesNoRows)
{
    store({{"731", {{"cabinet_no", 255}, {"slot_no", 2}}}});
    // Queued ahead of the opening, because the single message appears while the sheet opens and
    // needs its answer ready.
    script_->answer(dialogs::OK);
    openSheet(731);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    ASSERT_EQ(script_->prompts().size(), std::size_t(1));
}

// ---- MMC 735 ---------------------------------------------------------------------------------

class StationGroupSheetTest : public EditedSheetsTest {
protected:
    // Group n is shown at port 348 + n, so group 2 is the row of port 350 and group 5 that of port
    // 353.
    static StoredRecord group(int tenant, int number, int type)
    {
        return {"601", {{"tenant_no", tenant}, {"grp_no", number}, {"type", type}}};
    }
};

// Stations come first, then groups in port order. The music port 14, group 1 of type 2 and the
// other tenant's group 4 must not appear.
TEST_F(StationGroupSheetTest, StationsThenTheTenantsGroupsOfTypeThree)
{
    setPlan({{10, kKeyset, "201"}, {13, kSlt, "204"}, {14, kMusic, "299"}, {350, 206, "502"}});
    // Numbers are stored counted from 0, so 4 shows as 5, and 255 stands for a blank. Port 353 has
    // a group but no number in the plan, so its row appears with an empty station number.
    store({group(0, 2, 3), group(0, 1, 2), group(0, 5, 3), group(1, 4, 3),
           {"735", {{"port_no", 13}, {"tenant_no", 0}, {"number", 4}}},
           {"735", {{"port_no", 353}, {"tenant_no", 0}, {"number", 255}}}});
    openSheet(735);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"10", "201", ""}, {"13", "204", "5"}, {"350", "502", ""}, {"353", "", ""}}));
    editThroughRules({{1, 2, "1"}, {4, 2, "7"}});
    edit({{2, 2, ""}});
    ASSERT_TRUE(save());
    // Ports 10 and 350 had no record before; the save adds one for each, with 255 for the cell
    // left blank.
    EXPECT_EQ(records("SELECT * FROM 735 ORDER BY port_no"),
              (std::vector<Texts>{{"10", "0", "0"}, {"13", "0", "255"}, {"350", "0", "255"}, {"353", "0", "6"}}));
    openSheet(735);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"10", "201", "1"}, {"13", "204", ""}, {"350", "502", ""}, {"353", "", "7"}}));
}

// Port 351 has a different number in each tenant, 503 and 603, and group 3 exists in both, so the
// same port gets one record per tenant.
TEST_F(StationGroupSheetTest, WithoutStationsOnlyGroupsAndOnePortKeepsANumberPerTenant)
{
    setPlan({{14, kMusic, "299", "399"}, {351, 206, "503", "603"}});
    store({group(0, 3, 3), group(1, 3, 3)});
    openSheet(735, 0);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"351", "503", ""}}));
    editThroughRules({{1, 2, "2"}});
    ASSERT_TRUE(save());
    openSheet(735, 1);
    // The number just saved for the first tenant must not show here.
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"351", "603", ""}}));
    editThroughRules({{1, 2, "3"}});
    ASSERT_TRUE(save());
    // Both records remain, so the second save replaced nothing of the first tenant's.
    EXPECT_EQ(records("SELECT * FROM 735 ORDER BY tenant_no"), (std::vector<Texts>{{"351", "0", "1"}, {"351", "1", "2"}}));
}

}  // namespace
