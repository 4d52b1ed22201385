/*
 * Turns grid cells into lines of blank-padded text and hands them to a print control as
 * paragraphs. A walk steps through rows or columns, builds an item in msField and appends it to
 * msLine; a flush then decides from mnCount and the line's width whether the line goes out. Output
 * passes through EmitLine, which also breaks lines that are too wide. Walks and flushes share
 * these members, so a block starts with mnCount at 1 and msLine at its restart text, and ends with
 * a final flush for a part-filled line.
 */
#include "print/text_layout.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/label_source.h"
#include "printdoc/print_control.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

QString Pad(const QString& text, int width)
{
    return text + QString(std::max(0, width - int(text.size())), QLatin1Char(' '));
}

QString Field(const QString& text, int width)
{
    // The test is >= because a text that exactly fills the field needs the blank too: at width 4,
    // "abc" becomes "abc " through Pad and "abcd" becomes "abcd ".
    return width > 0 && text.size() >= width ? text + QLatin1Char(' ') : Pad(text, width);
}

QString PadLeft(const QString& text, int width)
{
    return QString(std::max(0, width - int(text.size())), QLatin1Char(' ')) + text;
}

QString KeyPrefix(const QString& key, int width)
{
    return QStringLiteral("(") + PadLeft(key, width) + QStringLiteral(") ");
}

int LabelWidth(const QStringList& labels, int margin)
{
    int longest = 0;
    for (const QString& label : labels)
        longest = std::max(longest, int(label.size()));
    return longest + margin;
}

QString IndentedLabel(const QString& label, int width)
{
    return Pad(QStringLiteral("  ") + label, width);
}

QString NumberText(std::int16_t number)
{
    return QString::number(number);
}

std::int16_t CellNumber(const QString& text)
{
    // Only the start of the text counts, so "12:30" gives 12 and "A5" gives 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    if (!match.hasMatch())
        return 0;
    // A number beyond 16 bits stands at the nearest bound rather than stopping the print.
    const double value = match.captured(1).toDouble();
    // The clamp must come before the cast, since converting a double outside the 16-bit range is
    // undefined in C++. "70000" becomes 32767.
    return std::int16_t(std::clamp(value, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
}

QString TwoDigitText(std::int16_t number)
{
    return number >= 0 && number < 10 ? QStringLiteral("0") + NumberText(number) : NumberText(number);
}

TextLayout::TextLayout(const grid::GridModel& grid, const PrintedSheet& sheet, printdoc::PrintControl& printer)
    : grid_(grid)
    , sheet_(sheet)
    , printer_(printer)
{
}

void TextLayout::Begin()
{
    msLine.clear();
    mnCount = 1;
}

bool TextLayout::VisibleRow(int row) const
{
    return row >= grid_.FixedRows() && row < grid_.Rows() && grid_.RowHeight(row) != 0;
}

bool TextLayout::VisibleCol(int col) const
{
    return col >= grid_.FixedCols() && col < grid_.Cols() && grid_.ColWidth(col) != 0;
}

void TextLayout::ForEachVisibleRow(const std::function<void(int)>& each)
{
    // The member mnRow is the loop counter itself, so a callback must neither change it nor start
    // another row walk on this layout. A column walk inside is fine, as it moves mnCol instead.
    for (mnRow = std::int16_t(grid_.FixedRows()); mnRow < grid_.Rows(); ++mnRow) {
        if (VisibleRow(mnRow))
            each(mnRow);
    }
}

void TextLayout::ForEachVisibleCol(const std::function<void(int)>& each)
{
    for (mnCol = std::int16_t(grid_.FixedCols()); mnCol < grid_.Cols(); ++mnCol) {
        if (VisibleCol(mnCol))
            each(mnCol);
    }
}

void TextLayout::ForEachRow(const std::function<void(int)>& each)
{
    for (mnRow = std::int16_t(grid_.FixedRows()); mnRow < grid_.Rows(); ++mnRow)
        each(mnRow);
}

int TextLayout::ShownHeadingWidth(int margin)
{
    // This runs a column walk and moves mnCol, so take the width before entering such a walk, not
    // inside it.
    QStringList headings;
    ForEachVisibleCol([&](int col) { headings << HeaderText(col); });
    return LabelWidth(headings, margin);
}

QString TextLayout::CellText(int row, int col) const
{
    if (row < 0 || col < 0 || row >= grid_.Rows() || col >= grid_.Cols())
        return QString();
    return vb::Trim(grid_.TextMatrix(row, col));
}

namespace {

// The characters a line prints, without the blanks and the line break at its end.
int printedLength(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\r')
                       || line.at(end - 1) == QLatin1Char('\n')))
        --end;
    return int(end);
}

// Where a line wider than the page is broken: before the last item that starts on the page,
// after `indent`. An item starts after a run of two blanks, or after one that does not follow a
// colon (a label and its value stay together). -1 when there is no such place.
qsizetype breakPoint(const QString& line, int indent)
{
    // Holds the rightmost single-blank break, used only if the whole scan finds no run of two
    // blanks.
    qsizetype single = -1;
    qsizetype start = indent;   // the line's own leading blanks are no place to break
    while (start < line.size() && line.at(start) == QLatin1Char(' '))
        ++start;
    // The scan starts at index 90, one past the last character that fits: an item starting there
    // leaves exactly the 90 before it on the page.
    for (qsizetype at = std::min<qsizetype>(kPrintLineWidth, line.size() - 1); at > start; --at) {
        if (line.at(at) == QLatin1Char(' ') || line.at(at - 1) != QLatin1Char(' '))
            continue;
        if (at >= 2 && line.at(at - 2) == QLatin1Char(' '))
            return at;
        if (single < 0 && at >= 2 && line.at(at - 2) != QLatin1Char(':'))
            single = at;
    }
    return single;
}

} // namespace

