// The station class and trunk sheets on-line against the simulated system over TCP: opening each sheet
// from the on-line tree downloads its table, an edit made in the grid is saved and uploaded,
// and the system's own table then holds it.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <ostream>

namespace {

// The cases fill this by position, so swapping two QString members would still compile and mix up
// their values. The display-only sheets give mmc and seed alone; the rest is then zero or empty,
// and their tests do not read it.
struct OnLineCase {
    int mmc;
    QString seed;      // a record the system holds before the sheet opens
    // Counted from the top of the grid, headings included. MMC 410, 421 and 422 have two rows
    // above the data, so port 48 is row 2 there. MMC 420 also uses row 2, but for its second
    // setting, the access code in text2.
    int row;
    int col;
    // The text as the cell takes it, which is often not the stored value: in MMC 301 "5" is stored
    // as 4, and in MMC 303 station 202 is stored as its port, 1.
    QString typed;
    QString shownBefore;   // the cell as the download shows it
    QString query;     // on the system's table after the upload
    // The fields of the returned rows joined by single spaces, row after row: MMC 427 expects "48
    // 1 49 1" for two records of two fields.
    QString stored;
};

// Names a failing case by its sheet; without this overload GoogleTest would dump the object's
// bytes.
void PrintTo(const OnLineCase& c, std::ostream* out)
{
    *out << "MMC " << c.mmc;
}

// The second station alone: single-line stations pair with no other, so the first stays empty.
const OnLineCase kLineClassPair = {315, "INSERT INTO 315 (port1, port2) VALUES (-32768, 1)", 1, 1, "203", "202",
                                   "SELECT port1, port2 FROM 315", "-32768 2"};

// The pair case is copied in while this table is built, so it must stay defined above it. Stored
// values follow each sheet's own coding. In MMC 304 Denied in row 1 clears the lowest bit of
// flags1, from 255 to 254. In MMC 309 Voice Mail is 2000, outside the station ports. In MMC 407
// and 424 a Yes is checked by the record still being there after the upload.
const OnLineCase kCases[] = {
    {300, "INSERT INTO 300 (port_no, trunk_access) VALUES (0, 0)", 1, 2, "Allowed", "Denied",
     "SELECT trunk_access FROM 300 WHERE port_no = 0", "1"},
    {301, "INSERT INTO 301 (port_no, cos_day) VALUES (0, 2)", 1, 2, "5", "3",
     "SELECT cos_day FROM 301 WHERE port_no = 0", "4"},
    {302, "INSERT INTO 302 (port_no, toll_level) VALUES (0, 9)", 1, 2, "7", "10",
     "SELECT toll_level FROM 302 WHERE port_no = 0", "6"},
    {303, "INSERT INTO 303 (port_no, port1) VALUES (2, 3)", 1, 3, "202", "204",
     "SELECT port_no, port1 FROM 303", "2 1"},
    {304, "INSERT INTO 304 (port_no, flags1) VALUES (0, 255)", 1, 1, "Denied", "Allowed",
     "SELECT flags1 FROM 304 WHERE port_no = 0", "254"},
    {305, "INSERT INTO 305 (port_no, code) VALUES (0, 1)", 1, 2, "Silence", "Music 1",
     "SELECT code FROM 305 WHERE port_no = 0", "3"},
    {306, "INSERT INTO 306 (port_no, route_port, dial_no) VALUES (0, 3, '')", 1, 2, "202", "204",
     "SELECT route_port FROM 306 WHERE port_no = 0", "1"},
    {308, "INSERT INTO 308 (port_no, dest_port) VALUES (0, -32768)", 1, 2, "203", "None",
     "SELECT dest_port FROM 308 WHERE port_no = 0", "2"},
    {309, "INSERT INTO 309 (port_no, dest_port) VALUES (0, 1)", 1, 2, "Voice Mail", "202",
     "SELECT dest_port FROM 309 WHERE port_no = 0", "2000"},
    {408, "INSERT INTO 408 (port_no, day_port, night_port) VALUES (48, 0, -32768)", 1, 3, "204", "None",
     "SELECT day_port, night_port FROM 408 WHERE port_no = 48", "0 3"},
    {310, "INSERT INTO 310 (port_no, class_group) VALUES (0, 2)", 1, 2, "5", "3",
     "SELECT class_group FROM 310 WHERE port_no = 0", "4"},
    {312, "INSERT INTO 312 (port_no, transfer, recall) VALUES (0, 0, 1)", 1, 2, "Allowed", "Denied",
     "SELECT transfer, recall FROM 312 WHERE port_no = 0", "1 1"},
    {314, "INSERT INTO 314 (port_no, flags1) VALUES (0, 255)", 1, 1, "No", "Yes",
     "SELECT flags1 FROM 314 WHERE port_no = 0", "254"},
    kLineClassPair,
    {316, "INSERT INTO 316 (port_no, dest_port, mode) VALUES (0, 1, 0)", 1, 2, "203", "202",
     "SELECT dest_port, mode FROM 316 WHERE port_no = 0", "2 0"},
    {317, "INSERT INTO 317 (port_no, table_no) VALUES (0, 1)", 1, 2, "Table 4", "Table 2",
     "SELECT table_no FROM 317 WHERE port_no = 0", "3"},
    {318, "INSERT INTO 318 (port_no, table_no) VALUES (0, 1)", 1, 2, "Table 4", "Table 2",
     "SELECT table_no FROM 318 WHERE port_no = 0", "3"},
    {319, "INSERT INTO 319 (port_no, table_no) VALUES (0, 1)", 1, 2, "Table 4", "Table 2",
     "SELECT table_no FROM 319 WHERE port_no = 0", "3"},
    {320, "INSERT INTO 320 (port_no, entry) VALUES (0, 0)", 1, 2, "7", "1",
     "SELECT entry FROM 320 WHERE port_no = 0", "6"},
    {321, "INSERT INTO 321 (port_no, table_no, code) VALUES (0, 1, 'AB')", 1, 3, "CD", "AB",
     "SELECT code FROM 321 WHERE port_no = 0 AND table_no = 1", "CD"},
    {326, "INSERT INTO 326 (port_no, call_limit) VALUES (0, 10)", 1, 2, "99", "10",
     "SELECT call_limit FROM 326 WHERE port_no = 0", "99"},
    {400, "INSERT INTO 400 (port_no, b1) VALUES (48, 0)", 1, 2, "Yes", "No",
     "SELECT b1 FROM 400 WHERE port_no = 48", "1"},
    {401, "INSERT INTO 401 (port_no, ring_mode) VALUES (48, 1)", 1, 2, "Night Only", "Delayed",
     "SELECT ring_mode FROM 401 WHERE port_no = 48", "2"},
    {402, "INSERT INTO 402 (port_no, dial_type) VALUES (48, 0)", 1, 2, "Pulse", "DTMF",
     "SELECT dial_type FROM 402 WHERE port_no = 48", "1"},
    {403, "INSERT INTO 403 (port_no, flash, pause, guard) VALUES (48, 1, 0, 0)", 1, 2, "Long", "Short",
     "SELECT flash FROM 403 WHERE port_no = 48", "3"},
    {404, "INSERT INTO 404 (port_no, name) VALUES (48, 'Main')", 1, 2, "Fax", "Main",
     "SELECT name FROM 404 WHERE port_no = 48", "Fax"},
    {405, "INSERT INTO 405 (port_no, line_no) VALUES (48, '123')", 1, 2, "456", "123",
     "SELECT line_no FROM 405 WHERE port_no = 48", "456"},
    {406, "INSERT INTO 406 (port_no, day_dest, night_dest) VALUES (48, 0, -32768)", 1, 2, "9", "201",
     "SELECT day_dest, night_dest FROM 406 WHERE port_no = 48", "-8192 -32768"},
    {407, "INSERT INTO 407 (port_no) VALUES (48)", 1, 2, "Yes", "No",
     "SELECT port_no FROM 407", "48"},
    {410, "INSERT INTO 410 (port_no, option1) VALUES (48, 1)", 2, 2, "Off", "On",
     "SELECT option1 FROM 410 WHERE port_no = 48", "0"},
    {411, "INSERT INTO 411 (port_no, line, code) VALUES (48, 2, 1)", 1, 2, "DID", "E&M",
     "SELECT line, code FROM 411 WHERE port_no = 48", "3 1"},
    {412, "INSERT INTO 412 (port_no, timer_set) VALUES (48, 1)", 1, 2, "Set 4", "Set 2",
     "SELECT timer_set FROM 412 WHERE port_no = 48", "3"},
    {413, "INSERT INTO 413 (port_no, signal1) VALUES (48, 0)", 1, 2, "On", "Off",
     "SELECT signal1 FROM 413 WHERE port_no = 48", "1"},
    // The sheet's rows are the lines of MMC 411, downloaded before its own table.
    {414, "INSERT INTO 411 (port_no, line) VALUES (48, 0)", 1, 2, "Delayed", "Normal",
     "SELECT ring_mode FROM 414 WHERE port_no = 48", "1"},
    {415, "INSERT INTO 415 (port_no, ring_plan) VALUES (48, 2)", 1, 2, "Plan 1", "Plan 3",
     "SELECT ring_plan FROM 415 WHERE port_no = 48", "0"},
    // The loop trunks' slot made an E&M card's: its numbered ports are the sheet's rows.
    {416, "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 4, 26)", 1, 3, "9", "0",
     "SELECT gain, pad FROM 416 WHERE port_no = 48", "0 9"},
    {417, "INSERT INTO 417 (port_no, ring_back, busy_tone) VALUES (48, 5, 7)", 1, 2, "Tone 1", "Tone 7",
     "SELECT ring_back, busy_tone FROM 417 WHERE port_no = 48", "5 1"},
    {418, "INSERT INTO 418 (port_no, privacy) VALUES (48, 1)", 1, 3, "Off", "On",
     "SELECT privacy FROM 418 WHERE port_no = 48", "0"},
    {419, "INSERT INTO 419 (port_no, hunt_group) VALUES (48, 255)", 1, 2, "4", "No",
     "SELECT hunt_group FROM 419 WHERE port_no = 48", "3"},
    {420, "INSERT INTO 420 (port, tenant_no, text2) VALUES (0, 0, '9')", 2, 1, "#8", "9",
     "SELECT text2 FROM 420 WHERE tenant_no = 0", "#8"},
    {421, "INSERT INTO 421 (port_no, value1) VALUES (48, 3)", 2, 2, "7", "4",
     "SELECT value1 FROM 421 WHERE port_no = 48", "6"},
    {422, "INSERT INTO 422 (port_no, code2) VALUES (48, 1)", 2, 3, "Off", "On",
     "SELECT code2 FROM 422 WHERE port_no = 48", "0"},
    {424, "INSERT INTO 424 (cabinet, slot) VALUES (0, 4)", 1, 3, "Yes", "No",
     "SELECT cabinet, slot FROM 424", "0 4"},
    // Two ports a row: the first port's record shows, both ports' records upload.
    {425, "INSERT INTO 425 (port_no, b1) VALUES (48, 1)", 1, 3, "Wink", "Ground Start",
     "SELECT b1 FROM 425 WHERE port_no = 48 OR port_no = 49 ORDER BY port_no", "3 3"},
    {4251, "INSERT INTO 4251 (port_no, code1) VALUES (48, 1)", 1, 3, "No", "Yes",
     "SELECT code1 FROM 4251 WHERE port_no = 48 OR port_no = 49 ORDER BY port_no", "0 0"},
    {426, "INSERT INTO 426 (port_no, entry_no, name) VALUES (48, 0, 'Day')", 1, 3, "Night", "Day",
     "SELECT name FROM 426 WHERE entry_no = 0 ORDER BY port_no", "Night Night"},
    {427, "INSERT INTO 427 (port_no, type) VALUES (48, 0)", 1, 3, "DID", "Loop Start",
     "SELECT port_no, type FROM 427 ORDER BY port_no", "48 1 49 1"},
    {428, "INSERT INTO 428 (port_no, dest_port, tenant_no) VALUES (48, 0, 0)", 1, 2, "203", "201",
     "SELECT dest_port FROM 428 WHERE port_no = 48", "2"},
    {429, "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 4, 20)", 1, 3, "Line", "Internal",
     "SELECT code FROM 429", "1"},
    {430, "INSERT INTO 430 (port_no, b1) VALUES (48, 1)", 1, 2, "Wink", "Ground Start",
     "SELECT b1 FROM 430 WHERE port_no = 48", "3"},
    {431, "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 4, 47)", 1, 3, "DTMF", "Off",
     "SELECT * FROM 431", "0 4 2"},
    {433, "INSERT INTO 433 (port_no, flags1) VALUES (100, 255)", 1, 1, "No", "Yes",
     "SELECT flags1 FROM 433 WHERE port_no = 100", "254"},
    {434, "INSERT INTO 434 (port_no, digits) VALUES (48, 8)", 1, 2, "10", "8",
     "SELECT digits FROM 434 WHERE port_no = 48", "10"},
    {435, "INSERT INTO 435 (port_no, pattern) VALUES (48, 255)", 1, 2, "Pattern 2", "Default",
     "SELECT pattern FROM 435 WHERE port_no = 48", "1"},
};

// Gives ports 0 to 3 the numbers 201 to 204. The cases type and expect numbers up to 204, so fewer
// stations would break them.
constexpr int kStations = 4;
// The cases write ports 48 and 49 as plain numbers in their seeds and queries, so changing this
// alone would leave them pointing at ports without a trunk.
constexpr int kFirstTrunkPort = 48;
// MMC 425, 4251, 426 and 427 put two ports in one row, and their cases expect an edit of that row
// to reach both trunks.
constexpr int kTrunks = 2;

// Also the base of the more special suites below. A TEST_P belongs to the class it names, so a
// derived suite takes over the seeding and systemAnswer but not the general test, and runs its own
// test with its own parameters.
class OnLineStationClassSheets : public OnLineSheetTest, public ::testing::WithParamInterface<OnLineCase> {
protected:
    // Fills the simulated system's database and leaves the work database alone, so the seeded
    // values reach a sheet by download.
    void seedSystem(db::Database& system) override
    {
        seedPlan(system);
        system.execute(GetParam().seed);
    }

