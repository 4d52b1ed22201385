// The layouts of the sheets MMC 700-719, 7091 and 7092. 700 and 706 print nothing: their
// document holds only the page header and footer. Labels come from the grid's heading rows and
// the group selector only.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/text_layout.h"

#include <utility>

namespace {

using namespace part;

// "heading: cell" padded as one field.
QString headedField(const TextLayout& layout, int headingRow, int row, int col, int width)
{
    return Pad(layout.HeadingText(headingRow, col) + QStringLiteral(": ") + layout.CellText(row, col), width);
}

QString nameAndValue(const TextLayout& layout, int row)
{
    return Field(Pad(layout.CellText(row, 1), 11) + QStringLiteral(": ") + layout.CellText(row, 2), 23);
}

QString twoHeadedValues(const TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 0)) + layout.HeaderText(1) + QStringLiteral(": ")
           + Field(layout.CellText(row, 1), 9) + layout.HeaderText(2) + QStringLiteral(": ")
           + Field(layout.CellText(row, 2), 12);
}

RowItems keyedValue(int keyWidth, int width, int perLine)
{
    return {.keyCol = 0, .fields = {{1, width}}, .perLine = perLine, .restart = {},
            .finalFlush = FinalFlush::LongerThan0, .keyWidth = keyWidth};
}

RowItems items(int perLine, QString (*item)(const TextLayout&, int))
{
    return {.keyCol = 0, .fields = {}, .perLine = perLine, .restart = {}, .finalFlush = FinalFlush::LongerThan0,
            .key = item};
}

const std::pair<int, RowItems> kItemLayouts[] = {
    {708, keyedValue(4, 15, 4)},
    {715, keyedValue(2, 24, 3)},
    {719, keyedValue(2, 24, 3)},
    // Every item is longer than two characters, so the last line is emitted whenever it holds one.
    {718, items(2, twoHeadedValues)},
};

const LineParts kHeadedKeyLine = {text("( "), heading(0), text(" : "), rightAligned(0, 4), text(" ) "), cell(1)};

void printGroupItems(TextLayout& layout)
{
    layout.EmitGroupHeading();
    layout.ItemsAcrossRows(items(4, nameAndValue));
}

// 705: the end of the line is the span of columns 2 and 3.
void printRangeLines(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(KeyPrefix(layout.CellText(row, 0)) + layout.HeaderText(1) + QStringLiteral(": ")
                    + Field(layout.CellText(row, 1), 15) + layout.HeaderText(3) + QStringLiteral(": ")
                    + SpanText(layout.CellText(row, 2), layout.CellText(row, 3)));
    });
}

// 707, 710: rows in use, every column on the line whatever its width.
void printUsedRowLines(TextLayout& layout, int firstWidth, int width)
{
    layout.ForEachVisibleRow([&](int row) {
        if (layout.CellText(row, 1).isEmpty())
            return;
        layout.msLine = KeyPrefix(layout.CellText(row, 0));
        for (int col = 1; col < layout.grid().Cols(); ++col)
            layout.msLine += headedField(layout, 0, row, col, col == 1 ? firstWidth : width);
        layout.EmitLine();
    });
}

// 702, 703: the name of the row, then its twelve values six a line under their sub-headings.
void printTwoValueLines(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        const QString name = layout.CellText(row, 1);
        if (name.isEmpty())
            return;
        layout.Emit(QStringLiteral("(") + PadLeft(layout.CellText(row, 0), 4) + QStringLiteral(": ") + Pad(name, 13)
                    + QStringLiteral(") "));
        for (const int first : {2, 8}) {
            layout.msLine = Space(2) + layout.HeaderText(first) + QStringLiteral(" ==> ");
            for (int col = first; col < first + 6; ++col)
                layout.msLine += headedField(layout, 1, row, col, 10);
            layout.EmitLine();
        }
    });
}

// 704: each column a block of every row's key and cell, six a line.
void printColumnBlocks(TextLayout& layout)
{
    for (layout.mnCol = std::int16_t(layout.grid().FixedCols()); layout.mnCol < layout.grid().Cols(); ++layout.mnCol) {
        const int col = layout.mnCol;
        layout.msLine = QStringLiteral("(") + layout.HeaderText(col) + QStringLiteral(") ");
        layout.mnCount = 1;
        layout.ForEachRow([&](int row) {
            layout.msLine += Field(layout.CellText(row, 0) + QStringLiteral(": ") + layout.CellText(row, col), 10);
            layout.FlushEvery(6, Space(4));
        });
        if ((layout.mnCount - 1) % 6 != 0)
            layout.EmitLine();
    }
}

// A time of two cells: both must be filled.
QString timeOfCells(const TextLayout& layout, int row, int hourCol)
{
    const QString hour = layout.CellText(row, hourCol);
    const QString minute = layout.CellText(row, hourCol + 1);
    if (hour.isEmpty() || minute.isEmpty())
        return {};
    return ClockText(CellNumber(hour), CellNumber(minute));
}

// 711: four times with their values, two a line.
void printTimeTables(TextLayout& layout)
{
    layout.ForEachRow([&](int row) {
        layout.msLine = QStringLiteral("(") + layout.CellText(row, 0) + QStringLiteral(") ");
        layout.mnCount = 1;
        for (const int col : {1, 4, 7, 10}) {
            layout.msLine += layout.HeaderText(col) + QStringLiteral(": ") + Field(timeOfCells(layout, row, col), 8)
                             + layout.HeadingText(1, col + 2) + QStringLiteral(": ")
                             + Field(layout.CellText(row, col + 2), 15);
            layout.FlushEvery(2, Space(6));
        }
    });
}

