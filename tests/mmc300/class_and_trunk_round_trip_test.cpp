// Fill -> cells -> edit -> save -> records for the station class sheets of MMC 310-326 and the
// trunk sheets of MMC 400-407: stored, never set and missing records, unchanged, changed,
// emptied and unknown texts, the station or digits of 406 and the marked list of 407.

#include "../mmc100/sheet_cases.h"

namespace {

// Null, as opposed to a field that holds 255 or -32768. Several sheets show all of these alike, so
// the cases store each of them to prove that the fill treats them the same. It is defined above
// the tables that read it, since initialization follows the order of definition.
const db::Value kNull;
// Stored for a missing destination in 316 and 406, and for a missing number in 326. All three
// sheets show it as an empty cell and store it again when the cell is empty.
constexpr int kNone = -32768;
// Device codes for the dial plan below. They decide which ports a trunk sheet lists: 400 to 406
// show ports 40, 41 and 42 but leave out the keysets on 10 and 11 and the station on 4096.
constexpr int kLcoTrunk = 32;
constexpr int kDidTrunk = 24;

// Shown for a destination of 2000 and stored as that port when typed, although no plan entry has
// it. Sheets 316 and 406 both rely on this.
const QString kVoiceMail = QStringLiteral("Voice Mail");   // port 2000

// Two loop trunks and a DID trunk beside two keysets; a station on port 4096, the highest port
// a 406 destination can name.
const std::vector<PlanRow> kTrunkPlan = {
    {10, kKeyset, "201"}, {11, kKeyset, "202", "302"}, {40, kLcoTrunk, "701"}, {41, kDidTrunk, "711"},
    {42, kLcoTrunk, "702"}, {4096, kSlt, "209"},
};

// Names a test after its entry and adds the entry's position, so the first one ends in "Case0".
// GoogleTest refuses duplicate names within one instantiation, and the index keeps them unique
// even if two descriptions reduce to the same name. Inserting an entry therefore renames the tests
// after it.
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    return RoundTripName(info) + "Case" + std::to_string(info.index);
}

// 317, 318 and 319 share one rule: the class table, code 0 unless set.
RoundTrip ClassTableCase(int mmc, const char* what)
{
    // The table is named after its sheet, so the number serves both for the stored records and for
    // the query.
    const QString table = QString::number(mmc);
    // A code shows as the table one higher: 3 shows "Table 4", and a typed "Table 3" stores 2.
    // Both 255 and a missing record show "Table 1", code 0. Row 1 starts from 3 and is then
    // emptied, so the expected 0 proves that an empty cell resets the value and does not keep it.
    // Ports 12 and 13 are not edited but still get a record, since saving writes every listed row.
    return {what, mmc, 0, {},
            {{table, {{"port_no", 10}, {"table_no", 3}}}, {table, {{"port_no", 11}, {"table_no", 255}}}},
            {{"10", "201", "Table 4"}, {"11", "202", "Table 1"}, {"12", "203", "Table 1"}, {"13", "204", "Table 1"}},
            {{1, 2, ""}, {2, 2, "Table 3"}},
            "SELECT * FROM " + table + " ORDER BY port_no",
            {{"10", "0"}, {"11", "2"}, {"12", "0"}, {"13", "0"}}};
}

