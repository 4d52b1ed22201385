#pragma once
// The decoder of received messages: a reply's data bytes replace the records of the table
// that the message map names for the message.

#include <cstdint>

// Decodes gaReceiveData[0 .. byteCount - 1] into the table of msgId in gdbWork, as one
// transaction. A message without an applicable map row changes nothing. Reports nothing.
void StoreReceivedMessageData(std::int16_t msgId, std::int32_t byteCount);

