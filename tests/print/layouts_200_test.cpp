// The layouts of MMC 200-299: items a line by sheet, the fixed lines of 219, and the walks that
// print hidden rows or columns too.

#include "range_layout_test.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Checks the lines printed for the sheets of the 200 range, from lists that put several rows on a
// line to sheets with a fixed shape. The tests print a sheet, overwrite heading or data cells in
// the printed grid, choose which rows and columns stay shown, and compare what rebuild returns.
// Several layouts here ignore hiding, so some tests hide rows or columns precisely to see them
// printed. Row 0 holds the headings, which is why labels are changed there.
class LayoutsOf200Test : public RangeLayoutTest {};

// One length is listed per expected line, so the comparison also fixes the number of lines.
struct ItemsALineCase {
    int mmc;
    int rows;
    std::vector<int> lineLengths;
};

class LayoutsOf200ItemsALine : public LayoutsOf200Test, public ::testing::WithParamInterface<ItemsALineCase> {};

TEST_P(LayoutsOf200ItemsALine, FillLinesOfTheSheetsWidthAndLeaveTheRestToTheLast)
{
    const ItemsALineCase c = GetParam();
    printSheet(c.mmc);
    // A sheet with fewer data rows than the case asks for would give shorter lines for a reason
    // that has nothing to do with the layout.
    ASSERT_GE(copy().Rows() - firstRow(), c.rows);
    showFirstRows(c.rows);
    // One-digit values keep the items at their padded width, so a line length tells how many items
    // it holds.
    for (int row = firstRow(); row < firstRow() + c.rows; ++row)
        setCells(row, {{1, "2"}, {2, "1"}});
    QList<int> lengths;
    for (const QString& line : rebuild())
        lengths.append(int(line.size()));
    EXPECT_EQ(lengths, QList<int>(c.lineLengths.begin(), c.lineLengths.end()));
}

// For 217, thirteen items of 15 characters fill two lines of 90 and leave one of 15. For 205, six
// such items fill one line exactly, and no empty line may follow.
INSTANTIATE_TEST_SUITE_P(Sheets, LayoutsOf200ItemsALine,
                         ::testing::Values(ItemsALineCase{217, 13, {90, 90, 15}}, ItemsALineCase{205, 6, {90}},
                                           ItemsALineCase{207, 6, {85, 17}}, ItemsALineCase{218, 3, {75}},
                                           ItemsALineCase{204, 5, {84, 21}}, ItemsALineCase{221, 4, {84, 28}},
                                           ItemsALineCase{210, 3, {2 * 38, 38}}));

TEST_F(LayoutsOf200Test, Mmc202PairsTheLabelAndValueOfThreeRowsALine)
{
    printSheet(202);
    showFirstRows(4);
    for (int row = firstRow(); row < firstRow() + 4; ++row)
        setCells(row, {{0, "Operator"}, {1, QString::number(row)}});
    // The row number serves as the value, so an item in the wrong place would show. Three items of
    // 24 characters go on a line.
    auto item = [](int row) { return Pad(Pad("Operator", 13) + ": " + QString::number(row), 24); };
    const int row = firstRow();
    EXPECT_THAT(rebuild(), ElementsAre(item(row) + item(row + 1) + item(row + 2), item(row + 3)));
}

TEST_F(LayoutsOf200Test, Mmc203And206PrintTheirOneCellUnderItsHeading)
{
    for (const int mmc : {203, 206}) {
        printSheet(mmc);
        // The paragraphs are read straight after printing, because no cell or row is changed here.
        EXPECT_THAT(paragraphs(), ElementsAre(heading(0) + ": " + cell(1, 0))) << mmc;
    }
}

TEST_F(LayoutsOf200Test, Mmc209PrintsBothValuesOfAStationOnItsLine)
{
    printSheet(209);
    showFirstRows(1);
    const int row = firstRow();
    // Neither value is padded; five fixed blanks part them.
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + heading(2) + ": " + cell(row, 2) + "     " + heading(3)
                                       + ": " + cell(row, 3)));
}

