#include "transfer/read_back.h"

#include "link/link.h"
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

// A table uploaded whole is held as the same records in any order: the system gives a table back
// by its own key, not in the order it was uploaded in. An upload of a part of a table (the fault
// log's entries of one group) is held when every record sent is among the system's records: the
// system's others were not sent, and say nothing of the upload.
bool holdsWhatWasSent(std::int16_t msgId, const std::vector<std::uint8_t>& reply)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    const std::size_t recordSize = map ? std::size_t(std::max(0, map->recordSize)) : 0;
    const bool whole = !map || !UploadCarriesPartOfTable(map->table);
    return HoldsRecords(UploadImage(), reply, recordSize, whole);
}

} // namespace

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
    const ReadReply reply = RequestTableBack(msgId);
    if (reply.state != LINK_OK)
        return {ReadBack::NotRead, reply.state};
    return {holdsWhatWasSent(msgId, reply.bytes) ? ReadBack::Same : ReadBack::Different, LINK_OK};
}
