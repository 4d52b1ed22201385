// The layouts of MMC 300-399 and 433: items a line by sheet, the group sheets, and the walks
// that skip or print hidden rows and columns.

#include "range_layout_test.h"

#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

namespace {

using ::testing::ElementsAre;

// Checks how the sheets of the 300 range, and 433 with them, spread stations over lines, label
// their columns and treat hidden rows and columns. A test prints the sheet, sets the cells and the
// shown part of the printed grid, and compares the result of rebuild, which can be called again
// after a further change. Two tests also switch the global language or country. Group sheets put a
// line naming the group above their rows, and that line is printed even when no row is shown.
class LayoutsOf300Test : public RangeLayoutTest {};

// The item width includes the station key; itemsALine lists how many stations each expected line
// holds.
struct StationItemsCase {
    int mmc;
    int rows;
    int itemWidth;
    std::vector<int> itemsALine;
};

class LayoutsOf300StationItems : public LayoutsOf300Test, public ::testing::WithParamInterface<StationItemsCase> {};

TEST_P(LayoutsOf300StationItems, PutTheSheetsNumberOfStationsOnALine)
{
    const StationItemsCase c = GetParam();
    printSheet(c.mmc);
    ASSERT_GE(copy().Rows() - firstRow(), c.rows);
    showFirstRows(c.rows);
    for (int row = firstRow(); row < firstRow() + c.rows; ++row)
        setCells(row, {{2, "1"}});
    QList<int> items;
    for (const QString& line : rebuild()) {
        // The remainder is checked first because the integer division below would hide a line that
        // is a few characters too long.
        EXPECT_EQ(line.size() % c.itemWidth, 0) << line;
        items.append(int(line.size()) / c.itemWidth);
    }
    EXPECT_EQ(items, QList<int>(c.itemsALine.begin(), c.itemsALine.end()));
}

// For 308, thirteen stations at 15 characters split into 6, 6 and 1. The cases for 317, 319 and
// 310 fill their one line exactly and show that no empty line follows.
INSTANTIATE_TEST_SUITE_P(Sheets, LayoutsOf300StationItems,
                         ::testing::Values(StationItemsCase{308, 13, 15, {6, 6, 1}}, StationItemsCase{309, 7, 15, {6, 1}},
                                           StationItemsCase{317, 6, 15, {6}}, StationItemsCase{318, 5, 22, {4, 1}},
                                           StationItemsCase{319, 4, 22, {4}}, StationItemsCase{320, 9, 11, {8, 1}},
                                           StationItemsCase{310, 8, 11, {8}}, StationItemsCase{302, 8, 12, {7, 1}},
                                           StationItemsCase{326, 8, 12, {7, 1}}, StationItemsCase{305, 4, 29, {3, 1}}));

TEST_F(LayoutsOf300Test, Mmc300LabelsColumnsByItsHeadingTextsThreeALine)
{
    printSheet(300);
    showFirstRows(1);
    hideCols(3, copy().Cols() - 1);
    const int row = firstRow();
    setCells(row, {{2, "Yes"}});
    grid::GridModel grid;
    PrintedSheet sheet;
    printdoc::PrintControl control;
    // This layout prints nothing: it works on an empty grid and is only asked for labels. labels
    // is built for sheet 300 before the first PairLabel call and is not read again.
    TextLayout labelled(grid, sheet, control);
    const HeadingLabels labels(labelled, 300);
    // A column's two text numbers are twice its index and the one after: column 2 takes 4 and 5,
    // column 5 takes 10 and 11, and column 22 takes 44 and 45.
    const QString label = labelled.PairLabel(4, 5);
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + Pad(Pad(label, 20) + ": Yes", 28)));
    // A width other than zero shows these columns again after hideCols hid them. Together with
    // column 2 that makes four items.
    copy().setColWidth(5, 1000);
    copy().setColWidth(9, 1000);
    copy().setColWidth(22, 1000);
    // A value that fills its item keeps a blank after it; three such items would pass the page,
    // so the third starts the next line under the indent.
    const QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 2);
    // Key, first item and a second item of 29: the label and colon use 22, so a value of six
    // leaves no blank within 28 and one is added.
    EXPECT_EQ(lines[0].size(), 7 + 28 + 29) << lines[0];
    EXPECT_TRUE(lines[0].contains(Pad(labelled.PairLabel(10, 11), 20) + ": ")) << lines[0];
    EXPECT_TRUE(lines[1].startsWith(kIndent + Pad(labelled.PairLabel(18, 19), 20) + ": ")) << lines[1];
    EXPECT_TRUE(lines[1].contains(Pad(labelled.PairLabel(44, 45), 20) + ": ")) << lines[1];
}

