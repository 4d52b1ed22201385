#pragma once
// The working state of the print layouts and the primitives every layout is built from. A
// layout walks the grid copy of the sheet, assembles lines of blank-padded text (the body font
// is fixed-pitch, so columns line up by counting characters) and hands each line to the print
// control as one paragraph.
//
// A text longer than its field stands whole (the line grows by the excess); a cell outside the
// grid reads as the empty text, and a column outside the grid counts as hidden.

#include "print/printed_sheet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace grid {
class GridModel;
}
namespace printdoc {
class PrintControl;
}

// `text` followed by blanks up to `width` characters (labels and values).
QString Pad(const QString& text, int width);
// Blanks up to `width` characters followed by `text` (keys).
QString PadLeft(const QString& text, int width);
// The row key right-aligned in brackets: "(", PadLeft(key, 4), ") ".
QString KeyPrefix(const QString& key);
// The continuation indent: the width of a key prefix.
inline const QString kIndent = QStringLiteral("       ");

// Decimal digits, with a minus sign when negative.
QString NumberText(std::int16_t number);
// The leading decimal number of a text (0 when it has none), as a 16-bit value: "05" is 5.
std::int16_t CellNumber(const QString& text);
// A two-digit field (hours, minutes, slots): a leading "0" below 10.
QString TwoDigitText(std::int16_t number);

// When the last line of a walk is emitted: it must hold more than its restart text.
enum class FinalFlush {
    LongerThan0,
    LongerThan1,   // restart of one blank
    LongerThan7,   // restart of the continuation indent
    NotBlank,
};

// Items across rows: for each visible row one item, the key prefix of `keyCol` followed by each
// field's cell padded to its width; `perLine` items a line, a new line starting as `restart`.
struct RowItems {
    int keyCol;
    std::vector<std::pair<int, int>> fields;   // column, width
    int perLine;
    QString restart;
    FinalFlush finalFlush;
    QString lastLineEnd;   // appended to a last line that is emitted
};

// Items across the columns of one row, every column from FixedCols on (hidden ones too): the
// key prefix of `keyCol`, then per column the heading, ": " and the cell, padded to `width`.
struct ColumnItems {
    int keyCol;
    int width;
    bool zeroLedHeading = false;   // a heading shorter than 2 characters gets a leading "0"
    int breakAfterCol = -1;        // the line is emitted after this column's item, then indented
    int perLine = 0;               // 0: the row is one line; else flushed, indented, every N items
};

class TextLayout {
public:
    TextLayout(const grid::GridModel& grid, const PrintedSheet& sheet, printdoc::PrintControl& printer);

    // The working state.
    QString msLine;    // the line being assembled
    QString msField;   // the field being assembled
    std::int16_t mnRow = 0;
    std::int16_t mnCol = 0;
    std::int16_t mnStep = 0;
    std::int16_t mnCount = 1;

    // Every layout starts with an empty line and the item count at 1.
    void Begin();

    const grid::GridModel& grid() const { return grid_; }
    // The sheet window as it was when the print window loaded.
    const PrintedSheet& sheet() const { return sheet_; }

    // A data row of non-zero height; a data column of non-zero width.
    bool VisibleRow(int row) const;
    bool VisibleCol(int col) const;
    // The cell's text without leading and trailing blanks.
    QString CellText(int row, int col) const;
    QString HeaderText(int col) const { return CellText(0, col); }
    // Walks the visible rows (columns) in order, with mnRow (mnCol) at each.
    void ForEachVisibleRow(const std::function<void(int row)>& each);
    void ForEachVisibleCol(const std::function<void(int col)>& each);

    // Hands msLine to the print control as one paragraph.
    void EmitLine();
    // msLine = line, emitted.
    void Emit(const QString& line);
    // After an item: every `items`-th item emits the line, which then starts as `restart`.
    void FlushEvery(int items, const QString& restart);
    // After a walk: emits what is left when the rule holds, with `lineEnd` appended.
    void Flush(FinalFlush rule, const QString& lineEnd = QString());

    // The shared shapes.
    void ItemsAcrossRows(const RowItems& shape);
    void ItemsAcrossColumns(int row, const ColumnItems& shape);

private:
    const grid::GridModel& grid_;
    const PrintedSheet& sheet_;
    printdoc::PrintControl& printer_;
};

// A clock of two numbers, two digits each: "08:05".
QString ClockText(std::int16_t hour, std::int16_t minute);
// Two cell texts as one value: "a-b" when both are filled, else the filled one.
QString SpanText(const QString& first, const QString& second);
