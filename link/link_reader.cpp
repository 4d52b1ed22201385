/*
 * Readers nest: each constructor puts its reader on top in gReader and keeps the one beneath,
 * which the destructor puts back, so readers must be destroyed in reverse order of construction.
 */
#include "link/link_reader.h"

#include "link/link_globals.h"
#include "link/session_events.h"

#include <utility>

namespace {

LinkReader* gReader = nullptr;

} // namespace

LinkReader::LinkReader(const Awaited& serves, Take take)
    : serves_(serves)
    , take_(std::move(take))
    , outer_(std::exchange(gReader, this))
{
}

LinkReader::~LinkReader()
{
    gReader = outer_;
}

void LinkReader::finish(std::uint8_t state)
{
    if (!outcome_)
        outcome_ = state;
}

LinkReader* LinkReader::current()
{
    return gReader;
}

FrameWent DeliverFrame(const FrameRead& frame)
{
    LinkReader* const reader = gReader;
    // A reader that is over takes nothing more, so a second answer goes on to the session.
    if (reader && !reader->over() && IsAnswerTo(reader->serves_, frame)) {
        reader->take_(*reader, frame);
        return FrameWent::Answer;
    }
    const SessionFrame taken = TakeFrameOutsideExchange(frame);
    if (taken == SessionFrame::Other)
        return FrameWent::Session;
    if (reader)
        reader->finish(taken == SessionFrame::OtherPcNotice ? LINK_OTHER_USER : LINK_LOGGED_OUT);
    return FrameWent::SessionEnd;
}
