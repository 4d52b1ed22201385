// The layouts of MMC 850-999 on grids shaped as their sheets, and the fallback of every number
// no other range takes.

#include "layout_grid.h"

#include "print/layouts.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests build a small grid with the helpers, and print() runs PrintLayoutsOf850 over it and
// returns the paragraphs. Grid and sheet_ live through the whole test, so a later print sees each
// change made before it, such as hidden rows or a smaller column count.
class Layouts850Test : public LayoutTextsTest {
protected:
    QStringList print(int mmc) { return run(PrintLayoutsOf850, mmc); }
};

TEST_F(Layouts850Test, NumbersWithoutALayoutPrintNothing)
{
    setGrid({{"A", "B", "C", "D"}, {"1", "2", "3", "4"}});
    // The list mixes gaps between the numbers that have a layout with numbers far outside 850-999,
    // which must also end without output. The grid has a filled row, so the emptiness is due to
    // the number.
    for (const int mmc : {0, 50, 99, 855, 857, 858, 861, 862, 864, 866, 868, 889, 890, 901, 903, 996, 998, 7511,
                          7531, 8391, 8511, 8601})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts850Test, ItemLayouts)
{
    sheet_.groupLabel = QStringLiteral("Station");
    sheet_.groupText = QStringLiteral(" 201 ");
    // Seven rows are one more than 853 puts on a line, so its last line holds a single item.
    std::vector<QStringList> rows = {{"Card", "Kind", "Value"}};
    for (int i = 1; i <= 7; ++i)
        rows.push_back({QStringLiteral("C%1").arg(i), QString::number(300 + i), QStringLiteral("v%1").arg(i)});
    setGrid(rows);
    // Three rows stay shown, which gives 850 one full line of two and one item left over.
    for (const int row : {4, 5, 6, 7})
        hideRow(row);
    // The first two columns share the 17 characters before the colon, with one blank between them.
    const auto item850 = [](int i) {
        return padded(QStringLiteral("C%1 %2").arg(i).arg(300 + i), 17) + ": " + padded(QStringLiteral("v%1").arg(i), 20);
    };
    EXPECT_THAT(print(850), ElementsAre(item850(1) + item850(2), item850(3)));
    // A height above zero shows the rows again, since 853 is to print all seven. It takes its key
    // from column 1 and its value from column 2, and leaves out the first column.
    for (const int row : {4, 5, 6, 7})
        grid_.setRowHeight(row, 300);
    EXPECT_THAT(print(853), ElementsAre("( Station: 201 )",
                                        "( 301) v1      ( 302) v2      ( 303) v3      ( 304) v4      "
                                        "( 305) v5      ( 306) v6      ",
                                        "( 307) v7      "));
    for (int row = 1; row <= 7; ++row)
        hideRow(row);
    EXPECT_THAT(print(853), ElementsAre("( Station: 201 )")) << "the group line does not depend on the rows";
}

TEST_F(Layouts850Test, OneLinePerShownRow)
{
    // Both layouts skip the hidden row. 860 ends its line with the bare value, while 902 pads the
    // value and puts a unit after it.
    setGrid({{"Item", "Value"}, {"Ring time", "30"}, {"Hidden", "1"}});
    hideRow(2);
    EXPECT_THAT(print(860), ElementsAre(padded("Ring time", 50) + ": 30"));
    EXPECT_THAT(print(902), ElementsAre("Ring time            : 30   (sec)"));
}

TEST_F(Layouts850Test, Mmc851PrintsTheFourthColumnOnTheKeyLine)
{
    // Column 4 moves up beside the name, and the remaining columns follow in order on the second
    // line. Gateway is hidden and still printed, so this layout does not look at column widths.
    setGrid({{"No", "Name", "IP", "Mask", "Type", "Gateway"}, {"1", "Main", "10.0.0.1", "255.0.0.0", "LAN", "10.0.0.9"}});
    hideCol(5);
    EXPECT_THAT(print(851), ElementsAre("(  1) Name: Main          Type: LAN",
                                        "      IP  : 10.0.0.1      Mask: 255.0.0.0     Gateway: 10.0.0.9      "));
    // Columns 4 and 5 are now gone. The place on the key line stays and shows a bare ": ", while
    // the gateway item disappears from the second line altogether.
    grid_.setCols(4);
    EXPECT_THAT(print(851), ElementsAre("(  1) Name: Main          : ",
                                        "      IP  : 10.0.0.1      Mask: 255.0.0.0     "))
        << "a column beyond the grid reads as empty";
}

