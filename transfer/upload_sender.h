#pragma once
// Upload of an encoded table: the byte image is cut into 80-byte messages of at most 72 data
// bytes, each sent and acknowledged before the next, with a pause after each.

#include "link/link_message.h"

#include <cstdint>
#include <vector>

// One upload message: its bytes of the image, the part counter it carries (SUB_NONE when
// whole records travel together) and whether it is the last.
struct UploadPart {
    int offset;
    int length;
    std::uint8_t subIndex;
    bool last;
};

// How an image of `length` bytes in records of recordSize bytes is cut: whole records per
// message when a record fits, else every record in parts of 72 bytes with a count-down counter
// (the last part of each record carries 0).
std::vector<UploadPart> PlanUploadMessages(int length, int recordSize);

// Sends gaUploadData[0 .. gnUploadLength - 1] as the upload of msgId, each message acknowledged
// before the next (UploadMachine decides what each answer means). A message the system refused
// or asked to retry goes again by itself, up to LINK_TRIES times. A message not acknowledged
// within the wait may have been taken (a last one stores the table), so once the line has been
// quiet for UPLOAD_SETTLE the table goes again from its first message, never that message
// alone; so too after a serial line was silent longer than a step inside the table, or when an
// answer outside any wait shows that the answers no longer pair with the messages. The table
// starts over at most LINK_TRIES - 1 times; the upload stops at the first message that cannot
// go (after telling the user). Returns the outcome (a link state).
std::uint8_t SendUploadMessages(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize);
