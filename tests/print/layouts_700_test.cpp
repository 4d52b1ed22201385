// The layouts of MMC 700-719, 7091 and 7092 on grids shaped as their sheets: items a line, the
// lines and blocks per row or column, the times, the group sheets, and which hidden rows and
// columns each leaves out or keeps.

#include "layout_grid.h"

#include "print/layouts.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs PrintLayoutsOf700 over grids filled by hand and compares the lines, blanks included. The
// tests fill the grid, hide rows or columns, set the group where the layout prints or obeys it,
// and then call print. Several print again after shrinking the grid or hiding more, because the
// state of the grid carries over from one print to the next. Hidden rows and columns are treated
// differently from one number to another, so the tests state for each what is still read.
class Layouts700Test : public LayoutGridTest {
protected:
    QStringList print(int mmc) { return run(PrintLayoutsOf700, mmc); }
    void showRow(int row) { grid_.setRowHeight(row, 300); }

    // Rows of a key (1 on) and values under the headings Key, A and B.
    void setKeyedRows(int count)
    {
        std::vector<QStringList> rows = {{"Key", "A", "B"}};
        for (int i = 1; i <= count; ++i)
            rows.push_back({QString::number(i), QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i)});
        setGrid(rows);
    }
    // Items of `count` keyed rows, `perLine` a line.
    static QStringList itemLines(int count, int perLine, const std::function<QString(int)>& item)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            if ((i - 1) % perLine == 0)
                lines << QString();
            lines.last() += item(i);
        }
        return lines;
    }
    // Leaving out the index empties groupView, so a view set by an earlier call does not stay.
    void setGroup(const QString& text, const QString& index = QString())
    {
        sheet_.groupLabel = "Group";
        sheet_.groupText = text;
        sheet_.groupView = index;
    }
};

TEST_F(Layouts700Test, NumbersWithoutALayoutPrintNothing)
{
    setKeyedRows(3);
    for (const int mmc : {700, 706})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts700Test, KeyedItemsFillTheirLines)
{
    struct Case {
        int mmc;
        int rows;
        int perLine;
        std::function<QString(int)> item;
    };
    const auto keyed = [](int keyWidth, int width) {
        // The widths are captured by copy because the returned function is called after keyed has
        // ended.
        return [=](int i) { return KeyPrefix(QString::number(i), keyWidth) + padded(QStringLiteral("a%1").arg(i), width); };
    };
    // The row counts cover both endings: six rows fill two lines of 715 exactly, while the others
    // leave a short last line. 718 is written out separately because its items show two columns
    // with their headings.
    const Case cases[] = {
        {708, 5, 4, keyed(4, 15)},
        {715, 6, 3, keyed(2, 24)},
        {719, 4, 3, keyed(2, 24)},
        {718, 3, 2,
         [](int i) {
             return KeyPrefix(QString::number(i)) + "A: " + padded(QStringLiteral("a%1").arg(i), 9) + "B: "
                    + padded(QStringLiteral("b%1").arg(i), 12);
         }},
    };
    for (const Case& c : cases) {
        setKeyedRows(c.rows);
        EXPECT_EQ(print(c.mmc), itemLines(c.rows, c.perLine, c.item)) << c.mmc;
    }
}

TEST_F(Layouts700Test, Mmc701HeadsItsNamedValuesWithTheGroup)
{
    setKeyedRows(5);
    hideRow(2);
    setGroup(" Day ");
    const auto item = [](int i) { return padded(padded(QStringLiteral("a%1").arg(i), 11) + ": b" + QString::number(i), 23); };
    // The name comes from column 1 and the value from column 2; the key is not printed. With row 2
    // hidden the four rows left share one line.
    EXPECT_THAT(print(701), ElementsAre("( Group: Day )", item(1) + item(3) + item(4) + item(5)));
}

TEST_F(Layouts700Test, Mmc705EndsItsLineWithTheRange)
{
    // The rows cover the four fillings of a range. The dash is written only between two set ends,
    // so "5" and "7" stand alone and row 2 ends after "To: ".
    setGrid({{"No", "Name", "From", "To"}, {"1", "x", "5", ""}, {"2", "y", "", ""}, {"3", "z", "3", "9"}, {"4", "w", "", "7"}});
    const auto line = [](const QString& key, const QString& name, const QString& range) {
        return KeyPrefix(key) + "Name: " + padded(name, 15) + "To: " + range;
    };
    EXPECT_THAT(print(705), ElementsAre(line("1", "x", "5"), line("2", "y", ""), line("3", "z", "3-9"), line("4", "w", "7")));
    // Name is the last column left. The heading To is gone along with its cell, so just ": "
    // remains at the end.
    grid_.setCols(2);   // the columns the grid lacks read as empty
    EXPECT_EQ(print(705).first(), KeyPrefix("1") + "Name: " + padded("x", 15) + ": ");
}

