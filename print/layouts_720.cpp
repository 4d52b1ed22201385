// The layouts of the sheets MMC 720-739. 720, 721, 731, 738 and 739 print nothing: their
// document holds only the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/print_text_ids.h"
#include "print/text_layout.h"
#include "shellstate/text_lookup.h"

#include <optional>
#include <utility>

namespace {

using namespace part;

// A row's item, or none when the row gives no item (and is not counted).
using ItemOf = std::optional<QString> (*)(const TextLayout& layout, int row);

struct ItemLayout {
    bool groupHeading;
    int perLine;   // 0: two a line, two blanks after the first of a pair
    ItemOf item;
    void (*before)(TextLayout& layout) = nullptr;
};

QString headedValue(const TextLayout& layout, int row, int col, int width)
{
    return layout.HeaderText(col) + QStringLiteral(": ") + Field(layout.CellText(row, col), width);
}

std::optional<QString> keyAndTwoCells(const TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 0), 3)
           + Field(layout.CellText(row, 1) + QLatin1Char(' ') + layout.CellText(row, 2), 16);
}

// 725 prints its row 12 as a line of its own, before the items.
constexpr int kLeadRow725 = 12;

QString labelledValue(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 0), 19) + QStringLiteral(": ");
}

void leadLine725(TextLayout& layout)
{
    layout.Emit(labelledValue(layout, kLeadRow725) + layout.CellText(kLeadRow725, 1));
    layout.msLine.clear();
}

std::optional<QString> item725(const TextLayout& layout, int row)
{
    if (row == kLeadRow725)
        return std::nullopt;
    return labelledValue(layout, row) + Field(layout.CellText(row, 1), 9);
}

std::optional<QString> item726(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 1), 17) + QStringLiteral(": ") + Field(layout.CellText(row, 2), 10);
}

// 730 and 732: rows whose first value is empty give no item.
template <int FirstWidth, int SecondCol>
std::optional<QString> filledPair(const TextLayout& layout, int row)
{
    if (layout.CellText(row, 1).isEmpty())
        return std::nullopt;
    return KeyPrefix(layout.CellText(row, 0)) + headedValue(layout, row, 1, FirstWidth)
           + headedValue(layout, row, SecondCol, 7);
}

// 734 labels its columns by the second heading row.
std::optional<QString> item734(const TextLayout& layout, int row)
{
    QString item = KeyPrefix(layout.CellText(row, 0), 3);
    for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col)
        item += layout.HeadingText(1, col) + QStringLiteral(": ") + Field(layout.CellText(row, col), 4);
    return item;
}

// 735 closes its right-aligned key with ")" and no blank.
std::optional<QString> item735(const TextLayout& layout, int row)
{
    return QStringLiteral("(") + PadLeft(layout.CellText(row, 1), 4) + QStringLiteral(")")
           + Field(layout.CellText(row, 2), 4);
}

const std::pair<int, ItemLayout> kItemLayouts[] = {
    {722, {.groupHeading = true, .perLine = 4, .item = keyAndTwoCells}},
    {723, {.groupHeading = true, .perLine = 4, .item = keyAndTwoCells}},
    {725, {.groupHeading = false, .perLine = 3, .item = item725, .before = leadLine725}},
    {726, {.groupHeading = false, .perLine = 3, .item = item726}},
    {730, {.groupHeading = false, .perLine = 2, .item = filledPair<13, 2>}},
    {732, {.groupHeading = true, .perLine = 2, .item = filledPair<9, 3>}},
    {734, {.groupHeading = false, .perLine = 0, .item = item734}},
    {735, {.groupHeading = false, .perLine = 8, .item = item735}},
};

void printItems(TextLayout& layout, const ItemLayout& shape)
{
    if (shape.groupHeading)
        layout.EmitGroupHeading();
    if (shape.before)
        shape.before(layout);
    layout.ForEachVisibleRow([&](int row) {
        const std::optional<QString> item = shape.item(layout, row);
        if (!item)
            return;
        layout.msField = *item;
        layout.msLine += layout.msField;
        if (shape.perLine == 0)
            layout.FlushPairs(Space(2), QString());
        else
            layout.FlushEvery(shape.perLine, QString());
    });
    layout.Flush(FinalFlush::LongerThan0);
}

const std::pair<int, RowLines> kLineLayouts[] = {
    {727, {RowWalk::Shown, {{text("( "), cell(2, 20), text(") "), heading(1), text(": "), cell(0), text("-"), cell(1),
                             text("   "), heading(3), text(": "), cell(3), text("-"), cell(4), text("-"), cell(5),
                             text("   "), heading(6), text(": "), cell(6)}}}},
    {736, {RowWalk::Shown, {{headedCells(0, 8)}}}},
    {737, {RowWalk::Shown, {{headedCells(0, 8)}}}},
};

// 728: rows with a value in column 1 or 2, every column after the key.
void printFilledRows728(TextLayout& layout)
{
    const LineParts line = {key(0, 4), headedCells(-1, 25)};
    layout.ForEachVisibleRow([&](int row) {
        if (!layout.CellText(row, 1).isEmpty() || !layout.CellText(row, 2).isEmpty())
            layout.Emit(layout.LineOf(row, line));
    });
}

