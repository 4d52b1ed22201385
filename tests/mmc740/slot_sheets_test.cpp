// The sheets that follow the card and port tables: the slot lists of MMC 751-753, 808, 809 and
// 821, the port values of 803, the halt levels of 810 and the IP port types of 822. Each is
// filled over tables 806, 8061 and 724 as a case stores them, edited through the sheet window's
// rules, saved, and its records read back.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/sheetdef_globals.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks sheets whose rows come from the cards, ports and station plan and not just from their own
// table. A case stores those tables, opens the sheet for a group, compares the rows, edits cells,
// saves, and reads back the tables the save may have touched. The cases fix how codes become texts
// and back, which rows are listed, and which records a save drops. The separate tests after them
// cover empty sheets, device names, the halt levels' columns, hidden rows and a save that must
// fail without leaving a trace.
constexpr int kTextEmptySheet = 2247;
// The device number that the plan rows carry at first. Sheet 822 shows it in column 1 beside the
// text IP Phone, and a saved type can replace it.
constexpr int kIpPhone = 5;

// Cabinet and slot count from 0 here, while the sheets show them from 1: Card(0, 3, 24) appears as
// cabinet 1, slot 4.
StoredRecord Card(int cabinet, int slot, int card)
{
    return {"806", {{"cabinet_no", cabinet}, {"slot_no", slot}, {"card_id", card}}};
}

// The device is a db::Value so that a case can store Null, a port without a device. The cabinet is
// fixed at 0, so cases that need another cabinet use cards instead.
StoredRecord Port(int port, db::Value device, int slot, int position)
{
    return {"8061", {{"port_no", port}, {"device_id", device}, {"cabinet", 0}, {"slot", slot}, {"port", position}}};
}

struct SlotSheetCase {
    const char* what;
    int mmc;
    // Selects part of a sheet: for 803 the slot, counted from 0, and for 810 the level, 0 system,
    // 1 cabinet and 2 card. The other sheets use 0.
    int group;
    std::vector<StoredRecord> stored;
    std::vector<Texts> shown;   // every data row after the fill
    std::vector<CellEdit> edits;
    // Several queries are possible because a save may write more than its own table, as 822 does
    // with 724 and 8061, or must leave a neighbour alone, as 753 does with 752.
    std::vector<std::pair<QString, std::vector<Texts>>> saved;   // query, its records
    // Left unset, the case does not call setPlan; the 822 cases need it because their ports and
    // station numbers come from the plan.
    std::optional<std::vector<PlanRow>> plan = std::nullopt;
};

// GoogleTest finds this overload by the argument's type and prints the description in failure
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const SlotSheetCase& c, std::ostream* out)
{
    *out << c.what;
}

class SlotSheetRoundTrip : public EditedSheetsTest, public ::testing::WithParamInterface<SlotSheetCase> {};

// 822's ports 144-146 with the station numbers 201, 1001 and 35.
const std::vector<PlanRow> kIpPlan = {
    {144, kIpPhone, "201"}, {145, kIpPhone, "1001"}, {146, kIpPhone, "35"}, {147, kIpPhone, db::Value(), "77"}};