    // Single-line stations 201-204 on ports 0-3 and two loop trunks 701-702 on ports 48-49.
    static void seedPlan(db::Database& system)
    {
        // Writes a port to two tables: 8061 holds its device and place, 724 the number it is
        // dialled by.
        const auto addPort = [&system](int port, int device, int number) {
            // Each arg call fills the lowest place marker left, wherever it occurs, so the port
            // goes into both port_no and port before the device takes its turn.
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, %2, 0, 0, %1)").arg(port).arg(device));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (%1, %2, '%3')")
                               .arg(port).arg(device).arg(number));
        };
        // Numbers rise with the port, so port 2 is station 203. The trunks below follow the same
        // pattern: 701 on port 48 and 702 on port 49.
        for (int port = 0; port < kStations; ++port)
            addPort(port, 15, 201 + port);
        for (int trunk = 0; trunk < kTrunks; ++trunk)
            addPort(kFirstTrunkPort + trunk, 32, 701 + trunk);
    }

    // Reads the system's table directly and flattens the result, so row ends are not visible in
    // the answer. A field without text becomes "~". A query that finds nothing gives an empty
    // string, which cannot match the text an editing case expects.
    QString systemAnswer(const QString& query) const
    {
        auto rows = sim_->store().database().openRecordset(query);
        QStringList values;
        for (; !rows->eof(); rows->moveNext())
            for (int f = 0; f < rows->fieldCount(); ++f)
                values << rows->field(f).textOr("~");
        return values.join(' ');
    }
};

