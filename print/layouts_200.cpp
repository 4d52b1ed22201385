// The layouts of MMC 200-299. 200, 201, 213, 215, 216, 220 and 226-299 print nothing: their
// document holds only the page header and footer.

#include "print/layouts.h"

#include "grid/grid_model.h"
#include "print/label_source.h"
#include "print/layout_walks.h"
#include "print/text_layout.h"

namespace {

// The station sheets of one value: key and value across the rows.
struct StationValueWidth {
    std::int16_t mmc;
    int width;
    int perLine;
};
// A sheet listed here needs no case in PrintLayoutsOf200, because the table is searched before the
// switch.
const StationValueWidth kStationValues[] = {
    {205, 8, 6}, {217, 8, 6}, {222, 8, 6},   {207, 10, 5}, {223, 10, 5}, {218, 18, 3},
    {204, 14, 4}, {208, 14, 4}, {225, 14, 4}, {221, 21, 3},
};

// Returns true when the table held the sheet and it has been printed, false to let the caller go
// on.
bool printStationValues(TextLayout& layout, std::int16_t mmc)
{
    for (const StationValueWidth& sheet : kStationValues) {
        if (sheet.mmc == mmc) {
            layout.ItemsAcrossRows({.keyCol = 1, .fields = {{2, sheet.width}}, .perLine = sheet.perLine,
                                    .restart = QString(), .finalFlush = FinalFlush::LongerThan0});
            return true;
        }
    }
    return false;
}

// MMC 211, 212: the station's values labelled by the last heading row, hidden columns too;
// 212 first prints column 2 unlabelled.
void printLabelledColumns(TextLayout& layout, int firstCol, int valueWidth, int leadWidth = 0)
{
    // The last fixed row holds the labels: with two heading rows this is row 1.
    const int labels = layout.grid().FixedRows() - 1;
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine = KeyPrefix(layout.CellText(row, 1));
        // A lead width of 0 means no lead. MMC 212 passes 20 and starts its labelled columns at 3,
        // so column 2 isn't printed twice.
        if (leadWidth > 0)
            layout.msLine += Field(layout.CellText(row, 2), leadWidth);
        for (int col = firstCol; col < layout.grid().Cols(); ++col)
            layout.msLine += UntrimmedCell(layout, labels, col) + QStringLiteral(": ")
                             + Field(layout.CellText(row, col), valueWidth);
        layout.EmitLine();
    });
}

// MMC 214: the whole sheet in one paragraph, printed even when no row is shown.
void printOneParagraph(TextLayout& layout)
{
    // Nothing is flushed during the walk, so the line grows with each visible row and is emitted
    // once at the end.
    layout.ForEachVisibleRow([&](int row) {
        layout.msLine += UntrimmedCell(layout, row, 0) + QStringLiteral(": ") + Field(layout.CellText(row, 1), 8);
    });
    layout.EmitLine();
}

// MMC 219: four lines from the sheet's data row, three labelled by the MMC's code texts.
void printSchedule(TextLayout& layout, LabelSource& codes)
{
    // Takes the first row after the headings without asking whether it is visible.
    const int row = layout.grid().FixedRows();
    auto line = [&](const QString& label, const QString& value) {
        layout.Emit(Pad(label, 17) + QStringLiteral(": ") + value);
    };
    line(layout.CellText(0, 0), layout.CellText(row, 0));
    const QString first = layout.CellText(row, 1);
    const QString second = layout.CellText(row, 2);
    // The value needs both cells; when either is empty, the label prints with nothing after it.
    line(codes.Text(1), !first.isEmpty() && !second.isEmpty() ? first + QStringLiteral(": ") + second : QString());
    line(codes.Text(2), layout.CellText(row, 3));
    QString ranges;
    // Each range takes four columns, hour and minute of its start and then of its end: step 1
    // reads 4 to 7, step 2 reads 8 to 11, step 3 reads 12 to 15. An empty clock is still five
    // characters wide, so the ranges stay aligned.
    for (layout.mnStep = 1; layout.mnStep <= 3; ++layout.mnStep) {
        layout.mnCol = std::int16_t(4 * layout.mnStep);
        ranges += NumberText(layout.mnStep) + QStringLiteral("(") + Pad(ClockOfCells(layout, row, layout.mnCol), 5)
                  + QStringLiteral(" - ") + Pad(ClockOfCells(layout, row, layout.mnCol + 2), 5)
                  + QStringLiteral(")    ");
    }
    line(codes.Text(3), ranges);
}

} // namespace

void PrintLayoutsOf200(TextLayout& layout, std::int16_t mmc, LabelSource& codes)
{
    if (printStationValues(layout, mmc))
        return;
    switch (mmc) {
    case 202:
        // The width of 24 covers label, colon and value: a label of up to 13 characters leaves 9
        // for the value.
        PrintRowItems(layout, 3, [&](int row) {
            return Field(Pad(layout.CellText(row, 0), 13) + QStringLiteral(": ") + layout.CellText(row, 1), 24);
        });
        break;
    case 203:
    // Reads two fixed cells without a row walk, so hiding rows has no effect on this line.
    case 206: layout.Emit(layout.CellText(0, 0) + QStringLiteral(": ") + layout.CellText(1, 0)); break;
    case 209:
        layout.ForEachVisibleRow([&](int row) {
            layout.Emit(KeyPrefix(layout.CellText(row, 1)) + layout.HeaderText(2) + QStringLiteral(": ")
                        + layout.CellText(row, 2) + QStringLiteral("     ") + layout.HeaderText(3)
                        + QStringLiteral(": ") + layout.CellText(row, 3));
        });
        break;
    case 210:
        // Here the field width of 14 applies to the value alone, after the padded label and its
        // colon.
        PrintRowItems(layout, 2, [&](int row) {
            return Pad(layout.CellText(row, 1), 22) + QStringLiteral(": ") + Field(layout.CellText(row, 3), 14);
        });
        break;
    case 211: printLabelledColumns(layout, layout.grid().FixedCols(), 8); break;
    case 212: printLabelledColumns(layout, 3, 7, 20); break;
    case 214: printOneParagraph(layout); break;
    case 219: printSchedule(layout, codes); break;
    case 224:
        // Goes over all data rows without a visibility test, so rows hidden by the range selection
        // print too.
        for (int row = layout.grid().FixedRows(); row < layout.grid().Rows(); ++row)
            layout.Emit(Pad(layout.CellText(row, 0), 15) + QStringLiteral(": ") + layout.CellText(row, 1));
        break;
    default: break;
    }
}
