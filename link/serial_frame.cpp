/*
 * Wraps a payload in a frame for the serial line and takes such frames apart again, one byte at a
 * time. Both directions share one XOR checksum. The receiver's first result other than Waiting
 * holds, and later bytes are ignored.
 */
#include "link/serial_frame.h"

std::uint8_t FrameChecksum(const std::uint8_t* frame, std::size_t totalLength)
{
    std::uint8_t sum = 0;
    // The XOR leaves out STX, the checksum's own place and ETX; adding 2 to i keeps a total below
    // 2 from wrapping.
    for (std::size_t i = 1; i + 2 < totalLength; ++i)
        sum ^= frame[i];
    return sum;
}

bool CheckFrameChecksum(const std::uint8_t* frame, std::size_t totalLength)
{
    if (totalLength < std::size_t(FRAME_OVERHEAD))
        return false;
    return FrameChecksum(frame, totalLength) == frame[totalLength - 2];
}

std::vector<std::uint8_t> BuildSerialFrame(const std::uint8_t* payload, std::size_t length)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(length + FRAME_OVERHEAD);
    frame.push_back(STX);
    // High byte first: a length of 300 goes as 1 and 44.
    frame.push_back(std::uint8_t(length >> 8));
    frame.push_back(std::uint8_t(length & 0xFF));
    frame.insert(frame.end(), payload, payload + length);
    frame.push_back(0);
    frame.push_back(ETX);
    frame[frame.size() - 2] = FrameChecksum(frame.data(), frame.size());
    return frame;
}

SerialFrameReceiver::SerialFrameReceiver(int maxPayload)
    : maxPayload_(maxPayload)
{
    frame_.reserve(std::size_t(maxPayload) + FRAME_OVERHEAD);
}

SerialFrameReceiver::Step SerialFrameReceiver::feed(std::uint8_t byte)
{
    if (result_ == Step::Waiting)
        result_ = take(byte);
    return result_;
}

SerialFrameReceiver::Step SerialFrameReceiver::take(std::uint8_t byte)
{
    if (frame_.empty()) {
        // Bytes ahead of STX are dropped.
        if (byte == STX)
            frame_.push_back(byte);
        return Step::Waiting;
    }
    frame_.push_back(byte);
    if (frame_.size() == 3) {
        length_ = frame_[1] * 256 + frame_[2];
        if (length_ > maxPayload_)
            return Step::TooLong;
    }
    // The length alone ends a frame, so a payload may contain the ETX value.
    if (length_ < 0 || frame_.size() < std::size_t(length_) + FRAME_OVERHEAD)
        return Step::Waiting;
    if (frame_.back() != ETX)
        return Step::NoEtx;
    return CheckFrameChecksum(frame_.data(), frame_.size()) ? Step::Good : Step::BadChecksum;
}

std::vector<std::uint8_t> SerialFrameReceiver::payload() const
{
    // A complete frame gives its payload even after NoEtx or BadChecksum; only Good means both
    // checks passed.
    if (length_ < 0 || frame_.size() < std::size_t(length_) + FRAME_OVERHEAD)
        return {};
    return {frame_.begin() + 3, frame_.begin() + 3 + length_};
}
