// The dial number plan (MMC 724) over the delivered port ranges, the card version list (727)
// and the card port and card slot sheets (736, 737): what each page shows, what a save writes,
// and the records a save leaves alone.

#include "../mmc100/sheets_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int kPlanSheet = 724;
constexpr int kCardSlotsPage = 0;
constexpr int kIpPortsPage = 2;
constexpr int kNamedPortsPage = 11;
constexpr int kPages = 12;
constexpr int kFirstNamedPort = 387;
constexpr int kLastPort = 644;   // the last port of the delivered ranges
constexpr int kSparePort = 142;  // a range of its own without a device

class DialNumberPlanTest : public SheetsTest {
protected:
    // A row that the page does not show has height 0, so the result is the shown ports from top to
    // bottom. The order matters to the test of the sorted page.
    std::vector<int> visiblePorts()
    {
        std::vector<int> ports;
        for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
            if (grid().RowHeight(r) > 0)
                ports.push_back(grid().TextMatrix(r, 0).toInt());
        }
        return ports;
    }
    // Searches by text because a page may sort its rows, so a port has no fixed row. Hidden rows
    // are found too; -1 means the port has no row at all.
    int rowOfPort(int port)
    {
        for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
            if (grid().TextMatrix(r, 0).toInt() == port)
                return r;
        }
        return -1;
    }
};

TEST_F(DialNumberPlanTest, TheCardSlotPageShowsTheSlotPortsThatHaveADevice)
{
    setPlan({{10, kKeyset, "201", "301"}, {30, kKeyset, "230"}, {143, kMusic, "299"}});
    open(kPlanSheet, 0, kCardSlotsPage);
    std::vector<int> expected;
    for (int port = 0; port <= 17; ++port)   // slot 1's range gives its ports a device
        expected.push_back(port);
    // Port 30 is outside slot 1's range and is listed because the plan gives it a device; ports 18
    // to 29 have none and stay hidden.
    expected.push_back(30);
    EXPECT_EQ(visiblePorts(), expected);
    EXPECT_EQ(grid().Rows() - grid().FixedRows(), kLastPort + 1) << "every port has a row on every page";
    EXPECT_EQ(row(rowOfPort(30)), Texts({"30", "20", "3", "8", "Digital Keyset", "230", ""}));
    EXPECT_EQ(row(rowOfPort(10)).mid(5), Texts({"201", "301"}));
    EXPECT_EQ(grid().TextMatrix(0, 3), LoadTitleString(9226));
    EXPECT_EQ(grid().ColWidth(2), 1300);
    EXPECT_EQ(grid().ColWidth(3), 2200);
    // The second tenant's numbers are hidden by width alone: the cell of port 10 still holds 301,
    // as checked above.
    EXPECT_EQ(grid().ColWidth(6), 0);
}

TEST_F(DialNumberPlanTest, AnyOtherPageShowsItsRangeWithThePortHeading)
{
    setPlan({{143, kMusic, "299"}});
    open(kPlanSheet, 0, 1);   // internal music: port 143
    EXPECT_EQ(visiblePorts(), std::vector<int>({143}));
    EXPECT_EQ(row(rowOfPort(143)), Texts({"143", "34", "21", "0", "Internal Music", "299", ""}));
    EXPECT_EQ(grid().TextMatrix(0, 3), LoadTitleString(8277));
    EXPECT_EQ(grid().ColWidth(2), 0);
    EXPECT_EQ(grid().ColWidth(3), 1300);
}

TEST_F(DialNumberPlanTest, AGroupWithoutARangeShowsAtMostPortZero)
{
    // Without its range in the definitions the page has no ports of its own; it then shows port 0
    // and not an empty list.
    gdbSheetInfo->execute("DELETE * FROM port_info WHERE grp_name = 'IP Ports'");
    open(kPlanSheet, 0, kIpPortsPage);
    EXPECT_EQ(visiblePorts(), std::vector<int>({0}));
    EXPECT_EQ(grid().TextMatrix(0, 3), LoadTitleString(8277));
}

TEST_F(DialNumberPlanTest, APortOfARangeWithoutADeviceStaysHiddenOnEveryPage)
{
    for (int page = 0; page < kPages; ++page) {
        open(kPlanSheet, 0, page);
        // Row 0 is the heading and -1 means not found, so the assertion must hold before the
        // height is read.
        const int r = rowOfPort(kSparePort);
        ASSERT_GT(r, 0);
        EXPECT_EQ(grid().RowHeight(r), 0) << "page " << page;
        EXPECT_FALSE(visiblePorts().empty()) << "page " << page;
    }
}

