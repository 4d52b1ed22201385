// MMC 108: the five read-only views of table 108.

#include "sheets_fixture.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

namespace {

class StationViewsTest : public SheetsTest {
protected:
    // Port 10 has a value for nearly every field, port 11 the marks for "nothing set" and links to
    // other ports, and port 12 an undefined device. Ports 13 and 20 must not be listed, one for
    // want of a number, the other for want of a plan record. Port 12 is stored last although it is
    // listed third.
    void SetUp() override
    {
        SheetsTest::SetUp();
        setPlan({{10, kKeyset, "201", "301"},
                 {11, kKeyset, "202"},
                 {12, kKeyset, "  ", "303"},   // tenant 1 blank: tenant 2's number
                 {13, kSlt, db::Value(), " "}});  // no number: not listed
        store({{"108", {{"port_no", 10}, {"device", 20}, {"cabinet", 0}, {"slot", 3}, {"circuit", 15},
                        {"tenant", 255}, {"name", " Anna "}, {"cos1", 0}, {"cos2", 1}, {"cos3", 255},
                        {"cos4", 3}, {"cos5", 4}, {"cos6", 5}, {"pickup_grp", -32768},
                        {"secretary_port", -32768}, {"hotline_port", -32768}, {"operator_port", 2000},
                        {"lcr_cos", 2}, {"lock_code", 2}, {"noans_time", 12}, {"ring_plan", 7},
                        {"page_zone", 7}, {"page1", 1}, {"page2", 255}, {"page3", db::Value()},
                        {"stn_grp1", 128}, {"stn_grp2", 0}, {"stn_grp3", 255}, {"stn_grp4", 3},
                        {"stn_grp5", db::Value()}}},
               {"108", {{"port_no", 11}, {"device", 255}, {"pickup_grp", 4}, {"secretary_port", 12},
                        {"hotline_port", 10}, {"operator_port", 11}, {"noans_time", 255}}},
               {"108", {{"port_no", 20}, {"device", 20}}},    // no record in the plan
               {"108", {{"port_no", 13}, {"device", 15}}},
               {"108", {{"port_no", 12}, {"device", 99}}}});  // a device without a definition
    }
};

// Positions and classes are stored from 0 and shown from 1: slot 3 shows as 4, cos1 0 as 1. The
// no-answer time is shown times ten, so 12 gives 120, while 255 or no value gives 0. Links show
// the number of the port they name: secretary port 12 shows as 303, its tenant 2 number. An unset
// port, -32768, is blank under Secretary but "None" under Hot Line, and operator port 2000 is
// "Voice Mail".
TEST_F(StationViewsTest, EachViewShowsItsColumns)
{
    const QString none = "None";
    const QString voiceMail = "Voice Mail";
    struct View {
        int group;
        Texts headers;
        std::vector<Texts> rows;
    };
    const View views[] = {
        {0, {"Station", "Cab.", "Slot", "Circuit", "Device", "Tenant", "Name", "Lock"},
         {{"201", "1", "4", "16", "Digital Keyset", "", "Anna", "All Locked"},
          {"202", "", "", "", "Disconnect", "", "", ""},
          {"303", "", "", "", "", "", "", ""}}},
        {1, {"Station", "1", "2", "3", "4", "5", "6", "LCR"},
         {{"201", "1", "2", "", "4", "5", "6", "3"},
          {"202", "", "", "", "", "", "", ""},
          {"303", "", "", "", "", "", "", ""}}},
        {2, {"Station", "Pickup Group", "Secretary", "Hot Line", "Alt. Operator", "No Answer Time", "Ring Plan", "Page Zone"},
         {{"201", "", "", none, voiceMail, "120", "7", "7"},
          {"202", "5", "303", "201", "202", "0", "", ""},
          {"303", "", "", none, none, "0", "", ""}}},
        {3, {"Station", "1", "2", "3", "4", "5"},
         {{"201", "Yes", "No", "No", "No", "No"},
          {"202", "No", "No", "No", "No", "No"},
          {"303", "No", "No", "No", "No", "No"}}},
        {5, {"Station"}, {{"201"}, {"202"}, {"303"}}},
    };
    for (const View& view : views) {
        open(108, 0, view.group);
        EXPECT_EQ(row(0), view.headers) << view.group;
        EXPECT_EQ(dataRows(), view.rows) << view.group;
    }
}

// Column 0 is the station, followed by five groups of eight bits, which makes 41 columns.
TEST_F(StationViewsTest, StationGroupsShowOneColumnPerBitBitSevenFirst)
{
    open(108, 0, 4);
    ASSERT_EQ(grid().Cols(), 41);
    QStringList expected{"201"};
    for (int col = 1; col <= 40; ++col) {
        // 128 is bit 7 of group 1, so column 1. 255 in group 3 sets all of columns 17 to 24; it
        // does not mean "none" here, as it does for the page fields. 3 in group 4 is bits 1 and 0,
        // so columns 31 and 32. The Null of group 5 gives "No" throughout.
        const bool set = col == 1 || (col >= 17 && col <= 24) || col == 31 || col == 32;
        expected << (set ? "Yes" : "No");
    }
    EXPECT_EQ(row(1), expected);
}

// The device column names the device, or a port without one, in the language shown.
TEST_F(StationViewsTest, TheDeviceColumnIsInTheLanguage)
{
    constexpr int kDeviceCol = 4;
    struct Case {
        int language;
        QString keyset;
        QString notConnected;
    };
    const Case cases[] = {
        {0, "Digital Keyset", "Disconnect"},
        {1, "디지털 키폰", "미연결"},
        {10, "Цифровой сист. тел.", "Не подключен"},
    };
    for (const Case& c : cases) {
        gnLanguage = std::uint8_t(c.language);
        open(108, 0, 0);
        // Row 1 is port 10 with device 20, and row 2 is port 11 with device 255, the code for a
        // port without a device.
        EXPECT_EQ(grid().TextMatrix(1, kDeviceCol), c.keyset) << c.language;
        EXPECT_EQ(grid().TextMatrix(2, kDeviceCol), c.notConnected) << c.language;
    }
}

TEST_F(StationViewsTest, RussianWidensPositionAndFeaturesOnly)
{
    struct Widths {
        int language;
        int group;
        std::vector<int> widths;
    };
    const Widths cases[] = {
        {0, 0, {800, 800, 800, 2400, 800, 1600, 1600}},
        {10, 0, {1000, 1000, 1000, 2400, 2000, 1600, 1600}},
        {0, 2, {1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {10, 2, {1500, 1000, 1000, 2000, 2500, 1600, 2200}},
        {10, 1, {800, 800, 800, 800, 800, 800, 800}},
    };
    for (const Widths& c : cases) {
        gnLanguage = std::uint8_t(c.language);
        open(108, 0, c.group);
        std::vector<int> widths;
        // Column 0, the station, is left out, so each list of widths begins with column 1.
        for (int col = 1; col < grid().Cols(); ++col)
            widths.push_back(grid().ColWidth(col));
        EXPECT_EQ(widths, c.widths) << c.language << " " << c.group;
    }
}

// View 2 shows numbers of other stations, so a fill that depended on the tenant would differ here.
TEST_F(StationViewsTest, TheTenantChangesNothingAndNothingIsSaved)
{
    open(108, 0, 2);
    const auto tenantOne = dataRows();
    open(108, 1, 2);
    EXPECT_EQ(dataRows(), tenantOne);

    const auto before = records("SELECT * FROM 108 ORDER BY port_no");
    grid().setTextMatrix(1, 1, "99");
    // The save reports success although it writes nothing; the changed cell must not reach the
    // table.
    EXPECT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 108 ORDER BY port_no"), before);
}

}  // namespace
