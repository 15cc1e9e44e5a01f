// Byte and CRC-32C hashes of the cell, row and inverted-table searches.
#include "search/rowhash.h"

#include <cstring>

#include "numeric/cpufeat.h"

#if defined(__x86_64__) || defined(__i386__)
#include <nmmintrin.h>
#define QUOREL_HAVE_CRC32 1
#endif

const uint32_t hashmult[64] = {
    9167311,  10935329, 10910981, 15981821, 4451543,  11101837, 1599421,  3187973,
    7359551,  473089,   9234509,  1925881,  5786141,  2915527,  2769631,  11401657,
    13413733, 10905403, 1917197,  13433507, 534629,   4608521,  7490423,  5873159,
    12970429, 6273593,  13137851, 13242169, 6412181,  12481529, 1476329,  9321547,
    7808873,  15822439, 14131919, 7548427,  14890459, 5007467,  13279463, 42169,
    7476319,  15310501, 6659693,  10910201, 9296179,  9353831,  15146161, 2729501,
    15266579, 11061031, 5294297,  5787829,  6230069,  7927037,  2707319,  4656563,
    14195063, 9591809,  5100877,  6734183,  9078313,  2195047,  631619,   4661651,
};

bool usecrc(int mode) {
#ifdef QUOREL_HAVE_CRC32
    return mode < 2 && has_sse42();
#else
    return false;
#endif
}

#ifdef QUOREL_HAVE_CRC32
__attribute__((target("sse4.2"))) uint32_t crc_word(uint32_t h, uint32_t w) { return _mm_crc32_u32(h, w); }
__attribute__((target("sse4.2"))) uint32_t crc_byte(uint32_t h, uint8_t b) { return _mm_crc32_u8(h, b); }
__attribute__((target("sse4.2"))) uint32_t crc_bytes(uint32_t h, UW n, const uint8_t* d) {
    UW k = 0;
    for (; k + 4 <= n; k += 4) {
        uint32_t w;
        std::memcpy(&w, d + k, 4);
        h = _mm_crc32_u32(h, w);
    }
    if (k < n) {
        uint32_t w = 0;
        std::memcpy(&w, d + k, n - k);
        h = _mm_crc32_u32(h, w);
    }
    return h;
}
#else
// Never reached: usecrc answers no without the instruction.
uint32_t crc_word(uint32_t h, uint32_t) { return h; }
uint32_t crc_byte(uint32_t h, uint8_t) { return h; }
uint32_t crc_bytes(uint32_t h, UW, const uint8_t*) { return h; }
#endif

uint32_t hash_bytes(uint32_t h, UW n, const uint8_t* d) {
    for (UW j = 0; j < n; j++) h ^= hashmult[j & 63] * uint32_t(d[j]);
    return h;
}

UW cellslots(UW c) {
    UW v = c - 1 > 64 ? c - 1 : 64;
    return UW(1) << (64 - __builtin_clzll(v) + 1);
}
