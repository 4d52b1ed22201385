#pragma once
// The message map db_info of the definitions database: the first row of a message id that
// applies to the country, system and configuration version in force.

#include "transfer/record_codec.h"

#include <cstdint>
#include <optional>

// nullopt when no row of the message applies (or the map cannot be read).
std::optional<MessageMap> FindMessageMap(std::int16_t msgId);
