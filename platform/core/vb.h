#pragma once
// Value helpers with the semantics of the Visual Basic functions of the same names,
// for code that follows algorithms written against them. Texts are 1-based as in VB.

#include <QString>

#include <stdexcept>

namespace vb {

// A run-time error with its VB number.
struct Error : std::runtime_error {
    enum Number : int { InvalidCall = 5, Overflow = 6, TypeMismatch = 13 };
    Error(int number, const QString& message);
    int number;
};

// The leading number of the text. Blanks, tabs and line feeds are skipped anywhere; reading
// stops at the first character that cannot continue a number; no number gives 0.
// "&H1F" / "&O17" read hexadecimal / octal (up to FFFF as a 16-bit value, beyond as 32-bit).
// Raises Overflow for a number that no double (or, in hex, no 32-bit value) holds.
double Val(const QString& text);

// Strip spaces (only U+0020, not tabs).
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// Whether the text is a number: surrounding blanks, a sign, digits with an optional decimal
// point, an optional exponent (E or D), or "&H" / "&O" digits. "" is not numeric.
bool IsNumeric(const QString& text);

// Rounding half to even; a result outside the type raises Overflow.
qint16 CInt(double value);
qint32 CLng(double value);
quint8 CByte(double value);

// Numeric text as the number it spells; TypeMismatch when IsNumeric is false.
double CDbl(const QString& text);
qint16 CInt(const QString& text);
qint32 CLng(const QString& text);
quint8 CByte(const QString& text);

// Substrings. A negative length or a start below 1 raises InvalidCall; length -1 in Mid means
// "to the end"; lengths beyond the text are cut. Left and Right count UTF-16 units, as field
// sizes do, but leave out a character of two units that the cut would split.
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
QString Mid(const QString& text, int start, int length = -1);

// 1-based position of `sought` in `text` at or after `start`; 0 when absent or when start is
// beyond the text; start when `sought` is empty. Exact (binary) comparison.
int InStr(int start, const QString& text, const QString& sought);
int InStr(const QString& text, const QString& sought);

// Upper-case hexadecimal. Negative values in the 16-bit range give 4 digits and other
// negative 32-bit values 8 digits (two's complement), as VB does for Integer and Long.
QString Hex(qint64 value);

} // namespace vb
