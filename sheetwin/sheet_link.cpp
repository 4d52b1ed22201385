#include "sheetwin/sheet_link.h"

#include "link/link.h"
#include "link/request_end.h"
#include "shellstate/shell_globals.h"
#include "transfer/encoder.h"

namespace {

SheetLink realLink;
SheetLink* linkInUse = nullptr;

} // namespace

SheetLink::~SheetLink() = default;

void SheetLink::RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    ::RequestMessage(msgId, sub, text);
}

void SheetLink::EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind)
{
    ::EncodeMmcTableForUpload(msgId, kind);
}

void SheetLink::Disconnect()
{
    ::Disconnect();
}

void SheetLink::EnableIdleTimers(bool enabled)
{
    ::EnableIdleTimers(enabled);
}

namespace {

void goOffLine()
{
    gbOnLine = 0;
    CurrentSheetLink().Disconnect();
}

} // namespace

bool SheetRequestWentThrough(const QString& noSuchMmc)
{
    return RequestWentThrough(noSuchMmc, goOffLine);
}

void EndSessionForOtherUser()
{
    TellOtherUser(goOffLine);
}

bool EndSessionOnNotice()
{
    // A notice in place of the last acknowledgement, which came at the next try, is told too.
    if (!TakeOtherUserNotice() && !OtherUserNoticedDuringAck())
        return false;
    EndSessionForOtherUser();
    return true;
}

SheetLink& CurrentSheetLink()
{
    return linkInUse ? *linkInUse : realLink;
}

void UseSheetLink(SheetLink* link)
{
    linkInUse = link;
}
