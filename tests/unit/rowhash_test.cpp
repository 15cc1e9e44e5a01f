// The hashes of the cell, row and inverted-table searches: the CRC steps
// equal a bitwise CRC-32C (Castagnoli, reflected, no inversions) on every
// length and tail, and the choice between CRC and the byte hash follows the
// processor's SSE4.2 bit and the mode.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cpuswitch.h"
#include "search/rowhash.h"

namespace {

uint32_t crcbits(uint32_t h, const uint8_t* d, size_t n) {
    for (size_t i = 0; i < n; i++) {
        h ^= d[i];
        for (int k = 0; k < 8; k++) h = (h >> 1) ^ (0x82F63B78u & (0u - (h & 1)));
    }
    return h;
}

CpuSwitch sse42{2, 1u << 20};

TEST(RowHash, CrcEqualsTheBitwiseOracleWithZeroExtendedTail) {
    if (!sse42.set(true)) GTEST_SKIP() << "no SSE4.2";
    std::vector<uint8_t> d(37);
    for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t(i * 37 + 11);
    for (size_t n = 0; n <= d.size(); n++) {
        // The tail is one word of the remaining bytes padded with zeros.
        std::vector<uint8_t> padded(d.begin(), d.begin() + n);
        while (padded.size() % 4) padded.push_back(0);
        EXPECT_EQ(crc_bytes(HASHSEED, n, d.data()), crcbits(HASHSEED, padded.data(), padded.size())) << n;
    }
    uint32_t w = 0x01020304;
    uint8_t b[4];
    std::memcpy(b, &w, 4);
    EXPECT_EQ(crc_word(7, w), crcbits(7, b, 4));
    const uint8_t one = 0xA5;
    EXPECT_EQ(crc_byte(7, one), crcbits(7, &one, 1));
    sse42.restore();
}

TEST(RowHash, ModeTwoAndProcessorsWithoutTheInstructionTakeTheByteHash) {
    bool has = sse42.set(true);
    EXPECT_FALSE(usecrc(2));
    if (has) {
        EXPECT_TRUE(usecrc(0));
        EXPECT_TRUE(usecrc(1));
    }
    sse42.set(false);
    EXPECT_FALSE(usecrc(0));
    EXPECT_FALSE(usecrc(1));
    sse42.restore();
}

TEST(RowHash, ByteHashWeighsEachBytePosition) {
    // The same bytes in another order, or one more zero byte at the end,
    // hash differently only where the multipliers say so.
    const uint8_t ab[2] = {'a', 'b'}, ba[2] = {'b', 'a'}, a0[2] = {'a', 0};
    EXPECT_NE(hash_bytes(HASHSEED, 2, ab), hash_bytes(HASHSEED, 2, ba));
    EXPECT_EQ(hash_bytes(HASHSEED, 2, a0), hash_bytes(HASHSEED, 1, ab));
    EXPECT_EQ(hash_bytes(HASHSEED, 0, ab), HASHSEED);
    // Position 64 reuses the first multiplier.
    std::vector<uint8_t> d(65, 0);
    d[64] = 3;
    EXPECT_EQ(hash_bytes(0, 65, d.data()), hashmult[0] * 3u);
}

TEST(RowHash, TablesAreAtMostHalfFullAndAtLeast256Slots) {
    EXPECT_EQ(cellslots(1), 256u);
    EXPECT_EQ(cellslots(65), 256u);
    EXPECT_EQ(cellslots(128), 256u);
    EXPECT_EQ(cellslots(129), 512u);
    EXPECT_EQ(cellslots(1000), 2048u);
}

}  // namespace
