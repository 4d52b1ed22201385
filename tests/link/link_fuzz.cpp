// Fuzz target: the serial frame receiver and the message parser take any bytes the line
// may bring without reading outside what they hold.

#include "link/link_message.h"
#include "link/serial_frame.h"

#include <cstddef>
#include <cstdint>

namespace {

volatile std::uint32_t gSink = 0;

void touch(const ParsedMessage& message)
{
    std::uint32_t sum = message.msgId + message.sequence + message.code;
    for (int i = 0; i < message.dataLength; ++i)
        sum += message.data[i];
    gSink = gSink + sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the receiver's limit: the configuration link's or a larger one.
    const int maxPayload = size > 0 && (data[0] & 1) ? MAX_FRAME_PAYLOAD : MSG_SIZE;
    SerialFrameReceiver receiver(maxPayload);
    for (std::size_t i = 0; i < size; ++i) {
        const SerialFrameReceiver::Step step = receiver.feed(data[i]);
        if (step == SerialFrameReceiver::Step::Waiting)
            continue;
        if (step == SerialFrameReceiver::Step::Good) {
            const auto payload = receiver.payload();
            if (const auto message = ParseLinkMessage(payload.data(), payload.size()))
                touch(*message);
        }
        CheckFrameChecksum(receiver.frame().data(), receiver.frame().size());
        receiver = SerialFrameReceiver(maxPayload);
    }
    if (const auto message = ParseLinkMessage(data, size))
        touch(*message);
    return 0;
}
