// The list sheets of MMC 831-833, 838 and 8391 over the built definitions: rows made from the
// gateway cards of table 806, tables chosen by direction or number, entries renumbered on save,
// addresses that an emptied cell leaves without a value, and the two texts of item 2 kept whole.

#include "item_sheets_fixture.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

namespace {

// Without a WHERE these serve for counts and for the first record found. expectSaved reads just
// that one, so a case that means another record adds a condition.
const QString k831 = QStringLiteral("SELECT * FROM 831");
const QString k838 = QStringLiteral("SELECT * FROM 838");
const QString k8391 = QStringLiteral("SELECT * FROM 8391");

// Puts blanks only between the values, so the result can be appended to a run: Repeated("32", 3)
// gives "32 32 32".
QString Repeated(const QString& value, int times)
{
    QStringList values;
    for (int i = 0; i < times; ++i)
        values << value;
    return values.join(u' ');
}

// A cell of any column after the fill.
struct GridCell {
    // Rows are grid rows, fixed ones included: with 16 data rows below one heading row, the last
    // is row 16.
    int row;
    int col;
    QString text;
};

struct ListCase {
    const char* what;
    int mmc;
    // What openSheet selects: the direction for 832 (0 Out, 1 In), the table number for 833.
    int group;
    std::vector<PositionalRecord> stored;
    int rows;                          // data rows after the fill
    std::vector<GridCell> shown;
    std::vector<CellEdit> edits;
    std::vector<ExpectedRecord> saved;
    // Finds records left over or added by mistake, which the comparison of single records in saved
    // would miss.
    std::vector<std::pair<QString, int>> counts = {};
    int prompts = 0;                   // messages the fill shows (answered OK)
};

// GoogleTest calls this to print the parameter, so a failure names the case by its description.
void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.what;
}

class ListSheetTest : public ItemSheetsTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListSheetTest, FillEditSave)
{
    const ListCase& c = GetParam();
    // Answers are queued before the sheet opens, because the messages come up during the fill.
    for (int i = 0; i < c.prompts; ++i)
        script_->answer(dialogs::OK);
    storeRecords(c.stored);
    openSheet(c.mmc, 0, c.group);
    EXPECT_EQ(grid().Rows() - grid().FixedRows(), c.rows);
    for (const GridCell& cell : c.shown)
        EXPECT_EQ(grid().TextMatrix(cell.row, cell.col), cell.text) << "row " << cell.row << ", column " << cell.col;
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    expectSaved(c.saved);
    for (const auto& [query, count] : c.counts)
        EXPECT_EQ(countOf(query), count) << query.toStdString();
    // Checked at the very end, so a message from the edits or the save also breaks the count.
    EXPECT_EQ(int(script_->prompts().size()), c.prompts);
}

