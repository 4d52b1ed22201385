#pragma once
// Number reading and rounding shared by the value conversions, field assignment and criteria.

#include "db/db.h"

#include <optional>

namespace db {

// A numeric text as VB reads it: blanks around, optional sign, digits, decimals, exponent.
// Integers stay exact; anything else becomes a double. std::nullopt when not numeric.
std::optional<Value> parseNumber(const QString& text);

// Banker's rounding as VB's CInt/CLng do; kErrOverflow when the result leaves [lo, hi].
std::int64_t roundToRange(double v, std::int64_t lo, std::int64_t hi);

}  // namespace db