TEST_F(DialNumberPlanTest, EveryLanguageShowsThePortsOfEnglish)
{
    std::vector<std::vector<int>> english;
    for (int page = 0; page < kPages; ++page) {
        open(kPlanSheet, 0, page);
        english.push_back(visiblePorts());
    }
    for (const int language : {1, 7, 8, 10}) {
        gnLanguage = std::uint8_t(language);
        ClearTitleCache();
        for (int page = 0; page < kPages; ++page) {
            open(kPlanSheet, 0, page);
            EXPECT_EQ(visiblePorts(), english[page]) << "language " << language << " page " << page;
        }
    }
}

TEST_F(DialNumberPlanTest, TheNamedPortPageSortsByNameAndSavesInThatOrder)
{
    setPlan({{kFirstNamedPort, 209, "100"}, {kFirstNamedPort + 1, 209, "101"}});
    open(kPlanSheet, 0, kNamedPortsPage);
    const std::vector<int> shown = visiblePorts();
    // Checked first because an empty page would satisfy the order comparison below as well. The
    // plan names two ports of this page, so the others are shown without a plan record.
    ASSERT_EQ(shown.size(), 162u);
    QStringList names;
    for (const int port : shown)
        names << grid().TextMatrix(rowOfPort(port), 4);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(row(rowOfPort(kFirstNamedPort)), Texts({"387", "209", "256", "0", "Operator", "100", ""}));
    EXPECT_EQ(grid().TextMatrix(0, 4), LoadTitleString(8236));
    EXPECT_EQ(grid().ColWidth(2), 0);
    EXPECT_EQ(grid().ColWidth(3), 0);

    ASSERT_TRUE(save());
    // The query has no ORDER BY, so the test relies on the records coming back as the save wrote
    // them. Device 209 picks out the named ports, and each port is turned back into its name.
    QStringList stored;
    for (const Texts& record : records("SELECT * FROM 724")) {
        if (record[1] == "209")
            stored << grid().TextMatrix(rowOfPort(record[0].toInt()), 4);
    }
    EXPECT_EQ(stored, sorted);
}

