/*
 * Reads grid cells and builds print lines through the layout's shared state. The walks put each
 * item in msField, append it to msLine and call FlushEvery after it; a closing Flush deals with
 * the unfinished last line.
 */
#include "print/layout_walks.h"

#include "grid/grid_model.h"
#include "print/text_layout.h"

QString StationKey(const TextLayout& layout, int row)
{
    return KeyPrefix(layout.CellText(row, 1));
}

QString UntrimmedCell(const TextLayout& layout, int row, int col)
{
    const grid::GridModel& grid = layout.grid();
    if (row < 0 || col < 0 || row >= grid.Rows() || col >= grid.Cols())
        return QString();
    return grid.TextMatrix(row, col);
}

QString ClockOfCells(const TextLayout& layout, int row, int hourCol)
{
    const QString hour = layout.CellText(row, hourCol);
    const QString minute = layout.CellText(row, hourCol + 1);
    if (hour.isEmpty() || minute.isEmpty())
        return QStringLiteral("  :  ");
    return ClockText(CellNumber(hour), CellNumber(minute));
}

void PrintRowItems(TextLayout& layout, int perLine, const std::function<QString(int)>& item)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msField = item(row);
        layout.msLine += layout.msField;
        layout.FlushEvery(perLine, QString());
    });
    layout.Flush(FinalFlush::LongerThan0);
}

void PrintHeadingLabelledItems(TextLayout& layout, int labelWidth, int itemWidth, int perLine)
{
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = StationKey(layout, row);
        // The count restarts with each row, so a station's items are never counted together with
        // those of the one before.
        layout.mnCount = 1;
        std::int16_t textId = 4;
        // The ids advance for hidden columns too, because continue still runs the loop's
        // increment: the third data column takes 8 and 9 whether or not the second is shown.
        for (int col = layout.grid().FixedCols(); col < layout.grid().Cols(); ++col, textId += 2) {
            if (!layout.VisibleCol(col))
                continue;
            const QString label = layout.PairLabel(textId, std::int16_t(textId + 1));
            layout.msField = Field(Pad(label, labelWidth) + QStringLiteral(": ") + layout.CellText(row, col), itemWidth);
            layout.msLine += layout.msField;
            layout.FlushEvery(perLine, kIndent);
        }
        layout.Flush(FinalFlush::LongerThan7);
    });
}
