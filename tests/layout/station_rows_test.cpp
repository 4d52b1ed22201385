/*
 * Checks how station rows and group lists are built from the dial plan, the line types and the
 * definition rows. A test writes those tables through the fixture, calls FillStationRows or
 * FillGroupCombo with an MMC and a tenant, and compares the host's grids and combo boxes.
 * FillGroupCombo also takes the page to show, and for 722 and 723 it fills the global page
 * descriptions as well. Grids start out with old text, so that leftovers of an earlier fill show
 * up.
 */
#include "sheetdef/station_rows.h"

#include "grid/grid_model.h"
#include "layout_fixture.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <functional>

namespace {

// A country mask with no country switched on. A row carrying it applies nowhere, whatever
// gnCountry is.
const QString kNoCountry = QString(64, u'0');

// Both ends are included: Numbers(100, 700, 100) gives seven entries. The step must be positive or
// the loop would not end.
QStringList Numbers(int first, int last, int step = 1)
{
    QStringList numbers;
    for (int n = first; n <= last; n += step)
        numbers << QString::number(n);
    return numbers;
}

class StationRowsTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        grid::GridModel& grid = host().grdForm();
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setRows(6);
        grid.setCols(3);
        // Old text in the last column shows whether a fill clears the cells it does not write.
        for (int r = 1; r < 6; ++r)
            grid.setTextMatrix(r, 2, "old");
    }

    QStringList dataRow(int row) { return rowTexts(host().grdForm(), row); }
};

// Tenant 0 reads the first number of a port and tenant 1 the second. Rows come out in port order
// although the plan is given out of order, and a port needs both a listed device type and a number
// that is not blank.
TEST_F(StationRowsTest, OneRowPerStationOfTheTenant)
{
    setLineType(300, {15, 20});
    setDialPlan({{5, 20, "205", "305"},
                 {1, 15, "201"},
                 {2, 20, "   "},        // blank: no station
                 {3, 15, db::Value()},  // Null: no station
                 {4, 99, "204"},        // not a line type of the sheet
                 {6, 15, " 206"}});
    FillStationRows(300, 0);
    const grid::GridModel& grid = host().grdForm();
    // Ports 1, 5 and 6 plus the fixed row.
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(dataRow(1), QStringList({"1", "201", ""}));
    EXPECT_EQ(dataRow(2), QStringList({"5", "205", ""}));
    // The stored " 206" is shown without its leading blank.
    EXPECT_EQ(dataRow(3), QStringList({"6", "206", ""}));

    // Port 5 alone has a second number, so the grid must shrink from 4 rows to 2.
    FillStationRows(300, 1);
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(dataRow(1), QStringList({"5", "305", ""}));
}

// These sheets join an odd port with the even one after it. The row carries the odd port's number
// and appears if either station is numbered: ports 5 and 6 give "5", "", "206". Port 7 has no
// partner in the plan and gives no row.
TEST_F(StationRowsTest, TwoPortsARow)
{
    for (std::int16_t mmc : {425, 426, 427, 4251}) {
        setLineType(mmc, {15});
        setDialPlan({{1, 15, "201"}, {2, 15, db::Value()},    // first port numbered
                     {3, 15, db::Value()}, {4, 15, "  "},      // neither: no row
                     {5, 15, db::Value()}, {6, 15, "206"},     // second port numbered
                     {7, 15, "207"}});                         // odd port: no row
        FillStationRows(mmc, 0);
        ASSERT_EQ(host().grdForm().Rows(), 3) << mmc;
        EXPECT_EQ(dataRow(1), QStringList({"1", "201", ""})) << mmc;
        EXPECT_EQ(dataRow(2), QStringList({"5", "", "206"})) << mmc;
    }
}