TEST_F(DialNumberPlanTest, ASaveRewritesEveryPortKeepingTenant2AndStoringBlanksAsEmptyTexts)
{
    setPlan({{10, kKeyset, "201", "301"}, {11, kKeyset, "202"}, {20, 255, "777", "888"}});
    open(kPlanSheet, 0, kCardSlotsPage);
    // Blanks around a number are cut, so " 209 " is stored as 209, and a cell of blanks becomes an
    // empty text. Port 10 keeps 301, the second tenant's number, though the sheet was opened for
    // the first.
    edit({{rowOfPort(10), 5, " 209 "}, {rowOfPort(11), 5, "   "}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 724").size(), size_t(kLastPort + 1));
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no = 10"), std::vector<Texts>({{"10", "20", "209", "301"}}));
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no = 11"), std::vector<Texts>({{"11", "20", "", ""}}));
    // no record, or no device: the range's device and no numbers
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no = 0"), std::vector<Texts>({{"0", "15", "", ""}}));
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no = 20"), std::vector<Texts>({{"20", "255", "", ""}}));
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no = 400"), std::vector<Texts>({{"400", "209", "", ""}}));
    // After the save hundreds of records hold an empty number, and looking up an empty or blank
    // number must not match one of them.
    EXPECT_EQ(GetPortOfStationNumber("", 0), kNoPort);
    EXPECT_EQ(GetPortOfStationNumber(" ", 1), kNoPort);
    EXPECT_TRUE(script_->prompts().empty());
}

TEST(PortRanges, TheApplicableRangesOfTheSystemNeverOverlap)
{
    const auto definitions = db::Database::open(QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/SheetInfo.mdb"), true);
    auto ranges = definitions->openRecordset("SELECT * FROM port_info WHERE syskind = 1 ORDER BY start");
    int lastEnd = -1;
    for (; !ranges->eof(); ranges->moveNext()) {
        const int start = int(ranges->field("start").toLong());
        EXPECT_GT(start, lastEnd) << "a port in two ranges gets two rows and two plan records";
        // The maximum keeps the furthest end after a failed check. With ranges 0-50, 20-30 and
        // 40-60 it stays 50, so the third is reported too; taking 30 would let it pass.
        lastEnd = std::max(lastEnd, int(ranges->field("end").toLong()));
    }
}

// ---- MMC 727 ------------------------------------------------------------------------------

class CardVersionsTest : public SheetsTest {
protected:
    // number3 and number4 are fixed at 7 and 255, which the sheet shows as 7 and as an empty text.
    static void addVersion(int index, db::Value card, db::Value year, db::Value major, db::Value minor,
                           db::Value prefix = db::Value())
    {
        store({{"727", {{"index", index}, {"card_id", card}, {"year", year}, {"number3", 7}, {"number4", 255},
                        {"major", major}, {"minor", minor}, {"prefix", prefix}}}});
    }
    static void setPortZeroOfSlot2(int device)
    {
        store({{"8061", {{"port_no", 22}, {"device_id", device}, {"cabinet", 0}, {"slot", 2}, {"port", 0}}}});
    }
};

TEST_F(CardVersionsTest, EachRecordShowsItsPositionCardYearAndVersion)
{
    // The records go in out of order and come back sorted by index; index 255 gets no row. The
    // century changes at 80: year 79 shows 2079, year 80 shows 1980, and 255 shows nothing.
    addVersion(255, 0, 24, 1, 1);
    addVersion(5, 20, 79, 1, 5, "V");
    addVersion(10, 33, 80, 2, 12);
    addVersion(2, 45, 5, 255, 255);
    addVersion(3, db::Value(), 255, db::Value(), 9);
    addVersion(0, 0, 24, 1, 0);
    open(727);
    // Index 5 shows position 3 and index 3 shows 1, two less than stored. The minor version takes
    // two digits, so 1 and 5 with a prefix give V1.05. A major and minor of 255 give 0.00, and a
    // null major with minor 9 gives 0.09.
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"0", "MCP", "MCP", "2024", "7", "", "1.00"},
                                              {"2", "AXIO", "AXIO3", "2005", "7", "", "0.00"},
                                              {"3", "1", "", "", "7", "", "0.09"},
                                              {"5", "3", "8LCO", "2079", "7", "", "V1.05"},
                                              {"10", "SCP", "SCP", "1980", "7", "", "2.12"}}));
    const std::vector<Texts> before = records("SELECT * FROM 727 ORDER BY index");
    // The edited name must not reach the table: the records, index 255 included, are the same
    // after the save.
    edit({{1, 2, "edited"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 727 ORDER BY index"), before);
}

TEST_F(CardVersionsTest, TheIoCardIsNamedByTheDeviceOfItsFirstPort)
{
    struct Case {
        std::optional<int> device;   // of port 0, slot 2, cabinet 0; none: no such port record
        int stored;
        QString shown;
    };
    // In the first three cases the stored card alone would give the other name, so they show that
    // the device wins. The last two have no port record and fall back to the card: 45 gives AXIO3,
    // 254 gives AXIO4(AA).
    for (const Case& c : {Case{15, 45, "AXIO4(AA)"}, Case{18, 45, "AXIO4(AA)"}, Case{20, 254, "AXIO3"},
                          Case{std::nullopt, 45, "AXIO3"}, Case{std::nullopt, 254, "AXIO4(AA)"}}) {
        // A port record left by the case before would decide the name in the two cases that need
        // none.
        gdbWork->execute("DELETE * FROM 727");
        gdbWork->execute("DELETE * FROM 8061");
        if (c.device)
            setPortZeroOfSlot2(*c.device);
        addVersion(4, c.stored, 20, 1, 0);
        open(727);
        EXPECT_EQ(grid().TextMatrix(1, 2), c.shown) << c.stored << " device " << c.device.value_or(-1);
    }
}

TEST_F(CardVersionsTest, ACardWithoutAnApplicableDefinitionShowsNoName)
{
    // Card 20 is named 8LCO with the delivered definitions. With this country text no definition
    // applies, so the name is empty while the position is still shown.
    gdbSheetInfo->execute("UPDATE card_define SET country = '" + QString(64, u'0') + "' WHERE card_id = 20");
    addVersion(5, 20, 20, 1, 0);
    open(727);
    EXPECT_EQ(row(1).mid(0, 3), Texts({"5", "3", ""}));
}

// ---- MMC 736 and 737 ----------------------------------------------------------------------

constexpr int kCard254 = 254;
constexpr int kCard19 = 19;

class CardPortsTest : public SheetsTest {
protected:
    static void addSlot(int slot, int card) { store({{"806", {{"cabinet_no", 0}, {"slot_no", slot}, {"card_id", card}}}}); }
    static void addPort(int port, int device, int slot, int position)
    {
        store({{"8061", {{"port_no", port}, {"device_id", device}, {"cabinet", 0}, {"slot", slot}, {"port", position}}}});
    }
    // Card 254 in slot 2 (ports 22-26), card 19 in slot 8 (ports 96-97); ports 22, 24, 96, 97
    // have numbers of tenant 1, port 23 and 97 of tenant 2.
    void SetUp() override
    {
        SheetsTest::SetUp();
        gdbWork->execute("DELETE * FROM 806");
        gdbWork->execute("DELETE * FROM 8061");
        // Slot 8 is added before slot 2, so a sheet that lists slot 2 first has sorted the slots.
        // Card 20 in slot 3 is there to be left out, with its port 32.
        addSlot(8, kCard19);
        addSlot(2, kCard254);
        addSlot(3, 20);
        // Two ports of slot 2 have a number and still do not appear on sheet 736: 25, which has
        // device 255, and 26, which has the device of the listed 24 but position 4.
        for (const auto& [port, device, slot, position] :
             std::vector<std::tuple<int, int, int, int>>{{22, 15, 2, 0}, {23, 18, 2, 1}, {24, 15, 2, 2},
                                                         {25, 255, 2, 3}, {26, 15, 2, 4}, {96, 15, 8, 0},
                                                         {97, 18, 8, 1}, {32, 15, 3, 0}})
            addPort(port, device, slot, position);
        setPlan({{22, 15, "501"}, {23, 18, db::Value(), "602"}, {24, 15, "503"}, {25, 255, "504"},
                 {26, 15, "505"}, {96, 15, "596"}, {97, 18, "597", "697"}, {32, 15, "532"}});
    }
};

TEST_F(CardPortsTest, PortsOfTheTwoCardsWithANumberOfTheTenantHighestPositionFirst)
{
    // The number is stored one lower than shown, so 4 reads 5. A stored 64 is past the last valid
    // value, 63, and reads as empty.
    store({{"736", {{"port_no", 24}, {"number", 4}}}, {"736", {{"port_no", 22}, {"number", 64}}}});
    open(736);
    // Slots ascend while positions within a slot descend. The edits of later tests rely on this:
    // row 3 is port 97 and row 4 is port 96.
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"24", "503", "5"}, {"22", "501", ""}, {"97", "597", ""}, {"96", "596", ""}}));
    open(736, 1);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"23", "602", ""}, {"97", "697", ""}}));
}

