/*
 * Builds and reads the 8-byte header of the link's 80-byte messages. Both builders share
 * writeHeader and differ in whether they fill the data area. ParseLinkMessage reverses the id
 * packing and checks lengths before it hands out a data pointer.
 */
#include "link/link_message.h"

#include <algorithm>

namespace {

void writeHeader(TLinkMessage& message, std::int16_t id, std::uint8_t sub, std::uint8_t kind,
                 std::int16_t sequence, std::uint8_t length, std::uint8_t code)
{
    message[0] = MSG_CLASS_CONFIG;
    if (id <= 255) {
        message[1] = std::uint8_t(id);
        message[2] = sub;
    } else {
        // Ids 256-511: bit 8 of the id travels in the high nibble of the sub-index byte.
        message[1] = std::uint8_t(id - 256);
        // Id 300 with sub 3 becomes bytes 44 and 0x13. SUB_NONE needs its own value, since 0xFF +
        // 0x10 would wrap to 0x0F and lose the id's high bit.
        message[2] = sub == SUB_NONE ? SUB_NONE_HIGH : std::uint8_t(sub + 0x10);
    }
    message[3] = kind;
    message[4] = std::uint8_t((std::uint16_t(sequence) & 0xFF00) >> 8);
    message[5] = std::uint8_t(std::uint16_t(sequence) & 0xFF);
    message[6] = length;
    message[7] = code;
}

} // namespace

void BuildRequestMessage(TLinkMessage& message, std::int16_t id, std::uint8_t sub, std::int16_t sequence,
                         std::uint8_t length, std::uint8_t code)
{
    writeHeader(message, id, sub, KIND_REQUEST, sequence, length, code);
    for (int i = MSG_HEADER_SIZE; i < MSG_SIZE; ++i)
        message[i] = 0xFF;
}

void BuildProgramMessage(TLinkMessage& message, std::int16_t id, std::uint8_t sub, std::uint8_t kind,
                         std::int16_t sequence, std::uint8_t length, std::uint8_t code)
{
    writeHeader(message, id, sub, kind, sequence, length, code);
}

std::optional<std::uint8_t> ResultCodeOf(std::uint8_t code, bool serial)
{
    constexpr std::uint8_t kShortCodes = CODE_RETRY - CODE_NO_SUCH_MMC + 1;
    // Four short codes exist, so a serial 0x01 becomes 0xE1, CODE_ACK.
    if (serial && code < kShortCodes)
        return std::uint8_t(code + CODE_NO_SUCH_MMC);
    if (code >= CODE_NO_SUCH_MMC && code <= CODE_RETRY)
        return code;
    return std::nullopt;
}

std::optional<ParsedMessage> ParseLinkMessage(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < std::size_t(MSG_HEADER_SIZE))
        return std::nullopt;
    ParsedMessage parsed;
    parsed.subIndex = bytes[2];
    // SUB_NONE is tested first because its high nibble would otherwise add 15 * 256 to the id.
    // subIndex keeps the raw byte, high nibble included.
    parsed.msgId = bytes[2] == SUB_NONE ? std::int16_t(bytes[1])
                                        : std::int16_t((bytes[2] & 0xF0) / 16 * 256 + bytes[1]);
    parsed.sequence = std::uint16_t(bytes[4] * 256 + bytes[5]);
    parsed.dataLength = bytes[6];
    parsed.code = bytes[7];
    const std::size_t available = std::min<std::size_t>(size, MSG_SIZE) - MSG_HEADER_SIZE;
    if (parsed.dataLength > MSG_DATA_SIZE || parsed.dataLength > available)
        return std::nullopt;
    // Points into the caller's buffer, which must outlive the parsed result.
    parsed.data = bytes + MSG_HEADER_SIZE;
    return parsed;
}
