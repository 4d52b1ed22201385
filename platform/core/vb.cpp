/*
 * Reads numbers from text, narrows them to integer types and cuts or searches strings the way
 * Visual Basic does. Val drops the blanks and then tries three readers in turn: plain whole
 * numbers, "&H"/"&O" digits, and decimals with an exponent. The conversions from text first pass
 * IsNumeric, then Val, and the integer ones end in the rounding and range check of toIntegral. No
 * state is kept between calls, and failures leave as Error exceptions.
 */
#include "core/vb.h"

#include <cmath>
#include <limits>
#include <optional>

namespace vb {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Gives -1 both for a character that is no digit and for a digit too large for the base: '9' in
// base 8 has the value 9 and is refused.
int digitValue(QChar c, int base)
{
    int value = -1;
    if (isDigit(c))
        value = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c.unicode() - u'A' + 10;
    return value < base ? value : -1;
}

// "&H" or "&O" at `pos`: the base, else 0.
int radixPrefix(const QString& text, qsizetype pos)
{
    // A lone "&" is no prefix, but "&H" without digits still gives 16, so callers must deal with
    // an empty run of digits.
    if (pos + 1 >= text.size() || text.at(pos) != u'&')
        return 0;
    const QChar letter = text.at(pos + 1).toUpper();
    return letter == u'H' ? 16 : letter == u'O' ? 8 : 0;
}

// Reads digits of `base` from `pos`; the count read, the value in `value`.
int readRadixDigits(const QString& text, qsizetype pos, int base, quint64& value)
{
    int count = 0;
    value = 0;
    for (; pos < text.size() && digitValue(text.at(pos), base) >= 0; ++pos, ++count) {
        value = value * quint64(base) + quint64(digitValue(text.at(pos), base));
        // Checked after each digit, so the value is below 2^32 before the next multiplication and
        // the 64-bit arithmetic cannot wrap.
        if (value > 0xFFFFFFFFu)
            throw Error(Error::Overflow, QStringLiteral("Overflow in ") + text);
    }
    return count;
}

// The size of the value, not the number of digits, chooses the width whose sign bit counts: FFFF
// gives -1, 10000 gives 65536, and FFFFFFFF gives -1 again.
double radixValue(quint64 value)
{
    if (value <= 0xFFFFu)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

// Length of the decimal number (sign, digits, point, exponent) at the start of `text`,
// 0 when there is none.
qsizetype decimalNumberLength(const QString& text)
{
    qsizetype pos = 0;
    auto digitsFrom = [&text](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && isDigit(text.at(end)))
            ++end;
        return end - from;
    };
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-'))
        ++pos;
    qsizetype mantissaDigits = digitsFrom(pos);
    pos += mantissaDigits;
    if (pos < text.size() && text.at(pos) == u'.') {
        const qsizetype fraction = digitsFrom(pos + 1);
        mantissaDigits += fraction;
        pos += 1 + fraction;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" are no number.
    if (mantissaDigits == 0)
        return 0;
    if (pos < text.size() && QStringLiteral("EeDd").contains(text.at(pos))) {
        qsizetype exponentPos = pos + 1;
        if (exponentPos < text.size() && (text.at(exponentPos) == u'+' || text.at(exponentPos) == u'-'))
            ++exponentPos;
        // The exponent belongs to the number only when it has digits: "12E+3" has length 5, but
        // "12E+" ends after the 12.
        const qsizetype exponentDigits = digitsFrom(exponentPos);
        if (exponentDigits > 0)
            pos = exponentPos + exponentDigits;
    }
    return pos;
}

// A text of digits alone (a sign allowed) is read without a conversion through text: cells
// and fields holding port and code numbers are read this way row after row. Fifteen digits
// convert exactly either way.
std::optional<double> wholeNumberValue(const QString& text)
{
    constexpr qsizetype kExactDigits = 15;
    const bool hasSign = !text.isEmpty() && (text.front() == u'+' || text.front() == u'-');
    const qsizetype first = hasSign ? 1 : 0;
    // An empty text or a lone sign goes on to the other readers, as does a longer number. Past
    // this check the text has at least one character, which front() below relies on.
    if (text.size() == first || text.size() - first > kExactDigits)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype pos = first; pos < text.size(); ++pos) {
        if (!isDigit(text.at(pos)))
            return std::nullopt;
        value = value * 10 + (text.at(pos).unicode() - u'0');
    }
    return text.front() == u'-' ? -double(value) : double(value);
}

double decimalValue(const QString& number)
{
    QString normalised = number;
    normalised.replace(u'D', u'E').replace(u'd', u'E');
    if (normalised.endsWith(u'.'))
        normalised.chop(1);
    const double value = normalised.toDouble();
    if (!std::isfinite(value))
        throw Error(Error::Overflow, QStringLiteral("Overflow in ") + number);
    return value;
}

QString trimmed(const QString& text, bool left, bool right)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (left && begin < end && text.at(begin) == u' ')
        ++begin;
    while (right && end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Only an exact half is decided here: 2.5 has the even floor 2 and stays 2, 3.5 goes up to 4, and
// -2.5 has the odd floor -3 and becomes -2.
double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction != 0.5)
        return std::round(value);
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

template <typename T>
T toIntegral(double value, const char* function)
{
    // Rounding comes before the range check, so for qint16 32767.4 still fits while 32767.5
    // becomes 32768 and overflows. The negated condition also catches NaN, which fails both
    // comparisons.
    const double rounded = roundHalfEven(value);
    if (!(rounded >= double(std::numeric_limits<T>::min()) && rounded <= double(std::numeric_limits<T>::max())))
        throw Error(Error::Overflow, QStringLiteral("Overflow in %1(%2)").arg(QLatin1String(function)).arg(value));
    return T(rounded);
}

void requireNonNegative(int value, const char* function)
{
    if (value < 0)
        throw Error(Error::InvalidCall, QStringLiteral("Invalid procedure call: %1").arg(QLatin1String(function)));
}

} // namespace

