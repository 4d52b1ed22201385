#pragma once
// The working state of the print layouts and the primitives every layout is built from. A
// layout walks the grid copy of the sheet, assembles lines of blank-padded text (the body font
// is fixed-pitch, so columns line up by counting characters) and hands each line to the print
// control as one paragraph.
//
// A text longer than its field stands whole (the line grows by the excess); an item or a value
// that fills its field is followed by one blank, so that it never runs into the next one. A line wider than the page is
// broken by the layout itself between two items, the rest under the continuation indent, so the
// printer never wraps it inside an item. A cell outside the grid reads as the empty text, and a
// column outside the grid counts as hidden.

#include "core/heading_lines.h"
#include "print/printed_sheet.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class LabelSource;
class TextLayout;

namespace grid {
class GridModel;
}
namespace printdoc {
class PrintControl;
}

// Characters of the body font on one printed line.
constexpr int kPrintLineWidth = 90;

// `text` followed by blanks up to `width` characters (labels and values).
QString Pad(const QString& text, int width);
// A value field that the next item follows directly: padded like Pad, and followed by one blank
// when it fills the width (width 0: as it stands).
QString Field(const QString& text, int width);
// Blanks up to `width` characters followed by `text` (keys).
QString PadLeft(const QString& text, int width);
// The row key right-aligned in brackets: "(", PadLeft(key, width), ") ".
QString KeyPrefix(const QString& key, int width = 4);
// `count` blanks: continuation indents and fixed runs between fields.
inline QString Space(int count)
{
    return QString(count, QLatin1Char(' '));
}
// The continuation indent: the width of a key prefix.
inline const QString kIndent = QStringLiteral("       ");

// The width labels are padded to: the longest of them plus `margin` (0 or 2).
int LabelWidth(const QStringList& labels, int margin);
// The indented form of a label: two blanks before it, the whole padded to `width`.
QString IndentedLabel(const QString& label, int width);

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
    int keyWidth = 4;
    // Each field is its column's heading, ": " and the cell, padded together.
    bool headedFields = false;
    // Rows whose cell in this column is empty give no item and are not counted.
    int filledCol = -1;
    // An item that starts otherwise than with the key prefix.
    QString (*key)(const TextLayout& layout, int row) = nullptr;
};

// One piece of a printed line. Cells and headings are trimmed; row -1 is the walked row.
struct LinePart {
    enum Kind {
        Text,          // `text` as it stands
        Cell,          // the cell, padded to `width` (0: as it stands)
        Key,           // KeyPrefix of the cell, `width` wide
        RightAligned,  // the cell right-aligned in `width`, without brackets
        Heading,       // the text of heading row `row` in the column, padded to `width`
        RowNumber,     // the grid index of the walked row
        HeadedCells,   // every column from `col` (FixedCols when -1) to the last, hidden ones too:
                       // its heading of row `row`, ": " and the cell padded to `width`
    };
    Kind kind;
    int col = 0;
    int width = 0;
    int row = -1;
    QString text;
};

namespace part {
inline LinePart text(const QString& literal) { return {.kind = LinePart::Text, .text = literal}; }
inline LinePart cell(int col, int width = 0) { return {.kind = LinePart::Cell, .col = col, .width = width}; }
inline LinePart fixedCell(int row, int col, int width = 0)
{
    return {.kind = LinePart::Cell, .col = col, .width = width, .row = row};
}
inline LinePart key(int col, int width) { return {.kind = LinePart::Key, .col = col, .width = width}; }
inline LinePart rightAligned(int col, int width) { return {.kind = LinePart::RightAligned, .col = col, .width = width}; }
inline LinePart heading(int col, int width = 0, int headingRow = 0)
{
    return {.kind = LinePart::Heading, .col = col, .width = width, .row = headingRow};
}
inline LinePart rowNumber() { return {.kind = LinePart::RowNumber}; }
inline LinePart headedCells(int fromCol, int width, int headingRow = 0)
{
    return {.kind = LinePart::HeadedCells, .col = fromCol, .width = width, .row = headingRow};
}
} // namespace part

