// The primitives the layouts are built from: padded fields and keys, number texts, the walks
// over visible rows and columns, the item flush and the final flush, and the two shared shapes.

#include "print/text_layout.h"

#include "grid/grid_model.h"
#include "printdoc/print_control.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Tests the layout primitives from the bottom up: first the text helpers on fixed inputs, then a
// TextLayout joined to a small grid and a print control. The layout gathers items in msLine and
// hands full lines to the control, whose paragraphs the tests read. Tests change the grid after
// the layout was built, and the layout must see those changes. StartDoc begins an empty document,
// so a test that prints several times calls it between runs unless it wants the lines to add up.
TEST(LayoutFields, PadAndKeyTexts)
{
    struct Case {
        QString result;
        QString expected;
    };
    // A key is set right in four places between brackets and followed by a blank, so an empty key
    // still takes seven characters. Pad and Field differ once the value fills its width: "Sales"
    // in 5 stays as it is with Pad and gains a blank with Field.
    const Case cases[] = {
        {KeyPrefix("5"), "(   5) "},
        {KeyPrefix("2001"), "(2001) "},
        {KeyPrefix("12345"), "(12345) "},   // a longer key stands whole
        {KeyPrefix(""), "(    ) "},
        {Pad("Busy", 6), "Busy  "},
        {Pad("Sales", 5), "Sales"},         // as long as its width: no blank
        {Pad("Reception", 5), "Reception"},
        {Field("Sales", 5), "Sales "},      // a full value field keeps a blank before the next item
        {Field("Reception", 5), "Reception "},
        {Field("Busy", 6), "Busy  "},
        {PadLeft("7", 2), " 7"},
        {PadLeft("123", 2), "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);
}

// Two heading lines as one printed label, by the rule of the data's headings.
TEST(LayoutFields, NumberTexts)
{
    // Reading stops at the first character that is no digit, so "12ab" gives 12 and "Busy" gives
    // 0. A number too large for 16 bits is held at 32767 and does not wrap.
    const std::pair<QString, std::int16_t> cells[] = {
        {"05", 5}, {"", 0}, {"Busy", 0}, {" -7 ", -7}, {"12ab", 12}, {"99999", 32767},
    };
    for (const auto& [text, number] : cells)
        EXPECT_EQ(CellNumber(text), number) << text.toStdString();
    EXPECT_EQ(NumberText(-12), "-12");
    // A text that passes through a number loses its leading zero; TwoDigitText puts one back.
    EXPECT_EQ(NumberText(CellNumber("05")), "5");
    EXPECT_EQ(TwoDigitText(5), "05");
    EXPECT_EQ(TwoDigitText(0), "00");
    EXPECT_EQ(TwoDigitText(10), "10");
}

class TextLayoutTest : public ::testing::Test {
protected:
    // A grid of one fixed row and column: heading "H<c>"; row r holds key "r" in column 0 and
    // "v<r>" beyond.
    void SetUp() override
    {
        // One heading row and 20 data rows; of the ten columns, column 0 holds the keys.
        grid_.setRows(1 + kDataRows);
        grid_.setCols(10);
        for (int col = 0; col < grid_.Cols(); ++col)
            grid_.setTextMatrix(0, col, QStringLiteral("H%1").arg(col));
        for (int row = 1; row < grid_.Rows(); ++row) {
            grid_.setTextMatrix(row, 0, QString::number(row));
            for (int col = 1; col < grid_.Cols(); ++col)
                grid_.setTextMatrix(row, col, QStringLiteral("v%1").arg(row));
        }
        control_.StartDoc();
    }

    // Items of one data row each, `perLine` a line.
    QStringList itemsOfRows(int rows, int perLine)
    {
        grid_.setRows(1 + rows);
        control_.StartDoc();
        // Begin comes before the walk so that a second call starts from a fresh line and count,
        // not from what the last one left.
        layout_.Begin();
        layout_.ItemsAcrossRows({.keyCol = 0, .fields = {{1, 3}}, .perLine = perLine, .restart = QString(),
                                 .finalFlush = FinalFlush::LongerThan0});
        return control_.paragraphs();
    }

    static constexpr int kDataRows = 20;
    grid::GridModel grid_;
    PrintedSheet sheet_;
    printdoc::PrintControl control_;
    // Declared last because it is built from the three members above, and members are constructed
    // in the order of their declaration.
    TextLayout layout_{grid_, sheet_, control_};
};

TEST_F(TextLayoutTest, NItemsALine)
{
    const QString item = QStringLiteral("(   1) v1 ");
    for (const int perLine : {2, 4, 7}) {
        SCOPED_TRACE(perLine);
        QStringList lines = itemsOfRows(2 * perLine + 1, perLine);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].size(), perLine * item.size());
        EXPECT_EQ(lines[1].size(), perLine * item.size());
        EXPECT_EQ(lines[2].size(), item.size());
        lines = itemsOfRows(2 * perLine, perLine);
        EXPECT_EQ(lines.size(), 2) << "the final flush finds the line empty";
    }
}

