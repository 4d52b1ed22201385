// The tenant lists and tables of MMC 707-713 and the dial code pages 709, 7091 and 7092: fill
// -> cells -> edit through the editing rules -> save -> records -> fill again, on the built
// definitions and the fixture plan (tenant 1: 201-204 on ports 10-13; tenant 2: 301, 303, 404,
// 305 on ports 10, 12, 13, 15).

#include "edited_round_trip.h"

#include "core/ansi.h"
#include "grid/grid_model.h"

#include <gtest/gtest.h>


namespace {

// Runs the tenant lists, dial code pages, week times and route zones through fill, edit, save and
// refill, comparing grid texts with table records. The rows of kCases feed a parameterized test
// from the included header; the tests after it check what a row cannot express, such as page
// sizes, code pages and record counts. Tenants, entries and routes count from 0, and records gives
// a Null field back as ~. Sheets are opened again before refilled cells are checked, so the texts
// come from the file.
const db::Value kNull;
// The port stored when a typed text matches no station of the sheet's tenant; no port of the
// fixture plan equals it.
constexpr int kNone = -32768;

// Puts the key fields, both counted from 0, in front of the given ones: Entry("709", 1, 0,
// {{"code", "7"}}) is the second tenant's first code.
StoredRecord Entry(const char* table, int tenant, int entry, FieldValues values)
{
    values.insert(values.begin(), {{"tenant_no", tenant}, {"entry_no", entry}});
    return {table, values};
}

// After title, MMC, tenant and page come the stored records, the texts shown, the edits as row,
// column and text, the query with its records, and the texts of the next fill. Row 0 is the
// header. In the first row the stored 4 shows as 5, one higher, while 255 and Null both show as 1;
// emptying Bravo moves Charlie to entry 1 and Delta to entry 2. The 709 pages and 710 close gaps
// in the same way, but 708, 711 and 713 store a blank row in its place.
const EditedRoundTrip kCases[] = {
    {"707: a blank middle row closes up, a blank number stores 0 and 5 stores 4; tenant 2 stays", 707, 0, 0,
     {Entry("707", 0, 0, {{"auth_code", "Alpha"}, {"number", 4}}), Entry("707", 0, 1, {{"auth_code", "Bravo"}, {"number", 255}}),
      Entry("707", 0, 2, {{"auth_code", "Charlie"}, {"number", kNull}}), Entry("707", 1, 0, {{"auth_code", "Other"}, {"number", 7}})},
     {{"1", "Alpha", "5"}, {"2", "Bravo", "1"}, {"3", "Charlie", "1"}, {"4", "", ""}},
     {{2, 1, ""}, {3, 2, ""}, {4, 1, "Delta"}, {4, 2, "5"}},
     "SELECT * FROM 707 ORDER BY tenant_no, entry_no",
     {{"0", "0", "Alpha", "4"}, {"1", "0", "Charlie", "0"}, {"2", "0", "Delta", "4"}, {"0", "1", "Other", "7"}},
     {{"1", "Alpha", "5"}, {"2", "Charlie", "1"}, {"3", "Delta", "5"}, {"4", "", ""}}},

    {"707: every name emptied leaves the placeholder; entries beyond the rows stay", 707, 1, 0,
     {Entry("707", 1, 0, {{"auth_code", "Only"}, {"number", 2}}), Entry("707", 1, 70, {{"auth_code", "Far"}, {"number", 1}})},
     {{"1", "Only", "3"}, {"2", "", ""}},
     {{1, 1, ""}},
     "SELECT * FROM 707 ORDER BY entry_no",
     {{"0", "1", "", "0"}, {"70", "1", "Far", "1"}},
     {{"1", "", ""}, {"2", "", ""}}},

    {"708: a blank row stores an empty text in its place; an entry beyond the rows stays", 708, 0, 0,
     {Entry("708", 0, 0, {{"code", "Sales"}}), Entry("708", 0, 1, {{"code", "Support"}}),
      Entry("708", 0, 60, {{"code", "Hidden"}})},
     {{"1", "Sales"}, {"2", "Support"}, {"3", ""}},
     {{1, 1, ""}, {3, 1, "Store"}},
     "SELECT * FROM 708 WHERE entry_no < 3 or entry_no > 49 ORDER BY entry_no",
     {{"0", "0", ""}, {"1", "0", "Support"}, {"2", "0", "Store"}, {"60", "0", "Hidden"}},
     {{"1", ""}, {"2", "Support"}, {"3", "Store"}}},

    {"709: codes close up and are cut to 4 bytes; the other tenant's codes stay", 709, 0, 0,
     {Entry("709", 0, 0, {{"code", "9"}}), Entry("709", 0, 1, {{"code", "81"}}), Entry("709", 1, 0, {{"code", "7"}})},
     {{"1", "9"}, {"2", "81"}, {"3", ""}, {"4", ""}, {"5", ""}},
     {{1, 1, ""}, {3, 1, "12345"}},
     "SELECT * FROM 709 ORDER BY tenant_no, entry_no",
     {{"0", "0", "81"}, {"0", "1", "1234"}, {"1", "0", "7"}},
     {{"1", "81"}, {"2", "1234"}, {"3", ""}, {"4", ""}, {"5", ""}}},

    {"709: every code emptied leaves the placeholder entry 0 without a code", 709, 1, 0,
     {Entry("709", 1, 0, {{"code", "8"}})},
     {{"1", "8"}},
     {{1, 1, ""}},
     "SELECT * FROM 709",
     {{"1", "0", "~"}},
     {{"1", ""}}},

    {"7091: ten rows of codes cut to 4 bytes", 7091, 0, 1, {},
     {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""}, {"10", ""}},
     {{10, 1, "*123"}, {2, 1, "##99"}},
     "SELECT * FROM 7091 ORDER BY entry_no",
     {{"0", "0", "##99"}, {"0", "1", "*123"}},
     {{"1", "##99"}, {"2", "*123"}, {"3", ""}}},

