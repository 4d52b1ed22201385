// The layouts of MMC 600-699 on grids shaped as their sheets: the row items, the blocks of the
// sheets that keep their groups as columns, the time lines of 607, and which hidden rows and
// columns each leaves out or keeps.

#include "layout_grid.h"
#include "range_layout_test.h"

#include "print/label_source.h"
#include "print/layouts.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the layouts of one MMC number over hand-filled grids and compares the lines with expected
// ones built from the same widths. Most tests use setKeyedRows or setGrid, hide rows or columns
// and call print, which reads the grid's present state, so a test can show a row again and print
// once more. The fixture for 607 derives from this one and prepares one wide row whose cells are
// named after their columns. The fixture for 615 goes through a whole printed sheet, because its
// labels come from the heading texts of the MMC and not from the grid.
class Layouts600Test : public LayoutGridTest {
protected:
    QStringList print(int mmc) { return run(PrintLayoutsOf600, mmc); }
    // Undoes hideRow: a row counts as hidden by its height here, so giving it a height brings it
    // back.
    void showRow(int row) { grid_.setRowHeight(row, 300); }

    // Rows of a number, a key (11 on) and a value under the headings No, Key and Value.
    void setKeyedRows(const QStringList& values)
    {
        // Keys start at 11 so that they differ from the row numbers; a layout that took column 0
        // for the key would print 1 instead of 11.
        std::vector<QStringList> rows = {{"No", "Key", "Value"}};
        for (int i = 0; i < values.size(); ++i)
            rows.push_back({QString::number(i + 1), QString::number(11 + i), values[i]});
        setGrid(rows);
    }
    // Values v1, v2 and so on, for tests that care about places in a line and not about content.
    void setKeyedRows(int count)
    {
        QStringList values;
        for (int i = 1; i <= count; ++i)
            values << QStringLiteral("v%1").arg(i);
        setKeyedRows(values);
    }
};

