/*
 * Computes the addresses for paging through a dump and formats the rows for the grid and the dump
 * file. Addresses travel as text: AddressValue turns them into numbers for the arithmetic and
 * AddressText turns the result back. GridRowsOf splits stored records into the rows that
 * DumpFileBlock prints.
 */
#include "maintenance/dump_pages.h"

#include <cstdio>

namespace dump {
namespace {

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

std::string_view trimmedBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The parentheses matter: in braces the 89 would be taken as a character rather than a count.
const std::string kRule(89, '-');
constexpr std::string_view kLineEnd = "\r\n";

} // namespace

// Digits beyond eight push the leading ones out of the 32 bits: "123456789" gives 23456789.
std::uint32_t AddressValue(std::string_view text)
{
    std::uint32_t value = 0;
    for (char c : text)
        value = value * 16 + hexDigit(c);
    return value;
}

std::string AddressText(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

TPageMove NextPage(std::string_view address)
{
    // 64 bits keep the sums from wrapping near the top of the 32-bit range. From 08007800 the move
    // gives 08007C00 with the bound reached, since 08008000 would pass 08007FFF; from 08007C00 the
    // address stays.
    std::uint64_t value = AddressValue(address);
    if (value + DUMP_PAGE_SIZE <= PAGE_UPPER_BOUND)
        value += DUMP_PAGE_SIZE;
    return {AddressText(std::uint32_t(value)), value + DUMP_PAGE_SIZE > PAGE_UPPER_BOUND};
}

// Subtracting only when a whole page fits avoids an unsigned wrap: 00000200 gives 0. The trace
// start decides the flag alone, not the address.
TPageMove PreviousPage(std::string_view address, bool traceMode)
{
    const std::uint32_t current = AddressValue(address);
    const std::uint32_t value = current >= DUMP_PAGE_SIZE ? current - DUMP_PAGE_SIZE : 0;
    return {AddressText(value), traceMode ? value <= TRACE_START : value == 0};
}

// "1F00" gives "00001F00" and "123456789" gives "12345678". The characters are not checked for
// being hex digits.
std::optional<std::string> MemoryStartAddress(std::string_view typed)
{
    const std::string_view address = trimmedBlanks(typed);
    if (address.empty())
        return std::nullopt;
    if (address.size() >= 8)
        return std::string(address.substr(0, 8));
    return std::string(8 - address.size(), '0') + std::string(address);
}

std::vector<TDumpRow> GridRowsOf(const std::vector<TDumpRecord>& records)
{
    std::vector<TDumpRow> rows;
    rows.reserve(2 * records.size());
    for (const TDumpRecord& record : records) {
        const std::uint32_t start = AddressValue(record.address);
        for (std::size_t half = 0; half < 2; ++half) {
            TDumpRow row{AddressText(start + std::uint32_t(half * GRID_ROW_BYTES)), {}};
            for (std::size_t b = 0; b < GRID_ROW_BYTES; ++b) {
                // Two fields make one cell: the second row starts at field 32, and its last cell
                // joins fields 62 and 63.
                const std::size_t field = 2 * (half * GRID_ROW_BYTES + b);
                row.cells[b] = record.fields[field] + record.fields[field + 1];
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string DumpFileBlock(bool traceMode, std::string_view address, const std::vector<TDumpRow>& rows)
{
    std::string block = kRule + std::string(kLineEnd);
    block += traceMode ? "Trace Dump : " : "Memory Dump : ";
    block += std::string(address) + " ~ " + std::string(kLineEnd);
    block += kRule + std::string(kLineEnd);
    for (const TDumpRow& row : rows) {
        block += std::string(trimmedBlanks(row.address)) + " : ";
        for (std::size_t b = 0; b < GRID_ROW_BYTES; ++b) {
            if (b > 0)
                block += ' ';
            block += trimmedBlanks(row.cells[b]);
        }
        block += kLineEnd;
    }
    return block;
}

} // namespace dump
