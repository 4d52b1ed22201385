// MMC 862, 863 and 867 on the built definitions: the card blocks of 862 with their hidden spare
// rows, the node entries of 863 that a save numbers again, and the IP station rows of 867 with
// their defaults, each filled, edited through the sheet's rules and saved.

#include "range_sheets.h"

#include "grid/grid_model.h"
#include "core/settings.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/text_lookup.h"
#include "shellstate/shell_globals.h"

namespace {

// ---- MMC 862 ----------------------------------------------------------------------------------

StoredRecord Card(int cabinet, int slot, int card)
{
    return {"806", {{"cabinet_no", cabinet}, {"slot_no", slot}, {"card_id", card}}};
}

// One such record gives a card its first port: PortOfSlot(10, 0, 2, 0) makes 10 the first port of
// the card in slot 2, and the next ports count up from it, 11, 12 and so on, without records of
// their own.
StoredRecord PortOfSlot(int port, int cabinet, int slot, int position)
{
    return {"8061", {{"port_no", port}, {"device_id", kSlt}, {"cabinet", cabinet}, {"slot", slot}, {"port", position}}};
}

// A port row of the sheet: cabinet, slot, position, port, station, setting, ring frequency.
Texts PortRow(int slot, int position, int port, const QString& station, const QString& setting = "Normal",
              const QString& card = "25 Hz")
{
    return {"0", QString::number(slot), QString::number(position), QString::number(port), station, setting, card};
}

Texts SpareRow(int slot, const QString& setting = "Normal", const QString& card = "25 Hz")
{
    return {"0", QString::number(slot), "255", "-32768", "", setting, card};
}

// Entries 0, 7, 8 and 15 of the card records, after their card fields.
const QString kEntries862 = "SELECT lpno, slot, card_choice, spare3, entry0_first, entry0_second, entry0_word, "
                            "entry7_first, entry7_second, entry7_word, entry8_first, entry8_second, entry8_word, "
                            "entry15_first, entry15_second, entry15_word FROM 862 ORDER BY lpno, slot";

class CardPortSheet : public RangeSheetsTest {};

// A listed card takes sixteen rows, with entry j in grid row j + 1. Card 4 has eight ports, 10 to
// 17, so entries 8 to 15 are spare and rows 9 to 16 have height 0. Ports 15 to 17 have no station
// number, which empties the station cell but does not hide the row.
TEST_F(CardPortSheet, AnEightPortCardWithoutRecordShowsItsPortsAndStoresSpareEntries)
{
    store({Card(0, 2, 4), PortOfSlot(10, 0, 2, 0)});
    openSheet(862);
    std::vector<Texts> expected = {PortRow(2, 0, 10, "201"), PortRow(2, 1, 11, "202"), PortRow(2, 2, 12, "203"),
                                   PortRow(2, 3, 13, "204"), PortRow(2, 4, 14, "299"), PortRow(2, 5, 15, ""),
                                   PortRow(2, 6, 16, ""),    PortRow(2, 7, 17, "")};
    for (int j = 8; j < 16; ++j)
        expected.push_back(SpareRow(2));
    EXPECT_EQ(dataRows(), expected);
    EXPECT_EQ(hiddenRows(), Rows(9, 16));

    editThroughRules({{3, 6, "50 Hz"}});
    EXPECT_EQ(column(6), Texts(16, "50 Hz")) << "the card's choice follows to every row of the card";
    ASSERT_TRUE(save());
    EXPECT_EQ(records(kEntries862), (std::vector<Texts>{{"0", "2", "2", "255", "0", "0", "10", "7", "0", "17", "255",
                                                         "0", "-32768", "255", "0", "-32768"}}));

    openSheet(862);
    for (Texts& row : expected)
        row[6] = "25 Hz";   // the card's choice is stored, the sheet shows the first choice
    EXPECT_EQ(dataRows(), expected) << "filled again from the record";
    EXPECT_EQ(hiddenRows(), Rows(9, 16));
}

// The cards are stored in the order 5, 0, 3, so the rows must be sorted by slot. Card 19 in slot 3
// yields no rows, which gives 1 heading + 2 x 16 = 33 rows. Slot 5 has port 40 at position 0 and
// 42 at position 2: the four-port card must count from 42, up to 45 in row 20.
TEST_F(CardPortSheet, CardsFollowInSlotOrderAndTheFourPortCardStartsAtPositionTwo)
{
    store({Card(0, 5, 13), Card(0, 0, 0), Card(0, 3, 19), PortOfSlot(40, 0, 5, 0), PortOfSlot(42, 0, 5, 2),
           PortOfSlot(0, 0, 0, 0)});
    openSheet(862);
    ASSERT_EQ(grid().Rows(), 33);
    EXPECT_EQ(row(1), PortRow(0, 0, 0, ""));
    EXPECT_EQ(row(16), PortRow(0, 15, 15, ""));
    EXPECT_EQ(row(17), PortRow(5, 0, 42, ""));
    EXPECT_EQ(row(20), PortRow(5, 3, 45, ""));
    EXPECT_EQ(row(21), SpareRow(5));
    EXPECT_EQ(hiddenRows(), Rows(21, 32));
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT lpno, slot, entry0_word, entry3_word, entry4_word FROM 862 ORDER BY lpno, slot"),
              (std::vector<Texts>{{"0", "0", "0", "3", "4"}, {"0", "5", "42", "45", "-32768"}}));
}

