/*
 * Packs and unpacks the 80-byte messages and decides which scripted outcome a message meets. A
 * message is eight header bytes and up to 72 data bytes; parseMessage() and makeMessage() must
 * agree on that layout and on how ids above 255 share byte 2 with the sub-index. The script's
 * rules form a queue searched from the front, so the order of adding decides which of several
 * matching rules is met first.
 */
#include "sim_protocol.h"

#include <algorithm>

namespace sim {

void Script::add(int msgId, Outcome outcome, int times)
{
    rules_.push_back({msgId, outcome, times});
}

void Script::addRead(int msgId, Outcome outcome, int times)
{
    rules_.push_back({msgId, outcome, times, true});
}

void Script::clear()
{
    rules_.clear();
}

Outcome Script::take(int msgId, bool upload)
{
    return takeFirst(msgId, true, upload);
}

Outcome Script::takeNamed(int msgId)
{
    return takeFirst(msgId, false);
}

namespace {

bool onlyAnUploadMeets(Outcome outcome)
{
    switch (outcome) {
    case Outcome::LateAck:
    case Outcome::LateAnswer:
    case Outcome::RefusedAfterAck:
    case Outcome::AckTwice:
    case Outcome::AckAgainAtNext:
    case Outcome::HandshakeLost:
    case Outcome::AckKeepTable: return true;
    default: return false;
    }
}

bool onlyAReadMeets(Outcome outcome)
{
    return outcome == Outcome::LateReply || outcome == Outcome::ReplyTwice;
}

} // namespace

Outcome Script::takeFirst(int msgId, bool anyMessage, bool upload)
{
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        if (it->msgId != msgId && !(anyMessage && it->msgId == kAnyMessage))
            continue;
        // A rule passed over here stays in the queue, in its place, for a later message of the
        // right kind.
        if (upload ? it->readsOnly || onlyAReadMeets(it->outcome) : onlyAnUploadMeets(it->outcome))
            continue;
        // Copied first, since erasing the rule invalidates the iterator. A rule with times 2 drops
        // to 1 and stays, then is erased at its second use; times 0 is not counted down.
        const Outcome outcome = it->outcome;
        if (it->times > 0 && --it->times == 0)
            rules_.erase(it);
        return outcome;
    }
    return Outcome::Accept;
}

void Script::putBack(int msgId, Outcome outcome)
{
    rules_.push_front({msgId, outcome, 1});
}

std::optional<Received> parseMessage(const Message& message)
{
    Received received;
    received.subIndex = message[2];
    // Bytes 0x2C and 0x1F give 1 * 256 + 44 = 300; a sub-index of 0xFF means that byte 1 is the
    // whole id.
    received.msgId = message[2] == 0xFF ? message[1] : (message[2] >> 4) * 256 + message[1];
    received.kind = message[3];
    received.sequence = message[4] * 256 + message[5];
    received.code = message[7];
    const int length = message[6];
    if (length > 72)
        return std::nullopt;
    received.data = QByteArray(reinterpret_cast<const char*>(message.data()) + 8, length);
    return received;
}

Message fromBytes(const std::uint8_t* bytes)
{
    Message message;
    std::copy_n(bytes, message.size(), message.begin());
    return message;
}

Message makeMessage(int msgId, std::uint8_t subIndex, int sequence, std::uint8_t code, const QByteArray& data)
{
    Message message;
    message.fill(0xFF);
    message[0] = 0x01;
    message[1] = std::uint8_t(msgId & 0xFF);
    // The high digit is fixed at 1, which covers ids 256 to 511; the sub-index has to fit the low
    // four bits.
    message[2] = msgId > 255 ? std::uint8_t(subIndex == 0xFF ? 0x1F : 0x10 + subIndex) : subIndex;
    message[3] = 0xF0;
    message[4] = std::uint8_t(sequence >> 8);
    message[5] = std::uint8_t(sequence & 0xFF);
    const int length = std::min<int>(int(data.size()), 72);
    message[6] = std::uint8_t(length);
    message[7] = code;
    std::copy_n(data.constData(), length, message.begin() + 8);
    return message;
}

std::vector<Message> replyFrames(int msgId, const QByteArray& data, int frameDataSize)
{
    std::vector<Message> frames;
    // A size of 0 would never move the offset on, and more than 72 bytes do not fit a message.
    const int size = std::clamp(frameDataSize, 1, 72);
    int offset = 0;
    int sequence = 1;
    // Runs at least once, so empty data still yields one frame, marked as the last. 150 bytes at
    // 72 give frames of 72, 72 and 6 bytes, numbered 1 to 3.
    do {
        const QByteArray part = data.mid(offset, size);
        offset += int(part.size());
        const bool last = offset >= data.size();
        frames.push_back(makeMessage(msgId, 0xFF, sequence++, last ? kCodeLast : kCodeMore, part));
    } while (offset < data.size());
    return frames;
}

std::uint8_t shortCode(std::uint8_t code)
{
    return code >= kCodeNoSuchMmc && code <= kCodeRetry ? std::uint8_t(code - kCodeNoSuchMmc) : code;
}

} // namespace sim