void TextLayout::EmitLine()
{
    // Breaking works on a copy, so msLine still holds the full line afterwards and the caller must
    // reset it before building the next one.
    QString line = msLine;
    // Text with a line break inside goes out whole, because its total length says nothing about
    // the width of each printed line.
    const bool oneLine = !line.left(printedLength(line)).contains(QLatin1Char('\n'));
    while (oneLine && printedLength(line) > kPrintLineWidth) {
        const int indent = line.startsWith(kIndent) ? int(kIndent.size()) : 0;
        const qsizetype at = breakPoint(line, indent);
        // Stopping here also prevents a piece that would hold nothing but the indent.
        if (at < 0 || printedLength(line.left(at)) <= indent)   // one item wider than the page
            break;
        printer_.addParagraph(line.left(printedLength(line.left(at))));
        line = kIndent + line.mid(at);
    }
    printer_.addParagraph(line);
}

void TextLayout::Emit(const QString& line)
{
    msLine = line;
    EmitLine();
}

void TextLayout::FlushEvery(int items, const QString& restart, int from)
{
    // The size test asks whether anything stood on the line before this item; without it, an
    // oversized first item would push out a line holding only the restart text. The endsWith test
    // ensures that chopping removes exactly the item, so msField must hold the whole item when
    // this is called.
    const bool overflows = printedLength(msLine) > kPrintLineWidth && msLine.endsWith(msField)
                           && msLine.size() - msField.size() > restart.size();
    if (overflows) {
        msLine.chop(msField.size());
        EmitLine();
        msLine = restart + msField;
        // The moved item counts as the first on its new line. With 4 items a line, from 0 sets the
        // count to 1 and the line goes out at 4; from 1 sets it to 2 and the line goes out at 5.
        // Both lines hold four items.
        mnCount = std::int16_t(from + 1);
    }
    if (mnCount % items == from) {
        EmitLine();
        msLine = restart;
    } else if (!msField.isEmpty() && !msField.endsWith(QLatin1Char(' ')) && msLine.endsWith(msField)) {
        msLine += QLatin1Char(' ');   // an item that fills its width still ends before the next
    }
    ++mnCount;
}

