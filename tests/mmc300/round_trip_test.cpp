// Fill -> cells -> edit -> save -> records, one case per way a sheet of MMC 301-309 and 408
// shows and stores its fields: stored, never set, out of range and missing records, and
// unchanged, changed, emptied and unknown texts.

#include "../mmc100/sheet_cases.h"

#include "sheetdef/lookups.h"

namespace {

// A field that is present but was never set, as against kNone, which is a stored number. On MMC
// 301 it has to show the same as a stored 255 or a missing record.
const db::Value kNull;
constexpr int kNone = -32768;
// Used by the plan of MMC 408, whose rows are the trunks only. The keysets on ports 10 and 11 of
// that plan get no row there but supply the numbers 201 and 202 that a destination can name.
constexpr int kLcoTrunk = 32;
constexpr int kDidTrunk = 24;

// On MMC 308 a stored -32768 shows this text, while a port without a record shows an empty cell.
// After a save both hold -32768, so the difference lasts only until the first save.
const QString kNoDestination = QStringLiteral("None");
// Accepted as a destination although the plan given for MMC 408 has no port 2000, so this text
// does not depend on a station being in the plan.
const QString kVoiceMail = QStringLiteral("Voice Mail");   // port 2000

// The index is needed because MMC 303 has two cases and test names have to be unique within a
// suite.
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    return RoundTripName(info) + "Case" + std::to_string(info.index);
}

