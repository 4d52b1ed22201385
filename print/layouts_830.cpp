// The layouts of the sheets MMC 830-849 and 8411. 839, 843 and 847 print nothing: their
// document holds only the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/text_layout.h"

#include <QStringList>

#include <utility>

namespace {

// One line per row, built afresh, after an optional line of its own.
struct LineLayout {
    QString (*line)(const TextLayout& layout, int row);
    QString (*before)(const TextLayout& layout) = nullptr;
    int labelWidth = 0;   // kept in the auxiliary counter; 0: the layout needs none
    bool skipHiddenRows = false;
};

QString labelledValue(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 0), layout.mnStep) + QStringLiteral(": ") + layout.CellText(row, 1);
}

QString line830(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 0), 20) + QStringLiteral(": ") + layout.CellText(row, 1);
}

QString groupLine835(const TextLayout& layout)
{
    return layout.sheet().groupLabel + QStringLiteral(": ") + layout.sheet().groupText;
}

QString line835(const TextLayout& layout, int row)
{
    return Pad(Space(2) + layout.CellText(row, 0), 23) + QStringLiteral(": ") + layout.CellText(row, 1);
}

QString line841(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 0) + QLatin1Char('_') + layout.CellText(row, 1), 46) + QStringLiteral(": ")
           + layout.CellText(row, 2);
}

QString groupHeading845(const TextLayout& layout)
{
    return QStringLiteral("( ") + layout.sheet().groupLabel + QStringLiteral(" : ") + vb::Trim(layout.sheet().groupText)
           + QStringLiteral(" )");
}

// Column 1 is not printed.
QString line845(const TextLayout& layout, int row)
{
    return Pad(layout.CellText(row, 0), 30) + QStringLiteral(": ") + layout.CellText(row, 2);
}

const std::pair<int, LineLayout> kLineLayouts[] = {
    {830, {.line = line830}},
    {834, {.line = labelledValue, .labelWidth = 23, .skipHiddenRows = true}},
    {836, {.line = labelledValue, .labelWidth = 26, .skipHiddenRows = true}},
    {837, {.line = labelledValue, .labelWidth = 30, .skipHiddenRows = true}},
    {835, {.line = line835, .before = groupLine835}},
    {841, {.line = line841}},
    {8411, {.line = line841}},
    {845, {.line = line845, .before = groupHeading845}},
};

void printLines(TextLayout& layout, const LineLayout& shape)
{
    if (shape.before)
        layout.Emit(shape.before(layout));
    layout.mnStep = std::int16_t(shape.labelWidth);
    layout.ForEachVisibleRow([&](int row) {
        if (shape.skipHiddenRows && layout.grid().RowHidden(row))
            return;
        layout.Emit(shape.line(layout, row));
    });
}

// 833: the address of columns 1-4, blank unless all four parts are there.
QString addressItem833(const TextLayout& layout, int row)
{
    QStringList parts;
    for (int col = 1; col <= 4; ++col)
        parts << layout.CellText(row, col);
    const bool complete = !parts.contains(QString());
    return KeyPrefix(layout.CellText(row, 0), 2) + Pad(complete ? parts.join(QLatin1Char('.')) : QString(), 20);
}

// 838: a key below 10 gets a leading "0" in front of its text as it stands.
QString item838(const TextLayout& layout, int row)
{
    const QString key = layout.CellText(row, 0);
    const QString zero = CellNumber(key) < 10 ? QStringLiteral("0") : QString();
    return Field(zero + key + QStringLiteral(": ") + layout.CellText(row, 1), 25);
}

const RowItems kAddresses833 = {.keyCol = 0, .fields = {}, .perLine = 3, .restart = {},
                                .finalFlush = FinalFlush::LongerThan0, .lastLineEnd = {}, .key = addressItem833};
const RowItems kItems838 = {.keyCol = 0, .fields = {}, .perLine = 3, .restart = {},
                            .finalFlush = FinalFlush::LongerThan0, .lastLineEnd = {}, .key = item838};
const RowItems kItems844 = {.keyCol = 1, .fields = {{2, 20}}, .perLine = 3, .restart = {},
                            .finalFlush = FinalFlush::NotBlank, .lastLineEnd = QStringLiteral("\r\n")};
const RowItems kItems848 = {.keyCol = 0, .fields = {{3, 16}}, .perLine = 4, .restart = {},
                            .finalFlush = FinalFlush::LongerThan0, .lastLineEnd = {}, .keyWidth = 3};

// A block per shown row: the key, then one item per column, `perLine` a line, each further
// line starting with `indent` blanks.
struct ColumnBlocks {
    int keyCol;
    int keyWidth;
    bool keyLineAlone;    // the key is a line of its own; every item line starts indented
    bool shownColsOnly;   // else columns hidden by the range selection are printed too
    int perLine;
    int indent;
    QString (*item)(const TextLayout& layout, int row, int col);
};

QString item840(const TextLayout& layout, int row, int col)
{
    return Pad(layout.HeaderText(col), 14) + QStringLiteral(": ") + Field(layout.CellText(row, col), 25);
}

QString item832(const TextLayout& layout, int row, int col)
{
    return Pad(layout.HeaderText(col), 7) + QStringLiteral(": ") + Field(layout.CellText(row, col), 12);
}

QString item842(const TextLayout& layout, int row, int col)
{
    return Field(Pad(layout.HeaderText(col), 13) + QStringLiteral(": ") + layout.CellText(row, col), 40);
}

