// MMC 842, 844, 846, 848 and 849 over the built definitions: the station IP settings, the IP
// port types with the device codes their save writes, the WLAN stations, the WLAN entry list
// and the WLAN switches. Each case stores records, checks the cells the fill shows, edits
// through the editing rules and checks the fields the save stores.

#include "../mmc830/item_sheets_fixture.h"

#include "core/dialogs.h"
#include "../common/prompt_matchers.h"
#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "sheetdef/fill_dispatch.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Checks the five sheets of MMC 842, 844, 846, 848 and 849 against one plan of seven IP ports, set
// up again for each test. Most of the checking is done by a case table that stores records,
// compares shown cells, edits, saves and compares fields. Separate tests take what a case cannot
// express: the message of an empty sheet, column widths, the system switch in the group selector
// and the entry list of 848. The last test makes a save fail and requires the whole table to stay
// unchanged.
constexpr int kIpStation = 65;
// Device codes as the plan and table 724 hold them. In 844 the types 0, 1 and 2 stand for 65, 69
// and 92, and saving a type writes the matching device code to 724.
constexpr int kIpKeyset = 69;
constexpr int kSoftPhone = 92;
// Text number for LoadTitleString() of the message shown when a sheet finds no stations to list.
constexpr int kTextEmptySheet = 2247;

// Rows 1-7 of the station sheets: the IP ports in port order; the keyset on port 18 is not
// listed by any of them.
const std::vector<PlanRow> kIpPlan = {
    {176, kIpStation, "230"}, {177, kIpStation, "231"}, {179, kIpStation, "233"}, {203, kIpStation, "257"},
    {204, kIpKeyset, "258"},  {224, kIpStation, "278"}, {225, kSoftPhone, "279"}, {18, kKeyset, "201"},
};

// The MMC number doubles as the table name. Each arg() call fills the lowest marker left, so the
// MMC has to come before the port. Port 0 selects the system's own record in 849.
QString PortQuery(int mmc, int port)
{
    return QStringLiteral("SELECT * FROM %1 WHERE port_no = %2").arg(mmc).arg(port);
}

class StationIpSheetTest : public ItemSheetsTest {
protected:
    // GoogleTest calls only the most derived SetUp(), so the fixture's own has to be called here,
    // and it comes before the plan is set.
    void SetUp() override
    {
        ItemSheetsTest::SetUp();
        setPlan(kIpPlan);
    }
};

// Holds the case parameter apart from StationIpSheetTest, so that the plain TEST_F tests below can
// use the same plan without one.
class StationIpCaseTest : public StationIpSheetTest, public ::testing::WithParamInterface<ItemSheetCase> {};

TEST_P(StationIpCaseTest, FillEditSave)
{
    runCase(GetParam());
}

