#pragma once
// What the system holds of a table after an upload whose answers did not pair with its
// messages: the table read back with a download's request into a copy of its own (never over
// the technician's rows) and compared, record by record in the verification's order, with the
// rows that were sent.

#include <cstdint>

enum class ReadBack {
    Same,        // the system holds what was sent
    Different,   // it holds something else
    NotRead,     // the request did not go through: what it holds is not known
};

struct ReadBackResult {
    ReadBack found;
    std::uint8_t state;   // the request's outcome (a link state)
};

// Reads the table of msgId back from the system and compares it with the work database's.
// Tells nothing: the upload tells what it found.
ReadBackResult ReadTableBack(std::int16_t msgId);
