// The layouts of the sheets MMC 800-829. 800, 801, 811, 813-815, 817-819, 827 and 828 print
// nothing: their document holds only the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/card_ports.h"
#include "print/text_layout.h"

#include <algorithm>
#include <utility>

namespace {

using namespace part;

// The line some layouts print before their rows.
enum class LeadLine {
    GroupHeading,
    TenantAndGroup,   // both selectors in one bracketed line
    GroupAsShown,     // the group selector's label and text as they stand, without brackets
};

const std::pair<int, LeadLine> kLeadLines[] = {
    {802, LeadLine::GroupHeading}, {803, LeadLine::TenantAndGroup}, {816, LeadLine::GroupAsShown},
    {823, LeadLine::GroupHeading}, {829, LeadLine::GroupHeading},
};

void emitLeadLine(TextLayout& layout, LeadLine lead)
{
    const PrintedSheet& sheet = layout.sheet();
    switch (lead) {
    case LeadLine::GroupHeading: layout.EmitGroupHeading(); break;
    case LeadLine::TenantAndGroup:
        layout.Emit(QStringLiteral("( ") + sheet.tenantLabel + QStringLiteral(": ") + vb::Trim(sheet.tenantText) + Space(3)
                    + sheet.groupLabel + QStringLiteral(": ") + vb::Trim(sheet.groupText) + QStringLiteral(" )"));
        break;
    case LeadLine::GroupAsShown: layout.Emit(sheet.groupLabel + QStringLiteral(": ") + sheet.groupText); break;
    }
    layout.msLine.clear();
}

// 822 keys its items by column 2, not by the row key.
const std::pair<int, RowItems> kItemLayouts[] = {
    {802, {.keyCol = 0, .fields = {{1, 6}}, .perLine = 6, .restart = {}, .finalFlush = FinalFlush::LongerThan0}},
    {822, {.keyCol = 2, .fields = {{3, 16}}, .perLine = 4, .restart = {}, .finalFlush = FinalFlush::NotBlank,
           .lastLineEnd = QStringLiteral("\r\n")}},
};

// A line per shown row over every column from 0, hidden ones too: the heading, ": " and the
// cell padded to the column's width (the first columns' own widths, then `otherWidth`),
// followed by `gap`.
struct HeadedLine {
    std::vector<int> leadWidths;
    int otherWidth;
    QString gap;
};

const HeadedLine kWideForm810 = {{6, 6}, 15, {}};

const std::pair<int, HeadedLine> kHeadedLines[] = {
    {803, {{8, 18}, 8, {}}},
    {808, {{6, 6}, 12, {}}},
    {816, {{}, 0, Space(5)}},
    {821, {{6, 6}, 12, {}}},
    {826, {{}, 6, {}}},
};

void printHeadedLines(TextLayout& layout, const HeadedLine& shape)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine.clear();
        for (int col = 0; col < layout.grid().Cols(); ++col) {
            const int width = col < int(shape.leadWidths.size()) ? shape.leadWidths[std::size_t(col)] : shape.otherWidth;
            const QString cell = layout.CellText(row, col);
            layout.msField = layout.HeaderText(col) + QStringLiteral(": ")
                             + (shape.gap.isEmpty() ? Field(cell, width) : Pad(cell, width) + shape.gap);
            layout.msLine += layout.msField;
        }
        layout.EmitLine();
    });
}

const LineParts kFirstValue = {heading(0), text(": "), fixedCell(1, 0)};

const std::pair<int, RowLines> kLineLayouts[] = {
    {809, {RowWalk::Once, {kFirstValue}}},
    {812, {RowWalk::Once, {kFirstValue}}},
    {823, {RowWalk::Shown, {{cell(1, 34), text(": "), cell(2)}}}},
    {829, {RowWalk::Shown, {{cell(0, 23), text(": "), cell(1)}}}},
};

// 810 takes its form from the size of its grid.
void printByGridSize810(TextLayout& layout)
{
    if (layout.grid().Cols() >= 3)
        return printHeadedLines(layout, kWideForm810);
    if (layout.grid().Rows() >= 2)
        return layout.PrintRowLines(
            {RowWalk::Shown, {{heading(0), text(": "), cell(0, 6), heading(1), text(": "), cell(1)}}});
    layout.PrintRowLines({RowWalk::Once, {{heading(0), text(": "), heading(1)}}});
}

