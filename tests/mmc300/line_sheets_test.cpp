// Fill -> cells -> edit -> save -> records of the trunk line sheets (MMC 410-419) and the trunk
// tenant, destination and slot sheets (MMC 420-429), under the country and configuration
// version each case names; where a case says so, the sheet is filled again after the save.

#include "../mmc100/sheets_fixture.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <optional>

namespace {

// A default-constructed value, for a field that is stored without one. The case that empties MMC
// 420 gives it to number7: the row shows an empty cell, and the save puts 255 in its place.
const db::Value kNull;
// The lowest 16-bit value, which a port field holds when it names no station. MMC 420 and 428
// store it for an emptied cell and for a number such as 999 that the plan lacks; the expected
// records spell it out as "-32768".
constexpr int kNone = -32768;
// Device codes of the plan rows. They can bring a row in on their own: MMC 412 lists a loop trunk
// that has no MMC 411 record, and MMC 414 and 416 list an E1 trunk the same way, while DID and E&M
// trunks come in through their MMC 411 line or their card's slot.
constexpr int kLcoTrunk = 32;
constexpr int kDidTrunk = 24;
constexpr int kEandMTrunk = 33;
constexpr int kE1Trunk = 30;
// Title text number of the message for a sheet without rows. The test loads the wording by this
// number, so a reworded text does not break it.
constexpr std::int16_t kTextNoData = 2247;

// Two stations and three trunks: a loop trunk of both tenants, a DID and an E&M trunk.
const std::vector<PlanRow> kTrunkPlan = {
    {10, kKeyset, "201", "301"}, {11, kKeyset, "202"},      {40, kLcoTrunk, "701", "801"},
    {41, kDidTrunk, "711"},      {42, kEandMTrunk, "721"},
};

// MMC 420 without a record: its row labels and empty values.
const std::vector<Texts> kNoTrunkSettings = {
    {"Operator", ""}, {"Access Code 1", ""}, {"Dial Type 1", ""}, {"Digits 1", ""},
    {"Access Code 2", ""}, {"Dial Type 2", ""}, {"Digits 2", ""}, {"Access Code 3", ""}};

// One run through a sheet, written with designated initialisers. These must follow the order of
// the members, so moving a member breaks the cases that name it. Whatever a case leaves out takes
// the default given here or stays empty.
struct LineSheetCase {
    const char* what;
    int mmc;
    // Country 1 is home in the case texts, 2 and 3 are abroad. It decides which signalling text
    // MMC 411 shows for the same stored code: code 0 of an E&M line shows "Immediate" under 1,
    // code 0 of a DID line "Profile 01" under 3.
    int country = 1;
    // Counted in hundredths, so 175 is version 1.75. MMC 419 has its class column at this default
    // and loses it at 108, where the save must leave the stored class 2 as it was.
    int version = 175;
    // Counted from 0. Tenant 1 uses a port's second number: in MMC 428 trunk 40 shows as 801
    // instead of 701, and trunks 41 and 42, which have one number, get no row.
    int tenant = 0;
    // The default is a copy of kTrunkPlan, made while the case table is built at start-up. Objects
    // of one source file are initialised in the order of their definitions, so the plan has to
    // stay above the table.
    std::vector<PlanRow> plan = kTrunkPlan;
    // Records put in before the fill, in whichever tables the sheet's rows depend on: MMC 416
    // needs the cards of table 806 and the lines of 411 besides its own. A field not listed has no
    // value. In MMC 413 signal3 is left out and signal4 is 255, and both show their column's
    // default, On and Off.
    std::vector<StoredRecord> stored;
    std::vector<Texts> shown;        // every data row after the fill
    // Row, column and text. Rows count from the top of the grid, headings included, unlike the
    // lists of data rows: in MMC 410, 421 and 422 the first trunk is grid row 2, in the other
    // sheets the data starts at row 1. So {3, 2, "On"} in MMC 410 sets option1 of port 41.
    std::vector<CellEdit> edits;
    // Records are compared in the order the query returns them. The ORDER BY matters where the
    // sheet lists its rows differently, as in MMC 412, which shows ports 40, 42, 41 and is checked
    // as 40, 41, 42.
    QString query;                   // the records after the save
    // Rows the case does not edit belong here too, since a save also writes records for trunks
    // that had none: untouched, MMC 411 stores {"40", "4", "255"} and the same for 41 and 42. MMC
    // 424 instead drops the slots left at No. A "~" stands for a field without a value.
    std::vector<Texts> saved;
    // Has three states. Left out, the sheet is not opened again; a filled list gives the rows
    // expected; an empty list expects no rows and a message. The empty list must be spelled
    // std::vector<Texts>{}, because a plain {} makes an optional that holds nothing, and the
    // second fill would be skipped.
    std::optional<std::vector<Texts>> shownAgain;   // every data row of the next fill
};

// GoogleTest finds this through the namespace of the argument, so it must stay beside
// LineSheetCase. Without it a failing case would be reported as a dump of bytes.
void PrintTo(const LineSheetCase& c, std::ostream* out)
{
    *out << c.what;
}

// WithParamInterface adds just the case parameter. SheetsTest already brings GoogleTest's Test
// base, which TestWithParam would bring in a second time.
class LineSheetsTest : public SheetsTest, public ::testing::WithParamInterface<LineSheetCase> {};

// Checks of cells and records are EXPECT, so a wrong fill still lets the save be judged in the
// same run; the steps that later lines build on are ASSERT.
TEST_P(LineSheetsTest, FillEditSave)
{
    const LineSheetCase& c = GetParam();
    // Country and version must be set before the sheet opens, because the fill depends on them.
    // The casts cut without warning, so a case has to keep the country within 0 to 255 and the
    // version within a signed 16-bit number.
    gnCountry = std::uint8_t(c.country);
    gnDbVersion = std::int16_t(c.version);
    // The plan gives the sheets their ports and numbers. A number made of blanks counts as none:
    // port 82 in the MMC 416 case has one and gets no row, though its neighbours 81 and 83 do.
    setPlan(c.plan);
    store(c.stored);
    // The code a loop start line stores as 3 shows as code 13 abroad.
    addRow(*gdbSheetInfo, "item_select",
           {{"mmc_no", 411}, {"text_id", 13}, {"english", "Dial Tone Start"}, {"country", allCountries()},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    // The item text added above has to be in place by now, because this fill turns the stored code
    // 3 into 13 and looks up its text for the cell.
    open(c.mmc, c.tenant);
    EXPECT_EQ(dataRows(), c.shown);
    // Edits go in one after the other as listed. MMC 411 abroad relies on that: the kind becomes
    // E&M first, and "Profile 18" is then code 37, which is stored less 20 as 17.
    edit(c.edits);
    // Without a successful save the query below would just read back the records the case stored
    // itself.
    ASSERT_TRUE(save());
    // This is where the shift between cell and field is checked. In MMC 419 the cell "3" becomes
    // hunt_group 2 and "No" becomes 255, while digits "9" stays 9. What an emptied cell stores
    // depends on the field: 255 for priority, 0 for digits.
    EXPECT_EQ(records(c.query), c.saved);
    // The first half keeps the dereference away from an optional that holds nothing. The result is
    // needed before the second open, because the answer to the message must be waiting when it
    // comes up.
    const bool emptyAgain = c.shownAgain && c.shownAgain->empty();
    if (emptyAgain)
        script_->answer(dialogs::OK);   // a sheet without rows says so
    // The second fill reads what the save wrote, which can differ from what was on screen: at home
    // a loop start line with code 1 shows Wink, is saved with 255 and comes back with an empty
    // cell.
    if (c.shownAgain) {
        open(c.mmc, c.tenant);
        EXPECT_EQ(dataRows(), *c.shownAgain);
    }
    // Except for the empty sheet the count must be 0, so an unexpected message from a fill or from
    // the save fails the case. It is an ASSERT because the check below reads the first prompt.
    ASSERT_EQ(script_->prompts().size(), emptyAgain ? 1u : 0u);
    if (emptyAgain)
        EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextNoData));
}

// Cabinets and slots count from 0 in the records and from 1 on the sheets: {0, 4} in MMC 424 shows
// as cabinet 1, slot 5. In the MMC 416 case ports 80 to 83 belong to slot_no 6, so the card with
// id 26 there brings them in, while the one with id 21 in slot_no 5 adds no row.
const LineSheetCase kLineSheets[] = {
    {.what = "410: four codes; never set and no record show code 0, which stores 0; emptied stores 255",
     .mmc = 410,
     .stored = {{"410", {{"port_no", 40}, {"option1", 1}, {"option3", 255}}}},
     .shown = {{"40", "701", "On", "Off", "Off", "Off"}, {"41", "711", "Off", "Off", "Off", "Off"},
               {"42", "721", "Off", "Off", "Off", "Off"}},
     .edits = {{3, 2, "On"}, {4, 5, ""}},
     .query = "SELECT * FROM 410 ORDER BY port_no",
     .saved = {{"40", "1", "0", "0", "0"}, {"41", "1", "0", "0", "0"}, {"42", "0", "0", "0", "255"}}},

    {.what = "411: a trunk without a record shows not used and no signalling, and stores 4 and 255",
     .mmc = 411,
     .shown = {{"40", "701", "Not Used", ""}, {"41", "711", "Not Used", ""}, {"42", "721", "Not Used", ""}},
     .query = "SELECT * FROM 411 ORDER BY port_no",
     .saved = {{"40", "4", "255"}, {"41", "4", "255"}, {"42", "4", "255"}}},

    {.what = "411 abroad: loop start shows code + 10, E&M code + 20, not used nothing; each saves back",
     .mmc = 411,
     .country = 2,
     .stored = {{"411", {{"port_no", 40}, {"line", 0}, {"code", 3}}},
                {"411", {{"port_no", 41}, {"line", 2}, {"code", 3}}},
                {"411", {{"port_no", 42}, {"line", 4}, {"code", 5}}}},
     .shown = {{"40", "701", "Loop Start", "Dial Tone Start"}, {"41", "711", "E&M", "Profile 04"},
               {"42", "721", "Not Used", ""}},
     .query = "SELECT * FROM 411 ORDER BY port_no",
     .saved = {{"40", "0", "3"}, {"41", "2", "3"}, {"42", "4", "255"}}},

    {.what = "411 at home: an E&M line's emptied signalling stores 0 and shows code 10 again",
     .mmc = 411,
     .stored = {{"411", {{"port_no", 41}, {"line", 2}, {"code", 1}}}},
     .shown = {{"40", "701", "Not Used", ""}, {"41", "711", "E&M", "Wink"}, {"42", "721", "Not Used", ""}},
     .edits = {{2, 3, ""}},
     .query = "SELECT * FROM 411 WHERE port_no = 41",
     .saved = {{"41", "2", "0"}},
     .shownAgain = {{{"40", "701", "Not Used", ""}, {"41", "711", "E&M", "Immediate"}, {"42", "721", "Not Used", ""}}}},

    {.what = "411 abroad: a DID line's emptied signalling stores 0 and shows code 20 again",
     .mmc = 411,
     .country = 3,
     .stored = {{"411", {{"port_no", 41}, {"line", 3}, {"code", 4}}}},
     .shown = {{"40", "701", "Not Used", ""}, {"41", "711", "DID", "Profile 05"}, {"42", "721", "Not Used", ""}},
     .edits = {{2, 3, ""}},
     .query = "SELECT * FROM 411 WHERE port_no = 41",
     .saved = {{"41", "3", "0"}},
     .shownAgain = {{{"40", "701", "Not Used", ""}, {"41", "711", "DID", "Profile 01"}, {"42", "721", "Not Used", ""}}}},

    {.what = "411 at home: a loop start line stores no signalling and shows none again",
     .mmc = 411,
     .stored = {{"411", {{"port_no", 40}, {"line", 0}, {"code", 1}}}},
     .shown = {{"40", "701", "Loop Start", "Wink"}, {"41", "711", "Not Used", ""}, {"42", "721", "Not Used", ""}},
     .query = "SELECT * FROM 411 WHERE port_no = 40",
     .saved = {{"40", "0", "255"}},
     .shownAgain = {{{"40", "701", "Loop Start", ""}, {"41", "711", "Not Used", ""}, {"42", "721", "Not Used", ""}}}},

    {.what = "411 abroad: a changed line kind takes its signalling by the kind shown",
     .mmc = 411,
     .country = 2,
     .stored = {{"411", {{"port_no", 40}, {"line", 0}, {"code", 1}}}},
     .shown = {{"40", "701", "Loop Start", "Wink"}, {"41", "711", "Not Used", ""}, {"42", "721", "Not Used", ""}},
     .edits = {{1, 2, "E&M"}, {1, 3, "Profile 18"}, {2, 2, "Ground Start"}, {2, 3, "Profile 02"}},
     .query = "SELECT * FROM 411 ORDER BY port_no",
     .saved = {{"40", "2", "17"}, {"41", "1", "255"}, {"42", "4", "255"}}},

    {.what = "412: the loop trunks, then the E&M and DID lines that have a number, in the table's order",
     .mmc = 412,
     .stored = {{"411", {{"port_no", 42}, {"line", 2}}}, {"411", {{"port_no", 40}, {"line", 0}}},
                {"411", {{"port_no", 44}, {"line", 3}}}, {"411", {{"port_no", 41}, {"line", 3}}},
                {"412", {{"port_no", 42}, {"timer_set", 2}}}},
     .shown = {{"40", "701", "Set 1"}, {"42", "721", "Set 3"}, {"41", "711", "Set 1"}},
     .edits = {{1, 2, ""}, {3, 2, "Set 2"}},
     .query = "SELECT * FROM 412 ORDER BY port_no",
     .saved = {{"40", "0"}, {"41", "1"}, {"42", "2"}}},

    {.what = "412 without E&M or DID lines: the loop trunks alone",
     .mmc = 412,
     .stored = {{"411", {{"port_no", 41}, {"line", 1}}}},
     .shown = {{"40", "701", "Set 1"}},
     .query = "SELECT * FROM 412",
     .saved = {{"40", "0"}}},

    {.what = "413: a signal never set shows its column's default",
     .mmc = 413,
     .stored = {{"413", {{"port_no", 40}, {"signal1", 0}, {"signal2", 1}, {"signal4", 255}}}},
     .shown = {{"40", "701", "Off", "On", "On", "Off", "On", "On"},
               {"41", "711", "On", "Off", "On", "Off", "On", "On"},
               {"42", "721", "On", "Off", "On", "Off", "On", "On"}},
     .edits = {{2, 7, "Off"}},
     .query = "SELECT * FROM 413 ORDER BY port_no",
     .saved = {{"40", "0", "1", "1", "0", "1", "1"}, {"41", "1", "0", "1", "0", "1", "0"},
               {"42", "1", "0", "1", "0", "1", "1"}}},

    {.what = "414: the digital trunks, then the loop, ground start and E&M lines",
     .mmc = 414,
     .plan = {{40, kLcoTrunk, "701"}, {41, kDidTrunk, "711"}, {42, kEandMTrunk, "721"}, {45, kE1Trunk, "731"}},
     .stored = {{"411", {{"port_no", 42}, {"line", 2}}}, {"411", {{"port_no", 41}, {"line", 3}}},
                {"411", {{"port_no", 40}, {"line", 0}}}, {"414", {{"port_no", 40}, {"ring_mode", 2}}}},
     .shown = {{"45", "731", "Normal"}, {"42", "721", "Normal"}, {"40", "701", "No Ring"}},
     .edits = {{2, 2, "Delayed"}},
     .query = "SELECT * FROM 414 ORDER BY port_no",
     .saved = {{"40", "2"}, {"42", "1"}, {"45", "0"}}},

    {.what = "416: E1 trunks, DID lines, then the numbered ports of the E&M card's slot in order",
     .mmc = 416,
     .plan = {{41, kDidTrunk, "711"}, {45, kE1Trunk, "731"}, {80, kEandMTrunk, "721"}, {81, kEandMTrunk, "722"},
              {82, kEandMTrunk, "  "}, {83, kEandMTrunk, "724"}},
     .stored = {{"806", {{"cabinet_no", 0}, {"slot_no", 6}, {"card_id", 26}}},
                {"806", {{"cabinet_no", 0}, {"slot_no", 5}, {"card_id", 21}}},
                {"411", {{"port_no", 41}, {"line", 3}}},
                {"416", {{"port_no", 80}, {"gain", 1}, {"pad", 6}}}},
     .shown = {{"45", "731", "0 dB", "0"}, {"41", "711", "0 dB", "0"}, {"80", "721", "+3 dB", "6"},
               {"81", "722", "0 dB", "0"}, {"83", "724", "0 dB", "0"}},
     .edits = {{2, 3, "12"}, {3, 3, ""}, {3, 2, "-3 dB"}},
     .query = "SELECT * FROM 416 ORDER BY port_no",
     .saved = {{"41", "0", "12"}, {"45", "0", "0"}, {"80", "2", "0"}, {"81", "0", "0"}, {"83", "0", "0"}}},

    {.what = "417: field 2 shows in column 2, field 1 in column 3; an emptied cell stores 0",
     .mmc = 417,
     .stored = {{"417", {{"port_no", 40}, {"ring_back", 5}, {"busy_tone", 7}}}},
     .shown = {{"40", "701", "Tone 7", "Tone 5"}, {"41", "711", "System", "System"}, {"42", "721", "System", "System"}},
     .edits = {{2, 3, "Tone 2"}, {3, 2, "Tone 1"}, {3, 3, ""}},
     .query = "SELECT * FROM 417 ORDER BY port_no",
     .saved = {{"40", "5", "7"}, {"41", "2", "0"}, {"42", "0", "1"}}},

    {.what = "419: numbers that may be No, and the class; a record from before the class shows class 0",
     .mmc = 419,
     .stored = {{"419", {{"port_no", 40}, {"hunt_group", 255}, {"priority", 0}, {"digits", 7}}},
                {"419", {{"port_no", 41}, {"hunt_group", 0}, {"priority", 4}, {"digits", 255}, {"class", 2}}}},
     .shown = {{"40", "701", "No", "1", "7", "Normal"}, {"41", "711", "1", "5", "No", "Emergency"},
               {"42", "721", "No", "No", "No", "Normal"}},
     .edits = {{1, 2, "3"}, {2, 2, "No"}, {3, 4, "9"}, {3, 5, "Restricted"}, {1, 3, ""}, {2, 4, ""}},
     .query = "SELECT * FROM 419 ORDER BY port_no",
     .saved = {{"40", "2", "255", "7", "0"}, {"41", "255", "4", "0", "2"}, {"42", "255", "255", "9", "1"}}},

    {.what = "419 before version 1.09: no class column, and the stored class stays",
     .mmc = 419,
     .version = 108,
     .stored = {{"419", {{"port_no", 40}, {"hunt_group", 1}, {"priority", 255}, {"digits", 3}, {"class", 2}}}},
     .shown = {{"40", "701", "2", "No", "3"}, {"41", "711", "No", "No", "No"}, {"42", "721", "No", "No", "No"}},
     .edits = {{1, 3, "5"}},
     .query = "SELECT * FROM 419 WHERE port_no = 40",
     .saved = {{"40", "1", "4", "3", "2"}}},

    {.what = "420 without a record: empty cells; the save adds the tenant's record",
     .mmc = 420,
     .tenant = 1,
     .stored = {{"420", {{"port", 11}, {"tenant_no", 0}, {"text2", "9"}}}},
     .shown = kNoTrunkSettings,
     .edits = {{1, 1, "301"}, {2, 1, "#9"}, {3, 1, "Pulse"}, {4, 1, "5"}},
     .query = "SELECT * FROM 420 ORDER BY tenant_no",
     .saved = {{"11", "0", "9", "~", "~", "~", "~", "~", "~"}, {"10", "1", "#9", "1", "5", "", "255", "255", ""}}},

    {.what = "420: emptied rows store their empty values and show empty again",
     .mmc = 420,
     .stored = {{"420", {{"port", 10}, {"tenant_no", 0}, {"text2", " 0"}, {"code3", 0}, {"number4", 7},
                         {"text5", "8#"}, {"code6", 255}, {"number7", kNull}, {"text8", "  "}}}},
     .shown = {{"Operator", "201"}, {"Access Code 1", "0"}, {"Dial Type 1", "DTMF"}, {"Digits 1", "7"},
               {"Access Code 2", "8#"}, {"Dial Type 2", ""}, {"Digits 2", ""}, {"Access Code 3", ""}},
     .edits = {{1, 1, ""}, {2, 1, ""}, {3, 1, ""}, {4, 1, ""}},
     .query = "SELECT * FROM 420",
     .saved = {{"-32768", "0", "", "255", "255", "8#", "255", "255", ""}},
     .shownAgain = {{{"Operator", ""}, {"Access Code 1", ""}, {"Dial Type 1", ""}, {"Digits 1", ""},
                     {"Access Code 2", "8#"}, {"Dial Type 2", ""}, {"Digits 2", ""}, {"Access Code 3", ""}}}},

    {.what = "420: a station number no port carries stores none",
     .mmc = 420,
     .shown = kNoTrunkSettings,
     .edits = {{1, 1, "999"}},
     .query = "SELECT port, tenant_no FROM 420",
     .saved = {{"-32768", "0"}}},

    {.what = "421: numbers from 1; no record shows 1 everywhere and stores 0; emptied stores 0",
     .mmc = 421,
     .stored = {{"421", {{"port_no", 40}, {"value1", 0}, {"value2", 255}, {"value3", 4}}}},
     .shown = {{"40", "701", "1", "1", "5", "1"}, {"41", "711", "1", "1", "1", "1"}, {"42", "721", "1", "1", "1", "1"}},
     .edits = {{3, 3, "16"}, {2, 4, ""}},
     .query = "SELECT * FROM 421 ORDER BY port_no",
     .saved = {{"40", "0", "0", "0", "0"}, {"41", "0", "15", "0", "0"}, {"42", "0", "0", "0", "0"}}},

    {.what = "422: codes; an emptied cell stores 0 and shows code 0 again",
     .mmc = 422,
     .stored = {{"422", {{"port_no", 40}, {"code1", 1}, {"code3", 1}}}},
     .shown = {{"40", "701", "On", "Off", "On"}, {"41", "711", "Off", "Off", "Off"}, {"42", "721", "Off", "Off", "Off"}},
     .edits = {{2, 2, ""}},
     .query = "SELECT * FROM 422 WHERE port_no = 40",
     .saved = {{"40", "0", "0", "1"}},
     .shownAgain = {{{"40", "701", "Off", "Off", "On"}, {"41", "711", "Off", "Off", "Off"},
                     {"42", "721", "Off", "Off", "Off"}}}},

    {.what = "424: kept slots show code 0 with their card; only the slots marked kept stay",
     .mmc = 424,
     .stored = {{"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 20}}},
                {"806", {{"cabinet_no", 1}, {"slot_no", 1}, {"card_id", 34}}},
                {"806", {{"cabinet_no", 0}, {"slot_no", 7}, {"card_id", 39}}},
                {"424", {{"cabinet", 0}, {"slot", 4}}}, {"424", {{"cabinet", 1}, {"slot", 1}}},
                {"424", {{"cabinet", 0}, {"slot", 9}}}, {"424", {{"cabinet", 0}, {"slot", 7}}}},
     .shown = {{"1", "5", "8LCO", "No"}, {"2", "2", "T1", "No"}, {"1", "10", "", "No"}, {"1", "8", "", "No"}},
     .edits = {{2, 3, "Yes"}, {3, 3, "Yes"}},
     .query = "SELECT * FROM 424",
     .saved = {{"1", "1"}, {"0", "9"}},
     .shownAgain = {{{"2", "2", "T1", "No"}, {"1", "10", "", "No"}}}},

    {.what = "424: saved with every slot at code 0, the table empties and the sheet has no rows",
     .mmc = 424,
     .stored = {{"424", {{"cabinet", 0}, {"slot", 4}}}},
     .shown = {{"1", "5", "", "No"}},
     .query = "SELECT * FROM 424",
     .saved = {},
     .shownAgain = std::vector<Texts>{}},

    {.what = "428: the tenant's destinations; emptied and unknown stations store none; new records keep the tenant",
     .mmc = 428,
     .stored = {{"428", {{"port_no", 40}, {"dest_port", 10}, {"tenant_no", 0}}},
                {"428", {{"port_no", 40}, {"dest_port", 11}, {"tenant_no", 1}}},
                {"428", {{"port_no", 41}, {"dest_port", kNone}, {"tenant_no", 0}}}},
     .shown = {{"40", "701", "201"}, {"41", "711", ""}, {"42", "721", ""}},
     .edits = {{1, 2, "999"}, {2, 2, "202"}, {3, 2, ""}},
     .query = "SELECT * FROM 428 ORDER BY port_no, tenant_no",
     .saved = {{"40", "-32768", "0"}, {"40", "11", "1"}, {"41", "11", "0"}, {"42", "-32768", "0"}}},

    {.what = "428 for the second tenant: its own records and numbers",
     .mmc = 428,
     .tenant = 1,
     .stored = {{"428", {{"port_no", 40}, {"dest_port", 10}, {"tenant_no", 0}}},
                {"428", {{"port_no", 40}, {"dest_port", 10}, {"tenant_no", 1}}}},
     .shown = {{"40", "801", "301"}},
     .edits = {{1, 2, ""}},
     .query = "SELECT * FROM 428 ORDER BY port_no, tenant_no",
     .saved = {{"40", "10", "0"}, {"40", "-32768", "1"}}},

    {.what = "429: trunk card slots by cabinet, then slot; a slot without a record shows code 0 and stores it",
     .mmc = 429,
     .stored = {{"806", {{"cabinet_no", 1}, {"slot_no", 1}, {"card_id", 34}}},
                {"806", {{"cabinet_no", 0}, {"slot_no", 5}, {"card_id", 21}}},
                {"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 20}}},
                {"806", {{"cabinet_no", 0}, {"slot_no", 7}, {"card_id", 39}}},
                {"806", {{"cabinet_no", 1}, {"slot_no", 0}, {"card_id", 26}}},
                {"429", {{"cabinet_no", 0}, {"slot_no", 5}, {"code", 1}}},
                {"429", {{"cabinet_no", 1}, {"slot_no", 1}, {"code", 255}}}},
     .shown = {{"1", "5", "8LCO", "Internal"}, {"1", "6", "4DID", "Line"}, {"2", "2", "T1", "Internal"}},
     .edits = {{3, 3, "Line"}},
     .query = "SELECT * FROM 429 ORDER BY cabinet_no, slot_no",
     .saved = {{"0", "4", "0"}, {"0", "5", "1"}, {"1", "1", "1"}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc410To429, LineSheetsTest, ::testing::ValuesIn(kLineSheets),
                         [](const ::testing::TestParamInfo<LineSheetCase>& info) {
                             // Sheet numbers repeat, MMC 411 six times, so the position keeps the
                             // names distinct, as GoogleTest requires: the first two are
                             // Mmc410Case0 and Mmc411Case1. A case inserted in the middle renames
                             // those after it. The case's own text cannot serve, since a test name
                             // takes letters, digits and underscores alone.
                             return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
                         });

}  // namespace