const ColumnBlocks kBlocks840 = {.keyCol = 1, .keyWidth = 4, .keyLineAlone = false, .shownColsOnly = true,
                                 .perLine = 2, .indent = 7, .item = item840};
const ColumnBlocks kBlocks832 = {.keyCol = 0, .keyWidth = 3, .keyLineAlone = false, .shownColsOnly = false,
                                 .perLine = 4, .indent = 6, .item = item832};
const ColumnBlocks kBlocks842 = {.keyCol = 1, .keyWidth = 4, .keyLineAlone = true, .shownColsOnly = false,
                                 .perLine = 2, .indent = 6, .item = item842};

// A row whose items are all emitted, or that has none, adds nothing after its key.
void printColumnBlocks(TextLayout& layout, const ColumnBlocks& shape)
{
    layout.ForEachVisibleRow([&](int row) {
        const QString key = KeyPrefix(layout.CellText(row, shape.keyCol), shape.keyWidth);
        if (shape.keyLineAlone) {
            layout.Emit(key);
            layout.msLine = Space(shape.indent);
        } else {
            layout.msLine = key;
        }
        layout.mnCount = 1;
        for (layout.mnCol = std::int16_t(layout.grid().FixedCols()); layout.mnCol < layout.grid().Cols(); ++layout.mnCol) {
            if (shape.shownColsOnly && !layout.VisibleCol(layout.mnCol))
                continue;
            layout.msField = shape.item(layout, row, layout.mnCol);
            layout.msLine += layout.msField;
            layout.FlushEvery(shape.perLine, Space(shape.indent));
        }
        layout.FlushLongerThan(shape.indent);
    });
}

// 848 on another group than the second: a line per row, its first shown column padded and the
// later ones as they stand, each one blank after the one before.
void printRowLines848(TextLayout& layout)
{
    const int firstCol = layout.grid().FixedCols();
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 0), 3);
        layout.ForEachVisibleCol([&](int col) {
            const QString cell = layout.CellText(row, col);
            layout.msField = layout.HeaderText(col) + QStringLiteral(": ") + (col == firstCol ? Field(cell, 8) : Field(cell, 1));
            layout.msLine += layout.msField;
        });
        layout.EmitLine();
    });
}

constexpr int kItemsGroup848 = 1;

void printMmc848(TextLayout& layout)
{
    layout.EmitGroupHeading();
    if (layout.sheet().groupIndex == kItemsGroup848)
        layout.ItemsAcrossRows(kItems848);
    else
        printRowLines848(layout);
}

// 849: every row and column, hidden ones too, a row on one line; column k is labelled by the
// heading texts 4 + 2k and 5 + 2k, by its position among the data columns.
constexpr std::int16_t kFirstLabel849 = 4;

void printLabelledRows849(TextLayout& layout)
{
    layout.ForEachRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 1));
        layout.mnStep = kFirstLabel849;
        for (layout.mnCol = std::int16_t(layout.grid().FixedCols()); layout.mnCol < layout.grid().Cols(); ++layout.mnCol) {
            layout.msField = Pad(layout.PairLabel(layout.mnStep, std::int16_t(layout.mnStep + 1)), 18)
                             + QStringLiteral(": ") + Field(layout.CellText(row, layout.mnCol), 18);
            layout.msLine += layout.msField;
            layout.mnStep = std::int16_t(layout.mnStep + 2);
        }
        layout.EmitLine();
    });
}

// 831: per row a bracketed line of its first two columns, then a line per shown column from
// column 2 on, whatever the sheet's fixed columns.
constexpr int kFirstListedCol831 = 2;

void printColumnLists831(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral("(") + layout.HeaderText(0) + QStringLiteral(": ") + layout.CellText(row, 0) + Space(5)
                    + layout.HeaderText(1) + QStringLiteral(": ") + layout.CellText(row, 1) + QStringLiteral(")"));
        layout.msLine = Space(1);
        for (layout.mnCol = kFirstListedCol831; layout.mnCol < layout.grid().Cols(); ++layout.mnCol) {
            if (layout.grid().ColWidth(layout.mnCol) == 0)
                continue;
            layout.Emit(Pad(Space(1) + layout.HeaderText(layout.mnCol), 13) + QStringLiteral(": ")
                        + layout.CellText(row, layout.mnCol));
            layout.msLine = Space(1);
        }
    });
}

} // namespace

void PrintLayoutsOf830(TextLayout& layout, std::int16_t mmc)
{
    for (const auto& [number, shape] : kLineLayouts) {
        if (number == mmc)
            return printLines(layout, shape);
    }
    switch (mmc) {
    case 831: printColumnLists831(layout); break;
    case 832:
        layout.EmitGroupHeading();
        printColumnBlocks(layout, kBlocks832);
        break;
    case 833:
        layout.EmitGroupHeading();
        layout.ItemsAcrossRows(kAddresses833);
        break;
    case 838: layout.ItemsAcrossRows(kItems838); break;
    case 840:
    case 846: printColumnBlocks(layout, kBlocks840); break;
    case 842: printColumnBlocks(layout, kBlocks842); break;
    case 844: layout.ItemsAcrossRows(kItems844); break;
    case 848: printMmc848(layout); break;
    case 849: printLabelledRows849(layout); break;
    default: break;
    }
}
