#pragma once
// What the sheet window asks of the link to the switching system and of the transfer: a
// request with its reply stored, the upload of a message's tables, the end of the connection
// and the idle timers. Each leaves its outcome in gnLinkState. The real link serves by
// default; tests put a scripted one in its place.

#include <QString>

#include <cstdint>

// Sub-index of a request that has none.
inline constexpr std::uint8_t kNoSubIndex = 255;

class SheetLink {
public:
    virtual ~SheetLink();
    virtual void RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text);
    virtual void EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind);
    virtual void Disconnect();
    virtual void EnableIdleTimers(bool enabled);
};

// The link in use.
SheetLink& CurrentSheetLink();
// Puts a link in place of the real one; nullptr restores the real one. Not owned.
void UseSheetLink(SheetLink* link);
