// The layouts of the sheets MMC 740-799. 740, 742, 746, 751-754, 758 and 766-799 print nothing:
// their document holds only the page header and footer.

#include "print/layouts.h"

#include "print/text_layout.h"

#include <utility>

namespace {

using namespace part;

// 757: the key with a leading "0" below 10, put before the text as it stands ("5" gives "05").
QString zeroLedKey(const TextLayout& layout, int row)
{
    // The test uses the number, but the output keeps the cell's own text: "9" gives "09: " and
    // "12" gives "12: ".
    const QString key = layout.CellText(row, 0);
    return (CellNumber(key) < 10 ? QStringLiteral("0") + key : key) + QStringLiteral(": ");
}

// Shared by 741 and 748, so a change here alters both sheets. The key comes from column 1 and the
// value from column 2; column 0 is not printed.
const RowItems kSixKeyedValues = {.keyCol = 1, .fields = {{2, 6}}, .perLine = 6, .restart = {},
                                  .finalFlush = FinalFlush::LongerThan0};

// The shared shape is copied in when this table is initialised, so it has to stay defined above
// it. Designated fields must keep the order in which RowItems declares them.
const std::pair<int, RowItems> kItemLayouts[] = {
    {741, kSixKeyedValues},
    {748, kSixKeyedValues},
    {749, {.keyCol = 1, .fields = {{2, 9}}, .perLine = 5, .restart = {}, .finalFlush = FinalFlush::LongerThan0}},
    {757, {.keyCol = 0, .fields = {{1, 10}}, .perLine = 5, .restart = {}, .finalFlush = FinalFlush::LongerThan0,
           .key = zeroLedKey}},
    {765, {.keyCol = 0, .fields = {{1, 40}}, .perLine = 2, .restart = {}, .finalFlush = FinalFlush::LongerThan0,
           .keyWidth = 3, .headedFields = true, .filledCol = 1}},
};

const LineParts kFixedCellLine = {heading(0), text(": "), fixedCell(1, 0)};

// Each inner brace is one printed line, so 755 and 760 give two lines per row. The Once entries
// name their cells by fixed position; walking the rows would repeat the same line.
const std::pair<int, RowLines> kLineLayouts[] = {
    {743, {RowWalk::Shown, {{key(1, 4), headedCells(-1, 8)}}}},
    {744, {RowWalk::Every, {{heading(0), text(" "), rowNumber(), text(": "), cell(1)}}}},
    {745, {RowWalk::Once, {kFixedCellLine}}},
    {747, {RowWalk::Once, {kFixedCellLine}}},
    {750, {RowWalk::Once, {{fixedCell(1, 0), text(": "), fixedCell(1, 1, 10), fixedCell(2, 0), text(": "),
                            fixedCell(2, 1)}}}},
    {755, {RowWalk::Shown, {{text("( "), heading(0), text(": "), cell(0), text(" )")},
                            {text("  "), headedCells(-1, 7, 1)}}}},
    {756, {RowWalk::Once, {kFixedCellLine}}},
    {760, {RowWalk::Shown, {{text("("), heading(0), text(": "), cell(0, 8), heading(1), text(": "), cell(1, 12),
                             text(")")},
                            {text(" "), heading(2), text("  : "), headedCells(2, 5, 1)}}}},
    {761, {RowWalk::Shown, {{text("("), cell(0), text(") "), headedCells(-1, 15)}}}},
    {762, {RowWalk::Shown, {{cell(0), text(": "), cell(1)}}}},
    {764, {RowWalk::Every, {{rightAligned(0, 4), text(" : "), cell(1)}}}},
};

// 759: the key and the first column on one line, then four columns a line under a six-blank
// indent.
void printKeyAndContinuations(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 0), 3);
        // The count restarts with each row, so a row's line breaks don't depend on how many
        // columns the row before it printed.
        layout.mnCount = 1;
        layout.ForEachVisibleCol([&](int col) {
            const QString value = QStringLiteral(": ") + layout.CellText(row, col);
            // Column 1 stands alone on its line and needs no padding. The others line up: ten for
            // the heading and two for ": " leave eight of the twenty for the value.
            layout.msField = col == 1 ? layout.HeaderText(col) + value : Field(Pad(layout.HeaderText(col), 10) + value, 20);
            layout.msLine += layout.msField;
            // Counting from 1 with a remainder of 1, the line ends after shown columns 1, 5, 9 and
            // so on.
            layout.FlushEvery(4, Space(6), 1);
        });
        // A line of just the six-blank indent is not longer than 6, so no blank line follows a
        // full last line.
        layout.FlushLongerThan(6);
    });
}

} // namespace

void PrintLayoutsOf740(TextLayout& layout, std::int16_t mmc)
{
    // A number found in a table returns at once, so it must not also be given a case in the switch
    // below, which would never run.
    for (const auto& [number, shape] : kItemLayouts) {
        if (number == mmc)
            return layout.ItemsAcrossRows(shape);
    }
    for (const auto& [number, shape] : kLineLayouts) {
        if (number == mmc)
            return layout.PrintRowLines(shape);
    }
    switch (mmc) {
    case 759: printKeyAndContinuations(layout); break;
    case 763: layout.PrintColumnRecords({.titleCol = 0, .rows = ColumnRecords::FilledRowsAndTheLast,
                                         .indentedLabels = false});
        break;
    default: break;
    }
}
