#pragma once
// The save question of a window whose changes are not saved yet: a sheet window, the display
// settings, the link settings. Every such window asks it here, so all of them answer their keys
// alike.

#include <cstdint>

inline constexpr std::int16_t kSaveQuestion = 2010;
inline constexpr std::int16_t kSaveQuestionTitle = 2011;

// Yes saves, No discards the changes, Cancel leaves the window, its changes and the place the
// technician was as they were. Escape and the question's close box answer Cancel, never No;
// Return takes Yes, which loses nothing. Returns a dialogs::Answer.
int AskSaveQuestion();
