// The layouts of the sheets MMC 500-599. 509 and 516-599 print nothing: their document holds only
// the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "print/layout_walks.h"
#include "print/print_text_ids.h"
#include "print/text_layout.h"
#include "shellstate/text_lookup.h"

#include <functional>
#include <optional>

namespace {

// The number a cell starts with (0 when none); none at all when it is beyond every number.
std::optional<double> leadingValue(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// Hours and minutes of a time band: a leading "0" below 10 ("07" gives "007"), two blanks
// when empty. A cell that is not a number counts as 0, a number too large for any as large.
QString zeroLedBelowTen(const QString& text)
{
    if (text.isEmpty())
        return Space(2);
    const std::optional<double> value = leadingValue(text);
    return value && *value < 10 ? QStringLiteral("0") + text : text;
}

// Digits as a number of two places: "7" and "07" both give "07".
QString twoPlaceNumber(const QString& text)
{
    const std::optional<double> value = leadingValue(text);
    if (!value)
        return text;
    const QString digits = QString::number(*value, 'g', 15);
    return *value < 10 ? QStringLiteral("0") + digits : digits;
}

// A one-character text with a leading "0".
QString twoCharacters(const QString& text)
{
    return text.size() < 2 ? QStringLiteral("0") + text : text;
}

enum class Rows {
    Shown,
    Every,         // hidden ones too
    FirstAndSecond // rows 1 and 2, whether shown or not
};

void forEachRow(TextLayout& layout, Rows rows, const std::function<void(int row)>& each)
{
    switch (rows) {
    case Rows::Shown: layout.ForEachVisibleRow(each); break;
    case Rows::Every: layout.ForEachRow(each); break;
    case Rows::FirstAndSecond:
        for (layout.mnRow = 1; layout.mnRow <= 2; ++layout.mnRow)
            each(layout.mnRow);
        break;
    }
}

// A line per row: the item name of column 0 padded to its width, ": " and the value of column 1.
struct NamedValues {
    int mmc;
    Rows rows;
    int nameWidth;
    bool untrimmedName;
};

const NamedValues kNamedValues[] = {
    {500, Rows::Shown, 14, false},
    {504, Rows::FirstAndSecond, 23, true},
    {508, Rows::FirstAndSecond, 13, true},
    {511, Rows::Every, 19, false},
};

void printNamedValues(TextLayout& layout, const NamedValues& shape)
{
    forEachRow(layout, shape.rows, [&](int row) {
        const QString name = shape.untrimmedName ? UntrimmedCell(layout, row, 0) : layout.CellText(row, 0);
        layout.Emit(Pad(name, shape.nameWidth) + QStringLiteral(": ") + layout.CellText(row, 1));
    });
}

// 513: the key and, when both are set, the two numbers of the row.
void printKeyedPairs(TextLayout& layout)
{
    layout.ForEachRow([&](int row) {
        const QString first = layout.CellText(row, 1);
        const QString second = layout.CellText(row, 2);
        QString line = Pad(layout.CellText(row, 0), 10) + QStringLiteral(": ");
        if (!first.isEmpty() && !second.isEmpty())
            line += twoCharacters(first) + QStringLiteral(": ") + twoCharacters(second);
        layout.Emit(line);
    });
}

struct OnOffLabels {
    std::int16_t on;
    std::int16_t off;
};

// "Second On  (50msec) : 40" and its Off half, the On half in 30 characters.
QString onOffPair(const TextLayout& layout, int row, OnOffLabels labels, const QString& unit, int onCol)
{
    return Field(Pad(LoadTitleString(labels.on), 11) + unit + layout.CellText(row, onCol), 30)
           + Pad(LoadTitleString(labels.off), 11) + unit + layout.CellText(row, onCol + 1);
}

// 506, 510: a block of lines per shown row: its name, then the first and the second on/off pair
// under the value field. The tones have a cadence of their own before the pairs.
struct TimingBlocks {
    int nameWidth;
    QString unit;
    int ownValueCol;   // -1: the first pair follows the name
    int firstOnCol;
};

void printTimingBlocks(TextLayout& layout, const TimingBlocks& shape)
{
    const QString indent = Space(shape.nameWidth + 2);
    layout.ForEachVisibleRow([&](int row) {
        QString line = Pad(UntrimmedCell(layout, row, 1), shape.nameWidth) + QStringLiteral(": ");
        if (shape.ownValueCol >= 0) {
            layout.Emit(line + layout.CellText(row, shape.ownValueCol));
            line = indent;
        }
        layout.Emit(line + onOffPair(layout, row, {print_text::kFirstOn, print_text::kFirstOff}, shape.unit, shape.firstOnCol));
        layout.Emit(indent
                    + onOffPair(layout, row, {print_text::kSecondOn, print_text::kSecondOff}, shape.unit, shape.firstOnCol + 2));
    });
}

// 507: the day's time bands, one line each.
void printTimeBands(TextLayout& layout)
{
    layout.EmitGroupHeading();
    layout.ForEachVisibleRow([&](int row) {
        const auto field = [&](int col) { return zeroLedBelowTen(layout.CellText(row, col)); };
        layout.Emit(QStringLiteral(" ") + layout.HeaderText(0) + QStringLiteral(" ") + layout.CellText(row, 0)
                    + QStringLiteral(": 1(") + field(1) + QStringLiteral(": ") + field(2) + QStringLiteral("-") + field(3)
                    + QStringLiteral(": ") + field(4) + QStringLiteral(")") + Space(5));
    });
}

// 512: the numbered digit ranges of the chosen group, six a line; rows without both ends are
// left out of the count.
void printNumberedRanges(TextLayout& layout)
{
    layout.Emit(vb::Trim(layout.sheet().groupLabel) + QStringLiteral(": ") + vb::Trim(layout.sheet().groupText));
    layout.msLine.clear();
    layout.mnCount = 1;
    layout.ForEachRow([&](int row) {
        const QString first = layout.CellText(row, 1);
        const QString last = layout.CellText(row, 2);
        if (first.isEmpty() || last.isEmpty())
            return;
        layout.msField = QStringLiteral("(") + PadLeft(NumberText(layout.mnCount), 3) + QStringLiteral(")")
                         + twoPlaceNumber(first) + QStringLiteral("-") + twoPlaceNumber(last) + Space(5);
        layout.msLine += layout.msField;
        layout.FlushEvery(6, QString());
    });
    layout.Flush(FinalFlush::LongerThan0);
}

// 515: the numbered address ranges "a.b.c ~ a.d.e"; incomplete rows are left out of the count.
void printNumberedAddressRanges(TextLayout& layout)
{
    layout.mnCount = 1;
    layout.ForEachRow([&](int row) {
        for (int col = 1; col <= 5; ++col) {
            if (layout.CellText(row, col).isEmpty())
                return;
        }
        const auto part = [&](int col) { return twoPlaceNumber(layout.CellText(row, col)); };
        const QString network = layout.CellText(row, 1);
        layout.Emit(KeyPrefix(NumberText(layout.mnCount), 2) + network + QStringLiteral(".") + part(2)
                    + QStringLiteral(".") + part(3) + QStringLiteral(" ~ ") + network + QStringLiteral(".") + part(4)
                    + QStringLiteral(".") + part(5));
        ++layout.mnCount;
    });
}

} // namespace

void PrintLayoutsOf500(TextLayout& layout, std::int16_t mmc)
{
    for (const NamedValues& shape : kNamedValues) {
        if (shape.mmc == mmc)
            return printNamedValues(layout, shape);
    }
    const auto cell = [&](int row, int col) { return layout.CellText(row, col); };
    switch (mmc) {
    case 501:
        PrintRowItems(layout, 2, [&](int row) { return Field(Pad(cell(row, 1), 29) + QStringLiteral(": ") + cell(row, 3), 44); });
        break;
    case 514:
        PrintRowItems(layout, 3, [&](int row) { return Pad(cell(row, 0), 14) + QStringLiteral(": ") + Field(cell(row, 1), 11); });
        break;
    case 502: PrintHeadingLabelledItems(layout, 32, 42, 2); break;
    case 503: PrintHeadingLabelledItems(layout, 25, 40, 2); break;
    case 505:
        layout.Emit(cell(1, 1) + QStringLiteral("-") + cell(2, 1) + QStringLiteral("-") + cell(3, 1) + Space(2) + cell(4, 1)
                    + Space(2) + cell(5, 1) + QStringLiteral(": ") + cell(6, 1));
        break;
    case 506: printTimingBlocks(layout, {14, QStringLiteral("(50msec) : "), 3, 4}); break;
    case 510: printTimingBlocks(layout, {11, QStringLiteral("(100msec): "), -1, 3}); break;
    case 507: printTimeBands(layout); break;
    case 512: printNumberedRanges(layout); break;
    case 513: printKeyedPairs(layout); break;
    case 515: printNumberedAddressRanges(layout); break;
    default: break;
    }
}
