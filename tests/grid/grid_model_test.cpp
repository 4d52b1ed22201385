/*
 * Checks the state a GridModel keeps without any view attached: its size and fixed cells, errors
 * for bad indexes, merged ranges, clearing, formats, check boxes, sorting, shown sizes, scrolling
 * and redraw. Tests build a small grid through the setters and read the result back through the
 * getters. Many of them rely on shared state, since Select sets the current cell and the
 * selection, and FillStyle then decides whether a format goes to one or to both. Tables of cases
 * cover layouts, errors and merging; the other tests each follow a short sequence of calls.
 */
#include "grid/grid_model.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

namespace {

using namespace grid;

// Returns the number of the grid error the action throws, or 0 when it throws nothing. Exceptions
// of other types pass through and fail the test.
int errorNumberOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.number();
    }
    return 0;
}

// ---- layout -----------------------------------------------------------------------------------

struct Layout {
    // The fields stand in the order in which the builder sets them: {3, 2, 5, 10} is three fixed
    // columns and two fixed rows in a grid of 5 columns and 10 rows.
    int fixedCols;
    int fixedRows;
    int cols;
    int rows;
};

struct LayoutCase {
    const char* name;
    Layout before;
    Layout after;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class LayoutOrder : public ::testing::TestWithParam<LayoutCase> {};

// The layout builder sets fixed columns, fixed rows, columns, rows in this order, whatever
// layout the grid had before.
TEST_P(LayoutOrder, TakesTheSettingsInTheBuildersOrder)
{
    const LayoutCase& c = GetParam();
    GridModel model;
    // The starting layout is set size first, so its fixed counts always fit the grid.
    model.setCols(c.before.cols);
    model.setRows(c.before.rows);
    model.setFixedCols(c.before.fixedCols);
    model.setFixedRows(c.before.fixedRows);

    // Here the fixed counts come while the old size still stands. In FixedAboveOldSize a grid of
    // one column is asked for three fixed ones, and the count must hold until setCols(5) makes
    // room.
    model.setFixedCols(c.after.fixedCols);
    model.setFixedRows(c.after.fixedRows);
    model.setCols(c.after.cols);
    model.setRows(c.after.rows);

    EXPECT_EQ(model.FixedCols(), c.after.fixedCols);
    EXPECT_EQ(model.FixedRows(), c.after.fixedRows);
    EXPECT_EQ(model.Cols(), c.after.cols);
    EXPECT_EQ(model.Rows(), c.after.rows);
}

// NoDataCells ends with as many fixed rows and columns as there are in all, which must be accepted
// as well.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutOrder,
    ::testing::Values(LayoutCase{"FromDefaults", {1, 1, 10, 50}, {1, 1, 5, 10}},
                      LayoutCase{"FixedAboveOldSize", {0, 0, 1, 1}, {3, 2, 5, 10}},
                      LayoutCase{"SmallerThanBefore", {3, 3, 20, 40}, {0, 1, 3, 4}},
                      LayoutCase{"NoDataCells", {1, 1, 10, 50}, {2, 1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridSize, KeepsTextsThatStillFit)
{
    GridModel model;
    model.setTextMatrix(2, 2, "kept");
    model.setTextMatrix(9, 4, "cut off");
    // Shrinking discards what falls outside, so growing back to the old size must not bring "cut
    // off" back.
    model.setRows(5);
    model.setCols(4);
    model.setRows(10);
    model.setCols(5);
    EXPECT_EQ(model.TextMatrix(2, 2), "kept");
    EXPECT_EQ(model.TextMatrix(9, 4), "");
}

TEST(GridSize, RowsAddedAgainComeBackBlank)
{
    GridModel model;
    model.setRowHeight(8, 600);
    model.setRowHidden(8, true);
    model.setMergeRow(8, true);
    model.setCellChecked(8, 3, flexChecked);
    // The colour goes to the current cell, so Select has to come first; the row settings above
    // name their row themselves.
    model.Select(8, 4);
    model.setCellBackColor(Rgb(1, 2, 3));
    model.setRows(5);
    model.setRows(10);
    EXPECT_EQ(model.RowHeight(8), kDefaultRowHeight);
    EXPECT_FALSE(model.RowHidden(8));
    EXPECT_FALSE(model.MergeRow(8));
    EXPECT_EQ(model.cellChecked(8, 3), flexNoCheckbox);
    // Row 6 was cut and added again too but never coloured. Being an even row like row 8, it would
    // share any alternate colour, so a difference can only come from a leftover format.
    EXPECT_EQ(model.cellBackColor(8, 4), model.cellBackColor(6, 4));
    EXPECT_EQ(model.cellAlignment(8, 4), model.ColAlignment(4));
}

TEST(GridSize, FewerRowsThanFixedLowersTheFixedCount)
{
    GridModel model;
    model.setFixedRows(3);
    model.setRows(2);
    EXPECT_EQ(model.FixedRows(), 2);
    // Without rows there is no cell to stand on, and the current row becomes -1.
    model.setRows(0);
    EXPECT_EQ(model.FixedRows(), 0);
    EXPECT_EQ(model.Row(), -1);
}

TEST(GridSize, CurrentCellStaysInsideWhenTheGridShrinks)
{
    GridModel model;
    model.Select(40, 8);
    model.setRows(10);
    model.setCols(3);
    // The current cell moves to the nearest one left: row 40 becomes 9, the last of 10 rows, and
    // column 8 becomes 2.
    EXPECT_EQ(model.Row(), 9);
    EXPECT_EQ(model.Col(), 2);
}

struct ErrorCase {
    const char* name;
    std::function<void(GridModel&)> action;
    int number;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class GridErrors : public ::testing::TestWithParam<ErrorCase> {};

// Callers trap these errors, as the layout builder does for a header beyond the grid.
TEST_P(GridErrors, RaisesTheControlsNumber)
{
    // With 3 rows and 2 columns the valid indexes are rows 0 to 2 and columns 0 to 1, so the cases
    // use 3, 2 or -1 to step just outside.
    GridModel model;
    model.setRows(3);
    model.setCols(2);
    EXPECT_EQ(errorNumberOf([&] { GetParam().action(model); }), GetParam().number);
}

// The number depends on the kind of call: an index passed to a cell or row property gives the
// subscript error, moving the current cell or selection outside gives the row or column error, and
// a negative count is an invalid property value.
INSTANTIATE_TEST_SUITE_P(
    Errors, GridErrors,
    ::testing::Values(
        ErrorCase{"TextBelowLastRow", [](GridModel& m) { m.setTextMatrix(3, 0, "x"); }, kErrSubscript},
        ErrorCase{"TextRightOfLastCol", [](GridModel& m) { (void)m.TextMatrix(0, 2); }, kErrSubscript},
        ErrorCase{"NegativeRowIndex", [](GridModel& m) { m.setRowHeight(-1, 100); }, kErrSubscript},
        ErrorCase{"RowOutside", [](GridModel& m) { m.setRow(3); }, kErrInvalidRow},
        ErrorCase{"ColOutside", [](GridModel& m) { m.setCol(-1); }, kErrInvalidCol},
        ErrorCase{"SelectOutside", [](GridModel& m) { m.Select(0, 0, 5, 1); }, kErrInvalidRow},
        ErrorCase{"NegativeCount", [](GridModel& m) { m.setRows(-1); }, kErrInvalidPropertyValue}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- merging ----------------------------------------------------------------------------------

struct MergeCase {
    // mergeRows and mergeCols list the rows and columns allowed to merge, and row and col name the
    // cell that is asked about. The expected range reads first row, first column, last row, last
    // column: {0, 0, 0, 1} covers two cells side by side.
    const char* name;
    int mode;
    int fixedRows;
    QStringList rows; // cells separated by "|"
    std::vector<int> mergeRows;
    std::vector<int> mergeCols;
    int row;
    int col;
    CellRange expected;
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class Merging : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merging, RangeIsTheSameFromEveryCellInside)
{
    const MergeCase& c = GetParam();
    GridModel model;
    // The fixed counts are cleared before the size is set and applied after it, so that they fit
    // even a grid of one row.
    model.setFixedCols(0);
    model.setFixedRows(0);
    model.setRows(int(c.rows.size()));
    // The column count comes from the first row alone, so no later row may hold more cells.
    model.setCols(int(c.rows.front().split(u'|').size()));
    model.setFixedRows(c.fixedRows);
    for (int r = 0; r < c.rows.size(); ++r) {
        const QStringList cells = c.rows[r].split(u'|');
        for (int col = 0; col < cells.size(); ++col)
            model.setTextMatrix(r, col, cells[col]);
    }
    model.setMergeCells(c.mode);
    for (int r : c.mergeRows)
        model.setMergeRow(r, true);
    for (int col : c.mergeCols)
        model.setMergeCol(col, true);

    EXPECT_EQ(model.mergedRange(c.row, c.col), c.expected);
    // Each cell of the range must report the same rectangle; otherwise the answer would depend on
    // where the question was asked.
    for (int r = c.expected.row1; r <= c.expected.row2; ++r)
        for (int col = c.expected.col1; col <= c.expected.col2; ++col)
            EXPECT_EQ(model.mergedRange(r, col), c.expected) << "from " << r << "," << col;
}

// Equal neighbours join along a row or column that is allowed to merge. With rows "A|x", "A|x",
// "B|x", free merging joins all three x cells. Restricting columns splits them where the left
// column changes from A to B, so the cell in row 2 stands alone. Restricting rows does the same
// with the row above: under "G|G|H" the first two a cells join and the third stays apart.
INSTANTIATE_TEST_SUITE_P(
    Modes, Merging,
    ::testing::Values(
        MergeCase{"NeverMerges", flexMergeNever, 0, {"A|A"}, {0}, {}, 0, 0, {0, 0, 0, 0}},
        MergeCase{"SideBySide", flexMergeFree, 0, {"A|A|B"}, {0}, {}, 0, 1, {0, 0, 0, 1}},
        MergeCase{"RowNotAllowed", flexMergeFree, 0, {"A|A"}, {}, {0, 1}, 0, 0, {0, 0, 0, 0}},
        MergeCase{"EmptyCellsStayApart", flexMergeFree, 0, {"||"}, {0}, {}, 0, 1, {0, 1, 0, 1}},
        MergeCase{"OneAboveTheOther", flexMergeFree, 0, {"X", "X", "Y"}, {}, {0}, 1, 0, {0, 0, 1, 0}},
        MergeCase{"Block", flexMergeFree, 0, {"A|A|c", "A|A|d"}, {0, 1}, {0, 1}, 1, 1, {0, 0, 1, 1}},
        // Two rows spanning different columns do not join into one rectangle.
        MergeCase{"UnequalSpansStayApart", flexMergeFree, 0, {"A|A|A", "A|A|b"}, {0, 1}, {0, 1, 2}, 0, 0,
                  {0, 0, 0, 2}},
        MergeCase{"FreeIgnoresTheLeftColumn", flexMergeFree, 0, {"A|x", "A|x", "B|x"}, {}, {0, 1}, 2, 1,
                  {0, 1, 2, 1}},
        MergeCase{"RestrictColumnsFollowsTheLeft", flexMergeRestrictColumns, 0, {"A|x", "A|x", "B|x"}, {},
                  {0, 1}, 2, 1, {2, 1, 2, 1}},
        MergeCase{"RestrictColumnsJoinsUnderAJoin", flexMergeRestrictColumns, 0, {"A|x", "A|x", "B|x"}, {},
                  {0, 1}, 0, 1, {0, 1, 1, 1}},
        MergeCase{"RestrictRowsFollowsTheRowAbove", flexMergeRestrictRows, 0, {"G|G|H", "a|a|a"}, {0, 1}, {}, 1,
                  2, {1, 2, 1, 2}},
        MergeCase{"RestrictRowsJoinsUnderAJoin", flexMergeRestrictRows, 0, {"G|G|H", "a|a|a"}, {0, 1}, {}, 1, 0,
                  {1, 0, 1, 1}},
        MergeCase{"FixedOnlyMergesTitles", flexMergeFixedOnly, 1, {"T|T", "d|d"}, {0, 1}, {}, 0, 0,
                  {0, 0, 0, 1}},
        MergeCase{"FixedOnlyLeavesData", flexMergeFixedOnly, 1, {"T|T", "d|d"}, {0, 1}, {}, 1, 0,
                  {1, 0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- clearing and formats ---------------------------------------------------------------------

class FilledGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setRows(4);
        model.setCols(3);
        // Each text spells its own position, such as "32" for row 3, column 2, so a failure shows
        // which cell was kept or moved.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                model.setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    }
    GridModel model; // one fixed row and column
};

TEST_F(FilledGrid, ClearScrollableKeepsTheFixedCells)
{
    model.Select(2, 2);
    model.setCellBackColor(Rgb(1, 2, 3));
    // Without a second argument Clear removes formats along with texts, so the colour set above
    // must be gone too.
    model.Clear(flexClearScrollable);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const bool fixed = r == 0 || c == 0;
            EXPECT_EQ(model.TextMatrix(r, c).isEmpty(), !fixed) << r << "," << c;
        }
    EXPECT_EQ(model.cellBackColor(2, 2), model.BackColor());
}

TEST_F(FilledGrid, ClearEverywhereEmptiesFixedCellsToo)
{
    model.Clear();
    EXPECT_EQ(model.TextMatrix(0, 0), "");
    EXPECT_EQ(model.TextMatrix(3, 2), "");
}

TEST_F(FilledGrid, ClearTextOfSelectionKeepsItsFormat)
{
    model.Select(1, 1, 2, 2);
    // Repeat makes the alignment reach the whole selection; otherwise cell 2,2, checked below,
    // would never have had it.
    model.setFillStyle(flexFillRepeat);
    model.setCellAlignment(flexAlignLeftCenter);
    model.Clear(flexClearSelection, flexClearText);
    EXPECT_EQ(model.TextMatrix(2, 2), "");
    // Row 3 lies outside the selection and keeps its text.
    EXPECT_EQ(model.TextMatrix(3, 2), "32");
    EXPECT_EQ(model.cellAlignment(2, 2), flexAlignLeftCenter);
}

TEST_F(FilledGrid, FillStyleDecidesWhichCellsTakeAFormat)
{
    const Color grey = Rgb(222, 222, 222);
    for (int style : {flexFillSingle, flexFillRepeat}) {
        SCOPED_TRACE(style);
        // Formats are wiped on each pass, or the grey of the pass before could hide a wrong
        // result.
        model.Clear(flexClearEverywhere, flexClearFormatting);
        model.Select(1, 1, 3, 2);
        model.setFillStyle(style);
        model.setCellBackColor(grey);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c) {
                // Single style colours only the current cell, which is the first corner given to
                // Select.
                const bool expected = style == flexFillRepeat || (r == 1 && c == 1);
                EXPECT_EQ(model.cellBackColor(r, c) == grey, expected) << r << "," << c;
            }
        EXPECT_NE(model.cellBackColor(0, 0), grey);
    }
}

// A cell without a format of its own takes its column's alignment. Its colour comes from the fixed
// colours in a fixed row or column, and elsewhere alternates from the first data row: row 1 is
// plain and row 2 takes the alternate colour.
TEST_F(FilledGrid, CellFormatsFallBackToColumnFixedAndAlternateColours)
{
    model.setColAlignment(2, flexAlignCenterCenter);
    model.setBackColorAlternate(Rgb(9, 9, 9));
    EXPECT_EQ(model.cellAlignment(3, 2), flexAlignCenterCenter);
    EXPECT_EQ(model.cellBackColor(0, 2), model.BackColorFixed());
    EXPECT_EQ(model.cellBackColor(1, 2), model.BackColor());
    EXPECT_EQ(model.cellBackColor(2, 2), Rgb(9, 9, 9));
    EXPECT_EQ(model.cellForeColor(1, 0), model.ForeColorFixed());
}

TEST_F(FilledGrid, ClipJoinsCellsByTabAndRowsByCr)
{
    model.Select(2, 2, 1, 1); // corners in any order
    // The range is put in order before it is read, so the text starts at cell 1,1, and no
    // separator follows the last row.
    EXPECT_EQ(model.Clip(), "11\t12\r21\t22");
}

TEST_F(FilledGrid, CheckBoxesBelongToTheirCellsAndGoWithTheFormats)
{
    // Given a row and column, the setter changes just that cell. Given only a state, it follows
    // the selection and fill style as other formats do, so rows 1 to 3 of column 1 get a box.
    model.setCellChecked(2, 2, flexChecked);
    model.Select(1, 1, 3, 1);
    model.setFillStyle(flexFillRepeat);
    model.setCellChecked(flexUnchecked);
    EXPECT_EQ(model.cellChecked(2, 2), flexChecked);
    EXPECT_EQ(model.cellChecked(3, 1), flexUnchecked);
    EXPECT_EQ(model.CellChecked(), flexUnchecked);
    EXPECT_EQ(model.cellChecked(3, 2), flexNoCheckbox);
    EXPECT_EQ(model.TextMatrix(2, 2), "22"); // the text stays beside the box

    // A box counts as a format: clearing texts leaves it in place, and clearing formats removes
    // it.
    model.Clear(flexClearEverywhere, flexClearText);
    EXPECT_EQ(model.cellChecked(2, 2), flexChecked);
    model.Clear(flexClearScrollable, flexClearFormatting);
    EXPECT_EQ(model.cellChecked(2, 2), flexNoCheckbox);
    EXPECT_EQ(model.cellChecked(3, 1), flexNoCheckbox);
}

TEST_F(FilledGrid, CheckBoxesMoveWithTheirRowsWhenSorted)
{
    model.setTextMatrix(1, 1, "b");
    model.setTextMatrix(2, 1, "a");
    model.setCellChecked(1, 2, flexChecked);
    model.setCellChecked(2, 2, flexUnchecked);
    // The current column is the sort key, and a single selected cell is enough to sort the data
    // rows.
    model.Select(1, 1);
    model.Sort(flexSortStringAscending); // "31", "a", "b"
    // Row 3 moves to the top without a box, row 2 stays where it is, and row 1 goes to the bottom
    // with its checked box.
    EXPECT_EQ(model.cellChecked(1, 2), flexNoCheckbox);
    EXPECT_EQ(model.cellChecked(2, 2), flexUnchecked);
    EXPECT_EQ(model.cellChecked(3, 2), flexChecked);
}

TEST_F(FilledGrid, AnUnknownCheckBoxStateIsRefused)
{
    for (int state : {-1, 3}) {
        try {
            model.setCellChecked(1, 1, state);
            // Reached only when the setter accepts the state without throwing, which has to count
            // as a failure.
            ADD_FAILURE() << state;
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), kErrInvalidPropertyValue);
        }
    }
    // A refused state must leave nothing behind in the cell.
    EXPECT_EQ(model.cellChecked(1, 1), flexNoCheckbox);
}

// ---- sizes ------------------------------------------------------------------------------------

struct RowSizeCase {
    // The shown height is the larger of the minimum and the row's own height: a minimum of 200
    // lifts 0 to 200 but leaves 350 alone. The hidden flag beats both and gives 0.
    int heightMin;
    int height;
    bool hidden;
    int shown;
};

TEST(GridSizes, RowShowsAtLeastTheMinimumUnlessHidden)
{
    const RowSizeCase cases[] = {
        {0, 350, false, 350}, {0, 0, false, 0}, {200, 0, false, 200}, {200, 350, false, 350}, {0, 350, true, 0},
    };
    for (const RowSizeCase& c : cases) {
        GridModel model;
        model.setRowHeightMin(c.heightMin);
        model.setRowHeight(3, c.height);
        model.setRowHidden(3, c.hidden);
        EXPECT_EQ(model.shownRowHeight(3), c.shown)
            << "min " << c.heightMin << " height " << c.height << " hidden " << c.hidden;
    }
}

TEST(GridSizes, ColumnsHideByWidthOrFlag)
{
    GridModel model;
    EXPECT_EQ(model.ColWidth(1), kDefaultColWidth);
    model.setColWidth(1, 0);
    model.setColWidth(2, 1100);
    model.setColHidden(3, true);
    EXPECT_EQ(model.shownColWidth(1), 0);
    EXPECT_EQ(model.shownColWidth(2), 1100);
    EXPECT_EQ(model.shownColWidth(3), 0);
    // A width of -1 is not stored as such: it puts the column back to the default width.
    model.setColWidth(2, -1);
    EXPECT_EQ(model.ColWidth(2), kDefaultColWidth);
}

TEST(GridScrolling, RowIsVisibleBetweenTopRowAndBottomRow)
{
    GridModel model;
    model.setRows(30);
    model.setTopRow(10);
    EXPECT_TRUE(model.RowIsVisible(0)); // fixed rows always show
    EXPECT_FALSE(model.RowIsVisible(5));
    EXPECT_TRUE(model.RowIsVisible(29)); // without a view every later row counts as shown
    // A row of height 0 does not count as visible, even between the top row and the last one.
    model.setRowHeight(12, 0);
    EXPECT_FALSE(model.RowIsVisible(12));
    model.setTopRow(0); // a fixed row cannot scroll: the first data row stands at the top
    EXPECT_EQ(model.TopRow(), 1);
}

TEST(GridRedraw, ViewsHearOfChangesOnlyOnceRedrawIsBack)
{
    GridModel model;
    int layouts = 0;
    int contents = 0;
    QObject::connect(&model, &GridModel::layoutChanged, [&] { ++layouts; });
    QObject::connect(&model, &GridModel::contentsChanged, [&] { ++contents; });
    model.setRedraw(false);
    model.setRows(20);
    model.setTextMatrix(1, 1, "x");
    // Both counts are added up, so a signal of either kind while redraw is off fails the test.
    EXPECT_EQ(layouts + contents, 0);
    model.setRedraw(true);
    // The changes made meanwhile are reported together: one layout signal for the new row count,
    // sent when redraw returns.
    EXPECT_EQ(layouts, 1);
}

} // namespace