// For 751 the recording's list code is stored less 10, so On Request is 12 and stores 2, and an
// unknown text, 255, stores 245. Sheet 803 shows the stored value plus 1, with 255 or no record
// shown as 1. In 810 the type is 0 for no halt, otherwise 1 for system, 2 for cabinet and 3 for
// card, with 255 in the number fields a level does not use. Sheet 822 sorts station numbers as
// numbers, 35 before 201 before 1001, and skips port 147, which has no first number.
const SlotSheetCase kCases[] = {
    // 751
    {"751: slots by cabinet then slot; no record shows the defaults, code 12 shows field 2", 751, 0,
     {Card(0, 3, 24), Card(0, 1, 25), Card(0, 2, 20),
      {"751", {{"cabinet_no", 0}, {"slot_no", 3}, {"use", 1}, {"recording", 2}}}},
     {{"1", "2", "Voice Mail", "No Recording"}, {"1", "4", "Auto Attendant", "On Request"}},
     {},
     {{"SELECT * FROM 751 ORDER BY slot_no", {{"0", "1", "0", "0"}, {"0", "3", "1", "2"}}}}},
    {"751: an unset use shows the default; a changed recording stores its code less 10", 751, 0,
     {Card(1, 0, 24), {"751", {{"cabinet_no", 1}, {"slot_no", 0}, {"use", 255}, {"recording", 1}}},
      {"751", {{"cabinet_no", 0}, {"slot_no", 7}, {"use", 1}, {"recording", 1}}}},
     {{"2", "1", "Voice Mail", "Record All"}},
     {{1, 2, "Auto Attendant"}, {1, 3, "On Request"}},
     {{"SELECT * FROM 751", {{"1", "0", "1", "2"}}}}},
    {"751: texts that are not in the lists store 255 and 245", 751, 0,
     {Card(0, 5, 25)},
     {{"1", "6", "Voice Mail", "No Recording"}},
     {{1, 2, "Fax"}, {1, 3, ""}},
     {{"SELECT * FROM 751", {{"0", "5", "255", "245"}}}}},
    // 752, 753
    {"752: three stored slots saved as shown leave the table empty", 752, 0,
     {{"752", {{"cabinet_no", 1}, {"slot_no", 0}}}, {"752", {{"cabinet_no", 0}, {"slot_no", 2}}},
      {"752", {{"cabinet_no", 0}, {"slot_no", 1}}}},
     {{"1", "2", "No"}, {"1", "3", "No"}, {"2", "1", "No"}},
     {},
     {{"SELECT * FROM 752", {}}}},
    {"752: the row set to Yes is the slot kept", 752, 0,
     {{"752", {{"cabinet_no", 0}, {"slot_no", 1}}}, {"752", {{"cabinet_no", 0}, {"slot_no", 2}}},
      {"752", {{"cabinet_no", 1}, {"slot_no", 0}}}},
     {{"1", "2", "No"}, {"1", "3", "No"}, {"2", "1", "No"}},
     {{2, 2, "Yes"}},
     {{"SELECT * FROM 752", {{"0", "2"}}}}},
    {"753: its own table, beside 752", 753, 0,
     {{"753", {{"cabinet_no", 0}, {"slot_no", 4}}}, {"752", {{"cabinet_no", 0}, {"slot_no", 6}}}},
     {{"1", "5", "No"}},
     {{1, 2, "Yes"}},
     {{"SELECT * FROM 753", {{"0", "4"}}}, {"SELECT * FROM 752", {{"0", "6"}}}}},
    // 803
    {"803: slot 1 lists the ports of slot 0 that carry a device; '5' stores 4, '1' and empty 0", 803, 0,
     {Port(2, 15, 0, 2), Port(0, 15, 0, 0), Port(1, 255, 0, 1), Port(3, db::Value(), 0, 3), Port(4, 20, 0, 4),
      Port(18, 20, 1, 0),
      {"803", {{"cabinet_no", 0}, {"slot_no", 0}, {"port_no", 1}, {"value", 7}}},
      {"803", {{"cabinet_no", 0}, {"slot_no", 0}, {"port_no", 2}, {"value", 4}}},
      {"803", {{"cabinet_no", 0}, {"slot_no", 0}, {"port_no", 4}, {"value", 255}}}},
     {{"0", "SLT", "1"}, {"2", "SLT", "5"}, {"4", "Digital Keyset", "1"}},
     {{1, 2, "5"}, {2, 2, "1"}, {3, 2, ""}},
     {{"SELECT * FROM 803 ORDER BY port_no", {{"0", "0", "0", "4"}, {"0", "0", "1", "7"}, {"0", "0", "2", "0"},
                                              {"0", "0", "4", "0"}}}}},
    {"803: slot 2 reads the ports of slot 1 only", 803, 1,
     {Port(0, 15, 0, 0), Port(18, 20, 1, 0), Port(19, 20, 1, 1)},
     {{"0", "Digital Keyset", "1"}, {"1", "Digital Keyset", "1"}},
     {{2, 2, "12"}},
     {{"SELECT * FROM 803 ORDER BY port_no", {{"0", "1", "0", "0"}, {"0", "1", "1", "11"}}}}},
    // 808, 809
    {"808: cabinet 0 slot 3 shows 1 and 4 and the defaults; cards 34 and 20 are not listed", 808, 0,
     {Card(0, 4, 34), Card(0, 3, 33), Card(0, 5, 20), Card(0, 6, 38),
      {"808", {{"cabinet_no", 0}, {"slot_no", 5}, {"clock", 1}, {"line_code", 1}}},
      {"808", {{"cabinet_no", 0}, {"slot_no", 6}, {"clock", 1}, {"line_code", 255}}}},
     {{"1", "4", "Slave", "HDB3"}, {"1", "7", "Master", "HDB3"}},
     {{1, 3, "AMI"}},
     {{"SELECT * FROM 808 ORDER BY slot_no", {{"0", "3", "0", "1"}, {"0", "6", "1", "0"}}}}},
    {"808: an emptied cell stores 0, a text not in the list 255 and 245", 808, 0,
     {Card(1, 2, 21)},
     {{"2", "3", "Slave", "HDB3"}},
     {{1, 2, ""}, {1, 3, "B8ZS"}},
     {{"SELECT * FROM 808", {{"1", "2", "0", "245"}}}}},
    {"809: an empty table shows code 1 and stores it", 809, 0, {}, {{"External"}}, {},
     {{"SELECT * FROM 809", {{"1"}}}}},
    {"809: a cleared cell stores 1", 809, 0, {{"809", {{"source", 0}}}}, {{"Internal"}}, {{1, 0, ""}},
     {{"SELECT * FROM 809", {{"1"}}}}},
    {"809: a stored 255 shows code 1; a chosen text stores its code", 809, 0, {{"809", {{"source", 255}}}},
     {{"External"}}, {{1, 0, "Internal"}}, {{"SELECT * FROM 809", {{"0"}}}}},
    // 810
    {"810: an empty table shows No; the cabinet level stores two records of type 0", 810, 1, {},
     {{"1", "", "", "No"}, {"2", "", "", "No"}},
     {},
     {{"SELECT * FROM 810", {{"0", "0", "255"}, {"0", "1", "255"}}}}},
    {"810: a halted cabinet is type 2; a system record of type 1 is not a cabinet halt", 810, 1,
     {{"810", {{"type", 1}, {"cabinet_no", 255}, {"slot_no", 255}}}},
     {{"1", "", "", "No"}, {"2", "", "", "No"}},
     {{2, 3, "Yes"}},
     {{"SELECT * FROM 810", {{"0", "0", "255"}, {"2", "1", "255"}}}}},
    {"810: a card save removes the cabinet halt; slot 8 and empty slots are never listed", 810, 2,
     {Card(0, 2, 45), Card(0, 8, 19), Card(0, 4, 20), Card(0, 5, 255), Card(0, 6, 99), Card(1, 0, 34),
      {"810", {{"type", 2}, {"cabinet_no", 0}, {"slot_no", 255}}},
      {"810", {{"type", 3}, {"cabinet_no", 1}, {"slot_no", 0}}}},
     {{"1", "3", "AXIO3", "No"}, {"1", "5", "8LCO", "No"}, {"1", "7", "", "No"}, {"2", "1", "T1", "Yes"}},
     {{1, 3, "Yes"}, {4, 3, "No"}},
     {{"SELECT * FROM 810", {{"3", "0", "2"}, {"0", "0", "4"}, {"0", "0", "6"}, {"0", "1", "0"}}}}},
    {"810: a system record of type 1 shows Yes at the system level; the system save stores the code", 810, 0,
     {{"810", {{"type", 3}, {"cabinet_no", 0}, {"slot_no", 2}}},
      {"810", {{"type", 1}, {"cabinet_no", 255}, {"slot_no", 255}}}},
     {{"Halt", "", "", "Yes"}},
     {{1, 3, "No"}},
     {{"SELECT * FROM 810", {{"0", "255", "255"}}}}},
    // 821
    {"821: card 33 in cabinet 0 slot 3 shows 1 and 4; a slot whose card changed loses its record", 821, 0,
     {Card(0, 3, 33), Card(0, 6, 19), Card(0, 4, 20),
      {"821", {{"cabinet_no", 0}, {"slot_no", 6}, {"echo", 1}}},
      {"821", {{"cabinet_no", 0}, {"slot_no", 4}, {"echo", 1}}}},
     {{"1", "4", "Off"}, {"1", "5", "On"}},
     {{1, 2, "On"}},
     {{"SELECT * FROM 821 ORDER BY slot_no", {{"0", "3", "1"}, {"0", "4", "1"}}}}},
    {"821: an emptied cell stores 0", 821, 0, {Card(0, 5, 21), {"821", {{"cabinet_no", 0}, {"slot_no", 5}, {"echo", 1}}}},
     {{"1", "6", "On"}}, {{1, 2, ""}}, {{"SELECT * FROM 821", {{"0", "5", "0"}}}}},
    // 822
    {"822: ports sorted by station number; code 4 stores 4 and writes device 47", 822, 0,
     {Port(144, 65, 20, 0), Port(145, 65, 20, 1), {"822", {{"port_no", 145}, {"type", 255}}},
      {"822", {{"port_no", 146}, {"type", 7}}}, {"822", {{"port_no", 147}, {"type", 3}}}},
     {{"146", "51", "35", "SIP Phone"}, {"144", "5", "201", "IP Phone"}, {"145", "5", "1001", "IP Phone"}},
     {{2, 3, "IP Keyset 8"}},
     {{"SELECT * FROM 822 ORDER BY port_no", {{"144", "4"}, {"145", "0"}, {"146", "7"}, {"147", "3"}}},
      {"SELECT port_no, device FROM 724 ORDER BY port_no", {{"144", "47"}, {"145", "5"}, {"146", "51"}, {"147", "5"}}},
      {"SELECT port_no, device_id FROM 8061 ORDER BY port_no", {{"144", "47"}, {"145", "5"}}}},
     kIpPlan},
    {"822: a stored code past the list shows no device and the ports after it still list", 822, 0,
     {{"822", {{"port_no", 144}, {"type", 20}}}},
     {{"146", "5", "35", "IP Phone"}, {"144", "", "201", ""}, {"145", "5", "1001", "IP Phone"}},
     {{2, 3, "Mobile Phone"}},
     {{"SELECT * FROM 822 ORDER BY port_no", {{"144", "13"}, {"145", "0"}, {"146", "0"}}},
      {"SELECT port_no, device FROM 724 WHERE port_no = 144", {{"144", "77"}}}},
     kIpPlan},
};

