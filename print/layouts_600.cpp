// The layouts of the sheets MMC 600-699. 602, 613 and 617-699 print nothing: their document
// holds only the page header and footer. Several sheets keep their groups as columns with the
// members below; those print one block per column.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/text_layout.h"

#include <utility>

namespace {

// The number a cell starts with, written as its shortest decimal text (7.5, 15, 0).
QString decimalText(double value)
{
    return QString::number(value, 'g', 15);
}

QString tenfold(const QString& text)
{
    return decimalText(vb::Val(text) * 10);
}

// 606, 608, 609: the value is kept in tenths.
QString keyAndTenfoldValue(const TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 1)) + Field(tenfold(layout.CellText(row, 2)), 5);
}

// 614 closes the key without a blank: the value follows the bracket.
QString tightKeyAndValue(const TextLayout& layout, int row)
{
    return QStringLiteral("(") + PadLeft(layout.CellText(row, 1), 4) + QStringLiteral(")")
           + Field(layout.CellText(row, 2), 5);
}

// 610: every column of the row, hidden ones too, under its heading.
QString keyAndEveryColumn(const TextLayout& layout, int row)
{
    QString item = KeyPrefix(layout.CellText(row, 0), 3);
    for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col)
        item += layout.HeaderText(col) + QStringLiteral(": ") + Field(layout.CellText(row, col), 9);
    return item;
}

RowItems items(int perLine, QString (*item)(const TextLayout&, int))
{
    return {.keyCol = 1, .fields = {}, .perLine = perLine, .restart = {}, .finalFlush = FinalFlush::LongerThan0,
            .key = item};
}

RowItems keyedValues(int width, int perLine)
{
    return {.keyCol = 1, .fields = {{2, width}}, .perLine = perLine, .restart = {},
            .finalFlush = FinalFlush::LongerThan0};
}

const std::pair<int, RowItems> kItemLayouts[] = {
    {608, items(7, keyAndTenfoldValue)},
    {609, items(7, keyAndTenfoldValue)},
    {610, items(2, keyAndEveryColumn)},
    {611, keyedValues(20, 3)},
    {612, keyedValues(20, 3)},
    {616, keyedValues(8, 6)},
};

// 606 heads its items with the group number in tenths.
void printTenfoldGroupItems(TextLayout& layout)
{
    layout.Emit(QStringLiteral("( ") + layout.sheet().groupLabel + QStringLiteral(": ")
                + tenfold(layout.sheet().groupText) + QStringLiteral(" )"));
    layout.msLine.clear();
    layout.ItemsAcrossRows(items(7, keyAndTenfoldValue));
}

void printGroupItems(TextLayout& layout)
{
    layout.EmitGroupHeading();
    layout.ItemsAcrossRows(items(8, tightKeyAndValue));
}

// 600: a line per row, the key under the heading of the key column.
void printKeyLines(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(layout.HeaderText(0) + QStringLiteral(" ") + layout.CellText(row, 0) + QStringLiteral(": ")
                    + layout.CellText(row, 1));
    });
}

// The members of the column: the shown rows from `firstRow`, `perLine` items a line.
template <typename Item>
void printMembers(TextLayout& layout, int col, int firstRow, int perLine, Item item)
{
    layout.mnCount = 1;
    for (int row = firstRow; row < layout.grid().Rows(); ++row) {
        if (layout.grid().RowHeight(row) == 0)
            continue;
        layout.mnRow = std::int16_t(row);
        if (!item(row, col))
            continue;
        layout.msLine += layout.msField;
        layout.FlushEvery(perLine, QString());
    }
    layout.Flush(FinalFlush::LongerThan0);
}

struct GroupColumns {
    int labelWidth;
    int valueWidth;
    int perLine;
};

// 601, 603: a heading of the group's number and name, then its members from row 3.
void printGroupColumns(TextLayout& layout, const GroupColumns& shape)
{
    layout.ForEachVisibleCol([&](int col) {
        const QString number = layout.CellText(1, col);
        layout.Emit(QStringLiteral("(") + PadLeft(number, 4) + Space(3) + layout.CellText(2, 0) + QStringLiteral(": ")
                    + Pad(layout.CellText(2, col), 11) + QStringLiteral(")"));
        layout.msLine.clear();
        printMembers(layout, col, 3, shape.perLine, [&](int row, int c) {
            layout.msField = Pad(layout.CellText(row, 0), shape.labelWidth) + QStringLiteral(": ")
                             + Field(layout.CellText(row, c), shape.valueWidth);
            return true;
        });
    });
}

// 604, 605: the filled cells of each column, numbered after the key column's heading.
void printNumberedMembers(TextLayout& layout)
{
    layout.ForEachVisibleCol([&](int col) {
        layout.Emit(QStringLiteral("( ") + layout.HeaderText(1) + QStringLiteral(": ") + layout.CellText(1, col)
                    + QStringLiteral(" )"));
        layout.msLine.clear();
        printMembers(layout, col, layout.grid().FixedRows(), 5, [&](int row, int c) {
            const QString member = layout.CellText(row, c);
            if (member.isEmpty())
                return false;
            layout.msField = Pad(layout.HeaderText(0) + QString::number(layout.mnCount), 9) + QStringLiteral(": ")
                             + Field(member, 7);
            return true;
        });
    });
}

