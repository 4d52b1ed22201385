// Rules of single sheets beyond the round trips: the passcode that is never shown, the times
// of MMC 219, the version-dependent fields of MMC 224, the fixed ports of MMC 218 and what
// their save writes into the dial number plan and the port table, the list of MMC 222, the
// per-country defaults of MMC 210, the other tenant's records, and saves that fail half-way.

#include "../mmc100/sheet_cases.h"

#include "core/settings.h"
#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "shellstate/shell_globals.h"

#include <QCoreApplication>

namespace {

// Null for the stored records and for expected values. The tests ask isNull() before turning such
// a value into text, and expect "~" where the query returns Null.
const db::Value kNull;
// Stored for a destination or station reference that names no port; the sheets show it as an empty
// cell or as "None".
constexpr int kNone = -32768;

using Mmc200RulesTest = SheetsTest;

// ---- MMC 201 ----------------------------------------------------------------------------------

TEST_F(Mmc200RulesTest, PasscodeIsNeverShownAndAnEmptiedCellStoresTheDefault)
{
    // The option is set before the first fill, because a tenant without a record has nothing to
    // mask: its cell is empty, and saving that empty cell stores the option's value.
    settings::set("OPTION", "DEFAULT_PASSCODE", "2468");
    open(201);
    EXPECT_EQ(grid().TextMatrix(1, 0), "");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 201"), std::vector<Texts>({{"0", "2468"}}));

    // The second fill finds the record just written, so the cell holds the mask. Saving the mask
    // must leave the stored passcode as it is and not store four asterisks.
    open(201);
    EXPECT_EQ(grid().TextMatrix(1, 0), "****");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 201"), std::vector<Texts>({{"0", "2468"}}));

    settings::set("OPTION", "DEFAULT_PASSCODE", "");
    open(201);
    // The fill has just put the mask into the cell, so it takes an explicit edit to ask for the
    // default again.
    edit({{1, 0, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 201"), std::vector<Texts>({{"0", "6095"}}));
}

TEST_F(Mmc200RulesTest, ATypedPasscodeIsMaskedOnceTheEditIsOverAndStoredTrimmed)
{
    // Both tenants get a record, so that the later queries also show that saving tenant index 1
    // leaves tenant index 0 alone.
    store({{"201", {{"tenant_no", 0}, {"passcode", "1111"}}}, {"201", {{"tenant_no", 1}, {"passcode", "2222"}}}});
    open(201, 1);
    EXPECT_EQ(grid().TextMatrix(1, 0), "****");
    edit({{1, 0, " 4321 "}});
    // The mask is applied after the edit and not during it, so pending events have to run before
    // the cell is read. The typed text must outlive the masking, since the save below stores it
    // without its blanks.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().TextMatrix(1, 0), "****");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 201 ORDER BY tenant_no"), std::vector<Texts>({{"0", "1111"}, {"1", "4321"}}));

    // A new fill forgets what was typed.
    open(201, 1);
    edit({{1, 0, "9999"}});
    QCoreApplication::processEvents();
    // Filling again without a save drops the passcode typed before. The mask in the cell now
    // stands for the stored one, which the save must keep.
    open(201, 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 201 ORDER BY tenant_no"), std::vector<Texts>({{"0", "1111"}, {"1", "4321"}}));
}

TEST_F(Mmc200RulesTest, AMaskForATenantWithoutARecordKeepsTheTablesDefault)
{
    open(201);
    // Typing the mask itself counts as no change. With no record to keep, the new record leaves
    // the passcode field unset and it reads back as Null, unlike an empty cell, which stores the
    // option's value.
    edit({{1, 0, "****"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 201"), std::vector<Texts>({{"0", "~"}}));
}

TEST_F(Mmc200RulesTest, APasscodeIsNotMaskedOnTheHostThatPrintsToAFile)
{
    HeadlessHost printer(SheetHostKind::PrintToFile);
    // The sheet is drawn on whatever host this global points to, so it is switched before
    // DrawSheet and the test then works on the printer's own grid.
    gobjSheetHost = &printer;
    DrawSheet(201, 0, 0);
    printer.grdForm().setTextMatrix(1, 0, "1234");
    // Gives a pending mask the same chance to run as in the masking test above; without this the
    // check would pass even if the text were masked later.
    QCoreApplication::processEvents();
    EXPECT_EQ(printer.grdForm().TextMatrix(1, 0), "1234");
    // The printer is a local object, so the global must point back to the window before it goes
    // out of scope. The check above is an EXPECT for that reason too: an ASSERT would leave the
    // test early and skip this line.
    gobjSheetHost = &window();
}

// ---- MMC 202 ----------------------------------------------------------------------------------

TEST_F(Mmc200RulesTest, TheReservedTextRowIsHiddenButSaved)
{
    store({{"202", {{"tenant_no", 0}, {"text5", "keep"}}}});
    open(202);
    // A height of 0 hides the row but keeps its cell, and the save reads the text from there. Row
    // 4 is checked as a visible neighbour.
    EXPECT_EQ(grid().RowHeight(5), 0);
    EXPECT_NE(grid().RowHeight(4), 0);
    EXPECT_EQ(grid().TextMatrix(5, 1), "keep");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT text5 FROM 202"), std::vector<Texts>({{"keep"}}));
}

// ---- MMC 219 ----------------------------------------------------------------------------------

struct StoredTime {
    // A stored time and the hour and minute cells it must show; two empty texts mean that the
    // value is not taken as a time.
    db::Value stored;
    QString hour;
    QString minute;
};

// The last two characters are the minute and the rest is the hour, provided that at least three
// are left after trimming. " 930" gives 9 and 30, while " 93" has three characters only with its
// blank and shows nothing, so the trimming comes before the length is judged.
TEST_F(Mmc200RulesTest, StoredTimesSplitIntoHourAndMinute)
{
    const StoredTime cases[] = {
        {"0930", "09", "30"}, {"930", "9", "30"}, {" 930", "9", "30"}, {"93", "", ""}, {" 93", "", ""},
        {kNull, "", ""}, {"  ", "", ""},
    };
    for (const StoredTime& c : cases) {
        // Each turn stores a record for the same tenant, so the one from the turn before has to go
        // first.
        gdbWork->execute("DELETE * FROM 219");
        // The same value goes into the first and the last time field, which land in columns 1 and
        // 2 and in columns 14 and 15, so a shift anywhere in the column layout shows up.
        store({{"219", {{"tenant_no", 0}, {"mode", 3}, {"daily_time", c.stored}, {"time6", c.stored}}}});
        open(219);
        const QString what = c.stored.isNull() ? "Null" : c.stored.toText();
        EXPECT_EQ(grid().TextMatrix(2, 1), c.hour) << what.toStdString();
        EXPECT_EQ(grid().TextMatrix(2, 2), c.minute) << what.toStdString();
        EXPECT_EQ(grid().TextMatrix(2, 14), c.hour) << what.toStdString();
        EXPECT_EQ(grid().TextMatrix(2, 15), c.minute) << what.toStdString();
    }
}

struct TypedTime {
    // The texts typed into an hour and a minute cell and the value expected in the field, Null
    // when no time is stored.
    QString hour;
    QString minute;
    db::Value stored;
};

// The cases fit a minute filled to two digits and a joined text filled to four: 9 and 5 make 905
// and then 0905, while 1 and 234 already make 1234. When either half is empty the whole time is
// stored as Null, not as half a time.
TEST_F(Mmc200RulesTest, HourAndMinuteJoinIntoFourDigits)
{
    const TypedTime cases[] = {
        {"9", "5", "0905"}, {"9", "30", "0930"}, {"12", "5", "1205"}, {"12", "30", "1230"},
        {"12", "", kNull}, {"", "5", kNull}, {" 7 ", " 45 ", "0745"}, {"1", "234", "1234"},
    };
    for (const TypedTime& c : cases) {
        // The table is not emptied between turns. Saving replaces the tenant's record, and the
        // queries below would return several rows if it added one each time.
        open(219);
        edit({{2, 0, "Daily"}, {2, 1, c.hour}, {2, 2, c.minute}, {2, 4, c.hour}, {2, 5, c.minute}});
        ASSERT_TRUE(save());
        const Texts expected = {c.stored.isNull() ? "~" : c.stored.toText()};
        EXPECT_EQ(records("SELECT daily_time FROM 219"), std::vector<Texts>({expected}))
            << c.hour.toStdString() << " " << c.minute.toStdString();
        EXPECT_EQ(records("SELECT time1 FROM 219"), std::vector<Texts>({expected}));
    }
}

TEST_F(Mmc200RulesTest, IdleMinutesKeepTwoDigits)
{
    // A single digit gets a leading zero, and an empty cell stores Null. That case comes last
    // because the fill after the loop reads the record it leaves.
    const std::pair<QString, QString> cases[] = {{"7", "07"}, {"45", "45"}, {"", "~"}};
    for (const auto& [typed, stored] : cases) {
        open(219);
        edit({{2, 0, "After Idle"}, {2, 3, typed}});
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT mode, idle_minutes FROM 219"), std::vector<Texts>({{"2", stored}}))
            << typed.toStdString();
    }
    open(219);
    // The record now has mode 2 and no minutes, so the mode text is followed by fifteen empty
    // cells: the daily time, the idle minutes and six pairs of hour and minute.
    EXPECT_EQ(row(2), Texts({"After Idle", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(Mmc200RulesTest, ScheduleOfATenantWithoutARecordShowsModeZero)
{
    // Only tenant index 0 gets a record, so the fill for index 1 has to fall back to code 0,
    // "Off", and must not pick up 0800 from the other tenant.
    store({{"219", {{"tenant_no", 0}, {"mode", 1}, {"daily_time", "0800"}}}});
    open(219, 1);
    EXPECT_EQ(row(2), Texts({"Off", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    // An emptied mode stores code 0, while the untouched empty time stores Null. The ordered query
    // also checks that the other tenant's record is unchanged.
    edit({{2, 0, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT tenant_no, mode, daily_time FROM 219 ORDER BY tenant_no"),
              std::vector<Texts>({{"0", "1", "0800"}, {"1", "0", "~"}}));
}

// ---- MMC 224 ----------------------------------------------------------------------------------

struct VersionCase {
    // The value put into gnDbVersion before the fill; it decides which cycles field is used and
    // whether the night destination has a row.
    int version;
    int rows;                 // data rows of the layout
    Texts shown;              // column 1 of the data rows
    Texts saved;              // the record after the cycles were typed as 3 and row 3 emptied
};

// Cycles are stored one lower than they are shown. At version 104 the sheet works on cycles_old,
// so 5 shows as 6 and a typed 3 stores 2 there, while cycles keeps its 8. From 105 on it works on
// cycles, so 8 shows as 9 and cycles_old keeps its 5. The night destination gets its row at 109;
// below that its stored port 11 must survive the save unseen.
TEST_F(Mmc200RulesTest, CyclesAndTheNightDestinationFollowTheVersion)
{
    const VersionCase cases[] = {
        {104, 3, {"6", "201", "Voice Mail"}, {"0", "2", "10", "-32768", "8", "11"}},
        {105, 3, {"9", "201", "Voice Mail"}, {"0", "5", "10", "-32768", "2", "11"}},
        {109, 4, {"9", "201", "Voice Mail", "202"}, {"0", "5", "10", "-32768", "2", "11"}},
    };
    for (const VersionCase& c : cases) {
        // Must be set before the sheet is opened and stay the same until it is saved, since both
        // the rows shown and the fields written depend on it.
        gnDbVersion = std::int16_t(c.version);
        gdbWork->execute("DELETE * FROM 224");
        store({{"224", {{"tenant_no", 0}, {"cycles_old", 5}, {"first_port", 10}, {"overflow_port", 2000},
                        {"cycles", 8}, {"night_port", 11}}}});
        open(224);
        // An ASSERT, because the edits below address rows by number and mean nothing if the layout
        // has another length.
        ASSERT_EQ(grid().Rows() - grid().FixedRows(), c.rows) << c.version;
        Texts shown;
        for (int r = 1; r < grid().Rows(); ++r)
            shown << grid().TextMatrix(r, 1);
        EXPECT_EQ(shown, c.shown) << c.version;
        edit({{1, 1, "3"}, {3, 1, ""}});
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT * FROM 224"), std::vector<Texts>({c.saved})) << c.version;
    }
}

TEST_F(Mmc200RulesTest, GroupDestinationsOfATenantWithoutARecord)
{
    for (const int version : {104, 109}) {
        gnDbVersion = std::int16_t(version);
        gdbWork->execute("DELETE * FROM 224");
        open(224, 1);
        Texts shown;
        for (int r = 1; r < grid().Rows(); ++r)
            shown << grid().TextMatrix(r, 1);
        // A destination without a record is an empty cell in row 3 but "None" in row 4. This
        // differs from a stored -32768, which shows as "None" in row 3 too.
        EXPECT_EQ(shown, version < 109 ? Texts({"", "", ""}) : Texts({"", "", "", "None"})) << version;
        ASSERT_TRUE(save());
        // A cycles count that was not set is 255 in the old field and -32768 in the new one.
        // Fields that the version does not use are left Null in the new record.
        EXPECT_EQ(records("SELECT * FROM 224"),
                  std::vector<Texts>({{"1", version < 105 ? "255" : "~", "-32768", "-32768",
                                       version < 105 ? "~" : "-32768", version < 109 ? "~" : "-32768"}}))
            << version;
    }
}

TEST_F(Mmc200RulesTest, TheVoiceMailIsADestinationOnlyForOverflow)
{
    // One destination starts as -32768 and the other as Null, and both have to show "None".
    store({{"224", {{"tenant_no", 0}, {"overflow_port", kNone}, {"night_port", kNull}}}});
    open(224);
    EXPECT_EQ(grid().TextMatrix(3, 1), "None");
    EXPECT_EQ(grid().TextMatrix(4, 1), "None");
    // The same text goes into both destinations. Overflow stores it as port 2000, whereas the
    // night row knows no such station and stores -32768, the same as for "None".
    edit({{3, 1, "Voice Mail"}, {4, 1, "Voice Mail"}, {2, 1, "None"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT first_port, overflow_port, night_port FROM 224"),
              std::vector<Texts>({{"-32768", "2000", "-32768"}}));
    open(224);
    EXPECT_EQ(grid().TextMatrix(3, 1), "Voice Mail");
    edit({{3, 1, "None"}, {4, 1, "203"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT overflow_port, night_port FROM 224"), std::vector<Texts>({{"-32768", "12"}}));
}

// ---- MMC 218 ----------------------------------------------------------------------------------

class Mmc218FixedPortsTest : public SheetsTest {
protected:
    // The base fixture has to be set up first, because the plan and the port records below are
    // written into what it prepares. The three ports differ on purpose: 28 has a blank number, 29
    // has one for each tenant and 30 has Null.
    void SetUp() override
    {
        SheetsTest::SetUp();
        setPlan({{10, kKeyset, "201", "301"}, {28, 12, "  "}, {29, 13, "500", "600"}, {30, 255, kNull}});
        // Places ports 28, 29 and 30 at positions 6, 7 and 8 of slot 2. All start with device 255,
        // so any other device found there later was written by a save.
        for (const int port : {28, 29, 30})
            store({{"8061", {{"port_no", port}, {"device_id", 255}, {"cabinet", 0}, {"slot", 2}, {"port", port - 22}}}});
    }

    // Puts a card into the slot that holds the three ports. It adds a record and removes none, so
    // a test that changes the card has to empty table 806 first.
    static void installCard(int card)
    {
        store({{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", card}}}});
    }
};

TEST_F(Mmc218FixedPortsTest, WithoutAnInputOutputCardTheSheetIsEmpty)
{
    installCard(23);
    // The answer is queued before the fill, because opening the sheet without a suitable card
    // brings up a message that waits for one.
    script_->answer(dialogs::OK);
    open(218);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    EXPECT_FALSE(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));
}

TEST_F(Mmc218FixedPortsTest, ShowsThePortsWithTenant1sNumbersOrTheirDefaults)
{
    // Either card makes the ports appear. Blank and Null numbers are replaced by a default of port
    // plus 335, so 28 shows 363 and 30 shows 365. Port 29 shows 500 and not 600, although the
    // sheet is opened for the second tenant.
    for (const int card : {45, 254}) {
        gdbWork->execute("DELETE * FROM 806");
        installCard(card);
        store({{"218", {{"port_no", 29}, {"port_use", 1}}}});
        open(218, 1);
        EXPECT_EQ(dataRows(), std::vector<Texts>({{"28", "363", "Not Used"},
                                                  {"29", "500", "Music Source"},
                                                  {"30", "365", "Not Used"}}))
            << card;
        // The next turn stores the record of port 29 again, so this one has to be removed.
        gdbWork->execute("DELETE * FROM 218");
    }
}

TEST_F(Mmc218FixedPortsTest, SavingWritesTheDeviceOfEachPortIntoThePlanAndThePortTable)
{
    installCard(45);
    open(218);
    // The use picks the device: code 0 gives device 12, code 1 gives 13 and code 2 gives 14, while
    // an unknown text stores 255 in both. Port 28 was blank and gets the default 363 that the
    // sheet showed, a blanked number is stored as an empty text, and the second tenant's 600
    // stays.
    edit({{1, 2, "External Paging"}, {2, 2, "Alarm Input"}, {3, 2, "Whatever"}, {2, 1, "  "}, {3, 1, "777"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 218 ORDER BY port_no"),
              std::vector<Texts>({{"28", "0"}, {"29", "2"}, {"30", "255"}}));
    EXPECT_EQ(records("SELECT * FROM 724 WHERE port_no >= 28 ORDER BY port_no"),
              std::vector<Texts>({{"28", "12", "363", "~"}, {"29", "14", "", "600"}, {"30", "255", "777", "~"}}));
    EXPECT_EQ(records("SELECT port_no, device_id FROM 8061 ORDER BY port_no"),
              std::vector<Texts>({{"28", "12"}, {"29", "14"}, {"30", "255"}}));

    // Filling again shows that an emptied number comes back as the default, 364 for port 29, and
    // that the unknown use 255 reads as "Not Used".
    open(218);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"28", "363", "External Paging"},
                                              {"29", "364", "Alarm Input"},
                                              {"30", "777", "Not Used"}}));
    edit({{2, 2, "Music Source"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT device FROM 724 WHERE port_no = 29"), std::vector<Texts>({{"13"}}));
    EXPECT_EQ(records("SELECT device_id FROM 8061 WHERE port_no = 29"), std::vector<Texts>({{"13"}}));
}

TEST_F(Mmc218FixedPortsTest, APortMissingFromATableLeavesThatTableAlone)
{
    installCard(45);
    // Each table loses a different port, so the save must update the table that still has it and
    // must not add a record to the other: port 28 changes only in the plan, port 30 only in the
    // port table.
    gdbWork->execute("DELETE * FROM 8061 WHERE port_no = 28");
    gdbWork->execute("DELETE * FROM 724 WHERE port_no = 30");
    open(218);
    EXPECT_EQ(grid().TextMatrix(3, 1), "365");
    edit({{1, 2, "Music Source"}, {3, 2, "Alarm Input"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, device, tenant1_no FROM 724 WHERE port_no >= 28 ORDER BY port_no"),
              std::vector<Texts>({{"28", "13", "363"}, {"29", "255", "500"}}));
    EXPECT_EQ(records("SELECT port_no, device_id FROM 8061 ORDER BY port_no"),
              std::vector<Texts>({{"29", "255"}, {"30", "14"}}));
    EXPECT_TRUE(script_->prompts().empty());
}

// ---- MMC 222 ----------------------------------------------------------------------------------

TEST_F(Mmc200RulesTest, ExecutivesAreTheStationsOfType1Or2WithANumberInTheTenant)
{
    // Ports 10 and 13 have types that are not executive. Of the other three, 15 has no number for
    // the first tenant and 11 none for the second, so each sheet lists two. They are stored out of
    // order to show that the rows come out by port.
    store({{"221", {{"port_no", 15}, {"type", 2}}}, {"221", {{"port_no", 12}, {"type", 1}}},
           {"221", {{"port_no", 11}, {"type", 2}}}, {"221", {{"port_no", 10}, {"type", 5}}},
           {"221", {{"port_no", 13}, {"type", 0}}},
           {"222", {{"port_no", 12}, {"secretary_port", 10}}}, {"222", {{"port_no", 15}, {"secretary_port", kNone}}},
           {"222", {{"port_no", 11}, {"secretary_port", 10}}}});
    open(222);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"11", "202", "201"}, {"12", "203", "201"}}));
    open(222, 1);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"12", "303", "301"}, {"15", "305", ""}}));
    // Saving the second tenant's rows stores -32768 for the emptied one and port 12 for "303".
    // Port 11 is not listed there and must keep its secretary.
    edit({{1, 2, ""}, {2, 2, "303"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 222 ORDER BY port_no"),
              std::vector<Texts>({{"11", "10"}, {"12", "-32768"}, {"15", "12"}}));
}

TEST_F(Mmc200RulesTest, WithoutExecutivesTheSecretarySheetIsEmptyAndSavesNothing)
{
    store({{"221", {{"port_no", 10}, {"type", 5}}}});
    script_->answer(dialogs::OK);
    open(222);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    // With no rows the save still succeeds; it simply has nothing to write.
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 222").empty());
}

// ---- MMC 210 ----------------------------------------------------------------------------------

TEST_F(Mmc200RulesTest, FeatureDefaultsAreTheCountrys)
{
    // Values in item order for two country codes. No record is stored and nothing is saved in the
    // loop, so what the sheet shows comes from the defaults alone.
    const std::pair<int, Texts> cases[] = {
        {0, {"Off", "On", "On", "On", "Off", "On", "On", "On", "On", "Off"}},   // Korea
        {2, {"On", "On", "On", "On", "Off", "On", "Off", "On", "Off", "Off"}},  // United Kingdom
    };
    for (const auto& [country, values] : cases) {
        gnCountry = std::uint8_t(country);
        open(210);
        Texts shown;
        for (int r = 1; r < grid().Rows(); ++r)
            shown << grid().TextMatrix(r, 3);
        EXPECT_EQ(shown, values) << country;
    }
}

// ---- the other tenant ----------------------------------------------------------------------------

TEST_F(Mmc200RulesTest, ReplacingTheListedStationsKeepsThoseOfTheOtherTenantOnly)
{
    for (const int mmc : {204, 205}) {
        const QString table = QString::number(mmc);
        const QString field = mmc == 204 ? "forward_permit" : "supervisor_port";
        // Port 12 is listed for the second tenant and its record is replaced. Ports 11 and 14 are
        // not, so their records must survive.
        store({{table, {{"port_no", 11}, {field, 2}}}, {table, {{"port_no", 14}, {field, 1}}},
               {table, {{"port_no", 12}, {field, 0}}}});
        open(mmc, 1);
        ASSERT_EQ(dataRows().size(), 4u) << mmc;   // 301, 303, 404, 305
        ASSERT_TRUE(save());
        const auto kept = records("SELECT port_no FROM " + table + " ORDER BY port_no");
        // The four listed ports 10, 12, 13 and 15 each get one record, and the two unlisted ones
        // make it six. A seventh row would mean that port 12 was added without its old record
        // being removed.
        EXPECT_EQ(kept, std::vector<Texts>({{"10"}, {"11"}, {"12"}, {"13"}, {"14"}, {"15"}})) << mmc;
        EXPECT_EQ(records("SELECT " + field + " FROM " + table + " WHERE port_no = 11"), std::vector<Texts>({{"2"}}));
    }
}

// ---- what a sheet does not show ------------------------------------------------------------------

const KeptRecords kKeptRecords[] = {
    {"218 keeps the record of a port other than the three it shows", 218, 0, 0,
     {{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", 45}}},
      {"218", {{"port_no", 28}, {"port_use", 0}}}, {"218", {{"port_no", 31}, {"port_use", 1}}}},
     {{1, 2, "Music Source"}},
     {"SELECT * FROM 218 WHERE port_no = 31"},
     "SELECT * FROM 218 WHERE port_no <= 30 ORDER BY port_no", {{"28", "1"}, {"29", "3"}, {"30", "3"}}},
};

// The kept query covers port 31, which the sheet does not list, and the second query covers the
// three it does. The edit changes port 28 from code 0 to 1, and the ports without a record are
// saved as "Not Used", code 3.
INSTANTIATE_TEST_SUITE_P(Mmc200, KeptRecordsTest, ::testing::ValuesIn(kKeptRecords), KeptRecordsName);

// ---- saves that fail ---------------------------------------------------------------------------

const FailedSave kFailedSaves[] = {
    {"219 deletes the tenant's record, then a time too long for its field", 219,
     {{"219", {{"tenant_no", 0}, {"mode", 1}, {"daily_time", "0800"}}}},
     {{2, 1, "10"}, {2, 2, "123"}},
     {"SELECT * FROM 219"}},
    {"218 clears its three ports and writes the plan, then a station number too long for it", 218,
     {{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", 45}}},
      {"724", {{"port_no", 28}, {"device", 12}, {"tenant1_no", "363"}}},
      {"724", {{"port_no", 29}, {"device", 12}, {"tenant1_no", "364"}}},
      {"218", {{"port_no", 28}, {"port_use", 0}}}},
     {{1, 2, "Music Source"}, {2, 1, "12345"}},
     {"SELECT * FROM 218", "SELECT * FROM 724 WHERE port_no >= 28"}},
    {"202 writes some texts, then one too long for its field", 202,
     {{"202", {{"tenant_no", 0}, {"text1", "kept"}}}},
     {{1, 1, "new"}, {8, 1, QString(20, u'x')}},
     {"SELECT * FROM 202"}},
};

// In each case the value that fails comes after others that were already deleted or written, so
// the listed queries can only return the old records if the whole save is undone. For 219, hour 10
// and minute 123 join to five digits; for 218, the first port is done before the second one's
// number fails.
INSTANTIATE_TEST_SUITE_P(Mmc200, FailedSaveTest, ::testing::ValuesIn(kFailedSaves), FailedSaveName);

// ---- MMCs without a case -------------------------------------------------------------------------

TEST_F(Mmc200RulesTest, SheetsWithoutSettingsShowTheirNoteAndStoreNothing)
{
    // Each of these tables gets a record beforehand, so that a save which clears or rewrites it
    // would be noticed.
    for (const int mmc : {200, 213, 215, 216, 220}) {
        const QString table = QString::number(mmc);
        store({{table, {{"tenant_no", 0}}}});
        open(mmc);
        EXPECT_EQ(grid().TextMatrix(1, 0), "No settings on this system") << mmc;
        ASSERT_TRUE(save());
        EXPECT_EQ(records("SELECT * FROM " + table), std::vector<Texts>({{"0"}})) << mmc;
    }
    EXPECT_TRUE(script_->prompts().empty());
}

}  // namespace
