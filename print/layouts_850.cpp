// The layouts of the sheets MMC 850-999. Every other number that reaches them (855, 857, 858,
// 861, 862, 864-866, 868-901, 903-996, below 100, 7511, 7531, 8391, 8511, 8601 ...) prints
// nothing: its document holds only the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/print_text_ids.h"
#include "print/text_layout.h"
#include "shellstate/text_lookup.h"

#include <utility>

namespace {

using namespace part;

// 850: the two first cells as one label.
QString joinedLabel(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 0) + QLatin1Char(' ') + layout.CellText(row, 1), 17) + QStringLiteral(": ");
}

struct ItemLayout {
    int mmc;
    bool groupHeading;   // the group line comes first
    RowItems items;
};

const ItemLayout kItemLayouts[] = {
    {850, false, {.keyCol = 0, .fields = {{2, 20}}, .perLine = 2, .restart = {}, .finalFlush = FinalFlush::LongerThan0,
           .key = joinedLabel}},
    {853, true, {.keyCol = 1, .fields = {{2, 8}}, .perLine = 6, .restart = {}, .finalFlush = FinalFlush::LongerThan0}},
};

const std::pair<int, RowLines> kLineLayouts[] = {
    {860, {RowWalk::Shown, {{cell(0, 50), text(": "), cell(1)}}}},
};

// 902: a name and its time in seconds, the unit in the language shown.
void printSeconds(TextLayout& layout)
{
    const QString unit = QStringLiteral(" (") + LoadTitleString(print_text::kSeconds) + QLatin1Char(')');
    layout.PrintRowLines({RowWalk::Shown, {{cell(0, 21), text(": "), cell(1, 4), text(unit)}}});
}

// 851: the key line with the first and the fourth column, then every other column on one line.
void printTwoLineRecords(TextLayout& layout)
{
    const LineParts keyLine = {key(0, 3), heading(1, 4), text(": "), cell(1, 14), heading(4), text(": "), cell(4)};
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(layout.LineOf(row, keyLine));
        layout.msLine = Space(6);
        for (int col = 2; col < layout.grid().Cols(); ++col) {
            if (col == 4)
                continue;
            const QString label = col < 4 ? Pad(layout.HeaderText(col), 4) : layout.HeaderText(col);
            layout.msLine += label + QStringLiteral(": ") + Field(layout.CellText(row, col), 14);
        }
        layout.EmitLine();
    });
}

// 852: label and value pairs, two a line; the pair count runs on from row to row.
void printRunningPairs(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 0), 3);
        for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col) {
            const bool second = layout.mnCount % 2 == 0;
            const QString value = layout.CellText(row, col);
            layout.msLine += Pad(layout.HeaderText(col), 12) + QStringLiteral(": ") + (second ? value : Field(value, 15));
            if (second) {
                layout.EmitLine();
                layout.msLine = Space(6);
            }
            ++layout.mnCount;
        }
        layout.FlushLongerThan(6);
    });
}

// 854: the key and, when both cells are filled, the time of columns 1 and 2.
void printClockTimes(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = QStringLiteral("( ") + layout.CellText(row, 0) + QStringLiteral(" ) ");
        const QString hour = layout.CellText(row, 1);
        const QString minute = layout.CellText(row, 2);
        if (!hour.isEmpty() && !minute.isEmpty())
            layout.msLine += ClockText(CellNumber(hour), CellNumber(minute));
        layout.EmitLine();
    });
}

// The two-digit form of a cell, or `empty` for an empty one.
QString twoDigitsOr(const QString& cell, const QString& empty)
{
    return cell.isEmpty() ? empty : TwoDigitText(CellNumber(cell));
}

