#pragma once
// What the sheet window asks of the link to the switching system and of the transfer: a
// request with its reply stored, the upload of a message's tables, the end of the connection
// and the idle timers. A request and an upload return their outcome (a link state). The real
// link serves by default; tests put a scripted one in its place.

#include "link/session_events.h"

#include <QString>

#include <cstdint>

// Sub-index of a request that has none.
inline constexpr std::uint8_t kNoSubIndex = 255;

class SheetLink {
public:
    virtual ~SheetLink();
    virtual std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text);
    virtual std::uint8_t EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind);
    // Whether the file gives rows for the upload of msgId: a table it gives none of sends nothing.
    virtual bool TableSendsRows(std::int16_t msgId);
    virtual void EndSession(SessionEnd reason);
    virtual void EnableIdleTimers(bool enabled);
};

// After a request of the link in use that ended in `outcome`: true when it went through.
// Otherwise its end has been told once (`noSuchMmc` for a system without the MMC), and another
// PC's notice has ended the on-line mode (link/request_end.h).
bool SheetRequestWentThrough(std::uint8_t outcome, const QString& noSuchMmc);

// An upload that ended on another PC's notice: the session ends through its owner (at once, or
// once the running routine is over, as the notice already made it due), and one box tells it.
void EndSessionForOtherUser();

// After an upload the system took that ends the connection (a reset, or a setting the system
// takes only anew): the connection ends, and one box says why where the technician would not
// know (`reset`: the system is being reset) and names another PC whose notice came meanwhile,
// with the tables the system answered late, or left not known, under it.
void EndSessionAfterUpload(bool reset);

// The link in use.
SheetLink& CurrentSheetLink();
// Puts a link in place of the real one; nullptr restores the real one. Not owned.
void UseSheetLink(SheetLink* link);
