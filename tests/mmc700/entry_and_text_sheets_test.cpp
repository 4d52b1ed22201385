// The tenant entry table (714), the messages and texts (715, 717, 718, 719) and the code and PIN
// pages (716): fill -> cells -> edit (through the editing rules where the user's text passes
// them) -> save -> records -> fill again, on the built definitions and the fixture plan
// (tenant 1: 201-204 on ports 10-13; tenant 2: 301, 303, 404, 305 on ports 10, 12, 13, 15),
// with a station group (500 on port 350) and a trunk group (600 on port 370) added.

#include "../common/prompt_matchers.h"
#include "../mmc500/edited_sheets.h"

#include "core/ansi.h"
#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

const db::Value kNull;
// The stored form of a port, group or destination that is not set.
constexpr int kNone = -32768;

class TextSheetsTest : public EditedSheetsTest {
protected:
    void SetUp() override
    {
        EditedSheetsTest::SetUp();
        std::vector<PlanRow> plan = kFixturePlan;
        plan.push_back({350, 206, "500"});
        plan.push_back({370, 207, "600"});
        setPlan(plan);
    }

    // Both ends are included: cells(1, 14, 21) gives eight texts.
    Texts cells(int r, int from, int to)
    {
        return row(r).mid(from, to - from + 1);
    }
};

// ---- MMC 714 ---------------------------------------------------------------------------------

using EntryTableTest = TextSheetsTest;

const Texts kEmptyEntryTail = {"", "0", "None", "No", "99", "Normal", "Normal", "Normal"};

// An entry row has 22 columns: the row number, 13 blanks for the digits and the six pairs of kind
// and destination, then the eight texts of the tail from column 14 on.
Texts EmptyEntry(int r)
{
    return Texts{QString::number(r)} + Texts(13, QString()) + kEmptyEntryTail;
}

// The key fields are put in front of the given ones. Entries count from 0, so entry 1 is shown in
// row 2.
StoredRecord Entry(int tenant, int entry, const char* digits, FieldValues more = {})
{
    more.insert(more.begin(), {{"tenant_no", tenant}, {"entry_no", entry}, {"incom_digit", digits}});
    return {"714", more};
}

TEST_F(EntryTableTest, ARowWithoutDigitsShowsTheEmptyFormWhateverItsRecordHolds)
{
    // Digits made of blanks count as none, so the kind, destination, name and ring time of this
    // record must not show.
    store({Entry(0, 0, "  ", {{"kind1", 1}, {"dest1", 10}, {"name", "Ghost"}, {"ring_time", 5}}),
           Entry(1, 1, "77", {{"kind1", 1}, {"dest1", 10}})});
    openSheet(714, 0);
    ASSERT_EQ(grid().Rows(), 101);
    for (int r = 1; r < grid().Rows(); ++r)
        ASSERT_EQ(row(r), EmptyEntry(r)) << r;
    openSheet(714, 1);
    EXPECT_EQ(row(1), EmptyEntry(1));
    // Port 10 reads 301 here and 201 under the first tenant: the number shown is the one of the
    // tenant the sheet is open for.
    EXPECT_EQ(cells(2, 0, 3), Texts({"2", "77", "Station", "301"}));
}

