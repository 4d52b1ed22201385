/*
 * Converts a value that may be Null, an integer, a double or text to the type a caller asks for.
 * Each conversion refuses Null first and then looks at the stored type. The numeric ones send text
 * through parseNumber, whose result is always an integer or a double, so the second conversion
 * they then call cannot come back to text. Failures leave as Error, with the number kept beside
 * the message.
 */
#include "numbers.h"

#include <cmath>
#include <limits>

namespace db {

Error::Error(int number, const QString& message)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(message).toStdString()),
      number_(number)
{
}

namespace {

[[noreturn]] void typeMismatch(const QString& text)
{
    throw Error(kErrTypeMismatch, QStringLiteral("Type mismatch: '%1' is not a number.").arg(text));
}

[[noreturn]] void invalidUseOfNull()
{
    throw Error(kErrInvalidUseOfNull, QStringLiteral("Invalid use of Null."));
}

bool isDigit(QChar c)
{
    // Only ASCII digits count; QChar::isDigit would also accept digits of other scripts.
    return c >= u'0' && c <= u'9';
}

// Length of a run of digits starting at i.
qsizetype digitRun(const QString& s, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < s.size() && isDigit(s[i + n]))
        ++n;
    return n;
}

Value numberOrMismatch(const QString& text)
{
    const auto n = parseNumber(text);
    if (!n)
        typeMismatch(text);
    return *n;
}

}  // namespace

std::optional<Value> parseNumber(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const qsizetype intDigits = digitRun(s, i);
    i += intDigits;
    qsizetype fracDigits = 0;
    bool integral = true;
    if (i < s.size() && s[i] == u'.') {
        integral = false;
        fracDigits = digitRun(s, ++i);
        i += fracDigits;
    }
    // A sign or a point needs a digit with it: "-" and "." fail here, ".5" goes on.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        integral = false;
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        const qsizetype expDigits = digitRun(s, i);
        if (expDigits == 0)
            return std::nullopt;
        i += expDigits;
    }
    // Trailing text such as "12abc" fails as a whole instead of giving 12.
    if (i != s.size())
        return std::nullopt;
    bool ok = false;
    if (integral) {
        const qlonglong v = s.toLongLong(&ok);
        if (ok)
            return Value(std::int64_t(v));
    }
    // Whole numbers too large for 64 bits end up here as well: 9223372036854775808 becomes a
    // double.
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return Value(d);
}

std::int64_t roundToRange(double v, std::int64_t lo, std::int64_t hi)
{
    const double r = std::nearbyint(v);  // the default rounding mode rounds half to even
    // The range is tested after rounding: with hi at 32767, 32767.4 gives 32767 and 32767.5
    // throws.
    if (!std::isfinite(r) || r < double(lo) || r > double(hi))
        throw Error(kErrOverflow, QStringLiteral("Overflow: %1.").arg(v));
    return std::int64_t(r);
}

std::int64_t Value::toLong() const
{
    if (isNull())
        invalidUseOfNull();
    if (isInteger())
        return std::get<std::int64_t>(v_);
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    if (isDouble())
        return roundToRange(std::get<double>(v_), lo, hi);
    // Text becomes a number first, so "2.5" gives 2 and "3.5" gives 4.
    return numberOrMismatch(std::get<QString>(v_)).toLong();
}

double Value::toDouble() const
{
    if (isNull())
        invalidUseOfNull();
    if (isInteger())
        return double(std::get<std::int64_t>(v_));
    if (isDouble())
        return std::get<double>(v_);
    return numberOrMismatch(std::get<QString>(v_)).toDouble();
}

QString Value::toText() const
{
    if (isNull())
        invalidUseOfNull();
    if (isInteger())
        return QString::number(std::get<std::int64_t>(v_));
    if (isDouble()) {
        const double d = std::get<double>(v_);
        // Covers negative zero too, which would otherwise show a minus sign.
        if (d == 0)
            return QStringLiteral("0");
        // VB shows doubles with up to 15 significant digits and a capital exponent mark.
        return QString::number(d, 'g', 15).toUpper();
    }
    return std::get<QString>(v_);
}

bool Value::toBool() const
{
    if (isNull())
        invalidUseOfNull();
    if (isText()) {
        const QString t = std::get<QString>(v_).trimmed();
        // The two words are tried before the number, so " true " works, "0" is false and other
        // words throw a type mismatch.
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}

QString quote(const QString& text)
{
    QString quoted = text;
    // O'Brien becomes 'O''Brien', so the inner quote does not end the literal.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

}  // namespace db