TEST_F(Layouts600Test, NumbersWithoutALayoutPrintNothing)
{
    setKeyedRows(3);
    // A group is set as well, so a heading printed for one of these numbers would also be caught.
    sheet_.groupLabel = "Group";
    sheet_.groupText = "1";
    for (const int mmc : {602, 613, 617, 650, 699})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts600Test, Mmc600PrintsALinePerShownRow)
{
    setGrid({{"Port", "Value"}, {"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
    hideRow(2);
    // The heading of column 0 is put before each key, and the hidden row leaves neither a line nor
    // a gap.
    EXPECT_THAT(print(600), ElementsAre("Port 1: a", "Port 3: c", "Port 4: d"));
}

TEST_F(Layouts600Test, KeyedValuesFillTheirLines)
{
    struct Case {
        int mmc;
        int rows;
        int width;
        std::vector<int> itemsALine;
    };
    // 611 and 616 get more rows than fit a line, to show the break and the short rest. 612 gets
    // exactly one line's worth, which must not leave an empty line behind.
    const Case cases[] = {
        {611, 4, 20, {3, 1}}, {612, 3, 20, {3}}, {616, 8, 8, {6, 2}},
    };
    for (const Case& c : cases) {
        setKeyedRows(c.rows);
        QStringList expected;
        // Runs on across the lines of a case, so the second line of 611 starts with row 4, key 14.
        int row = 1;
        for (const int items : c.itemsALine) {
            QString line;
            for (int i = 0; i < items; ++i, ++row)
                line += KeyPrefix(QString::number(10 + row)) + padded(QStringLiteral("v%1").arg(row), c.width);
            expected << line;
        }
        EXPECT_EQ(print(c.mmc), expected) << c.mmc;
    }
}

TEST_F(Layouts600Test, TenthsPrintAsWholeNumbersAnd606HeadsThemWithTheGroupInTenths)
{
    // Each value is multiplied by ten: 1.5 gives 15, 0.5 gives 5 and 3 gives 30. The empty value
    // prints as 0, not as a blank.
    setKeyedRows({"1.5", "", "2", "0.5", "3", "4", "5", "6"});
    hideRow(3);   // the row of 2
    sheet_.groupLabel = "Group";
    sheet_.groupText = "3";
    const QString firstLine = "(  11) 15   (  12) 0    (  14) 5    (  15) 30   (  16) 40   (  17) 50   (  18) 60   ";
    // The group text goes through the same step, 3 to 30.
    EXPECT_THAT(print(606), ElementsAre("( Group: 30 )", firstLine));
    // 608 and 609 print the same items without the heading, although the group is still set.
    for (const int mmc : {608, 609})
        EXPECT_THAT(print(mmc), ElementsAre(firstLine)) << mmc;
}

TEST_F(Layouts600Test, Mmc610PrintsEveryColumnOfARowHiddenOnesToo)
{
    setGrid({{"No", "A", "B"}, {"1", "x", "y"}, {"2", "z", "w"}, {"3", "q", "r"}});
    hideCol(2);
    // Both headings are repeated in each item, and two items go on a line, so the third row stands
    // alone.
    const auto item = [](const QString& key, const QString& a, const QString& b) {
        return KeyPrefix(key, 3) + "A: " + padded(a, 9) + "B: " + padded(b, 9);
    };
    EXPECT_THAT(print(610), ElementsAre(item("1", "x", "y") + item("2", "z", "w"), item("3", "q", "r")));
}

TEST_F(Layouts600Test, Mmc614ClosesItsKeyWithoutABlankEightALine)
{
    setKeyedRows(9);
    sheet_.groupLabel = "Group";
    sheet_.groupText = " Day ";
    QString eight;
    // Written out here because KeyPrefix leaves a blank behind the bracket, which 614 does not.
    for (int i = 1; i <= 8; ++i)
        eight += QStringLiteral("(  %1)").arg(10 + i) + padded(QStringLiteral("v%1").arg(i), 5);
    EXPECT_THAT(print(614), ElementsAre("( Group: Day )", eight, "(  19)v9   "));
}

// Groups as columns: row 1 their number, row 2 their name, members from row 3.
TEST_F(Layouts600Test, Mmc601And603PrintABlockPerShownGroupColumn)
{
    setGrid({{"", "G", "G", "G"},
             {"", "1", "2", "3"},
             {"Name", "Sales", "Desk", "Hall"},
             {"Mem1", "201", "301", "401"},
             {"Mem2", "202", "302", "402"},
             {"Mem3", "203", "", "403"},
             {"Mem4", "204", "304", "404"},
             {"Mem5", "205", "305", "405"},
             {"Mem6", "206", "306", "406"}});
    // Hiding a column takes out its whole block, heading included, so Desk and its members are
    // missing from both prints.
    hideCol(2);
    // Row 7 is Mem5. The members after it close up, which makes the second line of 601 hold Mem4
    // and Mem6.
    hideRow(7);
    const auto heading = [](const QString& number, const QString& name) {
        // The number stands at the right end of four characters: "1" gives "(   1   Name: Sales
        // )".
        return "(" + QString(4 - number.size(), ' ') + number + "   Name: " + padded(name, 11) + ")";
    };
    // Members n of the group whose cells hold base + n.
    const auto members = [](int labelWidth, int valueWidth, int base, const QList<int>& numbers) {
        // With base 200, member 3 must show 203 and with base 400 it must show 403, so a value
        // taken from the wrong column or row would differ.
        QString line;
        for (const int n : numbers)
            line += padded(QStringLiteral("Mem%1").arg(n), labelWidth) + ": " + padded(QString::number(base + n), valueWidth);
        return line;
    };
    EXPECT_THAT(print(601), ElementsAre(heading("1", "Sales"), members(13, 15, 200, {1, 2, 3}),
                                        members(13, 15, 200, {4, 6}), heading("3", "Hall"),
                                        members(13, 15, 400, {1, 2, 3}), members(13, 15, 400, {4, 6})));
    // With Mem5 back there are six members. 603 puts five on a line, where 601 puts three, and
    // uses narrower fields, so Mem6 is left for a second line.
    showRow(7);
    EXPECT_THAT(print(603), ElementsAre(heading("1", "Sales"), members(8, 7, 200, {1, 2, 3, 4, 5}),
                                        members(8, 7, 200, {6}), heading("3", "Hall"),
                                        members(8, 7, 400, {1, 2, 3, 4, 5}), members(8, 7, 400, {6})));
}

TEST_F(Layouts600Test, Mmc604And605NumberOnlyTheFilledMembers)
{
    // The 2 makes the first two rows headings: the label Ext comes from the first, the group
    // numbers 5 and 6 from the second, and members start at row 2.
    setGrid({{"Ext", "Group", "Group"}, {"", "5", "6"}, {"a", "12", "21"}, {"b", "", "22"}, {"c", "15", ""}},
            2);
    hideRow(2);
    const auto member = [](int number, const QString& value) {
        return padded(QStringLiteral("Ext%1").arg(number), 9) + ": " + padded(value, 7);
    };
    for (const int mmc : {604, 605}) {
        // The numbers count what is printed and not the rows. In group 5 row 2 is hidden and row 3
        // empty, so 15 from row 4 becomes Ext1.
        EXPECT_THAT(print(mmc), ElementsAre("( Group: 5 )", member(1, "15"), "( Group: 6 )", member(1, "22"))) << mmc;
    }
    showRow(2);
    // Once row 2 is shown, 12 takes number 1 and 15 moves on to number 2.
    EXPECT_THAT(print(604), ElementsAre("( Group: 5 )", member(1, "12") + member(2, "15"), "( Group: 6 )",
                                        member(1, "21") + member(2, "22")));
}

// 607: a block of five lines per shown row, over the heading rows 0 and 1 (fixed rows 2).
class Layouts607Test : public Layouts600Test {
protected:
    // Builds headings U0, L0 and values v0 onwards, so each printed piece names the column it came
    // from. Column 1 is then overwritten with the key, and columns 15, 16, 18 and 19 with two
    // times.
    void SetUp() override
    {
        std::vector<QStringList> rows(3);
        for (int col = 0; col < kCols; ++col) {
            rows[0] << QStringLiteral("U%1").arg(col);
            rows[1] << QStringLiteral("L%1").arg(col);
            rows[2] << QStringLiteral("v%1").arg(col);
        }
        rows[2][1] = "3";
        setGrid(rows, 2, 2);
        setTime(15, "7", "5");
        setTime(18, "", "45");
    }
    // The minute is expected in the column right after the hour.
    void setTime(int hourCol, const QString& hour, const QString& minute)
    {
        grid_.setTextMatrix(2, hourCol, hour);
        grid_.setTextMatrix(2, hourCol + 1, minute);
    }
    // A field of 24 with its label filled to 15; narrow below is 20 with 11. Which of the two a
    // column gets, and whether the U or the L heading leads, is fixed per column in the expected
    // lines.
    static QString wide(int col, const QString& label) { return padded(padded(label, 15) + ": v" + QString::number(col), 24); }
    static QString narrow(int col, const QString& label) { return padded(padded(label, 11) + ": v" + QString::number(col), 20); }
    static constexpr int kCols = 24;
};

TEST_F(Layouts607Test, PrintsTheFixedColumnsOnFourLinesAndTheRestFourALine)
{
    const QStringList lines = print(607);
    // The key line comes first. The value of column 6 appears in none of the lines. The first time
    // is filled to 24 because column 17 follows it, while the second ends its line without
    // filling.
    EXPECT_THAT(lines,
                ElementsAre("(   3)", wide(2, "L2 U2") + wide(3, "L3 U3") + narrow(4, "U4") + narrow(5, "U5"),
                            wide(7, "U7 L7") + wide(8, "L8 U8") + narrow(9, "L9 U9") + narrow(10, "L10 U10"),
                            wide(11, "U11 L11") + wide(12, "U12 L12") + narrow(13, "U13"),
                            wide(14, "L14 U14") + padded("07:05", 24) + narrow(17, "L17 U17") + "45",
                            wide(20, "U20") + wide(21, "U21 L21") + narrow(22, "U22 L22") + narrow(23, "U23 L23")));
    hideCol(5);    // a fixed column prints whatever its width
    hideCol(21);   // the walk from 20 leaves it out
    const QStringList narrowed = print(607);
    ASSERT_EQ(narrowed.size(), 6);
    EXPECT_EQ(narrowed[1], lines[1]);
    // Columns 22 and 23 move up to close the gap.
    EXPECT_EQ(narrowed[5], wide(20, "U20") + wide(22, "U22 L22") + narrow(23, "U23 L23"));
}

TEST_F(Layouts607Test, TimesOfHourAndMinute)
{
    struct Case {
        QString hour;
        QString minute;
        QString time;
    };
    // Hour and minute get two digits each. A minute without an hour prints alone, 5 as "05", but
    // an hour without a minute prints nothing.
    const Case cases[] = {
        {"7", "5", "07:05"}, {"", "45", "45"}, {"", "5", "05"}, {"8", "", ""}, {"10", "0", "10:00"}, {"12", "30", "12:30"},
    };
    for (const Case& c : cases) {
        // Both places get the same time, so the filled form and the one that ends the line are
        // compared together.
        setTime(15, c.hour, c.minute);
        setTime(18, c.hour, c.minute);
        const QStringList lines = print(607);
        // Stops the test before lines[4] would be read from a shorter list.
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[4], wide(14, "L14 U14") + padded(c.time, 24) + narrow(17, "L17 U17") + c.time)
            << (c.hour + "/" + c.minute).toStdString();
    }
}

TEST_F(Layouts607Test, WithoutColumnsFromTwentyARowIsFiveLines)
{
    // Columns now end at 19, so the walk from 20 has nothing to print and writes no sixth line.
    grid_.setCols(20);
    EXPECT_EQ(print(607).size(), 5);
    grid_.setCols(8);   // the columns the grid lacks print as empty cells
    const QStringList lines = print(607);
    ASSERT_EQ(lines.size(), 5);
    // This is the line of columns 11 to 13. A label made of two headings keeps the blank between
    // them even when both are empty; column 13 has a single heading and leaves an empty label.
    EXPECT_EQ(lines[3], padded(padded(" ", 15) + ": ", 24) + padded(padded(" ", 15) + ": ", 24)
                            + padded(padded("", 11) + ": ", 20));
}

// 615 labels each group column with the next pair of the MMC's heading texts.
class Layouts615Test : public RangeLayoutTest {};

TEST_F(Layouts615Test, AHiddenColumnStillTakesItsPairOfTexts)
{
    // The sheet is printed first so that there is a copied grid to reshape; rebuild then prints
    // from the changed copy.
    printSheet(615);
    grid::GridModel& grid = copy();
    grid.setRows(5);
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    // Row 1 holds the modes and the members start at row 2. Each group has a gap somewhere, to
    // show that empty members count too.
    const std::vector<QStringList> rows = {
        {"", "", "", ""}, {"Mode", "A", "B", "C"}, {"", "201", "301", "401"}, {"", "202", "302", ""}, {"", "", "", "403"}};
    for (int row = 0; row < 5; ++row) {
        grid.setRowHeight(row, 300);
        for (int col = 0; col < 4; ++col)
            grid.setTextMatrix(row, col, rows[std::size_t(row)][col]);
    }
    // Every column gets a width, so that the one hidden next is the only one left out.
    for (int col = 0; col < 4; ++col)
        grid.setColWidth(col, 1000);
    hideCols(2, 2);
    LabelSource headings(LabelSource::HeadingTexts, 615);
    const auto heading = [&](int text, const QString& mode) {
        return "(" + headings.Text(std::int16_t(text)) + " " + headings.Text(std::int16_t(text + 1)) + "   Mode: "
               + padded(mode, 11) + ")";
    };
    const auto member = [](int number, const QString& value) { return padded(QString::number(number), 3) + ": " + padded(value, 7); };
    // Column c uses texts 2c and 2c + 1: A has 2 and 3, the hidden B would have 4 and 5, and C has
    // 6 and 7. Numbering the shown columns instead would give C the labels of B. Unlike in 604, an
    // empty member keeps its number and prints blank.
    EXPECT_THAT(rebuild(), ElementsAre(heading(2, "A"), member(1, "201") + member(2, "202") + member(3, ""),
                                       heading(6, "C"), member(1, "401") + member(2, "") + member(3, "403")));
}

TEST_F(Layouts615Test, NumbersWithoutALayoutHoldOnlyThePageFrame)
{
    expectOnlyPageFrame(615, {602, 613, 650});
}

} // namespace
