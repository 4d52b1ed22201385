// Fill -> cells -> edit -> save -> records, one case per sheet of MMC 202-225 that keeps its
// values by station or by tenant: what each sheet shows for stored, unset and missing records,
// and what it stores for unchanged, changed, emptied and unknown texts.

#include "../mmc100/sheet_cases.h"

namespace {

// A default-constructed db::Value is Null. It stands above the table because objects of one file
// are initialized in the order they are defined, and the table's entries read it while they are
// built. A field set to it and a field left out of a stored record can both come back as "~" in
// the expected records, which is how Null is told from an empty text: case 208 leaves field 1 out
// for ports 11 to 13 and expects "~" there.
const db::Value kNull;
// The number stored where a station reference names no port, the lowest value of a signed 16-bit
// field. It shows as an empty cell, just as Null does, but the two differ in the table: a save
// turns a Null reference of a listed row into -32768. In case 205 port 12 starts with Null and
// port 13 has no record, and both would end as -32768 if port 12 were not edited to "201", which
// stores port 10.
constexpr int kNone = -32768;

// Each entry reads in the order name, sheet, tenant index, dial plan, stored records, cells
// expected after the fill, edits, query and records expected after the save. An empty plan leaves
// the usual stations, 201 to 204 on ports 10 to 13 for tenant 0. Edits are row, column and text,
// and row 1 is the first data row where one heading row stands above. In case 204, {3, 2, "Bogus"}
// edits port 12 and stores 255, {4, 2, ""} empties port 13 and stores 0, and unedited port 11,
// which had no record, stores the shown "Allowed" as 2.
const RoundTrip kRoundTrips[] = {
    {"202: texts of the tenant's record, Null shown empty, stored trimmed", 202, 0, {},
     {{"202", {{"tenant_no", 0}, {"text1", "Acme"}, {"text2", "  "}, {"text5", "sys"}}},
      {"202", {{"tenant_no", 1}, {"text1", "Other"}}}},
     {{"Tenant Name", "Acme"}, {"Welcome Text", ""}, {"Day Service Text", ""}, {"Night Service Text", ""},
      {"Reserved", "sys"}, {"Hold Text", ""}, {"Busy Text", ""}, {"Absent Text", ""}},
     {{2, 1, " Hello "}, {1, 1, ""}},
     "SELECT * FROM 202 ORDER BY tenant_no",
     {{"0", "", "Hello", "", "", "sys", "", "", ""}, {"1", "Other", "~", "~", "~", "~", "~", "~", "~"}}},

    {"202: a tenant without a record shows the defaults, and saving keeps them", 202, 1, {}, {},
     {{"Tenant Name", "Company"}, {"Welcome Text", "Welcome"}, {"Day Service Text", "Day Service"},
      {"Night Service Text", "Night Service"}, {"Reserved", "Reserved"}, {"Hold Text", "On Hold"},
      {"Busy Text", "Busy"}, {"Absent Text", "Absent"}},
     {},
     "SELECT * FROM 202",
     {{"1", "Company", "Welcome", "Day Service", "Night Service", "Reserved", "On Hold", "Busy", "Absent"}}},

    {"203: the tenant index is field 1; a station no port carries stores -32768", 203, 0, {},
     {{"203", {{"operator_port", 11}, {"tenant_no", 0}}}, {"203", {{"operator_port", 12}, {"tenant_no", 1}}}},
     {{"202"}},
     {{1, 0, "999"}},
     "SELECT * FROM 203 ORDER BY tenant_no",
     {{"-32768", "0"}, {"12", "1"}}},

    {"203: a new record of tenant 2 gets the tenant index in field 1", 203, 1, {},
     {{"203", {{"operator_port", 11}, {"tenant_no", 0}}}},
     {{""}},
     {{1, 0, "303"}},
     "SELECT * FROM 203 ORDER BY tenant_no",
     {{"11", "0"}, {"12", "1"}}},

    {"204: codes; the records of ports the sheet does not list stay", 204, 0, {},
     {{"204", {{"port_no", 10}, {"forward_permit", 1}}}, {"204", {{"port_no", 12}, {"forward_permit", 255}}},
      {"204", {{"port_no", 15}, {"forward_permit", 2}}}},
     {{"10", "201", "Internal Only"}, {"11", "202", "Allowed"}, {"12", "203", "Allowed"}, {"13", "204", "Allowed"}},
     {{2, 2, "Not Allowed"}, {3, 2, "Bogus"}, {4, 2, ""}},
     "SELECT * FROM 204 ORDER BY port_no",
     {{"10", "1"}, {"11", "2"}, {"12", "255"}, {"13", "0"}, {"15", "2"}}},

    {"205: station references; unknown and empty store -32768; unlisted ports stay", 205, 0, {},
     {{"205", {{"port_no", 10}, {"supervisor_port", 11}}}, {"205", {{"port_no", 11}, {"supervisor_port", kNone}}},
      {"205", {{"port_no", 12}, {"supervisor_port", kNull}}}, {"205", {{"port_no", 15}, {"supervisor_port", 10}}}},
     {{"10", "201", "202"}, {"11", "202", ""}, {"12", "203", ""}, {"13", "204", ""}},
     {{2, 2, "999"}, {3, 2, "201"}},
     "SELECT * FROM 205 ORDER BY port_no",
     {{"10", "11"}, {"11", "-32768"}, {"12", "10"}, {"13", "-32768"}, {"15", "10"}}},

    {"206: 255 shows code 0; a text stores its code", 206, 0, {},
     {{"206", {{"tenant_no", 0}, {"service_mode", 255}}}},
     {{"Day"}},
     {{1, 0, "Automatic"}},
     "SELECT * FROM 206",
     {{"0", "2"}}},

    {"206: a tenant without a record shows code 0; an emptied cell stores 0", 206, 1, {},
     {{"206", {{"tenant_no", 0}, {"service_mode", 1}}}},
     {{"Day"}},
     {{1, 0, ""}},
     "SELECT * FROM 206 ORDER BY tenant_no",
     {{"0", "1"}, {"1", "0"}}},

    {"207: the code in field 1", 207, 0, {},
     {{"207", {{"port_no", 10}, {"port_type", 1}}}},
     {{"10", "201", "Shared"}, {"11", "202", "Normal"}, {"12", "203", "Normal"}, {"13", "204", "Normal"}},
     {{2, 2, "Private"}},
     "SELECT * FROM 207 ORDER BY port_no",
     {{"10", "1"}, {"11", "2"}, {"12", "0"}, {"13", "0"}}},

    {"208: the code in field 2; field 1 is never touched", 208, 0, {},
     {{"208", {{"port_no", 10}, {"spare", 7}, {"data_device", 255}}}},
     {{"10", "201", "None"}, {"11", "202", "None"}, {"12", "203", "None"}, {"13", "204", "None"}},
     {{1, 2, "Fax"}},
     "SELECT * FROM 208 ORDER BY port_no",
     {{"10", "7", "2"}, {"11", "~", "0"}, {"12", "~", "0"}, {"13", "~", "0"}}},

    {"209: a station and a code; a missing record shows no station and code 0", 209, 0, {},
     {{"209", {{"port_no", 10}, {"message_port", 12}, {"language", 1}}},
      {"209", {{"port_no", 11}, {"message_port", kNull}, {"language", kNull}}}},
     {{"10", "201", "203", "Korean"}, {"11", "202", "", "English"}, {"12", "203", "", "English"},
      {"13", "204", "", "English"}},
     {{2, 2, "201"}, {3, 3, "Russian"}},
     "SELECT * FROM 209 ORDER BY port_no",
     {{"10", "12", "1"}, {"11", "10", "0"}, {"12", "-32768", "4"}, {"13", "-32768", "0"}}},

    {"210: items show their country's default until set; an empty cell stores 255", 210, 0, {},
     {{"210", {{"tenant_no", 0}, {"item_no", 0}, {"value", 0}}},
      {"210", {{"tenant_no", 0}, {"item_no", 2}, {"value", 255}}},
      {"210", {{"tenant_no", 1}, {"item_no", 1}, {"value", 0}}}},
     {{"0", "Auto Hold", "1", "Off"}, {"1", "Camp-On Tone", "1", "On"}, {"2", "Call Pickup Tone", "0", "Off"},
      {"3", "Directed Pickup", "1", "On"}, {"4", "Forward to Voice Mail", "1", "On"}, {"5", "Hold Recall", "1", "On"},
      {"6", "Off-Hook Ringing", "1", "On"}, {"7", "Station Name Display", "1", "On"},
      {"8", "Toll Warning Tone", "0", "Off"}, {"9", "Two-Way Record", "1", "On"}},
     {{2, 3, "Off"}, {4, 3, ""}},
     "SELECT * FROM 210 ORDER BY tenant_no, item_no",
     {{"0", "0", "0"}, {"0", "1", "0"}, {"0", "2", "0"}, {"0", "3", "255"}, {"0", "4", "1"}, {"0", "5", "1"},
      {"0", "6", "1"}, {"0", "7", "1"}, {"0", "8", "0"}, {"0", "9", "1"}, {"1", "1", "0"}}},

    {"211: keysets only; six references, a port without a number shows and stores nothing", 211, 0, {},
     {{"211", {{"port_no", 10}, {"monitor1", 11}, {"monitor2", kNone}, {"monitor3", 99}, {"monitor4", kNull}}}},
     {{"10", "201", "202", "", "", "", "", ""}, {"11", "202", "", "", "", "", "", ""},
      {"12", "203", "", "", "", "", "", ""}},
     {{1, 7, "203"}, {2, 2, "201"}},
     "SELECT * FROM 211 ORDER BY port_no",
     {{"10", "11", "-32768", "-32768", "-32768", "-32768", "12"},
      {"11", "10", "-32768", "-32768", "-32768", "-32768", "-32768"},
      {"12", "-32768", "-32768", "-32768", "-32768", "-32768", "-32768"}}},

    {"212: the name from field 7, members from field 1; a blank name stores an empty text", 212, 0,
     std::vector<PlanRow>{{10, kKeyset, "201"}, {11, kKeyset, "202"}},
     {{"212", {{"port_no", 10}, {"member1", 11}, {"group_name", " Sales "}}}},
     {{"10", "201", "Sales", "202", "", "", "", "", ""}, {"11", "202", "", "", "", "", "", "", ""}},
     {{2, 2, "Support"}, {2, 8, "201"}, {1, 2, ""}},
     "SELECT * FROM 212 ORDER BY port_no",
     {{"10", "11", "-32768", "-32768", "-32768", "-32768", "-32768", ""},
      {"11", "-32768", "-32768", "-32768", "-32768", "-32768", "10", "Support"}}},

    {"214: six stations down the rows, the tenant in field 6", 214, 0, {},
     {{"214", {{"alarm_port1", 10}, {"alarm_port2", kNone}, {"alarm_port3", kNull}, {"tenant_no", 0}}}},
     {{"1", "201"}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}},
     {{2, 1, "203"}, {6, 1, "999"}},
     "SELECT * FROM 214",
     {{"10", "12", "-32768", "-32768", "-32768", "-32768", "0"}}},

