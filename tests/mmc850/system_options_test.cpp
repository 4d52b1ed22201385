// The system option sheet (MMC 860): what each row shows for a record and for an empty table,
// which rows the country, version and language leave in view, what the save stores, and the
// four feature flags, which follow only a save that has been committed.

#include "range_sheets.h"

#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <array>
#include <map>
#include <set>

namespace {

// Drives the option sheet in three stages: fill from the record of table 860, edit cells, save.
// The tests compare column 1 of the sheet, the record read back and four global flags with tables
// of cases. Rows count from 1 and fields from 0, so row n belongs to field n - 1: field 5 is row
// 6. The flags are globals shared with the shell code, so a test that checks them sets them before
// it opens the sheet.
constexpr int kOptionRows = 50;
using Flags = std::array<int, 4>;   // options 5, 25, 34 and 39

// The order must match the one in Flags, since expectations such as {-1, 0, 0, 0} compare by
// position.
Flags CurrentFlags()
{
    return {gbSystemOption5, gbSystemOption25, gbSystemOption34, gbSystemOption39};
}

// Gives a test a known starting state, so that a flag the save should change can be told from one
// it never touched.
void SetFlags(std::int16_t value)
{
    gbSystemOption5 = gbSystemOption25 = gbSystemOption34 = gbSystemOption39 = value;
}

// Column 1 of a record of unset fields (or of an empty table), with the given rows changed.
Texts UnsetOptions(const std::map<int, QString>& changed)
{
    // These are row numbers: field 5 is looked up here through row 6.
    const std::set<int> yesNoRows = {4, 6, 25, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 43, 45, 46, 47, 48, 49, 50};
    // The four empty texts belong to the number rows, whose unset fields show nothing.
    const std::map<int, QString> ownDefaults = {{3, "Pulse"}, {5, "24 Hours"}, {7, ""}, {8, ""}, {26, "50 Groups"},
                                                {40, "Business"}, {41, ""}, {42, ""}, {44, "Auto"}};
    Texts texts;
    for (int row = 1; row <= kOptionRows; ++row) {
        // The order decides: a case's own text wins over a row default, and that over the general
        // No or Disable.
        if (changed.count(row))
            texts << changed.at(row);
        else if (ownDefaults.count(row))
            texts << ownDefaults.at(row);
        else
            texts << (yesNoRows.count(row) ? "No" : "Disable");
    }
    return texts;
}

// The stored record of fields 0-63: 0 in every choice field unless changed, Null beyond field 49.
Texts StoredOptions(const std::map<int, QString>& changed)
{
    Texts fields;
    for (int field = 0; field < 64; ++field) {
        // Looking in the map first lets a case give a value beyond field 49 too, as field 55 = 9
        // does.
        if (changed.count(field))
            fields << changed.at(field);
        else
            fields << (field < kOptionRows ? "0" : "~");
    }
    return fields;
}

// Keyed by field. An unset field 43 shows Auto in row 44 and is stored as 2; the number fields 6,
// 7, 40 and 41 are stored as 255.
const std::map<int, QString> kUnchangedEmptySave = {{6, "255"}, {7, "255"}, {40, "255"}, {41, "255"}, {43, "2"}};

// The base map comes in by value, so the shared constant stays as it is. A field in both maps
// takes the value of the second: 6 goes from 255 to 12.
std::map<int, QString> With(std::map<int, QString> fields, const std::map<int, QString>& more)
{
    for (const auto& [field, value] : more)
        fields[field] = value;
    return fields;
}

// One pass through the sheet, in the order the test uses the members: stored, shown, edits, saved,
// flags.
struct OptionCase {
    const char* what;
    FieldValues stored;          // the record of table 860; none when empty
    // Keyed by row and compared before the edits are made.
    std::map<int, QString> shown;
    std::vector<CellEdit> edits;
    // Keyed by field, not by row as the texts shown are.
    std::map<int, QString> saved;
    Flags flags;
};

// GoogleTest finds this overload by the argument's type and puts the description into its messages
// in place of raw bytes.
void PrintTo(const OptionCase& c, std::ostream* out)
{
    *out << c.what;
}

// Must stay below kUnchangedEmptySave, which its initializers read at startup. The last case
// expects an emptied number to save 255, the number text "x" 0, an emptied list row 255, and
// "Bogus" in row 6 1, which also switches option 5 on.
const OptionCase kOptionCases[] = {
    {"an empty table shows each row's default and saves 0s, 2 in field 43 and 255 in the numbers", {}, {}, {},
     kUnchangedEmptySave, {0, 0, 0, 0}},
    {"field 5 = 1 shows Yes in row 6 and switches option 5 on", {{"option5", 1}, {"option6", 12}, {"option43", 255}},
     {{6, "Yes"}, {7, "12"}}, {}, With(kUnchangedEmptySave, {{5, "1"}, {6, "12"}}), {-1, 0, 0, 0}},
    {"field 39 = 2 shows item 32 and switches option 39 on; fields 25 and 34 = 1 switch theirs on",
     {{"option39", 2}, {"option25", 1}, {"option34", 1}, {"option43", 0}, {"option44", 1}},
     {{40, "Hospital"}, {26, "95 Groups"}, {35, "Yes"}, {44, "Decadic"}, {45, "Yes"}}, {},
     With(kUnchangedEmptySave, {{39, "2"}, {25, "1"}, {34, "1"}, {43, "0"}, {44, "1"}}), {0, -1, -1, -1}},
    {"field 39 = 1 leaves option 39 off; a field beyond the sheet's rows keeps its value",
     {{"option39", 1}, {"option55", 9}}, {{40, "Hotel"}}, {},
     With(kUnchangedEmptySave, {{39, "1"}, {55, "9"}}), {0, 0, 0, 0}},
    {"edited: a number, an emptied number, an emptied list row and an unknown option text",
     {{"option6", 7}, {"option40", 30}},
     {{7, "7"}, {41, "30"}}, {{7, 1, ""}, {8, 1, "40"}, {41, 1, "x"}, {45, 1, ""}, {6, 1, "Bogus"}, {3, 1, "Tone"}},
     With(kUnchangedEmptySave, {{2, "1"}, {5, "1"}, {7, "40"}, {40, "0"}, {44, "255"}}), {-1, 0, 0, 0}},
};

class SystemOptionsTest : public RangeSheetsTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(SystemOptionsTest, FillEditSaveAndFlags)
{
    const OptionCase& c = GetParam();
    // Without a record the table stays empty, and the save must then create the one record
    // expected below.
    if (!c.stored.empty())
        addRow(*gdbWork, "860", c.stored);
    // Options 25, 34 and 39 start on and option 5 off, so the cases show the save switching flags
    // both ways.
    SetFlags(-1);
    gbSystemOption5 = 0;
    openSheet(860);
    EXPECT_EQ(column(1), UnsetOptions(c.shown));
    edit(c.edits);
    ASSERT_TRUE(save());
    // One record is expected whether the save added it or changed it; choice fields that were Null
    // come back as 0.
    EXPECT_EQ(records("SELECT * FROM 860"), std::vector<Texts>{StoredOptions(c.saved)});
    EXPECT_EQ(CurrentFlags(), c.flags);
    EXPECT_TRUE(script_->prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Mmc860, SystemOptionsTest, ::testing::ValuesIn(kOptionCases));

struct VisibilityCase {
    int version;
    int country;
    int language;
    std::vector<int> hidden;   // besides the rows labelled Reserved
};

void PrintTo(const VisibilityCase& c, std::ostream* out)
{
    *out << "version " << c.version << ", country " << c.country << ", language " << c.language;
}

// These nine rows are expected hidden in each case, so the cases list just what their settings
// add.
const std::vector<int> kReservedRows = {19, 20, 21, 22, 23, 24, 30, 31, 32};

// Neighbouring cases isolate one setting: language 10 brings row 44 back, country 1 hides row 35
// as well, and version 110 hides rows 43 and 44 that version 101 shows.
const VisibilityCase kVisibilityCases[] = {
    {175, 2, 0, {34, 36, 38, 39, 43, 44, 45, 46, 47, 48, 49, 50}},
    {175, 2, 10, {34, 36, 38, 39, 43, 45, 46, 47, 48, 49, 50}},
    {175, 1, 0, {34, 35, 36, 38, 39, 43, 44, 45, 46, 47, 48, 49, 50}},
    {101, 0, 0, {34, 35}},
    {110, 0, 0, {34, 35, 43, 44}},
    {104, 2, 0, {34, 36, 37, 38, 39}},
};

class OptionRowsInViewTest : public RangeSheetsTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(OptionRowsInViewTest, FollowCountryVersionAndLanguage)
{
    const VisibilityCase& c = GetParam();
    // Set before the sheet opens, because the rows in view are settled by then.
    gnDbVersion = std::int16_t(c.version);
    gnCountry = std::uint8_t(c.country);
    gnLanguage = std::uint8_t(c.language);
    openSheet(860);
    // The set merges both lists in ascending order, the order in which the hidden rows are
    // compared.
    std::set<int> hidden(kReservedRows.begin(), kReservedRows.end());
    hidden.insert(c.hidden.begin(), c.hidden.end());
    EXPECT_EQ(hiddenRows(), std::vector<int>(hidden.begin(), hidden.end()));
    if (c.version >= 110) {
        for (const int row : {37, 41, 42})
            EXPECT_EQ(grid().RowHeight(row), 350) << "row " << row;
    }
    EXPECT_TRUE(script_->prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Mmc860, OptionRowsInViewTest, ::testing::ValuesIn(kVisibilityCases));

// A save that cannot finish stores nothing and leaves the flags as they were, though a flag's
// row came before the failing one.
struct FailingCase {
    const char* what;
    CellEdit failing;
};

void PrintTo(const FailingCase& c, std::ostream* out)
{
    *out << c.what;
}

// Row 36 comes after the flag rows 6 and 35, row 3 before both, so the failure is tried on either
// side of them.
const FailingCase kFailingCases[] = {
    {"a choice below its row's offset in a byte field", {36, 1, "Disable"}},
    {"a choice below its row's offset in a 16-bit field", {3, 1, "Disable"}},
    {"a choice above 255 in a byte field", {36, 1, "Far Beyond"}},
};

class FailedOptionSaveTest : public RangeSheetsTest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(FailedOptionSaveTest, KeepsRecordAndFlags)
{
    // Gives "Far Beyond" the id 300, more than a byte field can hold; the text must exist before
    // the edit names it.
    addRow(*gdbSheetInfo, "item_select",
           {{"mmc_no", 860}, {"text_id", 300}, {"english", "Far Beyond"}, {"country", allCountries()},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    addRow(*gdbWork, "860", {{"option34", 0}, {"option5", 0}});
    const std::vector<Texts> before = records("SELECT * FROM 860");
    SetFlags(0);
    openSheet(860);
    // The first two edits would turn options 34 and 5 on if the save were committed.
    edit({{35, 1, "Yes"}, {6, 1, "Yes"}, GetParam().failing});
    // The answer is scripted ahead, since the failure message comes up inside save().
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    EXPECT_EQ(records("SELECT * FROM 860"), before);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(CurrentFlags(), (Flags{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Mmc860, FailedOptionSaveTest, ::testing::ValuesIn(kFailingCases));

}  // namespace
