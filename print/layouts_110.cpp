// The layouts of the station sheets MMC 110-199. 113, 116, 123, 124 and 126-199 print nothing:
// their document holds only the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/label_source.h"
#include "print/layout_walks.h"
#include "print/text_layout.h"
#include "shellstate/text_lookup.h"

namespace {

constexpr std::int16_t kAlarmTimeText = 8490;

// The entry numbers of a station's list: "(", two characters right-aligned, ") ".
QString entryKey(const QString& entry)
{
    return QStringLiteral("(") + PadLeft(entry, 2) + QStringLiteral(") ");
}

// The station of the group selector, as the key of a whole list.
QString listKey(const TextLayout& layout)
{
    return KeyPrefix(vb::Trim(layout.sheet().groupText));
}

// MMC 121, 122: one item per station across the rows.
void printStationValues(TextLayout& layout, int width, int perLine)
{
    layout.ItemsAcrossRows({.keyCol = 1, .fields = {{2, width}}, .perLine = perLine, .restart = QString(),
                            .finalFlush = FinalFlush::LongerThan0});
}

// MMC 111: the key prefix counts in the item's width.
void printShortValues(TextLayout& layout)
{
    PrintRowItems(layout, 9, [&](int row) { return Field(StationKey(layout, row) + layout.CellText(row, 2), 10); });
}

// MMC 114, 119: every shown column of a station on its line.
void printStationLines(TextLayout& layout, int valueWidth)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        layout.ForEachVisibleCol([&](int col) {
            layout.msLine += layout.HeaderText(col) + QStringLiteral(": ") + Field(layout.CellText(row, col), valueWidth);
        });
        layout.EmitLine();
    });
}

// MMC 112: one line per alarm, each alarm four columns from column 2, 6 and 10; the
// sub-headings of the first alarm stand for all three.
void printAlarms(TextLayout& layout)
{
    constexpr int kAlarmStarts[] = {2, 6, 10};
    const int subHeadings = layout.grid().FixedRows() - 1;
    const QString typeLabel = layout.CellText(subHeadings, 2);
    const QString messageLabel = layout.CellText(subHeadings, 5);
    const QString timeLabel = LoadTitleString(kAlarmTimeText);
    const QString gap(5, QLatin1Char(' '));
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        for (const int start : kAlarmStarts) {
            layout.msLine += layout.HeaderText(start) + QStringLiteral(": ") + typeLabel + QStringLiteral("(")
                             + Pad(layout.CellText(row, start), 5) + QStringLiteral(")");
            layout.msLine += gap + timeLabel + QStringLiteral("(") + ClockOfCells(layout, row, start + 1)
                             + QStringLiteral(")");
            layout.msLine += gap + messageLabel + QStringLiteral("(") + Field(layout.CellText(row, start + 3), 16)
                             + QStringLiteral(")");
            layout.EmitLine();
            layout.msLine = kIndent;
        }
    });
}

// MMC 115: a number under 10 written with one character gets a leading "0".
QString twoCharacters(const QString& number)
{
    return number.size() < 2 ? QStringLiteral("0") + number : number;
}

// MMC 115: kind, first and second number as "n/m" for the kind of code 2, else as a clock.
QString scheduleValue(const TextLayout& layout, int row, int kindCol, const QString& fractionKind)
{
    const QString kind = layout.CellText(row, kindCol);
    const QString first = layout.CellText(row, kindCol + 1);
    const QString second = layout.CellText(row, kindCol + 2);
    if (kind.isEmpty() || first.isEmpty() || second.isEmpty())
        return QString();
    if (kind == fractionKind)
        return first + QLatin1Char('/') + second;
    return twoCharacters(first) + QLatin1Char(':') + twoCharacters(second);
}

// MMC 115: the message line of a station, then its grouped entries three a line.
void printStationMessages(TextLayout& layout, LabelSource& codes)
{
    constexpr int kEntryKindCols[] = {4, 7, 10, 13, 16};
    const int subHeadings = layout.grid().FixedRows() - 1;
    const QString fractionKind = codes.Text(2);
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(StationKey(layout, row) + layout.CellText(subHeadings, 2) + QStringLiteral(": ")
                    + Field(layout.CellText(row, 2), 7) + layout.CellText(subHeadings, 3) + QStringLiteral(": ")
                    + layout.CellText(row, 3));
        layout.msLine = kIndent;
        layout.mnCount = 1;
        for (const int col : kEntryKindCols) {
            if (!layout.VisibleCol(col))
                continue;
            layout.msLine += layout.HeaderText(col) + QStringLiteral(": ")
                             + Field(scheduleValue(layout, row, col, fractionKind), 12);
            layout.FlushEvery(3, kIndent);
        }
        layout.Flush(FinalFlush::LongerThan7);
    });
}

