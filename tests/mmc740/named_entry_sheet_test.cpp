// The named entries of MMC 759: destinations shown as the tenant's station numbers (a group's
// as the number of its port), names renumbered from 0 by the save, codes with and without
// their offsets, and the lookups of typed station numbers.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <gtest/gtest.h>

namespace {

// Checks how sheet 759 turns records into cells and back, with a fixed numbering plan to look
// station numbers up in. The case table runs through one parameterised test: store, open for a
// tenant, compare the first rows, type, set, save, compare the records. Further tests save and
// open again, to show what a second fill makes of the first save. A row has 18 cells: its number,
// the name, six pairs of kind and destination, and four codes. The helpers build such rows and the
// matching records, whose fields come in another order: destinations first, then kinds.
constexpr int kNamedEntries = 759;
constexpr int kStationGroup = 206;

// Keysets 201-203 (tenant 2: 301 and 303), a number holding an apostrophe, a port without a
// number and one with an empty number, and station groups 5 (port 353) and 12 (port 360).
const std::vector<PlanRow> kPlan = {
    {10, kKeyset, "201", "301"}, {11, kKeyset, "202"},      {12, kKeyset, "203", "303"},
    {20, kKeyset, "2'1"},        {21, kKeyset, db::Value()}, {30, kKeyset, ""},
    {353, kStationGroup, "605", "705"}, {360, kStationGroup, "612"},
};

const db::Value kNull;

// A shown row: its number, the name, the twelve kind and destination cells, the four codes.
Texts Shown(int row, const QString& name, const Texts& destinations, const Texts& codes)
{
    return Texts{QString::number(row), name} + destinations + codes;
}

// Six pairs of a kind and an empty destination, twelve cells in all. A case with its first two
// pairs filled takes the rest with mid(4).
Texts NoDestinations()
{
    Texts cells;
    for (int k = 0; k < 6; ++k)
        cells << "None" << "";
    return cells;
}

// A row without a record.
Texts Missing(int row)
{
    Texts cells{QString::number(row)};
    // Columns 1 to 13 are the name and the six pairs. Even the kinds are blank here, which sets a
    // row without a record apart from a stored one, whose unset kinds show "None".
    for (int col = 1; col <= 13; ++col)
        cells << "";
    return cells << "No" << "No" << "No" << "No";
}

// A stored record: entry, name, six destinations, six kinds, four codes.
Texts Entry(int entry, const QString& name, const Texts& destinations, const Texts& kinds, const Texts& codes)
{
    return Texts{QString::number(entry), name} + destinations + kinds + codes;
}

// -32768 is stored for a destination without a port; 0 would not do, as it could be a port number.
const Texts kNoPorts{"-32768", "-32768", "-32768", "-32768", "-32768", "-32768"};
const Texts kNoKinds{"0", "0", "0", "0", "0", "0"};

// The callers pass six destinations, six kinds and four codes. The vectors are indexed without a
// check, so a shorter one must not be given.
FieldValues StoredEntry(int entry, const QString& name, std::vector<db::Value> destinations,
                        std::vector<db::Value> kinds, std::vector<db::Value> codes)
{
    FieldValues fields{{"entry_no", entry}, {"name", name}};
    for (int k = 0; k < 6; ++k) {
        // Field names carry the running number of the field: k = 0 fills dest2 and kind8, k = 5
        // fills dest7 and kind13. The codes follow as code14 to code17.
        fields.push_back({"dest" + QString::number(k + 2), destinations[std::size_t(k)]});
        fields.push_back({"kind" + QString::number(k + 8), kinds[std::size_t(k)]});
    }
    for (int c = 0; c < 4; ++c)
        fields.push_back({"code" + QString::number(c + 14), codes[std::size_t(c)]});
    return fields;
}

struct NamedEntryCase {
    const char* what;
    // 0 is the first tenant, 1 the second, whose numbers come from the last column of the plan.
    int tenant;
    std::vector<StoredRecord> stored;
    // May be shorter than the sheet or empty; only the rows given are compared.
    std::vector<Texts> firstRows;   // the first rows after the fill
    std::vector<CellEdit> typed;    // through the editing rules
    std::vector<CellEdit> set;      // texts the keys could not type, set as they stand
    std::vector<Texts> saved;       // SELECT * FROM 759 ORDER BY entry_no
};

void PrintTo(const NamedEntryCase& c, std::ostream* out)
{
    *out << c.what;
}

// A group is stored by its own number, not its port: "612" is port 360 but stores 12 with kind 2,
// while station "203" stores 12 with kind 1, so only the kind tells them apart. In column 14 "No"
// is code 10 and "Mode 1" is 0; in columns 15 to 17 "No" is 0 and "Yes" 1. Unknown texts give 255
// in column 14, 255 - 10 = 245 in column 15 and 255 - 30 = 225 for a kind.
const NamedEntryCase kCases[] = {
    {"names A, blank and C store entries 0 and 1; rows without a record store code 10 and no", 0, {},
     {Missing(1), Missing(2), Missing(3)}, {}, {{1, 1, "A"}, {3, 1, " C "}},
     {Entry(0, "A", kNoPorts, kNoKinds, {"10", "0", "0", "0"}), Entry(1, "C", kNoPorts, kNoKinds, {"10", "0", "0", "0"})}},

    {"no name at all stores one empty entry", 0,
     {{"759", StoredEntry(0, "Old", {10, 11, 12, 10, 11, 12}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1})}},
     {}, {}, {{1, 1, ""}},
     {Entry(0, "", kNoPorts, kNoKinds, {"0", "0", "0", "0"})}},