// The order carries the proof: the cell is compared before the edit, when its text can come from
// the download alone, and the system is asked after the upload.
TEST_P(OnLineStationClassSheets, OpeningDownloadsAndSavingUploadsTheEdit)
{
    const OnLineCase& c = GetParam();
    // The case needs the shell on-line, which this flag shows as -1. Otherwise it stops before a
    // sheet is opened, as no transfer would be tested.
    ASSERT_EQ(gbOnLine, -1);
    frmChild* sheet = openFromTree(c.mmc);
    // The pointer is dereferenced next, so a sheet that did not open must end the test here.
    ASSERT_NE(sheet, nullptr);
    // A reference into the open sheet, so it is good as long as that sheet lives.
    grid::GridModel& grid = sheet->grdForm();
    EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.shownBefore) << "downloaded before the sheet opened";

    editCell(*sheet, c.row, c.col, c.typed);
    // A failed ASSERT inside a helper ends that helper alone and this function would run on. The
    // check stops it before a sheet with a failed edit is uploaded.
    ASSERT_FALSE(HasFatalFailure());
    saveAndUpload(*sheet);
    // Asking the system and not the work database makes a save that stayed local fail. For MMC 414
    // the record itself is new: the seed wrote to 411, and the ring_mode of port 48 arrives with
    // the upload.
    EXPECT_EQ(systemAnswer(c.query), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Mmc300, OnLineStationClassSheets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OnLineCase>& info) {
                             // The name is the sheet number with no position added, so a second
                             // case for a sheet already in kCases would repeat a name, which
                             // GoogleTest does not accept.
                             return "Mmc" + std::to_string(info.param.mmc);
                         });

