// The layouts of MMC 400-499 on grids shaped as their sheets: key and value lists, one line per
// row, rows paired on a line, and which hidden rows and columns each leaves out or keeps.

#include "layout_grid.h"
#include "range_layout_test.h"

#include "print/layouts.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the layouts of the 400 range, mostly on small grids built in the test, so that whole
// lines can be written out as expected values. The usual path is setGrid, then hideRow or hideCol,
// then print, which runs the layout for one number on the grid as it stands and returns its lines.
// Layouts that take labels from stored heading texts show blanks on these bare grids; later tests
// print the real sheets to check those labels. The last one goes through the window's print path
// for numbers without a layout.
class Layouts400Test : public LayoutGridTest {
protected:
    // The grid and what is hidden in it outlast the call, so a test can print, hide something more
    // and print again.
    QStringList print(int mmc) { return run(PrintLayoutsOf400, mmc); }

    // Rows "( no, key, value )" under the headings No, Key and Value; keys 201 on.
    void setKeyedRows(int count)
    {
        std::vector<QStringList> rows = {{"No", "Key", "Value"}};
        for (int i = 1; i <= count; ++i)
            rows.push_back({QString::number(i), QString::number(200 + i), QStringLiteral("v%1").arg(i)});
        setGrid(rows);
    }
    // Two stations of two data columns A and B after the fixed columns No and Key; the
    // second heading row reads "Lo " and "Hi".
    void setStationRows(int fixedRows)
    {
        std::vector<QStringList> rows = {{"No", "Key", "A ", "B"}};
        // A second heading row lets a test see which of the two a layout reads: "Lo " and "Hi"
        // from the second, "A " and "B" from the first. The blanks at the end show whether a label
        // is trimmed.
        if (fixedRows == 2)
            rows.push_back({"", "", "Lo ", "Hi"});
        rows.push_back({"1", "201", "x", "y"});
        rows.push_back({"2", "202", "p", "q"});
        setGrid(rows, fixedRows, 2);
        // The headings take rows 0 to fixedRows - 1, so this hides the second station and a layout
        // with one line per shown row prints a single line.
        hideRow(fixedRows + 1);
    }
};

TEST_F(Layouts400Test, NumbersWithoutALayoutPrintNothing)
{
    // The grid has rows to print, so empty output comes from the number and not from a lack of
    // data.
    setKeyedRows(3);
    for (const int mmc : {407, 423, 424, 438, 450, 499})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts400Test, KeyAndValueListsFillTheirLines)
{
    // width is the value's share of an item and the key adds seven: for 401 an item is 18 wide and
    // five make 90. fullLength states that product separately, as a check on the other two
    // numbers.
    struct Case {
        int mmc;
        int width;
        int perLine;
        int fullLength;
    };
    const Case cases[] = {
        {401, 11, 5, 90}, {402, 11, 5, 90}, {414, 11, 5, 90}, {408, 8, 6, 90},  {415, 8, 6, 90}, {428, 8, 6, 90},
        {435, 8, 6, 90},  {437, 8, 6, 90},  {434, 5, 7, 84},  {404, 15, 4, 88}, {405, 15, 4, 88}, {412, 15, 4, 88},
    };
    for (const Case& c : cases) {
        // Two rows more than a line holds give one full line and a second with two items.
        setKeyedRows(c.perLine + 2);
        QStringList lines = {QString(), QString()};
        for (int i = 1; i <= c.perLine + 2; ++i)
            lines[i > c.perLine] += KeyPrefix(QString::number(200 + i)) + padded(QStringLiteral("v%1").arg(i), c.width);
        const QStringList printed = print(c.mmc);
        EXPECT_EQ(printed, lines) << c.mmc;
        // Stops before first() is called on an empty list, should the layout print nothing.
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_EQ(printed.first().size(), c.fullLength) << c.mmc;
    }
}

TEST_F(Layouts400Test, Mmc401PrintsFiveItemsAndThenTwo)
{
    setKeyedRows(7);
    EXPECT_THAT(print(401), ElementsAre("( 201) v1         ( 202) v2         ( 203) v3         ( 204) v4         "
                                        "( 205) v5         ",
                                        "( 206) v6         ( 207) v7         "));
    // Row 0 is the heading, so row 3 holds key 203. Key 206 moves up to keep the first line at
    // five items.
    hideRow(3);
    EXPECT_THAT(print(401), ElementsAre("( 201) v1         ( 202) v2         ( 204) v4         ( 205) v5         "
                                        "( 206) v6         ",
                                        "( 207) v7         "))
        << "a hidden row is not counted";
}

