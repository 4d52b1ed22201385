/*
 * Carries values between callers and the SQLite columns that stand for Jet fields. On the way in,
 * assign picks a converter by field type and yields the value to store, or throws; on the way out,
 * fromStorage restores the type without any range check. On the schema side, columnSql builds a
 * column from declaredType and sqlLiteral, while readDeclaredType and parseDefault turn such texts
 * back into parts of a FieldDef. No state is kept between calls.
 */
#include "fields.h"

#include "numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace db::fields {

namespace {

struct TypeName {
    const char* name;
    FieldType type;
    bool autoIncrement;
};

// Jet's type names and synonyms; the first entry of each type is the one we write.
constexpr TypeName kTypeNames[] = {
    {"BIT", FieldType::Boolean, false},      {"BOOLEAN", FieldType::Boolean, false},
    {"LOGICAL", FieldType::Boolean, false},  {"YESNO", FieldType::Boolean, false},
    {"BYTE", FieldType::Byte, false},        {"TINYINT", FieldType::Byte, false},
    {"INTEGER1", FieldType::Byte, false},    {"SHORT", FieldType::Integer, false},
    {"INTEGER", FieldType::Integer, false},  {"SMALLINT", FieldType::Integer, false},
    {"INTEGER2", FieldType::Integer, false}, {"LONG", FieldType::Long, false},
    {"INT", FieldType::Long, false},         {"INTEGER4", FieldType::Long, false},
    {"COUNTER", FieldType::Long, true},      {"AUTOINCREMENT", FieldType::Long, true},
    {"SINGLE", FieldType::Single, false},    {"REAL", FieldType::Single, false},
    {"FLOAT4", FieldType::Single, false},    {"IEEESINGLE", FieldType::Single, false},
    {"DOUBLE", FieldType::Double, false},    {"FLOAT", FieldType::Double, false},
    {"FLOAT8", FieldType::Double, false},    {"IEEEDOUBLE", FieldType::Double, false},
    {"NUMBER", FieldType::Double, false},    {"NUMERIC", FieldType::Double, false},
    {"TEXT", FieldType::Text, false},        {"CHAR", FieldType::Text, false},
    {"VARCHAR", FieldType::Text, false},     {"ALPHANUMERIC", FieldType::Text, false},
    {"STRING", FieldType::Text, false},      {"LONGTEXT", FieldType::Memo, false},
    {"MEMO", FieldType::Memo, false},        {"NOTE", FieldType::Memo, false},
    {"LONGCHAR", FieldType::Memo, false},
};

[[noreturn]] void mismatch(const Value& v)
{
    throw Error(kErrTypeMismatch, QStringLiteral("Type mismatch: '%1' is not a number.").arg(v.toText()));
}

// The number in v: numeric texts convert, other texts are a type mismatch.
Value numeric(const Value& v)
{
    if (v.isNumber())
        return v;
    const auto n = parseNumber(v.toText());
    if (!n)
        mismatch(v);
    return *n;
}

// Fits v into a whole-number field, both bounds included. An integer is compared as it is, with no
// detour through double that could lose digits. A double is rounded half to even first, so for a
// Byte 254.5 becomes 254, but 255.5 becomes 256 and overflows.
Value wholeInRange(const Value& v, std::int64_t lo, std::int64_t hi)
{
    const Value n = numeric(v);
    if (n.isInteger()) {
        const std::int64_t i = n.toLong();
        if (i < lo || i > hi)
            throw Error(kErrOverflow, QStringLiteral("Overflow: %1.").arg(i));
        return Value(i);
    }
    return Value(roundToRange(n.toDouble(), lo, hi));
}

// Checks the range only: the value keeps its double precision even for a Single. With the limits
// assign passes, 1e39 overflows a Single and fits a Double. The isfinite test is needed for NaN,
// which would pass the comparison with the limit.
Value realInRange(const Value& v, double limit)
{
    const double d = numeric(v).toDouble();
    if (!std::isfinite(d) || std::fabs(d) > limit)
        throw Error(kErrOverflow, QStringLiteral("Overflow: %1.").arg(d));
    return Value(d);
}

Value boolean(const Value& v)
{
    // The words must be tried before numeric, which would reject them as a type mismatch. Any
    // other text has to be a number: "-1" is true, "0" is false, "yes" raises kErrTypeMismatch.
    if (v.isText()) {
        const QString t = v.toText().trimmed();
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return Value(true);
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return Value(false);
    }
    return Value(numeric(v).toDouble() != 0);
}

}  // namespace