void TextLayout::Flush(FinalFlush rule, const QString& lineEnd)
{
    switch (rule) {
    case FinalFlush::LongerThan0: FlushLongerThan(0, lineEnd); break;
    case FinalFlush::LongerThan1: FlushLongerThan(1, lineEnd); break;
    case FinalFlush::LongerThan7: FlushLongerThan(7, lineEnd); break;
    case FinalFlush::NotBlank:
        if (!vb::Trim(msLine).isEmpty())
            Emit(msLine + lineEnd);
        break;
    }
}

void TextLayout::FlushLongerThan(int prefix, const QString& lineEnd)
{
    // The prefix length must match the restart text: after a walk that ended on a full line,
    // msLine is just that restart and must not print as a blank line.
    if (msLine.size() > prefix)
        Emit(msLine + lineEnd);
}

void TextLayout::FlushPairs(const QString& run, const QString& restart)
{
    // Relies on the count being 1 at the first item of a block, so odd counts are left halves and
    // even counts complete a pair.
    if (mnCount % 2 == 0) {
        EmitLine();
        msLine = restart;
    } else {
        msLine += run;
    }
    ++mnCount;
}

void TextLayout::EmitGroupHeading()
{
    Emit(QStringLiteral("( ") + sheet_.groupLabel + QStringLiteral(": ") + vb::Trim(sheet_.groupText)
         + QStringLiteral(" )"));
    // Emit leaves the heading in msLine, and the next item would be appended to it.
    msLine.clear();
}

QString TextLayout::LabelText(std::int16_t textId) const
{
    return labels_ ? labels_->Text(textId) : QString();
}

QString TextLayout::PairLabel(std::int16_t first, std::int16_t second) const
{
    return JoinedHeadingLines(LabelText(first), LabelText(second));
}

void TextLayout::ItemsAcrossRows(const RowItems& shape)
{
    msLine = shape.restart;
    mnCount = 1;
    ForEachVisibleRow([&](int row) {
        // Returning before FlushEvery keeps skipped rows out of the count, so they leave no gap in
        // a line.
        if (shape.filledCol >= 0 && CellText(row, shape.filledCol).isEmpty())
            return;
        msField = shape.key ? shape.key(*this, row) : KeyPrefix(CellText(row, shape.keyCol), shape.keyWidth);
        for (const auto& [col, width] : shape.fields) {
            const QString heading = shape.headedFields ? HeaderText(col) + QStringLiteral(": ") : QString();
            msField += Field(heading + CellText(row, col), width);
        }
        msLine += msField;
        FlushEvery(shape.perLine, shape.restart);
    });
    // With 2 items a line, five rows give two full lines from FlushEvery, and the fifth item goes
    // out here.
    Flush(shape.finalFlush, shape.lastLineEnd);
}

void TextLayout::ItemsAcrossColumns(int row, const ColumnItems& shape)
{
    // The default key width of 4 makes a prefix of 7 characters, such as "( 201) ", the length of
    // kIndent. Continuation lines therefore align under the first item, and LongerThan7 fits both
    // starts.
    msLine = KeyPrefix(CellText(row, shape.keyCol));
    if (shape.perLine > 0)
        mnCount = 1;
    for (mnCol = std::int16_t(grid_.FixedCols()); mnCol < grid_.Cols(); ++mnCol) {
        QString heading = HeaderText(mnCol);
        // "5" becomes "05", and an empty heading becomes "0".
        if (shape.zeroLedHeading && heading.size() < 2)
            heading.prepend(QLatin1Char('0'));
        msField = Field(heading + QStringLiteral(": ") + CellText(row, mnCol), shape.width);
        msLine += msField;
        if (mnCol == shape.breakAfterCol) {
            EmitLine();
            msLine = kIndent;
        }
        if (shape.perLine > 0)
            FlushEvery(shape.perLine, kIndent);
    }
    if (shape.perLine > 0)
        Flush(FinalFlush::LongerThan7);
    else
        EmitLine();
}