TEST_F(Layouts400Test, Mmc403NumbersTheShownColumns)
{
    setGrid({{"No", "Key", "A", "B", "C", "D"}, {"1", "201", "a", "b", "c", "d"}}, 1, 2);
    EXPECT_THAT(print(403), ElementsAre("( 201) 1: a       2: b       3: c       4: d       "));
    // Column 3 is B, the second data column. C and D keep the numbers 3 and 4, so a number tells
    // the column's place in the grid and not among the shown ones.
    hideCol(3);
    EXPECT_THAT(print(403), ElementsAre("( 201) 1: a       3: c       4: d       "));
}

TEST_F(Layouts400Test, OneLinePerShownRow)
{
    struct Case {
        int mmc;
        int fixedRows;
        QString line;
    };
    // The lines differ in four ways: which heading row gives the label, whether it is trimmed, how
    // wide the value is, and what leads the line. 432 puts the first column in the brackets
    // instead of the key, and 429 and 431 print the fixed columns as labelled items.
    const Case cases[] = {
        {406, 2, "( 201) Lo : x       Hi: y       "},
        {410, 2, "( 201) Lo : x       Hi: y       "},
        {421, 2, "( 201) Lo : x       Hi: y       "},
        {422, 2, "( 201) Lo : x      Hi: y      "},
        {432, 2, "(   1) Lo: x         Hi: y         "},
        {411, 1, "( 201) A : " + padded("x", 20) + "B: " + padded("y", 20)},
        {416, 1, "( 201) A : " + padded("x", 30) + "B: y"},
        {429, 1, "No: 1     Key: 201   A: x              B: y     "},
        {431, 1, "No: 1     Key: 201   A: x              B: y     "},
    };
    for (const Case& c : cases) {
        setStationRows(c.fixedRows);
        EXPECT_THAT(print(c.mmc), ElementsAre(c.line)) << c.mmc;
    }
}

TEST_F(Layouts400Test, HiddenColumnsAreLeftOutOrKept)
{
    struct Case {
        int mmc;
        int fixedRows;
        QString line;
    };
    // Hidden are B in column 3 and the number in column 0. 406 and 432 drop B, but 432 still
    // prints the hidden number in its brackets. 411, 413 and 429 print the same as with nothing
    // hidden. The labels of 413 are blank because the bare grid brings no heading texts.
    const Case cases[] = {
        {406, 2, "( 201) Lo : x       "},
        {432, 2, "(   1) Lo: x         "},
        {411, 1, "( 201) A : " + padded("x", 20) + "B: " + padded("y", 20)},
        {413, 1, "( 201) " + padded(" ", 15) + ": x     " + padded(" ", 10) + ": y     "},
        {429, 1, "No: 1     Key: 201   A: x              B: y     "},
    };
    for (const Case& c : cases) {
        setStationRows(c.fixedRows);
        hideCol(3);
        hideCol(0);
        EXPECT_THAT(print(c.mmc), ElementsAre(c.line)) << c.mmc;
    }
}

TEST_F(Layouts400Test, Mmc427RightAlignsTheKeyRange)
{
    // Both ends are right-aligned in four characters. A fifth digit is not cut off, so 12345
    // widens its line, and an empty name leaves the blank behind the bracket.
    setGrid({{"No", "From", "To", "Name"}, {"1", "5", "1200", "Sales"}, {"2", "30", "40", ""},
             {"3", "12345", "7", "Long"}});
    EXPECT_THAT(print(427), ElementsAre("(   5-1200) Sales", "(  30-  40) ", "(12345-   7) Long"));
}

TEST_F(Layouts400Test, HeaderRowsTheGridLacksReadAsEmpty)
{
    // Column 3 is absent, so the second item shrinks to its colon and blank.
    setGrid({{"No", "Key", "A"}, {"1", "201", "x"}}, 1, 2);
    EXPECT_THAT(print(416), ElementsAre("( 201) A: " + padded("x", 30) + ": "));
    // Here the end of the range and the name have no columns. The end still takes four blanks,
    // which keeps the bracket in place.
    setGrid({{"No", "Key"}, {"1", "201"}}, 1, 2);
    EXPECT_THAT(print(427), ElementsAre("( 201-    ) "));
}

