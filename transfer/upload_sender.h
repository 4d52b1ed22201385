#pragma once
// Upload of an encoded table: the byte image is cut into 80-byte messages of at most 72 data
// bytes, each sent and acknowledged before the next, with a pause after each.

#include "link/link_message.h"
#include "link/request_end.h"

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
// before the next (UploadMachine decides what each answer means): a refused message goes again
// at once, up to LINK_TRIES times; a message not acknowledged within its wait may have been
// taken, so the table goes again from its first message. Where an answer did not pair with its
// message, the table is read back and compared with what was sent; when the system holds
// something else, the table goes again once and is read back again (LINK_NOT_HELD when it still
// differs, LINK_NOT_KNOWN when it could not be read). Another PC's notice (also one answering the
// read-back) ends it at once. Tells the user what did not go through, the table named; where an
// end of the session left the outcome unknown, the end's one box names it, once the upload is
// over. Returns the outcome (a link state).
std::uint8_t SendUploadMessages(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize);

// The table of msgId as its upload sent it, in the upload buffer, answered by the system after
// that upload had gone through: read back and compared as SendUploadMessages does where answers
// did not pair. Where the system holds something else, the table goes again only when
// mayGoAgain; else LINK_NOT_HELD.
std::uint8_t CheckUploadByReadBack(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize, bool mayGoAgain);

// Tells how the upload of msgId ended (`outcome`, not LINK_OK), as an upload tells it alone. A save
// of several tables that stopped at its first names it in that box, and under it `notSentAfter`.
void TellUploadEnd(std::int16_t msgId, std::uint8_t outcome, const std::vector<TableLine>& notSentAfter = {});