TEST_F(Layouts850Test, Mmc852RunsThePairCountFromRowToRow)
{
    // Three columns a row make the count odd: c1 is the third pair and opens a line, so a2 is the
    // fourth and closes one, although the key of row 2 has just begun a new line. The pair that
    // closes a line is not padded, which is why a1 has blanks behind it and a2 has none.
    setGrid({{"Key", "A", "B", "C"}, {"1", "a1", "b1", "c1"}, {"2", "a2", "b2", "c2"}});
    const QString a = padded("A", 12) + ": ";
    const QString b = padded("B", 12) + ": ";
    const QString c = padded("C", 12) + ": ";
    EXPECT_THAT(print(852), ElementsAre("(  1) " + a + padded("a1", 15) + b + "b1", "      " + c + padded("c1", 15),
                                        "(  2) " + a + "a2", "      " + b + padded("b2", 15) + c + "c2"));
}

TEST_F(Layouts850Test, Mmc854PrintsATimeOnlyWhenBothCellsAreFilled)
{
    // A zero is a filled cell, so row 2 gives 10:00, while the empty minute of row 3 leaves just
    // the key. Single digits get a leading zero, as in 09:05.
    setGrid({{"No", "Hour", "Minute"}, {"1", "9", "5"}, {"2", "10", "0"}, {"3", "7", ""}, {"4", "12", "30"}});
    EXPECT_THAT(print(854), ElementsAre("( 1 ) 09:05", "( 2 ) 10:00", "( 3 ) ", "( 4 ) 12:30"));
}

TEST_F(Layouts850Test, Mmc856PrintsTwoSpansOfFourCells)
{
    // A span is month, day, hour and minute, in columns 2 to 5 and 6 to 9. Row 1 has an empty
    // first span, which keeps its separators among blanks, and a second one with text in its first
    // cell alone, which is printed as it stands.
    setGrid({{"No", "Name", "Start", "", "", "", "End", "", "", ""},
             {"1", "Night", "", "", "", "", "Holiday", "", "", ""},
             {"2", "Day", "1", "5", "8", "30", "12", "31", "23", "59"}});
    EXPECT_THAT(print(856), ElementsAre("(  1) Name       : Night",
                                        "      Start     : " + padded("  -     :  ", 20) + "End       : Holiday",
                                        "(  2) Name       : Day",
                                        "      Start     : " + padded("01-05 08:30", 20) + "End       : "
                                            + padded("12-31 23:59", 20)));
    // Hour and minute of the second span are cut off. With month and day still there it keeps the
    // form of a date, and the missing parts become blanks.
    grid_.setCols(8);
    EXPECT_EQ(print(856).last(), "      Start     : " + padded("01-05 08:30", 20) + "End       : " + padded("12-31   :  ", 20))
        << "columns beyond the grid read as empty";
}

TEST_F(Layouts850Test, Mmc859OpensByGridRowNumber)
{
    // Every data cell has a text of its own, so the output shows which row and column it came
    // from.
    std::vector<QStringList> rows = {{"Grp", "Name", "Time", "Value"}};
    for (int row = 1; row <= 17; ++row)
        rows.push_back({QStringLiteral("k%1").arg(row), QStringLiteral("n%1").arg(row), QStringLiteral("t%1").arg(row),
                        QStringLiteral("w%1").arg(row)});
    setGrid(rows);
    // The rows left are those whose openings are compared: rows 2 and 3 put the group heading and
    // key before the name, and row 3 also prints its time. Row 11 is the fourth one shown, so a
    // layout that counted shown rows would treat it differently.
    for (int row = 1; row <= 17; ++row) {
        if (row != 1 && row != 2 && row != 3 && row != 11 && row != 16)
            hideRow(row);
    }
    EXPECT_THAT(print(859), ElementsAre(padded("(n1", 22) + ") w1", padded("(Grpk2 n2", 22) + ") w2",
                                        padded("(Grpk3 n3", 22) + ") t3   : w3", padded("(n11", 22) + ") w11",
                                        padded("(n16", 22) + ") w16"));
}