// 712: the shown pairs of columns 1-16 numbered after a right-aligned row label, two a line.
void printNumberedPairs(TextLayout& layout)
{
    layout.EmitGroupHeading();
    layout.ForEachVisibleRow([&](int row) {
        layout.mnCount = 1;
        layout.msLine = PadLeft(layout.HeaderText(0) + layout.CellText(row, 0), 12) + QStringLiteral(": ");
        for (int col = 1; col <= 15; col += 2) {
            if (layout.grid().ColWidth(col) == 0)
                continue;
            layout.msLine += QString::number(layout.mnCount) + QStringLiteral("(") + layout.HeadingText(2, col)
                             + QStringLiteral(": ") + Field(layout.CellText(row, col), 6) + layout.HeadingText(2, col + 1)
                             + QStringLiteral(": ") + Pad(layout.CellText(row, col + 1), 3) + QStringLiteral(")")
                             + Space(3);
            layout.FlushEvery(2, Space(14));
        }
        if ((layout.mnCount - 1) % 2 != 0)
            layout.EmitLine();
    });
}

// 713: a line per column of each row under the key.
void printFieldLines(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(KeyPrefix(layout.CellText(row, 0)) + layout.HeaderText(1) + QStringLiteral(": ")
                    + layout.CellText(row, 1));
        for (int col = 2; col < layout.grid().Cols(); ++col)
            layout.Emit(kIndent + layout.HeaderText(col) + QStringLiteral(": ") + layout.CellText(row, col));
    });
}

// 714: column 14 joins the key line; the other shown columns follow four a line.
void printKeyLineAndFields(TextLayout& layout)
{
    constexpr int kKeyLineCol = 14;
    layout.ForEachVisibleRow([&](int row) {
        if (layout.CellText(row, 1).isEmpty())
            return;
        layout.Emit(KeyPrefix(layout.CellText(row, 0)) + layout.HeaderText(1) + QStringLiteral(": ")
                    + Field(layout.CellText(row, 1), 21) + layout.HeaderText(kKeyLineCol) + QStringLiteral(": ")
                    + layout.CellText(row, kKeyLineCol));
        layout.msLine = kIndent;
        layout.mnCount = 1;
        for (int col = 2; col < layout.grid().Cols(); ++col) {
            if (col == kKeyLineCol || layout.grid().ColWidth(col) == 0)
                continue;
            layout.msLine += Pad(layout.HeaderText(col), 9) + QStringLiteral(": ") + Field(layout.CellText(row, col), 8);
            layout.FlushEvery(4, kIndent);
        }
        layout.FlushLongerThan(7);
    });
}

QString rowOfShownColumns(const TextLayout& layout, int row)
{
    QString item = KeyPrefix(layout.CellText(row, 0), 2);
    for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col) {
        if (layout.VisibleCol(col))
            item += layout.HeaderText(col) + QStringLiteral(": ") + Field(layout.CellText(row, col), 12);
    }
    return item;
}

QString keyOfColumnOne(const TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 1)) + Field(layout.CellText(row, 2), 6);
}

// 716: each group of the sheet has a shape of its own.
void printGroupByIndex(TextLayout& layout)
{
    layout.EmitGroupHeading();
    switch (CellNumber(layout.sheet().groupView)) {
    case 1: layout.ItemsAcrossRows(items(2, rowOfShownColumns)); break;
    case 2: layout.ItemsAcrossRows(keyedValue(2, 16, 4)); break;
    case 3: layout.ItemsAcrossRows(items(7, keyOfColumnOne)); break;
    default: layout.Emit(layout.CellText(1, 0) + QStringLiteral(": ") + layout.CellText(1, 1)); break;
    }
}

// 717 leaves out only the rows flagged hidden; the range selection's zero heights still print.
void printUnflaggedRows(TextLayout& layout)
{
    layout.ForEachRow([&](int row) {
        if (!layout.grid().RowHidden(row))
            layout.Emit(layout.CellText(row, 0) + QStringLiteral(": ") + layout.CellText(row, 1));
    });
}

// 7092: the last row leads, then the others as 709.
void printLastRowFirst(TextLayout& layout)
{
    const int last = layout.grid().Rows() - 1;
    layout.Emit(layout.CellText(last, 0) + QStringLiteral(" : ") + layout.CellText(last, 1));
    for (layout.mnRow = std::int16_t(layout.grid().FixedRows()); layout.mnRow < last; ++layout.mnRow)
        layout.Emit(layout.LineOf(layout.mnRow, kHeadedKeyLine));
}

} // namespace

void PrintLayoutsOf700(TextLayout& layout, std::int16_t mmc)
{
    for (const auto& [number, shape] : kItemLayouts) {
        if (number == mmc)
            return layout.ItemsAcrossRows(shape);
    }
    switch (mmc) {
    case 701: printGroupItems(layout); break;
    case 702:
    case 703: printTwoValueLines(layout); break;
    case 704: printColumnBlocks(layout); break;
    case 705: printRangeLines(layout); break;
    case 707: printUsedRowLines(layout, 30, 30); break;
    case 709:
    case 7091: layout.PrintRowLines({RowWalk::Every, {kHeadedKeyLine}}); break;
    case 710: printUsedRowLines(layout, 30, 18); break;
    case 711: printTimeTables(layout); break;
    case 712: printNumberedPairs(layout); break;
    case 713: printFieldLines(layout); break;
    case 714: printKeyLineAndFields(layout); break;
    case 716: printGroupByIndex(layout); break;
    case 717: printUnflaggedRows(layout); break;
    case 7092: printLastRowFirst(layout); break;
    default: break;
    }
}
