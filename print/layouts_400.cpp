// The layouts of the sheets MMC 400-499 and 4251. 407, 423, 424 and 438-499 print nothing:
// their document holds only the page header and footer. 433 is printed with the 300 range.

#include "print/layouts.h"

#include "grid/grid_model.h"
#include "print/layout_walks.h"
#include "print/text_layout.h"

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
    return heading + QStringLiteral(": ") + Pad(value, width);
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
        return Pad(Pad(layout.CellText(row, 0), 12) + QStringLiteral(": ") + layout.CellText(row, 1), 25);
    });
}

// 436: three columns a line under the row's key, the count starting again on each row.
void printThreeColumnsALine(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        layout.mnCount = 1;
        layout.ForEachVisibleCol([&](int col) {
            layout.msLine += Pad(layout.HeaderText(col), 15) + QStringLiteral(": ") + Pad(layout.CellText(row, col), 9);
            layout.FlushEvery(3, kIndent);
        });
        layout.FlushLongerThan(7);
    });
}

const QString kLineBreak = QStringLiteral("\r\n");

// A two-line heading on one line, a blank for its first break.
QString oneLineHeading(const QString& heading)
{
    QString line = heading;
    const qsizetype at = line.indexOf(kLineBreak);
    return at < 0 ? line : line.replace(at, kLineBreak.size(), QStringLiteral(" "));
}

// 400, 419: a title line per row, then a line per shown column under labels of one width.
void printLinePerColumn(TextLayout& layout, bool twoLineHeadings)
{
    const auto label = [&](int col) {
        return twoLineHeadings ? oneLineHeading(layout.HeaderText(col)) : layout.HeaderText(col);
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

} // namespace

void PrintLayoutsOf400(TextLayout& layout, std::int16_t mmc)
{
    for (const auto& [number, shape] : kKeyAndValueLists) {
        if (number == mmc)
            return layout.ItemsAcrossRows(shape);
    }
    for (const auto& [number, lineOf] : kLinePerRow) {
        if (number == mmc)
            return layout.ForEachVisibleRow([&](int row) { layout.Emit(lineOf(layout, row)); });
    }
    switch (mmc) {
    case 417:
    case 418: printRowPairs(layout); break;
    case 420: printThreeRowsALine(layout); break;
    case 436: printThreeColumnsALine(layout); break;
    case 400: printLinePerColumn(layout, true); break;
    case 419: printLinePerColumn(layout, false); break;
    default: break;
    }
}