QString declaredType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("BIT");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Integer: return QStringLiteral("SHORT");
    case FieldType::Long: return f.autoIncrement ? QStringLiteral("COUNTER") : QStringLiteral("LONG");
    case FieldType::Single: return QStringLiteral("SINGLE");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Text:
        return QStringLiteral("TEXT(%1)").arg(f.size > 0 ? f.size : kDefaultTextSize);
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
    }
    return QString();
}

// f is changed only when the name is known. The size in parentheses counts for Text alone:
// "varchar(50)" gives Text with size 50, "TEXT" gives 255, and "DOUBLE(8)" gives size 0.
bool readDeclaredType(const QString& declared, FieldDef& f)
{
    QString base = declared.trimmed().toUpper();
    int size = 0;
    const qsizetype open = base.indexOf(u'(');
    if (open >= 0) {
        size = base.mid(open + 1, base.indexOf(u')', open) - open - 1).trimmed().toInt();
        base = base.left(open).trimmed();
    }
    for (const TypeName& t : kTypeNames) {
        if (base == QLatin1String(t.name)) {
            f.type = t.type;
            f.autoIncrement = t.autoIncrement;
            f.size = t.type == FieldType::Text ? (size > 0 ? size : kDefaultTextSize) : 0;
            return true;
        }
    }
    return false;
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString columnSql(const FieldDef& f)
{
    QString sql = quoteIdent(f.name) + u' ' + declaredType(f);
    // Jet compares and indexes texts without regard to case.
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        sql += QStringLiteral(" COLLATE NOCASE");
    if (f.required)
        sql += QStringLiteral(" NOT NULL");
    // The default goes through assign so that the literal has the column's type: the text "12" on
    // a Long field is written as 12 rather than '12'. A default the field cannot take throws here.
    if (!f.defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + sqlLiteral(assign(f, f.defaultValue));
    return sql;
}

Value assign(const FieldDef& f, const Value& v)
{
    // Null is let through even for a required field; the NOT NULL written by columnSql is what
    // refuses it.
    if (v.isNull())
        return v;
    switch (f.type) {
    case FieldType::Boolean: return boolean(v);
    case FieldType::Byte: return wholeInRange(v, 0, 255);
    case FieldType::Integer: return wholeInRange(v, INT16_MIN, INT16_MAX);
    case FieldType::Long: return wholeInRange(v, INT32_MIN, INT32_MAX);
    case FieldType::Single: return realInRange(v, FLT_MAX);
    case FieldType::Double: return realInRange(v, DBL_MAX);
    case FieldType::Text: {
        const QString text = v.toText();
        const int size = f.size > 0 ? f.size : kDefaultTextSize;
        // Length is counted in UTF-16 units, and an overlong text is refused rather than cut.
        if (text.size() > size)
            throw Error(kErrFieldTooSmall,
                        QStringLiteral("The field '%1' is too small to accept the amount of data (%2 > %3).")
                            .arg(f.name).arg(text.size()).arg(size));
        return Value(text);
    }
    case FieldType::Memo: return Value(v.toText());
    }
    return v;
}

Value fromStorage(const FieldDef& f, const Value& stored)
{
    if (stored.isNull())
        return stored;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return stored.isText() ? stored : Value(stored.toText());
    case FieldType::Boolean:
        return stored.isNumber() ? Value(stored.toDouble() != 0) : stored;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        // A whole double becomes an integer, 3.0 giving 3, while 3.5 is returned as it was stored.
        if (stored.isDouble() && std::trunc(stored.toDouble()) == stored.toDouble())
            return Value(stored.toLong());
        return stored;
    case FieldType::Single:
    case FieldType::Double:
        return stored.isInteger() ? Value(stored.toDouble()) : stored;
    }
    return stored;
}

QString sqlLiteral(const Value& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.isText())
        return quote(v.toText());
    if (v.isInteger())
        return QString::number(v.toLong());
    // Seventeen significant digits are enough to read the same double back. A whole value such as
    // 3.0 prints as 3, which fromStorage makes a double again for a Double field.
    return QString::number(v.toDouble(), 'g', 17);
}

Value parseDefault(const QString& sqlText, const FieldDef& f)
{
    const QString t = sqlText.trimmed();
    if (t.isEmpty() || t.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
        return Value();
    Value raw;
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\'')) {
        raw = Value(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    } else if (const auto n = parseNumber(t)) {
        raw = *n;
    } else {
        raw = Value(t);
    }
    try {
        return assign(f, raw);
    } catch (const Error&) {
        // A default that does not fit the field is kept as read, so an odd default does not make
        // this function throw.
        return raw;
    }
}

}  // namespace db::fields
