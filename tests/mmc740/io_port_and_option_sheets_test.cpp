// The I/O ports (804) and the numbered options (805): filled from stored records and from
// none, edited through the sheet window's editing rules, saved, and the records compared.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

// Takes two sheets through fill, edit and save, then compares the stored records as text. For 804
// one parameterised test walks a table of cases: records are stored, the sheet is opened, its
// cells are compared, edits go in, and a query reads back what the save wrote. For 805 separate
// tests take the same path over a single record, where row r holds field value(r - 1). Records
// must be stored, and language and country set, before the sheet is opened, because the cells are
// compared straight after that.
const db::Value kNull;

// A sheet's cells after the fill, the edits, and the records of the query after the save.
struct SheetTrip {
    const char* what;
    int mmc;
    // Left empty, the sheet opens without a record and has to fill its rows from defaults.
    std::vector<StoredRecord> stored;
    std::vector<CellEdit> shown;    // cells expected after the fill
    std::vector<CellEdit> edits;    // through the editing rules
    // A query returning several records needs ORDER BY, because its result is compared with saved
    // in order, record by record.
    QString query;
    std::vector<Texts> saved;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SheetTrip; a failing case is then reported by its description.
void PrintTo(const SheetTrip& c, std::ostream* out)
{
    *out << c.what;
}

class IoPortAndOptionSheetsTest : public EditedSheetsTest {
protected:
    void expectCells(const std::vector<CellEdit>& cells)
    {
        for (const CellEdit& cell : cells)
            EXPECT_EQ(grid().TextMatrix(cell.row, cell.col), cell.text) << "row " << cell.row << ", column " << cell.col;
    }
    // The fields of the one record of table 805, by field position.
    static Texts optionFields(std::initializer_list<int> positions)
    {
        const std::vector<Texts> all = records("SELECT * FROM 805");
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Execution goes on after a failure, so the loop below must cope with an
        // empty result.
        EXPECT_EQ(all.size(), 1u);
        Texts picked;
        for (const int position : positions)
            picked << (all.empty() ? QString() : all.front().at(position));
        return picked;
    }
};

class SheetTripTest : public IoPortAndOptionSheetsTest, public ::testing::WithParamInterface<SheetTrip> {};

// Row r of 804 is ioport r - 1. Codes less their column's offset: parity 40, speed 43, data
// bits 55, stop bits 59, flow control 70.
const Texts kPort1Defaults = {"1", "PC LINK", "NONE", "9600", "8 BIT", "1 STOP", "66", "NO FLOW", "0"};
const Texts kPort2Defaults = {"2", "SMDR", "EVEN", "1200", "7 BIT", "2 STOP", "60", "XON/XOFF", "300"};
// Differs from the saved defaults of port 1 only in the use: 0 is NOT USED, where PC LINK stores
// 1. The 5 stands for 9600 and the 3 for 8 BIT.
const Texts kUnusedPortRecord = {"0", "0", "5", "3", "0", "66", "0", "0"};   // fields 1-8, no ioport

// The position of a text is its column, so a short list checks the leading columns only:
// RowCells(5, {"5", "NOT USED"}) covers columns 0 and 1 of row 5.
std::vector<CellEdit> RowCells(int row, const Texts& texts)
{
    std::vector<CellEdit> cells;
    for (int col = 0; col < texts.size(); ++col)
        cells.push_back({row, col, texts[col]});
    return cells;
}

std::vector<CellEdit> Join(std::vector<CellEdit> a, const std::vector<CellEdit>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Puts the ioport in front of the eight other fields, in the field order of SELECT *. The ioport
// counts from 0, so PortRecord(1, ...) belongs to sheet row 2.
Texts PortRecord(int ioport, const Texts& fields)
{
    return Texts{QString::number(ioport)} + fields;
}

// A text outside its list is stored as 255 less the offset: parity 255 - 40 = 215, speed 255 - 43
// = 212, flow control 255 - 70 = 185, and the use, without an offset, 255. In the last case port 0
// has two records; the first one, use 0, is shown, and a single record is left after the save. The
// edits there touch only the lines of row 2, yet all five ports are written.
const SheetTrip kIoPortTrips[] = {
    {"804: no record shows each port's defaults and its number; saved so, each port stores them", 804, {},
     Join(RowCells(1, kPort1Defaults), Join(RowCells(2, kPort2Defaults), RowCells(5, {"5", "NOT USED"}))), {},
     "SELECT * FROM 804 ORDER BY ioport",
     {PortRecord(0, {"1", "0", "5", "3", "0", "66", "0", "0"}), PortRecord(1, {"2", "2", "2", "2", "2", "60", "1", "300"}),
      PortRecord(2, kUnusedPortRecord), PortRecord(3, kUnusedPortRecord), PortRecord(4, kUnusedPortRecord)}},

    {"804: stored codes show at their column's offset and save back unchanged", 804,
     {{"804", {{"ioport", 1}, {"use", 3}, {"parity", 2}, {"baud", 9}, {"data_bits", 0}, {"stop_bits", 2},
               {"lines", 80}, {"flow", 1}, {"time", 999}}}},
     RowCells(2, {"2", "TELLAR", "EVEN", "115200", "5 BIT", "2 STOP", "80", "XON/XOFF", "999"}), {},
     "SELECT * FROM 804 WHERE ioport = 1", {PortRecord(1, {"3", "2", "9", "0", "2", "80", "1", "999"})}},

    {"804: 255 in the time is a time; -32768 there and 255 or Null elsewhere show the default", 804,
     {{"804", {{"ioport", 0}, {"use", 2}, {"parity", 255}, {"baud", 255}, {"lines", 255}, {"time", 255}}},
      {"804", {{"ioport", 1}, {"use", kNull}, {"time", -32768}}}},
     Join(RowCells(1, {"1", "SMDR", "NONE", "9600", "8 BIT", "1 STOP", "66", "NO FLOW", "255"}), RowCells(2, kPort2Defaults)),
     {}, "SELECT * FROM 804 WHERE ioport <= 1 ORDER BY ioport",
     {PortRecord(0, {"2", "0", "5", "3", "0", "66", "0", "255"}), PortRecord(1, {"2", "2", "2", "2", "2", "60", "1", "300"})}},

    {"804: an emptied time stores 300 on an SMDR port and the default's number elsewhere", 804, {}, {},
     {{2, 1, "UCD"}, {1, 1, "SMDR"}, {1, 8, ""}, {2, 8, ""}, {3, 8, ""}},
     "SELECT ioport, use, time FROM 804 WHERE ioport <= 2 ORDER BY ioport",
     {{"0", "2", "300"}, {"1", "4", "300"}, {"2", "0", "0"}}},

    {"804: texts not in the list (compared without case) store 255 less the column's offset", 804, {}, {},
     {{3, 1, "Plotter"}, {3, 2, "Mark"}, {3, 3, "110"}, {3, 4, "9 bits"}, {3, 5, "3 STOP"}, {3, 7, "DTR"}},
     "SELECT * FROM 804 WHERE ioport = 2", {PortRecord(2, {"255", "215", "212", "200", "196", "66", "185", "0"})}},

    {"804: an emptied list cell stores the code of its default, as the text chosen would", 804,
     {{"804", {{"ioport", 1}, {"use", 0}, {"parity", 1}, {"baud", 8}, {"data_bits", 1}, {"stop_bits", 1},
               {"lines", 10}, {"flow", 2}, {"time", 20}}}},
     {}, {{2, 1, ""}, {2, 2, ""}, {2, 3, ""}, {2, 4, ""}, {2, 5, ""}, {2, 6, ""}, {2, 7, ""}},
     "SELECT * FROM 804 WHERE ioport = 1", {PortRecord(1, {"2", "2", "2", "2", "2", "60", "1", "20"})}},

    {"804: records of ports the sheet has no row for are gone after the save", 804,
     {{"804", {{"ioport", 7}, {"use", 1}}}, {"804", {{"ioport", 0}, {"use", 0}}}, {"804", {{"ioport", 0}, {"use", 4}}}},
     {{1, 1, "NOT USED"}}, {{2, 6, "12"}}, "SELECT ioport, use, lines FROM 804 ORDER BY ioport",
     {{"0", "0", "66"}, {"1", "2", "12"}, {"2", "0", "66"}, {"3", "0", "66"}, {"4", "0", "66"}}},
};

TEST_P(SheetTripTest, FillEditSave)
{
    const SheetTrip& c = GetParam();
    store(c.stored);
    openSheet(c.mmc);
    expectCells(c.shown);
    editThroughRules(c.edits);
    // Fatal, since after a failed save the records would still be those of the fill and the
    // comparison would mislead.
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

// googletest accepts only letters, digits and underscores in these names, so the description
// cannot serve. The index keeps them unique, as in Mmc804Case0; a case inserted in the middle
// renames those after it.
std::string TripName(const ::testing::TestParamInfo<SheetTrip>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc804, SheetTripTest, ::testing::ValuesIn(kIoPortTrips), TripName);

// MMC 805: rows 1-64, 74 and 75 codes, 77 and 78 codes less 10 and 20, the others numbers.
TEST_F(IoPortAndOptionSheetsTest, WithoutARecordEveryRowShowsItsDefaultAndTheSaveAddsTheRecord)
{
    openSheet(805);
    expectCells({{1, 2, "On"}, {4, 2, "Off"}, {21, 2, "Off"}, {65, 2, "3"}, {74, 2, "Off"}, {77, 2, "A-law"},
                 {78, 2, "Korea"}, {80, 2, "0"}});
    ASSERT_TRUE(save());
    // Positions count from 0 and rows from 1: row 1, "On", is position 0 and holds 1, while row
    // 65, a number, is position 64 and holds 3.
    EXPECT_EQ(optionFields({0, 3, 20, 64, 73, 76, 77, 79}), Texts({"1", "0", "0", "3", "0", "0", "0", "0"}));
}

TEST_F(IoPortAndOptionSheetsTest, StoredValuesShowByTheKindOfTheirRow)
{
    store({{"805", {{"value0", 2}, {"value1", kNull}, {"value64", 7}, {"value66", 255}, {"value73", 1},
                    {"value76", 1}, {"value77", 6}, {"value79", 12}}}});
    openSheet(805);
    // Null in value1 and 255 in value66 both give way to the default of their row, "On" and 1. Row
    // 78 looks its text up at 6 + 20 = 26.
    expectCells({{1, 2, "Mode 2"}, {2, 2, "On"}, {65, 2, "7"}, {67, 2, "1"}, {74, 2, "On"}, {77, 2, "μ-law"},
                 {78, 2, "Australia"}, {80, 2, "12"}});
    editThroughRules({{1, 2, "Mode 7"}, {65, 2, "9"}, {77, 2, "A-law"}, {78, 2, "USA"}});
    ASSERT_TRUE(save());
    // Rows 2 and 67 were not edited, yet their defaults replace the Null and the 255 in the
    // record.
    EXPECT_EQ(optionFields({0, 1, 64, 66, 73, 76, 77, 79}), Texts({"7", "1", "9", "1", "1", "0", "1", "12"}));
}

TEST_F(IoPortAndOptionSheetsTest, EmptiedCellsStoreTheNotFoundCodeLessTheRowsOffsetOrZero)
{
    store({{"805", {{"value0", 1}, {"value64", 4}, {"value76", 1}, {"value77", 3}}}});
    openSheet(805);
    // Set directly: the editing rules put a list row's text back, a save must not rely on it.
    edit({{1, 2, ""}, {65, 2, ""}, {77, 2, " "}, {78, 2, ""}});
    ASSERT_TRUE(save());
    // Row 1 has no offset and stores 255, row 77 stores 255 - 10 = 245 and row 78 stores 255 - 20
    // = 235. Row 65 is a number and stores 0. The single blank in row 77 counts as no text.
    EXPECT_EQ(optionFields({0, 64, 76, 77}), Texts({"255", "0", "245", "235"}));
    openSheet(805);
    // The codes do not all read back alike: 255 in row 1 means the default again, while 245 and
    // 235 match no text and leave their cells empty.
    expectCells({{1, 2, "On"}, {65, 2, "0"}, {77, 2, ""}, {78, 2, ""}});
}

// Hidden rows: "Reserved" labels among 1-64 in any language, 73-75 in the USA, 76 always.
struct HiddenRows {
    const char* what;
    std::uint8_t language;
    std::uint8_t country;
    std::vector<int> hidden;
    std::vector<int> shown;
};

void PrintTo(const HiddenRows& c, std::ostream* out)
{
    *out << c.what;
}

class HiddenOptionRowsTest : public IoPortAndOptionSheetsTest, public ::testing::WithParamInterface<HiddenRows> {};

// The visible rows include neighbours of hidden ones, such as 20, 72 and 77, to catch a range that
// is off by one. Row 40 is in neither list for Russian and Italian, so these cases say nothing
// about it.
const HiddenRows kHiddenRows[] = {
    {"English, USA", 0, 1, {21, 40, 64, 73, 74, 75, 76}, {1, 20, 65, 72, 77, 80}},
    {"Korean, USA", 1, 1, {21, 40, 64, 73, 74, 75, 76}, {1, 20, 65, 72, 77, 80}},
    {"Russian, Korea", 10, 0, {21, 64, 76}, {1, 20, 72, 73, 74, 75, 77}},
    {"Italian, United Kingdom", 7, 2, {21, 64, 76}, {20, 73, 74, 75}},
};

TEST_P(HiddenOptionRowsTest, RowsHiddenByLabelAndCountry)
{
    const HiddenRows& c = GetParam();
    gnLanguage = c.language;
    gnCountry = c.country;
    openSheet(805);
    for (const int row : c.hidden)
        EXPECT_EQ(grid().RowHeight(row), 0) << "row " << row;
    for (const int row : c.shown)
        EXPECT_GT(grid().RowHeight(row), 0) << "row " << row;
    EXPECT_EQ(grid().RowHeightMin(), 0);
}

// Without a name function the cases are numbered, so the description from PrintTo is what tells
// them apart in a report.
INSTANTIATE_TEST_SUITE_P(Mmc805, HiddenOptionRowsTest, ::testing::ValuesIn(kHiddenRows));

TEST_F(IoPortAndOptionSheetsTest, HiddenRowsAreSavedWithWhatTheyHold)
{
    store({{"805", {{"value20", 1}, {"value72", 5}, {"value75", 3}}}});
    openSheet(805);
    // The two assertions secure the premise: row 21 is hidden by its label and row 73 by the
    // country.
    ASSERT_EQ(grid().RowHeight(21), 0);
    ASSERT_EQ(grid().RowHeight(73), 0);
    EXPECT_EQ(grid().TextMatrix(21, 2), "On");
    // Written straight to the grid, as a hidden row offers no cell to type in.
    grid().setTextMatrix(21, 2, "Mode 3");
    ASSERT_TRUE(save());
    // Position 20 shows that a changed hidden cell is saved, positions 72 and 75 that untouched
    // ones keep their 5 and 3 and do not fall back to defaults.
    EXPECT_EQ(optionFields({20, 72, 75}), Texts({"3", "5", "3"}));
}

}  // namespace
