#pragma once
// For a test that shows a wait ended by an event, not by its time-out: the link's waits last a
// real minute, which no load reaches, so a wait that ran out is the program's own doing and never
// the machine's.

#include "core/wait.h"
#include "link/link_controller.h"

inline void WaitsBeyondAnyLoad(LinkController& link)
{
    const int minute = int(60000 / timing::scale());
    link.tmrMsgWait.setInterval(minute);
    link.tmrSioLink.setInterval(minute);
}
