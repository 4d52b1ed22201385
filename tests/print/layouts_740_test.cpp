// The layouts of MMC 740-799 on grids shaped as their sheets: the items a line, the lines per
// row, the fixed cells, and which hidden rows and columns each leaves out or keeps.

#include "layout_grid.h"

#include "print/layouts.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test lays a small grid, runs PrintLayoutsOf740 for one or more MMC numbers and compares the
// complete lines, trailing blanks included. Hidden rows and columns are the main variable, since
// some layouts leave them out and others read their cells all the same. Where several numbers
// share one grid, the differences between the expected lines come from the layouts alone.
class Layouts740Test : public LayoutGridTest {
protected:
    QStringList print(int mmc) { return run(PrintLayoutsOf740, mmc); }

    // Rows "( key, value )" under the headings No, Key and Value; keys 201 on.
    void setKeyedRows(int count)
    {
        std::vector<QStringList> rows = {{"No", "Key", "Value"}};
        for (int i = 1; i <= count; ++i)
            rows.push_back({QString::number(i), QString::number(200 + i), QStringLiteral("v%1").arg(i)});
        setGrid(rows);
    }
};

TEST_F(Layouts740Test, NumbersWithoutALayoutPrintNothing)
{
    setKeyedRows(3);
    for (const int mmc : {740, 742, 746, 751, 752, 753, 754, 758, 766, 780, 799})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts740Test, ItemsOfKeyAndValueFillTheirLines)
{
    struct Case {
        int mmc;
        int rows;
        QStringList lines;
    };
    // The row counts sit around the items a line. 741 takes six, so 8 rows wrap after key 206; 748
    // gets exactly six and no empty line may follow; 749 takes five, so its sixth item wraps.
    const Case cases[] = {
        {741, 8, {"( 201) v1    ( 202) v2    ( 203) v3    ( 204) v4    ( 205) v5    ( 206) v6    ",
                  "( 207) v7    ( 208) v8    "}},
        {748, 6, {"( 201) v1    ( 202) v2    ( 203) v3    ( 204) v4    ( 205) v5    ( 206) v6    "}},
        {749, 6, {"( 201) v1       ( 202) v2       ( 203) v3       ( 204) v4       ( 205) v5       ",
                  "( 206) v6       "}},
    };
    for (const Case& c : cases) {
        setKeyedRows(c.rows);
        EXPECT_EQ(print(c.mmc), c.lines) << c.mmc;
    }
}

TEST_F(Layouts740Test, Mmc757PutsAZeroBeforeKeysBelowTen)
{
    // Key 3 becomes 03 and 11 stays as it is. An empty key leaves the zero alone, so "0: Off" is
    // one character shorter than the other items.
    setGrid({{"Hour", "Mode"}, {"3", "Day"}, {"11", "Night"}, {"", "Off"}});
    EXPECT_THAT(print(757), ElementsAre("03: Day       11: Night     0: Off       "));
}

TEST_F(Layouts740Test, Mmc765CountsOnlyRowsWithAText)
{
    // The nameless row 2 takes no place, so rows 1 and 3 share the first line. Heading and name
    // are padded together to 40 characters.
    setGrid({{"No", "Name"}, {"1", "Lobby"}, {"2", ""}, {"3", "Store"}, {"4", "Hall"}});
    EXPECT_THAT(print(765), ElementsAre("(  1) " + padded("Name: Lobby", 40) + "(  3) " + padded("Name: Store", 40),
                                        "(  4) " + padded("Name: Hall", 40)));
}

TEST_F(Layouts740Test, LinesPerRowKeepOrLeaveHiddenRows)
{
    setGrid({{"Port", "No", "A", "B"}, {"1", "5", "x", "y"}, {"2", "12", "z", ""}});
    hideRow(2);
    hideCol(3);   // a column walk prints hidden columns
    struct Case {
        int mmc;
        QStringList lines;
    };
    // 743, 761 and 762 leave out the hidden row 2, while 744 and 764 print it. 743 takes its key
    // from column 1, giving 5, and 761 from column 0, giving 1.
    const Case cases[] = {
        {743, {"(   5) No: 5       A: x       B: y       "}},
        {744, {"Port 1: 5", "Port 2: 12"}},
        {761, {"(1) No: 5              A: x              B: y              "}},
        {762, {"1: 5"}},
        {764, {"   1 : 5", "   2 : 12"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print(c.mmc), c.lines) << c.mmc;
}

TEST_F(Layouts740Test, FixedCellsAreReadOnHiddenRowsToo)
{
    // 745, 747 and 756 use column 0 alone, its heading and the cell below. 750 reads rows 1 and 2
    // as label and value and needs no heading.
    setGrid({{"Count", "Value"}, {"Low", "3"}, {"High", "9"}});
    hideRow(1);
    hideRow(2);
    for (const int mmc : {745, 747, 756})
        EXPECT_THAT(print(mmc), ElementsAre("Count: Low")) << mmc;
    EXPECT_THAT(print(750), ElementsAre("Low: 3         High: 9"));
}

TEST_F(Layouts740Test, TwoLinesPerRowUnderTwoHeadingRows)
{
    // The two layouts name column 1 from different heading rows: 755 takes Min from the second,
    // 760 takes Mode from the first. Both take On and Off from the second.
    setGrid({{"Day", "Mode", "Time", ""}, {"", "Min", "On", "Off"}, {"Mon", "Night", "1", "2"}, {"Tue", "", "", ""}}, 2);
    hideRow(3);
    EXPECT_THAT(print(755), ElementsAre("( Day: Mon )", "  Min: Night  On: 1      Off: 2      "));
    EXPECT_THAT(print(760), ElementsAre("(Day: Mon     Mode: Night       )", " Time  : On: 1    Off: 2    "));
}

TEST_F(Layouts740Test, Mmc759RunsFourColumnsALineAfterTheFirst)
{
    // Column 1 stays on the key's line. Columns 2 to 5 then fill a line of four, and column 6
    // begins another behind the six blanks of the indent.
    setGrid({{"Key", "First", "C2", "C3", "C4", "C5", "C6"}, {"4", "a", "b", "c", "d", "e", "f"}});
    const QString line2 = "      " + padded("C2        : b", 20) + padded("C3        : c", 20)
                          + padded("C4        : d", 20) + padded("C5        : e", 20);
    EXPECT_THAT(print(759), ElementsAre("(  4) First: a", line2, "      " + padded("C6        : f", 20)));
    hideCol(6);
    EXPECT_THAT(print(759), ElementsAre("(  4) First: a", line2)) << "an indent alone is not printed";
    for (int col = 1; col <= 5; ++col)
        hideCol(col);
    EXPECT_THAT(print(759), IsEmpty()) << "a key alone is not printed";
}

TEST_F(Layouts740Test, Mmc763AlignsLabelsAndAlwaysPrintsTheLastRow)
{
    // Row 2 has no values and gives no block, while the empty A of row 3 is printed because that
    // row has a value in BBB. The labels are six characters wide, and the long heading of the
    // hidden column does not widen them.
    setGrid({{"Port", "A", "BBB", "A long hidden heading"}, {"1", "x", "y", ""}, {"2", "", "", ""}, {"3", "", "z", ""}});
    hideCol(3);
    hideRow(1);   // row heights are not looked at
    EXPECT_THAT(print(763), ElementsAre("( Port : 1 )", "A     : x", "BBB   : y", "( Port : 3 )", "A     : ",
                                        "BBB   : z"));
}

} // namespace
