// The shared vocabulary of the layouts: key prefixes of any width, label widths in both forms,
// clock times, the emit rules and their variants, the group line, the line parts, and the label
// recordset over the MMC's heading texts.

#include "layout_grid.h"

#include "print/layouts.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the text helpers by themselves, then TextLayout on a small grid, then the heading texts
// read from the database. A layout gathers text in msLine, a flush method decides whether to emit
// it as a paragraph, and the tests read the paragraphs back from the print control. StartDoc drops
// the paragraphs of the previous document and Begin resets the line and the item count, so a
// repeated run calls both.
TEST(LayoutVocabulary, FieldsKeysLabelsAndClockTimes)
{
    // LabelWidth is the longest label plus the gap: 3 + 2 = 5. IndentedLabel counts its two
    // leading blanks within that width, so "  BBB" fills it exactly.
    const std::pair<QString, QString> cases[] = {
        {KeyPrefix("7", 4), "(   7) "},
        {KeyPrefix("2405", 4), "(2405) "},
        {KeyPrefix("5", 3), "(  5) "},
        {KeyPrefix("", 3), "(   ) "},
        {Pad("ab", 5), "ab   "},
        {Pad("", 3), "   "},
        {Pad("A", LabelWidth({"A", "BBB"}, 2)), "A    "},
        {Pad("BBB", LabelWidth({"A", "BBB"}, 2)), "BBB  "},
        {IndentedLabel("A", LabelWidth({"A", "BBB"}, 2)), "  A  "},
        {IndentedLabel("BBB", LabelWidth({"A", "BBB"}, 2)), "  BBB"},
        {Pad("BBB", LabelWidth({"A", "BBB"}, 0)), "BBB"},
        {ClockText(8, 5), "08:05"},
        {ClockText(9, 59), "09:59"},
        {ClockText(10, 0), "10:00"},
        {ClockText(12, 30), "12:30"},
        {Space(3), "   "},
    };
    for (const auto& [result, expected] : cases)
        EXPECT_EQ(result, expected);
    // With no labels the longest counts as 0 and just the gap remains.
    EXPECT_EQ(LabelWidth({}, 2), 2);
}

class LayoutVocabularyTest : public LayoutGridTest {
protected:
    void SetUp() override
    {
        std::vector<QStringList> rows = {{"No", "Value"}};
        for (int i = 1; i <= 9; ++i)
            rows.push_back({QString::number(i), QStringLiteral("v%1").arg(i)});
        setGrid(rows);
        // Opens a document for the tests that emit straight into the control without calling
        // run().
        control_.StartDoc();
    }

    // Every shown row one item "<no>;", emitted by FlushEvery(items, "", from), then the final emit.
    QStringList itemsEvery(int items, int from)
    {
        // Lets one test call this several times and get just the paragraphs of the latest call.
        control_.StartDoc();
        layout_.Begin();
        layout_.ForEachVisibleRow([&](int row) {
            layout_.msLine += layout_.CellText(row, 0) + ';';
            layout_.FlushEvery(items, QString(), from);
        });
        // Emits a last line that is not full; an empty one adds no paragraph.
        layout_.Flush(FinalFlush::LongerThan0);
        return control_.paragraphs();
    }
};

TEST_F(LayoutVocabularyTest, EmitEveryNItemsFromTheStartOrAfterTheFirst)
{
    // Leaves six items, so the second line is emitted by the final flush and not by the count.
    for (const int row : {7, 8, 9})
        hideRow(row);
    EXPECT_THAT(itemsEvery(4, 0), ElementsAre("1;2;3;4;", "5;6;"));
    grid_.setRowHeight(7, 300);
    grid_.setRowHeight(8, 300);
    EXPECT_THAT(itemsEvery(4, 0), ElementsAre("1;2;3;4;", "5;6;7;8;")) << "the final emit finds the line empty";
    // With from = 1 the first item stands alone and the groups of four start after it: 1 + 4 + 3
    // items.
    EXPECT_THAT(itemsEvery(4, 1), ElementsAre("1;", "2;3;4;5;", "6;7;8;"));
}

TEST_F(LayoutVocabularyTest, PairsWithARunOfBlanksAfterTheFirst)
{
    layout_.Begin();
    for (int row = 1; row <= 3; ++row) {
        layout_.msLine += layout_.CellText(row, 1);
        // After an odd item the blanks are appended; after an even one the line goes out and the
        // next starts with the single blank.
        layout_.FlushPairs(Space(3), QStringLiteral(" "));
    }
    // The threshold is 1 because a line just begun already holds that blank.
    layout_.Flush(FinalFlush::LongerThan1);
    EXPECT_THAT(control_.paragraphs(), ElementsAre("v1   v2", " v3   "));
}