// The Russian headings hyphenate words across their two lines; the printout joins them whole
// and keeps the hyphen of the compound.
TEST_F(LayoutsOf300Test, Mmc300PrintsRussianHeadingsWithoutBrokenWords)
{
    gnLanguage = 10;
    printSheet(300);
    showFirstRows(1);
    const QString text = rebuild().join(u'\n');
    // The language is global, so it is set back as soon as the lines have been built, before the
    // checks.
    gnLanguage = 0;
    for (const char* label : {"Переадресация", "Вмешательство", "Конференц-связь"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << " in\n" << text.toStdString();
    // Matches a letter, a hyphen, a blank, perhaps another hyphen, and a letter. A word still
    // split across two lines has that blank; the compound in the list above has none and passes.
    static const QRegularExpression brokenWord(QStringLiteral("\\p{L}- -?\\p{L}"));
    EXPECT_FALSE(text.contains(brokenWord)) << text.toStdString();
}

TEST_F(LayoutsOf300Test, Mmc301LeavesHiddenColumnsOutAndKeepsTheKeyOfARowWithoutColumns)
{
    printSheet(301);
    showFirstRows(1);
    const int row = firstRow();
    setCells(0, {{2, " A "}, {3, "B"}});
    setCells(row, {{2, "7"}, {3, "Zq9"}});
    // Column 2 alone stays shown, so the line has one item whose label keeps the blanks around A.
    // Once that is hidden too, the bare key remains.
    hideCols(3, copy().Cols() - 1);
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + " A : " + Pad("7", 6)));
    hideCols(2, 2);
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row)));
}

TEST_F(LayoutsOf300Test, Mmc303PrintsEveryRowWithAValueAndNoOther)
{
    printSheet(303);
    ASSERT_GE(copy().Rows() - firstRow(), 3);
    // Emptying column 2 throughout removes what would make the other rows print.
    for (int row = firstRow(); row < copy().Rows(); ++row)
        setCells(row, {{2, ""}});
    const int row = firstRow();
    // Column 3 is filled but column 2 is empty, and the row must stay out: the value in column 2
    // decides.
    setCells(row, {{2, ""}, {3, "5"}});
    setCells(row + 1, {{2, "12"}, {3, "5"}, {4, "6"}, {5, "7"}, {6, "8"}});
    // This hides row + 1, the very row expected in the output. Hidden rows are printed here, while
    // the hidden column 5 is left out.
    showFirstRows(1);
    hideCols(5, 5);
    EXPECT_THAT(rebuild(), ElementsAre(heading(2) + ": " + Pad("12", 6) + heading(3) + ": " + Pad("5", 6) + heading(4)
                                       + ": " + Pad("6", 6) + heading(6) + ": " + Pad("8", 6)));
}

TEST_F(LayoutsOf300Test, Mmc304And314PrintTheirGroupLineAlsoWithoutRows)
{
    open(304);
    print();
    const QString group304 = "( " + window_->Sheet().groupLabel + ": " + vb::Trim(window_->Sheet().groupText) + " )";
    showFirstRows(3);
    const int row = firstRow();
    setCells(row, {{0, "7"}, {1, "On"}, {2, "Night"}});
    QStringList lines = rebuild();
    // The group line comes first, and the three rows take the two lines under it.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], group304);
    // The number in the brackets is three wide here and four wide in 314 and 433 below.
    EXPECT_TRUE(lines[1].startsWith("(  7) " + heading(1) + ": " + Pad("On", 7) + heading(2) + ": "
                                    + Pad("Night", 12)))
        << lines[1];
    showFirstRows(0);
    EXPECT_THAT(rebuild(), ElementsAre(group304));

    // 433 lies outside the range but prints in the same shape as 314: items of 14 characters, six
    // to a line, so the seventh row starts another.
    for (const int mmc : {314, 433}) {
        open(mmc);
        print();
        const QString group = "( " + window_->Sheet().groupLabel + ": " + vb::Trim(window_->Sheet().groupText) + " )";
        showFirstRows(7);
        setCells(firstRow(), {{0, "7"}, {1, "On"}});
        lines = rebuild();
        ASSERT_EQ(lines.size(), 3) << mmc;
        EXPECT_EQ(lines[0], group) << mmc;
        EXPECT_TRUE(lines[1].startsWith("(   7) " + Pad("On", 7))) << mmc;
        EXPECT_EQ(lines[1].size(), 6 * 14) << mmc;
        EXPECT_EQ(lines[2].size(), 14) << mmc;
        showFirstRows(0);
        EXPECT_THAT(rebuild(), ElementsAre(group)) << mmc;
    }
}

