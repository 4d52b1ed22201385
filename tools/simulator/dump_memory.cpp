/*
 * Answers a dump request with made-up memory: DumpPage turns the digits sent into a start address,
 * then writes 32 records, each the address and its 32 MemoryByte values as upper-case hex text.
 */
#include "dump_memory.h"

namespace sim {
namespace {

constexpr int kSentAddressDigits = 6;

std::uint32_t hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return std::uint32_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return std::uint32_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return std::uint32_t(c - 'a' + 10);
    return 0;
}

QByteArray hexText(std::uint32_t value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

} // namespace

std::uint8_t MemoryByte(std::uint32_t address)
{
    // The page number in the high bits, the offset in the low ones.
    return std::uint8_t(((address >> 10) * 7 + (address & 0xFF)) & 0xFF);
}

QByteArray DumpPage(const QByteArray& requestData)
{
    std::uint32_t start = 0;
    // A digit missing from the request counts as 0, as does a character that is not hex. The data
    // "0004" give 0x000400 here, and the shift below makes the start address 0x00040000.
    for (int i = 0; i < kSentAddressDigits; ++i)
        start = start * 16 + (i < requestData.size() ? hexDigit(requestData[i]) : 0);
    start <<= 8;
    QByteArray page;
    page.reserve(kDumpRecordsPerPage * kDumpRecordSize);
    for (int record = 0; record < kDumpRecordsPerPage; ++record) {
        const std::uint32_t address = start + std::uint32_t(record * kDumpRecordBytes);
        page += hexText(address, 8);
        for (int b = 0; b < kDumpRecordBytes; ++b)
            page += hexText(MemoryByte(address + std::uint32_t(b)), 2);
    }
    return page;
}

} // namespace sim