TEST_F(Layouts400Test, TwoRowsALineWithSixBlanksAfterTheFirst)
{
    setGrid({{"No", "Key", "A", "B"}, {"1", "201", "a1", "b1"}, {"2", "202", "a2", "b2"}, {"3", "203", "a3", "b3"}},
            1, 2);
    hideCol(3);   // every column is printed
    // Gives the expected text of one row; the six blanks are added outside it because they follow
    // only the first row of a pair, even when no second row comes.
    const auto item = [](int i) {
        return QStringLiteral("( 20%1) A: ").arg(i) + padded(QStringLiteral("a%1").arg(i), 8) + "B: "
               + padded(QStringLiteral("b%1").arg(i), 8);
    };
    for (const int mmc : {417, 418})
        EXPECT_THAT(print(mmc), ElementsAre(item(1) + "      " + item(2), item(3) + "      ")) << mmc;
    // Rows 1 and 3 now share a line: pairs are formed from the shown rows, not from row numbers.
    hideRow(2);
    EXPECT_THAT(print(417), ElementsAre(item(1) + "      " + item(3)));
}

TEST_F(Layouts400Test, Mmc420PutsThreeRowsOnALine)
{
    // There is no key here. The name is filled up to 12 in front of the colon and the whole item
    // up to 25.
    setGrid({{"Name", "Value"}, {"Night", "1"}, {"Day", "2"}, {"Holiday", "3"}, {"Lunch", "4"}});
    EXPECT_THAT(print(420), ElementsAre(padded("Night       : 1", 25) + padded("Day         : 2", 25)
                                            + padded("Holiday     : 3", 25),
                                        padded("Lunch       : 4", 25)));
}

TEST_F(Layouts400Test, Mmc436PutsThreeColumnsALineUnderEachKey)
{
    setGrid({{"No", "Key", "A", "B", "C", "D"}, {"1", "201", "a", "b", "c", "d"}, {"2", "202", "e", "f", "g", "h"}},
            1, 2);
    // An item takes 15 + 2 + 9 = 26 characters, so a key and three items make the 85 checked
    // below. The count starts again at the next key, which is why D stands alone both times.
    const auto item = [](const QString& heading, const QString& value) {
        return padded(heading, 15) + ": " + padded(value, 9);
    };
    const QStringList printed = print(436);
    EXPECT_THAT(printed, ElementsAre("( 201) " + item("A", "a") + item("B", "b") + item("C", "c"),
                                     "       " + item("D", "d"),
                                     "( 202) " + item("A", "e") + item("B", "f") + item("C", "g"),
                                     "       " + item("D", "h")));
    EXPECT_EQ(printed.first().size(), 85);
    // D was the only item on the second line of each key, so that line goes away with it.
    hideCol(5);
    EXPECT_THAT(print(436), ElementsAre("( 201) " + item("A", "a") + item("B", "b") + item("C", "c"),
                                        "( 202) " + item("A", "e") + item("B", "f") + item("C", "g")))
        << "an indent alone is not printed";
}

TEST_F(Layouts400Test, OneLinePerColumnUnderLabelsOfOneWidth)
{
    // 419 prints the line break inside a heading unchanged in its title.
    setGrid({{"No", "Trunk\r\nGroup", "Mode", "Long heading"}, {"1", "7", "On", "x"}, {"2", "8", "Off", "y"}}, 1, 2);
    hideRow(2);
    EXPECT_THAT(print(419), ElementsAre("(Trunk\r\nGroup : 7)", "  Mode         : On", "  Long heading : x"));
    setGrid({{"No", "Trunk\r\nGroup", "Line\r\nMode", "Type"}, {"1", "7", "On", "x"}}, 1, 1);
    // 400 takes only the part after the break for its title but joins both parts with a blank in
    // the labels.
    EXPECT_THAT(print(400), ElementsAre("(Group : 7) ", "  Trunk Group: 7", "  Line Mode  : On", "  Type       : x"));
    // The labels line up with the longest one shown. Without "Trunk Group" of 11 characters, "Line
    // Mode" sets the width at 9. The title still reads the hidden column.
    hideCol(1);
    EXPECT_THAT(print(400), ElementsAre("(Group : 7) ", "  Line Mode: On", "  Type     : x"));
}

