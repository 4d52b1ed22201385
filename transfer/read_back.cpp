#include "transfer/read_back.h"

#include "link/link.h"
#include "link/link_controller.h"
#include "transfer/encoder.h"
#include "transfer/message_map.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

// The reply's bytes are kept aside while the request runs, never decoded into a table. They are
// compared as the system sent them: a decoded table derives some fields (a dial plan's devices)
// from others and would differ from the rows sent where the system holds them.
class ReplyKeptAside {
public:
    ReplyKeptAside()
        : shell_(LinkController::current()->shell)
        , store_(std::exchange(shell_.storeReceivedMessageData, [this](std::int16_t, std::int32_t count) {
            const auto length = std::size_t(std::clamp<std::int64_t>(count, 0, std::int64_t(gaReceiveData.size())));
            bytes_.assign(gaReceiveData.begin(), gaReceiveData.begin() + std::ptrdiff_t(length));
            return true;
        }))
    {
    }
    ~ReplyKeptAside() { shell_.storeReceivedMessageData = std::move(store_); }
    ReplyKeptAside(const ReplyKeptAside&) = delete;
    ReplyKeptAside& operator=(const ReplyKeptAside&) = delete;

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    LinkShell& shell_;
    std::function<bool(std::int16_t, std::int32_t)> store_;
    std::vector<std::uint8_t> bytes_;
};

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
// request may learn what it holds. Silence and an end of the session are not asked again.
std::uint8_t requestReadBack(std::int16_t msgId)
{
    // The upload tells what the read found, in its own words.
    const RequestEndToldByCaller quiet;
    std::uint8_t state = LINK_FAILED;
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        state = RequestMessage(msgId, SUB_NONE, QString());
        if (state != LINK_NOT_ACCEPTED && state != LINK_RETRY)
            break;
    }
    return state;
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
    const ReplyKeptAside reply;
    const std::uint8_t state = requestReadBack(msgId);
    // Another PC holds the system: the upload ends as at its notice, and nothing more goes.
    if (state == LINK_OTHER_USER)
        KeepOtherUserAnswerAsNotice();
    if (state != LINK_OK)
        return {ReadBack::NotRead, state};
    return {SystemHoldsUpload(msgId, UploadImage(), reply.bytes()) ? ReadBack::Same : ReadBack::Different, LINK_OK};
}
