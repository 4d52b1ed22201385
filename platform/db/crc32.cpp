#include "db/crc32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace db {
namespace {

// The folding starts from four full lanes.
constexpr std::size_t kFoldedLeast = 64;

quint32 zlibCrc(quint32 crc, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const uInt part = uInt(std::min<std::size_t>(size, 1u << 30));
        crc = quint32(::crc32(crc, bytes, part));
        bytes += part;
        size -= part;
    }
    return crc;
}

#if defined(__x86_64__)

// A 128-bit lane moved forward over the distance k stands for, and the next 16 bytes added.
__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i lane, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x11), _mm_clmulepi64_si128(lane, k, 0x00)), next);
}

// Folds a multiple of 16 bytes, at least 64, into the running CRC as kept inside (not yet
// inverted): four 128-bit lanes folded 64 bytes at a time, then into one lane, then reduced to
// 32 bits (Barrett). The constants are x^n mod P for the reflected IEEE polynomial P
// (Gopal et al., "Fast CRC computation for generic polynomials using PCLMULQDQ", Intel, 2009).
__attribute__((target("pclmul,sse4.1")))
quint32 foldedCrc(quint32 crc, const unsigned char* bytes, std::size_t size)
{
    alignas(16) static const quint64 k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const quint64 k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const quint64 k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const quint64 poly[] = {0x01db710641, 0x01f7011641};
    const auto load = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };

    __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(bytes + 16);
    __m128i x3 = load(bytes + 32);
    __m128i x4 = load(bytes + 48);
    bytes += 64;
    size -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; size >= 64; bytes += 64, size -= 64) {
        x1 = fold(x1, k, load(bytes));
        x2 = fold(x2, k, load(bytes + 16));
        x3 = fold(x3, k, load(bytes + 32));
        x4 = fold(x4, k, load(bytes + 48));
    }

    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = fold(x1, k, x2);
    x1 = fold(x1, k, x3);
    x1 = fold(x1, k, x4);
    for (; size >= 16; bytes += 16, size -= 16)
        x1 = fold(x1, k, load(bytes));

    // 128 bits to 64, then the Barrett reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), x2);
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), k, 0x00);
    return quint32(_mm_extract_epi32(_mm_xor_si128(x1, x2), 1));
}

bool canFold()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

}  // namespace

quint32 crc32(quint32 crc, const unsigned char* bytes, std::size_t size)
{
#if defined(__x86_64__)
    if (size >= kFoldedLeast && canFold()) {
        const std::size_t folded = size & ~std::size_t(15);
        crc = ~foldedCrc(~crc, bytes, folded);
        bytes += folded;
        size -= folded;
    }
#endif
    return zlibCrc(crc, bytes, size);
}

}  // namespace db
