// The layouts of MMC 100-109 on grid copies of the sheets of mkfixture's file: what each prints
// per row, how wide its fields are, and which hidden rows and columns it leaves out.

#include "print_fixture.h"

#include "grid/grid_model.h"
#include "print/label_source.h"
#include "shellstate/shell_globals.h"
#include "print/text_layout.h"
#include "printdoc/print_control.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Checks the layouts on the print window's own grid. A test opens a sheet and prints it, which
// fills that grid, then changes texts, widths or heights in the copy and calls rebuild() to lay it
// out again and get the paragraphs. Printing therefore comes before any change to the copy. A
// height or width of 0 hides a row or column, and most tests use this to cut the output down to a
// few lines.
class LayoutsOf100Test : public PrintTest {
protected:
    grid::GridModel& copy() { return window_->grdPrint(); }

    // Leaves the first `count` data rows of the copy shown.
    void showFirstRows(int count)
    {
        // Counts from the first row below the headings; a count of 0 hides all data rows.
        for (int row = copy().FixedRows(); row < copy().Rows(); ++row)
            copy().setRowHeight(row, row < copy().FixedRows() + count ? 255 : 0);
    }
    // The row of the copy whose cell in `col` reads `text`.
    int rowOf(int col, const QString& text)
    {
        for (int row = copy().FixedRows(); row < copy().Rows(); ++row) {
            if (copy().TextMatrix(row, col) == text)
                return row;
        }
        // Records the failure without ending the test; row 0 keeps the caller's index within the
        // grid.
        ADD_FAILURE() << "no row reads " << text.toStdString();
        return 0;
    }
};

TEST_F(LayoutsOf100Test, Mmc100PutsEverySeparatorTwoAfterTheLongestShownHeading)
{
    open(100);
    print();
    copy().setCols(6);
    const QStringList headings = {"Typ", "Ringtone", "Pitch", "A hidden long heading"};
    for (int i = 0; i < headings.size(); ++i) {
        copy().setTextMatrix(0, 2 + i, headings[i]);
        // The fourth heading is the longest but has no width. The separator must follow
        // "Ringtone", the longest of the three in view.
        copy().setColWidth(2 + i, i < 3 ? 1000 : 0);
    }
    // The blanks around the text must be gone in the printed line.
    copy().setTextMatrix(1, 3, QStringLiteral("  Pattern 2  "));
    showFirstRows(2);
    EXPECT_THAT(rebuild(), ElementsAre("(Station : 200)", "  Typ      : Normal", "  Ringtone : Pattern 2",
                                       "  Pitch    : ", "(Station : 201)", "  Typ      : Normal",
                                       "  Ringtone : Pattern 1", "  Pitch    : "));
}

TEST_F(LayoutsOf100Test, Mmc102PrintsTheForwardPairsAsRangesTwoALine)
{
    open(102);
    print();
    const QStringList full = paragraphs();
    ASSERT_GE(full.size(), 3);
    EXPECT_EQ(full[0], "( 200   Forward Type: Off ) ");
    // The sum is 1 + 45 + 40 = 86, a full line of two pairs.
    EXPECT_EQ(full[1].size(), 86) << "one blank, 17 + 2 + 26, 12 + 2 + 26";

    const int row = rowOf(1, "218");
    showFirstRows(0);
    copy().setRowHeight(row, 255);
    // Columns 3 to 6 hold the first two pairs. An empty start prints the end alone, "30", without
    // a dash; 10 and 20 print as "10-20".
    copy().setTextMatrix(row, 3, QString());
    copy().setTextMatrix(row, 4, QStringLiteral("30"));
    copy().setTextMatrix(row, 5, QStringLiteral("10"));
    copy().setTextMatrix(row, 6, QStringLiteral("20"));
    // Hiding this one column drops the whole pair it starts, which leaves No Answer alone on the
    // last line.
    copy().setColWidth(9, 0);   // the first column of a pair decides
    const QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], " " + Pad("All Calls", 17) + ": " + Pad("30", 26) + Pad("Busy", 12) + ": " + Pad("10-20", 26));
    EXPECT_EQ(lines[2], " " + Pad("No Answer", 17) + ": " + Pad("", 26))
        << "the third pair starts a line of its own";
}