// Saving 315 reads the dial number plan back from the system: a number the system changed
// meanwhile reaches the work database.
class OnLineLineClassPair : public OnLineStationClassSheets {};

TEST_P(OnLineLineClassPair, SavingReadsTheDialPlanBack)
{
    const OnLineCase& c = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    frmChild* sheet = openFromTree(c.mmc);
    ASSERT_NE(sheet, nullptr);
    // The number changes after the sheet has opened, so 299 cannot have come with that download.
    // Port 3 is station 204; the edit swaps 202 for 203, on ports 1 and 2, and so does not touch
    // it.
    sim_->store().database().execute("UPDATE 724 SET tenant1_no = '299' WHERE port_no = 3");
    editCell(*sheet, c.row, c.col, c.typed);
    saveAndUpload(*sheet);
    // HasFailure also counts failed EXPECTs, which HasFatalFailure does not, so the plan is looked
    // at after a faultless edit and upload.
    ASSERT_FALSE(HasFailure());
    // Here the work database is the one to ask, since the system holds 299 in any case.
    auto plan = gdbWork->openRecordset("SELECT tenant1_no FROM 724 WHERE port_no = 3");
    // Reading a field needs a current record, so an empty result has to end the test first.
    ASSERT_FALSE(plan->eof());
    // Trimming lets the number match even if it is stored with blanks around it.
    EXPECT_EQ(plan->field(0).toText().trimmed(), "299");
}

