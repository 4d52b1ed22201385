// Fill -> cells -> edit through the editing rules -> save -> records, for the sheets of MMC
// 850-859 on the built definitions: what each sheet shows and hides for stored, unset and
// missing records, and what the edited sheets store (the display sheets store nothing).

#include "range_sheets.h"

#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "shellstate/text_lookup.h"

#include <map>
#include <set>
#include <utility>

namespace {

// Column 2 of the 850 sheet: the texts of a record of unset fields, with the given rows changed.
Texts SystemValues(const std::map<int, QString>& changed)
{
    // Grid row n shows field value(n - 1), so value8 is row 9. In these card rows Null, 255 and an
    // unknown code such as 99 show None.
    const std::set<int> cardRows = {9, 10, 11, 14, 15, 16, 18, 19, 20, 23, 24, 25};
    // Of the values used in the cases only 1 shows Yes; 0, 2, 255 and Null show No, so a case need
    // not list those rows as changed.
    const std::set<int> yesNoRows = {13, 17, 21, 22, 26};
    Texts texts;
    for (int row = 1; row <= 26; ++row) {
        // A changed text wins over the default of its row. Rows 1 to 8 and 12 have no default text
        // and are empty when unset.
        if (changed.count(row))
            texts << changed.at(row);
        else if (cardRows.count(row))
            texts << "None";
        else
            texts << (yesNoRows.count(row) ? "No" : "");
    }
    return texts;
}

// Column 2 (cards) and 3 (versions) of the 859 sheet: text 10000 unless changed; the rows that
// hold no card keep their drawn empty cell.
Texts CardColumn(const std::map<int, QString>& changed)
{
    Texts texts;
    for (int row = 1; row <= 21; ++row) {
        // Card rows repeat in blocks of five: 3, 4, 5, then 8, 9, 10, up to 18, 19, 20. The
        // others, such as 1, 2, 6 and 7, stay empty.
        const bool cardRow = row % 5 == 0 || row % 5 == 3 || row % 5 == 4;
        texts << (changed.count(row) ? changed.at(row) : cardRow ? QStringLiteral("None") : QString());
    }
    return texts;
}

Texts VersionColumn(const std::map<int, QString>& changed, const QString& otherwise)
{
    // Row n of column 3 shows value(18 + n), so value20 = 5 is V05 in row 2. The caller gives the
    // text for the remaining rows: None when there is a record, where 0 and Null read the same,
    // and the empty text when the table is empty.
    Texts texts;
    for (int row = 1; row <= 21; ++row)
        texts << (changed.count(row) ? changed.at(row) : otherwise);
    return texts;
}

// Rows 3 to 6 are passed as `before` to keep the list ascending, because hiddenRows() walks from
// the top and the lists are compared in order.
const std::vector<int> kHidden850 = Rows(9, 26, {3, 4, 5, 6});
// Row 1 goes in front for the same reason, which leaves row 2 alone in view.
const std::vector<int> kHidden859 = Rows(3, 21, {1});

// The values follow the field order of RangeCase. When columns are given, the empty row list is
// not compared; when both are empty, the sheet must have no data row. Groups count from 0, so
// group 8 is type 8 in 853, and ~ stands for Null in saved records. For 852, Major in row 1 is
// code 2 and goes to entry 1 as well, replacing Critical (3). For 854, a row with a cabinet but no
// slot, such as the 2 typed in row 2, is saved as 255, 255, 0.
const RangeCase kCases[] = {
    {"850: an empty table leaves no data row", 850, 0, 0, {}, {}, {}, {}, {}, "SELECT * FROM 850", {}, 1},

    {"850: numbers, cards, bits of field 11 from bit 0 and yes / no; only rows 1, 2, 7, 8 in view", 850, 0, 0,
     {{"850", {{"value0", 39}, {"value1", 2}, {"value2", 255}, {"value6", 5}, {"value7", 175}, {"value8", 19},
               {"value9", 255}, {"value10", 99}, {"value11", 5}, {"value12", 1}, {"value16", 0}, {"value20", 2}}}},
     {},
     {{2, SystemValues({{1, "39"}, {2, "2"}, {7, "5"}, {8, "175"}, {9, "16SLI"}, {12, "10100000"}, {13, "Yes"}})}},
     kHidden850, {}, "SELECT value0, value11, value12 FROM 850", {{"39", "5", "1"}}},

    {"850: field 11 Null shows an empty row 12", 850, 0, 0,
     {{"850", {{"value0", 0}, {"value12", 0}, {"value25", 1}}}},
     {},
     {{2, SystemValues({{1, "0"}, {26, "Yes"}})}},
     kHidden850, {}, "SELECT value11 FROM 850", {{"~"}}},

    {"850: field 11 = 0 shows eight zeros", 850, 0, 0,
     {{"850", {{"value11", 0}, {"value21", 255}}}},
     {},
     {{2, SystemValues({{12, "00000000"}, {22, "No"}})}},
     kHidden850, {}, "SELECT value11 FROM 850", {{"0"}}},

    {"851: rows in entry order; entry 255 occupies a hidden row", 851, 0, 0,
     {{"851", {{"entry_no", 3}, {"code", 1}, {"cabinet", 0}, {"slot", 2}, {"port", 7}}},
      {"851", {{"entry_no", 255}, {"code", 9}}},
      {"851", {{"entry_no", 0}}}},
     {{"1", "", "", "", ""}, {"4", "1", "0", "2", "7"}, {"", "", "", "", ""}}, {},
     {3}, {}, "SELECT * FROM 851 ORDER BY entry_no",
     {{"0", "~", "~", "~", "~"}, {"3", "1", "0", "2", "7"}, {"255", "9", "~", "~", "~"}}},

    {"851: an empty table keeps the drawn row", 851, 0, 0, {}, {{"", "", "", "", ""}}, {}, {}, {}, "SELECT * FROM 851",
     {}},

    {"852: codes shown by item, 255 and Null as item 0; a changed level follows to the partner code; "
     "a text not in the list stores 255",
     852, 0, 0,
     {{"852", {{"entry_no", 0}, {"panel_level", 1}, {"remote_level", 255}, {"code_name", "MNF04"},
               {"description", "Fan failure"}}},
      {"852", {{"entry_no", 1}, {"panel_level", 3}, {"remote_level", 2}, {"code_name", "MNF05"},
               {"description", "Fan ok"}}},
      {"852", {{"entry_no", 2}, {"panel_level", kNull}, {"remote_level", 0}, {"code_name", "  "},
               {"description", kNull}}}},
     {{"1", "Minor", "Off", "MNF04", "Fan failure"}, {"2", "Critical", "Major", "MNF05", "Fan ok"},
      {"3", "Off", "Off", "", ""}},
     {}, {},
     {{1, 1, "Major"}, {3, 2, "Bogus"}, {3, 4, " Spare "}},
     "SELECT * FROM 852",
     {{"0", "2", "0", "MNF04", "Fan failure"}, {"1", "2", "2", "MNF05", "Fan ok"}, {"2", "0", "255", "", "Spare"}}},

    {"853: a station group of the tenant; state 2 survives, a port without a station and an unknown state "
     "are dropped, other groups stay",
     853, 0, 0,
     {{"853", {{"port_no", 10}, {"type", 0}, {"state", 1}}},
      {"853", {{"port_no", 15}, {"type", 0}, {"state", 1}}},
      {"853", {{"port_no", 11}, {"type", 0}, {"state", 0}}},
      {"853", {{"port_no", 12}, {"type", 0}, {"state", 2}}},
      {"853", {{"port_no", 13}, {"type", 0}, {"state", 5}}},
      {"853", {{"port_no", 0}, {"type", 4}, {"state", 1}}}},
     {{"10", "201", "On"}, {"11", "202", "Off"}}, {}, {},
     {{2, 2, "On"}},
     "SELECT * FROM 853 ORDER BY type, port_no",
     {{"10", "0", "1"}, {"11", "0", "1"}, {"12", "0", "2"}, {"0", "4", "1"}}},

    {"853: the second tenant's stations of group 9", 853, 1, 8,
     {{"853", {{"port_no", 10}, {"type", 0}, {"state", 1}}},
      {"853", {{"port_no", 12}, {"type", 8}, {"state", 0}}},
      {"853", {{"port_no", 11}, {"type", 8}, {"state", 1}}}},
     {{"12", "303", "Off"}}, {}, {}, {},
     "SELECT * FROM 853 ORDER BY type, port_no",
     {{"10", "0", "1"}, {"12", "8", "0"}}},

    {"853: an entry group shows entries counted from 1; a text not in the list stores 235", 853, 0, 7,
     {{"853", {{"port_no", 10}, {"type", 0}, {"state", 1}}},
      {"853", {{"port_no", 0}, {"type", 7}, {"state", 1}}},
      {"853", {{"port_no", 3}, {"type", 7}, {"state", 2}}},
      {"853", {{"port_no", 5}, {"type", 7}, {"state", 0}}}},
     {{"0", "1", "On"}, {"5", "6", "Off"}}, {}, {},
     {{2, 2, "Bogus"}},
     "SELECT * FROM 853 ORDER BY type, port_no",
     {{"10", "0", "1"}, {"0", "7", "1"}, {"3", "7", "2"}, {"5", "7", "235"}}},

    {"853: an empty group has no data row", 853, 0, 5,
     {{"853", {{"port_no", 10}, {"type", 0}, {"state", 1}}}},
     {}, {}, {}, {}, "SELECT * FROM 853", {{"10", "0", "1"}}, 1},

    {"854: an empty table shows blank cells and stores 255, 255 for every row without both", 854, 0, 0, {},
     {{"Output 1", "", "", ""}, {"Output 2", "", "", ""}, {"Output 3", "", "", ""}, {"Output 4", "", "", ""},
      {"Output 5", "", "", ""}},
     {}, {},
     {{1, 1, "1"}, {1, 2, "3"}, {2, 1, "2"}},
     "SELECT * FROM 854",
     {{"1", "3", "0"}, {"255", "255", "0"}, {"255", "255", "0"}, {"255", "255", "0"}, {"255", "255", "0"}}},

    {"854: three records for five rows show the last two rows empty", 854, 0, 0,
     {{"854", {{"cabinet", 0}, {"slot", 1}, {"contact", 2}}},
      {"854", {{"cabinet", 255}, {"slot", 255}, {"contact", 0}}},
      {"854", {{"cabinet", 1}, {"slot", kNull}, {"contact", 3}}}},
     {{"Output 1", "0", "1", "2"}, {"Output 2", "", "", "0"}, {"Output 3", "1", "", "3"}, {"Output 4", "", "", ""},
      {"Output 5", "", "", ""}},
     {}, {},
     {{4, 1, "3"}, {4, 2, "15"}, {4, 3, "9"}},
     "SELECT * FROM 854",
     {{"0", "1", "2"}, {"255", "255", "0"}, {"255", "255", "0"}, {"3", "15", "9"}, {"255", "255", "0"}}},

    {"856: ports looked up up to 1159, TELLAR above, none for -32768; unused entries do not stop the walk", 856, 0,
     0,
     {{"724", {{"port_no", 1159}, {"device", kKeyset}, {"tenant1_no", "2159"}}},
      {"856", {{"port_no", 12}, {"entry_no", kNull}, {"line", 1}, {"alarm", 1}}},
      {"856", {{"port_no", 1160}, {"entry_no", 0}, {"line", 255}, {"alarm", kNull}}},
      {"856", {{"port_no", kNoPort}, {"entry_no", 1}, {"line", 3}, {"alarm", 4}}},
      {"856", {{"port_no", 11}, {"entry_no", 2}, {"line", 1}, {"alarm", 111}}},
      {"856", {{"port_no", 13}, {"entry_no", 255}, {"line", 1}, {"alarm", 1}}},
      {"856", {{"port_no", 1159}, {"entry_no", 4}, {"line", 0}, {"alarm", 0}}}},
     {{"1", "TELLAR", "Not Set", "Not Set"}, {"2", "", "3", "4"}, {"3", "202", "1", "Unknown"},
      {"5", "2159", "0", "0"}},
     {}, {}, {}, "SELECT port_no FROM 856 ORDER BY port_no", {{"-32768"}, {"11"}, {"12"}, {"13"}, {"1159"}, {"1160"}}},

    {"856: an empty table has no data row", 856, 0, 0, {}, {}, {}, {}, {}, "SELECT * FROM 856", {}, 1},

    {"859: cards of the card rows, versions V05 and V12; only row 2 in view", 859, 0, 0,
     {{"859", {{"value2", 19}, {"value3", 20}, {"value4", 255}, {"value7", 99}, {"value19", 7}, {"value20", 5},
               {"value21", 12}, {"value22", 0}}}},
     {},
     {{2, CardColumn({{3, "16SLI"}, {4, "8LCO"}})},
      {3, VersionColumn({{1, "V07"}, {2, "V05"}, {3, "V12"}}, "None")}},
     kHidden859, {}, "SELECT value2, value20 FROM 859", {{"19", "5"}}},

    {"859: an empty table leaves column 3 blank and hides the same rows", 859, 0, 0, {}, {},
     {{3, VersionColumn({}, "")}}, kHidden859, {}, "SELECT * FROM 859", {}},
};

// The save and the query run for the display sheets too. Their expected records equal the stored
// ones, so a case also fails when opening or saving such a sheet changes its table.
TEST_P(RangeRoundTripTest, FillEditSave)
{
    runCase(GetParam());
}


// RangeCaseName numbers the cases by their place in kCases, so the first is Mmc850Case0 and a case
// added in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Mmc850To859, RangeRoundTripTest, ::testing::ValuesIn(kCases), RangeCaseName);

// The heading of column 1 follows the group: stations for groups 1-4 and 9, entries otherwise.
TEST_F(RangeSheetsTest, AlarmGroupHeadingFollowsTheGroup)
{
    // The index counts from 0: 8 is group 9 of the heading rule, and 4 to 7 are the entry groups.
    for (int group = 0; group <= 8; ++group) {
        // The group needs a record, since an empty group shows a no-data message and no answer is
        // queued here. Port 10 has station 201, so the record also gives a row in the station
        // groups.
        store({{"853", {{"port_no", 10}, {"type", group}, {"state", 0}}}});
        openSheet(853, 0, group);
        const bool stations = group <= 3 || group == 8;
        EXPECT_EQ(grid().TextMatrix(0, 1), LoadTitleString(stations ? 8351 : 8277)) << "group " << group;
    }
    // The messages of all nine passes would collect in this one list, so a single empty group
    // fails here.
    EXPECT_TRUE(script_->prompts().empty());
}

// A number of the range without a case opens its table and changes nothing; a missing table
// fails the fill and the save.
TEST_F(RangeSheetsTest, NumbersWithoutACaseLeaveGridAndTableAlone)
{
    // The stored 7 does not appear in the sheet, and the 9 put into the cell does not replace it:
    // the save succeeds and the record still reads 7.
    store({{"8601", {{"value0", 7}}}});
    openSheet(8601);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"Reserved", ""}}));
    grid().setTextMatrix(1, 1, "9");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 8601"), (std::vector<Texts>{{"7"}}));
    EXPECT_TRUE(script_->prompts().empty());
}

}  // namespace