// 804: per port a bracketed title, then a line per column labelled by its heading texts k and
// k + 9; the last column's label is the widest.
void printPortSettings804(TextLayout& layout)
{
    const int lastCol = layout.grid().Cols() - 1;
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral("( ") + layout.PairLabel(0, 9) + QStringLiteral(": ") + layout.CellText(row, 0)
                    + QStringLiteral(" )"));
        for (int col = layout.grid().FixedCols(); col <= lastCol; ++col)
            layout.Emit(Pad(layout.PairLabel(std::int16_t(col), std::int16_t(col + 9)), col == lastCol ? 29 : 12)
                        + QStringLiteral(": ") + layout.CellText(row, col));
    });
}

// 805 lays its grid out in fixed blocks: eight rows a block below row 65, the eight rows from
// 65 as one line of numbered values, rows 73-75 as one line, and each row from 76 alone.
constexpr int kBlockRows805 = 8;
constexpr int kNumberedBlock805 = 65;
constexpr int kTripleRow805 = 73;
constexpr int kSingleRows805 = 76;
constexpr int kBlockIndent805 = 12;

QString rowPrefix805(const TextLayout& layout, int row)
{
    return QStringLiteral("(") + Pad(layout.CellText(row, 0), 9) + QStringLiteral(") ");
}

QString valueOf805(const TextLayout& layout, const QString& label, int row)
{
    return label + QStringLiteral(": ") + layout.CellText(row, 2) + Space(3);
}

// The rows of a block, five shown ones a line.
void printBlock805(TextLayout& layout, int first)
{
    layout.msLine = rowPrefix805(layout, first);
    layout.mnCount = 1;
    for (int row = first; row < first + kBlockRows805; ++row) {
        if (!layout.VisibleRow(row))
            continue;
        layout.msField = valueOf805(layout, Field(layout.CellText(row, 1), 4), row);
        layout.msLine += layout.msField;
        layout.FlushEvery(5, Space(kBlockIndent805));
    }
    layout.FlushLongerThan(kBlockIndent805);
}

// Rows from `first` on one line, shown or not, each labelled by `labelOf`.
template <typename LabelOf>
void printRowRun805(TextLayout& layout, int first, int count, LabelOf labelOf)
{
    QString line = rowPrefix805(layout, first);
    for (int j = 0; j < count; ++j)
        line += valueOf805(layout, labelOf(j), first + j);
    layout.Emit(line);
}

void printBlocks805(TextLayout& layout)
{
    const int rows = layout.grid().Rows();
    for (int first = layout.grid().FixedRows(); first < rows; first += kBlockRows805) {
        layout.mnRow = std::int16_t(first);
        if (!layout.VisibleRow(first) || first >= kTripleRow805)
            continue;
        if (first < kNumberedBlock805)
            printBlock805(layout, first);
        else
            printRowRun805(layout, first, kBlockRows805, [](int j) { return QString::number(j); });
    }
    if (layout.VisibleRow(kTripleRow805))
        printRowRun805(layout, kTripleRow805, 3,
                       [&](int j) { return layout.CellText(kTripleRow805 + j, 1); });
    for (int row = kSingleRows805; row < rows; ++row) {
        if (layout.VisibleRow(row))
            layout.Emit(rowPrefix805(layout, row) + layout.CellText(row, 1) + QStringLiteral(": ")
                        + layout.CellText(row, 2));
    }
}

// 806: a line per slot (row s + 1 is slot s) and, under a slot with a card, its ports with
// their devices three a line. The cabinet is the chosen group, 0 while none is chosen.
void printCardSlots806(TextLayout& layout, const PortsOfSlot& portsOf)
{
    layout.mnStep = std::int16_t(std::max(0, layout.sheet().groupIndex));
    layout.EmitGroupHeading();
    layout.ForEachVisibleRow([&](int row) {
        const QString card = layout.CellText(row, 1);
        layout.Emit(layout.HeaderText(0) + QStringLiteral(": ") + Field(layout.CellText(row, 0), 14) + layout.HeaderText(1)
                    + QStringLiteral(": ") + card);
        if (card.isEmpty())
            return;
        layout.msLine = Space(1);
        layout.mnCount = 1;
        for (const PortDevice& port : portsOf(layout.mnStep, row - 1)) {
            layout.msField = QStringLiteral("(") + Pad(port.port, 2) + QStringLiteral(") ") + Field(port.device, 18);
            layout.msLine += layout.msField;
            layout.FlushEvery(3, Space(1));
        }
        layout.FlushLongerThan(1);
    });
}

