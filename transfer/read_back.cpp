#include "transfer/read_back.h"

#include "link/link.h"
#include "shellstate/shell_globals.h"
#include "transfer/encoder.h"
#include "transfer/message_map.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace {

// The records of an image, of `size` bytes each (the last may be short), sorted.
std::vector<std::vector<std::uint8_t>> sortedRecords(std::span<const std::uint8_t> image, std::size_t size)
{
    std::vector<std::vector<std::uint8_t>> records;
    for (std::size_t at = 0; at < image.size(); at += size) {
        const std::span<const std::uint8_t> record = image.subspan(at, std::min(size, image.size() - at));
        records.emplace_back(record.begin(), record.end());
    }
    std::ranges::sort(records);
    return records;
}

// The read of a table, asked again while the system refuses it or asks for it again: one more
// request may learn what it holds. Silence and an end of the session are not asked again, nor a
// retry on a serial line, whose request has been asked again already.
ReadReply requestReadBack(std::int16_t msgId)
{
    ReadReply reply;
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        reply = RequestTableBack(msgId);
        const bool askAgain = reply.state == LINK_NOT_ACCEPTED || (reply.state == LINK_RETRY && gtComm.LinkKind == kLinkLan);
        if (!askAgain)
            break;
    }
    return reply;
}

} // namespace

// A table uploaded whole is held as the same records in any order: the system gives a table back
// by its own key, not in the order it was uploaded in. An upload of a part of a table (the fault
// log's entries of one group) is held when every record sent is among the system's records: the
// system's others were not sent, and say nothing of the upload.
bool SystemHoldsUpload(std::int16_t msgId, std::span<const std::uint8_t> sent, std::span<const std::uint8_t> held)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    const std::size_t recordSize = map ? std::size_t(std::max(0, map->recordSize)) : 0;
    const bool whole = !map || !UploadCarriesPartOfTable(map->table);
    return HoldsRecords(sent, held, recordSize, whole);
}

bool HoldsRecords(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> held, std::size_t recordSize,
                  bool whole)
{
    const std::size_t size = recordSize > 0 ? recordSize : std::max(sent.size(), held.size()) + 1;
    const auto sentRecords = sortedRecords(sent, size);
    const auto heldRecords = sortedRecords(held, size);
    return whole ? sentRecords == heldRecords : std::ranges::includes(heldRecords, sentRecords);
}

ReadBackResult ReadTableBack(std::int16_t msgId)
{
    // The reply is compared as the system sent it, never decoded into a table: a decoded table
    // derives some fields (a dial plan's devices) from others and would differ from the rows sent.
    const ReadReply reply = requestReadBack(msgId);
    if (reply.state != LINK_OK)
        return {ReadBack::NotRead, reply.state};
    return {SystemHoldsUpload(msgId, UploadImage(), reply.bytes) ? ReadBack::Same : ReadBack::Different, LINK_OK};
}
