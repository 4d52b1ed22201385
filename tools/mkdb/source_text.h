#pragma once
// Lexical rules shared by the table layouts (*.tbl) and the row files (*.rows).
//
// A value is written bare (trimmed; backslash escapes), quoted ("..." kept exactly,
// escapes allowed), or as ~ for Null. "" is the empty text. A bare value may not be empty.
// Escapes: \| \\ \" \~ \# \n \r \t.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace mkdb {

// A fault in a source file; the caller adds the file and line.
class SourceError : public std::runtime_error {
public:
    explicit SourceError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A fault found in a source file, reported as "file:line: message".
struct Diagnostic {
    QString file;
    int line = 0;
    QString message;

    QString toString() const
    {
        return line > 0 ? QStringLiteral("%1:%2: %3").arg(file, QString::number(line), message)
                        : QStringLiteral("%1: %2").arg(file, message);
    }
};
using Diagnostics = std::vector<Diagnostic>;

struct CellValue {
    bool isNull = false;
    QString text;

    static CellValue null() { return {true, {}}; }
    static CellValue of(const QString& text) { return {false, text}; }
};

// Splits a row at every "|" that is neither escaped nor inside quotes; cells are trimmed
// and keep their quotes and escapes for parseValue / parseList.
QStringList splitCells(const QString& line);

// Splits at white space outside quotes (layout lines, list cells); raw tokens as above.
QStringList splitWords(const QString& text);

// One value from a raw cell or token.
CellValue parseValue(const QString& raw);

// The values of a list cell: white-space separated values.
std::vector<CellValue> parseList(const QString& raw);

// True for a line that holds nothing to read: blank, or a comment starting with '#'.
bool isBlankOrComment(const QString& line);

// The lines of a UTF-8 text file; a BOM and CR line ends are dropped.
QStringList readSourceLines(const QString& path);

} // namespace mkdb