    {"7092: codes cut at 14; the destination None stores -32768 and a station its port", 7092, 0, 2,
     {{"7092", {{"tenant_no", 0}, {"entry_no", 200}, {"code", "-32768"}}}},
     {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"Destination", "None"}},
     {{2, 1, "123456789012345678"}},
     "SELECT * FROM 7092 ORDER BY entry_no",
     {{"0", "0", "12345678901234"}, {"0", "200", "-32768"}},
     {{"1", "12345678901234"}, {"2", ""}}},

    {"7092: a station of the first tenant stores its port and fills back", 7092, 0, 2, {},
     {}, {{9, 1, "203"}, {1, 1, "911"}},
     "SELECT * FROM 7092 ORDER BY entry_no",
     {{"0", "0", "911"}, {"0", "200", "12"}},
     {}},

    {"7092: a station of the second tenant stores its port; the first tenant's records stay", 7092, 1, 2,
     {{"7092", {{"tenant_no", 0}, {"entry_no", 200}, {"code", "11"}}}, Entry("7092", 0, 0, {{"code", "112"}})},
     {}, {{9, 1, "303"}, {1, 1, "119"}},
     "SELECT * FROM 7092 ORDER BY tenant_no, entry_no",
     {{"0", "0", "112"}, {"0", "200", "11"}, {"1", "0", "119"}, {"1", "200", "12"}},
     {}},

    {"7092: every entry blank keeps the destination and the placeholder; a blank destination is none", 7092, 0, 2,
     {{"7092", {{"tenant_no", 0}, {"entry_no", 200}, {"code", "13"}}}, Entry("7092", 0, 0, {{"code", "119"}})},
     {{"1", "119"}},
     {{1, 1, ""}, {9, 1, ""}},
     "SELECT * FROM 7092 ORDER BY entry_no",
     {{"0", "0", "~"}, {"0", "200", "-32768"}},
     {{"1", ""}}},

    {"710: rows 1 and 3 become entries 0 and 1; a blank length stores the name's length, a blank "
     "index 0", 710, 0, 0, {},
     {{"1", "", "", ""}, {"2", "", "", ""}},
     {{1, 1, "ABCDE"}, {1, 2, ""}, {3, 1, "XYZ"}, {3, 2, "7"}, {3, 3, ""}},
     "SELECT * FROM 710 ORDER BY entry_no",
     {{"0", "0", "ABCDE", "5", "0"}, {"1", "0", "XYZ", "7", "0"}},
     {{"1", "ABCDE", "5", "1"}, {"2", "XYZ", "7", "1"}, {"3", "", "", ""}}},

    {"710: every name emptied stores the placeholder, which fills back as 255 and 256", 710, 0, 0,
     {{"710", {{"entry_no", 0}, {"tenant_no", 0}, {"name", "AB"}, {"length", 2}, {"index_no", 4}}},
      {"710", {{"entry_no", 0}, {"tenant_no", 1}, {"name", "KEEP"}, {"length", 4}, {"index_no", 0}}}},
     {{"1", "AB", "2", "5"}, {"2", "", "", ""}},
     {{1, 1, ""}},
     "SELECT * FROM 710 ORDER BY tenant_no",
     {{"0", "0", "~", "255", "255"}, {"0", "1", "KEEP", "4", "0"}},
     {{"1", "", "255", "256"}, {"2", "", "", ""}}},

    {"711: a mode of 3 stores 2 and shows 3; blank slots store 255", 711, 1, 0,
     {{"711", {{"tenant_no", 0}, {"week_no", 0}, {"time_no", 0}, {"hour", 8}, {"minute", 30}, {"mode", 0}}}},
     {{"Sunday", "", "", "", "", "", "", "", "", "", "", "", ""}},
     {{1, 3, "3"}, {1, 4, "17"}, {1, 5, "45"}},
     "SELECT * FROM 711 WHERE week_no = 0 ORDER BY tenant_no, time_no",
     {{"0", "0", "0", "8", "30", "0"}, {"1", "0", "0", "255", "255", "2"}, {"1", "0", "1", "17", "45", "255"},
      {"1", "0", "2", "255", "255", "255"}, {"1", "0", "3", "255", "255", "255"}},
     {{"Sunday", "", "", "3", "17", "45", "", "", "", "", "", "", ""}, {"Monday", "", "", "", "", "", "", "", "", "", "", "", ""}}},

    {"713: a blank row stores 255 and two empty texts and fills back blank", 713, 0, 0,
     {{"713", {{"entry_no", 0}, {"tenant_no", 0}, {"length", 3}, {"digits", "9#"}, {"replace", "P1"}}}},
     {{"1", "3", "9#", "P1"}, {"2", "", "", ""}},
     {{1, 2, "#12*"}},
     "SELECT * FROM 713 WHERE entry_no < 2 ORDER BY entry_no",
     {{"0", "0", "3", "#12*", "P1"}, {"1", "0", "255", "", ""}},
     {{"1", "3", "#12*", "P1"}, {"2", "", "", ""}}},
};