TEST_F(Layouts700Test, Mmc707And710PrintRowsInUseWithEveryColumn)
{
    // A row counts as in use by its Code. Row 2 has none and is left out although Mode and Tone
    // are filled.
    setGrid({{"No", "Code", "Mode", "Tone"}, {"1", "11", "On", "2"}, {"2", "", "Off", "1"}, {"3", "13", "", ""}});
    hideCol(3);
    hideRow(3);
    // Tone prints although its column is hidden; the hidden row 3 does not. The two numbers differ
    // in the fields after the first, 30 wide in 707 and 18 in 710.
    EXPECT_THAT(print(707), ElementsAre(KeyPrefix("1") + padded("Code: 11", 30) + padded("Mode: On", 30) + padded("Tone: 2", 30)));
    EXPECT_THAT(print(710), ElementsAre(KeyPrefix("1") + padded("Code: 11", 30) + padded("Mode: On", 18) + padded("Tone: 2", 18)));
}

TEST_F(Layouts700Test, Mmc702And703PrintThreeLinesPerRowInUse)
{
    std::vector<QStringList> rows(4);
    for (int col = 0; col < 14; ++col) {
        rows[0] << QStringLiteral("H%1").arg(col);
        rows[1] << QStringLiteral("s%1").arg(col);
        rows[2] << QString::number(col);
        rows[3] << QString();
    }
    // Row 2 gets a key and a name. Row 3 gets a key alone, which is not enough to count as in use,
    // so it leaves no lines.
    rows[2][0] = "7";
    rows[2][1] = "Trunk";
    rows[3][0] = "8";
    setGrid(rows, 2);
    hideCol(5);   // read whatever its width
    // One line takes six columns and is headed by the first one's heading: columns 2 to 7 under H2
    // and 8 to 13 under H8.
    const auto values = [](int first) {
        QString line = "  H" + QString::number(first) + " ==> ";
        for (int col = first; col < first + 6; ++col)
            line += padded(QStringLiteral("s%1: %1").arg(col), 10);
        return line;
    };
    for (const int mmc : {702, 703})
        EXPECT_THAT(print(mmc), ElementsAre("(   7: " + padded("Trunk", 13) + ") ", values(2), values(8))) << mmc;
    grid_.setCols(3);   // the columns the grid lacks read as empty
    const QString missing = padded(": ", 10);
    // Column 2 is the last one left, so the first line has one value and five empty fields. The
    // second has six, and its heading H8 is empty as well.
    EXPECT_THAT(print(702), ElementsAre("(   7: " + padded("Trunk", 13) + ") ", "  H2 ==> " + padded("s2: 2", 10) + missing.repeated(5),
                                        "   ==> " + missing.repeated(6)));
}

TEST_F(Layouts700Test, Mmc704PrintsEveryRowOfEveryColumnSixALine)
{
    std::vector<QStringList> rows = {{"Key", "Tone", "Ring"}};
    for (int i = 0; i < 12; ++i) {
        const QString key = i < 10 ? QString::number(i) : i == 10 ? "*" : "#";
        rows.push_back({key, QStringLiteral("t%1").arg(i), QStringLiteral("r%1").arg(i)});
    }
    setGrid(rows);
    hideRow(3);   // printed whatever its height
    hideCol(2);   // printed whatever its width
    const auto block = [](const QString& heading, const QString& prefix) {
        QString first = "(" + heading + ") ";
        QString second = "    ";
        // The heading in brackets stands on the first line alone; the second starts with four
        // blanks.
        for (int i = 0; i < 12; ++i) {
            const QString key = i < 10 ? QString::number(i) : i == 10 ? "*" : "#";
            (i < 6 ? first : second) += padded(key + ": " + prefix + QString::number(i), 10);
        }
        return QStringList{first, second};
    };
    EXPECT_EQ(print(704), block("Tone", "t") + block("Ring", "r"));
    // The keys now end at 7, so the second line of each column holds just 6 and 7 and has to be
    // written although it is not full.
    grid_.setRows(9);   // eight rows: the second line of each column by the last emit
    const QStringList lines = print(704);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "    " + padded("6: t6", 10) + padded("7: t7", 10));
}

