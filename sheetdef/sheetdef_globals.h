#pragma once
// State owned by the definitions layer and shared with the sheets that use it.

#include <array>
#include <cstdint>

// One card slot of cabinet 0 while the card sheet (MMC 806) is in use.
struct TSlotInfo {
    std::uint8_t StoredCardId = 255;   // the card of table 806 when the slot table was loaded
    std::uint8_t CardId = 255;         // the card chosen on the sheet; written back by its save
    std::uint8_t CardPorts = 0;        // port count of the chosen card
    std::int16_t FirstPort = 0;        // first port number of the slot
    std::array<std::uint8_t, 30> PortDevice{};   // device type per port of the slot; 255 none
};

constexpr int kSlotCount = 10;
constexpr int kSlotPortCapacity = 30;

// First port numbers of slots 0 to 9 of cabinet 0; slot 9 ends at port 141.
constexpr std::array<std::int16_t, kSlotCount> kSlotFirstPorts{0, 18, 22, 32, 48, 64, 80, 88, 96, 112};

// The slot table of cabinet 0, index = slot number; loaded by PrepareSlotCardTable.
extern std::array<TSlotInfo, kSlotCount> gaSlots;
