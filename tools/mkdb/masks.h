#pragma once
// The three applicability masks of a definition row: which countries, which systems
// and which configuration versions the row serves.

#include <QString>

namespace mkdb {

enum class MaskKind { None, Country, System, Version };

// Field sizes of the mask columns.
inline constexpr int kCountryMaskSize = 64;
inline constexpr int kSystemMaskSize = 64;
inline constexpr int kVersionRangeSize = 10;

// The value a row gets when its file leaves the mask out: every country,
// system 39 alone, versions 100 to 175.
QString defaultMask(MaskKind kind);

// Empty when the written mask is well formed; otherwise what is wrong with it.
QString maskFault(MaskKind kind, const QString& mask);

} // namespace mkdb