// The titles hold blanks and punctuation, which googletest does not accept in test names, so a
// name function has to be passed.
INSTANTIATE_TEST_SUITE_P(Mmc707To713, EditedRoundTripTest, ::testing::ValuesIn(kCases), EditedRoundTripName);

using DialCodePagesTest = EditedSheetsTest;

// The counts include the header: 1 + 5 = 6 rows for 709, 1 + 10 = 11 for 7091, and 1 + 8 codes + 1
// destination = 10 for 7092. The destination is therefore row 9, the number that the 7092 edits
// use.
TEST_F(DialCodePagesTest, EachPageHasItsRowsAndOnlyTheEmergencyPageADestination)
{
    const struct {
        int mmc;
        int page;
        int rows;
        QString lastLabel;
    } pages[] = {{709, 0, 6, "5"}, {7091, 1, 11, "10"}, {7092, 2, 10, "Destination"}};
    for (const auto& page : pages) {
        openSheet(page.mmc, 0, page.page);
        EXPECT_EQ(grid().Rows(), page.rows) << page.mmc;
        EXPECT_EQ(grid().TextMatrix(grid().Rows() - 1, 0), page.lastLabel) << page.mmc;
    }
}

// The limit is 4 bytes in the code page, not 4 characters. A Hangul syllable takes 2 bytes in
// CP949, so three syllables (6 bytes) are cut to two, 1가34 (5 bytes) loses its last digit, and 12가
// fits exactly.
TEST_F(DialCodePagesTest, KoreanCodesAreCutAtWholeCharacters)
{
    const QString previous = ansi::codePage();
    ansi::setCodePage("CP949");
    openSheet(7091, 0, 1);
    editThroughRules({{1, 1, QStringLiteral("가나다")}, {2, 1, QStringLiteral("1가34")}, {3, 1, QStringLiteral("12가")}});
    // EXPECT and not ASSERT: a failed ASSERT would leave the test here and skip the restoring of
    // the code page for later tests.
    EXPECT_TRUE(save());
    ansi::setCodePage(previous);
    EXPECT_EQ(records("SELECT code FROM 7091 ORDER BY entry_no"),
              (std::vector<Texts>{{QStringLiteral("가나")}, {QStringLiteral("1가3")}, {QStringLiteral("12가")}}));
}

// Stations 203 and 303 are both on port 12, so the same code is stored for either tenant, and the
// fill must translate it with the numbers of the tenant being opened.
TEST_F(DialCodePagesTest, TheDestinationFillsBackAsTheStationOfEitherTenant)
{
    for (const auto& [tenant, station] : {std::pair{0, "203"}, std::pair{1, "303"}}) {
        openSheet(7092, tenant, 2);
        editThroughRules({{9, 1, station}});
        ASSERT_TRUE(save());
        openSheet(7092, tenant, 2);
        EXPECT_EQ(grid().TextMatrix(9, 1), station) << tenant;
    }
}

// Stored directly, because the point is the fill: a code that matches no port has to show the same
// text as -32768.
TEST_F(DialCodePagesTest, ADestinationOutsideThePortsShowsNone)
{
    store({{"7092", {{"tenant_no", 0}, {"entry_no", 200}, {"code", "99999"}}}});
    openSheet(7092, 0, 2);
    EXPECT_EQ(grid().TextMatrix(9, 1), "None");
}

