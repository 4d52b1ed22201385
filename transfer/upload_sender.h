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

// Sends gaUploadData[0 .. gnUploadLength - 1] as the upload of msgId. Stops at the first
// message not acknowledged (after telling the user); the outcome stays in gnLinkState. After a
// serial line was silent longer than a step inside the table, the table goes again from its
// first message: a system that waited that long has dropped the messages it had.
void SendUploadMessages(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize);

// Sends one message and waits for its acknowledgement, up to LINK_TRIES times.
bool SendMessageAndWaitAck(const TLinkMessage& message);
