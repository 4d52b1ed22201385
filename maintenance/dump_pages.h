#pragma once
// The page arithmetic of the memory and trace dump and the blocks it appends to the dump
// file. Addresses are unsigned 32-bit values shown as eight upper-case hex digits. Plain C++.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dump {

constexpr std::uint32_t DUMP_PAGE_SIZE = 1024;
constexpr std::uint32_t TRACE_START = 0x050F0000;
constexpr std::uint32_t PAGE_UPPER_BOUND = 0x08007FFF;
constexpr std::string_view TRACE_START_TEXT = "050F0000";
constexpr std::string_view DUMP_FILE_NAME = "DumpData_100D.txt";
constexpr std::size_t RECORD_BYTES = 32;
constexpr std::size_t GRID_ROW_BYTES = 16;

// A hex text read digit by digit from the left; a character that is no hex digit counts 0.
std::uint32_t AddressValue(std::string_view text);
std::string AddressText(std::uint32_t value);

struct TPageMove {
    std::string address;
    bool boundReached = false;   // the button of this direction goes off
};
// The page after: the same page again when the next one would pass the upper bound.
TPageMove NextPage(std::string_view address);
// The page before, not below 0; the bound is the trace start in trace mode, 0 otherwise.
TPageMove PreviousPage(std::string_view address, bool traceMode);

// The typed start of a memory dump: trimmed, left-padded with "0" to 8, its first 8
// characters; nothing when the box is empty.
std::optional<std::string> MemoryStartAddress(std::string_view typed);

// One row of the page grid: the address and 16 two-character cells.
struct TDumpRow {
    std::string address;
    std::array<std::string, GRID_ROW_BYTES> cells;
};
// One stored record: its address and 64 one-character fields.
struct TDumpRecord {
    std::string address;
    std::array<std::string, 2 * RECORD_BYTES> fields;
};
// Two grid rows per record; the second at the record's address plus 16.
std::vector<TDumpRow> GridRowsOf(const std::vector<TDumpRecord>& records);

// The block one shown page appends to the dump file, CR LF line ends.
std::string DumpFileBlock(bool traceMode, std::string_view address, const std::vector<TDumpRow>& rows);

} // namespace dump