// With an 862 record present the ports come from its entry words, 20 to 25, and not from port 10
// in 8061. Setting 2 is not in the list, so entry 0 shows Normal and is saved as 0; setting 1 is
// Long Line and stays 1. The stored card_choice 2 also shows the first choice, so a save without
// an edit turns it into 0.
TEST_F(CardPortSheet, AStoredSettingOutOfItsListShowsTheFirstChoiceAndIsSavedAsIt)
{
    FieldValues fields = {{"lpno", 0}, {"slot", 2}, {"card_choice", 2}, {"spare3", 255}};
    for (int j = 0; j < 16; ++j) {
        const QString entry = QStringLiteral("entry%1_").arg(j);
        const bool port = j < 6;
        fields.push_back({entry + "first", port ? j : 255});
        fields.push_back({entry + "second", j == 0 ? 2 : j == 1 ? 1 : 0});
        fields.push_back({entry + "word", port ? 20 + j : kNoPort});
    }
    store({Card(0, 2, 5), PortOfSlot(10, 0, 2, 0), {"862", fields}});
    openSheet(862);
    EXPECT_EQ(row(1), PortRow(2, 0, 20, "", "Normal"));
    EXPECT_EQ(row(2), PortRow(2, 1, 21, "", "Long Line"));
    EXPECT_EQ(row(7), SpareRow(2));
    EXPECT_EQ(hiddenRows(), Rows(7, 16));
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT card_choice, entry0_second, entry1_second, entry1_word FROM 862"),
              (std::vector<Texts>{{"0", "0", "1", "21"}}));
}

// The port table lacks the card's first port: its port cells read -32768 and its rows are hidden,
// as spare rows are, instead of showing numbers of no port.
TEST_F(CardPortSheet, ACardWhoseFirstPortIsMissingShowsNoPorts)
{
    store({Card(0, 2, 13)});
    openSheet(862);
    ASSERT_EQ(grid().Rows(), 17);
    EXPECT_EQ(column(3), Texts(16, "-32768"));
    EXPECT_EQ(column(4), Texts(16, ""));
    EXPECT_EQ(hiddenRows(), Rows(1, 16));
}

// ---- MMC 863 ----------------------------------------------------------------------------------

StoredRecord NodeEntry(int entry, const QString& name, std::vector<db::Value> address, db::Value priority = kNull)
{
    FieldValues fields = {{"entry", entry}, {"node_name", name}, {"prefix", "8"}, {"description", kNull},
                          {"node_no", 3}, {"node_type", 1}, {"priority", priority}};
    for (int i = 0; i < int(address.size()); ++i)
        fields.push_back({QStringLiteral("address%1").arg(2 + i), address[i]});
    return {"863", fields};
}

