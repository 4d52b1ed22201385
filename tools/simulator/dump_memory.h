#pragma once
// The memory and trace area the simulated system shows to the dump request (message 237): a
// fixed pattern over the address, so a test can tell which page came back.

#include <QByteArray>

#include <cstdint>

namespace sim {

constexpr int kDumpMessageId = 237;
constexpr int kDumpRecordsPerPage = 32;
constexpr int kDumpRecordBytes = 32;     // memory bytes a record shows
constexpr int kDumpRecordSize = 72;      // 8 address characters and two hex digits a byte

std::uint8_t MemoryByte(std::uint32_t address);

// The page the request names: its data are the first six hex digits of the start address,
// the last two are taken as zeros. 32 records of the address text and the bytes as hex digits.
QByteArray DumpPage(const QByteArray& requestData);

} // namespace sim
