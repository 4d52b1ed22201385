/*
 * Sorts a received message into a kind and decides whether it answers what a wait is waiting for.
 * ReadFrame fills a FrameRead, and IsAnswerTo judges by that and the Awaited alone. Neither keeps
 * state, so the caller has to advance framesTaken after each data frame it takes.
 */
#include "link/frame_reading.h"

#include "link/link_globals.h"

namespace {

FrameKind sessionKindOf(const ParsedMessage& parsed)
{
    // The code is tested before the sub-index, so a notice is recognised whatever sub-index it
    // carries.
    if (parsed.code == CODE_OTHER_USER)
        return FrameKind::OtherPcNotice;
    if (parsed.subIndex == SUB_LOGOUT)
        return FrameKind::SystemLogout;
    if (parsed.subIndex == SUB_LOGIN)
        return FrameKind::LoginAnswer;
    return FrameKind::SessionOther;
}

bool nextInSequence(const Awaited& awaited, const FrameRead& frame)
{
    return frame.sequence == awaited.framesTaken + 1 || (frame.serial && frame.sequence == 0);
}

} // namespace

FrameRead ReadFrame(const TLinkMessage& message, bool serial)
{
    FrameRead frame;
    frame.message = message;
    frame.serial = serial;
    const auto parsed = ParseLinkMessage(frame.message.data(), MSG_SIZE);
    // The frame stays Unreadable with zero ids, but still carries the message.
    if (!parsed)
        return frame;
    frame.code = parsed->code;
    frame.dataLength = parsed->dataLength;
    frame.msgId = parsed->msgId;
    frame.subIndex = parsed->subIndex;
    frame.sequence = parsed->sequence;
    // Comes before the result test, or a login answer whose code is also a result code would be
    // read as a Result.
    if (parsed->msgId == MSG_SESSION) {
        frame.kind = sessionKindOf(*parsed);
        return frame;
    }
    if (const auto result = ResultCodeOf(parsed->code, serial)) {
        frame.kind = FrameKind::Result;
        // The code ResultCodeOf gives; the byte as received stays in frame.code.
        frame.result = *result;
        return frame;
    }
    frame.kind = FrameKind::Data;
    frame.last = parsed->code == CODE_LAST;
    return frame;
}

bool IsAnswerTo(const Awaited& awaited, const FrameRead& frame)
{
    switch (awaited.kind) {
    case Awaited::Kind::Nothing:
        return false;
    case Awaited::Kind::Login:
        return frame.kind == FrameKind::LoginAnswer;
    case Awaited::Kind::Reply:
        // The sequence test also binds a refusal, which must carry the number of the first frame.
        if (frame.msgId != awaited.msgId || !nextInSequence(awaited, frame))
            return false;
        if (frame.kind == FrameKind::Result)
            return frame.result != CODE_ACK && awaited.framesTaken == 0;
        return frame.kind == FrameKind::Data;
    case Awaited::Kind::Upload:
        return frame.kind == FrameKind::Result && frame.msgId == awaited.msgId;
    }
    return false;
}

std::uint8_t LinkStateOfResult(std::uint8_t result)
{
    switch (result) {
    case CODE_NO_SUCH_MMC: return LINK_NO_SUCH_MMC;
    case CODE_ACK: return LINK_OK;
    case CODE_NOT_ACCEPTED: return LINK_NOT_ACCEPTED;
    case CODE_RETRY: return LINK_RETRY;
    // Any code not listed counts as a failed link.
    default: return LINK_FAILED;
    }
}