TEST_P(SlotSheetRoundTrip, FillEditSave)
{
    const SlotSheetCase& c = GetParam();
    // The plan and the tables must stand before the sheet opens, because the rows are built from
    // them during the fill.
    if (c.plan)
        setPlan(*c.plan);
    store(c.stored);
    openSheet(c.mmc, 0, c.group);
    EXPECT_EQ(dataRows(), c.shown);
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    // Expectations do not stop at the first mismatch, so a wrong second table is reported along
    // with the first; the query in the message tells them apart.
    for (const auto& [query, expected] : c.saved)
        EXPECT_EQ(records(query), expected) << query.toStdString();
    // The script has no answers queued, and none of these cases may bring up a message, not even
    // those that store a text missing from its list.
    EXPECT_TRUE(script_->prompts().empty());
}

std::string SlotSheetCaseName(const ::testing::TestParamInfo<SlotSheetCase>& info)
{
    // The sheet number makes a case easy to select with a filter, and the index separates cases of
    // one sheet. The index is the position in kCases, so the first case is Mmc751Case0 and a new
    // one is best added at the end if names should stay stable.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(SlotSheets, SlotSheetRoundTrip, ::testing::ValuesIn(kCases), SlotSheetCaseName);

class SlotSheetTest : public EditedSheetsTest {
protected:
    // Looks for the empty-sheet text among the prompts and does not compare their number, because
    // opening may show the message once or twice, once per fill.
    bool askedEmptySheet() const
    {
        const QString text = LoadTitleString(kTextEmptySheet);
        return std::any_of(script_->prompts().begin(), script_->prompts().end(),
                           [&](const dialogs::Prompt& prompt) { return prompt.text == text; });
    }
};

// A sheet without a row to show says so; saving it clears what its table held.
TEST_F(SlotSheetTest, ASheetWithoutRowsShowsTheEmptySheetMessageAndItsSaveClearsTheTable)
{
    struct EmptyCase {
        int mmc;
        int group;
        // Names its own table, which need not be the opened sheet's: the 753 case stores a record
        // in 752 to show that the save does not reach it.
        StoredRecord stored;
        // True if the save removes the stored record. It is false for 753, whose record lies in
        // 752, and for 803 and 822, where a record of a port that is not listed stays.
        bool cleared;
    };
    const EmptyCase cases[] = {
        {751, 0, {"751", {{"cabinet_no", 0}, {"slot_no", 3}, {"use", 1}, {"recording", 1}}}, true},
        {753, 0, {"752", {{"cabinet_no", 0}, {"slot_no", 6}}}, false},
        {808, 0, {"808", {{"cabinet_no", 0}, {"slot_no", 2}, {"clock", 1}, {"line_code", 1}}}, true},
        {821, 0, {"821", {{"cabinet_no", 0}, {"slot_no", 2}, {"echo", 1}}}, true},
        {810, 2, {"810", {{"type", 1}, {"cabinet_no", 255}, {"slot_no", 255}}}, true},
        {803, 3, {"803", {{"cabinet_no", 0}, {"slot_no", 3}, {"port_no", 0}, {"value", 3}}}, false},
        {822, 0, {"822", {{"port_no", 150}, {"type", 2}}}, false},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.mmc);
        // Without cards the slot lists have no rows. The cases share one database, so this runs
        // for each of them.
        gdbWork->execute("DELETE * FROM 806");
        store({c.stored});
        script_.reset();   // the one it replaces must be gone first: scripts nest
        script_ = std::make_unique<dialogs::Script>();
        script_->answer(dialogs::OK).answer(dialogs::OK); // the layout's fill, then the group's
        openSheet(c.mmc, 0, c.group);
        EXPECT_EQ(grid().Rows(), grid().FixedRows());
        EXPECT_TRUE(askedEmptySheet());
        ASSERT_TRUE(save());
        // Queries the table of the stored record and not that of the sheet, so the same line
        // checks both clearing and leaving alone.
        EXPECT_EQ(records("SELECT * FROM " + c.stored.table).empty(), c.cleared);
    }
}