// No name function is given, so the test is named by its position, 0. The same case also runs
// through kCases, where the stored pair is checked.
INSTANTIATE_TEST_SUITE_P(Mmc315, OnLineLineClassPair, ::testing::Values(kLineClassPair));

// The trunk overview is display only: opening it downloads the system's table.
class OnLineTrunkOverview : public OnLineStationClassSheets {};

// The plan holds two trunks but the seed has one MMC 409 record, for port 48. A single data row
// therefore shows that the sheet lists the downloaded table and not the plan.
TEST_P(OnLineTrunkOverview, OpeningDownloadsTheTrunks)
{
    ASSERT_EQ(gbOnLine, -1);
    frmChild* sheet = openFromTree(409);
    ASSERT_NE(sheet, nullptr);
    const grid::GridModel& grid = sheet->grdForm();
    // One heading row and the seeded record. It is an ASSERT because row 1 is read next.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "701");
    EXPECT_EQ(grid.TextMatrix(1, 1), "LCO Trunk");
    // The position counts from 0 in the table and from 1 on the sheet, so the seeded 3 shows as 4.
    EXPECT_EQ(grid.TextMatrix(1, 3), "4");
}

// The sorted trunk list is display only: opening it downloads the system's table.
class OnLineSortedTrunks : public OnLineStationClassSheets {};