using LineParts = std::vector<LinePart>;

// The rows a line layout prints.
enum class RowWalk {
    Shown,   // the shown rows
    Every,   // every data row, hidden ones too
    Once,    // no walk: the lines read fixed cells
};

// Lines per row, each emitted when complete.
struct RowLines {
    RowWalk walk;
    std::vector<LineParts> lines;
};

// A title line per row and then one line per shown column: its heading, padded to the longest
// shown heading plus 2, " : " and the cell. Every data row is walked, hidden ones too.
struct ColumnRecords {
    enum Rows { FilledRows, FilledRowsAndTheLast, EveryRow };
    int titleCol;          // the title is "( " + its heading + " : " + its cell + " )"
    Rows rows;             // filled: the cell of column 1 is not empty
    bool indentedLabels;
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
    // The padded field of LinePart::Heading: the text of the given heading row.
    QString HeadingText(int headingRow, int col) const { return CellText(headingRow, col); }
    // The width labels of the shown columns' headings are padded to.
    int ShownHeadingWidth(int margin);
    // Walks the visible rows (columns) in order, with mnRow (mnCol) at each.
    void ForEachVisibleRow(const std::function<void(int row)>& each);
    void ForEachVisibleCol(const std::function<void(int col)>& each);
    // Walks every data row, hidden ones too.
    void ForEachRow(const std::function<void(int row)>& each);

    // Hands msLine to the print control as one paragraph; a line wider than the page as several,
    // broken between items.
    void EmitLine();
    // msLine = line, emitted.
    void Emit(const QString& line);
    // After an item (msField, just appended): an item that fills its width gets a blank after it;
    // every `items`-th item emits the line, which then starts as `restart`. With `from` 1 the line is emitted after item 1 and then after every
    // `items` more. An item that would carry the line past the page starts the next line, and
    // the count starts again there.
    void FlushEvery(int items, const QString& restart, int from = 0);
    // After an item of a two-a-line block: the first of a pair is followed by `run`, the second
    // emits the line, which then starts as `restart`.
    void FlushPairs(const QString& run, const QString& restart);
    // After a walk: emits what is left when the rule holds, with `lineEnd` appended.
    void Flush(FinalFlush rule, const QString& lineEnd = QString());
    // After a walk of blocks that start with a prefix of `prefix` characters: emits the line only
    // when something follows the prefix.
    void FlushLongerThan(int prefix, const QString& lineEnd = QString());

    // "( " + the group selector's label + ": " + its chosen group + " )" as a line of its own.
    void EmitGroupHeading();

    // The heading texts of the MMC while a HeadingLabels is open; empty texts otherwise.
    QString LabelText(std::int16_t textId) const;
    // Two heading texts as one label, joined by JoinedHeadingLines.
    QString PairLabel(std::int16_t first, std::int16_t second) const;

    // The shared shapes.
    void ItemsAcrossRows(const RowItems& shape);
    void ItemsAcrossColumns(int row, const ColumnItems& shape);
    // The line of `parts` on `row`.
    QString LineOf(int row, const LineParts& parts);
    void PrintRowLines(const RowLines& shape);
    void PrintColumnRecords(const ColumnRecords& shape);

private:
    friend class HeadingLabels;

    const grid::GridModel& grid_;
    const PrintedSheet& sheet_;
    printdoc::PrintControl& printer_;
    LabelSource* labels_ = nullptr;
};

// The label recordset of a layout: the MMC's rows of mmc_text, open from the start of the layout
// to its end, on every path.
class HeadingLabels {
public:
    HeadingLabels(TextLayout& layout, std::int16_t mmc);
    ~HeadingLabels();
    HeadingLabels(const HeadingLabels&) = delete;
    HeadingLabels& operator=(const HeadingLabels&) = delete;

private:
    TextLayout& layout_;
    std::unique_ptr<LabelSource> labels_;
};

// A clock of two numbers, two digits each: "08:05".
QString ClockText(std::int16_t hour, std::int16_t minute);
// Two cell texts as one value: "a-b" when both are filled, else the filled one.
QString SpanText(const QString& first, const QString& second);