TEST_F(StationRowsTest, StationsAsColumns)
{
    for (std::int16_t mmc : {601, 603}) {
        grid::GridModel& grid = host().grdForm();
        // Wider than needed, so that the fill has to cut the columns down to the fixed one plus
        // two stations.
        grid.setCols(6);
        setLineType(mmc, {15});
        setDialPlan({{3, 15, " 203"}, {1, 15, "201"}, {2, 15, db::Value()}});
        FillStationRows(mmc, 0);
        ASSERT_EQ(grid.Cols(), 3) << mmc;
        // Row 0 holds the ports and row 1 the station numbers; mid(1) skips the fixed column. Port
        // 2 has no number and gets no column.
        EXPECT_EQ(rowTexts(grid, 0).mid(1), QStringList({"1", "3"})) << mmc;
        EXPECT_EQ(rowTexts(grid, 1).mid(1), QStringList({"201", "203"})) << mmc;
        for (int c = 1; c < 3; ++c) {
            EXPECT_EQ(grid.ColWidth(c), 2000) << mmc;
            EXPECT_EQ(grid.ColAlignment(c), grid::flexAlignCenterCenter) << mmc;
        }
        EXPECT_EQ(grid.ColAlignment(0), grid::flexAlignLeftCenter) << mmc;
        EXPECT_EQ(grid.RowHeightMin(), 0) << mmc;
        // Row 0 carries the port numbers but has no height, so they are there to be read without
        // being shown.
        EXPECT_EQ(grid.RowHeight(0), 0) << mmc;
        EXPECT_EQ(grid.Rows(), 6) << mmc << ": the rows stay";
    }
}

// The rows by device type come first, then those from table 411. Port 1 qualifies both ways and is
// listed twice. Port 9 comes in although device 30 is not a line type, port 10 has no number, port
// 12 is not in the plan, and port 11 with line value 3 stays out despite its number.
TEST_F(StationRowsTest, Mmc414AddsTheLinesOf411)
{
    setLineType(414, {15});
    setDialPlan({{1, 15, "201"}, {9, 30, "209"}, {10, 30, db::Value()}, {11, 30, "211"}});
    createPortTable("411", "line", {{9, 0}, {1, 1}, {11, 3}, {10, 2}, {12, 0}});
    FillStationRows(414, 0);
    const grid::GridModel& grid = host().grdForm();
    // The lines of 411 do not follow port order: 9 stands before the second 1.
    EXPECT_EQ(columnTexts(grid, 0, 1), QStringList({"1", "9", "1"}));
    EXPECT_EQ(columnTexts(grid, 1, 1), QStringList({"201", "209", "201"}));
}

TEST_F(StationRowsTest, WithoutAnApplicableLineType)
{
    setDialPlan({{1, 15, "201"}});
    // The definition row exists but applies to no country, so the grid is cut back to its fixed
    // row.
    setLineType(300, {15}, kNoCountry);
    FillStationRows(300, 0);
    EXPECT_EQ(host().grdForm().Rows(), 1);

    // A row without device types fails before anything changed.
    host().grdForm().setRows(4);
    // Stores a type count of 0. This ends differently from the case above: the 4 rows stay.
    setLineType(300, {});
    FillStationRows(300, 0);
    EXPECT_EQ(host().grdForm().Rows(), 4);
}

// ---- group lists --------------------------------------------------------------------------------

class GroupListTest : public StationRowsTest {
protected:
    QStringList groups() { return host().cboGroup().items(); }