// In 846, columns 4 and 5 show the stored number plus one, so a typed 12 stores 11, and column 13
// is a four-byte number: 0 0 1 2 shows 258. Dial digits are packed as four hexadecimal digits with
// * as A, # as B and F as filler: *#9 gives 0xAB9F = 43935, stored as 32767 - 43935 = -11168. No
// digits give 0xFFFF, stored as -32768. The 844 save updates 8061 only for ports that have a
// record there, so its count stays 3. The count of 8 in 849 is seven stations plus the system.
const ItemSheetCase kCases[] = {
    {"842: a port without a record shows DHCP, its station number and the first codes", 842,
     {},
     {{1, "DHCP", 2}, {1, "", 3}, {1, "230", 4}, {1, "230", 5}, {1, "230", 6}, {1, "On", 7},
      {1, "G.711 A-law", 8}, {1, "RFC 2833", 9}, {7, "279", 4}},
     {},
     {{PortQuery(842, 176), {{0, "176 1 ~ ~ ~ ~ 230 230 230 1 0 0"}}}},
     {{"SELECT * FROM 842", 7}}},

    {"842: stored codes and texts; an address with a Null part shows empty; emptied cells store the defaults", 842,
     {{"842", {{0, "176 0 10 0 0 1 Desk \"\" ~ 0 2 1"}}}, {"842", {{0, "177 255 192 168 0 ~ a b c 255 255 255"}}}},
     {{1, "Static", 2}, {1, "10.0.0.1", 3}, {1, "Desk", 4}, {1, "", 5}, {1, "", 6}, {1, "Off", 7},
      {1, "G.729", 8}, {1, "SIP INFO", 9}, {2, "DHCP", 2}, {2, "", 3}, {2, "On", 7}, {2, "G.711 A-law", 8},
      {2, "RFC 2833", 9}},
     {{1, 2, ""}, {1, 3, ""}, {1, 4, "Lobby"}, {1, 7, ""}, {1, 8, ""}, {1, 9, ""}, {2, 3, "192.168.0.7"}},
     {{PortQuery(842, 176), {{1, "1 ~ ~ ~ ~ Lobby \"\" \"\" 1 0 0"}}},
      {PortQuery(842, 177), {{1, "1 192 168 0 7 a b c 1 0 0"}}}}},

    {"844: stored and default types; the save writes the device of each type where the port has a record", 844,
     {{"844", {{0, "176 1"}}},
      {"844", {{0, "177 255"}}},
      {"8061", {{0, "176 65 1 4 0"}}},
      {"8061", {{0, "177 65 1 4 1"}}},
      {"8061", {{0, "225 65 1 4 2"}}}},
     {{1, "IP Keyset", 2}, {2, "IP Station", 2}, {4, "IP Station", 2}, {5, "IP Keyset", 2}},
     {{1, 2, ""}, {2, 2, "IP Keyset"}, {6, 2, "Soft Phone"}, {7, 2, "Bogus"}},
     {{PortQuery(844, 176), {{1, "0"}}}, {PortQuery(724, 176), {{1, "65"}}}, {PortQuery(8061, 176), {{1, "65"}}},
      {PortQuery(844, 177), {{1, "1"}}}, {PortQuery(724, 177), {{1, "69"}}}, {PortQuery(8061, 177), {{1, "69"}}},
      {PortQuery(844, 224), {{1, "2"}}}, {PortQuery(724, 224), {{1, "92"}}},
      {PortQuery(844, 225), {{1, "255"}}}, {PortQuery(724, 225), {{1, "92"}}}, {PortQuery(8061, 225), {{1, "92"}}},
      {PortQuery(844, 204), {{1, "1"}}}, {PortQuery(724, 204), {{1, "69"}}}},
     {{"SELECT * FROM 8061", 3}, {"SELECT * FROM 844", 7}}},

    {"844 below version 1.11: the last ports are soft phones", 844,
     {},
     {{6, "IP Station", 2}, {7, "Soft Phone", 2}, {5, "IP Station", 2}},
     {},
     {{PortQuery(844, 225), {{1, "2"}}}, {PortQuery(724, 225), {{1, "92"}}}, {PortQuery(844, 224), {{1, "0"}}},
      {PortQuery(724, 224), {{1, "65"}}}},
     {},
     110},

    {"844 from version 1.11: the ports from 204 are keysets", 844,
     {},
     {{4, "IP Station", 2}, {5, "IP Keyset", 2}, {7, "IP Keyset", 2}},
     {},
     {{PortQuery(844, 203), {{1, "0"}}}, {PortQuery(844, 204), {{1, "1"}}}, {PortQuery(724, 204), {{1, "69"}}}},
     {},
     111},

    {"846: a port without a record shows the first codes and None, and stores the empty values", 846,
     {},
     {{1, "Off", 2}, {1, "Auto", 3}, {1, "", 4}, {1, "", 5}, {1, "Off", 6}, {1, "", 7}, {1, "", 8}, {1, "", 9},
      {1, "", 10}, {1, "", 13}, {1, "None", 14}, {1, "", 15}},
     {},
     {{PortQuery(846, 176), {{0, "176 0 0 255 255 0 255 ~ ~ ~ ~ 255 255 255 255 255 255 ~ ~ ~ 0 0 0 0 0 -32768"}}}}},

    {"846: stored values shown and saved back unchanged", 846,
     {{"846", {{0, "176 7 7 0 4 255 9 10 0 0 1 0 26 171 255 9 16 Ann ~ \"\" 0 0 1 2 0 4660"}}},
      {"846", {{0, "177"}, {20, "255 0 0 0 255 ~"}}}},
     {{1, "On", 2}, {1, "Manual", 3}, {1, "1", 4}, {1, "5", 5}, {1, "Off", 6}, {1, "9", 7}, {1, "10.0.0.1", 8},
      {1, "001AABFF0910", 9}, {1, "Ann", 10}, {1, "", 11}, {1, "", 12}, {1, "258", 13}, {1, "G.711 A-law", 14},
      {1, "1234", 15}, {2, "FFFFFFFFFFFF", 9}, {2, "4278190080", 13}, {2, "None", 14}},
     {},
     {{PortQuery(846, 176), {{1, "1 1 0 4 0 9 10 0 0 1 0 26 171 255 9 16 Ann ~ ~ 0 0 1 2 0 4660"}}},
      {PortQuery(846, 177), {{11, "255 255 255 255 255 255"}, {20, "255 0 0 0 0 -32768"}}}}},

    {"846: edited cells: a MAC in small letters, numbers, dial digits, texts not in the lists", 846,
     {{"846", {{0, "176 1 1 0 0 1 9"}, {20, "0 0 0 0 2 4660"}}}},
     {},
     {{1, 2, "Bogus"}, {1, 3, "Bogus"}, {1, 4, "12"}, {1, 6, "Bogus"}, {1, 7, "13"}, {1, 8, "192.168.0.1"},
      {1, 9, "001aabff0910"}, {1, 10, "Hall"}, {1, 13, "16777216"}, {1, 14, "Bogus"}, {1, 15, "*#9"},
      {2, 14, "G.729"}, {2, 15, ""}, {2, 13, "4294967295"}},
     {{PortQuery(846, 176), {{1, "255 245 11 0 255 13 192 168 0 1 0 26 171 255 9 16 Hall"}, {20, "1 0 0 0 235 -11168"}}},
      {PortQuery(846, 177), {{20, "255 255 255 255 2 -32768"}}}}},

    {"849: the switch of each station and of the system; the profile always shows the first", 849,
     {{"849", {{0, "176 3 1"}}}, {"849", {{0, "177 2 255"}}}, {"849", {{0, "179 ~ ~"}}}},
     {{1, "On", 2}, {1, "Default", 3}, {2, "Off", 2}, {2, "Default", 3}, {3, "Off", 2}, {4, "Off", 2}},
     {},
     {{PortQuery(849, 176), {{1, "0 1"}}}, {PortQuery(849, 177), {{1, "0 0"}}}, {PortQuery(849, 179), {{1, "0 0"}}},
      {PortQuery(849, 203), {{1, "0 0"}}}, {PortQuery(849, 0), {{1, "~ 0"}}}},
     {{"SELECT * FROM 849", 8}}},

    {"849: texts not in the lists store 245 and 255; a chosen profile is stored", 849,
     {},
     {},
     {{1, 2, "Bogus"}, {1, 3, "Bogus"}, {2, 2, "On"}, {2, 3, "Profile 2"}},
     {{PortQuery(849, 176), {{1, "255 245"}}}, {PortQuery(849, 177), {{1, "2 1"}}}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc842To849, StationIpCaseTest, ::testing::ValuesIn(kCases), ItemCaseName);

TEST_F(StationIpSheetTest, IpPortTypesWithoutStationsInTheRangeAreAnEmptySheet)
{
    // This replaces the plan from SetUp(). Each station is left out for its own reason: 175 and
    // 232 lie outside the ports the sheet lists, and 178 lies among them but has a Null station
    // number.
    setPlan({{175, kIpStation, "229"}, {232, kIpStation, "280"}, {178, kIpStation, db::Value()}});
    // Queued before the sheet opens, because the message comes up during openSheet().
    script_->answer(dialogs::OK);
    openSheet(844);
    // Only the heading rows are left, so the sheet has no station row at all.
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextEmptySheet)})));
}

