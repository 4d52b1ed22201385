#pragma once
// What a frame the system sent is, and whether it is the answer a wait of the link serves. Every
// reader of the link (request and read-back waits, the login, upload waits and pauses, the
// keep-alive, the reads of the program's own end, the program-file exchange) reads a frame here,
// keeps only its own answer and hands every other frame to the session with its whole id.
// Plain C++ without Qt, like the message it reads.

#include "link/link_message.h"

#include <cstdint>

enum class FrameKind {
    Unreadable,      // shorter than a header, or a data length beyond what came
    OtherPcNotice,   // message 254 with code 0xEA: another PC holds the system
    SystemLogout,    // message 254, sub-index 0: the system ended the session
    LoginAnswer,     // message 254, sub-index 1: the answer to a login (its code and data say how)
    SessionOther,    // message 254 of no other kind: no event
    Result,          // a result code of an id: E0-E3 (on a serial line also 0x00-0x03)
    Data,            // a data frame of an id, with its sequence
};

struct FrameRead {
    FrameKind kind = FrameKind::Unreadable;
    std::int16_t msgId = 0;
    std::uint8_t subIndex = 0;
    std::uint16_t sequence = 0;
    std::uint8_t result = 0;   // Result: the code it stands for, CODE_NO_SUCH_MMC to CODE_RETRY
    bool last = false;         // Data: the reply's last frame (CODE_LAST)
    bool serial = false;       // read on a serial line
    std::uint8_t code = 0;     // byte 7 as received
    std::uint8_t dataLength = 0;
    TLinkMessage message{};

    const std::uint8_t* data() const { return message.data() + MSG_HEADER_SIZE; }
};

// The one reading of a received message (its first 80 bytes; zeros behind a shorter one).
FrameRead ReadFrame(const TLinkMessage& message, bool serial);

// What a wait of the link serves: the one answer it takes as its own.
struct Awaited {
    enum class Kind {
        Nothing,   // no answer: every frame is the session's (the keep-alive, a settling wait)
        Login,     // the login's answer
        Reply,     // the reply to a request of msgId: its data frames in sequence, or its refusal
        Upload,    // an answer to an upload message of msgId
    };
    Kind kind = Kind::Nothing;
    std::int16_t msgId = 0;
    // Reply: data frames taken so far, so the next one's sequence is known.
    int framesTaken = 0;

    static Awaited nothing() { return {}; }
    static Awaited login() { return {Kind::Login, MSG_SESSION}; }
    static Awaited reply(std::int16_t msgId) { return {Kind::Reply, msgId}; }
    static Awaited upload(std::int16_t msgId) { return {Kind::Upload, msgId}; }
};

// Whether `frame` is the answer `awaited` serves. A read is answered by its data frames in
// sequence (on a serial line also one numbered 0) or by a refusal of the request (no such MMC, not accepted, retry) before its first
// data frame; an acknowledgement is never a reply to a read: it is an upload's. An upload message
// is answered by any result code of its id (the caller pairs it with its message). A session
// message (a notice, a logout) is nobody's answer but the login's own answer.
bool IsAnswerTo(const Awaited& awaited, const FrameRead& frame);

// The link state a result code stands for (LINK_OK for an acknowledgement).
std::uint8_t LinkStateOfResult(std::uint8_t result);
