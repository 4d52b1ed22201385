#pragma once
// The reader of the link under way, and the one way every received frame goes: to that reader
// when it is the answer the reader serves (IsAnswerTo), else to the session with its whole id.
// A frame that ends the session (another PC's notice, the system's logout) ends the reader too.
// Requests, the login, upload messages and their pauses each run one reader while they read.

#include "link/frame_reading.h"

#include <cstdint>
#include <functional>
#include <optional>

// Where a frame went.
enum class FrameWent {
    Answer,       // the reader under way took it
    Session,      // the session's, and no end of it (a late answer of another table, say)
    SessionEnd,   // another PC's notice or the system's logout: the reader under way ended
};

class LinkReader {
public:
    using Take = std::function<void(LinkReader&, const FrameRead&)>;
    // `take` gets every frame that answers `serves`, as it is read.
    LinkReader(const Awaited& serves, Take take);
    ~LinkReader();

    Awaited& serves() { return serves_; }
    const Awaited& serves() const { return serves_; }
    // How the read ended: its answer's outcome, or the state of the session's end; none while it
    // goes on. The first end holds.
    std::optional<std::uint8_t> outcome() const { return outcome_; }
    bool over() const { return outcome_.has_value(); }
    void finish(std::uint8_t state);

    static LinkReader* current();
    LinkReader(const LinkReader&) = delete;
    LinkReader& operator=(const LinkReader&) = delete;

private:
    friend FrameWent DeliverFrame(const FrameRead& frame);
    Awaited serves_;
    Take take_;
    std::optional<std::uint8_t> outcome_;
    LinkReader* outer_;
};

// Every frame read on the link, by any reader on either kind of line, goes through here once.
FrameWent DeliverFrame(const FrameRead& frame);
