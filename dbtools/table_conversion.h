#pragma once
// The conversion of one MMC's table from a file of the older system family into a new
// configuration database, and the state it works with: both databases, the map of the old
// port numbers onto this system's and the cards of the source's slots.

#include "db/db.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

// One block of ports: the old port old_first + k is the new port new_first + k for every k
// below the old count; the new ports from the old count up to the new count are new.
struct TPortBlock {
    std::int16_t OldCount = 0;
    std::int16_t NewCount = 0;
    std::int16_t OldFirstPort = 0;
    std::int16_t NewFirstPort = 0;
    std::uint8_t DeviceCode = 255;   // given to a port row made for the block; 255 none
};

inline constexpr int kPortBlockRows = 15;
inline constexpr int kSlotBlocks = 0;     // group 0: the station ports of slots 0 to 9
inline constexpr int kNumberBlocks = 1;   // group 1: the further numbered port ranges
using TPortBlockTable = std::array<std::array<TPortBlock, kPortBlockRows>, 2>;

inline constexpr int kSourceSlots = 10;   // slots 0 to 9 of cabinet 0
inline constexpr std::uint8_t kNoCard = 255;

// What the table conversion of one MMC reads: the source (only read), the target, the port
// blocks, and the card id of each source slot (255 none; slot 2 holds the chosen new card).
struct TConversionState {
    std::shared_ptr<db::Database> Source;
    std::shared_ptr<db::Database> Target;
    TPortBlockTable PortBlocks{};
    std::array<std::uint8_t, kSourceSlots> SlotCards{};
    // Where the records left out for want of a port number are counted by MMC; none when null.
    std::map<std::int16_t, int>* RowsWithoutPort = nullptr;
};

// Whether the source record lacks the port number its table is keyed by (a port_no field
// holding Null). Such a record is left out of the target and counted in the state's report:
// copied, it would stand in the port tables as a port of no number.
bool LacksPortNumber(const TConversionState& state, std::int16_t mmc, const db::Recordset& source);

// Converts the table of `mmc` from the source into the target: a copy by position or a
// field map, the completion of the port tables and the renumbering of the ports, all in one
// transaction. It traps its own failures: false when the MMC could not be converted, and
// the target table then holds what it held before.
bool ConvertMmcTable(const TConversionState& state, std::int16_t mmc);

// The MMCs whose record layout changed: the source's records mapped field by field into the
// target (822 built from the converted dial number plan), then the ports renumbered.
// Raises on the first failing operation.
void ConvertMmcData(const TConversionState& state, std::int16_t mmc);
bool IsFieldMappedMmc(std::int16_t mmc);

// Rewrites the port numbers of the target table of `mmc` into this system's numbering by
// the first applicable conv_db row, removes the ports whose card is gone and turns 32767
// into -32768. Without an applicable row the table stays as it is. Raises on the first
// failing operation.
void RenumberPortFields(const TConversionState& state, std::int16_t mmc);