using WeekTimesTest = EditedSheetsTest;

// A day has 4 slots of hour, minute and mode, which makes the 12 cells after its label. Blank
// cells are stored as 255, so even an untouched sheet writes records.
TEST_F(WeekTimesTest, ASaveOfABlankSheetWritesFourUnsetSlotsPerDay)
{
    openSheet(711, 0);
    const int days = grid().Rows() - grid().FixedRows();
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 711 WHERE hour = 255 and minute = 255 and mode = 255").size(), std::size_t(4 * days));
    // The same count without the condition proves that no record holds anything but unset values.
    EXPECT_EQ(records("SELECT * FROM 711").size(), std::size_t(4 * days));
    openSheet(711, 0);
    for (const Texts& row : dataRows())
        EXPECT_EQ(row.mid(1), Texts(12, QString())) << row.first().toStdString();
}

class RouteZonesTest : public EditedSheetsTest {
protected:
    // Routes are stored from 0, so the fifth is route_no 4; the queries below repeat this 4 as a
    // literal and must change with it.
    static constexpr int kRoute5 = 4;
    static StoredRecord route(int routeNo, int zone, int lcrClass, db::Value port, db::Value table, int tenant = 0)
    {
        return {"712", {{"tenant_no", tenant}, {"route_no", routeNo}, {"zone_no", zone}, {"lcr_class", lcrClass},
                        {"port", port}, {"table_no", table}}};
    }
};

// Zone z is in row 3 + z, and class c in columns 1 + 2c (port) and 2 + 2c (table), so zone 1,
// class 7 is row 4, columns 15 and 16. The records of route 3 and of the second tenant's route 4
// must come through the save unchanged.
TEST_F(RouteZonesTest, TheChosenRouteIsReadAndWrittenAndNoOtherRoute)
{
    store({route(kRoute5, 0, 0, 12, 2), route(kRoute5, 1, 7, 2000, 255), route(3, 0, 0, 10, 1),
           route(kRoute5, 0, 0, 13, 5, 1)});
    openSheet(712, 0, kRoute5);
    EXPECT_EQ(grid().FixedRows(), 3);
    EXPECT_EQ(row(3).mid(0, 5), Texts({"1", "203", "3", "", ""}));
    EXPECT_EQ(row(4).mid(15, 2), Texts({"Voice Mail", ""}));
    // Zone 0, class 1 gets a text that is no station, stored as -32768, and table 16, stored as
    // 15. Class 0 loses its table, stored as 255, and zone 2 gets station 204, stored as port 13.
    editThroughRules({{3, 3, "999"}, {3, 4, "16"}, {3, 2, ""}, {5, 1, "204"}});
    ASSERT_TRUE(save());

    EXPECT_EQ(records("SELECT * FROM 712 WHERE route_no <> 4 or tenant_no <> 0"),
              (std::vector<Texts>{{"0", "3", "0", "0", "10", "1"}, {"1", "4", "0", "0", "13", "5"}}));
    const int zones = grid().Rows() - grid().FixedRows();
    EXPECT_EQ(records("SELECT * FROM 712 WHERE route_no = 4 and tenant_no = 0").size(), std::size_t(8 * zones));
    EXPECT_EQ(records("SELECT port, table_no FROM 712 WHERE route_no = 4 and tenant_no = 0 and "
                      "((zone_no = 0 and lcr_class < 2) or (zone_no = 1 and lcr_class = 7) or (zone_no = 2 and lcr_class = 0))"
                      " ORDER BY zone_no, lcr_class"),
              (std::vector<Texts>{{"12", "255"}, {"-32768", "15"}, {"2000", "255"}, {"13", "255"}}));

    // The unknown station comes back as an empty cell here, whereas the destination of 7092 shows
    // the same -32768 as None.
    openSheet(712, 0, kRoute5);
    EXPECT_EQ(row(3).mid(0, 5), Texts({"1", "203", "", "", "16"}));
    EXPECT_EQ(row(4).mid(15, 2), Texts({"Voice Mail", ""}));
    EXPECT_EQ(row(5).mid(0, 3), Texts({"3", "204", ""}));
}

// 305 is in the plan, but on port 15 of the second tenant, so the lookup for the first tenant must
// not find it.
TEST_F(RouteZonesTest, AStationOfTheOtherTenantIsNoStationHere)
{
    openSheet(712, 0, 0);
    editThroughRules({{3, 1, "305"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port FROM 712 WHERE zone_no = 0 and lcr_class = 0"), std::vector<Texts>{{QString::number(kNone)}});
}

}  // namespace
