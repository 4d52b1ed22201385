#pragma once
// Text ids of lang_table that the print window, the range selection and the printouts show.

#include <cstdint>

namespace print_text {

inline constexpr std::int16_t kPrint = 25;            // menu title and its Print item
inline constexpr std::int16_t kCancel = 356;
inline constexpr std::int16_t kPrintCaption = 360;
inline constexpr std::int16_t kPageSetup = 362;
inline constexpr std::int16_t kSelectRange = 363;
inline constexpr std::int16_t kSelectCaption = 410;
inline constexpr std::int16_t kFirstSelectButton = 414;   // 414-419: Add All, Add, Delete All, Delete, OK, Cancel

// The printouts' own words: the page footer ("%d": the page number) and the labels that no
// sheet heading gives.
inline constexpr std::int16_t kPageFooter = 9593;
inline constexpr std::int16_t kFirstOn = 9594;
inline constexpr std::int16_t kFirstOff = 9595;
inline constexpr std::int16_t kSecondOn = 9596;
inline constexpr std::int16_t kSecondOff = 9597;
inline constexpr std::int16_t kFeature = 9598;
inline constexpr std::int16_t kSeconds = 9599;   // the unit, in brackets after the value

} // namespace print_text
