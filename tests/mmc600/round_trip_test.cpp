// Fill -> cells -> edit through the editing rules -> save -> records for the entry and station
// sheets of MMC 610-616 (615 has its own tests): what each sheet shows for stored, unset and
// missing records, and what it stores for changed and emptied cells.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"

#include <map>

namespace {

// Stands for "no group" and "no partner" in the 614 and 616 records. The cell shows empty for it,
// and an emptied cell is stored as it, so it must stay distinct from 0, which is a real group and
// shows as "1".
constexpr int kNone = -32768;
constexpr int kDoorPhone = 16;
// Sets the length of both expected lists below. Entry 25 of the first 610 case lies past these
// rows, so a save has to leave it as it was.
constexpr int kEntryRows = 20;

// The rows of the 610 sheet: row r shows entry r - 1, the given entries filled, the rest empty.
std::vector<Texts> EntryRows(const std::map<int, std::pair<QString, QString>>& entries)
{
    // The map is keyed by entry number while the first cell carries the row number, so key 2 fills
    // the row labelled "3".
    std::vector<Texts> rows;
    for (int row = 1; row <= kEntryRows; ++row) {
        const auto entry = entries.find(row - 1);
        rows.push_back(entry == entries.end() ? Texts{QString::number(row), "", ""}
                                              : Texts{QString::number(row), entry->second.first, entry->second.second});
    }
    return rows;
}

// The records of a tenant's shown entries after a save: the given ones, blank entries for the rest.
std::vector<Texts> SavedEntries(int tenant, const std::map<int, std::pair<QString, QString>>& entries)
{
    std::vector<Texts> records;
    for (int entry = 0; entry < kEntryRows; ++entry) {
        const auto given = entries.find(entry);
        // A given entry must be written as it is stored, not as it is shown: a name kept with an
        // emptied number is {"Ops", "255"} here, but would be {"Ops", ""} in EntryRows.
        records.push_back({QString::number(tenant), QString::number(entry),
                           given == entries.end() ? "" : given->second.first,
                           given == entries.end() ? "255" : given->second.second});
    }
    return records;
}

// The first list is taken by value, so the caller's list is left alone. Records are compared in
// order, so the two parts have to be passed in the order the query sorts them.
std::vector<Texts> Joined(std::vector<Texts> first, const std::vector<Texts>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Ports 10 and 11 keysets, 12 and 13 single-line phones, 14 a door phone.
const std::vector<PlanRow> kMixedPlan = {
    {10, kKeyset, "201"}, {11, kKeyset, "202"}, {12, kSlt, "203"}, {13, kSlt, "204"}, {14, kDoorPhone, "205"},
};

// A round trip with the group selector's entry the sheet is filled for.
struct SheetRoundTrip {
    // Goes to openSheet as its last argument. For 614 it chooses the set of stations: 0 lists the
    // keysets, 1 the single-line and door phones. The other sheets here pass 0.
    int group;
    RoundTrip trip;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's
// description on a failure instead of the raw bytes of the struct.
void PrintTo(const SheetRoundTrip& c, std::ostream* out)
{
    *out << c.trip.what;
}

class SheetRoundTripTest : public EditedSheetsTest, public ::testing::WithParamInterface<SheetRoundTrip> {};

// Each trip reads: description, MMC, tenant, plan, stored records, rows shown, edits as row,
// column and text, query, and the records expected after the save. An empty plan keeps the
// fixture's own.
std::vector<SheetRoundTrip> RoundTrips()
{
    // Traced for the first case: the edits of row 1 give entry 0 "Front" and 12, the blank cell of
    // row 3 turns entry 2 into 255, and the spaces around " Ops " are gone from cell and record.
    // In 614 the cell is the stored group plus one, so 100 shows "101" and "150" stores 149. In
    // 616 the stored partner is a port: 11 shows "202", and "201" stores 10.
    return {
        {0, {"610: blanks and 255 show empty, no record shows the row number; every shown row is stored", 610, 0, {},
         {{"610", {{"tenant_no", 0}, {"entry_no", 1}, {"name", "   "}, {"number", 255}}},
          {"610", {{"tenant_no", 0}, {"entry_no", 2}, {"name", " Ops "}, {"number", 7}}},
          {"610", {{"tenant_no", 0}, {"entry_no", 25}, {"name", "Far"}, {"number", 1}}},
          {"610", {{"tenant_no", 1}, {"entry_no", 0}, {"name", "Other"}, {"number", 3}}}},
         EntryRows({{2, {"Ops", "7"}}}),
         {{1, 1, "Front"}, {1, 2, "12"}, {3, 2, ""}},
         "SELECT * FROM 610 ORDER BY tenant_no, entry_no",
         Joined(SavedEntries(0, {{0, {"Front", "12"}}, {2, {"Ops", "255"}}}),
                {{"0", "25", "Far", "1"}, {"1", "0", "Other", "3"}})}},

        {0, {"610: a tenant without entries appends a blank entry per row; the other tenant keeps its own", 610, 1, {},
         {{"610", {{"tenant_no", 0}, {"entry_no", 0}, {"name", "Mine"}, {"number", 4}}}},
         EntryRows({}),
         {{20, 1, "Last"}},
         "SELECT * FROM 610 ORDER BY tenant_no, entry_no",
         Joined({{"0", "0", "Mine", "4"}}, SavedEntries(1, {{19, {"Last", "255"}}}))}},

        {0, {"611: no record, Null and 255 show code 0; an emptied cell stores 0", 611, 0, {},
         {{"611", {{"port_no", 10}, {"status", 1}}},
          {"611", {{"port_no", 11}, {"status", 255}}},
          {"611", {{"port_no", 12}, {"status", db::Value()}}}},
         {{"10", "201", "Assigned"}, {"11", "202", "Not Assigned"}, {"12", "203", "Not Assigned"},
          {"13", "204", "Not Assigned"}},
         {{1, 2, ""}, {4, 2, "Assigned"}},
         "SELECT * FROM 611 ORDER BY port_no",
         {{"10", "0"}, {"11", "0"}, {"12", "0"}, {"13", "1"}}}},

        {0, {"612: the second tenant's stations; a port the sheet does not list keeps its record", 612, 1, {},
         {{"612", {{"port_no", 11}, {"status", 1}}}, {"612", {{"port_no", 12}, {"status", 1}}}},
         {{"10", "301", "Not Assigned"}, {"12", "303", "Assigned"}, {"13", "404", "Not Assigned"},
          {"15", "305", "Not Assigned"}},
         {{4, 2, "Assigned"}},
         "SELECT * FROM 612 ORDER BY port_no",
         {{"10", "0"}, {"11", "1"}, {"12", "1"}, {"13", "0"}, {"15", "1"}}}},

        {0, {"614: the keysets; 0 shows 1, -32768 and no record empty; 5 stores 4, empty -32768", 614, 0, kMixedPlan,
         {{"614", {{"port_no", 10}, {"group_no", 0}}},
          {"614", {{"port_no", 11}, {"group_no", kNone}}},
          {"614", {{"port_no", 12}, {"group_no", 150}}}},
         {{"10", "201", "1"}, {"11", "202", ""}},
         {{1, 2, ""}, {2, 2, "5"}},
         "SELECT * FROM 614 ORDER BY port_no",
         {{"10", "-32768"}, {"11", "4"}, {"12", "150"}}}},

        {1, {"614: the second set lists the single-line and door phones; 150 stores 149", 614, 0, kMixedPlan,
         {{"614", {{"port_no", 10}, {"group_no", 3}}},
          {"614", {{"port_no", 12}, {"group_no", 100}}},
          {"614", {{"port_no", 13}, {"group_no", kNone}}}},
         {{"12", "203", "101"}, {"13", "204", ""}, {"14", "205", ""}},
         {{2, 2, "150"}, {1, 2, ""}},
         "SELECT * FROM 614 ORDER BY port_no",
         {{"10", "3"}, {"12", "-32768"}, {"13", "149"}, {"14", "-32768"}}}},

        {0, {"616: a partner without a plan record shows empty; a station stores its port, empty -32768", 616, 0, {},
         {{"616", {{"port_no", 10}, {"partner", 11}}},
          {"616", {{"port_no", 11}, {"partner", 99}}},
          {"616", {{"port_no", 12}, {"partner", kNone}}}},
         {{"10", "201", "202"}, {"11", "202", ""}, {"12", "203", ""}, {"13", "204", ""}},
         {{1, 2, ""}, {4, 2, "201"}},
         "SELECT * FROM 616 ORDER BY port_no",
         {{"10", "-32768"}, {"11", "-32768"}, {"12", "-32768"}, {"13", "10"}}}},
    };
}

// The steps depend on their order: plan and records must be in place before the sheet opens and
// fills, and the rows are compared before the edits change them.
TEST_P(SheetRoundTripTest, FillEditSave)
{
    const RoundTrip& c = GetParam().trip;
    if (c.plan)
        setPlan(*c.plan);
    store(c.stored);
    openSheet(c.mmc, c.tenant, GetParam().group);
    EXPECT_EQ(dataRows(), c.shown);
    editThroughRules(c.edits);
    // Stops the case here, because the records of a save that failed would tell nothing about the
    // stored values.
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    // The script holds no answers, so this also shows that the edits passed the rules without a
    // message.
    EXPECT_TRUE(script_->prompts().empty());
}

std::string CaseName(const ::testing::TestParamInfo<SheetRoundTrip>& info)
{
    // GoogleTest requires unique names, and 610 and 614 have two cases each, so the index is
    // added. It runs over the whole list: the 614 cases are Mmc614Case4 and Mmc614Case5.
    return "Mmc" + std::to_string(info.param.trip.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc610To616, SheetRoundTripTest, ::testing::ValuesIn(RoundTrips()), CaseName);

// What the save stores for a number the rules refuse to let stand: a station of the other
// tenant in the partner column.
using PartnerSheetTest = SheetsTest;

TEST_F(PartnerSheetTest, AStationOfTheOtherTenantOnlyStoresNoPartner)
{
    open(616);
    // Uses edit and not editThroughRules, since the rules would not leave 303 in the cell. The
    // save must look numbers up within the sheet's tenant: 203 becomes port 12, while 303 finds no
    // station and becomes -32768. The two untouched rows get -32768 as well.
    edit({{1, 2, "303"}, {2, 2, "203"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 616 ORDER BY port_no"),
              std::vector<Texts>({{"10", "-32768"}, {"11", "12"}, {"12", "-32768"}, {"13", "-32768"}}));
}

}  // namespace
