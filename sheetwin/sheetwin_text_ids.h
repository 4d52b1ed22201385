/*
 * Gives names to the numeric text ids that the sheet window code passes to LoadTitleString, so
 * that messages, titles and hints come from the table instead of the source. Some ids are whole
 * texts, some are pieces joined around a value, and some are the base of a numbered run. The
 * numbers are keys into stored data: changing one here selects another text without any compile
 * error.
 */
#pragma once
// Text ids of lang_table that the sheet window shows.

#include <cstdint>

namespace sheetwin_text {

// Only the first of twelve consecutive ids has a name, so the run must stay unbroken and in order.
inline constexpr std::int16_t kFirstToolTip = 170;      // 170-181: tool tips of the toolbar
inline constexpr std::int16_t kFindCaption = 300;       // also the Search button
inline constexpr std::int16_t kFindColumn = 301;
inline constexpr std::int16_t kFindText = 302;
// Hint lines above the grid.
inline constexpr std::int16_t kKeyFeatureListHint = 9970;
inline constexpr std::int16_t kDndHint = 9971;
inline constexpr std::int16_t kForwardHint = 9972;
inline constexpr std::int16_t kProgrammedMessageHint = 9973;
inline constexpr std::int16_t kGroupRingBackHint = 9974;
inline constexpr std::int16_t kSignalGatewayDigitsHint = 9992;
// One text serves a whole group of MMCs, which HintLineOf gathers by spans and a list.
inline constexpr std::int16_t kIpAddressDigitsHint = 9993;
inline constexpr std::int16_t kKeyRefused = 2006;
// Shown when the text typed into the group selector equals none of its entries; an empty text
// brings no message.
inline constexpr std::int16_t kNoSuchEntry = 2012;
inline constexpr std::int16_t kNotFoundTitle = 2013;
inline constexpr std::int16_t kListEndPrefix = 2016;    // "MMC" before the number at either end
inline constexpr std::int16_t kFirstMmc = 2017;
inline constexpr std::int16_t kFirstMmcTitle = 2018;
inline constexpr std::int16_t kLastMmc = 2019;
inline constexpr std::int16_t kLastMmcTitle = 2020;
inline constexpr std::int16_t kInputTitle = 2024;
// The pieces carry no spaces of their own for the caller to rely on: chooseValue606 adds them
// around the numbers. With 240 already used of 250, it joins 2025, " 0 ", 2026, " 10" and 2027.
inline constexpr std::int16_t kRangeFrom = 2025;        // range message: 2025 low 2026 high 2027
inline constexpr std::int16_t kRangeTo = 2026;
inline constexpr std::int16_t kRangeEnd = 2027;
inline constexpr std::int16_t kRangeTitle = 2028;
// The MMC 709 selector hands this over as the message for a system without the requested MMC.
inline constexpr std::int16_t kNoData = 2247;
inline constexpr std::int16_t kSearchOn = 2251;
inline constexpr std::int16_t kValueMissing = 2306;
inline constexpr std::int16_t kTooManyWindows = 2320;
inline constexpr std::int16_t kTooManyWindowsTitle = 2321;
inline constexpr std::int16_t kNoOption5 = 2322;
inline constexpr std::int16_t kNoOption5More = 2323;
inline constexpr std::int16_t kValueMissingMore = 2324;
inline constexpr std::int16_t kAskValue237 = 2362;
inline constexpr std::int16_t kAskValue237Title = 2363;
inline constexpr std::int16_t kNotWithWbs2 = 2409;
inline constexpr std::int16_t kNotWithOption39 = 2411;
// The base itself is no group's title: group 3 is 6001 + 3 = 6004.
inline constexpr std::int16_t kTreeGroupBase = 6001;    // 6002-6009: titles of tree groups 1-8
inline constexpr std::int16_t kProgressReading = 6020;
inline constexpr std::int16_t kProgressOpening = 6024;
inline constexpr std::int16_t kProgressReceiving = 6028;
inline constexpr std::int16_t kRepeatOneRow = 9323;
inline constexpr std::int16_t kRepeatAsk = 9324;
inline constexpr std::int16_t kRepeatAskTitle = 9325;
inline constexpr std::int16_t kTooManyOfItem = 9341;    // 9341 item 9342 limit "."
inline constexpr std::int16_t kTooManyOfItemMore = 9342;
inline constexpr std::int16_t kBudgetExceeded = 9343;

} // namespace sheetwin_text
