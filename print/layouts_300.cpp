// The layouts of MMC 300-399 and 433. 307, 311, 313, 315, 322-325 and 327-399 print nothing:
// their document holds only the page header and footer.

#include "print/layouts.h"

#include "grid/grid_model.h"
#include "print/layout_walks.h"
#include "print/text_layout.h"
#include "shellstate/shell_globals.h"

#include <algorithm>

namespace {

// The station sheets of one value: key and value across the rows, `perLine` a line. The last
// line is flushed when the walk ends.
struct StationValueWidth {
    std::initializer_list<int> mmcs;
    int width;
    int perLine;
};
const StationValueWidth kStationValues[] = {
    {{302, 326}, 5, 7},
    {{305}, 22, 3},
    {{310, 320}, 4, 8},
    {{318, 319}, 15, 4},
    {{308, 309, 317}, 8, 6},
};

bool printStationValues(TextLayout& layout, std::int16_t mmc)
{
    for (const StationValueWidth& sheets : kStationValues) {
        if (std::find(sheets.mmcs.begin(), sheets.mmcs.end(), mmc) != sheets.mmcs.end()) {
            layout.ItemsAcrossRows({.keyCol = 1, .fields = {{2, sheets.width}}, .perLine = sheets.perLine,
                                    .restart = QString(), .finalFlush = FinalFlush::LongerThan0});
            return true;
        }
    }
    return false;
}

// A station's line of its shown columns, each item built by `item`.
void printStationLines(TextLayout& layout, const std::function<QString(int row, int col)>& item)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        layout.ForEachVisibleCol([&](int col) { layout.msLine += item(row, col); });
        layout.EmitLine();
    });
}

// MMC 303: every row with a value in column 2, hidden ones too, without a key.
void printFilledRows(TextLayout& layout)
{
    constexpr int kFurtherCols[] = {3, 4, 5, 6};
    for (int row = layout.grid().FixedRows(); row < layout.grid().Rows(); ++row) {
        if (layout.CellText(row, 2).isEmpty())
            continue;
        layout.msLine = layout.HeaderText(2) + QStringLiteral(": ") + Field(layout.CellText(row, 2), 6);
        for (const int col : kFurtherCols) {
            if (layout.VisibleCol(col))
                layout.msLine += layout.HeaderText(col) + QStringLiteral(": ") + Field(layout.CellText(row, col), 6);
        }
        layout.EmitLine();
    }
}

// MMC 304: the group, then its entries two a line.
void printGroupEntries(TextLayout& layout)
{
    layout.EmitGroupHeading();
    PrintRowItems(layout, 2, [&](int row) {
        return QStringLiteral("(") + PadLeft(layout.CellText(row, 0), 3) + QStringLiteral(") ") + layout.HeaderText(1)
               + QStringLiteral(": ") + Field(layout.CellText(row, 1), 7) + layout.HeaderText(2) + QStringLiteral(": ")
               + Field(layout.CellText(row, 2), 12);
    });
}

// MMC 314, 433: the group, then its members six a line.
void printGroupMembers(TextLayout& layout)
{
    layout.EmitGroupHeading();
    PrintRowItems(layout, 6, [&](int row) { return KeyPrefix(layout.CellText(row, 0)) + Field(layout.CellText(row, 1), 7); });
}

// MMC 312: the columns of a station as one run, four stations a line in country 1, else two.
void printStationRuns(TextLayout& layout)
{
    PrintRowItems(layout, gnCountry == 1 ? 4 : 2, [&](int row) {
        QString run = StationKey(layout, row);
        layout.ForEachVisibleCol([&](int col) {
            run += Field(layout.HeaderText(col) + QStringLiteral(": ") + layout.CellText(row, col), 15);
        });
        return run;
    });
}

// MMC 321: a station's columns two a line.
void printStationPairs(TextLayout& layout)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        layout.mnCount = 1;
        layout.ForEachVisibleCol([&](int col) {
            layout.msLine += Field(layout.HeaderText(col) + QStringLiteral(": ") + layout.CellText(row, col), 37);
            layout.FlushEvery(2, kIndent);
        });
        layout.Flush(FinalFlush::LongerThan7);
    });
}

} // namespace

void PrintLayoutsOf300(TextLayout& layout, std::int16_t mmc)
{
    if (printStationValues(layout, mmc))
        return;
    switch (mmc) {
    case 300: PrintHeadingLabelledItems(layout, 20, 28, 3); break;
    case 301: {
        const int labels = layout.grid().FixedRows() - 1;
        printStationLines(layout, [&](int row, int col) {
            return UntrimmedCell(layout, labels, col) + QStringLiteral(": ") + Field(layout.CellText(row, col), 6);
        });
        break;
    }
    case 303: printFilledRows(layout); break;
    case 304: printGroupEntries(layout); break;
    case 306:
        PrintRowItems(layout, 2, [&](int row) {
            return StationKey(layout, row) + Field(SpanText(layout.CellText(row, 2), layout.CellText(row, 3)), 35);
        });
        break;
    case 312: printStationRuns(layout); break;
    case 314:
    case 433: printGroupMembers(layout); break;
    case 316:
        printStationLines(layout, [&](int row, int col) {
            return Field(layout.HeaderText(col) + QStringLiteral(": ") + layout.CellText(row, col), 25);
        });
        break;
    case 321: printStationPairs(layout); break;
    default: break;
    }
}