// The cases mark where unset values part ways. An emptied 310 cell stores 0 but an emptied 320
// cell 255, since only 320 can show "no entry". In 400 a 255 in b2 shows the default "Yes" and is
// saved as 1, while the default "Auto" of b11 is no code and is saved as 255. In 321 one row holds
// four records, so four ports end with sixteen. In 406 the value 4096 is still a station, 209, but
// 4097 shows the digits 1001. In 407 a save keeps only marked rows, plus records without a
// station.
const RoundTrip kRoundTrips[] = {
    {"310: 255 and no record show 1; an emptied cell saves 0, 5 saves 4", 310, 0, {},
     {{"310", {{"port_no", 10}, {"class_group", 255}}}, {"310", {{"port_no", 11}, {"class_group", 4}}},
      {"310", {{"port_no", 12}}}},
     {{"10", "201", "1"}, {"11", "202", "5"}, {"12", "203", "1"}, {"13", "204", "1"}},
     {{1, 2, ""}, {4, 2, "5"}},
     "SELECT * FROM 310 ORDER BY port_no",
     {{"10", "0"}, {"11", "4"}, {"12", "0"}, {"13", "4"}}},

    {"320: 255 shows empty and empty saves 255; 5 saves 4", 320, 0, {},
     {{"320", {{"port_no", 10}, {"entry", 255}}}, {"320", {{"port_no", 11}, {"entry", 0}}}},
     {{"10", "201", ""}, {"11", "202", "1"}, {"12", "203", ""}, {"13", "204", ""}},
     {{1, 2, "5"}, {2, 2, ""}},
     "SELECT * FROM 320 ORDER BY port_no",
     {{"10", "4"}, {"11", "255"}, {"12", "255"}, {"13", "255"}}},

    {"312: never set shows code 1 in both columns; an unknown text saves 255, empty saves 1", 312, 0, {},
     {{"312", {{"port_no", 10}, {"transfer", 0}, {"recall", 255}}}},
     {{"10", "201", "Denied", "Allowed"}, {"11", "202", "Allowed", "Allowed"}, {"12", "203", "Allowed", "Allowed"},
      {"13", "204", "Allowed", "Allowed"}},
     {{2, 2, "Bogus"}, {3, 3, ""}},
     "SELECT * FROM 312 ORDER BY port_no",
     {{"10", "0", "1"}, {"11", "255", "1"}, {"12", "1", "1"}, {"13", "1", "1"}}},

    {"316: none both ways, the voice mail kept; Null shows code 2 and an emptied column 3 saves 2", 316, 0, {},
     {{"316", {{"port_no", 10}, {"dest_port", kNone}, {"mode", kNull}}},
      {"316", {{"port_no", 11}, {"dest_port", 2000}, {"mode", 1}}},
      {"316", {{"port_no", 12}, {"dest_port", 10}, {"mode", 0}}}},
     {{"10", "201", "", "Both"}, {"11", "202", kVoiceMail, "No Answer"}, {"12", "203", "201", "Busy"},
      {"13", "204", "", "Both"}},
     {{3, 3, ""}, {4, 2, "202"}},
     "SELECT * FROM 316 ORDER BY port_no",
     {{"10", "-32768", "2"}, {"11", "2000", "1"}, {"12", "10", "2"}, {"13", "11", "2"}}},

    ClassTableCase(317, "317: the class table, code 0 unless set; empty saves 0"),
    ClassTableCase(318, "318: as 317"),
    ClassTableCase(319, "319: as 317"),

    {"321: texts show as stored; after a save every port and table has a record, trimmed", 321, 0, {},
     {{"321", {{"port_no", 10}, {"table_no", 0}, {"code", " A1 "}}},
      {"321", {{"port_no", 10}, {"table_no", 3}, {"code", "   "}}},
      {"321", {{"port_no", 11}, {"table_no", 1}, {"code", kNull}}},
      {"321", {{"port_no", 12}, {"table_no", 2}, {"code", "B7"}}}},
     {{"10", "201", " A1 ", "", "", ""}, {"11", "202", "", "", "", ""}, {"12", "203", "", "", "B7", ""},
      {"13", "204", "", "", "", ""}},
     {{2, 3, "XY"}, {3, 4, ""}},
     "SELECT * FROM 321 ORDER BY port_no, table_no",
     {{"10", "0", "A1"}, {"10", "1", ""}, {"10", "2", ""}, {"10", "3", ""},
      {"11", "0", ""}, {"11", "1", "XY"}, {"11", "2", ""}, {"11", "3", ""},
      {"12", "0", ""}, {"12", "1", ""}, {"12", "2", ""}, {"12", "3", ""},
      {"13", "0", ""}, {"13", "1", ""}, {"13", "2", ""}, {"13", "3", ""}}},

    {"326: -32768 and Null show empty, and empty saves -32768", 326, 0, {},
     {{"326", {{"port_no", 10}, {"call_limit", kNone}}}, {"326", {{"port_no", 11}, {"call_limit", 250}}},
      {"326", {{"port_no", 12}, {"call_limit", kNull}, {"value2", 7}}}},
     {{"10", "201", ""}, {"11", "202", "250"}, {"12", "203", ""}, {"13", "204", ""}},
     {{1, 2, "77"}, {2, 2, ""}},
     "SELECT * FROM 326 ORDER BY port_no",
     {{"10", "77", "~"}, {"11", "-32768", "~"}, {"12", "-32768", "7"}, {"13", "-32768", "~"}}},

    {"400: an option never set shows its column's default; a default that is no code stores 255", 400, 0, kTrunkPlan,
     {{"400", {{"port_no", 40}, {"b1", 0}, {"b2", 255}, {"b11", kNull}}}},
     {{"40", "701", "No", "Yes", "Yes", "No", "No", "Yes", "Yes", "Yes", "No", "No", "Auto"},
      {"41", "711", "Yes", "Yes", "Yes", "No", "No", "Yes", "Yes", "Yes", "No", "No", "Auto"},
      {"42", "702", "Yes", "Yes", "Yes", "No", "No", "Yes", "Yes", "Yes", "No", "No", "Auto"}},
     {{1, 2, "Yes"}, {2, 12, "No"}},
     "SELECT * FROM 400 ORDER BY port_no",
     {{"40", "1", "1", "1", "0", "0", "1", "1", "1", "0", "0", "255"},
      {"41", "1", "1", "1", "0", "0", "1", "1", "1", "0", "0", "0"},
      {"42", "1", "1", "1", "0", "0", "1", "1", "1", "0", "0", "255"}}},

    {"401: code 0 unless set; cleared saves 0, an unknown text 255", 401, 0, kTrunkPlan,
     {{"401", {{"port_no", 40}, {"ring_mode", 2}}}, {"401", {{"port_no", 41}, {"ring_mode", 255}}}},
     {{"40", "701", "Night Only"}, {"41", "711", "Normal"}, {"42", "702", "Normal"}},
     {{1, 2, ""}, {2, 2, "Bogus"}},
     "SELECT * FROM 401 ORDER BY port_no",
     {{"40", "0"}, {"41", "255"}, {"42", "0"}}},

    {"402: as 401, with its own code list", 402, 0, kTrunkPlan,
     {{"402", {{"port_no", 40}, {"dial_type", kNull}}}},
     {{"40", "701", "DTMF"}, {"41", "711", "DTMF"}, {"42", "702", "DTMF"}},
     {{1, 2, "Pulse"}, {2, 2, ""}},
     "SELECT * FROM 402 ORDER BY port_no",
     {{"40", "1"}, {"41", "0"}, {"42", "0"}}},

    {"403: Null and 255 show code 0; an emptied cell is no code", 403, 0, kTrunkPlan,
     {{"403", {{"port_no", 40}, {"flash", kNull}, {"pause", 255}, {"guard", 3}}}},
     {{"40", "701", "Default", "Default", "Long"}, {"41", "711", "Default", "Default", "Default"},
      {"42", "702", "Default", "Default", "Default"}},
     {{1, 4, ""}, {2, 2, "Short"}},
     "SELECT * FROM 403 ORDER BY port_no",
     {{"40", "0", "0", "255"}, {"41", "1", "0", "0"}, {"42", "0", "0", "0"}}},

    {"404: a name shows with its blanks and saves trimmed; a blank cell saves the empty text", 404, 0, kTrunkPlan,
     {{"404", {{"port_no", 40}, {"name", "  Main  "}}}, {"404", {{"port_no", 41}, {"name", "   "}}}},
     {{"40", "701", "  Main  "}, {"41", "711", ""}, {"42", "702", ""}},
     {{2, 2, "  Fax "}},
     "SELECT * FROM 404 ORDER BY port_no",
     {{"40", "Main"}, {"41", "Fax"}, {"42", ""}}},

    {"405: as 404", 405, 0, kTrunkPlan,
     {{"405", {{"port_no", 40}, {"line_no", " 0215550100"}}}},
     {{"40", "701", " 0215550100"}, {"41", "711", ""}, {"42", "702", ""}},
     {{1, 2, "  "}},
     "SELECT * FROM 405 ORDER BY port_no",
     {{"40", ""}, {"41", ""}, {"42", ""}}},

    {"406: ports 0-4096 show stations, other values digits; a station saves its port, else digits", 406, 0,
     kTrunkPlan,
     {{"406", {{"port_no", 40}, {"day_dest", 8191}, {"night_dest", -8192}}},
      {"406", {{"port_no", 41}, {"day_dest", 4097}, {"night_dest", kNone}}},
      {"406", {{"port_no", 42}, {"day_dest", 4096}, {"night_dest", -8496}}}},
     {{"40", "701", "1", "9"}, {"41", "711", "1001", ""}, {"42", "702", "209", "*12"}},
     {{1, 2, "*12"}, {1, 3, ""}, {2, 2, "202"}, {2, 3, kVoiceMail}},
     "SELECT * FROM 406 ORDER BY port_no",
     {{"40", "-8496", "-32768"}, {"41", "11", "2000"}, {"42", "4096", "-8496"}}},

    {"407: the records whose port has a station, unmarked; saving none marked empties the table", 407, 0,
     kTrunkPlan,
     {{"407", {{"port_no", 41}}}, {"407", {{"port_no", 40}}}},
     {{"41", "711", "No"}, {"40", "701", "No"}},
     {},
     "SELECT * FROM 407",
     {}},

    {"407: a marked row is kept; a record without a station is not shown and stays", 407, 0, kTrunkPlan,
     {{"407", {{"port_no", 41}}}, {"407", {{"port_no", 45}}}, {"407", {{"port_no", 40}}}},
     {{"41", "711", "No"}, {"40", "701", "No"}},
     {{2, 2, "Yes"}},
     "SELECT * FROM 407 ORDER BY port_no",
     {{"40"}, {"45"}}},
};

