// MMC 600-609: the numbered stations of 600, the group columns of 601 and 603, the zone columns
// of 604 and 605, the per-station numbers of 606, 608 and 609 and the group settings of 607.
// What each fill shows for stored, unset and missing records, and what each save stores,
// members closed up and never past their block.

#include "../mmc500/edited_sheets.h"
#include "../common/headless_edited_sheet.h"
#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/conversions.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::ElementsAre;

constexpr int kNone = -32768;
constexpr int kStationGroup = 206;
constexpr int kTrunkGroup = 207;
constexpr int kFirstMember = 30;

// The fixture's stations (201-204 on ports 10-13), station groups on ports 348, 350 and 353,
// trunk groups on 368 and 373, and a keyset on the highest port a group may name, 4096.
std::vector<PlanRow> GroupPlan()
{
    // A group's number follows from its port: 348, 350 and 353 are station groups 0, 2 and 5, and
    // 368 and 373 are trunk groups 0 and 5. The gaps keep a column from passing for a group, as
    // column 3 of 601 is group 5.
    std::vector<PlanRow> plan = kFixturePlan;
    plan.insert(plan.end(), {{348, kStationGroup, "500"}, {350, kStationGroup, "502"}, {353, kStationGroup, "505"},
                             {368, kTrunkGroup, "550"}, {373, kTrunkGroup, "555"}, {4096, kKeyset, "296"}});
    return plan;
}

QString Field(int position)
{
    return QString::number(position);
}

// The fields of a record given by position, named as the table names them.
FieldValues Named(const QString& table, const std::map<int, db::Value>& fields)
{
    // Positions become names through the definition in the work database, so a test can speak of
    // field 61 without its name. A position has to exist in the table, as it indexes the field
    // list directly.
    const db::TableDef def = gdbWork->tableDef(table);
    FieldValues named;
    for (const auto& [position, value] : fields)
        named.push_back({def.fields[std::size_t(position)].name, value});
    return named;
}

class GroupSheetsTest : public EditedSheetsTest {
protected:
    void SetUp() override
    {
        EditedSheetsTest::SetUp();
        setPlan(GroupPlan());
        // gnDbVersion decides which rows of 601 and which count fields of 607 are in use, and the
        // tests change it, so it is kept here and put back in TearDown.
        version_ = gnDbVersion;
    }
    void TearDown() override
    {
        gnDbVersion = version_;
        EditedSheetsTest::TearDown();
    }

    static void storeRecord(const QString& table, const std::map<int, db::Value>& fields)
    {
        store({{table, Named(table, fields)}});
    }

    // The texts of a column from row `first` to row `last`.
    QStringList column(int col, int first, int last)
    {
        QStringList texts;
        for (int row = first; row <= last; ++row)
            texts << grid().TextMatrix(row, col);
        return texts;
    }

    // One field of the only record the query finds.
    static QString fieldOf(const QString& sql, int position)
    {
        const auto rows = records(sql);
        // With no record or several, this text makes the comparison fail with a message instead of
        // indexing an empty list.
        return rows.size() == 1 ? rows[0][position] : QStringLiteral("no single record");
    }

    static QString text(int id) { return LoadTitleString(std::int16_t(id)); }

private:
    std::int16_t version_ = 0;
};

// ---- 600 -------------------------------------------------------------------------------------

TEST_F(GroupSheetsTest, The600RowsAreNumberedAndShowTheStationsOfTheTenantsRecord)
{
    openSheet(600);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}}));

    // Fields 0 to 5 are the station ports of rows 1 to 6, and field 6 is the tenant. The second
    // record is tenant 1's, so its port 12 must not show.
    storeRecord("600", {{0, 11}, {1, kNone}, {2, 13}, {6, 0}});
    storeRecord("600", {{0, 12}, {6, 1}});
    openSheet(600);
    EXPECT_EQ(column(1, 1, 6), (QStringList{"202", "", "204", "", "", ""}));
}

TEST_F(GroupSheetsTest, A600SaveCreatesTheTenantsRecordWithItsKeyAndEmptyStations)
{
    storeRecord("600", {{0, 11}, {6, 1}});
    openSheet(600);
    editThroughRules({{1, 1, "203"}, {4, 1, "201"}});
    ASSERT_TRUE(save());
    // The stations stay where they were typed: 203 in row 1 goes to field 0 and 201 in row 4 to
    // field 3. The save does not close the gap, unlike that of 601.
    EXPECT_EQ(records("SELECT * FROM 600 ORDER BY tenant_no"),
              std::vector<Texts>({{"12", Field(kNone), Field(kNone), "10", Field(kNone), Field(kNone), "0"},
                                  {"11", "~", "~", "~", "~", "~", "1"}}));
}