TEST_F(LayoutsOf300Test, Mmc306PrintsItsRangeAsFromToOrTheFilledEnd)
{
    printSheet(306);
    showFirstRows(3);
    const int row = firstRow();
    setCells(row, {{2, "100"}, {3, "199"}});
    setCells(row + 1, {{2, ""}, {3, "35"}});
    setCells(row + 2, {{2, ""}, {3, ""}});
    // A station takes 7 + 35 = 42 characters, two to a line. A single filled end prints without a
    // dash, and two empty ends still take their 35 blanks.
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + Pad("100-199", 35) + stationKey(row + 1) + Pad("35", 35),
                                       stationKey(row + 2) + QString(35, ' ')));
}

TEST_F(LayoutsOf300Test, Mmc312PutsFourStationsALineInCountryOneAndTwoElsewhere)
{
    printSheet(312);
    showFirstRows(6);
    copy().setRowHeight(firstRow() + 2, 0);   // hidden rows do not count
    hideCols(3, copy().Cols() - 1);   // four runs of one column fit the page
    setCells(0, {{2, "A"}});
    for (int row = firstRow(); row < firstRow() + 6; ++row)
        setCells(row, {{2, "1"}});
    const int run = 7 + 15;
    // Six rows less the hidden one leave five stations: 4 and 1 in country one, 2, 2 and 1 in
    // country two.
    for (const auto& [country, expected] : {std::pair<int, std::vector<int>>{1, {4, 1}}, {2, {2, 2, 1}}}) {
        // The country is read while the lines are built, so a rebuild is enough and the sheet need
        // not be printed again.
        gnCountry = std::uint8_t(country);
        QList<int> rows;
        for (const QString& line : rebuild())
            rows.append(int(line.size()) / run);
        EXPECT_EQ(rows, QList<int>(expected.begin(), expected.end())) << country;
    }
}

TEST_F(LayoutsOf300Test, Mmc316And321PrintAStationsShownColumns)
{
    printSheet(316);
    showFirstRows(3);
    // The middle one of three rows is hidden, which leaves two lines.
    copy().setRowHeight(firstRow() + 1, 0);
    QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 2);
    const int row = firstRow();
    EXPECT_EQ(lines[0], stationKey(row) + Pad(heading(2) + ": " + cell(row, 2), 25)
                            + Pad(heading(3) + ": " + cell(row, 3), 25));

    printSheet(321);
    showFirstRows(1);
    // A seventh column makes five data columns, two to a line, so the last stands alone on a third
    // line. It has a heading but no value, and the label prints all the same.
    widen(7, {{6, "Extra"}});
    lines = rebuild();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], stationKey(row) + Pad(heading(2) + ": " + cell(row, 2), 37)
                            + Pad(heading(3) + ": " + cell(row, 3), 37));
    EXPECT_EQ(lines[1].size(), 7 + 2 * 37);
    EXPECT_EQ(lines[2], kIndent + Pad("Extra: ", 37));
}

TEST_F(LayoutsOf300Test, NumbersWithoutALayoutPrintOnlyTheirPageFrame)
{
    // As in the other ranges, the numbers are gaps between laid-out sheets plus the range's end.
    expectOnlyPageFrame(302, {307, 311, 313, 315, 322, 323, 324, 325, 327, 350, 399});
}

} // namespace