// 807: a block per shown column, every row three a line. The range selection of this sheet
// keeps or hides columns. The toll grid (group index 1) is headed by the group itself.
void printColumnBlocks807(TextLayout& layout)
{
    const PrintedSheet& sheet = layout.sheet();
    layout.ForEachVisibleCol([&](int col) {
        const QString group = sheet.groupIndex == 1 ? vb::Trim(sheet.groupText) : layout.CellText(1, col);
        layout.Emit(QStringLiteral("( ") + vb::Trim(sheet.groupLabel) + QStringLiteral(": ") + group
                    + QStringLiteral(" )"));
        layout.msLine = Space(2);
        layout.mnCount = 1;
        layout.ForEachRow([&](int row) {
            layout.msField = Pad(layout.CellText(row, 0), 15) + QStringLiteral(": ") + Field(layout.CellText(row, col), 10);
            layout.msLine += layout.msField;
            layout.FlushEvery(3, Space(2));
        });
        layout.FlushLongerThan(2);
    });
}

// A block per shown row: its prefix, then every column from `firstCol` (hidden ones too) as its
// heading and cell, `perLine` a line, continued under an indent as wide as the prefix.
struct ColumnBlock {
    QString (*prefix)(const TextLayout& layout, int row);
    int firstCol;   // -1: the first scrollable column
    int headingWidth;
    int valueWidth;
    int perLine;
    int indent;
};

QString leftKey820(const TextLayout& layout, int row)
{
    return QStringLiteral("(") + Pad(layout.CellText(row, 0), 6) + QStringLiteral(") ");
}

QString keyPrefix824(const TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 0), 3);
}

// 824 counts its columns from 1 whatever its fixed columns; the columns after the last full
// line of three get a last line rather than being dropped.
const std::pair<int, ColumnBlock> kColumnBlocks[] = {
    {820, {.prefix = leftKey820, .firstCol = -1, .headingWidth = 11, .valueWidth = 23, .perLine = 2, .indent = 9}},
    {824, {.prefix = keyPrefix824, .firstCol = 1, .headingWidth = 12, .valueWidth = 11, .perLine = 3, .indent = 6}},
};

void printColumnBlocks(TextLayout& layout, const ColumnBlock& shape)
{
    const int firstCol = shape.firstCol < 0 ? layout.grid().FixedCols() : shape.firstCol;
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = shape.prefix(layout, row);
        layout.mnCount = 1;
        for (int col = firstCol; col < layout.grid().Cols(); ++col) {
            layout.msField = Pad(layout.HeaderText(col), shape.headingWidth) + QStringLiteral(": ")
                             + Field(layout.CellText(row, col), shape.valueWidth);
            layout.msLine += layout.msField;
            layout.FlushEvery(shape.perLine, Space(shape.indent));
        }
        layout.FlushLongerThan(shape.indent);
    });
}

// 825: every row, shown or not, labelled by its two keys ("A" when they are equal, else
// "A_B"), the labels padded to the longest.
QString label825(const TextLayout& layout, int row)
{
    const QString first = layout.CellText(row, 0);
    const QString second = layout.CellText(row, 1);
    return second == first ? first : first + QLatin1Char('_') + second;
}

void printLabelledRows825(TextLayout& layout)
{
    QStringList labels;
    layout.ForEachRow([&](int row) { labels << label825(layout, row); });
    const int width = LabelWidth(labels, 0);
    layout.ForEachRow([&](int row) {
        layout.Emit(Pad(label825(layout, row), width) + QStringLiteral(" : ") + layout.CellText(row, 2));
    });
}

template <typename Shape, std::size_t N>
const Shape* shapeOf(const std::pair<int, Shape> (&table)[N], int mmc)
{
    for (const auto& [number, shape] : table) {
        if (number == mmc)
            return &shape;
    }
    return nullptr;
}

} // namespace

void PrintLayoutsOf800(TextLayout& layout, std::int16_t mmc, const PortsOfSlot& portsOf)
{
    if (const LeadLine* lead = shapeOf(kLeadLines, mmc))
        emitLeadLine(layout, *lead);
    if (const RowItems* items = shapeOf(kItemLayouts, mmc))
        return layout.ItemsAcrossRows(*items);
    if (const HeadedLine* headed = shapeOf(kHeadedLines, mmc))
        return printHeadedLines(layout, *headed);
    if (const RowLines* lines = shapeOf(kLineLayouts, mmc))
        return layout.PrintRowLines(*lines);
    if (const ColumnBlock* blocks = shapeOf(kColumnBlocks, mmc))
        return printColumnBlocks(layout, *blocks);
    switch (mmc) {
    case 804: printPortSettings804(layout); break;
    case 805: printBlocks805(layout); break;
    case 806: printCardSlots806(layout, portsOf); break;
    case 807: printColumnBlocks807(layout); break;
    case 810: printByGridSize810(layout); break;
    case 825: printLabelledRows825(layout); break;
    default: break;
    }
}