// The prefix has to differ from those used for RoundTripTest elsewhere in the same program. The
// entries for the trunk sheets run under it as well.
INSTANTIATE_TEST_SUITE_P(Mmc310, RoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

// Opened for the second tenant, the sheet lists port 10 but not port 11, which has no number
// there. The typed 3 is stored as 2 for port 10, while the first query must give the same record
// for port 11 after the save as before it.
const KeptRecords kKeptRecords[] = {
    {"310: the other tenant's stations keep their class groups", 310, 1, 0,
     {{"310", {{"port_no", 11}, {"class_group", 9}}}},
     {{1, 2, "3"}},
     {"SELECT * FROM 310 WHERE port_no = 11"},
     "SELECT * FROM 310 WHERE port_no = 10",
     {{"10", "2"}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc310, KeptRecordsTest, ::testing::ValuesIn(kKeptRecords),
                         [](const ::testing::TestParamInfo<KeptRecords>& info) {
                             // Adds the index for the same reason as CaseName, which cannot be
                             // used here because it takes the parameter type of the round trips.
                             return KeptRecordsName(info) + "Case" + std::to_string(info.index);
                         });

// The first row's 12 is valid and gets written before the second row fails, because 99999 does not
// fit a signed 16-bit field. The query must then still return the old limit of 5 and no record for
// port 11. With the bad value in the first row, the case could pass without anything having to be
// undone.
const FailedSave kFailedSaves[] = {
    {"326: a call limit beyond its field fails after an earlier row was written", 326,
     {{"326", {{"port_no", 10}, {"call_limit", 5}}}},
     {{1, 2, "12"}, {2, 2, "99999"}},
     {"SELECT * FROM 326 ORDER BY port_no"}},
};

INSTANTIATE_TEST_SUITE_P(Mmc310, FailedSaveTest, ::testing::ValuesIn(kFailedSaves), FailedSaveName);

}  // namespace