// MMC 117: the station of the list, then its entries three a line.
void printListEntries(TextLayout& layout)
{
    layout.msLine = listKey(layout);
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine += entryKey(layout.CellText(row, 0)) + Field(layout.CellText(row, 1), 20);
        layout.FlushEvery(3, kIndent);
    });
    layout.Flush(FinalFlush::LongerThan7);
}

// MMC 118: the station of the list, then per entry its name line and its ranges two a line.
void printListRanges(TextLayout& layout)
{
    constexpr int kRangeCols[] = {2, 4, 6, 8};
    const QString restart(6, QLatin1Char(' '));
    layout.Emit(listKey(layout));
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral(" ") + entryKey(layout.CellText(row, 0)) + layout.HeaderText(1)
                    + QStringLiteral(": ") + layout.CellText(row, 1));
        layout.msLine = restart;
        layout.mnCount = 1;
        for (const int col : kRangeCols) {
            if (!layout.VisibleCol(col))
                continue;
            layout.msLine += layout.HeaderText(col) + QStringLiteral(": ")
                             + Field(SpanText(layout.CellText(row, col), layout.CellText(row, col + 1)), 30);
            layout.FlushEvery(2, restart);
        }
        if (layout.msLine.size() > restart.size())
            layout.EmitLine();
    });
}

// MMC 120: the first data columns on the station's line, the rest on a second line that
// prints also when it holds nothing.
void printTwoLineStations(TextLayout& layout)
{
    auto item = [&](int row, int col, int valueWidth) {
        return Pad(layout.HeaderText(col), 12) + QStringLiteral(": ") + Field(layout.CellText(row, col), valueWidth);
    };
    layout.ForEachVisibleRow([&](int row) {
        const int first = layout.grid().FixedCols();
        layout.msLine = StationKey(layout, row);
        if (layout.VisibleCol(first))
            layout.msLine += item(row, first, 18);
        for (const int col : {3, 4}) {
            if (layout.VisibleCol(col))
                layout.msLine += item(row, col, 12);
        }
        layout.EmitLine();
        layout.msLine.clear();
        if (layout.VisibleCol(5))
            layout.msLine += item(row, 5, 18);
        for (int col = 6; col < layout.grid().Cols(); ++col) {
            if (layout.VisibleCol(col))
                layout.msLine += item(row, col, 12);
        }
        layout.Emit(kIndent + layout.msLine);
    });
}

// MMC 125: every column, hidden ones too, two a line; the second label of a line is wider.
void printAllColumns(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        layout.mnCount = 1;
        for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col) {
            const int labelWidth = layout.mnCount % 2 == 1 ? 9 : 16;
            layout.msLine += Pad(layout.HeaderText(col), labelWidth) + QStringLiteral(": ")
                             + Field(layout.CellText(row, col), 21);
            layout.FlushEvery(2, kIndent);
        }
        layout.Flush(FinalFlush::LongerThan7);
    });
}

} // namespace

void PrintLayoutsOf110(TextLayout& layout, std::int16_t mmc, LabelSource& codes)
{
    switch (mmc) {
    case 110: PrintHeadingLabelledItems(layout, 17, 27, 3); break;
    case 111: printShortValues(layout); break;
    case 112: printAlarms(layout); break;
    case 114: printStationLines(layout, 5); break;
    case 115: printStationMessages(layout, codes); break;
    case 117: printListEntries(layout); break;
    case 118: printListRanges(layout); break;
    case 119: printStationLines(layout, 15); break;
    case 120: printTwoLineStations(layout); break;
    case 121: printStationValues(layout, 15, 4); break;
    case 122: printStationValues(layout, 4, 8); break;
    case 125: printAllColumns(layout); break;
    default: break;
    }
}
