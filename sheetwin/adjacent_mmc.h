#pragma once
// Previous / Next sheet: opens the entry of the MMC item list before (command 11) or after
// (command 12) the sheet's MMC, after the save question for the active sheet. Off-line the
// entries of the on-line-only groups 6 and 8 are passed over. At either end of the list a
// message names the MMC and nothing opens.

#include <cstdint>

void GoToAdjacentMmc(std::uint8_t command, std::int16_t mmc);
