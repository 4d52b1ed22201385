#include "print/text_layout.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "printdoc/print_control.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

QString Pad(const QString& text, int width)
{
    return text + QString(std::max(0, width - int(text.size())), QLatin1Char(' '));
}

QString PadLeft(const QString& text, int width)
{
    return QString(std::max(0, width - int(text.size())), QLatin1Char(' ')) + text;
}

QString KeyPrefix(const QString& key)
{
    return QStringLiteral("(") + PadLeft(key, 4) + QStringLiteral(") ");
}

QString NumberText(std::int16_t number)
{
    return QString::number(number);
}

std::int16_t CellNumber(const QString& text)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    if (!match.hasMatch())
        return 0;
    // A number beyond 16 bits stands at the nearest bound rather than stopping the print.
    const double value = match.captured(1).toDouble();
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

QString TextLayout::CellText(int row, int col) const
{
    if (row < 0 || col < 0 || row >= grid_.Rows() || col >= grid_.Cols())
        return QString();
    return vb::Trim(grid_.TextMatrix(row, col));
}

void TextLayout::EmitLine()
{
    printer_.addParagraph(msLine);
}

void TextLayout::Emit(const QString& line)
{
    msLine = line;
    EmitLine();
}

void TextLayout::FlushEvery(int items, const QString& restart)
{
    if (mnCount % items == 0) {
        EmitLine();
        msLine = restart;
    }
    ++mnCount;
}

void TextLayout::Flush(FinalFlush rule, const QString& lineEnd)
{
    bool due = false;
    switch (rule) {
    case FinalFlush::LongerThan0: due = msLine.size() > 0; break;
    case FinalFlush::LongerThan1: due = msLine.size() > 1; break;
    case FinalFlush::LongerThan7: due = msLine.size() > 7; break;
    case FinalFlush::NotBlank: due = !vb::Trim(msLine).isEmpty(); break;
    }
    if (due)
        Emit(msLine + lineEnd);
}

void TextLayout::ItemsAcrossRows(const RowItems& shape)
{
    msLine = shape.restart;
    mnCount = 1;
    ForEachVisibleRow([&](int row) {
        msField = KeyPrefix(CellText(row, shape.keyCol));
        for (const auto& [col, width] : shape.fields)
            msField += Pad(CellText(row, col), width);
        msLine += msField;
        FlushEvery(shape.perLine, shape.restart);
    });
    Flush(shape.finalFlush, shape.lastLineEnd);
}

void TextLayout::ItemsAcrossColumns(int row, const ColumnItems& shape)
{
    msLine = KeyPrefix(CellText(row, shape.keyCol));
    if (shape.perLine > 0)
        mnCount = 1;
    for (mnCol = std::int16_t(grid_.FixedCols()); mnCol < grid_.Cols(); ++mnCol) {
        QString heading = HeaderText(mnCol);
        if (shape.zeroLedHeading && heading.size() < 2)
            heading.prepend(QLatin1Char('0'));
        msField = Pad(heading + QStringLiteral(": ") + CellText(row, mnCol), shape.width);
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

QString ClockText(std::int16_t hour, std::int16_t minute)
{
    return TwoDigitText(hour) + QLatin1Char(':') + TwoDigitText(minute);
}

QString SpanText(const QString& first, const QString& second)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first + QLatin1Char('-') + second;
    return first.isEmpty() ? second : first;
}
