// Faults of the old sheets that these sheets do not repeat: a save that fails half-way loses
// nothing, a save keeps the records and fields its sheet does not show, a Null where a number
// belongs shows as an empty cell, and a station number that no port carries never becomes a
// record's key.

#include "sheet_cases.h"

namespace {

// Thirty characters, more than the message field of 117 and the outside number fields of 118 can
// hold.
const QString kTooLong = QString(30, u'x');

// Each case gives the stored records, the edits and the queries whose results must not change. The
// edits hold something the save could store and then something it cannot, so the failure comes
// after work has begun. In the case for 105, entry 0 is changed to "new" and row 3 names station
// 999; entry 0 must still read "kept" afterwards. In the case for 101 the record of port 13 has to
// survive the clearing, although the typed port 70000 is beyond a 16-bit number.
const FailedSave kFailedSaves[] = {
    {"101 clears the listed stations, then a port no field can hold", 101,
     {{"101", {{"port_no", 13}, {"passcode", "1111"}}}},
     {{1, 2, "Reset"}, {2, 2, "Reset"}, {2, 0, "70000"}},
     {"SELECT * FROM 101 ORDER BY port_no"}},
    {"105 deletes the shown entries, then a destination no port carries", 105,
     {{"606", {{"port_no", 10}, {"blocks", 1}}},
      {"105", {{"port_no", 10}, {"entry_cnt", 10}, {"spd_no", 0}, {"name", "kept"}, {"dest_port", 11}}}},
     {{1, 1, "new"}, {3, 2, "999"}},
     {"SELECT * FROM 105 ORDER BY port_no, spd_no"}},
    {"117 deletes the shown messages, then a text too long for its field", 117,
     {{"611", {{"port_no", 10}, {"status", 1}}},
      {"117", {{"port_no", 10}, {"msg_no", 0}, {"message", "kept"}}}},
     {{1, 1, "new"}, {5, 1, kTooLong}},
     {"SELECT * FROM 117 ORDER BY port_no, msg_no"}},
    {"118 deletes the shown groups, then an outside number too long for its field", 118,
     {{"612", {{"port_no", 10}, {"status", 1}}},
      {"118", {{"port_no", 10}, {"grp_no", 0}, {"name", "kept"}}}},
     {{1, 1, "new"}, {3, 3, kTooLong}},
     {"SELECT * FROM 118 ORDER BY port_no, grp_no"}},
    {"102 stores a row, then meets a destination no port carries", 102,
     {{"102", {{"port_no", 10}, {"forward_type", 2}}}},
     {{1, 2, "Busy"}, {1, 5, "203"}, {2, 3, "999"}},
     {"SELECT * FROM 102 ORDER BY port_no"}},
};

// The suffix is made from the MMC alone, so a second case for the same MMC in this table would
// give two tests one name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(Sheets, FailedSaveTest, ::testing::ValuesIn(kFailedSaves), FailedSaveName);

// Each case has two sides: queries for what the sheet does not show, which must read the same
// after the save, and one query for the edited record, which proves that the save did write. The
// two numbers after the MMC are the tenant and group indexes, so 1, 0 is the second tenant. For
// 105, 1 block shows entries 0 to 9 and entry 15 must stay. For 117 the reserved bytes 7 and 9
// belong to shown messages, so replacing those records has to carry the bytes over.
const KeptRecords kKeptRecords[] = {
    {"101 on tenant 2 keeps the entry of a station only tenant 1 numbers", 101, 1, 0,
     {{"101", {{"port_no", 11}, {"passcode", "1111"}}}, {"101", {{"port_no", 10}, {"passcode", "2222"}}}},
     {{1, 2, "Reset"}},
     {"SELECT * FROM 101 WHERE port_no = 11"},
     "SELECT * FROM 101 WHERE port_no = 10", {{"10", "6095"}}},
    {"105 keeps the entries beyond the station's blocks", 105, 0, 0,
     {{"606", {{"port_no", 10}, {"blocks", 1}}},
      {"105", {{"port_no", 10}, {"entry_cnt", 10}, {"spd_no", 0}, {"name", "first"}, {"dest_port", 11}}},
      {"105", {{"port_no", 10}, {"entry_cnt", 20}, {"spd_no", 15}, {"name", "beyond"}, {"dest_port", 12},
               {"dial_no", "555"}}}},
     {{1, 1, "changed"}},
     {"SELECT * FROM 105 WHERE spd_no >= 10"},
     "SELECT port_no, entry_cnt, spd_no, name FROM 105 WHERE spd_no = 0", {{"10", "10", "0", "changed"}}},
    {"117 keeps the messages beyond the rows and the reserved byte of every message", 117, 0, 0,
     {{"611", {{"port_no", 10}, {"status", 1}}},
      {"117", {{"port_no", 10}, {"msg_no", 0}, {"reserved", 7}, {"message", "first"}}},
      {"117", {{"port_no", 10}, {"msg_no", 3}, {"reserved", 9}, {"message", "not edited"}}},
      {"117", {{"port_no", 10}, {"msg_no", 12}, {"reserved", 1}, {"message", "beyond"}}}},
     {{1, 1, "changed"}},
     {"SELECT port_no, msg_no, reserved FROM 117 WHERE reserved <> 0 ORDER BY msg_no",
      "SELECT * FROM 117 WHERE msg_no >= 10"},
     "SELECT msg_no, message FROM 117 WHERE msg_no = 0", {{"0", "changed"}}},
    {"118 keeps the groups beyond the rows and the reserved byte of every group", 118, 0, 0,
     {{"612", {{"port_no", 10}, {"status", 1}}},
      {"118", {{"port_no", 10}, {"grp_no", 0}, {"reserved", 4}, {"name", "Sales"}}},
      {"118", {{"port_no", 10}, {"grp_no", 7}, {"reserved", 2}, {"name", "beyond"}, {"member1_port", 11}}}},
     {{1, 1, "Support"}},
     {"SELECT port_no, grp_no, reserved FROM 118 WHERE reserved <> 0 ORDER BY grp_no",
      "SELECT * FROM 118 WHERE grp_no >= 5"},
     "SELECT grp_no, name FROM 118 WHERE grp_no = 0", {{"0", "Support"}}},
};

// Named by MMC alone as well, so each MMC can appear once in the table.
INSTANTIATE_TEST_SUITE_P(Sheets, KeptRecordsTest, ::testing::ValuesIn(kKeptRecords), KeptRecordsName);

// One case: the records to store, one of them with a Null number, and the complete data rows
// expected from them.
struct NullNumber {
    const char* what;
    int mmc;
    std::vector<StoredRecord> stored;
    std::vector<Texts> shown;
};

// Each case has something after the Null that must still load. In 100 port 11 follows the Null
// ring pattern. In 118 the Null member leaves its station cell empty but shows its number 555, and
// member 2 and group 1 still fill. In 125 the Null port gives no row at all, and port 11 is listed
// after it.
const NullNumber kNullNumbers[] = {
    {"100 with a Null second code beside a set first one", 100,
     {{"100", {{"port_no", 10}, {"station_type", 1}, {"ring_pattern", db::Value()}}},
      {"100", {{"port_no", 11}, {"station_type", 2}, {"ring_pattern", 1}}}},
     {{"10", "201", "Executive", ""}, {"11", "202", "Secretary", "Pattern 2"},
      {"12", "203", "Normal", "Pattern 1"}, {"13", "204", "Normal", "Pattern 1"}}},
    {"118 with a Null member port", 118,
     {{"612", {{"port_no", 10}, {"status", 1}}},
      {"118", {{"port_no", 10}, {"grp_no", 0}, {"name", "first"}, {"member1_port", db::Value()},
               {"member1_no", "555"}, {"member2_port", 12}}},
      {"118", {{"port_no", 10}, {"grp_no", 1}, {"name", "later"}}}},
     {{"0", "first", "", "555", "203", "", "", "", "", ""},
      {"1", "later", "", "", "", "", "", "", "", ""},
      {"2", "", "", "", "", "", "", "", "", ""},
      {"3", "", "", "", "", "", "", "", "", ""},
      {"4", "", "", "", "", "", "", "", "", ""}}},
    {"125 with a Null port in table 303", 125,
     {{"303", {{"port_no", db::Value()}}}, {"303", {{"port_no", 11}}}},
     {{"11", "202", "Available", "Private", "", ""}}},
};

// The parameter interface is added to the plain sheet fixture, so these tests share its helpers
// and still receive a case through GetParam.
class NullNumberTest : public SheetsTest, public ::testing::WithParamInterface<NullNumber> {};

// All data rows are compared, not just the one with the Null, because a fill that stopped there
// would leave the later rows short or empty.
TEST_P(NullNumberTest, ShowsAnEmptyCellAndFillsOn)
{
    const NullNumber& c = GetParam();
    store(c.stored);
    open(c.mmc);
    EXPECT_EQ(dataRows(), c.shown);
    EXPECT_TRUE(script_->prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Sheets, NullNumberTest, ::testing::ValuesIn(kNullNumbers),
                         [](const ::testing::TestParamInfo<NullNumber>& info) {
                             // Letters and digits only, as GoogleTest requires of a parameter
                             // name.
                             return "Mmc" + std::to_string(info.param.mmc);
                         });

// The station shown in the group selector lost its number (another sheet changed the plan)
// between the fill and the save.
class UnknownStationTest : public SheetsTest, public ::testing::WithParamInterface<int> {};

// The selector still shows 201, but by the time of the save no port has that number. The save must
// refuse and not write entries under -32768 or any other port.
TEST_P(UnknownStationTest, NeverBecomesARecordKey)
{
    const int mmc = GetParam();
    // One body serves three sheets, so each gets what it needs to list port 10: blocks for 105,
    // the feature in 611 for 117 and in 612 for 118.
    store({{"606", {{"port_no", 10}, {"blocks", 1}}},
           {"611", {{"port_no", 10}, {"status", 1}}},
           {"612", {{"port_no", 10}, {"status", 1}}}});
    open(mmc);
    ASSERT_EQ(window().cboGroup().List(0), "201");
    // The new plan has port 11 only. It is set after the open, so the sheet keeps the selector it
    // was filled with.
    setPlan({{11, kKeyset, "202"}});
    const QString table = QString::number(mmc);

    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    // The table was empty before, so a single record under whatever key would show here.
    EXPECT_TRUE(records("SELECT * FROM " + table).empty());
}

// These are the sheets that take their record key from the station in the group selector.
INSTANTIATE_TEST_SUITE_P(Sheets, UnknownStationTest, ::testing::Values(105, 117, 118));

}  // namespace