// GoogleTest takes only letters, digits and underscores in these names, so the number and index
// are used, not the description. Inserting a case renames those after it.
std::string ListCaseName(const ::testing::TestParamInfo<ListCase>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

// Cabinet 0, slot 3, card 44: a gateway card, which gives 831 a row. The cases expect the same of
// card 43.
const PositionalRecord kVoipCard = {"806", {{0, "0 3 44"}}};
// Card 45 gives no row, and a record of 831 for its slot is removed by the save.
const PositionalRecord kOtherCard = {"806", {{0, "0 4 45"}}};

// Fields 0 and 1 are the card's cabinet and slot. Column 2 is the address in fields 2 to 5, column
// 3 fields 6 to 9, and columns 5 to 8 are fields 14 to 17. The version byte holds one number in
// each half: 37 is 0x25, shown as V2.5, and 26 is 0x1A, V1.10. The port in fields 22 and 23 has
// its high byte first: 19 * 256 + 136 = 5000. An empty port is saved as 255 255, as is the stored
// 0 255.
const ListCase kCases831[] = {
    {"no gateway card: no row (the sheet is empty) and the save empties the table", 831, 0,
     {kOtherCard, {"831", {{0, "0 4 10 0 0 1"}}}},
     0, {}, {}, {},
     {{k831, 0}}, 1},

    {"a card without a record: the first codes, empty cells; stored as addresses 0, version and port unset", 831, 0,
     {kVoipCard},
     1,
     {{1, 0, "1"}, {1, 1, "4"}, {1, 2, ""}, {1, 5, "H.323"}, {1, 6, ""}, {1, 7, "G.711 A-law"}, {1, 8, "Off"}, {1, 10, ""}},
     {},
     {{k831, {{0, "0 3 0 0 0 0 0 0 0 0 0 0 0 0 0 255 0 0 0 0 0 0 255 255"}}}},
     {{k831, 1}}},

    {"stored settings show and save back; V1.10 stays 0x1A; a record of a card gone is dropped", 831, 0,
     {kVoipCard, {"806", {{0, "1 2 43"}}}, kOtherCard,
      {"831", {{0, "0 3 10 0 1 20 255 255 255 0 10 0 1 1 1 37 2 1 10 0 1 2 19 136"}}},
      {"831", {{0, "1 2"}, {15, "26"}, {22, "0 255"}}},
      {"831", {{0, "0 4 1 1 1 1"}}}},
     2,
     {{1, 2, "10.0.1.20"}, {1, 5, "SIP"}, {1, 6, "V2.5"}, {1, 7, "G.729"}, {1, 8, "On"}, {1, 9, "10.0.1.2"},
      {1, 10, "5000"}, {2, 0, "2"}, {2, 1, "3"}, {2, 6, "V1.10"}, {2, 10, ""}},
     {},
     {{k831, {{0, "0 3 10 0 1 20 255 255 255 0 10 0 1 1 1 37 2 1 10 0 1 2 19 136"}}},
      {QStringLiteral("SELECT * FROM 831 WHERE cabinet_no = 1"), {{0, "1 2"}, {14, "0 26"}, {22, "255 255"}}}},
     {{k831, 2}}},

    {"edited versions and port; texts not in the lists store 255, 235 and 245", 831, 0,
     {kVoipCard},
     1, {},
     {{1, 6, "V1.10"}, {1, 10, "5000"}, {1, 5, "Bogus"}, {1, 7, "Bogus"}, {1, 8, "Bogus"}, {1, 3, "255.255.0.0"}},
     {{k831, {{6, "255 255 0 0"}, {14, "255 26 235 245"}, {22, "19 136"}}}}},
};

const QString kOut = QStringLiteral("SELECT * FROM 832 WHERE in_out = 0");
const QString kInTable2 = QStringLiteral("SELECT * FROM 832 WHERE in_out = 1 AND table_no = 2");
const QString kOutTable2 = QStringLiteral("SELECT * FROM 832 WHERE in_out = 0 AND table_no = 2");

// Row n shows table n - 1, and columns 1 to 8 are fields 2 to 9. In a number field 255 means unset
// and shows as an empty cell, and emptying a cell stores 255 again; empty texts are stored as
// empty text. In the second case the ten rows of In plus the kept Out record make 11.
const ListCase kCases832[] = {
    {"an empty table, Out: empty cells and the first codec; each row saves a record of unset numbers", 832, 0, {},
     10,
     {{1, 0, "0"}, {1, 1, ""}, {1, 3, ""}, {1, 8, "G.711 A-law"}, {10, 0, "9"}},
     {},
     {{kOut, {{0, "0 0 \"\" \"\" 255 255 255 255 255 0"}}}},
     {{kOut, 10}, {QStringLiteral("SELECT * FROM 832"), 10}}},

    {"In: the hidden columns are still saved; the other direction's record is kept", 832, 1,
     {{"832", {{0, "2 1 Branch 9 255 0 255 255 255 3"}}}, {"832", {{0, "2 0 KEEP 1 1 1 1 1 1 1"}}}},
     10,
     {{3, 1, "Branch"}, {3, 2, "9"}, {3, 3, ""}, {3, 4, "0"}, {3, 8, "G.723.1"}},
     {{3, 5, "7"}, {3, 1, "Branch2"}, {3, 4, ""}},
     {{kInTable2, {{0, "2 1 Branch2 9 255 255 7 255 255 3"}}}, {kOutTable2, {{0, "2 0 KEEP 1 1 1 1 1 1 1"}}}},
     {{QStringLiteral("SELECT * FROM 832"), 11}}},

    {"a codec not in the list stores 255", 832, 0, {}, 10, {},
     {{1, 8, "Bogus"}},
     {{QStringLiteral("SELECT * FROM 832 WHERE table_no = 0"), {{9, "255"}}}}},
};

const QString kTable5 = QStringLiteral("SELECT * FROM 833 WHERE table_no = 5");

// Row n starts as entry n - 1, and columns 1 to 6 are fields 2 to 7. In the first case row 3 shows
// the stored entry 2, so its unedited column 5 keeps 1 and the save writes 6 7 8 9 1 10 as entry
// 1. Row 2 lacks column 3 and row 4 has only column 6, so neither is stored. An empty column 5 or
// 6 does not make a row incomplete: it is saved as 0.
const ListCase kCases833[] = {
    {"complete rows 1 and 3 become entries 0 and 1; other tables and entries beyond the rows stay", 833, 5,
     {{"833", {{0, "7 0 1 1 1 1 1 1"}}}, {"833", {{0, "5 2 1 1 1 1 1 1"}}}, {"833", {{0, "5 20 2 2 2 2 2 2"}}}},
     16,
     {{1, 0, "0"}, {1, 1, ""}},
     {{1, 1, "1"}, {1, 2, "2"}, {1, 3, "3"}, {1, 4, "4"}, {1, 5, "5"},
      {2, 1, "9"}, {2, 2, "9"}, {2, 4, "9"},
      {3, 1, "6"}, {3, 2, "7"}, {3, 3, "8"}, {3, 4, "9"}, {3, 6, "10"},
      {4, 6, "1"}},
     {{kTable5 + " AND entry_no = 0", {{0, "5 0 1 2 3 4 5 0"}}}, {kTable5 + " AND entry_no = 1", {{0, "5 1 6 7 8 9 1 10"}}},
      {QStringLiteral("SELECT * FROM 833 WHERE table_no = 7"), {{0, "7 0 1 1 1 1 1 1"}}},
      {kTable5 + " AND entry_no = 20", {{0, "5 20 2 2 2 2 2 2"}}}},
     {{kTable5, 3}, {QStringLiteral("SELECT * FROM 833"), 4}}},

    {"stored entries show their numbers, a Null field an empty cell", 833, 0,
     {{"833", {{0, "0 1 10 20 30 255 ~ 0"}}}},
     16,
     {{2, 0, "1"}, {2, 1, "10"}, {2, 4, "255"}, {2, 5, ""}, {2, 6, "0"}},
     {},
     {{QStringLiteral("SELECT * FROM 833 WHERE table_no = 0"), {{0, "0 0 10 20 30 255 0 0"}}}},
     {{QStringLiteral("SELECT * FROM 833"), 1}}},
};

// Records are placed by entry number, not by storage order: entry 2 is stored first yet shows in
// row 3. Field 1 has no column in these checks but must survive, as the 7 does. The address is in
// fields 2 to 5; one Null octet empties the whole cell, and an empty cell is saved as four Nulls,
// not zeros.
const ListCase kCases838[] = {
    {"an empty table: numbered rows without addresses, each saved as an entry without address", 838, 0, {},
     16,
     {{1, 0, "1"}, {1, 1, ""}, {16, 0, "16"}},
     {},
     {{k838, {{0, "0 0 ~ ~ ~ ~"}}}, {k838 + " WHERE entry = 15", {{0, "15 0 ~ ~ ~ ~"}}}},
     {{k838, 16}}},

    {"10.0.0.254 round-trips, a Null octet shows empty, an emptied cell leaves no address", 838, 0,
     {{"838", {{0, "2 7 10 0 0 254"}}}, {"838", {{0, "1 0 10 ~ 0 1"}}}, {"838", {{0, "0 0 1 2 3 4"}}}},
     16,
     {{3, 1, "10.0.0.254"}, {2, 1, ""}, {1, 1, "1.2.3.4"}},
     {{1, 1, ""}, {4, 1, "192.168.1.5"}},
     {{k838 + " WHERE entry = 2", {{0, "2 7 10 0 0 254"}}}, {k838 + " WHERE entry = 0", {{2, "~ ~ ~ ~"}}},
      {k838 + " WHERE entry = 3", {{2, "192 168 1 5"}}}},
     {{k838, 16}}},
};

const QString kTextsOf0 = QStringLiteral("SELECT * FROM 8391 WHERE item_no = 2 AND table_no = 0");

// Each text is 32 character codes, the first in fields 2 to 33 and the second in 34 to 65, and the
// save pads with blanks (32). Twenty letters thus need 12 blanks, "second" needs 26, and an empty
// row 64. The stored 88 0 89 255 shows as "X Y" and is saved as 88 32 89 and 29 blanks. Row n is
// table n - 1, so table 5 shows in row 6.
const ListCase kCases8391[] = {
    {"a text of 20 characters is shown whole and saved whole; 0 inside shows a blank", 8391, 0,
     {{"8391", {{0, "0 2 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84"}, {34, "88 0 89 255"}}}},
     16,
     {{1, 0, "1"}, {1, 1, "ABCDEFGHIJKLMNOPQRST"}, {1, 2, "X Y"}, {2, 1, ""}},
     {},
     {{kTextsOf0, {{2, "65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 " + Repeated("32", 12)},
                   {34, "88 32 89 " + Repeated("32", 29)}}}},
     {{k8391, 16}}},

    {"every row stores a record of item 2; a record of another item survives", 8391, 0,
     {{"8391", {{0, "0 1 65"}}}, {"8391", {{0, "5 2 66"}}}},
     16,
     {{6, 1, "B"}},
     {{2, 2, "second"}},
     {{QStringLiteral("SELECT * FROM 8391 WHERE item_no = 1"), {{0, "0 1 65"}}},
      {QStringLiteral("SELECT * FROM 8391 WHERE item_no = 2 AND table_no = 1"),
       {{2, Repeated("32", 32)}, {34, "115 101 99 111 110 100 " + Repeated("32", 26)}}},
      {QStringLiteral("SELECT * FROM 8391 WHERE item_no = 2 AND table_no = 15"), {{0, "15 2 " + Repeated("32", 64)}}}},
     {{k8391, 17}, {QStringLiteral("SELECT * FROM 8391 WHERE item_no = 2"), 16}}},
};

// Case indexes start at 0 in each suite, so the prefix and the MMC number tell the suites apart.
INSTANTIATE_TEST_SUITE_P(Mmc831, ListSheetTest, ::testing::ValuesIn(kCases831), ListCaseName);
INSTANTIATE_TEST_SUITE_P(Mmc832, ListSheetTest, ::testing::ValuesIn(kCases832), ListCaseName);
INSTANTIATE_TEST_SUITE_P(Mmc833, ListSheetTest, ::testing::ValuesIn(kCases833), ListCaseName);
INSTANTIATE_TEST_SUITE_P(Mmc838, ListSheetTest, ::testing::ValuesIn(kCases838), ListCaseName);
INSTANTIATE_TEST_SUITE_P(Mmc8391, ListSheetTest, ::testing::ValuesIn(kCases8391), ListCaseName);

// Saved twice, a long text of 8391 keeps every character.
TEST_F(ItemSheetsTest, ALongTextOf8391SurvivesTwoSaves)
{
    openSheet(8391);
    edit({{1, 1, "ABCDEFGHIJKLMNOPQRST"}});
    ASSERT_TRUE(save());
    // The second save writes what the fill showed, so a text cut short by either one would be
    // missing characters at the last opening.
    openSheet(8391);
    ASSERT_TRUE(save());
    openSheet(8391);
    EXPECT_EQ(grid().TextMatrix(1, 1), "ABCDEFGHIJKLMNOPQRST");
}

// Direction Out shows columns 5, 7 and 8 and hides 6; In hides 5 to 8.
TEST_F(ItemSheetsTest, TheColumnsOf832FollowTheDirection)
{
    // The four flags stand for columns 5 to 8 in order; a column of width 0 counts as hidden.
    const std::pair<int, std::vector<bool>> directions[] = {{0, {true, false, true, true}}, {1, {false, false, false, false}}};
    for (const auto& [direction, shown] : directions) {
        openSheet(832, 0, direction);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(grid().ColWidth(5 + i) > 0, shown[i]) << "direction " << direction << ", column " << 5 + i;
    }
}

// A card version whose number does not fit half a byte fails the save: nothing is stored and
// the user is told.
TEST_F(ItemSheetsTest, ACardVersionAboveFifteenFailsTheSaveOf831)
{
    // Field 15 starts as 37, which is V2.5, so a value written by a failed save would be noticed.
    storeRecords({kVoipCard, {"831", {{0, "0 3"}, {15, "37"}}}});
    openSheet(831);
    // The first number is too large for its half byte, then the second one is, and the last text
    // has no second number at all.
    for (const QString& version : {QStringLiteral("V16.1"), QStringLiteral("V1.16"), QStringLiteral("V2")}) {
        SCOPED_TRACE(version.toStdString());
        // The sheet stays open between passes, so each text replaces the one just refused.
        edit({{1, 6, version}});
        script_->answer(dialogs::OK);
        EXPECT_FALSE(save());
        EXPECT_EQ(script_->prompts().size(), 1u);
        script_.reset();   // the next script takes over only once this one is gone
        // A fresh script starts with no prompts, which keeps the expected count at one in every
        // pass.
        script_ = std::make_unique<dialogs::Script>();
        EXPECT_EQ(fieldsOf(k831, {15, "37"}), QStringList({"37"}));
    }
}

}  // namespace