// ---- 601 -------------------------------------------------------------------------------------

TEST_F(GroupSheetsTest, A601TenantWithoutGroupPortsIsAnEmptySheet)
{
    setPlan(kFixturePlan);
    // The message comes up during the opening, so its answer has to be queued before.
    script_->answer(dialogs::OK);
    openSheet(601);
    EXPECT_EQ(grid().Cols(), grid().FixedCols());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = text(2247)})));
}

TEST_F(GroupSheetsTest, A601ColumnWithoutRecordShowsTheDefaultsAndLabelsTheMembers)
{
    gnDbVersion = 175;
    openSheet(601);
    ASSERT_EQ(grid().Cols(), 4);
    // Row 0 holds the port and row 1 the number of each group; the settings start at row 2.
    EXPECT_EQ(column(1, 0, 1), (QStringList{"348", "500"}));
    EXPECT_EQ(column(3, 0, 1), (QStringList{"353", "505"}));
    EXPECT_EQ(column(1, 2, 12), (QStringList{"", "Linear", "Queue", "0", "35", "", "0", "Off", "Off", "Off", ""}));
    for (int row = 13; row < grid().Rows(); ++row)
        ASSERT_EQ(grid().TextMatrix(row, 2), "") << row;
    EXPECT_EQ(grid().TextMatrix(kFirstMember, 0), text(8004) + "1");
    EXPECT_EQ(grid().TextMatrix(61, 0), text(8004) + "32");
}

TEST_F(GroupSheetsTest, A601RecordShowsItsSettingsAndMembersInTheirOwnRows)
{
    gnDbVersion = 175;
    // Members are fields 7 to 54, field f in row f + 23, so field 38 is row 61. Above them the
    // order differs from the record: row 2 is the name in field 55, trimmed, rows 3 to 7 are
    // fields 2 to 6, and rows 8 to 12 are fields 56 to 59 and 61. Field 5 holds 255 and shows the
    // default 35.
    storeRecord("601", {{0, 0}, {1, 2}, {2, 1}, {3, 1}, {4, 5}, {5, 255}, {6, 11}, {7, 10}, {8, kNone}, {9, 13},
                        {38, 12}, {55, "  Sales  "}, {56, 3}, {57, 1}, {58, 255}, {59, 1}, {61, 9998}});
    storeRecord("601", {{0, 1}, {1, 5}, {2, 3}});   // the other tenant's group 5
    openSheet(601);
    EXPECT_EQ(column(2, 2, 12), (QStringList{"Sales", "Circular", "Busy Tone", "5", "35", "202", "3", "On", "Off",
                                             "On", "F-STN"}));
    EXPECT_EQ(column(2, 30, 33), (QStringList{"201", "", "204", ""})) << "a gap keeps its row";
    EXPECT_EQ(grid().TextMatrix(61, 2), "203");
    EXPECT_EQ(grid().TextMatrix(3, 3), "Linear") << "no record of tenant 1's group in tenant 1's column";
}

