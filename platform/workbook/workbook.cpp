/*
 * Turns a spreadsheet file into in-memory tables of cell texts and answers lookups by cell
 * reference from them. Workbook::open forks a child that parses the file with FreeXL and streams
 * the result through a pipe; the parent collects the bytes under a deadline and rebuilds the
 * sheets, checking the numbers again. After that the file is not touched: Worksheet and Range hold
 * a plain pointer to the Workbook and a sheet index, and a read ends in Workbook::cellText. They
 * must therefore not be used after the Workbook is destroyed.
 */
#include "workbook/workbook.h"

#include "core/regular_file.h"

#include <freexl.h>

#include <QDataStream>
#include <QFile>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace workbook {
namespace {

// Being noreturn, it may end a function that has a return value, as Worksheet::range(address)
// does.
[[noreturn]] void refuse(const QString& what)
{
    throw Error(kErrRangeRefused, what);
}

// Base 26 with digits 1 to 26 and no zero: "IV" gives 9 * 26 + 22 = 256, less 1 is column 255. The
// caller must pass ASCII letters only.
int columnOfLetters(const QString& letters)
{
    int column = 0;
    for (const QChar letter : letters)
        column = column * 26 + (letter.toUpper().unicode() - 'A' + 1);
    return column - 1;
}

QString lettersOfColumn(int column)
{
    QString letters;
    // The n - 1 accounts for the missing zero digit: column 27 starts at n = 28, gives 'B', then n
    // = 1 gives 'A', so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3", not
    // 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

QString utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}


// Unique only while column is below kMaxColumns: row 2, column 3 gives 2 * 256 + 3 = 515. The
// largest key, 16777215, fits easily.
quint32 cellKey(int row, int column)
{
    return quint32(row) * quint32(kMaxColumns) + quint32(column);
}

// The type tells which member of the value may be read. Dates and times are taken as the text
// FreeXL supplies; a type not listed becomes an empty text.
QString valueText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return utf8(value.value.text_value);
    default:
        return QString();
    }
}

// Runs in the child: every worksheet's name and the cells that hold a value, as a stream of
// the sheet count, then per sheet its name, its count of cells and each cell as row, column
// and text. Empty when the file cannot be read.
QByteArray parseWorkbook(const QByteArray& path)
{
    const void* handle = nullptr;
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        // A failed open can still leave a handle to release.
        if (handle)
            freexl_close(handle);
        return {};
    }
    QByteArray parsed;
    QDataStream out(&parsed, QIODevice::WriteOnly);
    unsigned int count = 0;
    // Sheet indexes are passed on as unsigned short, so a larger count would wrap around in the
    // casts below.
    bool readable = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK && count <= 0xFFFF;
    if (readable)
        out << quint32(count);
    for (unsigned int index = 0; readable && index < count; ++index) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        readable = freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) == FREEXL_OK &&
                   freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) == FREEXL_OK &&
                   freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
        std::vector<std::pair<quint32, QString>> cells;
        // Clamping to the sheet size keeps each key within the range that sheetsOf accepts.
        for (unsigned int row = 0; readable && row < std::min(rows, unsigned(kMaxRows)); ++row) {
            for (unsigned short column = 0; readable && column < std::min(int(columns), kMaxColumns); ++column) {
                FreeXL_CellValue value;
                readable = freexl_get_cell_value(handle, row, column, &value) == FREEXL_OK;
                // Empty cells are not sent; cellText returns "" for a key it does not find.
                if (readable && value.type != FREEXL_CELL_NULL)
                    cells.emplace_back(cellKey(int(row), column), valueText(value));
            }
        }
        out << utf8(name) << quint32(cells.size());
        for (const auto& [key, text] : cells)
            out << key << text;
    }
    freexl_close(handle);
    // One failed call drops the whole result, including sheets already streamed, so a partly read
    // workbook is not passed on.
    return readable ? parsed : QByteArray();
}

// A write may take only part of the data: if 65536 of 100000 bytes go through, the next turn
// starts at byte 65536. An interrupted call is repeated.
bool writeAll(int fd, const QByteArray& data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t written = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Returned by reference so that SetReadTimeLimit can replace the value in place.
std::chrono::milliseconds& readTimeLimit()
{
    static std::chrono::milliseconds limit{5000};
    return limit;
}

// Blocks until the child has ended, so a child that may hang must be killed first. Collecting the
// status also keeps it from staying behind as a zombie.
void endChild(pid_t child, int& status)
{
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// What the child sends until it closes the pipe; nullopt when the time limit ran out first.
std::optional<QByteArray> readUntilClosed(int fd)
{
    // One deadline covers the whole transfer, so a child that trickles out bytes cannot extend it.
    // The steady clock ignores changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + readTimeLimit();
    QByteArray parsed;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled <= 0)
            continue;   // interrupted, or the time is up: the loop decides
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that every write end is closed. Whether the bytes are complete is told by the
        // child's exit status, not here.
        if (got <= 0)
            return parsed;
        parsed.append(buffer, got);
    }
}