TEST_F(LayoutsOf200Test, Mmc211And212PrintColumnsOfWidthZeroUnderTheirUntrimmedLabels)
{
    printSheet(211);
    showFirstRows(1);
    const int row = firstRow();
    // The blank before "Mon" must survive, and so must the one after "T1" below: these labels are
    // printed as they stand in the heading row.
    setCells(0, {{2, " Mon"}});
    setCells(row, {{2, "On"}, {3, "Zq9"}});
    hideCols(3, 3);
    QStringList lines = rebuild();   // wider than the page: broken between its items
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(stationKey(row) + " Mon: " + Pad("On", 8))) << lines[0];
    // The colon in front of the marker shows that the hidden column kept its label as well as its
    // value.
    EXPECT_TRUE(lines.join('\n').contains(": Zq9")) << lines.join('\n');

    printSheet(212);
    showFirstRows(1);
    setCells(0, {{3, "T1 "}});
    // row was taken from sheet 211 and is used again here, so both sheets need the same first data
    // row. Column 2 prints as a bare text of 20 characters without a label.
    setCells(row, {{2, "Office"}, {3, "5"}});
    hideCols(3, 3);
    lines = rebuild();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(stationKey(row) + Pad("Office", 20) + "T1 : " + Pad("5", 7))) << lines[0];
}

TEST_F(LayoutsOf200Test, Mmc214PrintsOneParagraphAlsoWhenEveryRowIsHidden)
{
    printSheet(214);
    showFirstRows(2);
    setCells(firstRow(), {{0, " Day "}, {1, "1"}});
    const QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(" Day : " + Pad("1", 8))) << lines[0];
    EXPECT_EQ(lines[0], " Day : " + Pad("1", 8) + copy().TextMatrix(firstRow() + 1, 0) + ": "
                            + Pad(cell(firstRow() + 1, 1), 8));
    showFirstRows(0);
    // With no row shown there is still one paragraph, and it is empty; an empty list would be a
    // different result.
    EXPECT_THAT(rebuild(), ElementsAre(""));
}

TEST_F(LayoutsOf200Test, Mmc224PrintsRowsTheRangeSelectionHid)
{
    printSheet(224);
    showFirstRows(0);
    const QStringList lines = rebuild();
    // No row is shown, yet the line count must equal the full number of data rows.
    ASSERT_EQ(lines.size(), copy().Rows() - firstRow());
    EXPECT_EQ(lines[0], Pad(cell(firstRow(), 0), 15) + ": " + cell(firstRow(), 1));
}

TEST_F(LayoutsOf200Test, Mmc219PrintsFourLinesOfItsDataRow)
{
    printSheet(219);
    const int row = firstRow();
    // Columns 4 to 15 are three ranges of four cells: from hour and minute, to hour and minute. 7,
    // 0, 18 and 30 give "07:00 - 18:30". A missing hour or minute blanks only its own end, so the
    // second range keeps "09:05".
    setCells(row, {{0, "Daily"}, {1, "3"}, {2, ""}, {3, "15"}, {4, "7"}, {5, "0"}, {6, "18"}, {7, "30"},
                   {8, ""}, {9, "5"}, {10, "9"}, {11, "5"}, {12, "1"}, {13, "2"}, {14, "3"}, {15, ""}});
    EXPECT_THAT(rebuild(), ElementsAre(Pad(heading(0), 17) + ": Daily", Pad("Daily", 17) + ": ",
                                       Pad("After Idle", 17) + ": 15",
                                       Pad("Timetable", 17) + ": 1(07:00 - 18:30)    2(  :   - 09:05)    "
                                                              "3(01:02 -   :  )    "));
    // With column 2 empty the second line had no value, although column 1 held 3. Once both are
    // filled it prints "3: 45", without a leading zero.
    setCells(row, {{2, "45"}});
    EXPECT_EQ(rebuild().at(1), Pad("Daily", 17) + ": 3: 45");
}

TEST_F(LayoutsOf200Test, NumbersWithoutALayoutPrintOnlyTheirPageFrame)
{
    // The list covers both ends of the range as well as gaps inside it.
    expectOnlyPageFrame(202, {200, 201, 213, 215, 216, 220, 226, 299});
}

} // namespace