TEST_F(GroupSheetsTest, A601OverflowDestinationIsAPortUpTo4096AndDialDigitsBeyond)
{
    // Up to 4096 the value is a port and shows that port's number. Above it the hexadecimal digits
    // are dial digits ended by F: 0x705F shows 705. -32768 is unset and shows nothing.
    const struct {
        int stored;
        const char* shown;
    } cases[] = {{4096, "296"}, {10, "201"}, {0x705F, "705"}, {4097, ""}, {-4096, "8"}, {kNone, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        gdbWork->execute("DELETE * FROM 601");
        storeRecord("601", {{0, 0}, {1, 0}, {6, c.stored}});
        openSheet(601);
        // 4097 is the first value read as digits, and its expected text comes from the conversion
        // itself rather than from the table.
        if (c.stored == 4097)
            EXPECT_EQ(grid().TextMatrix(7, 1), WordToDigitString(4097));
        else
            EXPECT_EQ(grid().TextMatrix(7, 1), c.shown);
    }
}

TEST_F(GroupSheetsTest, The601RowsOfFieldsAVersionLacksAreHiddenAndNotRead)
{
    // From 107 on row 11 shows field 59, and from 109 on row 12 shows field 61. Under 106 the
    // stored 1 and 77 are ignored and the cells hold Off and an empty text, though the rows are
    // hidden.
    const struct {
        std::int16_t version;
        int firstHidden;
        QStringList rows11And12;
    } cases[] = {{106, 11, {"Off", ""}}, {107, 12, {"On", ""}}, {108, 12, {"On", ""}}, {109, 13, {"On", "77"}}};
    storeRecord("601", {{0, 0}, {1, 0}, {59, 1}, {61, 77}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        gnDbVersion = c.version;
        openSheet(601);
        EXPECT_EQ(column(1, 11, 12), c.rows11And12);
        EXPECT_GT(grid().RowHeight(c.firstHidden - 1), 0);
        for (int row = c.firstHidden; row < kFirstMember; ++row)
            ASSERT_EQ(grid().RowHeight(row), 0) << row;
        EXPECT_GT(grid().RowHeight(kFirstMember), 0);
    }
}

TEST_F(GroupSheetsTest, A601SaveFindsOrCreatesTheGroupOfItsPortAndClosesTheMembersUp)
{
    gnDbVersion = 175;
    storeRecord("601", {{0, 0}, {1, 5}, {7, 10}, {8, 11}, {54, 12}});
    openSheet(601);
    editThroughRules({{2, 2, "Front"}, {3, 2, "UCD"}, {5, 2, "7"}, {7, 2, "58"}, {12, 2, "9999"},
                      {30, 2, "201"}, {32, 2, "202"}, {35, 2, "204"}, {31, 3, ""}, {30, 3, ""}});
    // Texts outside the lists bypass the rules here; the save turns them into 245 in field 3 and
    // 235 in field 57.
    edit({{4, 2, "Unknown"}, {9, 2, "Unknown"}});
    ASSERT_TRUE(save());

    const auto group2 = records("SELECT * FROM 601 WHERE tenant_no = 0 AND grp_no = 2");
    ASSERT_EQ(group2.size(), 1u);
    const Texts& record = group2[0];
    // The overflow 58 is stored as digits filled up with F: 0x58FF is 22783.
    EXPECT_EQ(record.mid(0, 7), (Texts{"0", "2", "2", "245", "7", "35", "22783"}));
    // The members typed in rows 30, 32 and 35 move up to fields 7 to 9, and the other 45 of the 48
    // places are unset.
    EXPECT_EQ(record.mid(7, 3), (Texts{"10", "11", "13"}));
    EXPECT_EQ(record.mid(10, 45), Texts(45, Field(kNone)));
    EXPECT_EQ(record.mid(55, 4), (Texts{"Front", "0", "235", "0"}));
    // 9999 typed into row 12 is stored as 9998, which the sheet shows as F-STN.
    EXPECT_EQ(record[61], "9998");
    EXPECT_EQ(fieldOf("SELECT * FROM 601 WHERE grp_no = 5", 7), Field(kNone)) << "group 5 emptied";
    // The save writes a record for group 0 as well, which was neither stored nor edited.
    EXPECT_EQ(records("SELECT grp_no FROM 601 ORDER BY grp_no"), std::vector<Texts>({{"0"}, {"2"}, {"5"}}));
}

TEST_F(GroupSheetsTest, A601SaveWritesTheFieldsOfItsVersionOnly)
{
    // The stored 9 and 99 are values the edits would not produce, so they show which fields the
    // save left alone: both under 106, field 61 under 108, none under 109.
    const struct {
        std::int16_t version;
        const char* field59;
        const char* field61;
    } cases[] = {{106, "9", "99"}, {108, "1", "99"}, {109, "1", "9998"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        gdbWork->execute("DELETE * FROM 601");
        storeRecord("601", {{0, 0}, {1, 0}, {59, 9}, {61, 99}});
        gnDbVersion = c.version;
        openSheet(601);
        edit({{11, 1, "On"}, {12, 1, "F-STN"}});
        ASSERT_TRUE(save());
        EXPECT_EQ(fieldOf("SELECT * FROM 601 WHERE grp_no = 0", 59), c.field59);
        EXPECT_EQ(fieldOf("SELECT * FROM 601 WHERE grp_no = 0", 61), c.field61);
    }
}

TEST_F(GroupSheetsTest, A601MemberTypedThroughTheRulesIsCheckedAgainstTheStations)
{
    openSheet(601);
    editThroughRules({{kFirstMember, 1, "201"}, {kFirstMember + 1, 1, "203"}});
    // A refusal is expected here, so the rules are called directly; editThroughRules would report
    // it as a failure. The text before is empty because the cell is, and the queued OK answers the
    // message of the refusal.
    HeadlessEditedSheet sheet(window(), 601, 0);
    gsCellTextBefore = QString();
    grid().setTextMatrix(kFirstMember + 2, 1, "201");
    script_->answer(dialogs::OK);
    ApplyAfterEditRules(sheet, 601, kFirstMember + 2, 1);
    EXPECT_EQ(gbEditAccepted, 0) << "a member stands once in its group";
}

// ---- members past their places ----------------------------------------------------------------

TEST_F(GroupSheetsTest, MoreMembersThanPlacesFailTheSaveAndChangeNothing)
{
    // Places are the member fields of one record. The rows filled are one more than fit: 601 gets
    // 49 members in rows 30 to 78, and 605 gets nine in rows 2 to 10.
    const struct {
        int mmc;
        int places;
        int firstRow;
        int col;
    } cases[] = {{601, 48, kFirstMember, 1}, {603, 99, kFirstMember, 1}, {604, 99, kFirstMember, 1}, {605, 8, 2, 1}};
    // Gives 605 a record that a half-done save would change or lose.
    storeRecord("605", {{0, 0}, {1, 5}, {2, 10}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmc);
        openSheet(c.mmc);
        const QString table = "SELECT * FROM " + QString::number(c.mmc);
        const auto before = records(table);
        grid().setRows(c.firstRow + c.places + 1);
        for (int row = c.firstRow; row <= c.firstRow + c.places; ++row)
            grid().setTextMatrix(row, c.col, "201");
        script_->answer(dialogs::OK);
        EXPECT_FALSE(save());
        EXPECT_EQ(records(table), before);
        // The script gathers messages over the whole loop, so the last one is this sheet's.
        EXPECT_EQ(script_->prompts().back().text, text(kTextSaveFailed));
    }
}

// ---- 603, 604, 605 ----------------------------------------------------------------------------

TEST_F(GroupSheetsTest, A603ColumnPerTrunkGroupPortWithItsHuntModeAndMembers)
{
    // Fields 2 to 100 are the members, shown from row 30, and 101 is the hunt mode of row 2.
    storeRecord("603", {{0, 0}, {1, 5}, {2, 11}, {3, kNone}, {4, 10}, {101, 1}});
    storeRecord("603", {{0, 0}, {1, 0}, {101, 255}});
    openSheet(603);
    ASSERT_EQ(grid().Cols(), 3);
    EXPECT_EQ(column(1, 0, 2), (QStringList{"368", "550", "Sequential"})) << "no usable hunt mode";
    EXPECT_EQ(column(2, 0, 2), (QStringList{"373", "555", "Circular"}));
    EXPECT_EQ(column(2, 30, 33), (QStringList{"202", "", "201", ""}));
    EXPECT_EQ(grid().TextMatrix(128, 0), text(8004) + "99");
    for (int row = 3; row < kFirstMember; ++row)
        ASSERT_EQ(grid().RowHeight(row), 0) << row;

    // Group 5 loses 202 in row 30 and gains 203 in row 33, so 201 and 203 close up to ports 10 and
    // 12 in fields 2 and 3. Group 0's 204 moves from row 31 to field 2.
    edit({{2, 1, ""}, {31, 1, "204"}, {33, 2, "203"}, {30, 2, ""}});
    ASSERT_TRUE(save());
    const auto group5 = records("SELECT * FROM 603 WHERE group_no = 5");
    ASSERT_EQ(group5.size(), 1u);
    EXPECT_EQ(group5[0].mid(2, 3), (Texts{"10", "12", Field(kNone)}));
    EXPECT_EQ(group5[0][101], "1");
    EXPECT_EQ(fieldOf("SELECT * FROM 603 WHERE group_no = 0", 2), "13");
    EXPECT_EQ(fieldOf("SELECT * FROM 603 WHERE group_no = 0", 101), "0") << "an emptied code stores 0";
}

TEST_F(GroupSheetsTest, ZoneColumnsOf604And605AndTheirMemberRows)
{
    // Column 1 is zone 0 on 604 and zone 5 on 605. Field 2 is the first member on both, but it
    // stands in row 30 of 604 and in row 2 of 605.
    storeRecord("604", {{0, 0}, {1, 1}, {2, 10}, {3, kNone}, {4, 11}});
    storeRecord("605", {{0, 0}, {1, 6}, {2, 12}, {3, kNone}, {4, 13}});
    storeRecord("605", {{0, 0}, {1, 1}, {2, 10}});   // no column of zone 1 on 605
    openSheet(604);
    EXPECT_EQ(column(2, 30, 32), (QStringList{"201", "", "202"})) << "column 2 is zone 1";
    EXPECT_EQ(grid().TextMatrix(30, 1), "");
    EXPECT_EQ(grid().TextMatrix(31, 0), "2");
    for (int row = 2; row < kFirstMember; ++row)
        ASSERT_EQ(grid().RowHeight(row), 0) << row;

    openSheet(605);
    EXPECT_EQ(column(2, 2, 4), (QStringList{"203", "", "204"})) << "column 2 is zone 6, row r field r";
    EXPECT_EQ(column(0, 2, 4), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(grid().TextMatrix(2, 1), "");
    EXPECT_GT(grid().RowHeight(2), 0);
}

TEST_F(GroupSheetsTest, A605SaveClosesTheMembersUpIntoTheZonesRecord)
{
    openSheet(605);
    editThroughRules({{2, 1, "201"}, {4, 1, "202"}, {9, 1, "204"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 605 WHERE zone_no = 5"),
              std::vector<Texts>({{"0", "5", "10", "11", "13", Field(kNone), Field(kNone), Field(kNone),
                                   Field(kNone), Field(kNone)}}));
    // Zones 6 and 7 get a record though they have no members.
    EXPECT_EQ(records("SELECT zone_no FROM 605 ORDER BY zone_no"), std::vector<Texts>({{"5"}, {"6"}, {"7"}}));
}

// ---- 606, 608, 609 -----------------------------------------------------------------------------

TEST_F(GroupSheetsTest, PerStationNumbersShowZeroWhenUnsetAndStoreZeroWhenEmptied)
{
    for (const int mmc : {606, 608, 609}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        gdbWork->execute("DELETE * FROM " + table);
        storeRecord(table, {{0, 10}, {1, 30}});
        storeRecord(table, {{0, 11}, {1, kNone}});
        openSheet(mmc);
        EXPECT_EQ(dataRows(), std::vector<Texts>({{"10", "201", "30"}, {"11", "202", "0"}, {"12", "203", "0"},
                                                  {"13", "204", "0"}, {"4096", "296", "0"}}));
        edit({{1, 2, ""}, {3, 2, "20"}});
        ASSERT_TRUE(save());
        // The bound keeps port 4096 and a system record under 9999 out of the comparison.
        EXPECT_EQ(records("SELECT * FROM " + table + " WHERE port_no < 100 ORDER BY port_no"),
                  std::vector<Texts>({{"10", "0"}, {"11", "0"}, {"12", "20"}, {"13", "0"}}));
    }
}

TEST_F(GroupSheetsTest, The606SystemRecordDrivesTheSelectorAndTheHiddenIndex)
{
    gdbWork->execute("DELETE * FROM 606");
    window().lblIndex2().setCaption("7");
    // Opened with open and not openSheet, which would write the group over the caption under test.
    open(606);
    EXPECT_EQ(window().cboGroup().Text(), "0");
    EXPECT_EQ(window().lblIndex2().Caption(), "7") << "left alone without the record";

    store({{"606", {{"port_no", 9999}, {"blocks", 12}}}});
    open(606);
    EXPECT_EQ(window().cboGroup().Text(), "12");
    EXPECT_EQ(window().lblIndex2().Caption(), "12");

    // An unset number counts as 0 and does overwrite the caption, where an absent record leaves
    // it.
    gdbWork->execute("UPDATE 606 SET blocks = -32768 WHERE port_no = 9999");
    open(606);
    EXPECT_EQ(window().cboGroup().Text(), "0");
    EXPECT_EQ(window().lblIndex2().Caption(), "0");
}

TEST_F(GroupSheetsTest, The606SaveStoresTheSelectorInTheSystemRecord)
{
    gdbWork->execute("DELETE * FROM 606");
    openSheet(606);
    window().cboGroup().setText("3");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 606 WHERE port_no = 9999"), std::vector<Texts>({{"9999", "3"}}));

    // 608 and 609 can hold a record under 9999 too, but their opening does not set the caption
    // from it and their save does not store the selector in it: 4 stays in spite of the 5.
    for (const int mmc : {608, 609}) {
        store({{QString::number(mmc), {{"port_no", 9999}, {"entries", 4}}}});
        window().lblIndex2().setCaption("7");
        open(mmc);
        EXPECT_EQ(window().lblIndex2().Caption(), "7");
        window().cboGroup().setText("5");
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT * FROM " + QString::number(mmc) + " WHERE port_no = 9999"),
                  std::vector<Texts>({{"9999", "4"}}));
    }
}

// ---- 607 ---------------------------------------------------------------------------------------

class GroupSettingsTest : public GroupSheetsTest {
protected:
    void SetUp() override
    {
        GroupSheetsTest::SetUp();
        gnDbVersion = 175;
        // Group 5 is stored before group 0, so rows in order of the group cannot come from the
        // order of storing. Mode 2 in field 2 is what makes a UCD group.
        storeRecord("601", {{0, 0}, {1, 5}, {2, 2}});
        storeRecord("601", {{0, 0}, {1, 2}, {2, 1}});   // not a UCD group
        storeRecord("601", {{0, 1}, {1, 3}, {2, 2}});   // the other tenant's
        storeRecord("601", {{0, 0}, {1, 0}, {2, 2}});
    }

    // A settings record of group g: every byte field unset, the wide ones too, then `fields`.
    static void storeSettings(int group, const std::map<int, db::Value>& fields)
    {
        std::map<int, db::Value> all = {{0, 0}, {1, group}};
        // 255 first goes into fields 2 to 21; then the wide fields 6, 13, 22 and 23 get -32768,
        // and the caller's values come last so that they win.
        for (int field = 2; field <= 21; ++field)
            all[field] = 255;
        all[13] = kNone;
        all[6] = kNone;
        all[22] = kNone;
        all[23] = kNone;
        for (const auto& [field, value] : fields)
            all[field] = value;
        storeRecord("607", all);
    }
};

TEST_F(GroupSettingsTest, RowsAreTheTenantsUcdGroupsInOrderWithDefaultsWithoutRecord)
{
    openSheet(607);
    const Texts defaults = {"1", "4", "10", "0", "None", "", "15", "30", "60", "Off", "Off", "None",
                            "Off", "0", "0", "Off", "0", "0", "Off", "Off"};
    EXPECT_EQ(dataRows(), std::vector<Texts>({Texts{"0", "500"} + defaults, Texts{"5", "505"} + defaults}));
}

TEST_F(GroupSettingsTest, UnsetFieldsShowTheColumnsRule)
{
    storeSettings(0, {});
    openSheet(607);
    // Row 2 is the first data row. The two counts fall back on 1 and 4 as they do without a
    // record, but column 4 stays empty where a group without a record shows 10.
    EXPECT_EQ(row(2), (Texts{"0", "500", "1", "4", "", "", "", "", "", "", "", "Off", "Off", text(10000), "Off", "",
                             "", "Off", "", "", "Off", "Off"}));
}

TEST_F(GroupSettingsTest, CountsMoveToTheWideFieldsFromVersion105)
{
    // Counts show one more than is stored: under 104 the 3 and 4 of fields 2 and 3 show as 4 and
    // 5. From 105 on field 22's 7 shows as 8, and the unset field 23 shows the default 4.
    storeSettings(0, {{2, 3}, {3, 4}, {22, 7}, {23, kNone}});
    gnDbVersion = 104;
    openSheet(607);
    EXPECT_EQ(row(2).mid(2, 2), (Texts{"4", "5"}));
    gnDbVersion = 105;
    openSheet(607);
    EXPECT_EQ(row(2).mid(2, 2), (Texts{"8", "4"}));
}

TEST_F(GroupSettingsTest, ExitDigitAndDestinationByItsKind)
{
    // Field 7 is the kind and decides how field 6 is read: 0 as program P1, 5 as group 5 of
    // stations or trunks, 11 as a port, 0x58FF as the digits 58. Without a kind, or with None, a
    // stored 11 does not show. In field 5, 10 is * and 11 is #.
    const struct {
        std::map<int, db::Value> fields;
        const char* step;
        const char* kind;
        const char* destination;
    } cases[] = {
        {{{5, 10}, {7, 6}, {6, 0}}, "*", "Program", "P1"},
        {{{5, 11}, {7, 2}, {6, 5}}, "#", "Stn Group", "505"},
        {{{5, 7}, {7, 3}, {6, 5}}, "7", "Trk Group", "555"},
        {{{7, 14}, {6, 0x58FF}}, "", "Digits", "58"},
        {{{7, 1}, {6, 11}}, "", "Station", "202"},
        {{{7, 0}, {6, 11}}, "", "None", ""},
        {{{7, 255}, {6, 11}}, "", "", ""},
        {{{7, 2}, {6, kNone}}, "", "Stn Group", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        gdbWork->execute("DELETE * FROM 607");
        storeSettings(0, c.fields);
        openSheet(607);
        // Columns 6 and 7 show fields 7 and 6, so kind and destination are crossed against the
        // record.
        EXPECT_EQ(row(2).mid(5, 3), (Texts{c.step, c.kind, c.destination}));
    }
}

TEST_F(GroupSettingsTest, TheSaveStoresEachColumnByItsRule)
{
    storeSettings(5, {{13, 10}});
    openSheet(607);
    edit({{2, 2, ""}, {2, 3, "4"}, {2, 4, ""}, {2, 5, "*"}, {2, 6, "Program"}, {2, 7, "P12"}, {2, 11, "On"},
          {2, 13, text(10001)}, {3, 5, "#"}, {3, 6, "Trk Group"}, {3, 7, "555"}, {3, 13, ""}, {3, 12, "Nonsense"}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT * FROM 607 ORDER BY grp_no");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].mid(0, 2), (Texts{"0", "0"}));
    // Fields 4 to 13: * is 10, P12 is 11 and Program 6, and the untouched 15, 30 and 60 are stored
    // as shown.
    EXPECT_EQ(saved[0].mid(4, 10), (Texts{"255", "10", "11", "6", "15", "30", "60", "1", "0", "2000"}));
    // Counts go back one lower: 4 is stored as 3, and the emptied first count, whose default is 1,
    // as 0.
    EXPECT_EQ(saved[0].mid(22, 2), (Texts{"0", "3"}));
    EXPECT_EQ(saved[1].mid(5, 3), (Texts{"11", "5", "3"})) << "step, group 5, kind 3";
    EXPECT_EQ(saved[1][12], "235");
    EXPECT_EQ(saved[1][13], Field(kNone));
}

TEST_F(GroupSettingsTest, ADestinationWithoutValueOrKindStoresNone)
{
    const struct {
        const char* kind;
        const char* destination;
        int stored;
    } cases[] = {{"None", "201", kNone}, {"", "201", kNone}, {"Station", "", kNone}, {"Stn Group", "999", kNone},
                 {"Trk Group", "999", kNone}, {"Digits", "58", 0x58FF}, {"Station", "203", 12}};
    // Each case types both cells anew, so what the case before it stored cannot carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.destination);
        openSheet(607);
        edit({{2, 6, c.kind}, {2, 7, c.destination}});
        ASSERT_TRUE(save());
        EXPECT_EQ(fieldOf("SELECT * FROM 607 WHERE grp_no = 0", 6), Field(c.stored));
    }
}

TEST_F(GroupSettingsTest, TheCountsOfAnOlderVersionGoToTheNarrowFields)
{
    gnDbVersion = 104;
    storeSettings(0, {{22, 40}, {23, 41}});
    openSheet(607);
    edit({{2, 2, "3"}, {2, 3, ""}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT * FROM 607 WHERE grp_no = 0");
    ASSERT_EQ(saved.size(), 1u);
    // Emptied, the second count stores 3, the default 4 less one. Fields 22 and 23 keep 40 and 41
    // because the sheet does not write them under 104.
    EXPECT_EQ(saved[0].mid(2, 2), (Texts{"2", "3"}));
    EXPECT_EQ(saved[0].mid(22, 2), (Texts{"40", "41"}));
}

}  // namespace
