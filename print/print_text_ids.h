#pragma once
// Text ids of lang_table that the print window and the range selection show.

#include <cstdint>

namespace print_text {

inline constexpr std::int16_t kPrint = 25;            // menu title and its Print item
inline constexpr std::int16_t kCancel = 356;
inline constexpr std::int16_t kPrintCaption = 360;
inline constexpr std::int16_t kPageSetup = 362;
inline constexpr std::int16_t kSelectRange = 363;
inline constexpr std::int16_t kSelectCaption = 410;
inline constexpr std::int16_t kFirstSelectButton = 414;   // 414-419: Add All, Add, Delete All, Delete, OK, Cancel

} // namespace print_text
