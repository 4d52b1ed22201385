// The layouts of the sheets MMC 400-499 and 4251. 407, 423, 424 and 438-499 print nothing:
// their document holds only the page header and footer. 433 is printed with the 300 range.

#include "print/layouts.h"

#include "grid/grid_model.h"
#include "print/layout_walks.h"
#include "print/text_layout.h"

#include "core/vb.h"

#include <utility>

namespace {

// Key and value lists: the key of column 1 and the value of column 2, N items a line.
RowItems keyAndValue(int width, int perLine)
{
    return {.keyCol = 1, .fields = {{2, width}}, .perLine = perLine, .restart = {},
            .finalFlush = FinalFlush::LongerThan0};
}

const std::pair<int, RowItems> kKeyAndValueLists[] = {
    {401, keyAndValue(11, 5)}, {402, keyAndValue(11, 5)}, {414, keyAndValue(11, 5)},
    {408, keyAndValue(8, 6)},  {415, keyAndValue(8, 6)},  {428, keyAndValue(8, 6)},
    {435, keyAndValue(8, 6)},  {437, keyAndValue(8, 6)},  {434, keyAndValue(5, 7)},
    {404, keyAndValue(15, 4)}, {405, keyAndValue(15, 4)}, {412, keyAndValue(15, 4)},
};

// "(" + key + "-" + key + ") ", both right-aligned in four characters.
QString keyRange(const TextLayout& layout, int row)
{
    return QStringLiteral("(") + PadLeft(layout.CellText(row, 1), 4) + QStringLiteral("-")
           + PadLeft(layout.CellText(row, 2), 4) + QStringLiteral(") ");
}

QString headedValue(const QString& heading, const QString& value, int width)
{
    return heading + QStringLiteral(": ") + Field(value, width);
}

// The cells of the row's shown columns, each behind its label.
template <typename Field>
QString shownColumns(TextLayout& layout, Field field)
{
    QString line;
    layout.ForEachVisibleCol([&](int col) { line += field(col); });
    return line;
}

// The cells of every column from FixedCols on, hidden ones too.
template <typename Field>
QString allColumns(const TextLayout& layout, Field field)
{
    QString line;
    for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col)
        line += field(col);
    return line;
}

QString columnNumbers(TextLayout& layout, int row)
{
    return StationKey(layout, row) + shownColumns(layout, [&](int col) {
        return headedValue(QString::number(col - 1), layout.CellText(row, col), 8);
    });
}

// Headed by the untrimmed text of the second heading row.
QString secondHeadings(TextLayout& layout, int row, int width)
{
    return StationKey(layout, row) + shownColumns(layout, [&](int col) {
        return headedValue(UntrimmedCell(layout, 1, col), layout.CellText(row, col), width);
    });
}

QString everyHeadedColumn(TextLayout& layout, int row)
{
    return StationKey(layout, row) + allColumns(layout, [&](int col) {
        return headedValue(UntrimmedCell(layout, 0, col), layout.CellText(row, col), 20);
    });
}

// Labels of two heading texts six ids apart, from 2 on; the fields alternate 15 and 10 wide.
QString pairedLabels(TextLayout& layout, int row)
{
    std::int16_t textId = 2;
    return StationKey(layout, row) + allColumns(layout, [&](int col) {
        const QString label = Pad(layout.PairLabel(textId, std::int16_t(textId + 6)), textId % 2 == 0 ? 15 : 10);
        ++textId;
        return headedValue(label, layout.CellText(row, col), 6);
    });
}

QString twoHeadedCells(TextLayout& layout, int row)
{
    return StationKey(layout, row) + headedValue(UntrimmedCell(layout, 0, 2), layout.CellText(row, 2), 30)
           + UntrimmedCell(layout, 0, 3) + QStringLiteral(": ") + layout.CellText(row, 3);
}

QString rangeAndText(TextLayout& layout, int row)
{
    return keyRange(layout, row) + layout.CellText(row, 3);
}

// Every column from 0, the fixed ones included.
QString everyColumnFromTheFirst(TextLayout& layout, int row)
{
    QString line;
    for (int col = 0; col < layout.grid().Cols(); ++col)
        line += headedValue(layout.HeaderText(col), layout.CellText(row, col), col == 2 ? 15 : 6);
    return line;
}

