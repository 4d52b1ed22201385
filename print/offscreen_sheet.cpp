/*
 * Writes printed sheets as UTF-8 text with CRLF line ends instead of drawing them. InitPrint opens
 * the output, PrintLine and PrintGrid append to it in call order through writeLine, and EndPrint
 * finishes it with the file's place step. ResetSheet swaps in a fresh host between sheets but
 * leaves the file open, so several sheets can share one output. File failures surface as
 * std::runtime_error carrying the path and the file's error text.
 */
#include "print/offscreen_sheet.h"

#include "grid/grid_model.h"
#include "print/text_layout.h"

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kColumnGap = 2;
const QString kPortListIndent = QStringLiteral("    ");

[[noreturn]] void fail(const QString& path, const QFile& file, const char* what)
{
    throw std::runtime_error(QStringLiteral("%1 %2: %3")
                                 .arg(QLatin1String(what), path, file.errorString())
                                 .toStdString());
}

// A cell as one line of text: its lines joined as a heading's are.
QString lineText(const grid::GridModel& grid, int row, int col)
{
    return OneLineHeading(grid.TextMatrix(row, col));
}

std::vector<int> shownRows(const grid::GridModel& grid)
{
    // Indexes start at 0, so fixed heading rows are included; a height of 0 marks a hidden row.
    std::vector<int> rows;
    for (int r = 0; r < grid.Rows(); ++r)
        if (grid.shownRowHeight(r) > 0)
            rows.push_back(r);
    return rows;
}

std::vector<int> shownCols(const grid::GridModel& grid)
{
    std::vector<int> cols;
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.shownColWidth(c) > 0)
            cols.push_back(c);
    return cols;
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

} // namespace

OffscreenSheet::OffscreenSheet() : sheet_(std::make_unique<HeadlessHost>(SheetHostKind::PrintToFile)) {}

OffscreenSheet::~OffscreenSheet() = default;

void OffscreenSheet::InitPrint(db::Database&, db::Database&, std::uint8_t, const QString& path, db::Database*,
                               std::int32_t)
{
    path_ = path;
    std::optional<std::int16_t> refusal;
    if (!file_.open(path, refusal))
        fail(path_, file_.file(), refusal ? "refused as a target:" : "cannot create");
}

void OffscreenSheet::ResetSheet()
{
    sheet_ = std::make_unique<HeadlessHost>(SheetHostKind::PrintToFile);
    index1_.setCaption(QString());
    mmc_.setText(QString());
    temp_.setText(QString());
    printOption_ = 0;
    sectionUnprinted_ = false;
}

void OffscreenSheet::PrintLine(const QString& text)
{
    writeLine(text);
}

void OffscreenSheet::PrintGrid(int which)
{
    switch (which) {
    case kPrintSheet:
        // The toll grid is the fallback whenever the form grid is not visible; its own visibility
        // is not checked.
        writeGrid(grdForm().Visible() ? grdForm() : grdToll(), QString());
        break;
    case kPrintCardList:
        writeGrid(grdForm(), QString());
        break;
    case kPrintPorts:
        // ResetSheet sets the option back to 0, so SetPrintOption must come after it and before
        // this call.
        writeGrid(grdToll(), printOption_ == kPrintOptionCardPorts ? kPortListIndent : QString());
        break;
    default:
        throw std::invalid_argument("no such grid to print");
    }
}

void OffscreenSheet::SetPrintOption(int option)
{
    printOption_ = option;
}

void OffscreenSheet::EndPrint()
{
    // Ending without an open file is a silent no-op, not an error.
    if (!file_.isOpen())
        return;
    std::optional<std::int16_t> refusal;
    if (!file_.place(refusal))
        fail(path_, file_.file(), refusal ? "refused as a target:" : "cannot write");
}

void OffscreenSheet::writeLine(const QString& text)
{
    const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
    // The open check comes first so a closed file is never written to; a short write counts as
    // failure too.
    if (!file_.isOpen() || file_.file().write(bytes) != bytes.size())
        fail(path_, file_.file(), "cannot write");
}

void OffscreenSheet::writeGrid(const grid::GridModel& grid, const QString& indent)
{
    const std::vector<int> rows = shownRows(grid);
    const std::vector<int> cols = shownCols(grid);
    // Widths come from shown rows only, so a long cell in a hidden row does not widen its column.
    std::vector<qsizetype> widths(cols.size(), 0);
    for (const int r : rows)
        for (std::size_t i = 0; i < cols.size(); ++i)
            widths[i] = std::max(widths[i], lineText(grid, r, cols[i]).size());
    for (const int r : rows) {
        QString line = indent;
        // With widths 3 and 5, the first cell is padded to 5 characters and the second to 7.
        for (std::size_t i = 0; i < cols.size(); ++i)
            line += lineText(grid, r, cols[i]).leftJustified(widths[i] + kColumnGap);
        // Trimming drops the last column's padding; a row of empty cells becomes an empty line,
        // indent included.
        writeLine(withoutTrailingBlanks(line));
    }
}