TEST_F(CardPortsTest, ANumberSetsTheDeviceOfItsPortInThePlanAndThePortTable)
{
    struct Case {
        QString typed;
        QString stored;
        QString device;
        QString shownAgain;
    };
    // Numbers 1 and 64 are stored as 0 and 63 and give the port device 15; an empty cell is stored
    // as 255 and 65 as 64, and both give device 18. The cases build on each other: port 96 starts
    // with 15, turns to 18 and ends at 15 again.
    for (const Case& c : {Case{"1", "0", "15", "1"}, Case{"", "255", "18", ""}, Case{"65", "64", "18", ""},
                          Case{"64", "63", "15", "64"}}) {
        open(736);
        edit({{4, 2, c.typed}});   // port 96
        ASSERT_TRUE(save()) << c.typed.toStdString();
        EXPECT_EQ(records("SELECT * FROM 736 WHERE port_no = 96"), std::vector<Texts>({{"96", c.stored}}));
        EXPECT_EQ(records("SELECT device FROM 724 WHERE port_no = 96"), std::vector<Texts>({{c.device}}));
        EXPECT_EQ(records("SELECT device_id FROM 8061 WHERE port_no = 96"), std::vector<Texts>({{c.device}}));
        open(736);
        EXPECT_EQ(grid().TextMatrix(4, 2), c.shownAgain);
    }
    // ports not listed keep their devices
    EXPECT_EQ(records("SELECT device FROM 724 WHERE port_no = 25 OR port_no = 26 OR port_no = 32"),
              std::vector<Texts>({{"255"}, {"15"}, {"15"}}));
}

TEST_F(CardPortsTest, ASaveUnderOneTenantKeepsTheNumbersOfPortsListedOnlyUnderTheOther)
{
    store({{"736", {{"port_no", 23}, {"number", 9}}}, {"736", {{"port_no", 99}, {"number", 3}}}});
    open(736);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 736 WHERE port_no = 23 OR port_no = 99"), std::vector<Texts>({{"23", "9"}, {"99", "3"}}));
    // The listed ports 22, 24, 96 and 97, plus the kept 23 and 99.
    EXPECT_EQ(records("SELECT * FROM 736").size(), 6u);
}