Error::Error(int number, const QString& message) : std::runtime_error(message.toStdString()), number(number) {}

double Val(const QString& text)
{
    QString compact;
    for (QChar c : text) {
        if (!isBlank(c))
            compact += c;
    }
    if (const std::optional<double> whole = wholeNumberValue(compact))
        return *whole;
    if (const int base = radixPrefix(compact, 0)) {
        quint64 value = 0;
        // The count is not needed: reading stops at the first foreign character, so "&H1FZ" gives
        // 31 and "&H" alone gives 0.
        readRadixDigits(compact, 2, base, value);
        return radixValue(value);
    }
    const qsizetype length = decimalNumberLength(compact);
    return length == 0 ? 0.0 : decimalValue(compact.left(length));
}

QString Trim(const QString& text) { return trimmed(text, true, true); }
QString LTrim(const QString& text) { return trimmed(text, true, false); }
QString RTrim(const QString& text) { return trimmed(text, false, true); }

// Stricter than Val, since only outer blanks are dropped and the whole rest must be used up: "1 2"
// is not numeric although Val reads 12.
bool IsNumeric(const QString& text)
{
    const QString number = trimmedBlanks(text);
    if (number.isEmpty())
        return false;
    if (const int base = radixPrefix(number, 0)) {
        quint64 value = 0;
        try {
            return readRadixDigits(number, 2, base, value) == number.size() - 2 && number.size() > 2;
        } catch (const Error&) {
            // Too many hex or octal digits count as not numeric, so CDbl raises TypeMismatch for
            // them; a decimal such as "1E999" passes here and raises Overflow in Val.
            return false;
        }
    }
    return decimalNumberLength(number) == number.size();
}

qint16 CInt(double value) { return toIntegral<qint16>(value, "CInt"); }
qint32 CLng(double value) { return toIntegral<qint32>(value, "CLng"); }
quint8 CByte(double value) { return toIntegral<quint8>(value, "CByte"); }

double CDbl(const QString& text)
{
    if (!IsNumeric(text))
        throw Error(Error::TypeMismatch, QStringLiteral("Type mismatch: \"%1\"").arg(text));
    return Val(text);
}

qint16 CInt(const QString& text) { return CInt(CDbl(text)); }
qint32 CLng(const QString& text) { return CLng(CDbl(text)); }
quint8 CByte(const QString& text) { return CByte(CDbl(text)); }

// A cut never splits a character written as a surrogate pair (an emoji): half of one
// would be stored as '?'. The whole character is left out instead.
QString Left(const QString& text, int length)
{
    requireNonNegative(length, "Left");
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
        --length;
    return text.left(length);
}

QString Right(const QString& text, int length)
{
    requireNonNegative(length, "Right");
    // The index of the first unit kept. If it is the second half of a pair, the cut moves one unit
    // right, so two units of an emoji followed by "a" give just "a".
    const qsizetype from = text.size() - length;
    if (from > 0 && length > 0 && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
        --length;
    return text.right(length);
}

QString Mid(const QString& text, int start, int length)
{
    // The 1-based start is passed less one, so a start of 0 becomes -1 and raises InvalidCall.
    requireNonNegative(start - 1, "Mid");
    if (length != -1)
        requireNonNegative(length, "Mid");
    if (start > text.size())
        return QString();
    return length == -1 ? text.mid(start - 1) : text.mid(start - 1, length);
}

int InStr(int start, const QString& text, const QString& sought)
{
    requireNonNegative(start - 1, "InStr");
    // Tested before the empty `sought`, so an empty text gives 0 even when nothing is sought.
    if (start > text.size())
        return 0;
    if (sought.isEmpty())
        return start;
    // indexOf counts from 0 and gives -1 when nothing is found; adding one turns that into 0 and a
    // hit into its 1-based position.
    return int(text.indexOf(sought, start - 1)) + 1;
}

int InStr(const QString& text, const QString& sought)
{
    return InStr(1, text, sought);
}

QString Hex(qint64 value)
{
    // A negative value is cut to the narrowest width that holds it: -1 gives FFFF and -32769 gives
    // FFFF7FFF. Below the 32-bit range all 64 bits stay, which gives 16 digits.
    quint64 bits = quint64(value);
    if (value < 0 && value >= std::numeric_limits<qint16>::min())
        bits = quint16(value);
    else if (value < 0 && value >= std::numeric_limits<qint32>::min())
        bits = quint32(value);
    return QString::number(bits, 16).toUpper();
}

} // namespace vb
