#include "sheetwin/sheet_link.h"

#include "link/link.h"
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

SheetLink& CurrentSheetLink()
{
    return linkInUse ? *linkInUse : realLink;
}

void UseSheetLink(SheetLink* link)
{
    linkInUse = link;
}
