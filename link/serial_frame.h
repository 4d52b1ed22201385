#pragma once
// The serial frame around every message on a direct cable or a modem:
// STX, 16-bit length, payload, XOR check, ETX. Plain C++ without Qt (fuzzed on its own).

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t ENQ = 0x05;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;

constexpr int FRAME_OVERHEAD = 5;
// The largest payload a receiver takes: the program-file transfer's longest message fits.
constexpr int MAX_FRAME_PAYLOAD = 256;

// XOR of frame bytes 1 to totalLength - 3 (both length bytes and the payload).
std::uint8_t FrameChecksum(const std::uint8_t* frame, std::size_t totalLength);
bool CheckFrameChecksum(const std::uint8_t* frame, std::size_t totalLength);

std::vector<std::uint8_t> BuildSerialFrame(const std::uint8_t* payload, std::size_t length);

// Collects one received frame byte by byte. Bytes before STX are dropped; a length field
// beyond maxPayload is refused as soon as it is known, so the length never sizes anything
// larger than the receiver holds.
class SerialFrameReceiver {
public:
    enum class Step {
        Waiting,      // more bytes needed
        Good,         // complete, ETX in place, checksum right
        BadChecksum,  // complete with ETX, checksum wrong
        NoEtx,        // complete without ETX in the last place
        TooLong,      // length field beyond maxPayload
    };

    explicit SerialFrameReceiver(int maxPayload = MAX_FRAME_PAYLOAD);

    // Once a step other than Waiting is reached the frame is over: later bytes are ignored.
    Step feed(std::uint8_t byte);
    // The frame as received so far (the whole frame once complete).
    const std::vector<std::uint8_t>& frame() const { return frame_; }
    // The payload of a complete frame.
    std::vector<std::uint8_t> payload() const;

private:
    Step take(std::uint8_t byte);

    int maxPayload_;
    Step result_ = Step::Waiting;
    int length_ = -1;
    std::vector<std::uint8_t> frame_;
};
