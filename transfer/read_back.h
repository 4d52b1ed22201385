#pragma once
// What the system holds of a table after an upload whose answers did not pair with its
// messages: the table read back with a download's request and its records compared with those
// that were sent. The reply is not stored: the technician's rows stay as they are.

#include <cstddef>
#include <cstdint>
#include <span>

enum class ReadBack {
    Same,        // the system holds what was sent
    Different,   // it holds something else
    NotRead,     // the request did not go through: what it holds is not known
};

struct ReadBackResult {
    ReadBack found;
    std::uint8_t state;   // the request's outcome (a link state)
};

// Whether the system's image `held` holds the image `sent`, both of records of recordSize bytes
// (0: an image is one record), in any order: the same records where the upload carried the whole
// table, each record sent among the system's where it carried a part (multiples counted).
bool HoldsRecords(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> held, std::size_t recordSize,
                  bool whole);

// Reads the table of msgId back from the system and compares it with the upload buffer (the
// table as sent; of a table uploaded in part, only the records sent). Tells nothing: the upload
// tells what it found.
ReadBackResult ReadTableBack(std::int16_t msgId);
