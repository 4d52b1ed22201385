#pragma once
// The decoder of received messages: a reply's data bytes replace the records of the table
// that the message map names for the message.

#include <cstdint>

// Decodes gaReceiveData[0 .. byteCount - 1] into the table of msgId in gdbWork, as one
// transaction. A message without an applicable map row, or whose table the file lacks,
// changes nothing. False when the transaction could not begin or be committed (the file
// locked elsewhere, a full disk): the reply is not in the file. Reports nothing.
bool StoreReceivedMessageData(std::int16_t msgId, std::int32_t byteCount);