    {"stations and groups shown by the tenant's numbers; an unknown or unnumbered port shows empty", 0,
     {{"759", StoredEntry(0, " Front ", {10, 5, -32768, 99, kNull, 21}, {1, 2, 0, 1, kNull, 1}, {2, 1, 255, 0})}},
     {Shown(1, "Front", {"Station", "201", "Group", "605", "None", "", "Station", "", "None", "", "Station", ""},
            {"Mode 3", "Yes", "No", "No"}),
      Missing(2)},
     {}, {},
     {Entry(0, "Front", {"10", "5", "-32768", "-32768", "-32768", "-32768"}, {"1", "2", "0", "1", "0", "1"},
            {"2", "1", "0", "0"})}},

    {"a typed group number stores the group, a typed station its port; the rule sets the kind", 0, {},
     {Missing(1)}, {{1, 1, "Sales"}, {1, 3, "612"}, {1, 5, "203"}, {1, 14, "Mode 2"}, {1, 16, "Yes"}}, {},
     {Entry(0, "Sales", {"12", "12", "-32768", "-32768", "-32768", "-32768"}, {"2", "1", "0", "0", "0", "0"},
            {"1", "0", "1", "0"})}},

    {"the second tenant shows and finds the numbers of tenant2_no", 1,
     {{"759", StoredEntry(0, "Night", {10, 5, kNull, kNull, kNull, kNull}, {1, 2, 0, 0, 0, 0}, {0, 0, 0, 0})}},
     {Shown(1, "Night", Texts{"Station", "301", "Group", "705"} + NoDestinations().mid(4), {"Mode 1", "No", "No", "No"})},
     {{1, 7, "303"}}, {},
     {Entry(0, "Night", {"10", "5", "12", "-32768", "-32768", "-32768"}, {"1", "2", "1", "0", "0", "0"},
            {"0", "0", "0", "0"})}},

    {"a station number holding an apostrophe is found", 0, {}, {},
     {}, {{1, 1, "Q"}, {1, 2, "Station"}, {1, 3, "2'1"}},
     {Entry(0, "Q", {"20", "-32768", "-32768", "-32768", "-32768", "-32768"}, {"1", "0", "0", "0", "0", "0"},
            {"10", "0", "0", "0"})}},

    {"an empty destination is no port, though a port of the plan has an empty number", 0, {}, {},
     {}, {{1, 1, "Q"}, {1, 2, "Station"}, {1, 3, ""}, {1, 4, "Group"}, {1, 5, "999"}},
     {Entry(0, "Q", kNoPorts, {"1", "2", "0", "0", "0", "0"}, {"10", "0", "0", "0"})}},