Texts NoEntryRow(int row, const QString& laterNumber = "0")
{
    return {QString::number(row), "", "", "", "", "", "", "", "0", "Main", laterNumber};
}

const QString kNodes = "SELECT entry, node_name, address2, address3, address4, address5, address6, prefix, "
                       "node_no, node_type, priority FROM 863 ORDER BY entry";

class NodeEntrySheet : public RangeSheetsTest {
protected:
    // A test of this class changes the global gnDbVersion. Its value is kept at construction and
    // put back here, also when an ASSERT ends the test early; otherwise later tests would run with
    // version 104 or 105.
    void TearDown() override
    {
        gnDbVersion = saved_;
        RangeSheetsTest::TearDown();
    }
    std::int16_t saved_ = gnDbVersion;
};

// The name decides whether a row is stored. Entry 1 has only a blank as its name and is dropped
// although it has an address, so Branch moves from entry 2 to 1. Depot, typed in row 5 below an
// empty row, becomes entry 2.
TEST_F(NodeEntrySheet, RowsWithoutANameAreNotStoredAndTheLaterEntriesMoveUp)
{
    store({NodeEntry(0, "Head", {10, 0, 0, 1, 255, 255, 255, 0}, 255),
           NodeEntry(1, " ", {10, 0, 0, 2}),
           NodeEntry(2, "Branch", {10, 0, 0, 3, kNull}, 7)});
    openSheet(863);
    ASSERT_EQ(grid().Rows(), 17);
    EXPECT_EQ(row(1), (Texts{"1", "Head", "10.0.0.1", "255.255.255.0", "", "", "8", "", "3", "Branch", "0"}));
    EXPECT_EQ(row(2), (Texts{"2", "", "10.0.0.2", "", "", "", "8", "", "3", "Branch", "0"}));
    EXPECT_EQ(row(3), (Texts{"3", "Branch", "10.0.0.3", "", "", "", "8", "", "3", "Branch", "7"}));
    EXPECT_EQ(row(4), NoEntryRow(4));
    editThroughRules({{5, 1, "Depot"}, {5, 5, "192.168.1.9"}, {5, 10, ""}});
    ASSERT_TRUE(save());
    // A priority of 255 is stored as 0, and so is the cell emptied in row 5. Depot has no address
    // in column 2, so address2 to address6 are Null; its address from column 5 goes to address14
    // to address17.
    EXPECT_EQ(records(kNodes), (std::vector<Texts>{
                                   {"0", "Head", "10", "0", "0", "1", "255", "8", "3", "1", "0"},
                                   {"1", "Branch", "10", "0", "0", "3", "~", "8", "3", "1", "7"},
                                   {"2", "Depot", "~", "~", "~", "~", "~", "", "0", "0", "0"}}));
    EXPECT_EQ(records("SELECT address14, address15, address16, address17 FROM 863 WHERE entry = 2"),
              (std::vector<Texts>{{"192", "168", "1", "9"}}));
    openSheet(863);
    EXPECT_EQ(row(2)[1], "Branch");
    EXPECT_EQ(row(3)[1], "Depot");
}