// The parser damaged files can make fail runs in a child process: a child that crashes or
// fails leaves the file unreadable and the program unharmed. A child that does not finish in
// time (a crafted file, a drive that does not answer) is killed and the workbook refused.
std::optional<QByteArray> parseInChild(const QByteArray& path)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        const QByteArray parsed = parseWorkbook(path);
        // An empty result counts as failure, so the parent learns of it through exit code 1. The
        // child leaves by _exit, which skips the exit handlers and stream flushing inherited from
        // the parent.
        const bool sent = !parsed.isEmpty() && writeAll(ends[1], parsed);
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    // The parent's own write end has to be closed by now, or the end of the pipe would not be
    // seen. Reading comes before waiting because a child with more output than the pipe holds
    // blocks until it is read.
    const std::optional<QByteArray> parsed = readUntilClosed(ends[0]);
    ::close(ends[0]);
    // Must precede endChild, which would otherwise wait for a child that may not finish.
    if (!parsed)
        ::kill(child, SIGKILL);
    int status = 0;
    endChild(child, status);
    // Thrown only after the pipe is closed and the child collected, so a timeout leaves neither
    // behind.
    if (!parsed)
        throw Error(kErrNoAnswer, QStringLiteral("the workbook was not read in time: %1").arg(QString::fromLocal8Bit(path)));
    // A crash fails the first test, a failed parse or write the second.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return parsed;
}

// The worksheets of the child's stream; every count and index is checked.
std::vector<Workbook::Sheet> sheetsOf(const QByteArray& parsed)
{
    QDataStream in(parsed);
    quint32 count = 0;
    in >> count;
    if (count > 0xFFFF)
        refuse(QStringLiteral("a damaged worksheet list"));
    std::vector<Workbook::Sheet> sheets;
    // The status test stops the loop once the stream runs short; the check after it then refuses
    // whatever was gathered.
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        Workbook::Sheet sheet;
        quint32 cells = 0;
        in >> sheet.name >> cells;
        if (cells > quint32(kMaxRows) * quint32(kMaxColumns))
            refuse(QStringLiteral("a damaged worksheet"));
        for (quint32 i = 0; i < cells && in.status() == QDataStream::Ok; ++i) {
            quint32 key = 0;
            QString text;
            in >> key >> text;
            if (key >= quint32(kMaxRows) * quint32(kMaxColumns))
                refuse(QStringLiteral("a cell outside the sheet"));
            sheet.cells.insert(key, text);
        }
        sheets.push_back(std::move(sheet));
    }
    if (in.status() != QDataStream::Ok)
        refuse(QStringLiteral("a damaged workbook stream"));
    if (sheets.empty())
        refuse(QStringLiteral("no worksheet"));   // every workbook holds one: its list is damaged
    return sheets;
}

} // namespace

// Applies from the next read, as the deadline is computed when reading starts. A limit of zero or
// less makes every read time out.
std::chrono::milliseconds SetReadTimeLimit(std::chrono::milliseconds limit)
{
    return std::exchange(readTimeLimit(), limit);
}

Error::Error(int number, const QString& message) : std::runtime_error(message.toStdString()), number_(number) {}

// Consumes "$", letters, "$", digits in that order: "$B$7" gives row 6, column 1.
CellRef ParseCellRef(const QString& text)
{
    int at = 0;
    const auto skipDollar = [&] {
        if (at < text.size() && text[at] == '$')
            ++at;
    };
    const auto isAsciiLetter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto isAsciiDigit = [](QChar c) { return c >= '0' && c <= '9'; };
    skipDollar();
    const int lettersStart = at;
    // Up to three letters are taken although two are allowed; the size test below refuses the
    // third.
    while (at < text.size() && isAsciiLetter(text[at]) && at - lettersStart < 3)
        ++at;
    const QString letters = text.mid(lettersStart, at - lettersStart);
    skipDollar();
    const int digitsStart = at;
    // Six digits at most, so toInt cannot overflow; a seventh stays unconsumed and fails the end
    // test.
    while (at < text.size() && isAsciiDigit(text[at]) && at - digitsStart < 6)
        ++at;
    const QString digits = text.mid(digitsStart, at - digitsStart);
    if (at != text.size() || letters.isEmpty() || letters.size() > 2 || digits.isEmpty())
        refuse(QStringLiteral("no cell reference: %1").arg(text));
    const CellRef cell{digits.toInt() - 1, columnOfLetters(letters)};
    // Needed besides the length limits: "ZZ1" would be column 701, and "A0" row -1.
    if (cell.row < 0 || cell.row >= kMaxRows || cell.column >= kMaxColumns)
        refuse(QStringLiteral("a cell outside the sheet: %1").arg(text));
    return cell;
}