    {"texts not in the list store 225, 255 and 245; a destination of another kind is no port", 0, {}, {},
     {}, {{1, 1, "Q"}, {1, 2, "Other"}, {1, 3, "201"}, {1, 14, "Other"}, {1, 15, "Other"}, {1, 17, "Yes"}},
     {Entry(0, "Q", kNoPorts, {"225", "0", "0", "0", "0", "0"}, {"255", "245", "0", "1"})}},
};

class NamedEntrySheetTest : public EditedSheetsTest, public ::testing::WithParamInterface<NamedEntryCase> {
protected:
    void SetUp() override
    {
        // The base class has to be set up first; the plan then stands before a test opens the
        // sheet, which needs it to show station numbers.
        EditedSheetsTest::SetUp();
        setPlan(kPlan);
    }
};

TEST_P(NamedEntrySheetTest, FillEditSave)
{
    const NamedEntryCase& c = GetParam();
    store(c.stored);
    openSheet(kNamedEntries, c.tenant);
    for (std::size_t i = 0; i < c.firstRows.size(); ++i)
        EXPECT_EQ(row(int(i) + 1), c.firstRows[i]) << "row " << i + 1;
    // Typed edits come before the set ones, so a set text stands as the last word when both name
    // the same cell.
    editThroughRules(c.typed);
    edit(c.set);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 759 ORDER BY entry_no"), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Mmc759, NamedEntrySheetTest, ::testing::ValuesIn(kCases));

using NamedEntryReloadTest = NamedEntrySheetTest;

// Runs under the alias because googletest does not allow TEST_F and TEST_P in one suite. There is
// no parameter here, so GetParam must not be called.
TEST_F(NamedEntryReloadTest, SavedNamesComeBackInTheFirstRowsWithoutGaps)
{
    openSheet(kNamedEntries);
    edit({{1, 1, "A"}, {3, 1, "C"}});
    ASSERT_TRUE(save());
    openSheet(kNamedEntries);
    const Texts unset = Texts{"None", "", "None", "", "None", "", "None", "", "None", "", "None", ""};
    EXPECT_EQ(row(1), Shown(1, "A", unset, {"No", "No", "No", "No"}));
    // "C" was entered in row 3 but saved as entry 1, and entry n fills row n + 1, so it returns in
    // row 2.
    EXPECT_EQ(row(2), Shown(2, "C", unset, {"No", "No", "No", "No"}));
    EXPECT_EQ(row(3), Missing(3));
}

TEST_F(NamedEntryReloadTest, TheEmptyEntryShowsItsCodesInRow1)
{
    openSheet(kNamedEntries);
    ASSERT_TRUE(save());
    openSheet(kNamedEntries);
    // "Mode 1" and not "No": the nameless entry is saved with 0 in all its codes, whereas a named
    // row left untouched stores 10 in the first one.
    EXPECT_EQ(row(1), Shown(1, "", NoDestinations(), {"Mode 1", "No", "No", "No"}));
    EXPECT_EQ(row(2), Missing(2));
}

TEST_F(NamedEntryReloadTest, NoStoresNothingSetInEveryLanguage)
{
    const std::uint8_t language = gnLanguage;
    for (const int index : {0, 1, 7, 8, 10}) {
        SCOPED_TRACE(index);
        gnLanguage = std::uint8_t(index);
        // Texts cached for the previous language would otherwise still be used when the sheet is
        // opened.
        ClearTitleCache();
        openSheet(kNamedEntries);
        // Three ways to say no: the English word, the same with blanks around it, and the text
        // that row 2, which has no record, shows in the current language. Each has to store 0.
        edit({{1, 1, "A"}, {1, 15, "No"}, {1, 16, " No "}, {1, 17, grid().TextMatrix(2, 17)}});
        ASSERT_TRUE(save());
        // One record in every round, as the save writes entry 0 anew and does not add to the
        // records of the round before.
        EXPECT_EQ(records("SELECT code15, code16, code17 FROM 759"), std::vector<Texts>({{"0", "0", "0"}}));
    }
    gnLanguage = language;
    ClearTitleCache();
}

}  // namespace
