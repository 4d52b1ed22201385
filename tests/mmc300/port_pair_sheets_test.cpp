// The trunk sheets of two ports a row (MMC 425, 4251, 426, 427): fill -> cells -> edit through
// the editing rules -> save -> records of both ports; the columns that depend on the
// configuration version, the country and system option 34; two codes packed in one
// byte; destinations whose kind decides their value; port types that rewrite the devices.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

namespace {

// A default-constructed value, for a field that a record has but that was never set. It is not the
// same as the stored codes 0 and 255, which the cases use beside it.
const db::Value kNull;
constexpr int kLcoTrunk = 32;
constexpr int kDidTrunk = 24;
constexpr int kStationGroup = 206;
constexpr int kTrunkGroup = 207;
// Differs from both 32 and 24, so a port whose device was not rewritten can't pass for one that
// was.
constexpr int kUnlisted = 7;   // a trunk device that neither port type stands for

// Two pairs of trunks (40/41 loop start, 42/43 DID) beside a keyset, a station group on port
// 351 (group 3 of MMC 601) and a trunk group on port 371 (group 3 of MMC 603).
const std::vector<PlanRow> kTrunkPairs = {
    {10, kKeyset, "201"}, {40, kLcoTrunk, "701"}, {41, kLcoTrunk, "702"}, {42, kDidTrunk, "711"},
    {43, kDidTrunk, "712"}, {351, kStationGroup, "501"}, {371, kTrunkGroup, "601"},
};

// What a pair without records shows on the sheet of MMC 425 (version 1.10 and later).
const Texts kPortOptionDefaults = {
    "Loop Start", "DTMF", "Both Way", "Normal", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "0", "0", "0", "1", "UNKNOWN", "UNKNOWN", "No", "Off", "No", "No", "No", "Allowed", "UNKNOWN"};

// Puts the three leading columns before the data, so data[i] is the cell of column i + 3. In
// kPortOptionDefaults the lone "1" is data[20], which is column 23, and the last entry, data[29],
// is column 32.
Texts PairRow(const QString& port, const QString& first, const QString& second, const Texts& data)
{
    return Texts{port, first, second} + data;
}

class PortPairSheetsTest : public EditedSheetsTest {
protected:
    void SetUp() override
    {
        // The trunk plan goes in after the base set-up and before any sheet is opened, because the
        // rows come from it: ports 40/41 make row 1 and ports 42/43 make row 2. Expected rows and
        // edit positions rely on that order.
        EditedSheetsTest::SetUp();
        setPlan(kTrunkPairs);
    }
    void TearDown() override
    {
        // The option is a global that outlives the test. Left at -1 by a column case, it would
        // change which columns the next test's sheet shows.
        gbSystemOption34 = 0;
        EditedSheetsTest::TearDown();
    }
    QString cell(int row, int col) { return grid().TextMatrix(row, col); }
};

class PortPairRoundTripTest : public PortPairSheetsTest, public ::testing::WithParamInterface<RoundTrip> {};

// The shown cells are compared before the edits, so a wrong fill is told apart from a wrong save.
// The query then reads the table itself, which also covers the second port of each pair, whose
// values have no cells of their own.
TEST_P(PortPairRoundTripTest, FillEditSave)
{
    const RoundTrip& c = GetParam();
    store(c.stored);
    openSheet(c.mmc, c.tenant);
    EXPECT_EQ(dataRows(), c.shown);
    // Unlike edit(), this lets the rules of the sheet act on an entry. In the second case of MMC
    // 426 typing 501 beside an empty kind also sets the kind, and the save then stores kind 2 with
    // group 3.
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    // A fill, an edit or a save that raised a message would leave a prompt in the script, so a
    // case also fails when its values are right but a question came up.
    EXPECT_TRUE(script_->prompts().empty());
}

// In 425, b1 to b21 sit in columns 3 to 23, b22 takes 24 and 25, and b23 to b29 follow in 26 to
// 32. A cell that shows its code plus one stores 255 when emptied: b21 shows 4 as 5, and empty
// becomes 0 - 1 in a byte. In 426, kind n is column 5 + 2n and its value the next one. In 427 the
// record of port 99 is gone after the save, since the table is written anew from the rows.
const RoundTrip kRoundTrips[] = {
    {"425: pairs without records show every default; saving creates the records of all four ports", 425, 0, {},
     {},
     {PairRow("40", "701", "702", kPortOptionDefaults), PairRow("42", "711", "712", kPortOptionDefaults)},
     {},
     "SELECT port_no, b1, b2, b5, b20, b21, b22, b23, b24, b27, b28, b29 FROM 425 ORDER BY port_no",
     {{"40", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"41", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"42", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"43", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}}},

    {"425: the row of port 40 writes 40 and the missing 41 alike; offsets, numbers and one-based", 425, 0, {},
     {{"425", {{"port_no", 40}, {"b1", 3}, {"b2", 1}, {"b3", 255}, {"b4", kNull}, {"b5", 255}, {"b6", kNull},
               {"b21", 4}, {"b22", 97}, {"b23", 1}, {"b24", 2}, {"b28", 1}, {"b29", 3}}}},
     {PairRow("40", "701", "702",
              {"Wink", "Pulse", "Both Way", "Normal", "255", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
               "0", "0", "0", "0", "5", "INTL", "EXTEN", "Yes", "FSK", "No", "No", "No", "Restricted", "NETWORK"}),
      PairRow("42", "711", "712", kPortOptionDefaults)},
     {{1, 4, ""}, {1, 7, ""}, {1, 8, "12"}, {1, 23, ""}},
     "SELECT port_no, b1, b2, b5, b6, b21, b22, b23, b24, b28, b29 FROM 425 WHERE port_no < 42 ORDER BY port_no",
     {{"40", "3", "255", "0", "12", "255", "97", "1", "2", "1", "3"},
      {"41", "3", "255", "0", "12", "255", "97", "1", "2", "1", "3"}}},

    {"4251: no record shows the defaults; codes with and without offset, numbers", 4251, 0, {},
     {{"4251", {{"port_no", 42}, {"code1", 1}, {"code2", 255}, {"code3", 2}, {"number4", 9}, {"code20", 1}}}},
     {PairRow("40", "701", "702", {"No", "No", "600 Ohm", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                   "0", "0", "0", "0", "0", "Off"}),
      PairRow("42", "711", "712", {"Yes", "No", "Complex", "9", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                   "0", "0", "0", "0", "0", "On"})},
     {{2, 4, "Yes"}, {2, 6, ""}, {1, 22, ""}},
     "SELECT port_no, code1, code2, code3, number4, code20 FROM 4251 ORDER BY port_no",
     {{"40", "0", "0", "0", "0", "0"}, {"41", "0", "0", "0", "0", "0"}, {"42", "1", "1", "2", "0", "1"},
      {"43", "1", "1", "2", "0", "1"}}},

    {"426: kinds 6, 2, 3 and a station; an entry without a record shows codes 21 and 31", 426, 0, {},
     {{"426", {{"port_no", 40}, {"entry_no", 0}, {"name", " Sales "}, {"digits", "12"}, {"ring_mode", 0},
               {"night_mode", 2}, {"kind1", 6}, {"dest1", 4}, {"kind2", 2}, {"dest2", 3}, {"kind3", 3}, {"dest3", 3},
               {"kind4", 1}, {"dest4", 10}, {"kind5", 0}, {"dest5", 10}, {"kind6", 1}, {"dest6", -32768}}},
      {"426", {{"port_no", 42}, {"entry_no", 1}, {"name", "Other entry"}}}},
     {PairRow("40", "701", "702", {"Sales", "12", "Immediate", "Manual", "Program", "P5", "Stn Group", "501",
                                   "Trk Group", "601", "Station", "201", "", "", "Station", ""}),
      PairRow("42", "711", "712", {"", "", "Sequential", "Auto", "", "", "", "", "", "", "", "", "", "", "", ""})},
     {{1, 18, "201"}},
     "SELECT * FROM 426 WHERE entry_no = 0 ORDER BY port_no",
     {{"40", "0", "Sales", "12", "0", "4", "3", "3", "10", "-32768", "10", "6", "2", "3", "1", "0", "1", "2"},
      {"41", "0", "Sales", "12", "0", "4", "3", "3", "10", "-32768", "10", "6", "2", "3", "1", "0", "1", "2"},
      {"42", "0", "", "", "1", "-32768", "-32768", "-32768", "-32768", "-32768", "-32768", "0", "0", "0", "0", "0",
       "0", "1"},
      {"43", "0", "", "", "1", "-32768", "-32768", "-32768", "-32768", "-32768", "-32768", "0", "0", "0", "0", "0",
       "0", "1"}}},

    {"426: a typed number writes its kind; an emptied value clears its kind", 426, 0, {},
     {{"426", {{"port_no", 40}, {"entry_no", 0}, {"kind1", 1}, {"dest1", 10}}}},
     {PairRow("40", "701", "702", {"", "", "Sequential", "Auto", "Station", "201", "", "", "", "", "", "", "", "",
                                   "", ""}),
      PairRow("42", "711", "712", {"", "", "Sequential", "Auto", "", "", "", "", "", "", "", "", "", "", "", ""})},
     {{1, 8, ""}, {1, 10, "501"}, {1, 12, "601"}, {1, 14, "201"}},
     "SELECT port_no, dest1, dest2, dest3, dest4, kind1, kind2, kind3, kind4 FROM 426 WHERE port_no = 40",
     {{"40", "-32768", "3", "3", "10", "0", "2", "3", "1"}}},

    {"427: no record shows code 1; a code per port of both ports of a row", 427, 0, {},
     {{"427", {{"port_no", 42}, {"type", 0}}}, {"427", {{"port_no", 99}, {"type", 1}}}},
     {{"40", "701", "702", "DID"}, {"42", "711", "712", "Loop Start"}},
     {{1, 3, "DID Wink"}, {2, 3, "Loop Start"}},
     "SELECT * FROM 427 ORDER BY port_no",
     {{"40", "2"}, {"41", "2"}, {"42", "0"}, {"43", "0"}}},
};

// Several cases share a sheet, so the index keeps the names unique, as GoogleTest requires: the
// third case becomes Mmc4251Case2. Inserting a case renames those after it.
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(TrunkPortPairs, PortPairRoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

// ---- MMC 425: number type and numbering plan in field 22 ----------------------------------------------

struct NumberTypes {
    const char* what;
    // Text for column 24; its code goes into the low four bits of b22.
    QString low;
    // Text for column 25; its code is multiplied by 16. TELEX with EXTEN as the low text gives 4 x
    // 16 + 6 = 70.
    QString high;
    int stored;
};

void PrintTo(const NumberTypes& c, std::ostream* out)
{
    *out << c.what;
}

class NumberTypesTest : public PortPairSheetsTest, public ::testing::WithParamInterface<NumberTypes> {};

TEST_P(NumberTypesTest, PackIntoOneByteOfBothPorts)
{
    const NumberTypes& c = GetParam();
    // 97 is 6 x 16 + 1, so the two cells start from different codes and a swap of the halves would
    // show. Only port 40 has a record; the one of port 41 has to come from the save.
    store({{"425", {{"port_no", 40}, {"b22", 97}}}});
    openSheet(425);
    // Checked before the edit, because the unchanged case types the same texts again and could
    // otherwise hide a wrong unpacking.
    ASSERT_EQ(cell(1, 24), "INTL");
    ASSERT_EQ(cell(1, 25), "EXTEN");
    editThroughRules({{1, 24, c.low}, {1, 25, c.high}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, b22 FROM 425 WHERE port_no < 42 ORDER BY port_no"),
              (std::vector<Texts>{{"40", QString::number(c.stored)}, {"41", QString::number(c.stored)}}));
}

// An empty text counts as code 0, the same as UNKNOWN, and clears only its own half: EXTEN with an
// empty high text leaves 6, although the stored byte had 6 in its high half too.
const NumberTypes kNumberTypes[] = {
    {"unchanged: 6 x 16 + 1", "INTL", "EXTEN", 97},
    {"both UNKNOWN", "UNKNOWN", "UNKNOWN", 0},
    {"both empty", "", "", 0},
    {"EXTEN low, a listed high", "EXTEN", "TELEX", 4 * 16 + 6},
    {"a listed low, UNKNOWN high", "NATIONAL", "UNKNOWN", 2},
    {"EXTEN low, empty high", "EXTEN", "", 6},
};

INSTANTIATE_TEST_SUITE_P(Mmc425, NumberTypesTest, ::testing::ValuesIn(kNumberTypes));

// ---- MMC 425: presentation and redirecting number type, one digit each -------------------------

struct DigitCode {
    int column;
    QString text;
    QString field;
    int stored;
};

// The text is printed in quotes so that the cases with an empty cell can be told from the others
// in a failure message.
void PrintTo(const DigitCode& c, std::ostream* out)
{
    *out << "column " << c.column << " \"" << c.text.toStdString() << '"';
}

class DigitCodeTest : public PortPairSheetsTest, public ::testing::WithParamInterface<DigitCode> {};

// No record is stored first, so the value read back comes from a record this save created and
// can't be left over from an earlier one.
TEST_P(DigitCodeTest, StoresTheLastDigitOfTheCode)
{
    const DigitCode& c = GetParam();
    openSheet(425);
    editThroughRules({{1, c.column, c.text}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT " + c.field + " FROM 425 WHERE port_no = 40"),
              std::vector<Texts>{{QString::number(c.stored)}});
}

// The two columns treat the digit differently: b28 is held to 0, 1 or 2, while b29 takes the digit
// as it is, so EXTEN stores 6. An emptied cell stores 0 in both.
const DigitCode kDigitCodes[] = {
    {31, "Interwork", "b28", 2},   // code 83: every digit above 1 stores 2
    {31, "Unavailable", "b28", 2},
    {31, "Restricted", "b28", 1},
    {31, "Allowed", "b28", 0},
    {31, "", "b28", 0},
    {32, "EXTEN", "b29", 6},
    {32, "", "b29", 0},
};

// The prefix Mmc425 is used for two suites in this file; the names stay distinct because the
// fixture's name is part of each.
INSTANTIATE_TEST_SUITE_P(Mmc425, DigitCodeTest, ::testing::ValuesIn(kDigitCodes));

// ---- MMC 425 and 4251: columns by version, country and system option 34 ----------------------

struct ShownColumns {
    const char* what;
    int mmc;
    int version;
    int country;
    bool option34;
    int cols;                             // columns of the layout
    // Only the columns a case is about are listed. An empty list leaves the column count as the
    // whole check.
    std::vector<std::pair<int, int>> widths;   // (column, width) after the fill
};

void PrintTo(const ShownColumns& c, std::ostream* out)
{
    *out << c.what;
}

class ShownColumnsTest : public PortPairSheetsTest, public ::testing::WithParamInterface<ShownColumns> {};

TEST_P(ShownColumnsTest, WidthsAfterTheFill)
{
    const ShownColumns& c = GetParam();
    // Version, country and option are globals read while the sheet is built and filled, so all
    // three have to be set before openSheet; changing them afterwards would not alter the open
    // grid.
    gnDbVersion = std::int16_t(c.version);
    gnCountry = std::uint8_t(c.country);
    // The option is kept as -1 for on and 0 for off.
    gbSystemOption34 = c.option34 ? -1 : 0;
    openSheet(c.mmc);
    // Stops the case when the layout is wrong, since the widths that follow would then be asked of
    // columns that don't exist or mean something else.
    ASSERT_EQ(grid().Cols(), c.cols);
    for (const auto& [column, width] : c.widths)
        EXPECT_EQ(grid().ColWidth(column), width) << "column " << column;
}

// The version decides how many columns 425 has: 27 at 105, 30 at 106, 31 at 109 and 33 at 110.
// Country and option then hide columns by width 0 without removing them, so column numbers stay
// the same. Column 27 at 1.10 needs the option, and 28 and 29 also depend on the country: 5 shows
// them, 21 does not.
const ShownColumns kShownColumns[] = {
    {"425 at 1.10, country 22: column 30 hidden", 425, 110, 22, true, 33,
     {{27, 1100}, {28, 1100}, {29, 1100}, {30, 0}, {31, 1500}}},
    {"425 at 1.10, country 5 with option 34: 27-29 shown, 30 kept", 425, 110, 5, true, 33,
     {{27, 1100}, {28, 1100}, {29, 1100}, {30, 1100}}},
    {"425 at 1.10, country 21 with option 34: only 27", 425, 110, 21, true, 33,
     {{27, 1100}, {28, 0}, {29, 0}, {30, 1100}}},
    {"425 at 1.10, country 5 without option 34: 27-29 hidden", 425, 110, 5, false, 33,
     {{27, 0}, {28, 0}, {29, 0}, {30, 1100}}},
    {"425 at 1.06, country 1 with option 34: 27 hidden though the option widened it", 425, 106, 1, true, 30,
     {{27, 0}, {28, 0}, {29, 0}}},
    {"425 at 1.09, country 2: column 30 hidden", 425, 109, 2, true, 31, {{27, 1100}, {30, 0}}},
    {"425 at 1.05: no later column, no width changed", 425, 105, 5, true, 27, {{26, 1300}}},
    {"4251 at 1.05: no column 22", 4251, 105, 5, true, 22, {}},
    {"4251 at 1.06 with option 34: column 22 shown", 4251, 106, 5, true, 23, {{22, 1100}}},
    {"4251 at 1.06 without option 34: column 22 hidden", 4251, 106, 5, false, 23, {{22, 0}}},
    {"4251 at 1.06, country 0: column 22 hidden", 4251, 106, 0, true, 23, {{22, 0}}},
};

INSTANTIATE_TEST_SUITE_P(TrunkPortOptions, ShownColumnsTest, ::testing::ValuesIn(kShownColumns));

// A save at an old version must not reset fields it has no columns for, or a file with newer data
// would lose them.
TEST_F(PortPairSheetsTest, Version105NeitherFillsNorSavesTheLaterFields)
{
    gnDbVersion = 105;
    store({{"425", {{"port_no", 40}, {"b24", 2}, {"b25", 1}, {"b26", 1}, {"b27", 1}, {"b28", 2}, {"b29", 7}}}});
    openSheet(425);
    editThroughRules({{1, 3, "Wink"}});
    ASSERT_TRUE(save());
    // Port 40 keeps its six later values as stored. Port 41 gets a new record in which those
    // fields stay unset, read back as "~", and not filled with defaults; b1 is written to both.
    EXPECT_EQ(records("SELECT b1, b24, b25, b26, b27, b28, b29 FROM 425 WHERE port_no < 42 ORDER BY port_no"),
              (std::vector<Texts>{{"3", "2", "1", "1", "1", "2", "7"}, {"3", "~", "~", "~", "~", "~", "~"}}));
}

// ---- MMC 426 ----------------------------------------------------------------------------------

struct Destination {
    const char* what;
    QString kind;
    // The expected kind1 and dest1, as text because records() returns texts. Both ports of the
    // pair have to carry them.
    QString value;
    QString storedKind;
    QString storedValue;
};

void PrintTo(const Destination& c, std::ostream* out)
{
    *out << c.what;
}

class DestinationTest : public PortPairSheetsTest, public ::testing::WithParamInterface<Destination> {};

// The cells are set as they stand (a text the editing rules would offer a choice for included).
TEST_P(DestinationTest, StoresTheValueOfItsKind)
{
    const Destination& c = GetParam();
    openSheet(426);
    // edit() goes past the rules on purpose, so kind and value can contradict each other, as None
    // beside 201 does. What is stored is then decided by the save alone.
    edit({{1, 7, c.kind}, {1, 8, c.value}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT kind1, dest1 FROM 426 WHERE port_no < 42 ORDER BY port_no"),
              (std::vector<Texts>{{c.storedKind, c.storedValue}, {c.storedKind, c.storedValue}}));
}

// A program text loses its first character and counts from one: P5 gives 5 - 1 = 4. Group kinds
// look the number up among the group ports of the plan, so 501 on port 351 gives group 3. A kind
// that is not in the list is stored as 255 and its value is still looked up as a station, so 201
// gives port 10.
const Destination kDestinations[] = {
    {"P5 stores 4", "Program", "P5", "6", "4"},
    {"any first letter is dropped: X12 stores 11", "Program", "X12", "6", "11"},
    {"a station group by its station", "Stn Group", "501", "2", "3"},
    {"a trunk group by its station", "Trk Group", "601", "3", "3"},
    {"a station group nobody carries stores none", "Stn Group", "999", "2", "-32768"},
    {"a station", "Station", "201", "1", "10"},
    {"an unknown station", "Station", "999", "1", "-32768"},
    {"a kind without a value", "Busy", "", "4", "-32768"},
    {"the kind of code 0 stores no destination whatever the value", "None", "201", "0", "-32768"},
    {"an empty kind stores no destination whatever the value", "", "201", "0", "-32768"},
    {"a kind not in the list", "Bogus", "201", "255", "10"},
};

INSTANTIATE_TEST_SUITE_P(Mmc426, DestinationTest, ::testing::ValuesIn(kDestinations));

// Port and entry number together pick a record. Each save has to create the missing record of port
// 41 for its own entry and leave the other entry alone.
TEST_F(PortPairSheetsTest, EntriesOf426ReadAndWriteTheirOwnRecords)
{
    store({{"426", {{"port_no", 40}, {"entry_no", 0}, {"name", "Day"}}},
           {"426", {{"port_no", 40}, {"entry_no", 1}, {"name", "Night"}}}});
    openSheet(426, 0, 0);
    EXPECT_EQ(cell(1, 3), "Day");
    editThroughRules({{1, 3, "Morning"}});
    ASSERT_TRUE(save());
    // Opening entry 1 after entry 0 was saved shows that the first save did not write over Night.
    openSheet(426, 0, 1);
    EXPECT_EQ(cell(1, 3), "Night");
    editThroughRules({{1, 3, "Evening"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, entry_no, name FROM 426 WHERE port_no < 42 ORDER BY port_no, entry_no"),
              (std::vector<Texts>{{"40", "0", "Morning"}, {"40", "1", "Evening"}, {"41", "0", "Morning"},
                                  {"41", "1", "Evening"}}));
}

// ---- MMC 427 ----------------------------------------------------------------------------------

struct PortType {
    QString text;
    // The device expected for both ports of the edited row, in the card ports (table 8061) as well
    // as in the plan (table 724).
    int device;
};

void PrintTo(const PortType& c, std::ostream* out)
{
    *out << '"' << c.text.toStdString() << '"';
}

class PortTypeTest : public PortPairSheetsTest, public ::testing::WithParamInterface<PortType> {};

// Code 0 is a loop start trunk, any other code (one not in the list included) a DID trunk.
TEST_P(PortTypeTest, RewritesTheDeviceOfBothPortsInCardPortsAndPlan)
{
    const PortType& c = GetParam();
    // Ports 40 and 41 start with a device that is neither result. Port 42 belongs to row 2, which
    // is not edited and shows DID for want of a 427 record, so it is written as 24 again. Port 43
    // has no card port, and the save must not add one.
    store({{"8061", {{"port_no", 40}, {"device_id", kUnlisted}}}, {"8061", {{"port_no", 41}, {"device_id", kUnlisted}}},
           {"8061", {{"port_no", 42}, {"device_id", kDidTrunk}}}});
    openSheet(427);
    edit({{1, 3, c.text}});
    ASSERT_TRUE(save());
    const QString device = QString::number(c.device);
    EXPECT_EQ(records("SELECT port_no, device_id FROM 8061 ORDER BY port_no"),
              (std::vector<Texts>{{"40", device}, {"41", device}, {"42", "24"}}));
    // The plan starts with 32 on ports 40 and 41, so the DID cases prove the rewrite here. Ports
    // 42 and 43 come out as 24 from the unedited second row.
    EXPECT_EQ(records("SELECT port_no, device FROM 724 WHERE port_no >= 40 AND port_no <= 43 ORDER BY port_no"),
              (std::vector<Texts>{{"40", device}, {"41", device}, {"42", "24"}, {"43", "24"}}));
}

const PortType kPortTypes[] = {
    {"Loop Start", kLcoTrunk}, {"DID", kDidTrunk}, {"DID Wink", kDidTrunk}, {"Bogus", kDidTrunk},
};

INSTANTIATE_TEST_SUITE_P(Mmc427, PortTypeTest, ::testing::ValuesIn(kPortTypes));

TEST_F(PortPairSheetsTest, A427SheetWithoutRowsEmptiesItsTableAndKeepsTheDevices)
{
    // Trunks without a number give no row, so this plan leaves the sheet empty although ports 40
    // and 41 exist.
    setPlan({{10, kKeyset, "201"}, {40, kLcoTrunk, ""}, {41, kLcoTrunk, ""}});
    // The stored type 1 stands for a DID trunk while the device is loop start. If the save applied
    // the old record before clearing the table, the device would turn into 24.
    store({{"427", {{"port_no", 40}, {"type", 1}}}, {"8061", {{"port_no", 40}, {"device_id", kLcoTrunk}}}});
    // The answer has to be queued before openSheet, because the message comes up during the fill.
    script_->answer(dialogs::OK);   // the sheet has no data
    openSheet(427);
    ASSERT_EQ(grid().Rows(), grid().FixedRows());
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 427").empty());
    EXPECT_EQ(records("SELECT port_no, device_id FROM 8061"), (std::vector<Texts>{{"40", "32"}}));
    EXPECT_EQ(records("SELECT port_no, device FROM 724 WHERE port_no = 40"), (std::vector<Texts>{{"40", "32"}}));
}

// A port that is not found among the card ports must be skipped. Writing to whatever record is
// current after a failed search would change port 99 here.
TEST_F(PortPairSheetsTest, A427PortMissingFromTheCardPortsChangesNoOtherPort)
{
    store({{"8061", {{"port_no", 40}, {"device_id", kLcoTrunk}}}, {"8061", {{"port_no", 99}, {"device_id", 5}}}});
    openSheet(427);
    editThroughRules({{1, 3, "DID"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT port_no, device_id FROM 8061 ORDER BY port_no"),
              (std::vector<Texts>{{"40", "24"}, {"99", "5"}}));
    // The plan is updated for all four ports even though three have no card port, so the two
    // tables are written independently of each other.
    EXPECT_EQ(records("SELECT port_no, device FROM 724 WHERE port_no >= 40 AND port_no <= 43 ORDER BY port_no"),
              (std::vector<Texts>{{"40", "24"}, {"41", "24"}, {"42", "24"}, {"43", "24"}}));
}

}  // namespace
