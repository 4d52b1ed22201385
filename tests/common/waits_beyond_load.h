#pragma once
// For a test that shows a wait ended by an event, not by its time-out: the link's waits last a
// real minute, which no load reaches, so a wait that ran out is the program's own doing and never
// the machine's.

#include "core/wait.h"
#include "link/link_controller.h"

// The link's waits as the program sets them (unscaled ms).
struct LinkWaits {
    int message = 0;
    int serialStep = 0;
};

inline void WaitBeyondAnyLoad(Timer& wait)
{
    wait.setInterval(int(60000 / timing::scale()));
}

// Returns the waits it replaced, for a case that shortens the clock after all.
inline LinkWaits WaitsBeyondAnyLoad(LinkController& link)
{
    const LinkWaits own{link.tmrMsgWait.interval(), link.tmrSioLink.interval()};
    WaitBeyondAnyLoad(link.tmrMsgWait);
    WaitBeyondAnyLoad(link.tmrSioLink);
    return own;
}

// The program's own waits back, on the clock `scale`: for a case that ends by a time-out.
inline void ShortTimeOuts(LinkController& link, const LinkWaits& own, double scale)
{
    timing::setScale(scale);
    link.tmrMsgWait.setInterval(own.message);
    link.tmrSioLink.setInterval(own.serialStep);
}