TEST_F(EntryTableTest, RowsWithDigitsCloseUpAndTheOtherTenantStays)
{
    store({Entry(1, 0, "99")});
    openSheet(714, 0);
    // Row 2 stays without digits, so the save moves 33 and 44 up to entries 1 and 2. The other
    // tenant's record is not touched.
    editThroughRules({{1, 1, "11"}, {3, 1, "33"}, {4, 1, "44"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT tenant_no, entry_no, incom_digit FROM 714 ORDER BY tenant_no, entry_no"),
              (std::vector<Texts>{{"0", "0", "11"}, {"0", "1", "33"}, {"0", "2", "44"}, {"1", "0", "99"}}));
    openSheet(714, 0);
    EXPECT_EQ(cells(1, 0, 1), Texts({"1", "11"}));
    EXPECT_EQ(cells(2, 0, 1), Texts({"2", "33"}));
    EXPECT_EQ(cells(3, 0, 1), Texts({"3", "44"}));
    EXPECT_EQ(row(4), EmptyEntry(4));
}

TEST_F(EntryTableTest, EveryRowBlankStoresThePlaceholderAloneAndKeepsEntriesBeyondTheRows)
{
    store({Entry(0, 0, "55", {{"kind1", 1}, {"dest1", 11}}), Entry(0, 150, "far")});
    openSheet(714, 0);
    // Clearing the digits of the one filled row leaves the tenant with none. The save then writes
    // a single record for entry 0, without the station the row had; fields without a value hold
    // -32768.
    editThroughRules({{1, 1, ""}});
    ASSERT_TRUE(save());
    const Texts placeholder = Texts{"0", "0", "0", "", "-32768"} + Texts(6, "-32768") + Texts(6, "0")
                              + Texts{"0", "", "99", "0", "0", "0"};
    EXPECT_EQ(records("SELECT * FROM 714 WHERE entry_no < 100"), std::vector<Texts>{placeholder});
    // The sheet has 100 rows, entries 0 to 99, so entry 150 lies beyond them and must survive the
    // rewriting.
    EXPECT_EQ(records("SELECT incom_digit FROM 714 WHERE entry_no = 150"), std::vector<Texts>{{"far"}});
    openSheet(714, 0);
    EXPECT_EQ(row(1), EmptyEntry(1));
}

TEST_F(EntryTableTest, TheColumnsAfterTheDestinationsRoundTrip)
{
    openSheet(714, 0);
    editThroughRules({{1, 1, "123"}, {1, 14, "Front"}, {1, 15, "2"}, {1, 17, "Yes"}, {1, 18, "30"},
                      {1, 19, "Short"}, {1, 20, "Long"}, {1, 21, "Silent"}});
    // Set directly, not through the rules. The overflow is stored as a port: Voice Mail as 2000,
    // 204 as port 13 and None as -32768.
    edit({{1, 16, "Voice Mail"}, {2, 1, "4"}, {2, 16, "204"}, {3, 1, "5"}, {3, 16, "None"}});
    ASSERT_TRUE(save());
    // The rings are stored by position, from Normal as 0 to Silent as 3. Rows 2 and 3 were given
    // digits and an overflow alone, so their other fields show the defaults a save writes, such as
    // 99 for the ring time.
    EXPECT_EQ(records("SELECT del_digits, overflow, camp_on, name, ring_time, ring1, ring2, ring3 FROM 714 "
                      "ORDER BY entry_no"),
              (std::vector<Texts>{{"2", "2000", "1", "Front", "30", "1", "2", "3"},
                                  {"0", "13", "0", "", "99", "0", "0", "0"},
                                  {"0", "-32768", "0", "", "99", "0", "0", "0"}}));
    openSheet(714, 0);
    EXPECT_EQ(cells(1, 14, 21), Texts({"Front", "2", "Voice Mail", "Yes", "30", "Short", "Long", "Silent"}));
    EXPECT_EQ(cells(2, 14, 21), Texts({"", "0", "204", "No", "99", "Normal", "Normal", "Normal"}));
    EXPECT_EQ(cells(3, 16, 16), Texts({"None"}));
}

// A destination typed into row 1, then its kind chosen; the letters decide the kind whatever
// the kind column holds.
struct DestinationCase {
    const char* what;
    QString kind;
    QString destination;
    bool passesTheRules;   // a text the number-plan check would refuse is set directly
    int storedKind;
    int storedValue;
    Texts shown;           // kind and destination after the next fill
};

// GoogleTest finds this overload through the namespace of the parameter type and prints the
// description of a case instead of its raw bytes.
void PrintTo(const DestinationCase& c, std::ostream* out)
{
    *out << c.what;
}

// The letters a, b and d win over the chosen kind and have no value, so b beside Station becomes
// kind 4 with -32768. A station is stored by port, 203 as 12, while a group is stored by group
// number, 500 as 2. With the kind None or blank the station is dropped, and a group number that no
// port carries keeps its kind but loses its value.
const DestinationCase kDestinationCases[] = {
    {"a lower-case b beside a station kind stores Busy without a value", "Station", " b ", true, 4, kNone, {"Busy", "B"}},
    {"d stores Disconnect without a value", "Station", "d", true, 15, kNone, {"Disconnect", "D"}},
    {"a stores the attendant without a value", "Digits", "a", true, 16, kNone, {"Attendant", "A"}},
    {"the kind None drops a station", "None", "201", true, 0, kNone, {"", ""}},
    {"a blank kind drops a station", "", "202", true, 0, kNone, {"", ""}},
    {"a station stores its port", "Station", "203", true, 1, 12, {"Station", "203"}},
    {"a station group stores its group number", "Stn Group", "500", true, 2, 2, {"Stn Group", "500"}},
    {"a trunk group stores its group number", "Trk Group", "600", false, 3, 2, {"Trk Group", "600"}},
    {"a group number no port carries stores none", "Stn Group", "999", false, 2, kNone, {"Stn Group", ""}},
    {"dial digits are packed", "Digits", "12#", false, 14, DigitStringToWord("12#"), {"Digits", "12#"}},
    {"the special destination stores port 2000", "Station", "Voice Mail", false, 1, 2000, {"Station", "Voice Mail"}},
    {"a kind without a destination keeps its kind", "Station", "", true, 1, kNone, {"Station", ""}},
};

class DestinationTest : public TextSheetsTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTest, StoresAndFillsBack)
{
    const DestinationCase& c = GetParam();
    openSheet(714, 0);
    // The row needs digits, since a row without them does not keep its destinations.
    editThroughRules({{1, 1, "100"}});
    // The case is repeated in all six pairs: the kinds stand in columns 2, 4 and so on to 12, each
    // with its destination one column to the right.
    for (int k = 0; k < 6; ++k) {
        const int kindColumn = 2 + 2 * k;
        if (c.passesTheRules)
            editThroughRules({{1, kindColumn + 1, c.destination}});
        else
            edit({{1, kindColumn + 1, c.destination}});
        // The kind is set last and directly, so the save finds the kind of the case, whatever the
        // edit of the destination did to that cell.
        edit({{1, kindColumn, c.kind}});
    }
    ASSERT_TRUE(save());
    const Texts stored = {QString::number(c.storedKind), QString::number(c.storedValue)};
    // arg() replaces both %1 in one call, giving kind1 and dest1. The field names count from 1,
    // the column loops from 0.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(records(QStringLiteral("SELECT kind%1, dest%1 FROM 714").arg(k)), std::vector<Texts>{stored}) << k;
    openSheet(714, 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(cells(1, 2 + 2 * k, 3 + 2 * k), c.shown) << k;
}

INSTANTIATE_TEST_SUITE_P(Mmc714, DestinationTest, ::testing::ValuesIn(kDestinationCases));

TEST_F(EntryTableTest, AStoredKindDecidesWhatItsValueShows)
{
    // Kinds 0, 255 and null hide a stored destination: port 10 is shown in none of the first three
    // pairs. Busy with a value shows the number of that port, 202 for port 11, where without one
    // it shows B. A group without a value still shows its kind.
    store({Entry(0, 0, "1",
                 {{"kind1", 0}, {"dest1", 10}, {"kind2", 255}, {"dest2", 10}, {"kind3", kNull}, {"dest3", 10},
                  {"kind4", 4}, {"dest4", 11}, {"kind5", 2}, {"dest5", kNull}, {"kind6", 14},
                  {"dest6", DigitStringToWord("9*")}})});
    openSheet(714, 0);
    EXPECT_EQ(cells(1, 2, 13), Texts({"", "", "", "", "", "", "Busy", "202", "Stn Group", "", "Digits", "9*"}));
}

// ---- MMC 715 ---------------------------------------------------------------------------------

using MessagesTest = TextSheetsTest;

TEST_F(MessagesTest, ATenantWithoutMessagesShowsAndSavesTheDefaults)
{
    // The tenant has no records, so the texts come from the defaults; saving without an edit turns
    // them into 20 records numbered 0 to 19.
    openSheet(715, 1);
    ASSERT_EQ(grid().Rows(), 21);
    EXPECT_EQ(cells(1, 0, 1), Texts({"1", "Out to Lunch"}));
    EXPECT_EQ(cells(20, 0, 1), Texts({"20", "Please Wait"}));
    ASSERT_TRUE(save());
    const auto saved = records("SELECT msg_no, message FROM 715 WHERE tenant_no = 1 ORDER BY msg_no");
    ASSERT_EQ(saved.size(), 20u);
    EXPECT_EQ(saved.front(), Texts({"0", "Out to Lunch"}));
    EXPECT_EQ(saved.back(), Texts({"19", "Please Wait"}));
}

TEST_F(MessagesTest, AnEmptiedMessageStaysEmptyAndTheOtherTenantStays)
{
    store({{"715", {{"tenant_no", 0}, {"msg_no", 1}, {"message", " Gone fishing "}}},
           {"715", {{"tenant_no", 1}, {"msg_no", 0}, {"message", "Other"}}}});
    openSheet(715, 0);
    EXPECT_EQ(grid().TextMatrix(2, 1), "Gone fishing");
    // An emptied message is stored as a record with an empty text. That keeps it apart from a
    // message without a record, which is filled with its default, as row 1 is.
    editThroughRules({{2, 1, ""}, {3, 1, "In the lab"}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT msg_no, message FROM 715 WHERE tenant_no = 0 ORDER BY msg_no");
    ASSERT_EQ(saved.size(), 20u);
    for (int msg = 0; msg < 20; ++msg)
        EXPECT_EQ(saved[std::size_t(msg)][0], QString::number(msg));
    EXPECT_EQ(saved[1], Texts({"1", ""}));
    EXPECT_EQ(records("SELECT message FROM 715 WHERE tenant_no = 1"), std::vector<Texts>{{"Other"}});
    openSheet(715, 0);
    EXPECT_EQ(cells(1, 1, 1), Texts({"Out to Lunch"}));
    EXPECT_EQ(cells(2, 1, 1), Texts({""}));
    EXPECT_EQ(cells(3, 1, 1), Texts({"In the lab"}));
}

// The defaults are saved as shown, so each must fit the table's 16 bytes in its own code page.
TEST_F(MessagesTest, TheDefaultsOfEveryLanguageCanBeSaved)
{
    // Language and code page are global and outlive the test, so both are kept here and put back
    // at the end.
    const QString codePage = ansi::codePage();
    const std::uint8_t language = gnLanguage;
    const std::pair<int, const char*> languages[] = {{0, "CP1252"}, {1, "CP949"}, {7, "CP1252"}, {8, "CP1252"}, {10, "CP1251"}};
    for (const auto& [index, page] : languages) {
        gnLanguage = std::uint8_t(index);
        ansi::setCodePage(page);
        openSheet(715, 0);
        // EXPECT and not ASSERT: a failed save must not leave the function before the two globals
        // are restored.
        EXPECT_TRUE(save()) << index;
    }
    gnLanguage = language;
    ansi::setCodePage(codePage);
}

// ---- MMC 716 ---------------------------------------------------------------------------------

using CodePinPagesTest = TextSheetsTest;

TEST_F(CodePinPagesTest, EachPageLaysItselfOutAndShowsItsUnsavedForm)
{
    openSheet(716, 0, 0);
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(row(0), Texts({"Item", "Setting"}));
    EXPECT_EQ(row(1), Texts({"CCC Option", "Off"}));

    openSheet(716, 0, 1);
    EXPECT_EQ(grid().Rows(), 17);
    EXPECT_EQ(row(0), Texts({"Entry", "Code", "Use PIN"}));
    for (int r = 1; r <= 16; ++r)
        EXPECT_EQ(row(r), Texts({QString::number(r), "", "No"})) << r;

    openSheet(716, 0, 2);
    EXPECT_EQ(grid().Rows(), 5);
    EXPECT_EQ(grid().ColWidth(1), 1500);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}));

    openSheet(716, 0, 3);
    // The PIN page keeps the port number in a fixed column of width 0, so a row can be traced to
    // its port while the user sees station and PIN.
    EXPECT_EQ(grid().FixedCols(), 2);
    EXPECT_EQ(grid().ColWidth(0), 0);
    EXPECT_EQ(row(0).mid(1), Texts({"Station", "PIN No"}));
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"10", "201", ""}, {"11", "202", ""}, {"12", "203", ""}, {"13", "204", ""}}));
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid().ColAlignment(col), grid::flexAlignCenterCenter) << col;
}