// An empty plan entry leaves the default one in use; only 408 brings its own. Numbers on 301 and
// 302 are stored one lower than shown, so 30 becomes 29 and 3 becomes 2. On 303 a row whose first
// station is empty is dropped and the next moves up: after the edit of row 1 the group of port 12
// is first, and the unknown station 999 is stored as -32768. Records of ports without a row stay,
// such as port 14 on 302 and port 11 on 309.
const RoundTrip kRoundTrips[] = {
    {"301: numbers show from 1; never set or no record shows 1, which stores 0; an emptied cell stores 0", 301, 0, {},
     {{"301", {{"port_no", 10}, {"cos_day", 0}, {"cos_night", 4}, {"toll_day", 255}, {"toll_night", kNull},
               {"lcr_class", 15}, {"ring_plan", 7}}}},
     {{"10", "201", "1", "5", "1", "1", "16", "8"}, {"11", "202", "1", "1", "1", "1", "1", "1"},
      {"12", "203", "1", "1", "1", "1", "1", "1"}, {"13", "204", "1", "1", "1", "1", "1", "1"}},
     {{1, 3, ""}, {2, 2, "30"}},
     "SELECT * FROM 301 ORDER BY port_no",
     {{"10", "0", "0", "0", "0", "15", "7"}, {"11", "29", "0", "0", "0", "0", "0"},
      {"12", "0", "0", "0", "0", "0", "0"}, {"13", "0", "0", "0", "0", "0", "0"}}},

    {"302: 0-19 show as 1-20; 20, -1 and none show empty, and empty stores none", 302, 0, {},
     {{"302", {{"port_no", 10}, {"toll_level", 19}}}, {"302", {{"port_no", 11}, {"toll_level", -1}}},
      {"302", {{"port_no", 12}, {"toll_level", 20}}}, {"302", {{"port_no", 14}, {"toll_level", 5}}}},
     {{"10", "201", "20"}, {"11", "202", ""}, {"12", "203", ""}, {"13", "204", ""}},
     {{4, 2, "3"}},
     "SELECT * FROM 302 ORDER BY port_no",
     {{"10", "19"}, {"11", "-32768"}, {"12", "-32768"}, {"13", "2"}, {"14", "5"}}},

    {"303: group k fills row k; rows without a first station close up; port 2000 comes back", 303, 0, {},
     {{"303", {{"port_no", 10}, {"port1", 11}, {"port4", 13}}}, {"303", {{"port_no", 12}, {"port1", 10}}}},
     {{"10", "201", "201", "202", "", "", "204"}, {"11", "202", "203", "201", "", "", ""},
      {"12", "203", "", "", "", "", ""}, {"13", "204", "", "", "", "", ""}},
     {{1, 2, ""}, {3, 2, "204"}, {3, 3, kVoiceMail}, {3, 4, "999"}},
     "SELECT * FROM 303",
     {{"12", "10", "-32768", "-32768", "-32768"}, {"13", "2000", "-32768", "-32768", "-32768"}}},

    {"303: with every first station empty one group of five none is kept", 303, 0, {},
     {{"303", {{"port_no", 10}, {"port1", 11}}}},
     {{"10", "201", "201", "202", "", "", ""}, {"11", "202", "", "", "", "", ""},
      {"12", "203", "", "", "", "", ""}, {"13", "204", "", "", "", "", ""}},
     {{1, 2, ""}},
     "SELECT * FROM 303",
     {{"-32768", "-32768", "-32768", "-32768", "-32768"}}},

    {"305: codes; never set and no record show code 0; empty stores 0", 305, 0, {},
     {{"305", {{"port_no", 10}, {"code", 2}}}, {"305", {{"port_no", 11}, {"code", 255}}}},
     {{"10", "201", "Music 2"}, {"11", "202", "System Music"}, {"12", "203", "System Music"},
      {"13", "204", "System Music"}},
     {{3, 2, "Silence"}, {4, 2, ""}},
     "SELECT * FROM 305 ORDER BY port_no",
     {{"10", "2"}, {"11", "0"}, {"12", "3"}, {"13", "0"}}},

    {"306: the number shows only beside a route that is not a station, and only with a route", 306, 0, {},
     {{"306", {{"port_no", 10}, {"route_port", 11}, {"dial_no", "0215550100"}}},
      {"306", {{"port_no", 11}, {"route_port", 14}, {"dial_no", " 0215550100 "}}},
      {"306", {{"port_no", 12}, {"route_port", kNone}, {"dial_no", "123"}}}},
     {{"10", "201", "202", ""}, {"11", "202", "299", "0215550100"}, {"12", "203", "", ""}, {"13", "204", "", ""}},
     {{2, 3, "0215550199"}, {4, 2, "201"}},
     "SELECT * FROM 306 ORDER BY port_no",
     {{"10", "11", ""}, {"11", "14", "0215550199"}, {"12", "-32768", ""}, {"13", "10", ""}}},

    {"308: none and the voice mail both ways; no record shows empty and stores none", 308, 0, {},
     {{"308", {{"port_no", 10}, {"dest_port", kNone}}}, {"308", {{"port_no", 11}, {"dest_port", 2000}}},
      {"308", {{"port_no", 12}, {"dest_port", 13}}}},
     {{"10", "201", kNoDestination}, {"11", "202", kVoiceMail}, {"12", "203", "204"}, {"13", "204", ""}},
     {},
     "SELECT * FROM 308 ORDER BY port_no",
     {{"10", "-32768"}, {"11", "2000"}, {"12", "13"}, {"13", "-32768"}}},

    {"309: the second tenant's numbers; the voice mail chosen stores port 2000", 309, 1, {},
     {{"309", {{"port_no", 10}, {"dest_port", 12}}}, {"309", {{"port_no", 11}, {"dest_port", 10}}}},
     {{"10", "301", "303"}, {"12", "303", ""}, {"13", "404", ""}, {"15", "305", ""}},
     {{2, 2, kVoiceMail}, {3, 2, kNoDestination}},
     "SELECT * FROM 309 ORDER BY port_no",
     {{"10", "12"}, {"11", "10"}, {"12", "2000"}, {"13", "-32768"}, {"15", "-32768"}}},

    {"408: the trunks' day and night destinations", 408, 0,
     std::vector<PlanRow>{{10, kKeyset, "201"}, {11, kKeyset, "202"}, {40, kLcoTrunk, "701"}, {41, kDidTrunk, "711"}},
     {{"408", {{"port_no", 40}, {"day_port", 10}, {"night_port", kNone}}}},
     {{"40", "701", "201", kNoDestination}, {"41", "711", "", ""}},
     {{1, 3, "202"}, {2, 3, kVoiceMail}},
     "SELECT * FROM 408 ORDER BY port_no",
     {{"40", "10", "11"}, {"41", "-32768", "2000"}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc300, RoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

// The second tenant has four rows, so saving 303 rewrites the first four groups and must stop
// before the fifth, the record of port 14. On 306 records belong to ports instead: port 11 is not
// among this tenant's rows and keeps its route. Each case also makes one real edit, 303 stored as
// port 12, so that a save which wrote nothing would not pass.
const KeptRecords kKeptRecords[] = {
    {"303: the groups after the tenant's rows stay", 303, 1, 0,
     {{"303", {{"port_no", 10}}}, {"303", {{"port_no", 11}}}, {"303", {{"port_no", 12}}}, {"303", {{"port_no", 13}}},
      {"303", {{"port_no", 14}, {"port1", 13}}}},
     {{1, 3, "303"}},
     {"SELECT * FROM 303 WHERE port_no = 14"},
     "SELECT * FROM 303 WHERE port_no = 10",
     {{"10", "12", "-32768", "-32768", "-32768"}}},

    {"306: the other tenant's stations keep their routes", 306, 1, 0,
     {{"306", {{"port_no", 11}, {"route_port", 10}, {"dial_no", "5"}}}},
     {{1, 2, "303"}},
     {"SELECT * FROM 306 WHERE port_no = 11"},
     "SELECT * FROM 306 WHERE port_no = 10",
     {{"10", "12", ""}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc300, KeptRecordsTest, ::testing::ValuesIn(kKeptRecords),
                         [](const ::testing::TestParamInfo<KeptRecords>& info) {
                             // The same index rule as in CaseName, written as a lambda because
                             // KeptRecords is a different parameter type.
                             return KeptRecordsName(info) + "Case" + std::to_string(info.index);
                         });

// In most cases a bad entry stands beside a good one or stored data, so the records show whether
// anything got through. On 301 the 7 in row 1 is valid and is written before row 3 fails: 300
// would be stored as 299, and a byte ends at 255. On 306 the 2 typed in row 1 is valid as well,
// but the number in row 3 has no destination. In the last case nothing is stored, so the table has
// to stay empty.
const FailedSave kFailedSaves[] = {
    {"301: a number beyond its byte fails after earlier rows were written", 301,
     {{"301", {{"port_no", 10}, {"cos_day", 3}}}},
     {{1, 2, "7"}, {3, 2, "300"}},
     {"SELECT * FROM 301 ORDER BY port_no"}},
    {"306: a number longer than its field", 306,
     {{"306", {{"port_no", 10}, {"route_port", 14}, {"dial_no", "1"}}}},
     {{1, 3, "12345678901234567890"}},
     {"SELECT * FROM 306 ORDER BY port_no"}},
    // A number shows only beside a destination that is set and is not a station: stored
    // anywhere else it would reach the system and never be seen again.
    {"306: a number typed beside no destination", 306,
     {{"306", {{"port_no", 10}, {"route_port", 14}, {"dial_no", "1"}}}},
     {{1, 3, "2"}, {3, 3, "0215550100"}},
     {"SELECT * FROM 306 ORDER BY port_no"}},
    {"306: a number left beside a destination changed to a station", 306,
     {{"306", {{"port_no", 11}, {"route_port", 14}, {"dial_no", "0215550100"}}}},
     {{2, 2, "201"}},
     {"SELECT * FROM 306 ORDER BY port_no"}},
    {"306: a number beside a destination that no port has", 306, {},
     {{3, 2, "555"}, {3, 3, "123"}},
     {"SELECT * FROM 306 ORDER BY port_no"}},
};

INSTANTIATE_TEST_SUITE_P(Mmc300, FailedSaveTest, ::testing::ValuesIn(kFailedSaves),
                         [](const ::testing::TestParamInfo<FailedSave>& info) {
                             // Four of the five cases are for MMC 306, so the name of the sheet
                             // alone would not be unique.
                             return FailedSaveName(info) + "Case" + std::to_string(info.index);
                         });

}  // namespace