TEST_F(LayoutsOf100Test, Mmc103And104PutFourStationsALineAndBreakAfterTheLast)
{
    for (const int mmc : {103, 104}) {
        SCOPED_TRACE(mmc);
        open(mmc);
        print();
        // One station more than a line holds, so the fifth shows how a part-filled line ends.
        showFirstRows(5);
        QStringList lines = rebuild();
        ASSERT_EQ(lines.size(), 2);
        QString four;
        for (int row = 1; row <= 4; ++row)
            four += KeyPrefix(copy().TextMatrix(row, 1)) + Field(copy().TextMatrix(row, 2), 14);
        EXPECT_EQ(lines[0], four);
        // Four times a 7-character key and a 14-character name.
        if (mmc == 104)
            EXPECT_EQ(lines[0].size(), 84);
        // The line break belongs to the part-filled last line; with eight stations the second line
        // is full and goes out without it.
        EXPECT_EQ(lines[1], KeyPrefix("204") + Pad(copy().TextMatrix(5, 2), 14) + "\r\n");
        showFirstRows(8);
        lines = rebuild();
        EXPECT_EQ(lines.size(), 2) << "eight stations fill two lines and leave nothing";
        EXPECT_FALSE(lines[1].endsWith("\r\n"));
    }
}

TEST_F(LayoutsOf100Test, Mmc105PrintsTheStationThenOneEntryALine)
{
    open(105);
    print();
    const int row = rowOf(0, "7");
    copy().setTextMatrix(row, 1, QStringLiteral("Supplier"));
    copy().setTextMatrix(row, 3, QStringLiteral("0215550100"));
    const QStringList lines = rebuild();
    EXPECT_EQ(lines[0], "( 200) ");
    // The station line takes index 0 and each entry one line, so the line index equals the grid
    // row.
    EXPECT_EQ(lines[row], "( 7) Name: " + Pad("Supplier", 18) + "Number: 0215550100");
}

TEST_F(LayoutsOf100Test, Mmc108PrintsTheViewOfTheGroupSelector)
{
    open(108, 4);
    print();
    const QStringList lines = paragraphs();
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], "( View: Station Group )");
    // Seven items of 12 characters fill a line, and the first line carries the station key.
    EXPECT_EQ(lines[1], "( 200) " + Pad("01: Yes", 12) + Pad("02: No", 12) + Pad("03: No", 12) + Pad("04: No", 12)
                            + Pad("05: No", 12) + Pad("06: No", 12) + Pad("07: No", 12));
    EXPECT_EQ(lines[6], kIndent + Pad("36: No", 12) + Pad("37: No", 12) + Pad("38: No", 12) + Pad("39: No", 12)
                            + Pad("40: No", 12));

    // A view with no layout of its own still prints the view heading, but nothing below it.
    PrintedSheet sheet = shownSheet();
    sheet.groupView = QStringLiteral("5");
    print(sheet);
    EXPECT_THAT(paragraphs(), ElementsAre("( View: Station Group )"));
}

TEST_F(LayoutsOf100Test, Mmc108And109PrintHiddenColumnsToo)
{
    open(109);
    print();
    // Unlike in MMC 100 and 102, a column without width keeps its field here: the line still has
    // three.
    copy().setColWidth(3, 0);
    const QStringList lines = rebuild();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "( 218) " + Field("Intercom Answer: Voice Announce", 25) + Field("Answer Device: Headset", 25)
                            + Field("Off-Hook Alarm: Alarm Off", 25));

    open(108, 3);
    print();
    copy().setColWidth(2, 0);
    // Index 1 is the first line below the view heading.
    EXPECT_TRUE(rebuild().at(1).contains("2: No")) << "view 3";
}

TEST_F(LayoutsOf100Test, Mmc101106And107PrintOnlyTheirPageFrame)
{
    open(100);
    for (const int mmc : {101, 106, 107}) {
        // Just the number changes in the copied sheet, so the grid has data that could print and
        // the empty result comes from the MMC.
        PrintedSheet sheet = shownSheet();
        sheet.mmc = std::int16_t(mmc);
        print(sheet);
        EXPECT_TRUE(paragraphs().isEmpty()) << mmc;
        // The page is still produced although no paragraph is written on it.
        EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
    }
}

TEST_F(LayoutsOf100Test, LabelSourcesReadTheTextsOfTheMmc)
{
    // Set before either source is opened, so that both give their texts in this language.
    gnLanguage = 10;
    {
        LabelSource codes(LabelSource::CodeTexts, 100);
        EXPECT_EQ(gsSql, "SELECT * FROM item_select WHERE mmc_no =100");
        EXPECT_EQ(codes.Text(0), "Обычный");
        // An index without a text gives an empty string, not an error.
        EXPECT_EQ(codes.Text(999), "");
    }
    grid::GridModel grid;
    PrintedSheet sheet;
    printdoc::PrintControl control;
    TextLayout layout(grid, sheet, control);
    // Needs a name: a temporary would be destroyed at the end of this statement, and LabelText
    // would then find no texts. The grid is empty, so the label can come only from the query.
    const HeadingLabels headings(layout, 100);
    EXPECT_EQ(gsSql, "SELECT * FROM mmc_text WHERE mmc_no =100");
    EXPECT_EQ(layout.LabelText(0), "Порт");
}

} // namespace