TEST_F(CodePinPagesTest, ABlankNetworkCodePageSavesSixteenUnsetEntriesOnly)
{
    // One record belongs to another page and one to the other tenant; both share the table with
    // the page being saved and must stay.
    store({{"716", {{"tenant_no", 0}, {"item_no", 2}, {"entry_data", 0}, {"code", "4321"}}},
           {"716", {{"tenant_no", 1}, {"item_no", 1}, {"entry_data", 0}, {"code", "77"}, {"use_pin", 1}}}});
    openSheet(716, 0, 1);
    for (int r = 1; r <= 16; ++r)
        edit({{r, 2, ""}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT port_no, entry_data, code, use_pin FROM 716 WHERE tenant_no = 0 and item_no = 1 "
                               "ORDER BY entry_data");
    ASSERT_EQ(saved.size(), 16u);
    // An empty Use PIN cell is stored as 255, unlike No, which is 0; both read No when the page is
    // filled again. The -32768 means that the entry belongs to no port.
    for (int entry = 0; entry < 16; ++entry)
        EXPECT_EQ(saved[std::size_t(entry)], Texts({"-32768", QString::number(entry), "", "255"})) << entry;
    EXPECT_EQ(records("SELECT code FROM 716 WHERE tenant_no = 0 and item_no = 2"), std::vector<Texts>{{"4321"}});
    EXPECT_EQ(records("SELECT code, use_pin FROM 716 WHERE tenant_no = 1"), (std::vector<Texts>{{"77", "1"}}));
    openSheet(716, 0, 1);
    EXPECT_EQ(row(16), Texts({"16", "", "No"}));
}

TEST_F(CodePinPagesTest, CodesOptionAndUsePinRoundTrip)
{
    openSheet(716, 0, 1);
    // None entered as Use PIN ends up as 0 and is shown as No afterwards; Intl is stored as 3.
    editThroughRules({{1, 1, "123"}, {2, 2, "Intl"}, {3, 2, "None"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT code, use_pin FROM 716 WHERE item_no = 1 and entry_data < 3 ORDER BY entry_data"),
              (std::vector<Texts>{{"123", "0"}, {"", "3"}, {"", "0"}}));
    openSheet(716, 0, 1);
    EXPECT_EQ(cells(1, 1, 2), Texts({"123", "No"}));
    EXPECT_EQ(cells(2, 1, 2), Texts({"", "Intl"}));
    EXPECT_EQ(cells(3, 1, 2), Texts({"", "No"}));

    openSheet(716, 0, 2);
    editThroughRules({{4, 1, "987654321"}});
    ASSERT_TRUE(save());
    // Row 4 is entry 3. This page has no Use PIN column, so the field is 255 in each record.
    EXPECT_EQ(records("SELECT entry_data, code, use_pin FROM 716 WHERE item_no = 2 ORDER BY entry_data"),
              (std::vector<Texts>{{"0", "", "255"}, {"1", "", "255"}, {"2", "", "255"}, {"3", "987654321", "255"}}));

    openSheet(716, 0, 0);
    edit({{1, 1, "On"}});
    ASSERT_TRUE(save());
    // The option page has a single record and holds its setting in entry_data, 1 for On.
    EXPECT_EQ(records("SELECT port_no, entry_data, code, use_pin FROM 716 WHERE item_no = 0"),
              (std::vector<Texts>{{"-32768", "1", "", "255"}}));
    openSheet(716, 0, 0);
    EXPECT_EQ(grid().TextMatrix(1, 1), "On");
}

TEST_F(CodePinPagesTest, StationPinsAreShownPlusOneAndSortedByStation)
{
    // The numbers run against the port order, so sorting by station gives ports 11, 12, 10. Port
    // 14 has a music device and is not listed as a station.
    setPlan({{10, kKeyset, "205"}, {11, kKeyset, "201"}, {12, kSlt, "203"}, {14, kMusic, "299"}});
    store({{"716", {{"tenant_no", 0}, {"item_no", 3}, {"port_no", 10}, {"entry_data", 0}}},
           {"716", {{"tenant_no", 0}, {"item_no", 3}, {"port_no", 13}, {"entry_data", 3}}}});
    openSheet(716, 0, 3);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"11", "201", ""}, {"12", "203", ""}, {"10", "205", "1"}}));
    // PINs are stored one lower than shown: 3 becomes 2. Row 3 is port 10, whose cleared PIN
    // becomes 255, as does the untouched empty one of port 12.
    editThroughRules({{1, 2, "3"}, {3, 2, ""}});
    ASSERT_TRUE(save());
    // Port 13 lost its station: its PIN is not on the page and stays.
    EXPECT_EQ(records("SELECT port_no, entry_data FROM 716 WHERE item_no = 3 ORDER BY port_no"),
              (std::vector<Texts>{{"10", "255"}, {"11", "2"}, {"12", "255"}, {"13", "3"}}));
    openSheet(716, 0, 3);
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"11", "201", "3"}, {"12", "203", ""}, {"10", "205", ""}}));
}