// Clearing the only name leaves no row to store, yet the save writes one record: entry 0, with 0
// in three fields and Null in the other thirty.
TEST_F(NodeEntrySheet, ASheetWithoutAnyNameStoresOneEmptyEntry)
{
    store({NodeEntry(0, "Head", {10, 0, 0, 1})});
    openSheet(863);
    editThroughRules({{1, 1, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 863"),
              (std::vector<Texts>{Texts{"0"} + Texts(19, "~") + Texts{"0", "0", "0"} + Texts(11, "~")}));
}

// At 104 the column is ignored both ways: the stored 9 is not shown, and the 4 put into the cell
// is not saved, but the record's 9 becomes Null. The second half needs that Null: at 105 it shows
// as 0 and is saved as 0.
TEST_F(NodeEntrySheet, TheLastColumnCountsFromVersionOneFiveOnly)
{
    gnDbVersion = 104;
    store({NodeEntry(0, "Head", {}, 9)});
    openSheet(863);
    EXPECT_EQ(row(1)[10], "");
    EXPECT_EQ(row(2), NoEntryRow(2, ""));
    grid().setTextMatrix(1, 10, "4");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT priority FROM 863"), (std::vector<Texts>{{"~"}}));

    gnDbVersion = 105;
    openSheet(863);
    EXPECT_EQ(row(1)[10], "0");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT priority FROM 863"), (std::vector<Texts>{{"0"}}));
}

// A second fill onto the same grid (print to file fills each group again) shows each address once.
TEST_F(NodeEntrySheet, FillingTwiceShowsEachAddressOnce)
{
    store({NodeEntry(0, "Head", {10, 0, 0, 1})});
    openSheet(863);
    FillSheet(863, 0, 0);
    EXPECT_EQ(row(1)[2], "10.0.0.1");
}

// An address the system returns for one stored without a value (all four bytes 255) shows
// empty and is saved again as no address; one 255 among other numbers is a real address.
TEST_F(NodeEntrySheet, AnAddressOfFourUnsetBytesShowsEmpty)
{
    store({NodeEntry(0, "Head", {255, 255, 255, 255, 255, 255, 255, 0})});
    openSheet(863);
    EXPECT_EQ(row(1)[2], "");
    EXPECT_EQ(row(1)[3], "255.255.255.0");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT address2, address3, address4, address5, address6 FROM 863"),
              (std::vector<Texts>{{"~", "~", "~", "~", "255"}}));
}

// A malformed address fails the whole save: no entry before it is stored either.
TEST_F(NodeEntrySheet, AMalformedAddressFailsTheWholeSave)
{
    const QString malformed[] = {QStringLiteral("10.0.1"), QStringLiteral("10.0.0.256")};
    // Each failed save shows one message, and its answer must be queued before the save asks for
    // it.
    for (int i = 0; i < int(std::size(malformed)); ++i)
        script_->answer(dialogs::OK);
    for (int i = 0; i < int(std::size(malformed)); ++i) {
        SCOPED_TRACE(malformed[i].toStdString());
        store({NodeEntry(0, "Head", {10, 0, 0, 1}), NodeEntry(1, "Branch", {10, 0, 0, 2})});
        openSheet(863);
        grid().setTextMatrix(2, 2, malformed[i]);
        EXPECT_FALSE(save());
        ASSERT_EQ(int(script_->prompts().size()), i + 1);
        EXPECT_EQ(script_->prompts().back().text, LoadTitleString(9511));
        EXPECT_EQ(records("SELECT entry, address5 FROM 863 ORDER BY entry"),
                  (std::vector<Texts>{{"0", "1"}, {"1", "2"}}));
        // The failed save leaves both records in the table, so they are removed before the next
        // pass stores entries 0 and 1 again.
        gdbWork->execute("DELETE * FROM 863");
    }
}

// ---- MMC 867 ----------------------------------------------------------------------------------

constexpr int kIpStation = 65;

// Port 176 has a number for the first tenant, 177 for both and 178 only for the second, so the
// first tenant's sheet has two rows, 176 and 177. Port 10 is a keyset, which makes an 867 record
// for it a leftover.
const std::vector<PlanRow> kIpPlan = {
    {176, kIpStation, "230"},
    {177, kIpStation, "231", "331"},
    {178, kIpStation, kNull, "332"},
    {10, kKeyset, "201"},
};

StoredRecord IpStation(int port, int terminal, std::vector<int> ip, const QString& user, int codec)
{
    // Frame size 255 stands for no value and shows the default. The MAC bytes are 0 but for the
    // last, 0xAB, which is shown as 00:00:00:00:00:AB and stored as 171.
    FieldValues fields = {{"port_no", port}, {"terminal", terminal}, {"user_id", user}, {"auth_code", "1234"},
                          {"codec", codec}, {"registration", 1}, {"frame_size", 255}};
    for (int i = 0; i < 4; ++i)
        fields.push_back({QStringLiteral("ip%1").arg(2 + i), ip[i]});
    for (int i = 0; i < 6; ++i)
        fields.push_back({QStringLiteral("mac%1").arg(6 + i), i == 5 ? 0xAB : 0});
    return {"867", fields};
}

const QString kIpRecords = "SELECT port_no, terminal, ip2, ip5, mac6, mac11, user_id, auth_code, codec, "
                           "registration, frame_size FROM 867 ORDER BY port_no";

class IpStationSheet : public RangeSheetsTest {
protected:
    void SetUp() override
    {
        RangeSheetsTest::SetUp();
        setPlan(kIpPlan);
    }
};

// Port 176 has no record and gets the station number 230 as user, the code from the settings, and
// code 0 for the choices except the frame size, whose default 30 ms is code 2. An empty IP address
// is saved as zeros but an empty MAC as 255s, so the two cannot share one rule for empty cells.
TEST_F(IpStationSheet, AStationWithoutRecordShowsTheDefaultsAndStoresEmptyAddresses)
{
    settings::set("OPTION", "IP_STATION_CODE", "2468");
    store({IpStation(177, 1, {10, 0, 0, 7}, "u231", 2)});
    openSheet(867);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{
                              {"176", "230", "Keyset", "", "", "230", "2468", "G.711 A-law", "Auto", "30 ms"},
                              {"177", "231", "Soft Phone", "10.0.0.7", "00:00:00:00:00:AB", "u231", "1234", "G.729",
                               "Manual", "30 ms"}}));
    ASSERT_TRUE(save());
    EXPECT_EQ(records(kIpRecords),
              (std::vector<Texts>{{"176", "0", "0", "0", "255", "255", "230", "2468", "0", "0", "2"},
                                  {"177", "1", "10", "7", "0", "171", "u231", "1234", "2", "1", "2"}}));
}

