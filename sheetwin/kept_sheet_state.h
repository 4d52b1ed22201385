#pragma once
// What the shared values of "the active sheet" hold for one sheet window: its modified and
// not-uploaded flags, the slot table of the card sheet, the pages of the key sheets and the
// column its rows sort by. A sheet keeps its own copy while another sheet holds the shared ones.

#include "sheetdef/sheetdef_globals.h"
#include "sheetdef/station_rows.h"

#include <array>
#include <cstdint>
#include <vector>

struct KeptSheetState {
    std::int16_t modified = 0;
    std::int16_t uploaded = -1;
    std::array<TSlotInfo, kSlotCount> slotTable{};
    std::vector<TKeyStation> keyStations;
    std::vector<TKeysetInfo> keysets;
    std::uint8_t sortColumn;

    KeptSheetState();
    // The shared values as they stand.
    static KeptSheetState ofActiveSheet();
    // The shared values made these.
    void makeShared() const;
};