QString firstColumnKey(TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 0), 4) + shownColumns(layout, [&](int col) {
        return headedValue(layout.HeadingText(1, col), layout.CellText(row, col), 10);
    });
}

const std::pair<int, QString (*)(TextLayout&, int)> kLinePerRow[] = {
    {403, columnNumbers},
    {406, [](TextLayout& layout, int row) { return secondHeadings(layout, row, 8); }},
    {410, [](TextLayout& layout, int row) { return secondHeadings(layout, row, 8); }},
    {421, [](TextLayout& layout, int row) { return secondHeadings(layout, row, 8); }},
    {422, [](TextLayout& layout, int row) { return secondHeadings(layout, row, 7); }},
    {411, everyHeadedColumn},
    {413, pairedLabels},
    {416, twoHeadedCells},
    {427, rangeAndText},
    {429, everyColumnFromTheFirst},
    {431, everyColumnFromTheFirst},
    {432, firstColumnKey},
};

// 417, 418: two rows a line, six blanks after the first of a pair.
void printRowPairs(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine += StationKey(layout, row) + allColumns(layout, [&](int col) {
            return headedValue(UntrimmedCell(layout, 0, col), layout.CellText(row, col), 8);
        });
        layout.FlushPairs(Space(6), QString());
    });
    layout.Flush(FinalFlush::LongerThan0);
}

// 420: three rows a line, each its name and value.
void printThreeRowsALine(TextLayout& layout)
{
    PrintRowItems(layout, 3, [&](int row) {
        return Field(Pad(layout.CellText(row, 0), 12) + QStringLiteral(": ") + layout.CellText(row, 1), 25);
    });
}

// 436: three columns a line under the row's key, the count starting again on each row.
void printThreeColumnsALine(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        layout.mnCount = 1;
        layout.ForEachVisibleCol([&](int col) {
            layout.msLine += Pad(layout.HeaderText(col), 15) + QStringLiteral(": ") + Field(layout.CellText(row, col), 9);
            layout.FlushEvery(3, kIndent);
        });
        layout.FlushLongerThan(7);
    });
}

const QString kLineBreak = QStringLiteral("\r\n");

// 400, 419: a title line per row, then a line per shown column under labels of one width.
void printLinePerColumn(TextLayout& layout, bool twoLineHeadings)
{
    const auto label = [&](int col) {
        return twoLineHeadings ? OneLineHeading(layout.HeaderText(col)) : layout.HeaderText(col);
    };
    QStringList labels;
    layout.ForEachVisibleCol([&](int col) { labels << label(col); });
    const int width = LabelWidth(labels, 0);
    const QString separator = twoLineHeadings ? QStringLiteral(": ") : QStringLiteral(" : ");
    layout.ForEachVisibleRow([&](int row) {
        if (twoLineHeadings) {
            const QString title = layout.HeaderText(1);
            const qsizetype at = title.indexOf(kLineBreak);
            layout.Emit(QStringLiteral("(") + (at < 0 ? title : title.mid(at + kLineBreak.size())) + QStringLiteral(" : ")
                        + layout.CellText(row, 1) + QStringLiteral(") "));
        } else {
            layout.Emit(QStringLiteral("(") + layout.HeaderText(1) + QStringLiteral(" : ") + layout.CellText(row, 1)
                        + QStringLiteral(")"));
        }
        layout.ForEachVisibleCol([&](int col) {
            layout.Emit(QStringLiteral("  ") + Pad(label(col), width) + separator + layout.CellText(row, col));
        });
    });
}

// 426: per row the key range with the chosen entry, then its shown columns two a line; the
// count runs on over all rows, so a row may start with the partner of the last row's odd item.
void printRangeEntryAndColumns(TextLayout& layout)
{
    const QString entry = layout.LabelText(301) + QStringLiteral("  : ") + layout.sheet().groupText;
    const QString indent = Space(12);
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(keyRange(layout, row) + entry);
        layout.msLine = indent;
        layout.ForEachVisibleCol([&](int col) {
            layout.msLine += Field(Pad(layout.HeaderText(col), 10) + QStringLiteral(": ") + layout.CellText(row, col), 36);
            layout.FlushPairs(QString(), indent);
        });
        layout.FlushLongerThan(indent.size());
    });
}