TEST_F(SlotSheetTest, DeviceNamesAreTheFirstRowOfTheirIdWhateverItsMasks)
{
    // Id 20 already has a row named Digital Keyset, so this later one must not change the name
    // shown. Id 250 gets its only name from the next row, and 251 has none: its port is still
    // listed, with an empty name.
    addRow(*gdbSheetInfo, "device_define", {{"device_id", 20}, {"name", "Other Keyset"}, {"Version", "0010000101"}});
    addRow(*gdbSheetInfo, "device_define", {{"device_id", 250}, {"name", "Old Console"}, {"Version", "0010000101"}});
    store({Port(0, 20, 0, 0), Port(1, 250, 0, 1), Port(2, 251, 0, 2)});
    openSheet(803);
    // No 803 record is stored, so the last column is the default: value 0 shown as 1.
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"0", "Digital Keyset", "1"}, {"1", "Old Console", "1"}, {"2", "", "1"}}));
}

TEST_F(SlotSheetTest, TheHaltLevelsWriteTheirOwnHeadingsAndShowTheSlotColumnsAtTheCardLevelOnly)
{
    // One card gives the card level a row to show.
    store({Card(0, 2, 45)});
    const struct {
        int group;
        const char* heading;
        int slotWidth;
    } levels[] = {{0, "System", 0}, {1, "Cabinet No", 0}, {2, "Cabinet No", 1100}, {0, "System", 0}};
    // The system level comes up again after the card level, to prove that columns widened for the
    // cards are hidden again and the heading is rewritten, and that nothing is left over from the
    // sheet before.
    for (const auto& level : levels) {
        openSheet(810, 0, level.group);
        EXPECT_EQ(grid().TextMatrix(0, 0), level.heading) << level.group;
        // Width 0 hides a column. At the card level the slot column is 1100 wide and the one after
        // it 1400; the other two levels hide both.
        EXPECT_EQ(grid().ColWidth(1), level.slotWidth) << level.group;
        EXPECT_EQ(grid().ColWidth(2), level.slotWidth ? 1400 : 0) << level.group;
    }
}

