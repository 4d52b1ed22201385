/*
 * Compares two cell texts under one sort setting. The setting picks the comparison: by rank and
 * then value, by leading number, or as text with or without regard to case. The result is worked
 * out in ascending order and negated for a descending setting; any other setting leaves early with
 * 0.
 */
#include "grid/sort_order.h"

#include "grid/grid_model.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace grid {

namespace {

// Succeeds only when the whole trimmed text is a number: "12" gives 12, "12 kg" gives nothing.
std::optional<double> wholeNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // "inf" and "nan" read as numbers to Qt, not to a user.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Takes 12.5 from "12.5kg" and 0 from "kg 12"; an exponent without digits is left out, so "1e"
// gives 1.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Empty texts, then numbers, then other texts: a total order even for mixed columns.
int compareGeneric(const QString& a, const QString& b)
{
    const auto rank = [](const QString& text, const std::optional<double>& number) {
        return text.trimmed().isEmpty() ? 0 : (number ? 1 : 2);
    };
    const std::optional<double> numberA = wholeNumber(a);
    const std::optional<double> numberB = wholeNumber(b);
    const int rankA = rank(a, numberA);
    const int rankB = rank(b, numberB);
    if (rankA != rankB)
        return rankA - rankB;
    // The ranks are equal here, so rank 1 means that both optionals hold a value.
    if (rankA == 1)
        return compareNumbers(*numberA, *numberB);
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

int CompareForSort(const QString& a, const QString& b, int order)
{
    int result = 0;
    switch (order) {
    case flexSortGenericAscending:
    case flexSortGenericDescending:
        result = compareGeneric(a, b);
        break;
    case flexSortNumericAscending:
    case flexSortNumericDescending:
        result = compareNumbers(leadingNumber(a), leadingNumber(b));
        break;
    case flexSortStringNoCaseAscending:
    case flexSortStringNoCaseDescending:
        result = a.compare(b, Qt::CaseInsensitive);
        break;
    case flexSortStringAscending:
    case flexSortStringDescending:
        result = a.compare(b, Qt::CaseSensitive);
        break;
    default:
        return 0;
    }
    // Relies on the descending settings having even values and the ascending ones odd.
    const bool descending = order % 2 == 0;
    return descending ? -result : result;
}

} // namespace grid