// 615: each column takes the next pair of heading texts, also when hidden, so a column keeps
// its label whatever the range selection hides before it.
void printLabelledGroups(TextLayout& layout)
{
    layout.mnStep = 2;
    for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col, layout.mnStep += 2) {
        if (!layout.VisibleCol(col))
            continue;
        layout.mnCol = std::int16_t(col);
        layout.Emit(QStringLiteral("(") + layout.PairLabel(layout.mnStep, std::int16_t(layout.mnStep + 1)) + Space(3)
                    + layout.CellText(1, 0) + QStringLiteral(": ") + Field(layout.CellText(1, col), 11)
                    + QStringLiteral(")"));
        layout.msLine.clear();
        printMembers(layout, col, 2, 7, [&](int row, int c) {
            layout.msField = Pad(QString::number(layout.mnCount), 3) + QStringLiteral(": ") + Field(layout.CellText(row, c), 7);
            return true;
        });
    }
}

// 607 -----------------------------------------------------------------------------------------

// A label of both heading rows; `upperFirst` puts row 0 before row 1.
QString twoRowLabel(const TextLayout& layout, int col, bool upperFirst)
{
    const QString upper = layout.HeadingText(0, col);
    const QString lower = layout.HeadingText(1, col);
    return upperFirst ? JoinedHeadingLines(upper, lower) : JoinedHeadingLines(lower, upper);
}

QString wideItem(const TextLayout& layout, int row, int col, const QString& label)
{
    return Field(Pad(label, 15) + QStringLiteral(": ") + layout.CellText(row, col), 24);
}

QString narrowItem(const TextLayout& layout, int row, int col, const QString& label)
{
    return Field(Pad(label, 11) + QStringLiteral(": ") + layout.CellText(row, col), 20);
}

// The hour and minute cells as a time: minutes alone keep two digits; no minute, no time.
QString timeText(const TextLayout& layout, int row, int hourCol, int minuteCol)
{
    const QString hour = layout.CellText(row, hourCol);
    const QString minute = layout.CellText(row, minuteCol);
    if (minute.isEmpty())
        return {};
    if (hour.isEmpty())
        return vb::Val(minute) < 10 ? QStringLiteral("0") + decimalText(vb::Val(minute)) : minute;
    return ClockText(CellNumber(hour), CellNumber(minute));
}

struct TimedItem {
    int col;
    bool wide;
    enum Label { Upper, UpperLower, LowerUpper } label;
};

QString timedItem(const TextLayout& layout, int row, const TimedItem& item)
{
    const QString label = item.label == TimedItem::Upper ? layout.HeadingText(0, item.col)
                                                         : twoRowLabel(layout, item.col, item.label == TimedItem::UpperLower);
    return item.wide ? wideItem(layout, row, item.col, label) : narrowItem(layout, row, item.col, label);
}

// Column 6 is left out of the print.
const std::vector<TimedItem> kFixedLines[] = {
    {{2, true, TimedItem::LowerUpper}, {3, true, TimedItem::LowerUpper}, {4, false, TimedItem::Upper},
     {5, false, TimedItem::Upper}},
    {{7, true, TimedItem::UpperLower}, {8, true, TimedItem::LowerUpper}, {9, false, TimedItem::LowerUpper},
     {10, false, TimedItem::LowerUpper}},
    {{11, true, TimedItem::UpperLower}, {12, true, TimedItem::UpperLower}, {13, false, TimedItem::Upper}},
};

void printTimedRow(TextLayout& layout, int row)
{
    const QString key = layout.CellText(row, 1);
    layout.Emit(QStringLiteral("(") + PadLeft(key, 4) + QStringLiteral(")"));
    for (const std::vector<TimedItem>& line : kFixedLines) {
        layout.msLine.clear();
        for (const TimedItem& item : line)
            layout.msLine += timedItem(layout, row, item);
        layout.EmitLine();
    }
    layout.msLine = timedItem(layout, row, {14, true, TimedItem::LowerUpper}) + Field(timeText(layout, row, 15, 16), 24)
                    + timedItem(layout, row, {17, false, TimedItem::LowerUpper}) + timeText(layout, row, 18, 19);
    layout.EmitLine();
    layout.msLine.clear();
    layout.mnCount = 1;
    for (int col = 20; col < layout.grid().Cols(); ++col) {
        if (!layout.VisibleCol(col))
            continue;
        layout.mnCol = std::int16_t(col);
        const QString label = col == 20 ? layout.HeadingText(0, col) : twoRowLabel(layout, col, true);
        layout.mnStep = std::int16_t(layout.mnCount % 4);
        const bool wide = layout.mnStep == 1 || layout.mnStep == 2;
        layout.msLine += wide ? wideItem(layout, row, col, label) : narrowItem(layout, row, col, label);
        layout.FlushEvery(4, QString());
    }
    layout.Flush(FinalFlush::LongerThan0);
}

void printTimedRows(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) { printTimedRow(layout, row); });
}

} // namespace

void PrintLayoutsOf600(TextLayout& layout, std::int16_t mmc)
{
    for (const auto& [number, shape] : kItemLayouts) {
        if (number == mmc)
            return layout.ItemsAcrossRows(shape);
    }
    switch (mmc) {
    case 600: printKeyLines(layout); break;
    case 601: printGroupColumns(layout, {.labelWidth = 13, .valueWidth = 15, .perLine = 3}); break;
    case 603: printGroupColumns(layout, {.labelWidth = 8, .valueWidth = 7, .perLine = 5}); break;
    case 604:
    case 605: printNumberedMembers(layout); break;
    case 606: printTenfoldGroupItems(layout); break;
    case 607: printTimedRows(layout); break;
    case 614: printGroupItems(layout); break;
    case 615: printLabelledGroups(layout); break;
    default: break;
    }
}