TEST_F(LayoutVocabularyTest, TheFinalEmitOfABlockPrefix)
{
    // Both the six blanks and "(  1) " are 6 long, so a prefix with nothing after it is dropped; a
    // seventh character gets the line emitted.
    const std::pair<QString, bool> cases[] = {{Space(6), false}, {Space(6) + "x", true}, {"(  1) ", false}};
    for (const auto& [line, emitted] : cases) {
        control_.StartDoc();
        layout_.msLine = line;
        layout_.FlushLongerThan(6);
        EXPECT_EQ(control_.paragraphs().size(), emitted ? 1 : 0) << line.toStdString();
    }
}

TEST_F(LayoutVocabularyTest, TheGroupLineTrimsTheGroupButNotTheLabel)
{
    sheet_.groupLabel = QStringLiteral("Station ");
    sheet_.groupText = QStringLiteral(" 201 ");
    // Text still waiting in the line is discarded by the group heading, neither printed before it
    // nor joined to it.
    layout_.msLine = QStringLiteral("left over");
    layout_.EmitGroupHeading();
    EXPECT_THAT(control_.paragraphs(), ElementsAre("( Station : 201 )"));
    EXPECT_TRUE(layout_.msLine.isEmpty());
}

TEST_F(LayoutVocabularyTest, ANewRunStartsWithAnEmptyLineAndTheFirstItem)
{
    // The first run is there to leave state behind; its paragraphs are not looked at.
    run(PrintLayoutsOf740, 757);
    for (int row = 1; row <= 9; ++row)
        hideRow(row);
    grid_.setRowHeight(5, 300);
    EXPECT_THAT(run(PrintLayoutsOf740, 757), ElementsAre("05: " + padded("v5", 10))) << "no text of the last run";
    // One printed item leaves the count at 2, the number of the item that would come next.
    EXPECT_EQ(layout_.mnCount, 2);
}

TEST_F(LayoutVocabularyTest, LineParts)
{
    // Two fixed rows give two levels of headings, and the first data row is row 2.
    setGrid({{"No", "Name", "Kind"}, {"", "Mode", "Value"}, {"7", "Lobby", "3"}, {"8", "Hall", "4"}}, 2);
    struct Case {
        LineParts parts;
        QString line;
    };
    // A cell is padded to its width: "Lobby" in 7 gives two blanks. fixedCell names its own row,
    // so it reads "Hall" while row 2 is printed. headedCells with -1 takes columns 1 and 2, and a
    // column past the last yields blanks or nothing.
    const Case cases[] = {
        {{part::text("<"), part::cell(1, 7), part::text(">")}, "<Lobby  >"},
        {{part::key(0, 4), part::rightAligned(2, 3)}, "(   7)   3"},
        {{part::heading(1), part::text("|"), part::heading(1, 6, 1), part::text("|")}, "Name|Mode  |"},
        {{part::fixedCell(3, 1), part::text(" "), part::rowNumber()}, "Hall 2"},
        {{part::headedCells(-1, 6, 1)}, "Mode: Lobby Value: 3     "},
        {{part::headedCells(2, 2)}, "Kind: 3 "},
        {{part::cell(9, 2), part::heading(9)}, "  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout_.LineOf(2, c.parts), c.line);
}

class HeadingLabelsTest : public PrintTest {};

TEST_F(HeadingLabelsTest, OpenWhileTheLayoutRunsAndClosedAfter)
{
    grid::GridModel grid;
    PrintedSheet sheet;
    printdoc::PrintControl control;
    TextLayout layout(grid, sheet, control);
    {
        // The block bounds the object's life: its constructor runs the query and its destructor
        // takes the texts away from the layout.
        const HeadingLabels labels(layout, 100);
        EXPECT_EQ(gsSql, "SELECT * FROM mmc_text WHERE mmc_no =100");
        EXPECT_FALSE(layout.LabelText(0).isEmpty()) << "the first heading of MMC 100";
        // The second index has no text, so the separating blank is all that follows the first
        // label.
        EXPECT_EQ(layout.PairLabel(0, 9999), layout.LabelText(0) + " ");
    }
    EXPECT_TRUE(layout.LabelText(0).isEmpty());
}

TEST_F(HeadingLabelsTest, TheRangesThatLabelOpenTheirTextsAlsoWithoutALayout)
{
    open(104);
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {407, 423, 509, 650, 800, 839, 843}) {
        sheet.mmc = std::int16_t(mmc);
        // Cleared on each pass, so a query left by the previous MMC can't satisfy the check.
        gsSql.clear();
        print(sheet);
        EXPECT_EQ(gsSql, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no =%1").arg(mmc));
        EXPECT_THAT(paragraphs(), IsEmpty());
    }
    for (const int mmc : {740, 850}) {
        sheet.mmc = std::int16_t(mmc);
        gsSql.clear();
        print(sheet);
        EXPECT_TRUE(gsSql.isEmpty()) << mmc << " opens no recordset";
    }
}

} // namespace