// 729: a title line per row, then the columns two a line under their second heading row; an
// odd last column stands alone.
void printColumnPairs729(TextLayout& layout)
{
    const int lastCol = layout.grid().Cols() - 1;
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral("( ") + layout.HeaderText(0) + QStringLiteral(": ") + layout.CellText(row, 0)
                    + QStringLiteral(" ) "));
        for (int col = layout.grid().FixedCols(); col <= lastCol; col += 2) {
            QString line = Pad(layout.HeaderText(col), 17) + QStringLiteral(": ");
            if (col == lastCol)
                line += layout.CellText(row, col);
            else
                line += layout.HeadingText(1, col) + QStringLiteral(": ") + Field(layout.CellText(row, col), 10)
                        + layout.HeadingText(1, col + 1) + QStringLiteral(": ") + layout.CellText(row, col + 1);
            layout.Emit(line);
        }
    });
}

// 724: the field widths by the kind value of the sheet's port group.
struct KindWidths {
    int kindCol;    // the kind's own column; "Feature: " labels it for kind 104
    int portCols;   // columns 2 and 3
    int otherCols;
};

KindWidths widthsOfKind(std::int16_t kind)
{
    if (kind >= 200)
        return {14, 3, 6};
    if (kind == 104)
        return {13, 7, 7};
    return {15, 7, 7};
}

constexpr int kKindCol724 = 4;
constexpr std::int16_t kFeatureKind = 104;

// A group no row names takes the widths of the kinds below 200.
void printDialPlan724(TextLayout& layout, const KindOf& kindOf)
{
    layout.EmitGroupHeading();
    const std::int16_t kind = kindOf(vb::Trim(layout.sheet().groupText)).value_or(0);
    const KindWidths widths = widthsOfKind(kind);
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 0));
        for (int col = 1; col < layout.grid().Cols(); ++col) {
            if (!layout.VisibleCol(col))
                continue;
            const QString cell = layout.CellText(row, col);
            if (col == kKindCol724 && kind == kFeatureKind)
                layout.msField = LoadTitleString(print_text::kFeature) + QStringLiteral(": ") + Field(cell, widths.kindCol);
            else if (col == kKindCol724)
                layout.msField = layout.HeaderText(col) + QStringLiteral(":") + Field(cell, widths.kindCol);
            else
                layout.msField = layout.HeaderText(col) + QStringLiteral(":")
                                 + Field(cell, col == 2 || col == 3 ? widths.portCols : widths.otherCols);
            layout.msLine += layout.msField;
        }
        layout.EmitLine();
    });
}

// 733: per plan a title line, the six settings of columns 2-7 numbered on one line, then the
// shown columns from 8 three a line, each labelled by its heading texts k and k + 26.
constexpr std::int16_t kSettingsLabel733 = 9227;
constexpr int kFirstLabelledCol733 = 8;

QString numberedSettings(const TextLayout& layout, int row)
{
    QString line = Pad(QLatin1Char(' ') + LoadTitleString(kSettingsLabel733), 18) + QStringLiteral(": ");
    for (int setting = 1; setting <= 6; ++setting)
        line += QString::number(setting) + QLatin1Char('(') + PadLeft(layout.CellText(row, setting + 1), 2)
                + QLatin1Char(')') + Space(5);
    return line;
}

void printNumberingPlans733(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QLatin1Char('(') + layout.HeaderText(0) + QStringLiteral(": ") + Field(layout.CellText(row, 0), 5)
                    + layout.PairLabel(1, 27) + QStringLiteral(": ") + layout.CellText(row, 1) + QLatin1Char(')'));
        layout.Emit(numberedSettings(layout, row));
        layout.msLine = Space(1);
        layout.mnCount = 1;
        for (int col = kFirstLabelledCol733; col < layout.grid().Cols(); ++col) {
            if (!layout.VisibleCol(col))
                continue;
            layout.msField = Pad(layout.PairLabel(std::int16_t(col), std::int16_t(col + 26)), 17) + QStringLiteral(": ")
                             + Field(layout.CellText(row, col), 10);
            layout.msLine += layout.msField;
            layout.FlushEvery(3, Space(1));
        }
        layout.FlushLongerThan(1);
    });
}

} // namespace

void PrintLayoutsOf720(TextLayout& layout, std::int16_t mmc, const KindOf& kindOf)
{
    for (const auto& [number, shape] : kItemLayouts) {
        if (number == mmc)
            return printItems(layout, shape);
    }
    for (const auto& [number, shape] : kLineLayouts) {
        if (number == mmc)
            return layout.PrintRowLines(shape);
    }
    switch (mmc) {
    case 724: printDialPlan724(layout, kindOf); break;
    case 728: printFilledRows728(layout); break;
    case 729: printColumnPairs729(layout); break;
    case 733: printNumberingPlans733(layout); break;
    default: break;
    }
}