// 856: four cells from `col` as "dd-dd dd:dd"; a first cell that is no number stands as it is.
QString timeSpan(const TextLayout& layout, int row, int col)
{
    const QString first = layout.CellText(row, col);
    if (!first.isEmpty() && !vb::IsNumeric(first))
        return first;
    const QString none = QStringLiteral("  ");
    QString span = first.isEmpty() ? QStringLiteral("  -") : TwoDigitText(CellNumber(first)) + QLatin1Char('-');
    span += twoDigitsOr(layout.CellText(row, col + 1), none) + QLatin1Char(' ');
    span += twoDigitsOr(layout.CellText(row, col + 2), none) + QLatin1Char(':');
    span += twoDigitsOr(layout.CellText(row, col + 3), none);
    return Field(span, 20);
}

// 856: the key line, then the two spans of columns 2-5 and 6-9.
void printTimeSpans(TextLayout& layout)
{
    const LineParts keyLine = {key(0, 3), heading(1, 11), text(": "), cell(1)};
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(layout.LineOf(row, keyLine));
        layout.msLine = Space(6);
        for (const int col : {2, 6})
            layout.msLine += Pad(layout.HeaderText(col), 10) + QStringLiteral(": ") + timeSpan(layout, row, col);
        layout.EmitLine();
    });
}

// 859: the grid rows that open a block, and those that hold no column-2 field.
bool opensBlock(int row)
{
    return row == 1 || row == 11 || row == 16;
}
bool withoutSecondField(int row)
{
    switch (row) {
    case 1: case 2: case 6: case 7: case 11: case 12: case 16: case 17: return true;
    default: return false;
    }
}

void printOpenings(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        const QString opening = opensBlock(row) ? QStringLiteral("(")
                                                : QStringLiteral("(") + layout.HeaderText(0) + layout.CellText(row, 0)
                                                      + QLatin1Char(' ');
        layout.msLine = Pad(opening + layout.CellText(row, 1), 22) + QStringLiteral(") ");
        if (!withoutSecondField(row))
            layout.msLine += Pad(layout.CellText(row, 2), 5) + QStringLiteral(": ");
        layout.msLine += layout.CellText(row, 3);
        layout.EmitLine();
    });
}

// 997: the group, then per row its record line and its dump, two columns a line from column 6.
void printDumps(TextLayout& layout)
{
    const LineParts recordLine = {key(0, 3), heading(2), text(": "), cell(2), text("  "), cell(3), text("     "),
                                  heading(4), text(": "), cell(4, 30), heading(5), text(": "), cell(5)};
    layout.EmitGroupHeading();
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(layout.LineOf(row, recordLine));
        layout.msLine = Space(4) + layout.HeaderText(6) + QStringLiteral(": ");
        for (int col = 6; col < layout.grid().Cols(); col += 2) {
            layout.msLine += layout.CellText(row, col) + QLatin1Char(' ') + layout.CellText(row, col + 1);
            layout.EmitLine();
            layout.msLine = Space(24);
        }
    });
}

} // namespace

void PrintLayoutsOf850(TextLayout& layout, std::int16_t mmc)
{
    for (const ItemLayout& items : kItemLayouts) {
        if (items.mmc != mmc)
            continue;
        if (items.groupHeading)
            layout.EmitGroupHeading();
        return layout.ItemsAcrossRows(items.items);
    }
    for (const auto& [number, shape] : kLineLayouts) {
        if (number == mmc)
            return layout.PrintRowLines(shape);
    }
    switch (mmc) {
    case 851: printTwoLineRecords(layout); break;
    case 852: printRunningPairs(layout); break;
    case 854: printClockTimes(layout); break;
    case 856: printTimeSpans(layout); break;
    case 859: printOpenings(layout); break;
    case 863: layout.PrintColumnRecords({.titleCol = 0, .rows = ColumnRecords::FilledRows, .indentedLabels = false});
        break;
    case 867: layout.PrintColumnRecords({.titleCol = 1, .rows = ColumnRecords::EveryRow, .indentedLabels = true});
        break;
    case 902: printSeconds(layout); break;
    case 997: printDumps(layout); break;
    default: break;
    }
}