QString TextLayout::LineOf(int row, const LineParts& parts)
{
    QString line;
    for (const LinePart& part : parts) {
        // In a RowWalk::Once layout the walked row is -1, so a cell part without a row of its own
        // reads as empty text.
        const int partRow = part.row < 0 ? row : part.row;
        switch (part.kind) {
        case LinePart::Text: msField = part.text; break;
        case LinePart::Cell: msField = Field(CellText(partRow, part.col), part.width); break;
        case LinePart::Key: msField = KeyPrefix(CellText(partRow, part.col), part.width); break;
        case LinePart::RightAligned: msField = PadLeft(CellText(partRow, part.col), part.width); break;
        case LinePart::Heading: msField = Pad(HeadingText(part.row, part.col), part.width); break;
        case LinePart::RowNumber: msField = QString::number(row); break;
        case LinePart::HeadedCells:
            msField.clear();
            // The part's row picks the heading here, while the cell comes from the walked row.
            for (int col = part.col < 0 ? grid_.FixedCols() : part.col; col < grid_.Cols(); ++col)
                msField += HeadingText(part.row, col) + QStringLiteral(": ") + Field(CellText(row, col), part.width);
            break;
        }
        line += msField;
    }
    return line;
}

void TextLayout::PrintRowLines(const RowLines& shape)
{
    const auto printRow = [&](int row) {
        for (const LineParts& parts : shape.lines)
            Emit(LineOf(row, parts));
    };
    switch (shape.walk) {
    case RowWalk::Shown: ForEachVisibleRow(printRow); break;
    case RowWalk::Every: ForEachRow(printRow); break;
    case RowWalk::Once: printRow(-1); break;
    }
}

void TextLayout::PrintColumnRecords(const ColumnRecords& shape)
{
    // The margin of 2 is what the indented form uses up: with a longest heading of 10 the width is
    // 12, and two blanks plus 10 characters still fit, keeping the colons in one column.
    const int width = ShownHeadingWidth(2);
    const int lastRow = grid_.Rows() - 1;
    ForEachRow([&](int row) {
        const bool filled = !CellText(row, 1).isEmpty();
        if ((shape.rows == ColumnRecords::FilledRows && !filled)
            || (shape.rows == ColumnRecords::FilledRowsAndTheLast && !filled && row != lastRow))
            return;
        Emit(QStringLiteral("( ") + HeaderText(shape.titleCol) + QStringLiteral(" : ") + CellText(row, shape.titleCol)
             + QStringLiteral(" )"));
        ForEachVisibleCol([&](int col) {
            const QString label = shape.indentedLabels ? IndentedLabel(HeaderText(col), width) : Pad(HeaderText(col), width);
            Emit(label + QStringLiteral(" : ") + CellText(row, col));
        });
    });
}

HeadingLabels::HeadingLabels(TextLayout& layout, std::int16_t mmc)
    : layout_(layout)
    , labels_(std::make_unique<LabelSource>(LabelSource::HeadingTexts, mmc))
{
    // The layout borrows this pointer and has room for one, so open only one HeadingLabels per
    // layout at a time; the layout must outlive it.
    layout_.labels_ = labels_.get();
}

HeadingLabels::~HeadingLabels()
{
    // Cleared before labels_ is destroyed, so LabelText returns empty text rather than following a
    // dangling pointer.
    layout_.labels_ = nullptr;
}

QString ClockText(std::int16_t hour, std::int16_t minute)
{
    return TwoDigitText(hour) + QLatin1Char(':') + TwoDigitText(minute);
}

QString SpanText(const QString& first, const QString& second)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first + QLatin1Char('-') + second;
    // When both are empty the result is empty, with no stray dash.
    return first.isEmpty() ? second : first;
}