TEST_F(CardPortsTest, AListedPortWithoutARecordInATableLeavesThatTableAlone)
{
    // The sheet is filled before the records are deleted, so 96 and 97 are still listed and the
    // save meets a table that lacks one of them.
    open(736);
    gdbWork->execute("DELETE * FROM 8061 WHERE port_no = 96");
    gdbWork->execute("DELETE * FROM 724 WHERE port_no = 97");
    const std::vector<Texts> plan = records("SELECT * FROM 724");
    const std::vector<Texts> ports = records("SELECT * FROM 8061");
    edit({{3, 2, "2"}, {4, 2, ""}});   // 97 gets a number, 96 none
    ASSERT_TRUE(save());
    // Each change reaches the table that still has the port: 96 turns to device 18 in the plan, 97
    // to 15 in the port table. The ~ is how a null field reads.
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no = 96"), std::vector<Texts>({{"96", "18", "596", "~"}}));
    EXPECT_EQ(records("SELECT * FROM 8061 WHERE port_no = 97"), std::vector<Texts>({{"97", "15", "0", "8", "1"}}));
    EXPECT_EQ(records("SELECT * FROM 724").size(), plan.size());
    EXPECT_EQ(records("SELECT * FROM 8061").size(), ports.size());
}

TEST_F(CardPortsTest, WithoutTheTwoCardsNeitherSheetHasRows)
{
    gdbWork->execute("DELETE * FROM 806 WHERE card_id = 254 OR card_id = 19");
    store({{"736", {{"port_no", 22}, {"number", 1}}}, {"737", {{"cabinet_no", 0}, {"slot_no", 2}, {"tx_gain", 1}}}});
    script_->answer(dialogs::OK).answer(dialogs::OK);   // each sheet is reported empty
    open(736);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    ASSERT_TRUE(save());
    open(737);
    EXPECT_EQ(grid().Rows(), 1);
    ASSERT_TRUE(save());
    // The stored records have no row on the empty sheets, and a save of no rows must not remove
    // them.
    EXPECT_EQ(records("SELECT * FROM 736").size(), 1u);
    EXPECT_EQ(records("SELECT * FROM 737").size(), 1u);
}

TEST_F(CardPortsTest, CountryOneNumbersTheSlotValuesFromOne)
{
    gnCountry = 1;
    // Slot 2 has no record and is filled as 0 and 0. Slot 6 holds neither card, so it gets no row
    // and must keep its 2 and 2.
    store({{"737", {{"cabinet_no", 0}, {"slot_no", 8}, {"tx_gain", 4}, {"rx_gain", 0}}},
           {"737", {{"cabinet_no", 0}, {"slot_no", 6}, {"tx_gain", 2}, {"rx_gain", 2}}}});
    open(737);
    // Cabinet, slot and values are shown one higher than stored: slot 8 with 4 and 0 reads 9, 5,
    // 1. Typing 7 therefore stores 6, and the save also creates the missing record of slot 2.
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"1", "3", "1", "1"}, {"1", "9", "5", "1"}}));
    edit({{2, 3, "7"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 737 ORDER BY slot_no"),
              std::vector<Texts>({{"0", "2", "0", "0"}, {"0", "6", "2", "2"}, {"0", "8", "4", "6"}}));
}

TEST_F(CardPortsTest, OtherCountriesShowAndStoreTheGainTexts)
{
    gnCountry = 2;
    for (const int language : {0, 1}) {
        gnLanguage = std::uint8_t(language);
        // The save of the pass before has added slot 2 and changed slot 8, so the table is emptied
        // again.
        gdbWork->execute("DELETE * FROM 737");
        store({{"737", {{"cabinet_no", 0}, {"slot_no", 8}, {"tx_gain", 3}, {"rx_gain", 15}}}});
        open(737);
        // One step is half a db: 3 shows +1.5 db and 15 shows +7.5 db. The text +0.0 db is turned
        // back into 0.
        EXPECT_EQ(dataRows(), std::vector<Texts>({{"1", "3", "+0.0 db", "+0.0 db"}, {"1", "9", "+1.5 db", "+7.5 db"}}))
            << "language " << language;
        edit({{2, 2, "+0.0 db"}});
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT * FROM 737 ORDER BY slot_no"),
                  std::vector<Texts>({{"0", "2", "0", "0"}, {"0", "8", "0", "15"}}))
            << "language " << language;
    }
}

}  // namespace