TEST_F(Layouts850Test, RecordsOfColumnLines)
{
    // Row 2 has no address and row 3 no mask, to tell apart what drops a record and what merely
    // leaves a value empty.
    setGrid({{"Port", "Addr", "Mask", "A very long hidden heading"},
             {"1", "10.0.0.1", "255.0.0.0", ""},
             {"2", "", "255.255.0.0", ""},
             {"3", "10.0.0.3", "", ""}});
    // The long heading must leave no trace: it gets no line and does not widen the labels of the
    // others.
    hideCol(3);
    // Hiding row 3 changes nothing in either layout. 863 prints it and drops the shown row 2
    // because its address is empty; 867 prints all three records and opens them with column 1
    // instead of column 0.
    hideRow(3);
    EXPECT_THAT(print(863), ElementsAre("( Port : 1 )", "Addr   : 10.0.0.1", "Mask   : 255.0.0.0", "( Port : 3 )",
                                        "Addr   : 10.0.0.3", "Mask   : "));
    EXPECT_THAT(print(867), ElementsAre("( Addr : 10.0.0.1 )", "  Addr : 10.0.0.1", "  Mask : 255.0.0.0",
                                        "( Addr :  )", "  Addr : ", "  Mask : 255.255.0.0", "( Addr : 10.0.0.3 )",
                                        "  Addr : 10.0.0.3", "  Mask : "));
}

TEST_F(Layouts850Test, Mmc997PrintsItsDumpTwoColumnsALine)
{
    sheet_.groupLabel = QStringLiteral("Card");
    sheet_.groupText = QStringLiteral("LCO");
    QStringList headings = {"No", "", "Date", "", "Alarm", "Code"};
    QStringList record = {"1", "", "09-03-05", "12:30", "Ring fault", "17"};
    // Each dump cell holds its own column number in hex, from 06 to 15 for column 21, so a swapped
    // or skipped cell shows up in the text.
    for (int col = 6; col < 22; ++col) {
        headings << (col == 6 ? QStringLiteral("Dump") : QString());
        record << QStringLiteral("%1").arg(col, 2, 16, QLatin1Char('0')).toUpper();
    }
    setGrid({headings, record});
    QStringList expected = {"( Card: LCO )",
                            "(  1) Date: 09-03-05  12:30     Alarm: " + padded("Ring fault", 30) + "Code: 17",
                            "    Dump: 06 07"};
    // The first dump line has the heading of column 6 and takes columns 6 and 7. The other 14
    // columns make seven lines, indented by 24 blanks.
    for (int col = 8; col < 22; col += 2)
        expected << QString(24, ' ') + QStringLiteral("%1 %2").arg(col, 2, 16, QLatin1Char('0')).arg(col + 1, 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(print(997), expected);
    // Three dump columns remain, so column 8 has no partner, and its line ends with the blank that
    // would separate the two.
    grid_.setCols(9);
    EXPECT_THAT(print(997).mid(2), ElementsAre("    Dump: 06 07", QString(24, ' ') + "08 ")) << "an odd last column";
}

} // namespace

namespace {

// The sheets of mkfixture's file as the print window prints them.
class Layouts850OfFixtureTest : public PrintTest {};

// The sheet of 860 is opened once, and then its number and caption are replaced for each print.
// Its filled grid stays, so the page has data at hand and still shows nothing but its frame.
TEST_F(Layouts850OfFixtureTest, NumbersWithoutALayoutPrintOnlyTheirHeaderAndFooter)
{
    open(860);
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {740, 746, 758, 780, 855, 862, 889, 890, 8511, 8601, 7511, 50}) {
        sheet.mmc = std::int16_t(mmc);
        sheet.caption = QStringLiteral("MMC %1").arg(mmc);
        print(sheet);
        EXPECT_THAT(paragraphs(), IsEmpty()) << mmc;
        EXPECT_EQ(window_->vpPrint->headerOn(1), (printdoc::FrameParts{sheet.caption, "", ""})) << mmc;
        EXPECT_EQ(window_->vpPrint->footerOn(1), (printdoc::FrameParts{"05-Mar-09", "", " Page 1 "})) << mmc;
    }
}

