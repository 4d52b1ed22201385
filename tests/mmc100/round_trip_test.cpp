// Fill -> cells -> edit -> save -> records, one case per station sheet: what each sheet shows
// for stored, unset and missing records, and what it stores for unchanged, changed, emptied
// and unknown texts.

#include "sheet_cases.h"

namespace {

// Port 10 is numbered for both tenants, 201 and 301, and port 11 for the first tenant only, 202.
// Cases that pass this plan expect exactly two rows, which keeps their lists short; those that
// pass {} run on the plan the fixture set up, where ports 10 to 13 are 201 to 204.
const std::vector<PlanRow> kTwoKeysets = {{10, kKeyset, "201", "301"}, {11, kKeyset, "202"}};

// A value built without an argument is Null. The cases use it for a field that is present in the
// record but unset, which many sheets show like a 255 or like a missing record: in 114 a
// sidetone_gain of kNull shows 13, as does port 10 without a record.
const db::Value kNull;

// A case lists the MMC, tenant index, plan, stored records, rows shown, edits, query and records
// saved. Edit rows count the title rows: the first station is row 1, but row 2 in 112 and 115. A
// text missing from a column's list is stored as 255 less the column's offset, so "Loud" gives 255
// - 10 = 245 in 100 and 255 - 5 = 250 in 110. 119 keeps only the last digit, so "Beethoven" gives
// 5. In 111 the cell is one higher than the record: 0 shows 1, and "3" stores 2. "~" is a Null
// field.
const RoundTrip kRoundTrips[] = {
    {"100: field 1 alone decides; texts not in the list store 255 less the offset", 100, 0, {},
     {{"100", {{"port_no", 10}, {"station_type", 1}, {"ring_pattern", 2}}},
      {"100", {{"port_no", 11}, {"station_type", 255}, {"ring_pattern", 3}}},
      {"100", {{"port_no", 12}, {"station_type", 2}, {"ring_pattern", 0}}},
      {"100", {{"port_no", 15}, {"station_type", 2}, {"ring_pattern", 2}}}},
     {{"10", "201", "Executive", "Pattern 3"},
      {"11", "202", "Normal", "Pattern 1"},
      {"12", "203", "Secretary", "Pattern 1"},
      {"13", "204", "Normal", "Pattern 1"}},
     {{1, 3, "Pattern 4"}, {3, 2, "Vice President"}, {4, 3, "Loud"}},
     "SELECT * FROM 100 ORDER BY port_no",
     {{"10", "1", "3"}, {"11", "0", "0"}, {"12", "255", "0"}, {"13", "0", "245"}, {"15", "2", "2"}}},

    {"101: every row opens on code 0; the save lists the rows set to code 1", 101, 0, {},
     {{"101", {{"port_no", 13}, {"passcode", "1111"}}}},
     {{"10", "201", "Keep"}, {"11", "202", "Keep"}, {"12", "203", "Keep"}, {"13", "204", "Keep"}},
     {{2, 2, "Reset"}, {3, 2, " Reset "}},
     "SELECT * FROM 101 ORDER BY port_no",
     {{"11", "6095"}, {"12", "6095"}}},

    {"102: destinations as station numbers, outside numbers trimmed, an emptied type stores 0", 102, 0, {},
     {{"102", {{"port_no", 10}, {"forward_type", 1}, {"all_port", 11}, {"all_digits", " 0123 "}, {"busy_port", 99}}},
      {"102", {{"port_no", 12}, {"forward_type", 255}}}},
     {{"10", "201", "All Calls", "202", "0123", "", "", "", "", "", "", ""},
      {"11", "202", "Off", "", "", "", "", "", "", "", "", ""},
      {"12", "203", "Off", "", "", "", "", "", "", "", "", ""},
      {"13", "204", "Off", "", "", "", "", "", "", "", "", ""}},
     {{2, 2, "Follow Me"}, {2, 11, "203"}, {2, 7, "204"}, {2, 8, "9"}, {3, 2, ""}},
     "SELECT * FROM 102 ORDER BY port_no",
     {{"10", "11", "0123", "-32768", "", "-32768", "", "-32768", "", "-32768", "1"},
      {"11", "-32768", "", "-32768", "", "13", "9", "-32768", "", "12", "6"},
      {"12", "-32768", "", "-32768", "", "-32768", "", "-32768", "", "-32768", "0"},
      {"13", "-32768", "", "-32768", "", "-32768", "", "-32768", "", "-32768", "0"}}},

    {"103", 103, 0, {},
     {{"103", {{"port_no", 11}, {"lock_code", 2}}}},
     {{"10", "201", "Unlocked"}, {"11", "202", "All Locked"}, {"12", "203", "Unlocked"}, {"13", "204", "Unlocked"}},
     {{1, 2, "Outgoing Locked"}},
     "SELECT * FROM 103 ORDER BY port_no",
     {{"10", "1"}, {"11", "2"}, {"12", "0"}, {"13", "0"}}},

    {"104: names are shown and stored trimmed", 104, 0, kTwoKeysets,
     {{"104", {{"port_no", 10}, {"name", "  Reception "}}}},
     {{"10", "201", "Reception"}, {"11", "202", ""}},
     {{2, 2, "  Sales  "}},
     "SELECT * FROM 104 ORDER BY port_no",
     {{"10", "Reception"}, {"11", "Sales"}}},

    {"109: each field by itself; a missing record shows the defaults", 109, 0, {},
     {{"109", {{"port_no", 10}, {"icm_answer", 0}, {"answer_device", 255}, {"offhook_alarm", 1}}},
      {"109", {{"port_no", 11}, {"icm_answer", kNull}, {"answer_device", 1}, {"offhook_alarm", kNull}}}},
     {{"10", "201", "Voice Announce", "Handset", "Alarm On"},
      {"11", "202", "Ring", "Headset", "Alarm Off"},
      {"12", "203", "Ring", "Handset", "Alarm Off"}},
     {{1, 4, "Alarm Off"}, {3, 3, "Speaker"}},
     "SELECT * FROM 109 ORDER BY port_no",
     {{"10", "0", "0", "0"}, {"11", "1", "1", "0"}, {"12", "1", "253", "0"}}},

    {"110: column 4 is offset by 5; unset and missing show the column defaults", 110, 0, kTwoKeysets,
     {{"110", {{"port_no", 10}, {"call_waiting", 0}, {"dnd", 1}, {"ring_volume", 0}}}},
     {{"10", "201", "Off", "On", "Low", "Off", "On", "On", "Off", "On"},
      {"11", "202", "On", "Off", "Middle", "Off", "On", "On", "Off", "On"}},
     {{1, 4, "High"}, {2, 9, "Maybe"}, {2, 4, "Loud"}},
     "SELECT * FROM 110 ORDER BY port_no",
     {{"10", "0", "1", "2", "0", "1", "1", "0", "1"}, {"11", "1", "0", "250", "0", "1", "1", "0", "255"}}},

    {"111: shown one higher, 5 when unset, an emptied cell stores 4", 111, 0, {},
     {{"111", {{"port_no", 10}, {"ring_volume", 255}}}, {"111", {{"port_no", 11}, {"ring_volume", 0}}}},
     {{"10", "201", "5"}, {"11", "202", "1"}, {"12", "203", "5"}, {"13", "204", "5"}},
     {{2, 2, "3"}, {3, 2, ""}},
     "SELECT * FROM 111 ORDER BY port_no",
     {{"10", "4"}, {"11", "2"}, {"12", "4"}, {"13", "4"}}},

    {"112: a record for alarm 1 only; the save adds alarms 0 and 2, an unset hour stays Null", 112, 0,
     std::vector<PlanRow>{{10, kKeyset, "201"}},
     {{"112", {{"port_no", 10}, {"alarm_no", 1}, {"alarm_type", 2}, {"hour", 255}, {"minute", 30}, {"message", " Wake "}}}},
     {{"10", "201", "Not Used", "", "", "", "Daily", "", "30", "Wake", "Not Used", "", "", ""}},
     {{2, 2, "Once"}, {2, 3, "7"}, {2, 4, "15"}, {2, 5, "Meeting"}},
     "SELECT * FROM 112 ORDER BY alarm_no",
     {{"10", "0", "1", "7", "15", "Meeting"}, {"10", "1", "2", "~", "30", "Wake"}, {"10", "2", "0", "~", "~", ""}}},

    {"114: no record shows 4 4 4 13 13 13 and stores 3 3 3 12 12 12", 114, 0, kTwoKeysets,
     {{"114", {{"port_no", 11}, {"speaker_level", 0}, {"handset_level", 7}, {"headset_level", 255},
               {"rx_gain", 15}, {"tx_gain", 0}, {"sidetone_gain", kNull}}}},
     {{"10", "201", "4", "4", "4", "13", "13", "13"}, {"11", "202", "1", "8", "4", "16", "1", "13"}},
     {{2, 3, ""}},
     "SELECT * FROM 114 ORDER BY port_no",
     {{"10", "3", "3", "3", "12", "12", "12"}, {"11", "0", "3", "3", "15", "0", "12"}}},

    {"115: message texts from table 715, the defaults and the station's own fields", 115, 0, {},
     {{"715", {{"tenant_no", 0}, {"msg_no", 2}, {"message", "  "}}},
      {"715", {{"tenant_no", 0}, {"msg_no", 4}, {"message", "Gone fishing"}}},
      {"715", {{"tenant_no", 1}, {"msg_no", 2}, {"message", "Other tenant"}}},
      {"115", {{"port_no", 10}, {"msg_no", 3}}},
      {"115", {{"port_no", 11}, {"msg_no", 5}}},
      {"115", {{"port_no", 12}, {"msg_no", 17}, {"msg17", " Lunch till 2 "}}},
      {"115", {{"port_no", 13}, {"msg_no", 255}}}},
     {{"10", "201", "3", "On Vacation"},
      {"11", "202", "5", "Gone fishing"},
      {"12", "203", "17", "Lunch till 2"},
      {"13", "204", "", ""}},
     {{3, 3, "not kept"}, {4, 3, "Back at 3"}},
     "SELECT port_no, msg_no, msg16, msg17, msg18 FROM 115 ORDER BY port_no",
     {{"10", "3", "~", "~", "~"}, {"11", "5", "~", "~", "~"}, {"12", "17", "~", "Back at 3", "~"},
      {"13", "0", "~", "~", "~"}}},

    {"119: only the code's last digit is stored; the last column shows code 11 when unset", 119, 0, kTwoKeysets,
     {{"119", {{"port_no", 10}, {"ring_tone", 255}, {"cid_tone", 3}, {"distinctive_ring", kNull}, {"cw_tone", 9},
               {"confirm_tone", 0}, {"page_alert", 255}}}},
     {{"10", "201", "Standard", "Pattern 3", "Standard", "Pattern 9", "Standard", "Single Beep"},
      {"11", "202", "Standard", "Standard", "Standard", "Standard", "Standard", "Single Beep"}},
     {{1, 5, ""}, {2, 2, "Beethoven"}, {2, 7, "Chime"}},
     "SELECT * FROM 119 ORDER BY port_no",
     {{"10", "0", "3", "0", "0", "0", "1"}, {"11", "5", "0", "0", "0", "0", "3"}}},

    {"120: lists shifted by 10 a column; a missing record leaves columns 8 and 9 empty", 120, 0, kTwoKeysets,
     {{"120", {{"port_no", 10}, {"language", 1}, {"date_format", 2}, {"time_format", 255}, {"backlight", 0},
               {"key_click", 1}, {"display_time", 0}, {"idle_display", 2}, {"call_timer", kNull}}}},
     {{"10", "201", "Korean", "YY/MM/DD", "12 Hour", "Auto", "Click On", "No Limit", "Station Number", "Timer Off"},
      {"11", "202", "English", "DD/MM/YY", "12 Hour", "Auto", "Click Off", "01", "", ""}},
     {{1, 7, "05"}, {2, 7, "100"}, {2, 9, "Timer On"}},
     "SELECT * FROM 120 ORDER BY port_no",
     {{"10", "1", "2", "0", "0", "1", "5", "2", "0"}, {"11", "0", "0", "0", "0", "0", "1", "0", "1"}}},

    {"121: a missing record shows code 1; an emptied cell stores 0", 121, 0, kTwoKeysets,
     {{"121", {{"port_no", 10}, {"ring_device", 2}}}},
     {{"10", "201", "Headset Only"}, {"11", "202", "Speaker and Headset"}},
     {{1, 2, ""}},
     "SELECT * FROM 121 ORDER BY port_no",
     {{"10", "0"}, {"11", "1"}}},

    {"122: shown as stored, 3 when unset; an emptied cell stores 3", 122, 0, kTwoKeysets,
     {{"122", {{"port_no", 10}, {"ring_delay", 7}}}},
     {{"10", "201", "7"}, {"11", "202", "3"}},
     {{2, 2, ""}},
     "SELECT * FROM 122 ORDER BY port_no",
     {{"10", "7"}, {"11", "3"}}},

    {"125: the ports of table 303 with a station number; emptied texts store Null", 125, 0, {},
     {{"303", {{"port_no", 12}}}, {"303", {{"port_no", 10}}}, {"303", {{"port_no", 15}}},
      {"125", {{"port_no", 10}, {"presence", 2}, {"visibility", 1}, {"display_name", " Anna "}, {"note", kNull}}},
      {"125", {{"port_no", 15}, {"presence", 3}}}},
     {{"10", "201", "Away", "Public", "Anna", ""}, {"12", "203", "Available", "Private", "", ""}},
     {{1, 4, ""}, {2, 5, "  back at 3  "}},
     "SELECT * FROM 125 ORDER BY port_no",
     {{"10", "2", "1", "~", "~"}, {"12", "0", "0", "~", "back at 3"}, {"15", "3", "255", "~", "~"}}},
};

// Test names come from the MMC and, for a tenant index other than 0, the tenant counted from 1, so
// index 1 for 104 would read Mmc104Tenant2. A second case with the same MMC and tenant would
// repeat a name, which GoogleTest rejects; such a variation has to go into the records and edits
// of the existing case.
INSTANTIATE_TEST_SUITE_P(Sheets, RoundTripTest, ::testing::ValuesIn(kRoundTrips), RoundTripName);

}  // namespace