TEST_F(SlotSheetTest, AHiddenCardRowIsNotStored)
{
    store({Card(0, 2, 45), Card(0, 4, 20)});
    openSheet(810, 0, 2);
    // Rows follow the slot order, so row 2 is the card in slot 4. Height 0 hides it, and the save
    // then writes a record for slot 2 alone, with type 0 because nothing was halted.
    grid().setRowHeight(2, 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 810"), (std::vector<Texts>{{"0", "0", "2"}}));
}

TEST_F(SlotSheetTest, ThePortTypeSaveShowsTheNewDevicesInItsGrid)
{
    setPlan(kIpPlan);
    openSheet(822);
    // With no port records stored, the rows come from the plan, sorted by station number: row 1 is
    // port 146 with number 35 and row 3 is port 145 with number 1001.
    editThroughRules({{1, 3, "IP Keyset 8"}, {3, 3, ""}});
    ASSERT_TRUE(save());
    // IP Keyset 8 turns device 5 into 47, and the save writes that back into the open grid. The
    // emptied type in row 3 counts as code 0, IP Phone, so its device stays 5.
    EXPECT_EQ(grid().TextMatrix(1, 1), "47");
    EXPECT_EQ(grid().TextMatrix(3, 1), "5");
}

// The save stops at a type it does not know: nothing of it stands and the user is told.
TEST_F(SlotSheetTest, ATypeNotInTheListFailsThePortTypeSaveAsAWhole)
{
    setPlan(kIpPlan);
    // A port record and a type record are stored beforehand, so that the test can show both
    // surviving the failed save as they were.
    store({Port(144, 65, 20, 0), {"822", {{"port_no", 145}, {"type", 2}}}});
    openSheet(822);
    // Row 1, port 146, gets a type the list knows and row 2, port 144, one it does not. The valid
    // row comes first so that a save which kept its early rows would be noticed.
    edit({{1, 3, "Mobile Phone"}, {2, 3, "Fax Machine"}});
    // Queued before the save, which brings up its message while it runs.
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_EQ(script_->prompts().size(), 1u);
    // The stored record for port 145 still has type 2, and neither edited port has gained a
    // record.
    EXPECT_EQ(records("SELECT * FROM 822"), (std::vector<Texts>{{"145", "2"}}));
    // Mobile Phone alone would have given port 146 the device 77; the 5 of the plan shows that the
    // valid row was undone or never written.
    EXPECT_EQ(records("SELECT device FROM 724 WHERE port_no = 146"), (std::vector<Texts>{{"5"}}));
    EXPECT_EQ(records("SELECT device_id FROM 8061"), (std::vector<Texts>{{"65"}}));
    EXPECT_EQ(grid().TextMatrix(1, 1), "5") << "the devices shown stay those of the fill";
}

}  // namespace
