#include "sheetwin/sheet_link.h"

#include "core/dialogs.h"
#include "link/link.h"
#include "link/request_end.h"
#include "shellstate/text_lookup.h"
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

void EndSessionAfterUpload(bool reset)
{
    constexpr std::int16_t kTextSystemBeingReset = 9938;
    constexpr std::int16_t kTitleSystemReset = 2331;
    const bool noticed = TakeOtherUserNotice();
    CurrentSheetLink().Disconnect();
    if (!reset) {
        if (noticed)
            TellOtherUserBox({});
        return;
    }
    QString message = LoadTitleString(kTextSystemBeingReset);
    if (noticed)
        message += QStringLiteral("\n\n") + LoadTitleString(kTextOtherPcNoticed).arg(OtherUserAddress());
    dialogs::msgBox(message, dialogs::OKOnly | (noticed ? dialogs::Exclamation : dialogs::Information),
                    LoadTitleString(kTitleSystemReset));
}

SheetLink& CurrentSheetLink()
{
    return linkInUse ? *linkInUse : realLink;
}

void UseSheetLink(SheetLink* link)
{
    linkInUse = link;
}