TEST_P(OnLineSortedTrunks, OpeningDownloadsTheSortedTrunks)
{
    ASSERT_EQ(gbOnLine, -1);
    frmChild* sheet = openFromTree(432);
    ASSERT_NE(sheet, nullptr);
    const grid::GridModel& grid = sheet->grdForm();
    // The heading and the one seeded record; the second trunk of the plan has none and adds no
    // row.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "701");
    // The port is shown as stored, without a shift, while the state in the last check is a code: 0
    // reads "Out of Svc".
    EXPECT_EQ(grid.TextMatrix(1, 1), "48");
    EXPECT_EQ(grid.TextMatrix(1, 5), "Out of Svc");
}

// Row, column and the texts are left out, as this test edits nothing and asks the system nothing.
INSTANTIATE_TEST_SUITE_P(Mmc432, OnLineSortedTrunks,
                         ::testing::Values(OnLineCase{432, "INSERT INTO 432 (trunk_no, port_no, state) VALUES ('701', 48, 0)"}));

// The line names list the E&M and DID lines of MMC 411: its sheet, opened first, downloads them.
class OnLineLineNames : public OnLineStationClassSheets {};

// Two sheets are opened in a fixed order. MMC 437 takes its rows from the lines in 411, so without
// the first download it would have no line to list.
TEST_P(OnLineLineNames, OpeningDownloadsAndSavingUploadsTheEdit)
{
    const OnLineCase& c = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    frmChild* lines = openFromTree(411);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->grdForm().TextMatrix(1, 2), "E&M");
    frmChild* sheet = openFromTree(c.mmc);
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    // The heading and port 48. Port 49 has no 411 record, so it is no E&M or DID line and gets no
    // row.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.shownBefore);
    editCell(*sheet, c.row, c.col, c.typed);
    saveAndUpload(*sheet);
    EXPECT_EQ(systemAnswer(c.query), c.stored);
}

// The seed goes into 411, and 437 starts without a record, which is why the cell is expected empty
// before the edit. The name found on the system afterwards was created by the upload.
INSTANTIATE_TEST_SUITE_P(Mmc437, OnLineLineNames,
                         ::testing::Values(OnLineCase{437, "INSERT INTO 411 (port_no, line) VALUES (48, 2)", 1, 2, "Tie",
                                                      "", "SELECT name FROM 437 WHERE port_no = 48", "Tie"}));

// The DID settings show while the system holds an 8DID card: a DID trunk on port 64 beside it.
class OnLineDidSettings : public OnLineStationClassSheets {
protected:
    // This replaces the base version and does not add to it, so it has to lay the plan and run the
    // case's seed itself.
    void seedSystem(db::Database& system) override
    {
        seedPlan(system);
        // Port 64 lies in slot 5, the slot that gets the card below. The trunk needs its rows in
        // both 8061 and 724, like the ports of the shared plan.
        system.execute("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (64, 24, 0, 5, 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (64, 24, '711')");
        system.execute("INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 5, 38)");
        system.execute(GetParam().seed);
    }
};

TEST_P(OnLineDidSettings, OpeningDownloadsAndSavingUploadsTheEdit)
{
    const OnLineCase& c = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    frmChild* sheet = openFromTree(c.mmc);
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    // Row 1 must be the DID trunk although the loop trunks have lower ports. Checked before the
    // edit, so that the change cannot land on another port.
    ASSERT_EQ(grid.TextMatrix(c.row, 0), "64");
    EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.shownBefore);
    editCell(*sheet, c.row, c.col, c.typed);
    saveAndUpload(*sheet);
    EXPECT_EQ(systemAnswer(c.query), c.stored);
}

// b8 sits in column 9. Its stored 1 shows as "2 Digits", and "Variable" is stored as 255.
INSTANTIATE_TEST_SUITE_P(Mmc436, OnLineDidSettings,
                         ::testing::Values(OnLineCase{436, "INSERT INTO 436 (port_no, b8) VALUES (64, 1)", 1, 9,
                                                      "Variable", "2 Digits", "SELECT b8 FROM 436 WHERE port_no = 64",
                                                      "255"}));

// The seed sets three fields of one trunk: port 48, device 32, shown as "LCO Trunk", and
// position2.
INSTANTIATE_TEST_SUITE_P(Mmc409, OnLineTrunkOverview,
                         ::testing::Values(OnLineCase{409, "INSERT INTO 409 (port_no, device, position2) VALUES (48, 32, 3)"}));

}  // namespace
