#pragma once
// What the system holds of a table after an upload whose answers did not pair with its
// messages: the table read back with a download's request and its bytes compared with those
// that were sent. The reply is not stored: the technician's rows stay as they are.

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

// Reads the table of msgId back from the system and compares it with the upload buffer (the
// table as sent; of a table uploaded in part, only the records sent). Tells nothing: the upload
// tells what it found.
ReadBackResult ReadTableBack(std::int16_t msgId);
