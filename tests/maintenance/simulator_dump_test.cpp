// The simulated system's answer to the dump request: the page the six sent digits name,
// read back into grid rows the way the dump window shows them.

#include "dump_memory.h"
#include "maintenance/dump_pages.h"

#include <gtest/gtest.h>

namespace {

// Rebuilds the dump records from a raw simulated page, turns them into grid rows and checks these
// against the simulated memory itself. Each record of the page is eight address characters
// followed by one byte per field, so the rows pass through the same conversion as records read
// from a reply.
std::vector<dump::TDumpRecord> recordsOf(const QByteArray& page)
{
    std::vector<dump::TDumpRecord> records;
    for (qsizetype at = 0; at + sim::kDumpRecordSize <= page.size(); at += sim::kDumpRecordSize) {
        dump::TDumpRecord record{page.mid(at, 8).toStdString(), {}};
        for (std::size_t f = 0; f < record.fields.size(); ++f)
            record.fields[f] = std::string(1, page[at + 8 + qsizetype(f)]);
        records.push_back(std::move(record));
    }
    return records;
}

std::string hexByte(std::uint8_t value)
{
    // Drops the first six characters of the address text, leaving the last two hex digits, so a
    // byte is spelled just as addresses are.
    return dump::AddressText(value).substr(6);
}

TEST(SimulatorDump, PageOfTheSentDigits)
{
    const struct {
        const char* sent;
        // The six digits are the address without its last two hex digits: 00003B becomes
        // 0x00003B00. Lower-case digits must name the same page.
        std::uint32_t start;
    } cases[] = {{"00003B", 0x3B00}, {"050F04", 0x050F0400}, {"050f04", 0x050F0400}, {"08007C", 0x08007C00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        const QByteArray page = sim::DumpPage(c.sent);
        ASSERT_EQ(page.size(), sim::kDumpRecordsPerPage * sim::kDumpRecordSize);
        const std::vector<dump::TDumpRow> rows = dump::GridRowsOf(recordsOf(page));
        ASSERT_EQ(rows.size(), 64u);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Row 1 starts 16 bytes after row 0, so 64 rows span 1024 bytes.
            const std::uint32_t address = c.start + std::uint32_t(16 * r);
            ASSERT_EQ(rows[r].address, dump::AddressText(address)) << r;
            EXPECT_EQ(rows[r].cells[0], hexByte(sim::MemoryByte(address)));
            EXPECT_EQ(rows[r].cells[15], hexByte(sim::MemoryByte(address + 15)));
        }
    }
}

TEST(SimulatorDump, PagesDiffer)
{
    EXPECT_NE(sim::DumpPage("050F00").mid(8), sim::DumpPage("050F04").mid(8));
}

} // namespace