    // The code is a db::Value so that a test can store Null as well as text.
    static void addItemInfo(int mmc, int id, const QString& name, const db::Value& code,
                            const QString& country = allCountries())
    {
        addRow(*gdbSheetInfo, "item_info",
               {{"mmc_no", mmc}, {"id", id}, {"name", name}, {"code", code}, {"country", country},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    }
};

TEST_F(GroupListTest, ListsThatFollowTheConfiguration)
{
    struct Case {
        const char* what;
        std::int16_t mmc;
        // Run right before the fill and not when the table is built, since the cases set the same
        // globals to different values.
        std::function<void()> setup;
        QStringList entries;
        std::int16_t index2;
        // Filled in where the page asked for through index2 is not the first one.
        QString shown; // empty: the first entry
    };
    const QStringList basicWbs = QStringList({"WLAN", "SIP"}) + QStringList({"BASIC WBS 1", "BASIC WBS 2",
        "BASIC WBS 3", "BASIC WBS 4", "BASIC WBS 5", "BASIC WBS 6", "BASIC WBS 7", "BASIC WBS 8",
        "BASIC WBS 9", "BASIC WBS 10", "BASIC WBS 11", "BASIC WBS 12"});
    const Case cases[] = {
        {"835 before version 1.08", 835, [] { gnDbVersion = 107; }, {"VGC3"}, 0, {}},
        {"835 from version 1.08", 835, [] { gnDbVersion = 108; }, {"VGC3", "VGC6"}, 0, {}},
        {"845 basic WBS", 845, [] { gnWbsType = 0; }, basicWbs, 0, {}},
        {"845 combo WBS", 845, [] { gnWbsType = 1; },
         {"WLAN", "SIP", "COMBO WBS 1", "COMBO WBS 2", "COMBO WBS 3", "COMBO WBS 4"}, 0, {}},
        {"845 other WBS type", 845, [] { gnWbsType = 2; }, {"WLAN", "SIP"}, 0, {}},
        {"426 in country 1", 426, [] { gnCountry = 1; }, {"1", "2"}, 0, {}},
        {"426 elsewhere", 426, [] { gnCountry = 3; }, Numbers(1, 8), 0, {}},
        {"606 without option 25", 606, [] { gbSystemOption25 = 0; }, Numbers(0, 50), 0, {}},
        {"606 with option 25", 606, [] { gbSystemOption25 = -1; }, Numbers(0, 95), 0, {}},
        {"802", 802, [] {}, Numbers(100, 700, 100), 0, {}},
        {"304", 304, [] {}, Numbers(1, 100) << LoadTitleString(8612), 0, {}},
        {"709 shows the page asked for", 709, [] {}, {"PBX Access", "Special", "Emergency"}, 2, "Emergency"},
        {"7092 likewise", 7092, [] {}, {"PBX Access", "Special", "Emergency"}, 1, "Special"},
    };
    for (const Case& c : cases) {
        // The globals set here stay set for the cases after it, so a case has to set whatever its
        // own list depends on.
        c.setup();
        // A leftover entry that the fill must remove before adding its own.
        host().cboGroup().AddItem("stale");
        FillGroupCombo(c.mmc, 0, c.index2);
        EXPECT_EQ(groups(), c.entries) << c.what;
        EXPECT_EQ(host().cboGroup().Text(), c.shown.isEmpty() ? c.entries.first() : c.shown) << c.what;
    }
}

// Numbers are compared as text, so "1000" comes between "100" and "101", and "20" comes last. Port
// 5 has a device type that is not listed, and ports 6 and 7 have no number for the first tenant.
TEST_F(GroupListTest, StationNumbersInTextOrder)
{
    setLineType(105, {15, 20}, kNoCountry); // the group list does not apply the masks
    setDialPlan({{1, 15, "101"}, {2, 15, "1000"}, {3, 15, "100"}, {4, 20, "20"}, {5, 99, "999"},
                 {6, 15, "  "}, {7, 15, db::Value(), "300"}});
    FillGroupCombo(105, 0, 0);
    EXPECT_EQ(groups(), QStringList({"100", "1000", "101", "20"}));
    // The sort box gets the same entries as the group box.
    EXPECT_EQ(host().cboSort().items(), QStringList({"100", "1000", "101", "20"}));
    EXPECT_EQ(host().cboGroup().Text(), "100");

    // Only port 7 has a second number, so the other tenant's list holds just that one.
    FillGroupCombo(105, 1, 0);
    EXPECT_EQ(groups(), QStringList({"300"}));

    // For 117 the stations come by way of table 611: ports with status 1 are taken, port 2 with
    // status 0 is not, and port 4 is missing from the plan.
    createPortTable("611", "status", {{3, 1}, {1, 1}, {2, 0}, {4, 1}});
    setDialPlan({{1, 15, "101"}, {2, 15, "102"}, {3, 15, "1000"}});
    FillGroupCombo(117, 0, 0);
    EXPECT_EQ(groups(), QStringList({"1000", "101"}));

    // With no line type row at all, the list ends up empty with no text shown, and the entries of
    // the previous fill are gone.
    gdbSheetInfo->execute("DELETE * FROM LineType WHERE mmc_no = 105");
    FillGroupCombo(105, 0, 0);
    EXPECT_TRUE(groups().isEmpty());
    EXPECT_EQ(host().cboGroup().Text(), "");
}

// Each fill lists the stations as the definitions and the plan stand then, whatever changed
// them since the last: the sheet's device types, another program's renumbering, the tenant.
TEST_F(GroupListTest, StationListsFollowTheDeviceTypesAndThePlan)
{
    setLineType(105, {15}, kNoCountry);
    setDialPlan({{1, 15, "101", "301"}, {2, 20, "20"}});
    FillGroupCombo(105, 0, 0);
    EXPECT_EQ(groups(), QStringList({"101"}));

    // Adding device type 20 brings in port 2 with the plan unchanged, so a list kept from the
    // first fill would be wrong.
    setLineType(105, {15, 20}, kNoCountry);
    FillGroupCombo(105, 0, 0);
    EXPECT_EQ(groups(), QStringList({"101", "20"}));

    // Goes through a second connection to the same file, so the change reaches the table without
    // passing through gdbWork.
    db::Database::open(gdbWork->path())->execute("UPDATE 724 SET tenant1_no = '102' WHERE port_no = 1");
    FillGroupCombo(105, 0, 0);
    EXPECT_EQ(groups(), QStringList({"102", "20"}));

    FillGroupCombo(105, 1, 0);
    EXPECT_EQ(groups(), QStringList({"301"}));
}

TEST_F(GroupListTest, KeyStationsOf722)
{
    // Removes the built definitions of the three device types, so that the key counts below depend
    // on the rows added here alone.
    gdbSheetInfo->execute("DELETE * FROM device_define WHERE device_id = 20 OR device_id = 26 OR device_id = 7");
    const auto addDevice = [](int id, int keys, const QString& country) {
        addRow(*gdbSheetInfo, "device_define",
               {{"device_id", id}, {"name", "D" + QString::number(id)}, {"port", keys},
                {"country", country}, {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    };
    addDevice(20, 24, allCountries());
    // This row applies to no country and stands before the valid one, so taking the first match
    // for device 26 would give 99 keys in place of 12.
    addDevice(26, 99, kNoCountry);
    addDevice(26, 12, allCountries());
    // Device 7 has no definition left, which tests the fallback key count of 255.
    setLineType(722, {20, 26, 7});
    setDialPlan({{11, 26, "2011"}, {10, 20, "2010"}, {13, 7, "2001"}});

    FillGroupCombo(722, 0, 0);

    EXPECT_EQ(groups(), QStringList({"2001", "2010", "2011"}));
    // The descriptions run parallel to the combo entries: entry 0 is station 2001 on port 13,
    // although ports 10 and 11 are lower, because the order follows the station number.
    ASSERT_EQ(gaKeyStations.size(), 3u);
    const TKeyStation expected[] = {{13, 7, 255}, {10, 20, 24}, {11, 26, 12}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gaKeyStations[i].PortNo, expected[i].PortNo) << i;
        EXPECT_EQ(gaKeyStations[i].DeviceType, expected[i].DeviceType) << i;
        EXPECT_EQ(gaKeyStations[i].KeyCount, expected[i].KeyCount) << i;
    }

    // A tenant without stations: no pages, and the pages of the last 722 layout stay described.
    FillGroupCombo(722, 1, 0);
    EXPECT_TRUE(groups().isEmpty());
    EXPECT_EQ(gaKeyStations.size(), 3u);
}

// The id gives the keyset number counted from 320, and the code splits into two three-digit
// halves: id 322 with "008005" is keyset 2, port 8, device type 5. Ids 319 and 351 lie outside the
// range.
TEST_F(GroupListTest, KeysetsOf723)
{
    gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 7223");
    addItemInfo(7223, 322, "Keyset C", "008005");
    addItemInfo(7223, 320, " Keyset A ", "024026");
    addItemInfo(7223, 321, "Keyset B", "012039", kNoCountry);
    addItemInfo(7223, 351, "Beyond", "012039");
    addItemInfo(7223, 319, "Before", "012039");

    FillGroupCombo(723, 0, 0);

    // Listed by id, not in the order added, with the blanks around the name removed. Keyset B is
    // left out by its country mask.
    EXPECT_EQ(groups(), QStringList({"Keyset A", "Keyset C"}));
    ASSERT_EQ(gaKeysets.size(), 2u);
    EXPECT_EQ(gaKeysets[0].Keyset, 0);
    EXPECT_EQ(gaKeysets[0].DefinePort, 24);
    EXPECT_EQ(gaKeysets[0].DeviceType, 26);
    // The keyset number comes from the id and not from the position in the list, so leaving out
    // keyset 1 opens a gap.
    EXPECT_EQ(gaKeysets[1].Keyset, 2);
    EXPECT_EQ(gaKeysets[1].DefinePort, 8);
    EXPECT_EQ(gaKeysets[1].DeviceType, 5);
    EXPECT_EQ(host().cboGroup().Text(), "Keyset A");

    // A failure keeps what was added and shows nothing.
    addItemInfo(7223, 330, "Keyset D", db::Value());
    FillGroupCombo(723, 0, 0);
    EXPECT_EQ(groups(), QStringList({"Keyset A", "Keyset C", "Keyset D"}));
    EXPECT_EQ(host().cboGroup().Text(), "");
}

TEST_F(GroupListTest, ItemRows)
{
    struct Case {
        std::int16_t mmc;
        QStringList codes;
        QStringList entries;
    };
    gnCountry = 1; // the code string of 210 has one digit per country
    // The third column differs by MMC. 210 takes the digit at the country's position counted from
    // 0, so country 1 gets "1" from "0123456789" and "9" from "79". 501 shows the whole code and
    // 823 leaves the cell blank.
    const Case cases[] = {
        {210, {"1", "9"}, {}},
        {501, {"0123456789", "79"}, {}},
        {823, {"", ""}, Numbers(1, 30) << LoadTitleString(8612)},
    };
    for (const Case& c : cases) {
        gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = " + QString::number(c.mmc));
        // Added out of id order, so the sorted rows below are the work of the fill.
        addItemInfo(c.mmc, 3, "Item three", "79");
        addItemInfo(c.mmc, 1, "Item one", "0123456789");
        addItemInfo(c.mmc, 2, "Not here", "0000000000", kNoCountry);

        FillGroupCombo(c.mmc, 0, 0);

        const grid::GridModel& grid = host().grdForm();
        ASSERT_EQ(grid.Rows(), 3) << c.mmc;
        EXPECT_EQ(columnTexts(grid, 0, 1), QStringList({"1", "3"})) << c.mmc;
        EXPECT_EQ(columnTexts(grid, 1, 1), QStringList({"Item one", "Item three"})) << c.mmc;
        EXPECT_EQ(columnTexts(grid, 2, 1), c.codes) << c.mmc;
        // The left alignment is set on the item name cells; the heading above them and the id
        // beside them must keep another one.
        EXPECT_EQ(grid.cellAlignment(1, 1), grid::flexAlignLeftCenter) << c.mmc;
        EXPECT_EQ(grid.cellAlignment(2, 1), grid::flexAlignLeftCenter) << c.mmc;
        EXPECT_NE(grid.cellAlignment(0, 1), grid::flexAlignLeftCenter) << c.mmc;
        EXPECT_NE(grid.cellAlignment(1, 0), grid::flexAlignLeftCenter) << c.mmc;
        EXPECT_EQ(groups(), c.entries) << c.mmc;
    }
}

TEST_F(GroupListTest, CodeListTexts)
{
    // The list of 724 leaves out empty texts and takes ids up to 11, so id 1 and id 12 give no
    // entry.
    setTexts("item_select", 724, {{0, "Station"}, {1, ""}, {2, "Trunk"}, {11, "Group"}, {12, "Beyond"}});
    FillGroupCombo(724, 0, 0);
    EXPECT_EQ(groups(), QStringList({"Station", "Trunk", "Group"}));

    // 507 has a fixed length of seven, and missing ids stay as blank entries. "Night" with id 3
    // thus sits at index 3, which would shift if blanks were dropped.
    setTexts("item_select", 507, {{0, "Day"}, {3, "Night"}});
    FillGroupCombo(507, 0, 0);
    EXPECT_EQ(groups(), QStringList({"Day", "", "", "Night", "", "", ""}));
}

TEST_F(GroupListTest, SecondGridOfTheCardAndTrunkSheets)
{
    FillGroupCombo(806, 0, 0);
    const grid::GridModel& ports = host().grdToll();
    EXPECT_EQ(groups(), QStringList({"1"}));
    EXPECT_EQ(ports.Cols(), 3);
    EXPECT_EQ(ports.FixedRows(), 1);
    EXPECT_EQ(ports.FixedCols(), 2);
    // The first fixed column has no width and is therefore hidden; the headings start in column 1.
    EXPECT_EQ(ports.ColWidth(0), 0);
    EXPECT_EQ(ports.ColWidth(1), 1100);
    EXPECT_EQ(ports.ColWidth(2), 2400);
    EXPECT_EQ(ports.TextMatrix(0, 1), LoadTitleString(8382));
    EXPECT_EQ(ports.TextMatrix(0, 2), LoadTitleString(8180));
    EXPECT_EQ(ports.ColAlignment(2), grid::flexAlignCenterCenter);
    EXPECT_TRUE(ports.Visible());
    const auto cards = gdbWork->openRecordset("SELECT * FROM 806");
    // Moves to the last record before counting, so that the count covers the whole table.
    cards->moveLast();
    EXPECT_EQ(cards->recordCount(), 10) << "the slot table was prepared";

    std::map<int, QString> labels;
    for (int id = 40; id <= 47; ++id)
        labels[id] = "L" + QString::number(id);
    setTexts("mmc_text", 807, labels);
    // Uses the same second grid that 806 has just set up, so the fill must bring 3 columns down to
    // 2 and 2 fixed columns down to 1.
    FillGroupCombo(807, 0, 0);
    const grid::GridModel& page = host().grdToll();
    EXPECT_EQ(groups(), QStringList({"ALL", "FX"}));
    // One heading row plus the eight labels with ids 40 to 47.
    EXPECT_EQ(page.Rows(), 9);
    EXPECT_EQ(page.Cols(), 2);
    EXPECT_EQ(page.FixedCols(), 1);
    EXPECT_EQ(page.ColWidth(0), 2500);
    EXPECT_EQ(page.ColWidth(1), 2000);
    EXPECT_EQ(rowTexts(page, 0), QStringList({LoadTitleString(8289), LoadTitleString(8546)}));
    EXPECT_EQ(columnTexts(page, 0, 1), QStringList({"L40", "L41", "L42", "L43", "L44", "L45", "L46", "L47"}));
}

} // namespace