TEST_F(CodePinPagesTest, APinPageWithoutStationsIsEmptyAndItsSaveTouchesNoOtherPage)
{
    setPlan({{14, kMusic, "299"}});
    store({{"716", {{"tenant_no", 0}, {"item_no", 1}, {"entry_data", 0}, {"code", "12"}}}});
    script_->answer(dialogs::OK);
    openSheet(716, 0, 3);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    EXPECT_THAT(script_->prompts(), ::testing::ElementsAre(IsMessage({.text = "No data."})));
    ASSERT_TRUE(save());
    // The save has no rows to write and must still leave the code of item 1 in place.
    EXPECT_EQ(records("SELECT item_no, code FROM 716"), (std::vector<Texts>{{"1", "12"}}));
}

// ---- MMC 717 ---------------------------------------------------------------------------------

using SystemTextsTest = TextSheetsTest;

TEST_F(SystemTextsTest, TheLocalTextIsHiddenOutsideTheFirstCountryAndSavedAllTheSame)
{
    // Texts are trimmed when the sheet is filled, so " Local " is stored as Local after the save
    // although its row was hidden and not edited.
    store({{"717", {{"text1", "Day"}, {"text2", "Night"}, {"text3", " Local "}, {"text4", "Holiday"}}}});
    const std::uint8_t country = gnCountry;
    gnCountry = 0;
    openSheet(717, 0);
    EXPECT_FALSE(grid().RowHidden(3));
    gnCountry = 1;
    openSheet(717, 1);
    EXPECT_TRUE(grid().RowHidden(3));
    EXPECT_EQ(dataRows(), (std::vector<Texts>{{"Day Text", "Day"}, {"Night Text", "Night"}, {"Local Text", "Local"},
                                              {"Holiday Text", "Holiday"}}));
    editThroughRules({{1, 1, "Morning"}, {4, 1, ""}});
    ASSERT_TRUE(save());
    gnCountry = country;
    EXPECT_EQ(records("SELECT * FROM 717"), (std::vector<Texts>{{"Morning", "Night", "Local", ""}}));
}

