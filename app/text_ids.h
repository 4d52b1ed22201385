#pragma once
// Text ids of lang_table that the shell adds for what the original program did not say.

#include <cstdint>

inline constexpr std::int16_t kTextHelpFileMissing = 9500;   // followed by the file's path
inline constexpr std::int16_t kTextHelpCaption = 9502;
inline constexpr std::int16_t kTextDamagedFile = 9700;       // File / Open of a file that is no sound database
inline constexpr std::int16_t kTextReadOnlyFile = 9851;
inline constexpr std::int16_t kTextReadOnlyFolder = 9801;   // followed by the folder's path
inline constexpr std::int16_t kTextTransferError = 9540;     // a bulk transfer stopped by an error
inline constexpr std::int16_t kTextTableNotRead = 9580;     // followed by the path of the file