TEST_F(TextLayoutTest, AHiddenRowAddsNoItemAndLeavesTheCount)
{
    // With row 2 hidden, row 3 moves up to be the second item of the first line. Nineteen rows
    // show, so the expected count of 20 is one more than the items added.
    grid_.setRowHeight(2, 0);
    layout_.Begin();
    layout_.ItemsAcrossRows({.keyCol = 0, .fields = {{1, 3}}, .perLine = 2, .restart = QString(),
                             .finalFlush = FinalFlush::LongerThan0});
    EXPECT_EQ(control_.paragraphs().first(), "(   1) v1 (   3) v3 ");
    EXPECT_EQ(layout_.mnCount, kDataRows);   // one item counted per shown row
}

TEST_F(TextLayoutTest, CellsAndColumnsOutsideTheGrid)
{
    grid_.setCols(4);
    // The blanks in front are expected to go as well, not only the trailing ones.
    grid_.setTextMatrix(1, 1, QStringLiteral("  v1  "));
    EXPECT_EQ(layout_.CellText(1, 1), "v1") << "trailing blanks go before padding";
    // With four columns, column 9 lies outside the grid, as does row 99. Such cells read as empty
    // text, so a layout may name a column that its sheet lacks.
    EXPECT_EQ(layout_.CellText(1, 9), "");
    EXPECT_EQ(layout_.CellText(99, 1), "");
    EXPECT_FALSE(layout_.VisibleCol(9));
    EXPECT_FALSE(layout_.VisibleCol(0)) << "a fixed column is not a data column";
    grid_.setColWidth(2, 0);
    std::vector<int> cols;
    // Column 0 is fixed and column 2 has width 0, which leaves 1 and 3.
    layout_.ForEachVisibleCol([&](int col) { cols.push_back(col); });
    EXPECT_THAT(cols, ElementsAre(1, 3));
}

TEST_F(TextLayoutTest, TheFinalFlushEmitsMoreThanTheRestart)
{
    struct Case {
        FinalFlush rule;
        QString line;
        bool emitted;
    };
    // The LongerThan rules compare length only, so a single blank is printed under LongerThan0,
    // while NotBlank drops a line of three. The indent alone is held back by LongerThan7 and one
    // more character lets it through, so kIndent is seven long.
    const Case cases[] = {
        {FinalFlush::LongerThan0, "", false},   {FinalFlush::LongerThan0, " ", true},
        {FinalFlush::LongerThan1, " ", false},  {FinalFlush::LongerThan1, " x", true},
        {FinalFlush::LongerThan7, kIndent, false}, {FinalFlush::LongerThan7, kIndent + "x", true},
        {FinalFlush::NotBlank, "   ", false},  {FinalFlush::NotBlank, " x ", true},
    };
    for (const Case& c : cases) {
        control_.StartDoc();
        layout_.msLine = c.line;
        layout_.Flush(c.rule, QStringLiteral("\r\n"));
        EXPECT_EQ(control_.paragraphs().size(), c.emitted ? 1 : 0) << int(c.rule) << " \"" << c.line.toStdString();
        // The line goes out untrimmed, with the given ending added.
        if (c.emitted)
            EXPECT_EQ(control_.paragraphs().first(), c.line + "\r\n");
    }
}

TEST_F(TextLayoutTest, ItemsAcrossColumnsBreakAndFlushWithTheIndent)
{
    const auto items = [](int first, int last) {
        QString line;
        for (int col = first; col <= last; ++col)
            line += Pad(QStringLiteral("H%1: v1").arg(col), 8);
        return line;
    };
    grid_.setColWidth(3, 0);   // the column walk prints hidden columns too
    // Columns 1 to 4 fill the first line; 5 to 9 follow on a second that starts with the indent in
    // place of the key.
    layout_.ItemsAcrossColumns(1, {.keyCol = 0, .width = 8, .breakAfterCol = 4});
    layout_.ItemsAcrossColumns(1, {.keyCol = 0, .width = 8, .zeroLedHeading = true, .perLine = 7});
    // zeroLedHeading widens "3" to "03" and leaves "12" alone. Headings such as "H3" are not
    // numbers and stay as they are.
    grid_.setTextMatrix(0, 1, QStringLiteral("3"));
    grid_.setTextMatrix(0, 2, QStringLiteral("12"));
    layout_.ItemsAcrossColumns(1, {.keyCol = 0, .width = 8, .zeroLedHeading = true, .perLine = 7});
    // The three walks print into one document, two lines each. Each walk must flush its own rest,
    // or its last columns would run into the next key.
    EXPECT_THAT(control_.paragraphs(),
                ElementsAre("(   1) " + items(1, 4), kIndent + items(5, 9),
                            "(   1) " + items(1, 7), kIndent + items(8, 9),
                            "(   1) 03: v1  12: v1  " + items(3, 7), kIndent + items(8, 9)));
}

} // namespace
