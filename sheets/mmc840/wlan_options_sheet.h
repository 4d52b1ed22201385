#pragma once
// MMC 845: the WLAN, SIP and WBS options, one page of items per entry of the group list.

#include <cstdint>

// Field 57 of record (0, 0) (the WBS-wide profile of row 30) as the page WLAN was last filled;
// its save copies a changed profile into the WBS records only when this was below 5.
extern std::uint8_t gnLoaded845Field57;

void FillDataOfMmc_845(std::int16_t mmc, std::int16_t index1, std::int16_t index2);
void SaveDataOfMmc_845(std::int16_t mmc, std::int16_t index1, std::int16_t index2);