TEST_F(Layouts700Test, Mmc711PrintsFourTimesWithTheirValuesTwoALine)
{
    std::vector<QStringList> rows = {{"Key"}, {""}, {"1"}};
    for (int col = 1; col <= 12; ++col) {
        rows[0] << QStringLiteral("T%1").arg(col);
        rows[1] << QStringLiteral("s%1").arg(col);
        rows[2] << QString();
    }
    // The columns go in threes of hour, minute and value. The third time lacks its hour and the
    // fourth its minute.
    rows[2][1] = "8";  rows[2][2] = "5";  rows[2][3] = "a";
    rows[2][4] = "8";  rows[2][5] = "30"; rows[2][6] = "b";
    rows[2][7] = "";   rows[2][8] = "15"; rows[2][9] = "c";
    rows[2][10] = "9"; rows[2][11] = "";  rows[2][12] = "d";
    setGrid(rows, 2);
    hideRow(2);   // printed whatever its height
    const auto item = [](int col, const QString& time, const QString& value) {
        // The time is labelled from heading row 0 at the hour's column, the value from row 1 two
        // columns further on.
        return "T" + QString::number(col) + ": " + padded(time, 8) + "s" + QString::number(col + 2) + ": " + padded(value, 15);
    };
    // A time needs both parts: 15 without an hour and 9 without a minute leave the field blank,
    // yet their values c and d are printed.
    EXPECT_THAT(print(711), ElementsAre("(1) " + item(1, "08:05", "a") + item(4, "08:30", "b"),
                                        "      " + item(7, "", "c") + item(10, "", "d")));
}

TEST_F(Layouts700Test, Mmc712NumbersTheShownPairsTwoALine)
{
    std::vector<QStringList> rows = {{"Ext"}, {""}, {""}, {"5"}};
    for (int col = 1; col <= 16; ++col) {
        rows[0] << QStringLiteral("H%1").arg(col);
        rows[1] << QString();
        // A pair is an odd column headed N and the even one after it headed P. Each cell holds its
        // own column number, so the line shows which pair was read.
        rows[2] << (col % 2 ? "N" : "P");
        rows[3] << QString::number(col);
    }
    setGrid(rows, 3);
    for (const int col : {3, 5, 9, 13, 15})
        hideCol(col);   // three of the pairs left: 1, 7 and 11
    hideCol(8);         // the second of a pair prints with its first
    setGroup("2");
    const auto pair = [](int number, int col) {
        return QString::number(number) + "(N: " + padded(QString::number(col), 6) + "P: " + padded(QString::number(col + 1), 3) + ")   ";
    };
    // Only the width of the pair's first column decides, so column 8 prints as the partner of 7.
    // The numbers count printed pairs, which makes the pair of column 11 the third. The 14 blanks
    // equal the length of "        Ext5: ", so it stands under the first pair.
    EXPECT_THAT(print(712), ElementsAre("( Group: 2 )", "        Ext5: " + pair(1, 1) + pair(2, 7), QString(14, ' ') + pair(3, 11)));
}

TEST_F(Layouts700Test, Mmc713PrintsALinePerColumnWhateverItsWidth)
{
    setGrid({{"Key", "Name", "Tone", "Ring"}, {"1", "x", "2", "3"}, {"2", "y", "4", "5"}});
    hideRow(2);
    hideCol(3);
    // The key stands on the first line alone and the other columns follow under its indent. Ring
    // prints though hidden, while the hidden row 2 does not.
    EXPECT_THAT(print(713), ElementsAre(KeyPrefix("1") + "Name: x", kIndent + "Tone: 2", kIndent + "Ring: 3"));
}

