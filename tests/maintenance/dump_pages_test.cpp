// Paging through the system's memory and trace, the grid rows of a stored page and the
// blocks appended to the dump file.

#include "maintenance/dump_pages.h"

#include <gtest/gtest.h>

using namespace dump;

namespace {

// A page is 0x400 bytes, so 050F0400 steps back to 050F0000. Paging back stops at the trace start
// or at zero; paging on stops at 08007C00. The flag is also set on the page that lands exactly on
// a bound, not just on a step that would pass it.
TEST(DumpPaging, NextAndPreviousWithTheirBounds)
{
    const struct {
        const char* what;
        std::string_view from;
        bool next;
        // Matters for going back alone, since NextPage takes no mode. Rows with next set carry it
        // without effect.
        bool traceMode;
        std::string_view to;
        bool boundReached;
    } cases[] = {
        {"trace next", "050F0000", true, true, "050F0400", false},
        {"trace back to its start", "050F0400", false, true, "050F0000", true},
        {"trace below its start", "050F0000", false, true, "050EFC00", true},
        {"memory back to zero", "00000400", false, false, "00000000", true},
        {"memory back from inside the first page", "00000100", false, false, "00000000", true},
        {"memory back above zero", "00000800", false, false, "00000400", false},
        {"last page below the bound", "08007800", true, false, "08007C00", true},
        {"above the bound stays", "10000000", true, false, "10000000", true},
        {"lower case reads like upper case", "050f0000", true, true, "050F0400", false},
        {"lower case going back", "00003b80", false, false, "00003780", false},
        {"high addresses page unsigned", "80000400", false, false, "80000000", false},
        {"high addresses stay above the bound", "FFFFFC00", true, false, "FFFFFC00", true},
        {"other characters count zero", "0000Z400", false, false, "00000000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPageMove move = c.next ? NextPage(c.from) : PreviousPage(c.from, c.traceMode);
        EXPECT_EQ(move.address, c.to);
        EXPECT_EQ(move.boundReached, c.boundReached);
    }
}

// Each pass feeds the returned address back in, so the loop ends only because NextPage reports the
// bound. At 0x400 a step from 050F0000 that takes 48223 moves.
TEST(DumpPaging, PagingUpFromTheTraceStartEndsAtTheLastPage)
{
    std::string address(TRACE_START_TEXT);
    TPageMove move;
    do {
        move = NextPage(address);
        address = move.address;
    } while (!move.boundReached);
    EXPECT_EQ(address, "08007C00");
}

// Blanks around the text go first, then zeros fill it on the left to eight characters, or the
// first eight are kept. Case and non-hex characters pass through unchanged, and a blank entry
// gives no address at all.
TEST(DumpStartAddress, TypedAddressIsPaddedToEight)
{
    EXPECT_EQ(MemoryStartAddress("3B80"), "00003B80");
    EXPECT_EQ(MemoryStartAddress("  3b80 "), "00003b80");
    EXPECT_EQ(MemoryStartAddress("12345678"), "12345678");
    EXPECT_EQ(MemoryStartAddress("123456789"), "12345678");
    EXPECT_EQ(MemoryStartAddress("xyz"), "00000xyz");
    EXPECT_EQ(MemoryStartAddress(""), std::nullopt);
    EXPECT_EQ(MemoryStartAddress("   "), std::nullopt);
}

TDumpRecord record(std::string address, char first)
{
    TDumpRecord r{std::move(address), {}};
    // The letters repeat every sixteen fields, so starting from 'A' fields 1, 17 and 33 all hold
    // 'A' and field 48 holds 'P'.
    for (std::size_t i = 0; i < r.fields.size(); ++i)
        r.fields[i] = std::string(1, char(first + i % 16));
    return r;
}

TEST(DumpGrid, TwoRowsPerRecordTheSecondSixteenHigher)
{
    std::vector<TDumpRecord> records;
    // 32 records of 32 bytes make one page of 0x400 bytes. The last row starts at 31 * 32 + 16 =
    // 0x3F0.
    for (std::uint32_t n = 0; n < 32; ++n)
        records.push_back(record(AddressText(TRACE_START + 32 * n), 'A'));
    const std::vector<TDumpRow> rows = GridRowsOf(records);
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows[0].address, "050F0000");
    EXPECT_EQ(rows[1].address, "050F0010");
    EXPECT_EQ(rows[2].address, "050F0020");
    EXPECT_EQ(rows[63].address, "050F03F0");
    EXPECT_EQ(rows[0].cells[0], "AB");   // fields 1 and 2
    EXPECT_EQ(rows[0].cells[15], "OP");  // fields 31 and 32
    EXPECT_EQ(rows[1].cells[0], "AB");   // fields 33 and 34
    EXPECT_EQ(rows[1].cells[7], "OP");
    EXPECT_TRUE(GridRowsOf({}).empty());
}

TEST(DumpFile, BlockOfAPage)
{
    // Cell 3 has blanks on both sides to show that the block trims cells before joining them with
    // single spaces.
    TDumpRow row{"00003B80", {}};
    for (std::size_t b = 0; b < row.cells.size(); ++b)
        row.cells[b] = b == 3 ? " 7 " : "0" + std::to_string(b % 10);
    const std::string rule(89, '-');
    EXPECT_EQ(DumpFileBlock(false, "00003B80", {row}),
              rule + "\r\nMemory Dump : 00003B80 ~ \r\n" + rule + "\r\n" +
                  "00003B80 : 00 01 02 7 04 05 06 07 08 09 00 01 02 03 04 05\r\n");
    // A page without rows still writes its heading between the two rules.
    EXPECT_EQ(DumpFileBlock(true, "050F0000", {}), rule + "\r\nTrace Dump : 050F0000 ~ \r\n" + rule + "\r\n");
}

} // namespace