    {"214: a tenant without a record shows numbered empty rows and stores -32768", 214, 1, {}, {},
     {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}},
     {{3, 1, "305"}},
     "SELECT * FROM 214",
     {{"-32768", "-32768", "15", "-32768", "-32768", "-32768", "1"}}},

    {"217: the partner's station number", 217, 0, {},
     {{"217", {{"port_no", 10}, {"partner", 11}}}, {"217", {{"port_no", 11}, {"partner", 10}}}},
     {{"10", "201", "202"}, {"11", "202", "201"}, {"12", "203", ""}, {"13", "204", ""}},
     {{2, 2, ""}, {3, 2, "204"}},
     "SELECT * FROM 217 ORDER BY port_no",
     {{"10", "11"}, {"11", "-32768"}, {"12", "13"}, {"13", "-32768"}}},

    {"221: the station type", 221, 0, {},
     {{"221", {{"port_no", 10}, {"type", 1}}}, {"221", {{"port_no", 11}, {"type", kNull}}}},
     {{"10", "201", "Executive"}, {"11", "202", "Normal"}, {"12", "203", "Normal"}, {"13", "204", "Normal"}},
     {{2, 2, "Secretary"}, {3, 2, "Boss"}},
     "SELECT * FROM 221 ORDER BY port_no",
     {{"10", "1"}, {"11", "5"}, {"12", "255"}, {"13", "0"}}},

    {"223: station list 1 in its own table", 223, 0, {},
     {{"223", {{"port_no", 10}, {"listed", 1}}}, {"225", {{"port_no", 11}, {"listed", 1}}}},
     {{"10", "201", "Listed"}, {"11", "202", "Not Listed"}, {"12", "203", "Not Listed"}, {"13", "204", "Not Listed"}},
     {{4, 2, "Listed"}},
     "SELECT * FROM 223 ORDER BY port_no",
     {{"10", "1"}, {"11", "0"}, {"12", "0"}, {"13", "1"}}},

    {"225: station list 2 in its own table", 225, 0, {},
     {{"223", {{"port_no", 10}, {"listed", 1}}}, {"225", {{"port_no", 11}, {"listed", 1}}}},
     {{"10", "201", "Not Listed"}, {"11", "202", "Listed"}, {"12", "203", "Not Listed"}, {"13", "204", "Not Listed"}},
     {{2, 2, ""}},
     "SELECT * FROM 225 ORDER BY port_no",
     {{"10", "0"}, {"11", "0"}, {"12", "0"}, {"13", "0"}}},
};

// Turns each entry of the table into a test of its own, so one failing sheet does not hide the
// others. The prefix keeps these tests apart from other instantiations of the same suite.
// GoogleTest needs the names from RoundTripName to be unique within this instantiation and made of
// letters, digits and underscores; no index is added here, so the opening texts of the entries
// have to tell them apart. A new entry should store records outside the edited rows as well, as
// 204 does with port 15: the ordered query then also proves that the save left them in place.
INSTANTIATE_TEST_SUITE_P(Mmc200, RoundTripTest, ::testing::ValuesIn(kRoundTrips), RoundTripName);

}  // namespace
