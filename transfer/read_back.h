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

// Whether the system's reply `held` to a read of msgId holds what an upload of msgId sends,
// `sent` (the table as the upload encodes it): the records of the message's map, in any order;
// of a table an upload carries in part, each record sent among the system's. The one comparison
// of an upload with what the system gives back: the read-back's and the verification's.
bool SystemHoldsUpload(std::int16_t msgId, std::span<const std::uint8_t> sent, std::span<const std::uint8_t> held);

// Reads the table of msgId back from the system and compares it with the upload buffer (the
// table as sent; of a table uploaded in part, only the records sent). A read the system refused
// or asked again for goes again, as many times as a request tries; one unanswered or ended with
// the session does not. Tells nothing: the upload tells what it found.
ReadBackResult ReadTableBack(std::int16_t msgId);