TEST_F(Layouts400Test, Mmc426RunsItsTwoColumnsALineOverAllRows)
{
    setGrid({{"No", "From", "To", "A", "B", "C"}, {"1", "5", "6", "a", "b", "c"}, {"2", "7", "1200", "d", "e", "f"}},
            1, 3);
    sheet_.groupText = " 3 ";
    const auto item = [](const QString& heading, const QString& value) {
        return padded(padded(heading, 10) + ": " + value, 36);
    };
    const QString indent(12, ' ');
    // The count of two runs on from row to row. C is the third item and opens a line, then D is
    // the fourth and closes its own, so the second row breaks after one item and E and F follow
    // together.
    EXPECT_THAT(print(426), ElementsAre("(   5-   6)   :  3 ", indent + item("A", "a") + item("B", "b"),
                                        indent + item("C", "c"), "(   7-1200)   :  3 ", indent + item("A", "d"),
                                        indent + item("B", "e") + item("C", "f")));
    // With C hidden the count is even at the end of the first row, so both rows print one full
    // line. The group text keeps its outer blanks in the title.
    hideCol(5);
    EXPECT_THAT(print(426), ElementsAre("(   5-   6)   :  3 ", indent + item("A", "a") + item("B", "b"),
                                        "(   7-1200)   :  3 ", indent + item("A", "d") + item("B", "e")))
        << "an indent alone is not printed";
}

TEST_F(Layouts400Test, Mmc430And425PrintALinePerShownColumnUnderATitle)
{
    setGrid({{"Port", "Trunk", "A", "B"}, {"48", "701", "x", "y"}, {"49", "702", "p", "q"}}, 1, 2);
    hideRow(2);
    hideCol(2);
    // The label is blank on a bare grid but still takes its 18 characters.
    const QString noLabel = "  " + padded(" ", 18) + ": ";
    EXPECT_THAT(print(430), ElementsAre("( 701)", noLabel + "y"));
    setGrid({{"Port", "Trunk 1", "Trunk 2", "A", "B"}, {"48", "701", "12345", "x", "y"}}, 1, 3);
    // 4251 is accepted by the same layout function and prints here just as 425 does. Both pad the
    // trunk numbers on the right to four, and the five digits of the second stay whole.
    for (const int mmc : {425, 4251})
        EXPECT_THAT(print(mmc), ElementsAre("( : 701 -12345 ) ", noLabel + "x", noLabel + "y")) << mmc;
}

// Prepares 409, whose shape depends on the view chosen in its group list. The second row is hidden
// and must not print, while column 3 is hidden and must print in all views that have a shape.
class Layouts409Test : public Layouts400Test {
protected:
    void SetUp() override
    {
        setGrid({{"Trunk", "Device", "Cab", "7", "Circuit", "Ch", "Extra"}, {"701", "LCO", "1", "2", "3", "4", "e1"},
                 {"702", "DID", "5", "6", "7", "8", "e2"}});
        hideRow(2);
        hideCol(3);   // every column prints
        sheet_.groupLabel = "View";
        sheet_.groupText = " Features ";
    }
    // The view is chosen by its index as text in the sheet, so one grid can be printed in one view
    // after another.
    QStringList printView(const QString& index)
    {
        sheet_.groupView = index;
        return print(409);
    }
    // Built from the label and text set in SetUp, outer blanks included; if one changes, the other
    // has to follow.
    const QString heading = "( View:  Features  )";
};

TEST_F(Layouts409Test, EachViewPrintsItsOwnShape)
{
    // The first view puts Device beside the key and four more columns under the indent; Extra does
    // not appear.
    EXPECT_THAT(printView("0"), ElementsAre(heading, "( 701) Device: LCO",
                                            "       " + padded("Cab: 1", 16) + padded("7: 2", 16) + padded("Circuit: 3", 16)
                                                + padded("Ch: 4", 16)));
    // Items of view 1 are 10 + 2 + 16 = 28 wide, three to a line.
    const auto feature = [](const QString& heading, const QString& value) {
        return padded(heading, 10) + ": " + padded(value, 16);
    };
    EXPECT_THAT(printView("1"), ElementsAre(heading, "( 701) " + feature("Device", "LCO") + feature("Cab", "1") + feature("7", "2"),
                                            "       " + feature("Circuit", "3") + feature("Ch", "4") + feature("Extra", "e1")));
    // These three views share one shape, with items of 14 characters; the six columns fit on one
    // line.
    for (const QString index : {"2", "3", "4"}) {
        EXPECT_THAT(printView(index), ElementsAre(heading, "( 701) " + padded("Device: LCO", 14) + padded("Cab: 1", 14)
                                                               + padded("7: 2", 14) + padded("Circuit: 3", 14)
                                                               + padded("Ch: 4", 14) + padded("Extra: e1", 14)))
            << index.toStdString();
    }
    // The heading "7" becomes "07", while "Ch" with two characters stays unchanged.
    EXPECT_THAT(printView("5"), ElementsAre(heading, "( 701) " + padded("Device: LCO", 12) + padded("Cab: 1", 12)
                                                         + padded("07: 2", 12) + padded("Circuit: 3", 12) + padded("Ch: 4", 12)
                                                         + padded("Extra: e1", 12)))
        << "a one-character heading gets a leading 0";
    // An index outside 0 to 5, negative ones included, prints the group line and no rows.
    for (const QString index : {"6", "-1", "9"})
        EXPECT_THAT(printView(index), ElementsAre(heading)) << index.toStdString();
}

