// The CRC-32 gives zlib's value whatever the length, the alignment of the bytes and the way they
// are split across calls: the folded bulk and zlib's tail must join without a seam.

#include "db/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

quint32 ofText(const char* text)
{
    return db::crc32(0, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

quint32 zlibOf(const unsigned char* bytes, std::size_t size)
{
    return quint32(::crc32(0, bytes, uInt(size)));
}

std::vector<unsigned char> randomBytes(std::size_t size)
{
    std::mt19937 generator(20090123);
    std::vector<unsigned char> bytes(size);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(generator());
    return bytes;
}

TEST(Crc32, KnownValues)
{
    EXPECT_EQ(ofText(""), 0x00000000u);
    EXPECT_EQ(ofText("a"), 0xE8B7BE43u);
    EXPECT_EQ(ofText("123456789"), 0xCBF43926u);
    EXPECT_EQ(ofText("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    const std::string longText(1000, 'x');   // long enough to be folded
    EXPECT_EQ(ofText(longText.c_str()), zlibOf(reinterpret_cast<const unsigned char*>(longText.data()), longText.size()));
}

// Lengths around the folding's steps (16 and 64 bytes), each from an aligned and an odd start.
TEST(Crc32, SameAsZlibAtEveryLengthAndStart)
{
    const std::vector<unsigned char> bytes = randomBytes(70000);
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 191, 192, 1000, 4096, 65536 + 13};
    for (const std::size_t start : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
        for (const std::size_t length : lengths) {
            SCOPED_TRACE("start " + std::to_string(start) + ", length " + std::to_string(length));
            EXPECT_EQ(db::crc32(0, bytes.data() + start, length), zlibOf(bytes.data() + start, length));
        }
    }
}

TEST(Crc32, SameAsZlibOnUniformBytes)
{
    for (const unsigned char value : {0x00, 0xFF}) {
        const std::vector<unsigned char> bytes(3 * 4096 + 5, value);
        EXPECT_EQ(db::crc32(0, bytes.data(), bytes.size()), zlibOf(bytes.data(), bytes.size())) << int(value);
    }
}

// A file is read in chunks: the CRC carried across calls is that of the whole.
TEST(Crc32, CarriedAcrossCallsAsOneCall)
{
    const std::vector<unsigned char> bytes = randomBytes(5000);
    const quint32 whole = zlibOf(bytes.data(), bytes.size());
    for (const std::size_t split : {1, 16, 63, 64, 100, 4096, 4999}) {
        const quint32 first = db::crc32(0, bytes.data(), split);
        EXPECT_EQ(db::crc32(first, bytes.data() + split, bytes.size() - split), whole) << "split at " << split;
    }
}

}  // namespace
