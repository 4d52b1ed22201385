/*
 * Holds the state that the link's exchanges and the transfer code share, and the text id that
 * explains a reply not stored. ResetTransferState opens a collection, and ReceivedImage views what
 * was gathered.
 */
#include "link/link_globals.h"

#include "link/link.h"

#include "shellstate/shell_globals.h"

#include <algorithm>

bool gbWaitOver = false;
std::int32_t gnReceivedLength = 0;
std::vector<std::uint8_t> gaReceiveData;

std::vector<std::uint8_t> gaLanReceiveBuffer;
std::int32_t gnLanBufferedBytes = 0;
bool gbBatchIncomplete = false;

bool gbRecordSplit = false;
bool gbSerialTimeout = false;

std::uint8_t gnIdleMinutes = 0;
std::int16_t gnLanWaitTicks = 0;

QString gsModemReply;
bool gbDialOver = false;

namespace {
std::int16_t gNotStoredText = kTextReplyNotStored;
} // namespace

std::int16_t ReplyNotStoredText()
{
    return gNotStoredText;
}

void SetReplyNotStoredText(std::int16_t textId)
{
    gNotStoredText = textId;
}

void ResetTransferState()
{
    // The old bytes stay in gaReceiveData, but a count of 0 makes ReceivedImage empty.
    gnReceivedLength = 0;
    gbBatchIncomplete = false;
    gbRecordSplit = false;
    gbCancelRequested = 0;
    gbWaitOver = false;
}

std::span<const std::uint8_t> ReceivedImage()
{
    // A count of 100 over 60 held bytes gives 60.
    const auto length = std::size_t(std::clamp<std::int64_t>(gnReceivedLength, 0, std::int64_t(gaReceiveData.size())));
    return {gaReceiveData.data(), length};
}
