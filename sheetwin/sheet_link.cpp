/*
 * Routes the sheet code's link calls through one replaceable object: SheetLink's methods forward
 * to free functions, and CurrentSheetLink picks the object set by UseSheetLink or else the real
 * one.
 */
#include "sheetwin/sheet_link.h"

#include "link/link.h"
#include "link/request_end.h"
#include "transfer/encoder.h"

namespace {

SheetLink realLink;
SheetLink* linkInUse = nullptr;

} // namespace

SheetLink::~SheetLink() = default;

std::uint8_t SheetLink::RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    // Without the leading :: the method would call itself.
    return ::RequestMessage(msgId, sub, text);
}

std::uint8_t SheetLink::EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind)
{
    return ::EncodeMmcTableForUpload(msgId, kind);
}

bool SheetLink::TableSendsRows(std::int16_t msgId)
{
    // Only the presence of a result counts; the encoded table is dropped.
    return EncodeMessageTable(msgId).has_value();
}

void SheetLink::EndSession(SessionEnd reason)
{
    ::EndSession(reason);
}

void SheetLink::EnableIdleTimers(bool enabled)
{
    ::EnableIdleTimers(enabled);
}

namespace {

// Passed as a callback, so the link is looked up when the session ends.
void endSession(SessionEnd reason)
{
    CurrentSheetLink().EndSession(reason);
}

} // namespace

bool SheetRequestWentThrough(std::uint8_t outcome, const QString& noSuchMmc)
{
    return RequestWentThrough(outcome, noSuchMmc, endSession);
}

void EndSessionForOtherUser()
{
    TellOtherUser(endSession);
}

void EndSessionAfterUpload(bool reset)
{
    // Another PC's notice that came meanwhile ends the session as its event: its box carries this one.
    EndSessionTelling(SessionEnd::UploadEndsSession, reset ? SystemResetBox() : EndBox{}, endSession);
}

SheetLink& CurrentSheetLink()
{
    return linkInUse ? *linkInUse : realLink;
}

// The pointer is not owned and must outlive its use; null restores realLink.
void UseSheetLink(SheetLink* link)
{
    linkInUse = link;
}
