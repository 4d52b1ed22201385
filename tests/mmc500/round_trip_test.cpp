// Fill -> cells -> edit through the editing rules -> save -> records, one or more cases per
// sheet of MMC 500-515 on the built definitions: what each sheet shows for stored, unset and
// missing records, and what it stores for unchanged, changed, emptied and unknown texts. The
// PC clock reads Sunday 15 March 2009, 14:05.

#include "edited_sheets.h"

namespace {

// A default-built value, stored as Null. It is a second kind of unset beside 255: in 501 timer 2
// holds it and shows 5, the default of column 2, while timer 5 with 255 shows 255.
const db::Value kNull;
// The lowest 16-bit value, the unset mark of fields such as call_limit and port. 508 shows 100 for
// it and 514 shows Voice Mail, and 514 also stores it for a number of no station such as 999.
constexpr int kNone = -32768;

// An entry gives in order its title, MMC, tenant, plan, stored records, shown rows, edits, query
// and saved records. The shown rows leave out the heading, so an edit of row 1 changes the first
// of them. A ~ marks a field that the stored record did not give. In 510 the default 04020408
// splits into 4, 2, 4 and 8: ring 1 stored as 5, 6, 255, 9 shows 5, 6, 4, 9, and emptying column 4
// stores 2.
const RoundTrip kRoundTrips[] = {
    {"500: no record shows default text r in row r; clearing row 5 stores 255", 500, 0, {}, {},
     {{"Operator Queue Limit", "10"}, {"Recall Attempts", "3"}, {"Park Orbits", "10"}, {"Camp-On Limit", "5"},
      {"Conference Parties", "5"}, {"Paging Zones", "4"}},
     {{5, 1, ""}, {1, 1, "12"}},
     "SELECT * FROM 500",
     {{"0", "12", "3", "10", "5", "255", "4"}}},

    {"500: a field 3 of 255 shows default 3 only; the other tenant's record stays", 500, 1, {},
     {{"500", {{"tenant_no", 1}, {"value1", 1}, {"value2", 2}, {"value3", 255}, {"value4", 4}, {"value5", 5}, {"value6", 6}}},
      {"500", {{"tenant_no", 0}, {"value1", 9}}}},
     {{"Operator Queue Limit", "1"}, {"Recall Attempts", "2"}, {"Park Orbits", "10"}, {"Camp-On Limit", "4"},
      {"Conference Parties", "5"}, {"Paging Zones", "6"}},
     {},
     "SELECT * FROM 500 ORDER BY tenant_no",
     {{"0", "9", "~", "~", "~", "~", "~"}, {"1", "1", "2", "10", "4", "5", "6"}}},

    {"501: Null and no record show column 2, 255 shows as stored; emptied stores column 2", 501, 0, {},
     {{"501", {{"tenant_no", 0}, {"timer_no", 0}, {"value", 30}}},
      {"501", {{"tenant_no", 0}, {"timer_no", 2}, {"value", kNull}}},
      {"501", {{"tenant_no", 0}, {"timer_no", 5}, {"value", 255}}},
      {"501", {{"tenant_no", 1}, {"timer_no", 5}, {"value", 1}}}},
     {{"0", "Attendant Recall (s)", "20", "30"}, {"2", "Auto Redial Pause (s)", "5", "5"},
      {"5", "Hold Recall (s)", "60", "255"}, {"19", "Park Recall (s)", "120", "120"},
      {"40", "Flash Time (x 100 ms)", "7", "7"}, {"77", "Dial Delay (s)", "2", "2"}},
     {{1, 3, ""}, {3, 3, "100"}},
     "SELECT * FROM 501 ORDER BY tenant_no, timer_no",
     {{"0", "0", "20"}, {"0", "2", "5"}, {"0", "5", "100"}, {"0", "19", "120"}, {"0", "40", "7"}, {"0", "77", "2"},
      {"1", "5", "1"}}},

    {"502: a missing record and a 255 field show default text c; emptied stores 255", 502, 0, {},
     {{"502", {{"port_no", 10}, {"value1", 20}, {"value2", 255}, {"value3", kNull}}},
      {"502", {{"port_no", 15}, {"value1", 1}}}},
     {{"10", "201", "20", "60", "30"}, {"11", "202", "15", "60", "30"}, {"12", "203", "15", "60", "30"},
      {"13", "204", "15", "60", "30"}},
     {{2, 2, ""}, {1, 4, "45"}},
     "SELECT * FROM 502 ORDER BY port_no",
     {{"10", "20", "60", "45"}, {"11", "255", "60", "30"}, {"12", "15", "60", "30"}, {"13", "15", "60", "30"},
      {"15", "1", "~", "~"}}},

    {"503: the second tenant's stations, each with default texts", 503, 1, {}, {},
     {{"10", "301", "2", "1"}, {"12", "303", "2", "1"}, {"13", "404", "2", "1"}, {"15", "305", "2", "1"}},
     {{4, 3, "3"}},
     "SELECT * FROM 503 ORDER BY port_no",
     {{"10", "2", "1"}, {"12", "2", "1"}, {"13", "2", "1"}, {"15", "2", "3"}}},

    {"504: an empty table shows 33 and code 0; empty cells store 33 and 0", 504, 0, {}, {},
     {{"Clock Correction", "33"}, {"Hour Format", "24 Hour"}},
     {{1, 1, ""}, {2, 1, ""}},
     "SELECT * FROM 504",
     {{"33", "0"}}},

    {"504: a record 5, 2 shows 5 and code 2; an unknown text stores 255", 504, 0, {},
     {{"504", {{"correction", 5}, {"hour_format", 2}}}},
     {{"Clock Correction", "5"}, {"Hour Format", "12 Hour AM/PM"}},
     {{2, 1, "Bogus"}},
     "SELECT * FROM 504",
     {{"5", "255"}}},

    {"505: an empty table shows the clock; every cell emptied stores the clock at the save", 505, 0, {}, {},
     {{"Year", "2009"}, {"Month", "03"}, {"Day", "15"}, {"Day of Week", "Sunday"}, {"Hour", "14"}, {"Min.", "05"}},
     {{1, 1, ""}, {2, 1, ""}, {3, 1, ""}, {4, 1, ""}, {5, 1, ""}, {6, 1, ""}},
     "SELECT * FROM 505",
     {{"9", "3", "15", "0", "14", "5"}}},

    {"505: field 0 = 9 shows 2009, unset fields an empty row; typed 2010 stores 10", 505, 0, {},
     {{"505", {{"year", 9}, {"month", 12}, {"day", 31}, {"weekday", 4}, {"hour", 255}, {"minute", kNull}}}},
     {{"Year", "2009"}, {"Month", "12"}, {"Day", "31"}, {"Day of Week", "Thursday"}, {"Hour", ""}, {"Min.", ""}},
     {{1, 1, "2010"}, {4, 1, "Friday"}, {5, 1, "8"}},
     "SELECT * FROM 505",
     {{"10", "12", "31", "5", "8", "5"}}},

    {"505: a year of 255 shows an empty row", 505, 0, {},
     {{"505", {{"year", 255}, {"month", 1}, {"day", 2}, {"weekday", 6}, {"hour", 3}, {"minute", 4}}}},
     {{"Year", ""}, {"Month", "1"}, {"Day", "2"}, {"Day of Week", "Saturday"}, {"Hour", "3"}, {"Min.", "4"}},
     {},
     "SELECT * FROM 505",
     {{"9", "1", "2", "6", "3", "4"}}},

    {"506: defaults of column 2; blanks store 0, an exactly empty cell its digits", 506, 0, {},
     {{"506", {{"tone_no", 1}, {"cadence", 255}, {"time1", 12}, {"time2", 255}, {"time3", kNull}, {"time4", 0}}}},
     {{"0", "Dial Tone", "1000000000000", "Continuous", "0", "0", "0", "0"},
      {"1", "Busy Tone", "0010010000000", "Interrupted", "12", "", "", "0"},
      {"2", "Ringback Tone", "2008004008060", "Double", "8", "4", "8", "60"},
      {"3", "Reorder Tone", "0005005000000", "Interrupted", "5", "5", "0", "0"},
      {"4", "Confirm Tone", "0002002002020", "Interrupted", "2", "2", "2", "20"},
      {"5", "Camp-On Tone", "1010020030040", "Continuous", "10", "20", "30", "40"}},
     {{6, 3, ""}, {6, 4, "   "}, {6, 5, ""}},
     "SELECT * FROM 506 ORDER BY tone_no",
     {{"0", "1", "0", "0", "0", "0"}, {"1", "0", "12", "10", "0", "0"}, {"2", "2", "8", "4", "8", "60"},
      {"3", "0", "5", "5", "0", "0"}, {"4", "0", "2", "2", "2", "20"}, {"5", "0", "0", "20", "30", "40"}}},

    {"508: -32768 and 255 show 100; row 1 lands in field 2, an empty cell stores 100", 508, 0, {},
     {{"508", {{"tenant_no", 0}, {"trunk_share", 255}, {"call_limit", kNone}}},
      {"508", {{"tenant_no", 1}, {"trunk_share", 7}, {"call_limit", 8}}}},
     {{"Outgoing Calls a Day", "100"}, {"Trunk Share (%)", "100"}},
     {{1, 1, "250"}, {2, 1, ""}},
     "SELECT * FROM 508 ORDER BY tenant_no",
     {{"0", "100", "250"}, {"1", "7", "8"}}},

    {"508: a tenant without a record shows 100 twice and stores them", 508, 1, {}, {},
     {{"Outgoing Calls a Day", "100"}, {"Trunk Share (%)", "100"}},
     {},
     "SELECT * FROM 508",
     {{"1", "100", "100"}}},

    {"510: the default's two-character slices; a 255 falls back in its column only", 510, 0, {},
     {{"510", {{"ring_no", 1}, {"time1", 5}, {"time2", 6}, {"time3", 255}, {"time4", 9}}}},
     {{"0", "Internal Ring", "10300000", "10", "30", "0", "0"}, {"1", "External Ring", "04020408", "5", "6", "4", "9"},
      {"2", "Recall Ring", "02020202", "2", "2", "2", "2"}, {"3", "Door Phone Ring", "01010120", "1", "1", "1", "20"}},
     {{2, 4, ""}, {3, 6, "7"}},
     "SELECT * FROM 510 ORDER BY ring_no",
     {{"0", "10", "30", "0", "0"}, {"1", "5", "2", "4", "9"}, {"2", "2", "2", "2", "7"}, {"3", "1", "1", "1", "20"}}},

    {"511: an empty table shows code 0 and 10 twice; empty cells store 0, 10, 10", 511, 0, {}, {},
     {{"Ring Repeat", "Repeat"}, {"Repeat Count", "10"}, {"Repeat Pause (s)", "10"}},
     {{1, 1, ""}, {2, 1, ""}, {3, 1, ""}},
     "SELECT * FROM 511",
     {{"0", "10", "10"}}},

    {"513: a pair with an unset half shows empty; a half-empty pair stores 255 twice", 513, 0, {},
     {{"513", {{"tenant_no", 0}, {"value1", 8}, {"value2", 30}, {"value3", 255}, {"value4", 0}, {"value5", 18},
               {"value6", 0}}}},
     {{"Day Service", "8", "30"}, {"Lunch Service", "", ""}, {"Night Service", "18", "0"}},
     {{2, 1, "12"}, {3, 2, ""}},
     "SELECT * FROM 513",
     {{"0", "8", "30", "255", "255", "255", "255"}}},

    {"513: a tenant without a record shows every cell empty", 513, 1, {}, {},
     {{"Day Service", "", ""}, {"Lunch Service", "", ""}, {"Night Service", "", ""}},
     {{1, 1, "7"}, {1, 2, "45"}},
     "SELECT * FROM 513",
     {{"1", "7", "45", "255", "255", "255", "255"}}},

    {"514: no record and -32768 show voice mail; empty and voice mail store 2000, unknown -32768", 514, 0, {},
     {{"514", {{"tenant_no", 0}, {"tone_no", 0}, {"port", 14}}},
      {"514", {{"tenant_no", 0}, {"tone_no", 1}, {"port", kNone}}},
      {"514", {{"tenant_no", 0}, {"tone_no", 2}, {"port", 2000}}},
      {"514", {{"tenant_no", 0}, {"tone_no", 4}, {"port", 13}}}},
     {{"Hold Music", "299"}, {"Background Music", "Voice Mail"}, {"Ringback Source", "Voice Mail"},
      {"Transfer Music", "Voice Mail"}, {"Queue Music", "204"}},
     {{2, 1, ""}, {4, 1, "999"}, {5, 1, "299"}},
     "SELECT * FROM 514 ORDER BY tone_no",
     {{"0", "0", "14"}, {"0", "1", "2000"}, {"0", "2", "2000"}, {"0", "3", "-32768"}, {"0", "4", "14"}}},
};

// Runs one entry through the whole cycle. The shown rows are compared before the edits, so a wrong
// default is reported at the fill and not first as a wrong stored value.
TEST_P(ChainedRoundTripTest, FillEditSave)
{
    const RoundTrip& c = GetParam();
    // No entry of this table carries a plan, so the stations of the fixture stand. A plan would
    // have to be in place before the sheet opens, since 502 and 503 list a row per station.
    if (c.plan)
        setPlan(*c.plan);
    // The records go in before the sheet opens because the fill reads them. Those of another
    // tenant, like port 15 in 502, prove that the save leaves them alone.
    store(c.stored);
    openSheet(c.mmc, c.tenant);
    // A shown default is stored by the save even if nobody edits it: in 508 tenant 1 has no
    // record, shows 100 twice and ends with 1, 100, 100.
    EXPECT_EQ(dataRows(), c.shown);
    // An empty list saves the sheet as filled. Half a pair counts as no pair: in 513 the 12 typed
    // alone into the lunch row stores 255 twice, and so does the night pair 18, 0 once its second
    // half is cleared.
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    // What an empty cell stores depends on the sheet: 255 in 502, the default of column 2 in 501,
    // the clock at the save in 505. There the minute is Null, shows empty and is stored as 5, from
    // 14:05.
    EXPECT_EQ(records(c.query), c.saved);
    // No answer was queued and no message may have come up: Bogus in 504 and 999 in 514 are stored
    // as 255 and -32768 without one.
    EXPECT_TRUE(script_->prompts().empty());
}

// "Mmc505Case7".
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    // The index runs over the whole table from 0, so the third entry, the first of 501, is
    // Mmc501Case2. It keeps the names unique where a sheet has several entries. The titles cannot
    // serve, because GoogleTest allows no spaces or punctuation in a test name.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc500To515, ChainedRoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

}  // namespace
