#pragma once
// The 80-byte message of every configuration exchange with the switching system:
// its constants, the two builders and the parse rules every receiver applies.
// Plain C++ without Qt, so the fuzz target can build it on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

constexpr int MSG_SIZE = 80;
constexpr int MSG_HEADER_SIZE = 8;
constexpr int MSG_DATA_SIZE = 72;

using TLinkMessage = std::array<std::uint8_t, MSG_SIZE>;

constexpr std::uint8_t MSG_CLASS_CONFIG = 0x01;
constexpr std::uint8_t MSG_CLASS_PROGRAM = 0xFA;

// Message ids the link sends itself.
constexpr std::int16_t MSG_KEYED_REQUEST = 237;
constexpr std::int16_t MSG_SESSION = 254;
constexpr std::int16_t MSG_KEEP_ALIVE = 255;

constexpr std::uint8_t SUB_LOGOUT = 0;
constexpr std::uint8_t SUB_LOGIN = 1;
constexpr std::uint8_t SUB_NONE = 0xFF;
constexpr std::uint8_t SUB_NONE_HIGH = 0x1F;

constexpr std::uint8_t KIND_REQUEST = 0xF0;
constexpr std::uint8_t KIND_UPLOAD_SHEET = 0xF1;
constexpr std::uint8_t KIND_UPLOAD_FIRST = 0xF2;
constexpr std::uint8_t KIND_UPLOAD_MIDDLE = 0xF3;
constexpr std::uint8_t KIND_UPLOAD_LAST = 0xF4;

// Result codes (byte 7). Serial links also answer with 0x00-0x03 for E0-E3 (ResultCodeOf).
constexpr std::uint8_t CODE_NO_SUCH_MMC = 0xE0;
constexpr std::uint8_t CODE_ACK = 0xE1;
constexpr std::uint8_t CODE_NOT_ACCEPTED = 0xE2;
constexpr std::uint8_t CODE_RETRY = 0xE3;
constexpr std::uint8_t CODE_OTHER_USER = 0xEA;
constexpr std::uint8_t CODE_LAST = 0xEF;
constexpr std::uint8_t CODE_MORE = 0xFF;

// The result code (CODE_NO_SUCH_MMC to CODE_RETRY) that byte 7 of a received frame stands for;
// none for any other code. A serial line also answers with 0x00-0x03 for E0-E3; on the LAN those
// are codes of data frames, never an answer.
std::optional<std::uint8_t> ResultCodeOf(std::uint8_t code, bool serial);

// Writes all 80 bytes: header from the arguments, kind KIND_REQUEST, data area 0xFF.
void BuildRequestMessage(TLinkMessage& message, std::int16_t id, std::uint8_t sub, std::int16_t sequence,
                         std::uint8_t length, std::uint8_t code);

// Writes bytes 0-7 only; the data area stays as the caller filled it.
void BuildProgramMessage(TLinkMessage& message, std::int16_t id, std::uint8_t sub, std::uint8_t kind,
                         std::int16_t sequence, std::uint8_t length, std::uint8_t code);

// The header fields as a receiver reads them.
struct ParsedMessage {
    std::int16_t msgId = 0;
    std::uint8_t subIndex = 0;
    std::uint16_t sequence = 0;
    std::uint8_t dataLength = 0;
    std::uint8_t code = 0;
    const std::uint8_t* data = nullptr;   // dataLength bytes inside the parsed buffer
};

// Parses a received message of `size` bytes. Refused (nullopt) when it is shorter than the
// header or when its DataLength is beyond 72 or beyond the bytes actually received, so a
// caller never reads outside the message.
std::optional<ParsedMessage> ParseLinkMessage(const std::uint8_t* bytes, std::size_t size);
