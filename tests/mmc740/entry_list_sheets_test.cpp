// The entry and list sheets of MMC 760-765 and the sub-code sheets 7511 and 7531 over the built
// definitions and template: filled, edited as the sheet window edits them (typed texts through
// the after-edit rules, other texts set as a paste or a list choice leaves them), saved, and
// read back from their tables and, where the order matters, from the sheet again.

#include "../mmc500/edited_sheets.h"
#include "../common/headless_edited_sheet.h"
#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetwin/before_edit_rules.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Writes a field as Null on purpose, to be told apart from 255 and from the empty text, which
// these sheets can also treat as unset.
const db::Value kNull;
// The lowest 16-bit value marks an unset port or number. On 763 it shows as "ALL" for the caller
// and "LCR" for the destination; on 762 it shows as the default 100.
constexpr int kEmptyPort = -32768;

// Rows of the sheet that a case checks, by grid row.
using ShownRows = std::vector<std::pair<int, Texts>>;

struct EntryCase {
    const char* what;
    int mmc;
    int tenant;
    std::vector<StoredRecord> stored;
    // Whole rows are given, so a stray text in a column the case is not about fails it as well.
    ShownRows shown;
    std::vector<CellEdit> typed;   // through the after-edit rules
    std::vector<CellEdit> set;     // as a paste or a list choice leaves the cell
    QString query;
    std::vector<Texts> saved;
    // The cases use 0 for Korea, 1 for the USA and 13 for Mexico. On 761 it decides how many
    // decimals an amount has.
    int country = 2;               // two decimals for 761
    // The version times 100: 175 is 1.75, and 104 and 105 lie on both sides of the change to three
    // decimals.
    int version = 175;
};

inline void PrintTo(const EntryCase& c, std::ostream* out)
{
    *out << c.what;
}

class EntryListSheetsTest : public EditedSheetsTest {
protected:
    void expectShown(const ShownRows& shown)
    {
        // Compares the complete row and goes on after a mismatch, so one run reports the rows that
        // differ.
        for (const auto& [r, texts] : shown)
            EXPECT_EQ(row(r), texts) << "row " << r;
    }
};

class EntryRoundTripTest : public EntryListSheetsTest, public ::testing::WithParamInterface<EntryCase> {};

// A record of 760: tenant, field 1, entry, name and the first codes.
StoredRecord Entry760(int tenant, db::Value spare, int entry, db::Value name, std::vector<db::Value> codes = {})
{
    FieldValues fields = {{"tenant_no", tenant}, {"spare", spare}, {"entry_no", entry}, {"name", name}};
    // The code fields are numbered from 4, after the four leading fields, so the first code goes
    // to code4 and the second to code5. Codes that are not given stay Null and read back as "~".
    for (std::size_t i = 0; i < codes.size(); ++i)
        fields.push_back({QStringLiteral("code%1").arg(i + 4), codes[i]});
    return {"760", fields};
}

StoredRecord Charge(int entry, db::Value codeDigit, db::Value amount, db::Value name = "", int tenant = 0)
{
    // The amount is in hundredths: 1205 shows as 12.05. With three decimals the last digit is kept
    // in bits 4-7 of code_digit: 115 is 7 * 16 + 3, so amount 2486 shows as 24.867 with kind 3,
    // "Per Min.". A typed 24867 of kind 0 is saved as 112 and 2486. A code_digit of 255 counts as
    // unset and adds no digit.
    return {"761", {{"tenant_no", tenant}, {"code_digit", codeDigit}, {"entry_no", entry}, {"amount", amount},
                    {"name", name}}};
}

Texts Off760(const QString& entry, const QString& name)
{
    Texts texts = {entry, name};
    // A row without a name is an unused entry and leaves its ten code cells empty; with a name,
    // unset codes read "Off".
    for (int i = 0; i < 10; ++i)
        texts << (name.isEmpty() ? "" : "Off");
    return texts;
}