TEST_F(Layouts409Test, ViewsWrapTheirColumns)
{
    // Eight data columns overrun both shapes: by three they need lines of 3, 3 and 2, by seven
    // lines of 7 and 1. The group line adds one to each count.
    setGrid({{"T", "A", "B", "C", "D", "E", "F", "G", "H"}, {"701", "1", "2", "3", "4", "5", "6", "7", "8"}});
    const QStringList byThree = printView("1");
    ASSERT_EQ(byThree.size(), 4);
    EXPECT_TRUE(byThree[3].startsWith("       " + padded("G", 10) + ": 7")) << byThree[3];
    const QStringList bySeven = printView("5");
    ASSERT_EQ(bySeven.size(), 3);
    EXPECT_EQ(bySeven[2], "       " + padded("0H: 8", 12));
}

TEST_F(Layouts409Test, TheFirstViewReadsColumnsTheGridLacksAsEmpty)
{
    // Only Device and Cab exist. The first view has a fixed set of items, so the other three print
    // as a bare colon padded to 16.
    setGrid({{"Trunk", "Device", "Cab"}, {"701", "LCO", "1"}});
    EXPECT_THAT(printView("0"), ElementsAre(heading, "( 701) Device: LCO",
                                            "       " + padded("Cab: 1", 16) + padded(": ", 16) + padded(": ", 16)
                                                + padded(": ", 16)));
}

