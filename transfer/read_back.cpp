#include "transfer/read_back.h"

#include "link/link.h"
#include "link/link_controller.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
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

bool sameAsSent(const std::vector<std::uint8_t>& reply)
{
    const auto sent = std::size_t(std::clamp<std::int64_t>(gnUploadLength, 0, std::int64_t(gaUploadData.size())));
    return reply.size() == sent && std::equal(reply.begin(), reply.end(), gaUploadData.begin());
}

} // namespace

ReadBackResult ReadTableBack(std::int16_t msgId)
{
    const ReplyKeptAside reply;
    std::uint8_t state = LINK_FAILED;
    {
        // The upload tells what the read found, in its own words.
        const RequestEndToldByCaller quiet;
        state = RequestMessage(msgId, SUB_NONE, QString());
    }
    // Another PC holds the system: the upload ends as at its notice, and nothing more goes.
    if (state == LINK_OTHER_USER)
        KeepOtherUserAnswerAsNotice();
    if (state != LINK_OK)
        return {ReadBack::NotRead, state};
    return {sameAsSent(reply.bytes()) ? ReadBack::Same : ReadBack::Different, LINK_OK};
}
