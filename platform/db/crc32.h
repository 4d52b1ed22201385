#pragma once
// The CRC-32 of zlib (the IEEE polynomial, reflected, all ones in and out), carried on across
// calls as zlib's crc32() is: start from 0. On a processor with carry-less multiplication the
// bulk of the bytes is folded 64 at a time, over ten times fewer instructions than zlib's tables;
// the value is the same.

#include <QtGlobal>

#include <cstddef>

namespace db {

quint32 crc32(quint32 crc, const unsigned char* bytes, std::size_t size);

}  // namespace db