TEST_F(SystemTextsTest, AnEmptyTableSavesOneRecordOfEmptyTexts)
{
    // Without a record the sheet still has its four rows, and the save creates the record.
    openSheet(717, 0);
    EXPECT_EQ(dataRows().size(), 4u);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 717"), (std::vector<Texts>{{"", "", "", ""}}));
}

// ---- MMC 718 ---------------------------------------------------------------------------------

using TextEntriesTest = TextSheetsTest;

TEST_F(TextEntriesTest, StationsAndTextsRoundTripAndTheOtherTenantStays)
{
    store({{"718", {{"tenant_no", 1}, {"entry_no", 0}, {"port", 10}, {"text", "Theirs"}}},
           {"718", {{"tenant_no", 0}, {"entry_no", 30}, {"port", 11}, {"text", "Far"}}}});
    openSheet(718, 0);
    editThroughRules({{2, 2, " Hello "}});
    // The stations as the list or a typed number leave them; the list reads the tenant's groups.
    edit({{1, 1, "500"}, {3, 1, "999"}, {3, 2, "Lost"}, {4, 1, "Voice Mail"}});
    ASSERT_TRUE(save());
    // 500 is stored as port 350 and Voice Mail as 2000. 999 belongs to no port and becomes -32768,
    // but its text stays. Texts that were not entered are stored as null, which reads as ~.
    EXPECT_EQ(records("SELECT entry_no, port, text, tenant_no FROM 718 WHERE tenant_no = 0 and entry_no < 4 "
                      "ORDER BY entry_no"),
              (std::vector<Texts>{{"0", "350", "~", "0"}, {"1", "-32768", "Hello", "0"}, {"2", "-32768", "Lost", "0"},
                                  {"3", "2000", "~", "0"}}));
    // The 20 rows of the sheet plus the kept entry 30.
    EXPECT_EQ(records("SELECT entry_no FROM 718 WHERE tenant_no = 0").size(), 21u);
    EXPECT_EQ(records("SELECT text FROM 718 WHERE tenant_no = 1 or entry_no = 30 ORDER BY tenant_no"),
              (std::vector<Texts>{{"Far"}, {"Theirs"}}));
    openSheet(718, 0);
    EXPECT_EQ(dataRows().at(0), Texts({"1", "500", ""}));
    EXPECT_EQ(dataRows().at(1), Texts({"2", "", "Hello"}));
    EXPECT_EQ(dataRows().at(2), Texts({"3", "", "Lost"}));
    EXPECT_EQ(dataRows().at(3), Texts({"4", "Voice Mail", ""}));
}