TEST_F(IpStationSheet, TheFactoryCodeStandsForAMissingOrMalformedSetting)
{
    // Four digits are accepted, as 2468 above; an empty text, five digits and a letter among the
    // digits are not. The sheet is opened again for each setting because the fill puts the code
    // into the cells.
    for (const char* setting : {"", "12345", "12a4"}) {
        settings::set("OPTION", "IP_STATION_CODE", setting);
        openSheet(867);
        EXPECT_EQ(column(6), Texts(2, "0000")) << setting;
    }
}

// Records of ports that are no longer stations go; the other tenant's stations keep theirs.
TEST_F(IpStationSheet, ASaveDropsTheRecordsOfFormerStationsOnly)
{
    // 179 is not in the plan and 10 is a keyset, so both records go. 178 has no row in this
    // tenant's sheet but is still an IP station, so a save must not delete by the rows shown. 177
    // gains a record with its default user 231.
    store({IpStation(176, 0, {1, 1, 1, 1}, "a", 0), IpStation(178, 0, {2, 2, 2, 2}, "b", 0),
           IpStation(179, 0, {3, 3, 3, 3}, "c", 0), IpStation(10, 0, {4, 4, 4, 4}, "d", 0)});
    openSheet(867);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, user_id FROM 867 ORDER BY port_no"),
              (std::vector<Texts>{{"176", "a"}, {"177", "231"}, {"178", "b"}}));
}

// A choice text that is not in its list stores 255, never a code that passes for a choice.
TEST_F(IpStationSheet, AChoiceNotInItsListStoresNone)
{
    openSheet(867);
    edit({{1, 7, "G.999"}, {1, 8, "Bogus"}, {1, 2, "Pager"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT terminal, codec, registration, frame_size FROM 867 WHERE port_no = 176"),
              (std::vector<Texts>{{"255", "255", "255", "2"}}));
}

}  // namespace
