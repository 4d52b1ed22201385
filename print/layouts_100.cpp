// The layouts of the station sheets MMC 100-109. 101, 106 and 107 print nothing: their document
// holds only the page header and footer.

#include "print/layouts.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/text_layout.h"

#include <algorithm>

namespace {

// Labels of MMC 100 end two characters after the longest visible heading.
int labelWidth(TextLayout& layout)
{
    int longest = 0;
    layout.ForEachVisibleCol([&](int col) { longest = std::max(longest, int(layout.HeaderText(col).size())); });
    return longest + 2;
}

// MMC 100: a record per row, the " : " of every line in one column.
void printStationRecords(TextLayout& layout)
{
    const int width = labelWidth(layout);
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral("(") + layout.HeaderText(1) + QStringLiteral(" : ") + layout.CellText(row, 1)
                    + QStringLiteral(")"));
        layout.ForEachVisibleCol([&](int col) {
            layout.Emit(Pad(QStringLiteral("  ") + layout.HeaderText(col), width) + QStringLiteral(" : ")
                        + layout.CellText(row, col));
        });
    });
}

// MMC 102: the forward type, then the four forward kinds two a line, each as destination
// range. Only the first column of a pair decides whether the pair prints.
void printForwards(TextLayout& layout)
{
    constexpr int kFirstPairCols[] = {3, 5, 7, 9};
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral("(") + PadLeft(layout.CellText(row, 1), 4) + QStringLiteral("   ")
                    + layout.HeaderText(2) + QStringLiteral(": ") + layout.CellText(row, 2) + QStringLiteral(" ) "));
        layout.msLine = QStringLiteral(" ");
        layout.mnCount = 1;
        for (const int col : kFirstPairCols) {
            if (!layout.VisibleCol(col))
                continue;
            layout.msField = Pad(layout.HeaderText(col), layout.mnCount % 2 == 1 ? 17 : 12) + QStringLiteral(": ");
            layout.msLine += layout.msField;
            layout.msField = Field(SpanText(layout.CellText(row, col), layout.CellText(row, col + 1)), 26);
            layout.msLine += layout.msField;
            layout.FlushEvery(2, QStringLiteral(" "));
        }
        layout.Flush(FinalFlush::LongerThan1);
    });
}

// MMC 105: the station of the group selector, then one speed-dial entry a line.
void printSpeedDials(TextLayout& layout)
{
    layout.Emit(QStringLiteral("(") + PadLeft(vb::Trim(layout.sheet().groupText), 4) + QStringLiteral(") "));
    layout.ForEachVisibleRow([&](int row) {
        layout.Emit(QStringLiteral("(") + PadLeft(layout.CellText(row, 0), 2) + QStringLiteral(") ")
                    + layout.HeaderText(1) + QStringLiteral(": ") + Field(layout.CellText(row, 1), 18)
                    + layout.HeaderText(3) + QStringLiteral(": ")
                    + SpanText(layout.CellText(row, 2), layout.CellText(row, 3)));
    });
}

// MMC 108, view 0: the station's place on two lines.
void printPlaceView(TextLayout& layout, int row)
{
    for (int col = layout.grid().FixedCols(); col <= 3; ++col)
        layout.msLine += Field(layout.HeaderText(col) + QStringLiteral(": ") + layout.CellText(row, col), 16);
    layout.msLine += layout.HeaderText(4) + QStringLiteral(": ") + layout.CellText(row, 4);
    layout.EmitLine();
    layout.Emit(kIndent + Field(layout.HeaderText(5) + QStringLiteral("  : ") + layout.CellText(row, 5), 16)
                + Field(layout.HeaderText(6) + QStringLiteral("  : ") + layout.CellText(row, 6), 32)
                + layout.HeaderText(7) + QStringLiteral("    : ") + layout.CellText(row, 7));
}

// MMC 108, views 1-4: every column of the view across the row.
const ColumnItems kColumnViews108[] = {
    {.keyCol = 0, .width = 9},
    {.keyCol = 0, .width = 20, .breakAfterCol = 4},
    {.keyCol = 0, .width = 12},
    {.keyCol = 0, .width = 12, .zeroLedHeading = true, .perLine = 7},
};

// The view chosen in the group selector; -1 for a value without a view.
int viewOf108(const QString& groupIndex)
{
    const double view = vb::Val(groupIndex);
    return view > -0.5 && view < 4.5 ? vb::CInt(view) : -1;
}

// MMC 108: the group line, then each station in the chosen view.
void printStationViews(TextLayout& layout)
{
    const PrintedSheet& sheet = layout.sheet();
    layout.Emit(QStringLiteral("( ") + sheet.groupLabel + QStringLiteral(": ") + sheet.groupText + QStringLiteral(" )"));
    layout.msLine.clear();
    const int view = viewOf108(sheet.groupView);
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 0));
        if (view == 0)
            printPlaceView(layout, row);
        else if (view > 0)
            layout.ItemsAcrossColumns(row, kColumnViews108[view - 1]);
    });
}

} // namespace

void PrintLayoutsOf100(TextLayout& layout, std::int16_t mmc)
{
    switch (mmc) {
    case 100: printStationRecords(layout); break;
    case 102: printForwards(layout); break;
    case 103:
    case 104: layout.ItemsAcrossRows({.keyCol = 1, .fields = {{2, 14}}, .perLine = 4, .restart = QString(),
                                      .finalFlush = FinalFlush::NotBlank, .lastLineEnd = QStringLiteral("\r\n")});
        break;
    case 105: printSpeedDials(layout); break;
    case 108: printStationViews(layout); break;
    case 109:
        layout.ForEachVisibleRow([&](int row) { layout.ItemsAcrossColumns(row, {.keyCol = 1, .width = 25}); });
        break;
    default: break;
    }
}