// ---- MMC 719 ---------------------------------------------------------------------------------

using NumberedTextsTest = TextSheetsTest;

TEST_F(NumberedTextsTest, ASaveWritesEveryRowUnderEitherTenantAndKeepsTextsBeyondTheRows)
{
    // The sheet is saved under the second tenant and filled again under the first: the texts are
    // not kept per tenant, so both see the same ones.
    store({{"719", {{"text_no", 0}, {"attr", 7}, {"text", "Old"}}}, {"719", {{"text_no", 25}, {"text", "Far"}}}});
    openSheet(719, 1);
    EXPECT_EQ(cells(1, 0, 1), Texts({"1", "Old"}));
    editThroughRules({{1, 1, ""}, {2, 1, "Welcome"}});
    ASSERT_TRUE(save());
    const auto saved = records("SELECT text_no, attr, text FROM 719 WHERE text_no < 20 ORDER BY text_no");
    ASSERT_EQ(saved.size(), 20u);
    // The record is written anew: attr goes from 7 to 0, and the cleared text is stored as empty,
    // not as null as on sheet 718.
    EXPECT_EQ(saved[0], Texts({"0", "0", ""}));
    EXPECT_EQ(saved[1], Texts({"1", "0", "Welcome"}));
    EXPECT_EQ(saved[19], Texts({"19", "0", ""}));
    EXPECT_EQ(records("SELECT text FROM 719 WHERE text_no = 25"), std::vector<Texts>{{"Far"}});
    openSheet(719, 0);
    EXPECT_EQ(cells(2, 0, 1), Texts({"2", "Welcome"}));
}

}  // namespace