TEST_F(StationIpSheetTest, WlanStationsWithoutWbsHideTheWbsColumnsAndStillSaveThem)
{
    const std::uint8_t wbsType = gnWbsType;
    gnWbsType = 2;
    storeRecords({{"846", {{0, "176 0 0 3 4"}}}});
    openSheet(846);
    // Put back right after the sheet is open and before the first check, so that a failing
    // assertion cannot leave the changed type to later tests.
    gnWbsType = wbsType;
    // The columns are hidden by a width of 0 and still hold their texts, which is how the save can
    // read them.
    EXPECT_EQ(grid().ColWidth(4), 0);
    EXPECT_EQ(grid().ColWidth(5), 0);
    EXPECT_GT(grid().ColWidth(6), 0);
    // The stored 3 shows as 4, since this column shows its number plus one.
    EXPECT_EQ(grid().TextMatrix(1, 4), "4");
    ASSERT_TRUE(save());
    // The save takes one off again and stores 3 and 4 as before. Stored defaults or empty values
    // here would mean that hidden columns were skipped.
    EXPECT_EQ(fieldsOf(PortQuery(846, 176), {3, "3 4"}), QStringList({"3", "4"}));
}

TEST_F(StationIpSheetTest, TheSystemSwitchShowsInTheGroupSelectorAndIsSavedFromIt)
{
    // The system's switch is field 2 of the record of port 0. Its code in field 1 is Null, as the
    // system has no profile.
    storeRecords({{"849", {{0, "0 ~ 1"}}}});
    openSheet(849);
    // The switch has no row in the grid, so it is read and changed through the window's group
    // selector.
    EXPECT_EQ(window().cboGroup().Text(), "On");
    window().cboGroup().setText("Off");
    ASSERT_TRUE(save());
    EXPECT_EQ(fieldsOf(PortQuery(849, 0), {2, "0"}), QStringList({"0"}));
    // The existing record of port 0 is changed, with no second one added beside it.
    EXPECT_EQ(countOf(PortQuery(849, 0)), 1);
}

