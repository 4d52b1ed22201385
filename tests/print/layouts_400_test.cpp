// The layouts of MMC 400-499 on grids shaped as their sheets: key and value lists, one line per
// row, rows paired on a line, and which hidden rows and columns each leaves out or keeps.

#include "layout_grid.h"

#include "print/layouts.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Layouts400Test : public LayoutGridTest {
protected:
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
        if (fixedRows == 2)
            rows.push_back({"", "", "Lo ", "Hi"});
        rows.push_back({"1", "201", "x", "y"});
        rows.push_back({"2", "202", "p", "q"});
        setGrid(rows, fixedRows, 2);
        hideRow(fixedRows + 1);
    }
};

TEST_F(Layouts400Test, NumbersWithoutALayoutPrintNothing)
{
    setKeyedRows(3);
    for (const int mmc : {407, 423, 424, 438, 450, 499})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts400Test, KeyAndValueListsFillTheirLines)
{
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
        setKeyedRows(c.perLine + 2);
        QStringList lines = {QString(), QString()};
        for (int i = 1; i <= c.perLine + 2; ++i)
            lines[i > c.perLine] += KeyPrefix(QString::number(200 + i)) + padded(QStringLiteral("v%1").arg(i), c.width);
        const QStringList printed = print(c.mmc);
        EXPECT_EQ(printed, lines) << c.mmc;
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
    setGrid({{"No", "From", "To", "Name"}, {"1", "5", "1200", "Sales"}, {"2", "30", "40", ""},
             {"3", "12345", "7", "Long"}});
    EXPECT_THAT(print(427), ElementsAre("(   5-1200) Sales", "(  30-  40) ", "(12345-   7) Long"));
}

TEST_F(Layouts400Test, HeaderRowsTheGridLacksReadAsEmpty)
{
    setGrid({{"No", "Key", "A"}, {"1", "201", "x"}}, 1, 2);
    EXPECT_THAT(print(416), ElementsAre("( 201) A: " + padded("x", 30) + ": "));
    setGrid({{"No", "Key"}, {"1", "201"}}, 1, 2);
    EXPECT_THAT(print(427), ElementsAre("( 201-    ) "));
}

TEST_F(Layouts400Test, TwoRowsALineWithSixBlanksAfterTheFirst)
{
    setGrid({{"No", "Key", "A", "B"}, {"1", "201", "a1", "b1"}, {"2", "202", "a2", "b2"}, {"3", "203", "a3", "b3"}},
            1, 2);
    hideCol(3);   // every column is printed
    const auto item = [](int i) {
        return QStringLiteral("( 20%1) A: ").arg(i) + padded(QStringLiteral("a%1").arg(i), 8) + "B: "
               + padded(QStringLiteral("b%1").arg(i), 8);
    };
    for (const int mmc : {417, 418})
        EXPECT_THAT(print(mmc), ElementsAre(item(1) + "      " + item(2), item(3) + "      ")) << mmc;
    hideRow(2);
    EXPECT_THAT(print(417), ElementsAre(item(1) + "      " + item(3)));
}

TEST_F(Layouts400Test, Mmc420PutsThreeRowsOnALine)
{
    setGrid({{"Name", "Value"}, {"Night", "1"}, {"Day", "2"}, {"Holiday", "3"}, {"Lunch", "4"}});
    EXPECT_THAT(print(420), ElementsAre(padded("Night       : 1", 25) + padded("Day         : 2", 25)
                                            + padded("Holiday     : 3", 25),
                                        padded("Lunch       : 4", 25)));
}

TEST_F(Layouts400Test, Mmc436PutsThreeColumnsALineUnderEachKey)
{
    setGrid({{"No", "Key", "A", "B", "C", "D"}, {"1", "201", "a", "b", "c", "d"}, {"2", "202", "e", "f", "g", "h"}},
            1, 2);
    const auto item = [](const QString& heading, const QString& value) {
        return padded(heading, 15) + ": " + padded(value, 9);
    };
    const QStringList printed = print(436);
    EXPECT_THAT(printed, ElementsAre("( 201) " + item("A", "a") + item("B", "b") + item("C", "c"),
                                     "       " + item("D", "d"),
                                     "( 202) " + item("A", "e") + item("B", "f") + item("C", "g"),
                                     "       " + item("D", "h")));
    EXPECT_EQ(printed.first().size(), 85);
    hideCol(5);
    EXPECT_THAT(print(436), ElementsAre("( 201) " + item("A", "a") + item("B", "b") + item("C", "c"),
                                        "( 202) " + item("A", "e") + item("B", "f") + item("C", "g")))
        << "an indent alone is not printed";
}

TEST_F(Layouts400Test, OneLinePerColumnUnderLabelsOfOneWidth)
{
    setGrid({{"No", "Trunk\r\nGroup", "Mode", "Long heading"}, {"1", "7", "On", "x"}, {"2", "8", "Off", "y"}}, 1, 2);
    hideRow(2);
    EXPECT_THAT(print(419), ElementsAre("(Trunk\r\nGroup : 7)", "  Mode         : On", "  Long heading : x"));
    setGrid({{"No", "Trunk\r\nGroup", "Line\r\nMode", "Type"}, {"1", "7", "On", "x"}}, 1, 1);
    EXPECT_THAT(print(400), ElementsAre("(Group : 7) ", "  Trunk Group: 7", "  Line Mode  : On", "  Type       : x"));
    hideCol(1);
    EXPECT_THAT(print(400), ElementsAre("(Group : 7) ", "  Line Mode: On", "  Type     : x"));
}

class Layouts400FrameTest : public PrintTest {};

TEST_F(Layouts400FrameTest, NumbersWithoutALayoutStillOpenTheirTexts)
{
    open(104);
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {407, 423, 424, 438}) {
        sheet.mmc = std::int16_t(mmc);
        gsSql.clear();
        print(sheet);
        EXPECT_EQ(gsSql, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no =%1").arg(mmc));
        EXPECT_THAT(paragraphs(), IsEmpty()) << mmc;
        EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
    }
}

} // namespace
