// What a received frame is, and which wait takes it as its answer: one reading for every reader.

#include "link/frame_reading.h"
#include "link/link_globals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the arguments in the order the cases read best and leaves the layout to
// BuildRequestMessage. The length defaults to 0, which suits frames that carry just a code.
TLinkMessage frameOf(std::int16_t id, std::uint8_t sub, std::uint16_t sequence, std::uint8_t code, std::uint8_t length = 0)
{
    TLinkMessage message;
    BuildRequestMessage(message, id, sub, std::int16_t(sequence), length, code);
    return message;
}

// The last two members have defaults, so a case names them where they matter. A result is compared
// for FrameKind::Result alone; the last flag is compared in every case, so leaving it out claims
// false.
struct ReadCase {
    const char* name;
    TLinkMessage message;
    bool serial;
    FrameKind kind;
    std::int16_t msgId;
    std::uint8_t result = 0;
    bool last = false;
};

TEST(ReadFrame, SaysOnceWhatAFrameIs)
{
    // The cases come in pairs that differ in one thing. Under message 254 the code CODE_OTHER_USER
    // decides before the sub-index does, so a notice under SUB_LOGOUT is not taken for a logout.
    // Code 0x03 is a short refusal on a serial line, read as CODE_RETRY, but plain data on the
    // LAN.
    const std::vector<ReadCase> cases = {
        {"another PC's notice", frameOf(MSG_SESSION, SUB_LOGIN, 1, CODE_OTHER_USER), false, FrameKind::OtherPcNotice, 254},
        {"a notice under sub-index 0 is a notice", frameOf(MSG_SESSION, SUB_LOGOUT, 1, CODE_OTHER_USER), true,
         FrameKind::OtherPcNotice, 254},
        {"the system's logout", frameOf(MSG_SESSION, SUB_LOGOUT, 1, CODE_LAST), false, FrameKind::SystemLogout, 254},
        {"a login's answer", frameOf(MSG_SESSION, SUB_LOGIN, 1, CODE_ACK, 10), true, FrameKind::LoginAnswer, 254},
        {"a login refused", frameOf(MSG_SESSION, SUB_LOGIN, 1, CODE_NOT_ACCEPTED), false, FrameKind::LoginAnswer, 254},
        {"message 254 of no kind", frameOf(MSG_SESSION, 2, 1, CODE_ACK), false, FrameKind::SessionOther, 254},
        {"an acknowledgement", frameOf(118, SUB_NONE, 1, CODE_ACK), false, FrameKind::Result, 118, CODE_ACK},
        {"a refusal of an id above 255", frameOf(300, SUB_NONE, 1, CODE_NOT_ACCEPTED), false, FrameKind::Result, 300,
         CODE_NOT_ACCEPTED},
        {"a serial short code", frameOf(102, SUB_NONE, 1, 0x03), true, FrameKind::Result, 102, CODE_RETRY},
        {"the same code on the LAN is data", frameOf(102, SUB_NONE, 1, 0x03), false, FrameKind::Data, 102},
        {"a data frame with more to come", frameOf(118, SUB_NONE, 2, CODE_MORE, 72), false, FrameKind::Data, 118},
        {"a reply's last frame", frameOf(118, SUB_NONE, 3, CODE_LAST, 4), true, FrameKind::Data, 118, 0, true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameRead frame = ReadFrame(c.message, c.serial);
        EXPECT_EQ(frame.kind, c.kind);
        EXPECT_EQ(frame.msgId, c.msgId);
        if (c.kind == FrameKind::Result)
            EXPECT_EQ(frame.result, c.result);
        EXPECT_EQ(frame.last, c.last);
    }
}

TEST(ReadFrame, ADataLengthBeyondTheMessageIsUnreadable)
{
    // Byte 6 of the header holds the data length. A message has 80 bytes, 8 of them header, so 72
    // is the largest length that fits. The byte is changed after building so that 73 is the one
    // thing wrong with the frame.
    TLinkMessage message = frameOf(118, SUB_NONE, 1, CODE_LAST, 72);
    message[6] = 73;
    EXPECT_EQ(ReadFrame(message, false).kind, FrameKind::Unreadable);
}

struct AnswerCase {
    const char* name;
    Awaited awaited;
    TLinkMessage message;
    bool serial;
    bool answer;
};

// Sets a read's wait to the point where some frames have come in. The next sequence number due is
// framesTaken + 1: after 1 frame, number 2 is taken and number 3 is not.
Awaited replyAfter(std::int16_t msgId, int framesTaken)
{
    Awaited awaited = Awaited::reply(msgId);
    awaited.framesTaken = framesTaken;
    return awaited;
}

TEST(IsAnswerTo, EachWaitTakesOnlyItsOwnAnswer)
{
    // A read takes a refusal while no data has come, but not an acknowledgement, which belongs to
    // an earlier upload. An upload takes either and no data. A serial frame numbered 0 passes
    // whatever the count, here after 5 frames, while the LAN holds to the sequence. Session
    // notices and logouts answer none of these waits.
    const std::vector<AnswerCase> cases = {
        {"a read's first data frame", Awaited::reply(118), frameOf(118, SUB_NONE, 1, CODE_MORE, 72), false, true},
        {"a read's next frame in sequence", replyAfter(118, 1), frameOf(118, SUB_NONE, 2, CODE_LAST, 8), false, true},
        {"a frame out of sequence", replyAfter(118, 1), frameOf(118, SUB_NONE, 3, CODE_LAST, 8), false, false},
        {"a serial frame numbered 0", replyAfter(118, 5), frameOf(118, SUB_NONE, 0, CODE_LAST, 8), true, true},
        {"the same on the LAN", replyAfter(118, 5), frameOf(118, SUB_NONE, 0, CODE_LAST, 8), false, false},
        {"another table's frame", Awaited::reply(118), frameOf(102, SUB_NONE, 1, CODE_LAST, 8), false, false},
        {"a refusal of the read", Awaited::reply(118), frameOf(118, SUB_NONE, 1, CODE_NOT_ACCEPTED), false, true},
        {"no such MMC", Awaited::reply(118), frameOf(118, SUB_NONE, 1, CODE_NO_SUCH_MMC), false, true},
        {"an upload's late acknowledgement is no reply", Awaited::reply(118), frameOf(118, SUB_NONE, 1, CODE_ACK), false,
         false},
        {"nor in its serial short form", Awaited::reply(118), frameOf(118, SUB_NONE, 1, 0x01), true, false},
        {"a refusal once data came is no reply", replyAfter(118, 1), frameOf(118, SUB_NONE, 2, CODE_NOT_ACCEPTED), false,
         false},
        {"a notice answers no read", Awaited::reply(118), frameOf(MSG_SESSION, SUB_LOGIN, 1, CODE_OTHER_USER), false,
         false},
        {"an upload's acknowledgement", Awaited::upload(118), frameOf(118, SUB_NONE, 1, CODE_ACK), false, true},
        {"an upload's refusal", Awaited::upload(118), frameOf(118, SUB_NONE, 1, CODE_NOT_ACCEPTED), true, true},
        {"another table's acknowledgement", Awaited::upload(118), frameOf(102, SUB_NONE, 1, CODE_ACK), false, false},
        {"a data frame is no upload's answer", Awaited::upload(118), frameOf(118, SUB_NONE, 1, CODE_LAST, 8), false,
         false},
        {"the login's answer", Awaited::login(), frameOf(MSG_SESSION, SUB_LOGIN, 1, CODE_ACK, 10), true, true},
        {"a notice in the login's wait is no answer", Awaited::login(), frameOf(MSG_SESSION, SUB_LOGIN, 1, CODE_OTHER_USER),
         true, false},
        {"the system's logout is no login's answer", Awaited::login(), frameOf(MSG_SESSION, SUB_LOGOUT, 1, CODE_LAST), true,
         false},
        {"a wait that awaits nothing", Awaited::nothing(), frameOf(118, SUB_NONE, 1, CODE_ACK), false, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The message goes through ReadFrame first, so a failure here can also come from the
        // reading; the ReadFrame tests tell the two apart.
        EXPECT_EQ(IsAnswerTo(c.awaited, ReadFrame(c.message, c.serial)), c.answer);
    }
}

} // namespace