TEST_F(Layouts850OfFixtureTest, TheFooterNumbersThePageInTheLanguageShown)
{
    // The language is a global that outlives the test, so it is put back at the end. EXPECT_EQ
    // does not leave the test when it fails, so that line is still reached; an ASSERT in its place
    // could skip it and leave later tests in the other language.
    gnLanguage = 10;
    open(860);
    print();
    EXPECT_EQ(window_->vpPrint->footerOn(1), (printdoc::FrameParts{"05-Mar-09", "", " Страница 1 "}));
    gnLanguage = 0;
}

TEST_F(Layouts850OfFixtureTest, Mmc850PrintsTheShownValuesTwoALine)
{
    // Number and name share the 17 characters before the colon: "1 System Code" takes 13 of them
    // and four blanks follow.
    open(850);
    print();
    EXPECT_THAT(paragraphs(), ElementsAre("1 System Code    : 39                  2 Cabinets       : 1                   ",
                                          "7 S/W Version    : 5                   8 DB Version     : 175                 "));
}

TEST_F(Layouts850OfFixtureTest, Mmc860PrintsEveryShownOptionAndAfterARangeOnlyThoseKept)
{
    open(860);
    print();
    const QStringList lines = paragraphs();
    // The count is an ASSERT because the indexes below go up to 27 and need all 28 lines.
    ASSERT_EQ(lines.size(), 28) << "reserved options stay hidden";
    EXPECT_EQ(lines[0], "Auto Night Service                                : Disable");
    EXPECT_EQ(lines[6], "Recall Count                                      : ");
    EXPECT_EQ(lines[19], "Hunt Groups                                       : 50 Groups");
    EXPECT_EQ(lines[27], "Break Ratio (%)                                   : ");

    // This is a reference to the grid the window prints from, so the heights set below take effect
    // at the next rebuild(). A copy by value would leave the output unchanged.
    grid::GridModel& copy = window_->grdPrint();
    for (int row = copy.FixedRows(); row < copy.Rows(); ++row) {
        const QString option = copy.TextMatrix(row, 0).trimmed();
        // Two options keep a height and the rest get zero, as a range selection would leave them.
        // They come out in grid order, whatever the order of the names here.
        copy.setRowHeight(row, option == "Dial Type" || option == "Operating Mode" ? 300 : 0);
    }
    EXPECT_THAT(rebuild(), ElementsAre("Dial Type                                         : Pulse",
                                       "Operating Mode                                    : Business"));
}

TEST_F(Layouts850OfFixtureTest, Mmc997PrintsTheLogRecordAndItsDump)
{
    open(997);
    print();
    const QStringList lines = paragraphs();
    const QString zeros(32, '0');
    // Ten lines are the group line, the record and 16 dump columns at two a line; the assertion
    // guards the indexes used below.
    ASSERT_EQ(lines.size(), 10) << "the group line, the record, 8 dump lines of 16 columns";
    EXPECT_EQ(lines[0], "( Log: Restart )");
    EXPECT_EQ(lines[1], "(  1) Date: 2009-01-23  07:30:05     Code: Power On                      Value: 3");
    EXPECT_EQ(lines[2], "    Data: 0A05000F000000000000000000000000 " + zeros);
    // A cell is 32 digits here, so the lines after the first are two such cells with a blank
    // between them, under the same indent of 24 as in the small grid.
    for (int line = 3; line < 10; ++line)
        EXPECT_EQ(lines[line], QString(24, ' ') + zeros + ' ' + zeros) << line;
}

} // namespace
