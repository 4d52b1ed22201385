#pragma once
// The link's own decoder for the login reply, used until the shell wires the transfer
// subsystem's decoder: the system information (message 254) into table 20000.

#include <cstdint>

// Replaces the record of table 20000 of gdbWork from the first byteCount bytes of
// gaReceiveData when msgId is the login reply; any other message is left alone.
void StoreSystemInformation(std::int16_t msgId, std::int32_t byteCount);
