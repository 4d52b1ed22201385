#pragma once
// Spreadsheet workbooks (".xls") read through FreeXL: the worksheets by position and name,
// a rectangle of cells between two references, each cell's value as text.
//
// A workbook is outside input: every count and index is checked before it is used, and the file
// is parsed in a child process, so that a damaged file that makes the parser fail cannot harm
// the program (it is then unreadable). An unusable cell reference or range raises Error with
// kErrRangeRefused, the number the import window tells the user about.

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace workbook {

enum ErrorNumber : int {
    kErrSubscript = 9,         // a worksheet name or a position the workbook does not have
    kErrRangeRefused = 1004,   // a reference or range that is no rectangle of the sheet, or a
                               // workbook that cannot be read
    kErrNoAnswer = 1005,       // a workbook not read within the time limit
};

// How long a workbook may take to read before it is given up (5 seconds unless set); returns
// the limit it replaces.
std::chrono::milliseconds SetReadTimeLimit(std::chrono::milliseconds limit);

class Error : public std::runtime_error {
public:
    Error(int number, const QString& message);
    int number() const { return number_; }

private:
    int number_;
};

// The sheet size of the format: columns A .. IV, rows 1 .. 65536.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// A cell, counted from 0.
struct CellRef {
    int row = 0;
    int column = 0;
    bool operator==(const CellRef&) const = default;
};

// "A1", "iv65536", "$B$7": one or two column letters in either case, then the row number;
// a "$" may stand before either part. Anything else, or a cell outside the sheet size, gives
// kErrRangeRefused.
CellRef ParseCellRef(const QString& text);
// "$A$1".
QString AbsoluteAddress(CellRef cell);

class Workbook;

// A rectangle of a worksheet; its cells are counted from 1 inside it.
class Range {
public:
    int rowCount() const { return last_.row - first_.row + 1; }
    int columnCount() const { return last_.column - first_.column + 1; }
    // "$A$1:$C$3", or "$A$1" for a single cell.
    QString address() const;
    // The cell's value as text: numbers in their shortest decimal form, dates as
    // yyyy-mm-dd, times as hh:mm:ss, an empty cell "". A row or column outside the range
    // raises kErrSubscript.
    QString text(int row, int column) const;

private:
    friend class Worksheet;
    Range(const Workbook* book, int sheetIndex, CellRef first, CellRef last);

    const Workbook* book_;
    int sheetIndex_;
    CellRef first_;
    CellRef last_;
};

class Worksheet {
public:
    QString name() const { return name_; }
    // The rectangle between two cell references, in any order of its corners.
    Range range(const QString& first, const QString& last) const;
    // The rectangle of an address: one reference, or two joined by ":".
    Range range(const QString& address) const;

private:
    friend class Workbook;
    Worksheet(const Workbook* book, int index, QString name);

    const Workbook* book_;
    int index_;
    QString name_;
};

class Workbook {
public:
    // kErrRangeRefused when the file is missing, no regular file, unreadable or no workbook of
    // the format; kErrNoAnswer when it was not read within the time limit.
    static std::unique_ptr<Workbook> open(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int sheetCount() const;
    // Position 1 .. sheetCount(); kErrSubscript outside.
    QString sheetName(int position) const;
    // kErrSubscript when no worksheet has the name (letter case counts not).
    Worksheet sheet(const QString& name) const;
    void close();
    bool isOpen() const { return open_; }

    // The worksheets as the parser read them: names and the texts of the cells that hold one.
    struct Sheet {
        QString name;
        QHash<quint32, QString> cells;   // key: row * kMaxColumns + column
    };

private:
    friend class Range;
    explicit Workbook(std::vector<Sheet> sheets);
    // The value of a cell of a sheet (counted from 0) as text; "" outside the used cells.
    QString cellText(int sheetIndex, CellRef cell) const;
    void checkOpen() const;

    std::vector<Sheet> sheets_;
    bool open_ = true;
};

} // namespace workbook