// 848: the entry list of item 0, row r the entry of index r - 1.
class WlanEntryListTest : public StationIpSheetTest {
protected:
    // The text in rest supplies the fields after item and index: the port offset, one field the
    // sheet does not show, and the four parts of the address.
    static void storeEntry(int item, int index, const QString& rest)
    {
        storeRecords({{"848", {{0, QString::number(item) + " " + QString::number(index) + " " + rest}}}});
    }
    // A missing record gives an empty list, so a comparison fails with a readable message and
    // front() is not called on an empty vector.
    static QStringList entry(int index)
    {
        const auto rows = records("SELECT * FROM 848 WHERE item = 0 AND index = " + QString::number(index));
        return rows.empty() ? QStringList() : rows.front();
    }
};

TEST_F(WlanEntryListTest, EntriesShowTheirPortsStationAndAddressAndTheSaveKeepsTheShownIndexes)
{
    storeEntry(0, 0, "3 7 10 0 0 5");
    storeEntry(0, 1, "255 9 ~ ~ ~ ~");
    // Together with the two above this makes 20 entries, four more than the sheet lists.
    for (int index = 2; index < 20; ++index)
        storeEntry(0, index, "0 0 1 2 3 4");
    // An entry of another item, which neither the fill nor the save may touch.
    storeEntry(1, 0, "5 5 1 1 1 1");
    openSheet(848);
    // One heading row and the 16 entries of index 0 to 15.
    ASSERT_EQ(grid().Rows(), 17);
    // The port offset counts from port 176: offset 3 is port 179 with station number 233. Offset
    // 255 means no port, and offset 0 in row 16 gives station 230.
    EXPECT_EQ(row(1), Texts({"1", "3", "233", "10.0.0.5"}));
    EXPECT_EQ(row(2), Texts({"2", "255", "No Port", ""}));
    EXPECT_EQ(row(16), Texts({"16", "0", "230", "1.2.3.4"}));
    editThroughRules({{2, 3, "172.16.0.9"}, {3, 1, "1"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(countOf("SELECT * FROM 848 WHERE item = 0"), 16);
    // The entries of index 16 to 19 are gone after the save, because the sheet does not show them.
    EXPECT_EQ(countOf("SELECT * FROM 848 WHERE item = 0 AND index > 15"), 0);
    EXPECT_EQ(entry(0), Texts({"0", "0", "3", "7", "10", "0", "0", "5"}));
    // Only the address has changed. The 9 in the field that the sheet does not show is carried
    // over from the stored record.
    EXPECT_EQ(entry(1), Texts({"0", "1", "255", "9", "172", "16", "0", "9"}));
    EXPECT_EQ(entry(2), Texts({"0", "2", "1", "0", "1", "2", "3", "4"}));
    EXPECT_EQ(records("SELECT * FROM 848 WHERE item = 1"), std::vector<Texts>({{"1", "0", "5", "5", "1", "1", "1", "1"}}));
}

TEST_F(WlanEntryListTest, AnEmptyListShowsEntriesWithoutPortsAndStoresThem)
{
    openSheet(848);
    EXPECT_EQ(row(5), Texts({"5", "255", "No Port", ""}));
    // edit() puts in a text that is no number, and the save stores it as offset 0.
    edit({{6, 1, "x"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(countOf("SELECT * FROM 848 WHERE item = 0"), 16);
    // An untouched entry of an empty list is still added, with offset 255 and Null in the hidden
    // field and the address.
    EXPECT_EQ(entry(4), Texts({"0", "4", "255", "~", "~", "~", "~", "~"}));
    EXPECT_EQ(entry(5).mid(0, 3), Texts({"0", "5", "0"}));
}

// A cell whose value does not fit its fields fails the save, which is reported; nothing is
// stored.
struct UnstorableCell {
    // Needed beside the edit because one test body covers three sheets, and the number selects
    // both the sheet and the table to compare.
    int mmc;
    CellEdit edit;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of UnstorableCell. It makes a failed case show its sheet, column and text.
void PrintTo(const UnstorableCell& c, std::ostream* out)
{
    *out << c.mmc << " column " << c.edit.col << " \"" << c.edit.text.toStdString() << '"';
}

class UnstorableCellTest : public StationIpSheetTest, public ::testing::WithParamInterface<UnstorableCell> {};

TEST_P(UnstorableCellTest, FailsTheSaveAndKeepsTheRecords)
{
    const UnstorableCell& c = GetParam();
    // Each of the three tables gets a record, so whichever sheet the case opens has stored data
    // that a failed save could damage.
    storeRecords({{"842", {{0, "176 0 10 0 0 1"}}}, {"846", {{0, "176 0"}}}, {"848", {{0, "0 0 3 7 10 0 0 5"}}}});
    const QString table = QStringLiteral("SELECT * FROM %1").arg(c.mmc);
    // Read before the sheet opens, so that changes made by opening it would be noticed as well as
    // those of the save.
    const std::vector<QStringList> before = records(table);
    openSheet(c.mmc);
    edit({c.edit});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    // The whole table is compared. Where the bad cell is in row 2 or 3, this also shows that the
    // rows before it were not written.
    EXPECT_EQ(records(table), before);
}

// An address needs four parts. 4294967296 is 2^32, one more than four bytes hold. A 0 in column 4
// of 846 would have to be stored as -1, and 256 is one more than a byte holds.
INSTANTIATE_TEST_SUITE_P(Mmc842To848, UnstorableCellTest,
                         ::testing::Values(UnstorableCell{842, {2, 3, "10.0.1"}}, UnstorableCell{846, {2, 8, "10.0.1"}},
                                           UnstorableCell{848, {3, 3, "10.0.1"}}, UnstorableCell{846, {1, 13, "4294967296"}},
                                           UnstorableCell{846, {1, 4, "0"}}, UnstorableCell{848, {2, 1, "256"}}));

}  // namespace