TEST_F(Layouts700Test, Mmc714PutsColumn14OnTheKeyLineAndTheOthersFourALine)
{
    std::vector<QStringList> rows = {{"Key"}, {"1"}, {"2"}};
    for (int col = 1; col <= 15; ++col) {
        rows[0] << QStringLiteral("H%1").arg(col);
        rows[1] << QStringLiteral("v%1").arg(col);
        // Row 2 has no value in column 1, so it is left out however many of its other cells are
        // filled.
        rows[2] << (col == 1 ? QString() : QStringLiteral("w%1").arg(col));
    }
    setGrid(rows);
    hideCol(3);
    const auto items = [](std::initializer_list<int> cols) {
        QString line = kIndent;
        for (const int col : cols)
            line += padded(QStringLiteral("H%1").arg(col), 9) + ": " + padded(QStringLiteral("v%1").arg(col), 8);
        return line;
    };
    // Column 14 is taken out of the walk because it already stands on the key line. Without it,
    // column 1 and the hidden 3, twelve columns remain and fill three lines of four.
    EXPECT_THAT(print(714), ElementsAre(KeyPrefix("1") + "H1: " + padded("v1", 21) + "H14: v14", items({2, 4, 5, 6}),
                                        items({7, 8, 9, 10}), items({11, 12, 13, 15})))
        << "the last line is full: the indent left behind it is not printed";
    hideCol(15);   // a short last line by the final emit
    const QStringList shorter = print(714);
    ASSERT_EQ(shorter.size(), 4);
    EXPECT_EQ(shorter.last(), items({11, 12, 13}));
    grid_.setCols(10);
    // Column 14 no longer exists and its place on the key line shrinks to ": ". The rest ends at
    // column 9, and column 3 is still hidden.
    EXPECT_THAT(print(714), ElementsAre(KeyPrefix("1") + "H1: " + padded("v1", 21) + ": ", items({2, 4, 5, 6}),
                                        items({7, 8, 9})));
}

TEST_F(Layouts700Test, Mmc716PrintsTheShapeOfItsGroup)
{
    setGrid({{"No", "Code", "Digits"}, {"1", "11", "4"}, {"2", "12", "5"}, {"3", "13", "6"}});
    hideRow(2);
    struct Case {
        QString index;
        QStringList body;
    };
    // The view index picks the shape: 1 prints each column with its heading, 2 the key and column
    // 1, 3 column 1 in place of the key followed by column 2, and 0 the first row alone as key and
    // value.
    const Case cases[] = {
        {"1", {KeyPrefix("1", 2) + "Code: " + padded("11", 12) + "Digits: " + padded("4", 12) + KeyPrefix("3", 2) + "Code: "
               + padded("13", 12) + "Digits: " + padded("6", 12)}},
        {"2", {KeyPrefix("1", 2) + padded("11", 16) + KeyPrefix("3", 2) + padded("13", 16)}},
        {"3", {KeyPrefix("11") + padded("4", 6) + KeyPrefix("13") + padded("6", 6)}},
        {"0", {"1: 11"}},
    };
    for (const Case& c : cases) {
        // The group text is the same in each case, so a different body can come only from the
        // index.
        setGroup("Night", c.index);
        EXPECT_EQ(print(716), QStringList{"( Group: Night )"} + c.body) << c.index.toStdString();
    }
    // Shape 1 follows the column widths: with Digits hidden each item ends after its code.
    hideCol(2);
    setGroup("Night", "1");
    EXPECT_THAT(print(716), ElementsAre("( Group: Night )", KeyPrefix("1", 2) + "Code: " + padded("11", 12) + KeyPrefix("3", 2)
                                                                + "Code: " + padded("13", 12)));
}

TEST_F(Layouts700Test, Mmc717LeavesOutOnlyRowsFlaggedHidden)
{
    setKeyedRows(3);
    // Hidden by its height, which 717 does not look at, so row 1 still prints; the flag set on row
    // 2 does take it out.
    hideRow(1);
    grid_.setRowHidden(2, true);
    EXPECT_THAT(print(717), ElementsAre("1: a1", "3: a3"));
}

TEST_F(Layouts700Test, Mmc709And7092PrintEveryRowWhateverTheSelection)
{
    setGrid({{"Ext", "Name"}, {"1", "x"}, {"22", "y"}, {"9", "last"}});
    // The last row is hidden too, so the print shows that neither the walk nor the separate use of
    // the last row depends on it.
    hideRow(2);
    hideRow(3);
    // The number stands at the right end of four characters, so 1 and 22 end in the same column.
    const QStringList rows = {"( Ext :    1 ) x", "( Ext :   22 ) y"};
    for (const int mmc : {709, 7091})
        EXPECT_EQ(print(mmc), rows + QStringList{"( Ext :    9 ) last"}) << mmc;
    // 7092 moves the last row to the front in a shorter form and does not repeat it; the rows
    // before it follow in grid order.
    EXPECT_EQ(print(7092), QStringList{"9 : last"} + rows);
}

} // namespace
