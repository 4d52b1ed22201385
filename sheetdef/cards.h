#pragma once
// Card definitions (card_define) and the slot table of cabinet 0.

#include "sheetdef/sheetdef_globals.h"

#include <QString>
#include <cstdint>

// The card id of an empty slot.
constexpr std::uint8_t kNoCard = 255;

// The trimmed name of the card's first applicable definition, with its port count and port
// device type in the outputs; the empty text (outputs unchanged) when there is none or its
// name is blank. Never raises.
QString GetCardName(std::uint8_t cardId, std::uint8_t& ports, std::uint8_t& deviceType);

// The card id of the first applicable definition named `name`, with its port count in
// `ports`; kNoCard (ports unchanged) for the empty text, the text for no card, an unknown
// name or a definition without a card id. Never raises.
std::uint8_t GetCardIdByName(const QString& name, std::uint8_t& ports);

// The device type of port `portIndex` (from 0) of the card; 255 for none. Six cards have
// fixed port kinds; the others give their defined device type to each of their ports.
// Never raises.
std::uint8_t GetCardPortKind(std::uint8_t cardId, std::int16_t portIndex);

// Completes tables 806 (a card record per slot of cabinet 0) and 8061 (a port record per
// port of the port ranges in slots) of gdbWork, in one transaction, and loads gaSlots from
// them. Only missing records and Null values are written; tables with none are only read.
// Stops silently at the first failure and rolls the completion back; the slots not yet
// reached keep what they held. A completed load is kept: the next call loads it again without
// reading the tables while the file, the definitions and the applicability settings stay.
void PrepareSlotCardTable();