QString AbsoluteAddress(CellRef cell)
{
    return QStringLiteral("$%1$%2").arg(lettersOfColumn(cell.column)).arg(cell.row + 1);
}

// Sorting rows and columns separately makes "C1" to "A3" the same rectangle as "A1" to "C3", so
// both counts are at least 1.
Range::Range(const Workbook* book, int sheetIndex, CellRef first, CellRef last)
    : book_(book),
      sheetIndex_(sheetIndex),
      first_{std::min(first.row, last.row), std::min(first.column, last.column)},
      last_{std::max(first.row, last.row), std::max(first.column, last.column)}
{
}

QString Range::address() const
{
    if (first_ == last_)
        return AbsoluteAddress(first_);
    return AbsoluteAddress(first_) + ':' + AbsoluteAddress(last_);
}

QString Range::text(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        throw Error(kErrSubscript, QStringLiteral("cell %1, %2 outside the range").arg(row).arg(column));
    // Position 2, 1 in B2:C4 becomes row 1 + 2 - 1 = 2, column 1 + 1 - 1 = 1, which is B3.
    return book_->cellText(sheetIndex_, {first_.row + row - 1, first_.column + column - 1});
}

Worksheet::Worksheet(const Workbook* book, int index, QString name) : book_(book), index_(index), name_(std::move(name)) {}

Range Worksheet::range(const QString& first, const QString& last) const
{
    return Range(book_, index_, ParseCellRef(first), ParseCellRef(last));
}

Range Worksheet::range(const QString& address) const
{
    // Splitting an empty address yields one empty piece, which ParseCellRef refuses; so is the
    // empty half of "A1:".
    const QStringList corners = address.split(':');
    if (corners.size() == 1)
        return range(corners[0], corners[0]);
    if (corners.size() == 2)
        return range(corners[0], corners[1]);
    refuse(QStringLiteral("no range address: %1").arg(address));
}

std::unique_ptr<Workbook> Workbook::open(const QString& path)
{
    // Only a regular file: the child would wait on a pipe or a device for ever.
    if (!IsRegularFile(path))
        refuse(QStringLiteral("no workbook at %1").arg(path));
    const std::optional<QByteArray> parsed = parseInChild(QFile::encodeName(path));
    // Also reached when the pipe or the fork failed; a timeout leaves parseInChild as its own
    // Error.
    if (!parsed)
        refuse(QStringLiteral("not a readable workbook: %1").arg(path));
    return std::unique_ptr<Workbook>(new Workbook(sheetsOf(*parsed)));
}

Workbook::Workbook(std::vector<Sheet> sheets) : sheets_(std::move(sheets)) {}

Workbook::~Workbook() = default;

// Worksheets and ranges handed out earlier still exist, but reading a cell through them now raises
// kErrRangeRefused.
void Workbook::close()
{
    sheets_.clear();
    open_ = false;
}

void Workbook::checkOpen() const
{
    if (!open_)
        refuse(QStringLiteral("the workbook is closed"));
}

// Works on a closed workbook too and then gives 0.
int Workbook::sheetCount() const
{
    return int(sheets_.size());
}

QString Workbook::sheetName(int position) const
{
    checkOpen();
    if (position < 1 || position > sheetCount())
        throw Error(kErrSubscript, QStringLiteral("no worksheet at position %1").arg(position));
    return sheets_[std::size_t(position - 1)].name;
}

Worksheet Workbook::sheet(const QString& name) const
{
    checkOpen();
    for (int index = 0; index < sheetCount(); ++index) {
        // The first match in file order wins, and the Worksheet carries the stored spelling, not
        // the one asked for.
        if (sheets_[std::size_t(index)].name.compare(name, Qt::CaseInsensitive) == 0)
            return Worksheet(this, index, sheets_[std::size_t(index)].name);
    }
    throw Error(kErrSubscript, QStringLiteral("no worksheet named %1").arg(name));
}

QString Workbook::cellText(int sheetIndex, CellRef cell) const
{
    checkOpen();
    if (sheetIndex < 0 || sheetIndex >= sheetCount())
        throw Error(kErrSubscript, QStringLiteral("no worksheet %1").arg(sheetIndex));
    // Without this test, column 256 of row 0 would get key 256 and return the text of row 1,
    // column 0.
    if (cell.row < 0 || cell.row >= kMaxRows || cell.column < 0 || cell.column >= kMaxColumns)
        return QString();
    return sheets_[std::size_t(sheetIndex)].cells.value(cellKey(cell.row, cell.column));
}

} // namespace workbook