// The landed sheets with their own heading texts.
class Layouts400SheetTest : public RangeLayoutTest {
protected:
    // Adds a text that applies to all countries and the full version range. It must be called
    // before the sheet is printed for the printout to use it.
    static void addHeadingText(int mmc, int textId, const QString& text)
    {
        addRow(*gdbSheetInfo, "mmc_text",
               {{"mmc_no", mmc}, {"text_id", textId}, {"english", text}, {"country", allCountries()},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    }
    int shownCols()
    {
        // A hidden column has width zero and stays in the grid, so counting columns alone would
        // not do.
        int shown = 0;
        for (int col = copy().FixedCols(); col < copy().Cols(); ++col)
            shown += copy().ColWidth(col) != 0 ? 1 : 0;
        return shown;
    }
    // The sheet printed again with its first data row alone shown.
    QStringList printFirstRow(int mmc)
    {
        printSheet(mmc);
        showFirstRows(1);
        return rebuild();
    }
};

TEST_F(Layouts400SheetTest, Mmc413LabelsEachColumnByTwoTextsSixIdsApart)
{
    // Column 2 takes text 2, "Dial Tone", and text 8. The other columns get no second text, so
    // their labels end in the blank that would join the two.
    addHeadingText(413, 8, "Detect");
    printSheet(413);
    showFirstRows(1);
    hideCols(3, 3);   // every column prints
    const int row = firstRow();
    // The loop below indexes six labels with columns 2 to 7, so the grid must have exactly these
    // columns.
    ASSERT_EQ(copy().Cols(), 8);
    const QString labels[] = {"Dial Tone Detect", "Answer ", "Clear Back ", "Flash ", "Hold Tone ", "Transfer "};
    // Six items are wider than the page: the line breaks after the fourth, the rest indented.
    QString line = stationKey(row);
    QString rest = kIndent;
    for (int col = 2; col < 8; ++col) {
        // Label widths alternate between 15 and 10, which makes items of 23 and 18. The key and
        // four items reach 89 characters; a fifth would make 112.
        const int label = col - 2;
        (col < 6 ? line : rest) += padded(labels[label], label % 2 == 0 ? 15 : 10) + ": " + padded(cell(row, col), 6);
    }
    // A line that was broken loses its trailing blanks, so the expected one is cut in the same
    // way.
    while (line.endsWith(u' '))
        line.chop(1);
    EXPECT_THAT(rebuild(), ElementsAre(line, rest));
}

TEST_F(Layouts400SheetTest, Mmc430And425LabelTheirColumnsByPosition)
{
    struct Case {
        int mmc;
        QString title;   // before the trunk numbers
        QString firstLabel;
        QString secondLabel;
    };
    // 425 and 4251 have the same title but different texts, so on the real sheets the number
    // decides the labels.
    const Case cases[] = {
        {430, "(", "Signalling Type", "Dial Type"},
        {425, "( Trunk: ", "Signalling Type", "Dial Type"},
        {4251, "( Trunk: ", "Echo Cancel", "Busy Detect"},
    };
    for (const Case& c : cases) {
        // The lines are not used; the call prints the sheet and leaves one data row shown for the
        // reads that follow.
        printFirstRow(c.mmc);
        const int row = firstRow();
        const int first = copy().FixedCols();
        // 430 right-aligns its single trunk number, while the others pad two numbers on the right.
        const QString title = c.mmc == 430 ? c.title + PadLeft(cell(row, 1), 4) + ")"
                                           : c.title + padded(cell(row, 1), 4) + "-" + padded(cell(row, 2), 4) + " ) ";
        // Both columns have to be shown at first, otherwise hiding the first would not move the
        // second up.
        ASSERT_NE(copy().ColWidth(first), 0) << c.mmc;
        ASSERT_NE(copy().ColWidth(first + 1), 0) << c.mmc;
        QStringList lines = rebuild();
        ASSERT_EQ(lines.size(), 1 + shownCols()) << c.mmc;
        EXPECT_EQ(lines[0], title) << c.mmc;
        EXPECT_EQ(lines[1], "  " + padded(c.firstLabel, 18) + ": " + cell(row, first)) << c.mmc;
        // The second column must now come first under its own label. If texts were handed out by
        // shown position, it would print the first label instead.
        hideCols(first, first);
        lines = rebuild();
        ASSERT_EQ(lines.size(), 1 + shownCols()) << c.mmc;
        EXPECT_EQ(lines[1], "  " + padded(c.secondLabel, 18) + ": " + cell(row, first + 1))
            << c.mmc << ": a hidden column takes its texts along";
    }
}

TEST_F(Layouts400SheetTest, Mmc426HeadsEachRowWithItsEntry)
{
    const QStringList lines = printFirstRow(426);
    const int row = firstRow();
    ASSERT_FALSE(lines.isEmpty());
    // On the real sheet the title has the word "Entry" before the colon, where the bare grid of
    // the earlier test leaves blanks.
    EXPECT_EQ(lines[0], "(" + PadLeft(cell(row, 1), 4) + "-" + PadLeft(cell(row, 2), 4) + ") Entry  : "
                            + window_->Sheet().groupText);
    EXPECT_TRUE(lines[1].startsWith(QString(12, ' ') + padded(heading(3), 10) + ": ")) << lines[1];
}

TEST_F(Layouts400SheetTest, Mmc409PrintsTheViewChosenInItsGroupList)
{
    // The second argument picks the group entry whose view prints seven columns a line and leads
    // one-character headings with 0.
    open(409, 5);
    print();
    showFirstRows(1);
    const int row = firstRow();
    const QStringList lines = rebuild();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "( " + window_->Sheet().groupLabel + ": " + window_->Sheet().groupText + " )");
    EXPECT_TRUE(lines[1].startsWith(KeyPrefix(cell(row, 0)) + "01: ")) << "the group headings led by 0: " << lines[1];
    EXPECT_EQ(lines[1].size(), 7 + 7 * 12) << "seven groups a line";
}

class Layouts400FrameTest : public PrintTest {};

TEST_F(Layouts400FrameTest, NumbersWithoutALayoutStillOpenTheirTexts)
{
    open(104);
    // Takes a valid sheet from an open window, so that only its number has to be replaced to reach
    // the gaps.
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {407, 423, 424, 438}) {
        sheet.mmc = std::int16_t(mmc);
        // Cleared so that the statement found afterwards can only come from this print.
        gsSql.clear();
        print(sheet);
        EXPECT_EQ(gsSql, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no =%1").arg(mmc));
        EXPECT_THAT(paragraphs(), IsEmpty()) << mmc;
        // The heading texts are queried and one page exists even though no paragraph is written.
        EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
    }
}

} // namespace