// 430, 425, 4251: a title line per row, then a line per shown column labelled by the two heading
// texts of its position (from `firstText` on, two a column), so a hidden column skips its pair.
void printLabelledColumns(TextLayout& layout, std::int16_t firstText, QString (*title)(TextLayout&, int))
{
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(title(layout, row));
        layout.mnStep = firstText;
        for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col) {
            if (layout.VisibleCol(col)) {
                layout.Emit(QStringLiteral("  ") + Pad(layout.PairLabel(layout.mnStep, std::int16_t(layout.mnStep + 1)), 18)
                            + QStringLiteral(": ") + layout.CellText(row, col));
            }
            layout.mnStep = std::int16_t(layout.mnStep + 2);
        }
    });
}

QString trunkTitle(TextLayout& layout, int row)
{
    return QStringLiteral("(") + PadLeft(layout.CellText(row, 1), 4) + QStringLiteral(")");
}

// Both trunk numbers of the row's port pair, left-aligned.
QString trunkPairTitle(TextLayout& layout, int row)
{
    return QStringLiteral("( ") + layout.LabelText(4) + QStringLiteral(": ") + Field(layout.CellText(row, 1), 4)
           + QStringLiteral("-") + Pad(layout.CellText(row, 2), 4) + QStringLiteral(" ) ");
}

// 409, view 0: the device on the key line, the place of the trunk on the next.
void printPlaceView(TextLayout& layout, int row)
{
    layout.Emit(layout.msLine + layout.HeaderText(1) + QStringLiteral(": ") + layout.CellText(row, 1));
    layout.msLine = kIndent;
    for (int col = 2; col <= 5; ++col)
        layout.msLine += Field(layout.HeaderText(col) + QStringLiteral(": ") + layout.CellText(row, col), 16);
    layout.EmitLine();
}

// 409, view 1: three labelled columns a line.
void printFeatureView(TextLayout& layout, int row)
{
    layout.mnCount = 1;
    for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col) {
        layout.msLine += Pad(layout.HeaderText(col), 10) + QStringLiteral(": ") + Field(layout.CellText(row, col), 16);
        layout.FlushEvery(3, kIndent);
    }
    layout.FlushLongerThan(kIndent.size());
}

// 409: the chosen view under the group line; a view the sheet does not know prints no rows.
void printTrunkViews(TextLayout& layout)
{
    const PrintedSheet& sheet = layout.sheet();
    layout.Emit(QStringLiteral("( ") + sheet.groupLabel + QStringLiteral(": ") + sheet.groupText + QStringLiteral(" )"));
    layout.msLine.clear();
    const double view = vb::Val(sheet.groupView);
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 0));
        if (view == 0)
            printPlaceView(layout, row);
        else if (view == 1)
            printFeatureView(layout, row);
        else if (view >= 2 && view <= 4)
            layout.ItemsAcrossColumns(row, {.keyCol = 0, .width = 14});
        else if (view == 5)
            layout.ItemsAcrossColumns(row, {.keyCol = 0, .width = 12, .zeroLedHeading = true, .perLine = 7});
    });
}

} // namespace

void PrintLayoutsOf400(TextLayout& layout, std::int16_t mmc)
{
    for (const auto& [number, shape] : kKeyAndValueLists) {
        if (number == mmc)
            return layout.ItemsAcrossRows(shape);
    }
    for (const auto& entry : kLinePerRow) {
        if (entry.first == mmc) {
            const auto& lineOf = entry.second;
            return layout.ForEachVisibleRow([&](int row) { layout.Emit(lineOf(layout, row)); });
        }
    }
    switch (mmc) {
    case 417:
    case 418: printRowPairs(layout); break;
    case 420: printThreeRowsALine(layout); break;
    case 436: printThreeColumnsALine(layout); break;
    case 400: printLinePerColumn(layout, true); break;
    case 419: printLinePerColumn(layout, false); break;
    case 426: printRangeEntryAndColumns(layout); break;
    case 430: printLabelledColumns(layout, 4, trunkTitle); break;
    case 425:
    case 4251: printLabelledColumns(layout, 6, trunkPairTitle); break;
    case 409: printTrunkViews(layout); break;
    default: break;
    }
}