// A stored 760 record of tenant 0 as its texts; "~" for Null.
Texts Codes760(int entry, const QString& spare, const QString& name, std::vector<int> codes)
{
    Texts texts = {"0", spare, QString::number(entry), name};
    // A save writes all ten codes of a named entry, so those not given are expected as 0 and not
    // as Null.
    for (int i = 0; i < 10; ++i)
        texts << QString::number(i < int(codes.size()) ? codes[i] : 0);
    return texts;
}

// Typed and pasted amounts take different paths on 761. With two decimals a typed 1250 has its
// decimal point put in by the rules and means 12.50, while a pasted 12.5 is read as it stands;
// both store 1250. A pasted 3.456 is rounded to 346. On 7531 columns 3 to 10 show bits 0 to 7 of
// the mask: mask 5 gives "Yes" in columns 3 and 5, and choosing "No" in column 10 takes 128 from
// 255 and leaves 127.
const EntryCase kCases[] = {
    {"760: a row with codes and no name is not stored; an empty code cell stores 0", 760, 0, {},
     {{1, Off760("0", "")}},
     {{2, 1, "Sales"}},
     {{1, 2, "On"}, {1, 3, "On"}, {2, 3, "On"}, {2, 4, ""}},
     "SELECT * FROM 760 ORDER BY entry_no",
     {Codes760(1, "~", "Sales", {0, 1, 0})}},

    {"760: a blank name shows an empty row; Null and 255 show code 0; field 1 stays; tenant 2 stays", 760, 0,
     {Entry760(0, 7, 0, "Desk", {1, 255}), Entry760(0, kNull, 1, "   ", {1, 1}), Entry760(1, 3, 0, "Other", {1})},
     {{1, Texts({"0", "Desk", "On", "Off", "Off", "Off", "Off", "Off", "Off", "Off", "Off", "Off"})},
      {2, Off760("1", "")}},
     {}, {},
     "SELECT * FROM 760 ORDER BY tenant_no, entry_no",
     {Codes760(0, "7", "Desk", {1}), {"1", "3", "0", "Other", "1", "~", "~", "~", "~", "~", "~", "~", "~", "~"}}},

    {"760: the second tenant's entries, saved without the first tenant's", 760, 1,
     {Entry760(0, 1, 0, "Mine"), Entry760(1, 2, 4, "Theirs", {kNull, 1})},
     {{1, Off760("0", "")}, {5, Texts({"4", "Theirs", "Off", "On", "Off", "Off", "Off", "Off", "Off", "Off", "Off", "Off"})}},
     {{5, 1, "Renamed"}}, {},
     "SELECT tenant_no, entry_no, name, code5 FROM 760 ORDER BY tenant_no",
     {{"0", "0", "Mine", "~"}, {"1", "4", "Renamed", "1"}}},

    {"761 with two decimals: amounts in hundredths; a typed 1250 and a pasted 12.5 store 1250", 761, 0,
     {Charge(0, 0, 1205, " Day "), Charge(1, 255, 1200), Charge(2, kNull, 5), Charge(3, 1, kNull)},
     {{1, {"1", "Amount", "12.05", "Day"}}, {2, {"2", "Amount", "12.00", ""}}, {3, {"3", "Amount", "0.05", ""}},
      {4, {"4", "Pulse", "0", ""}}, {5, {"5", "Amount", "0", ""}}},
     {{5, 2, "1250"}, {3, 3, "Night"}},
     {{6, 2, "12.5"}, {7, 2, "3.456"}, {8, 2, "12"}, {9, 1, "Per Call"}},
     "SELECT * FROM 761 WHERE entry_no < 10 ORDER BY entry_no",
     {{"0", "0", "0", "1205", "Day"}, {"0", "0", "1", "1200", ""}, {"0", "0", "2", "5", "Night"},
      {"0", "1", "3", "0", ""}, {"0", "0", "4", "1250", ""}, {"0", "0", "5", "1250", ""},
      {"0", "0", "6", "346", ""}, {"0", "0", "7", "1200", ""}, {"0", "2", "8", "0", ""}, {"0", "0", "9", "0", ""}}},

    {"761 in the USA from version 1.05: the third decimal in bits 4-7 of field 1", 761, 0,
     {Charge(0, 115, 2486), Charge(1, 255, 2486)},
     {{1, {"1", "Per Min.", "24.867", ""}}, {2, {"2", "Amount", "24.860", ""}}},
     {{3, 2, "24867"}},
     {{4, 2, "12.3"}},
     "SELECT code_digit, amount FROM 761 WHERE entry_no < 5 ORDER BY entry_no",
     {{"115", "2486"}, {"0", "2486"}, {"112", "2486"}, {"0", "1230"}, {"0", "0"}},
     1, 105},

    {"761 in the USA before version 1.05: two decimals", 761, 0,
     {Charge(0, 3, 2486)},
     {{1, {"1", "Per Min.", "24.86", ""}}},
     {}, {},
     "SELECT code_digit, amount FROM 761 WHERE entry_no = 0",
     {{"3", "2486"}},
     1, 104},

    {"761 in Mexico: whole numbers both ways", 761, 0,
     {Charge(0, 3, 2486)},
     {{1, {"1", "Per Min.", "2486", ""}}},
     {{2, 2, "75"}}, {},
     "SELECT code_digit, amount FROM 761 WHERE entry_no < 2 ORDER BY entry_no",
     {{"3", "2486"}, {"0", "75"}},
     13},

    {"761 in Korea: pulses are whole numbers, amounts have decimals", 761, 0,
     {Charge(0, 1, 2486), Charge(1, 0, 2486)},
     {{1, {"1", "Pulse", "2486", ""}}, {2, {"2", "Amount", "24.86", ""}}},
     {{3, 1, "Pulse"}}, {{3, 2, "75"}},
     "SELECT code_digit, amount FROM 761 WHERE entry_no < 3 ORDER BY entry_no",
     {{"1", "2486"}, {"0", "2486"}, {"1", "75"}},
     0},

    {"761: the second tenant's sheet leaves the first tenant's entries", 761, 1,
     {Charge(0, 0, 100, "First", 0), Charge(0, 1, 200, "Second", 1)},
     {{1, {"1", "Pulse", "2.00", "Second"}}},
     {}, {},
     "SELECT tenant_no, amount, name FROM 761 WHERE entry_no = 0 ORDER BY tenant_no",
     {{"0", "100", "First"}, {"1", "200", "Second"}}},

    {"762: missing and unset numbers show 100; an emptied cell stores 100; field 1 stays; entries beyond stay", 762, 0,
     {{"762", {{"entry_no", 0}, {"spare", 4}, {"number", kEmptyPort}}},
      {"762", {{"entry_no", 1}, {"spare", kNull}, {"number", 7}}},
      {"762", {{"entry_no", 40}, {"spare", 1}, {"number", 5}}}},
     {{1, {"1", "100"}}, {2, {"2", "7"}}, {3, {"3", "100"}}},
     {{3, 1, "250"}}, {{2, 1, ""}},
     "SELECT * FROM 762 WHERE entry_no < 4 OR entry_no > 15 ORDER BY entry_no",
     {{"0", "4", "100"}, {"1", "~", "100"}, {"2", "0", "250"}, {"3", "0", "100"}, {"40", "1", "5"}}},

    {"764: every row is an entry; an emptied name goes, a blank one and the bytes after it stay", 764, 0,
     {{"764", {{"entry_no", 0}, {"name", " A "}, {"b2", 3}}},
      {"764", {{"entry_no", 1}, {"name", "Old"}, {"b3", 9}}},
      {"764", {{"entry_no", 2}, {"name", "  "}, {"b4", 6}}}},
     {{1, {"1", "A"}}, {2, {"2", "Old"}}, {3, {"3", ""}}, {4, {"4", ""}}},
     {{2, 1, ""}, {4, 1, "New"}}, {},
     "SELECT * FROM 764 WHERE entry_no < 5 ORDER BY entry_no",
     {{"0", "A", "3", "0", "0"}, {"1", "~", "0", "9", "0"}, {"2", "  ", "0", "0", "6"}, {"3", "New", "0", "0", "0"},
      {"4", "~", "0", "0", "0"}}},

    {"765: names close up from entry 0", 765, 0,
     {{"765", {{"entry_no", 1}, {"name", "x"}}}, {"765", {{"entry_no", 3}, {"name", " y "}}}},
     {{1, {"1", ""}}, {2, {"2", "x"}}, {3, {"3", ""}}, {4, {"4", "y"}}},
     {}, {},
     "SELECT * FROM 765 ORDER BY entry_no",
     {{"0", "x"}, {"1", "y"}}},

    {"765: an emptied list is kept as one empty entry", 765, 0,
     {{"765", {{"entry_no", 0}, {"name", "x"}}}},
     {{1, {"1", "x"}}},
     {{1, 1, ""}}, {},
     "SELECT * FROM 765",
     {{"0", ""}}},

    {"7511: codes as listed and from code 10; a port without a record stores 1 and 0", 7511, 0,
     {{"7511", {{"port_no", 10}, {"code1", 0}, {"code2", 3}}},
      {"7511", {{"port_no", 12}, {"code1", 255}, {"code2", kNull}}}},
     {{1, {"10", "201", "Off", "Pattern 4"}}, {2, {"11", "202", "On", "Pattern 1"}},
      {3, {"12", "203", "On", "Pattern 1"}}, {4, {"13", "204", "On", "Pattern 1"}}},
     {}, {{4, 2, ""}, {4, 3, "Pattern 8"}},
     "SELECT * FROM 7511 ORDER BY port_no",
     {{"10", "0", "3"}, {"11", "1", "0"}, {"12", "1", "0"}, {"13", "255", "7"}}},

    {"7511: a port that only the second tenant numbers keeps its record", 7511, 0,
     {{"7511", {{"port_no", 15}, {"code1", 0}, {"code2", 5}}}},
     {{1, {"10", "201", "On", "Pattern 1"}}},
     {}, {},
     "SELECT * FROM 7511 WHERE port_no = 15",
     {{"15", "0", "5"}}},

    {"7531: numbers from 1, the enable flag from field 2, flags by bit; not every row enabled", 7531, 0,
     {{"7531", {{"first", 0}, {"second", 1}, {"mask", 5}, {"all_enabled", 1}, {"enabled", 0}, {"mask2", 0}}},
      {"7531", {{"first", 255}, {"second", 255}, {"mask", 0}, {"enabled", 1}}}},
     {{1, {"1", "2", "Yes", "Yes", "None", "Yes", "None", "None", "None", "None", "None"}},
      {2, {"", "", "None", "None", "None", "None", "None", "None", "None", "None", "None"}}},
     {}, {},
     "SELECT * FROM 7531",
     {{"0", "1", "5", "0", "1", "5"}, {"255", "255", "0", "0", "0", "0"}}},

    {"7531: every row enabled stores field 3 = 1; a flag chosen No is cleared", 7531, 0,
     {{"7531", {{"first", 3}, {"second", 0}, {"mask", 255}}}, {"7531", {{"first", 1}, {"second", 2}, {"mask", 2}}}},
     {{1, {"4", "1", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes"}},
      {2, {"2", "3", "Yes", "None", "Yes", "None", "None", "None", "None", "None", "None"}}},
     {}, {{1, 10, "No"}},
     "SELECT * FROM 7531",
     {{"3", "0", "127", "1", "1", "127"}, {"1", "2", "2", "1", "1", "2"}}},
};

TEST_P(EntryRoundTripTest, FillEditSave)
{
    const EntryCase& c = GetParam();
    // Country and version must be set before the sheet opens, because the fill formats by them:
    // the same amount 2486 shows as 24.86 at two decimals and as 2486 in Mexico.
    gnCountry = std::uint8_t(c.country);
    gnDbVersion = std::int16_t(c.version);
    store(c.stored);
    openSheet(c.mmc, c.tenant);
    expectShown(c.shown);
    // Typed edits come first, since a later one can depend on them: in the Korean case the kind
    // becomes "Pulse" before 75 is set, and so 75 is stored as a whole number.
    editThroughRules(c.typed);
    edit(c.set);
    // ASSERT, because records read after a failed save would be those stored at the start.
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    // No answer was queued, so the case also demands that no message appeared at any step.
    EXPECT_TRUE(script_->prompts().empty());
}

std::string CaseName(const ::testing::TestParamInfo<EntryCase>& info)
{
    // The description has blanks and punctuation, which a test name may not hold. The index runs
    // through the whole table and keeps the names of one sheet's cases apart.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EntryAndListSheets, EntryRoundTripTest, ::testing::ValuesIn(kCases), CaseName);

TEST_F(EntryListSheetsTest, AnAmountTooBigForItsFieldFailsTheSaveAndKeepsTheEntries)
{
    gnCountry = 2;
    store({Charge(0, 0, 1205)});
    openSheet(761);
    // In hundredths these are 40000 and 99999, both above 32767, the largest signed 16-bit value.
    // Row 1 has a stored record and row 2 has none, so the test covers both a change and an
    // addition.
    edit({{1, 2, "400"}, {2, 2, "999.99"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    // The old amount is still there and entry 1 was not added, so the failing save left nothing
    // half done.
    EXPECT_EQ(records("SELECT entry_no, amount FROM 761"), std::vector<Texts>({{"0", "1205"}}));
}

TEST_F(EntryListSheetsTest, AThirdDecimalOnAKindNotInTheListFailsTheSave)
{
    // The USA at version 1.10 is a setting in which 761 keeps a third decimal.
    gnCountry = 1;
    gnDbVersion = 110;
    openSheet(761);
    // The last digit of 1.005 would go into the upper bits of the kind's field, but "Unknown" has
    // no code to combine it with. The texts are set past the editing rules so that the save itself
    // has to refuse them.
    edit({{1, 1, "Unknown"}, {1, 2, "1.005"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_EQ(records("SELECT * FROM 761"), std::vector<Texts>());
}

// MMC 763: the routes of a tenant in the fixture plan (201-204 tenant 1; 301, 303, 404, 305
// tenant 2).
class RouteListTest : public EntryListSheetsTest {
protected:
    static Texts route(int entry, int tenant, int spare, const QString& digits, const QString& name, int caller,
                       int destination)
    {
        // The ports are given as stored, so an unset one is passed as kEmptyPort and compared as
        // "-32768".
        Texts texts = {QString::number(entry), QString::number(tenant), QString::number(spare), digits, name,
                       QString::number(caller), QString::number(destination)};
        // Fields 7 to 11 have no column on the sheet; the save writes them as 0.
        for (int i = 7; i <= 11; ++i)
            texts << "0";
        return texts;
    }
    static StoredRecord stored(int entry, int tenant, const QString& digits, db::Value caller, db::Value destination,
                               int spare = 0)
    {
        // Fields 7 to 11 are left out here, so the zeros that route() expects must come from the
        // save.
        return {"763", {{"entry_no", entry}, {"tenant_no", tenant}, {"spare", spare}, {"digits", digits},
                        {"name", ""}, {"caller_port", caller}, {"dest_port", destination}}};
    }
    // Row r shows entry r - 1, so the last row is entry 199.
    static constexpr int kLastRow = 200;
};

TEST_F(RouteListTest, AnEmptyListShowsTheDefaultsAndTheLabelsOfTheLastTwoRows)
{
    openSheet(763);
    // Stops the test if the grid is too short for the rows read below.
    ASSERT_EQ(grid().Rows(), kLastRow + 1);
    // An unset caller means any station and shows "ALL"; an unset destination shows "LCR".
    EXPECT_EQ(row(1), Texts({"1", "", "", "ALL", "LCR"}));
    EXPECT_EQ(row(198), Texts({"198", "", "", "ALL", "LCR"}));
    EXPECT_EQ(row(199), Texts({"199(Fail Route)", "", "", "ALL", "LCR"}));
    EXPECT_EQ(row(kLastRow), Texts({"200(No Match RT)", "", "", "ALL", "LCR"}));
}

TEST_F(RouteListTest, RoutesCloseUpAndTheLastRowIsStoredAsEntry199)
{
    openSheet(763);
    // Rows 1, 3 and 4 get digits, which is what makes a row a route. Row 2 is left without them,
    // to make a gap that the save has to close.
    editThroughRules({{1, 1, "9"}, {1, 4, "203"}, {3, 1, "8"}, {3, 4, ""}, {4, 1, "5"}});
    edit({{1, 2, "Out"}, {1, 3, "201"},           // a route with both stations
          {2, 3, "202"},                          // stations without digits: no route
          {4, 3, ""}, {4, 4, "1234"},             // an empty caller; a number the tenant lacks
          {kLastRow, 1, "77"}, {kLastRow, 3, "201"}, {kLastRow, 4, "9999"}});
    EXPECT_EQ(row(3), Texts({"3", "8", "", "ALL", "LCR"})) << "an emptied destination is LCR";
    ASSERT_TRUE(save());
    // Rows 1, 3 and 4 become entries 0, 1 and 2, and row 2 is dropped for want of digits. Row 200
    // keeps its number 199 whatever stands above it, but its digits 77 and its caller are not
    // stored, and 9999 is no station, so its destination is unset. Stations 201 and 203 become
    // ports 10 and 12.
    EXPECT_EQ(records("SELECT * FROM 763 ORDER BY entry_no"),
              std::vector<Texts>({route(0, 0, 0, "9", "Out", 10, 12), route(1, 0, 0, "8", "", kEmptyPort, kEmptyPort),
                                  route(2, 0, 0, "5", "", kEmptyPort, kEmptyPort),
                                  route(199, 0, 0, "", "", kEmptyPort, kEmptyPort)}));
    openSheet(763);
    EXPECT_EQ(row(1), Texts({"1", "9", "Out", "201", "203"}));
    EXPECT_EQ(row(2), Texts({"2", "8", "", "ALL", "LCR"}));
    EXPECT_EQ(row(3), Texts({"3", "5", "", "ALL", "LCR"}));
    // The route typed in row 4 has moved up to row 3, so its old row shows the defaults again.
    EXPECT_EQ(row(4), Texts({"4", "", "", "ALL", "LCR"}));
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(RouteListTest, TheNoMatchRouteKeepsItsDestinationAndTheSecondTenantItsOwnNumbers)
{
    // Both tenants have an entry 0, so reading or deleting by entry number alone would mix them
    // up. The second tenant's routes leave a gap between entries 0 and 5.
    store({stored(0, 0, "1", 10, kEmptyPort), stored(0, 1, "2", 12, 15, 9), stored(199, 1, "", kNull, 13),
           stored(5, 1, "3", 2000, kNull)});
    openSheet(763, 1);
    // The ports are shown with the second tenant's numbers: 12 is 303 and 15 is 305.
    EXPECT_EQ(row(1), Texts({"1", "2", "", "303", "305"}));
    // Port 2000 has no station in the plan and shows as "Voice Mail"; the save must keep the
    // number 2000.
    EXPECT_EQ(row(6), Texts({"6", "3", "", "Voice Mail", "LCR"}));
    EXPECT_EQ(row(kLastRow), Texts({"200(No Match RT)", "", "", "ALL", "404"}));
    editThroughRules({{1, 4, "301"}});
    ASSERT_TRUE(save());
    // Entry 5 closes up to entry 1, while 199 stays in place with its destination. The value 9 in
    // the field without a column stays with entry 0, and the Null caller of 199 is saved as
    // -32768.
    EXPECT_EQ(records("SELECT * FROM 763 WHERE tenant_no = 1 ORDER BY entry_no"),
              std::vector<Texts>({route(0, 1, 9, "2", "", 12, 10), route(1, 1, 0, "3", "", 2000, kEmptyPort),
                                  route(199, 1, 0, "", "", kEmptyPort, 13)}));
    // The save for the second tenant must leave the first tenant's route as it was.
    EXPECT_EQ(records("SELECT * FROM 763 WHERE tenant_no = 0"),
              std::vector<Texts>({route(0, 0, 0, "1", "", 10, kEmptyPort)}));
}

TEST_F(RouteListTest, AStationNumberWithAnApostropheIsLookedUpSafely)
{
    setPlan({{10, kKeyset, "20'1"}});
    openSheet(763);
    editThroughRules({{1, 1, "9"}});
    // The first number exists in the plan and must be found despite its apostrophe. The second
    // holds a condition that is true for any record; compared as one plain text it matches no
    // station, so its port is stored as unset.
    edit({{1, 3, "20'1"}, {2, 1, "8"}, {2, 4, "1' OR '1' = '1"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT caller_port, dest_port FROM 763 WHERE entry_no < 2 ORDER BY entry_no"),
              std::vector<Texts>({{"10", "-32768"}, {"-32768", "-32768"}}));
}

TEST_F(EntryListSheetsTest, AHiddenRowOf765IsNotStored)
{
    openSheet(765);
    edit({{1, 1, "a"}, {2, 1, "b"}, {3, 1, "c"}});
    // A height of 0 hides the row. Its text "b" stays in the grid, but the save has to pass over
    // it and close the gap, so "c" becomes entry 1.
    grid().setRowHeight(2, 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 765 ORDER BY entry_no"), std::vector<Texts>({{"0", "a"}, {"1", "c"}}));
}

TEST_F(EntryListSheetsTest, An762SheetWithoutRecordsStores100InEveryEntry)
{
    openSheet(762);
    ASSERT_TRUE(save());
    std::vector<Texts> expected;
    // The number of entries is taken from the grid, so the test follows the size the sheet has and
    // still demands a record for each row.
    for (int entry = 0; entry < grid().Rows() - grid().FixedRows(); ++entry)
        expected.push_back({QString::number(entry), "0", "100"});
    EXPECT_EQ(records("SELECT * FROM 762 ORDER BY entry_no"), expected);
}

TEST_F(EntryListSheetsTest, AnEmpty7531TableIsAnEmptySheetAndStaysEmpty)
{
    // The answer is queued before the sheet opens, so a message about the empty table finds one
    // waiting during the fill.
    script_->answer(dialogs::OK);
    openSheet(7531);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
    ASSERT_TRUE(save());
    // Unlike 765, which keeps one empty entry for an emptied list, this table gets no placeholder
    // record.
    EXPECT_EQ(records("SELECT * FROM 7531"), std::vector<Texts>());
}

// The flags read the language of the sheet: the fill, the choice list and the save agree.
TEST_F(EntryListSheetsTest, InKoreanAnUnchangedFlagSheetKeepsEveryFlag)
{
    // Set before the sheet opens, because the fill writes the flag texts in this language.
    gnLanguage = 1;
    // Mask 6 sets bits 1 and 2, so columns 4 and 5 read yes and column 3 reads none; mask 1 is the
    // reverse for these three columns.
    store({{"7531", {{"first", 0}, {"second", 0}, {"mask", 6}}}, {"7531", {{"first", 1}, {"second", 1}, {"mask", 1}}}});
    openSheet(7531);
    const QString yes = LoadTitleString(294);
    const QString none = LoadTitleString(kTextNoCard);
    EXPECT_EQ(row(1), Texts({"1", "1", yes, none, yes, yes, none, none, none, none, none}));
    // The grid has to allow editing before the choice of a cell editor is tested.
    grid().setEditable(grid::flexEDKbdMouse);
    HeadlessEditedSheet sheet(window(), 7531);
    ChooseCellEditor(sheet, 1, 4);
    // Column 4 is a flag that is on, so it offers No and Yes in the language of the sheet.
    EXPECT_EQ(grid().ComboList(), LoadTitleString(295) + "|" + yes);
    ChooseCellEditor(sheet, 1, 3);
    EXPECT_EQ(grid().ComboList(), "") << "a flag the system keeps off offers no choice";
    ASSERT_TRUE(save());
    // Both masks come back unchanged. A save that compared the cells with texts of another
    // language would recognise no flag and store 0. Field 3 is 1 because both rows are enabled.
    EXPECT_EQ(records("SELECT * FROM 7531"),
              std::vector<Texts>({{"0", "0", "6", "1", "1", "6"}, {"1", "1", "1", "1", "1", "1"}}));
}

}  // namespace
