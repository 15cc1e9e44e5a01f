// Bit-range counting and bit copy, with and without the population-count
// instruction.
#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "numeric/cpufeat.h"
#include "platform/pcpu.h"
#include "structural/bits.h"

namespace {

constexpr uint32_t POPCNT_BIT = 1u << 23;

// Element i of a bit string: bit 7 - i%8 of byte i/8.
int bitat(const void* p, uint64_t i) { return (static_cast<const uint8_t*>(p)[i / 8] >> (7 - i % 8)) & 1; }
void setbit(void* p, uint64_t i, int v) {
    uint8_t* b = static_cast<uint8_t*>(p) + i / 8;
    uint8_t m = static_cast<uint8_t>(0x80 >> (i % 8));
    *b = static_cast<uint8_t>(v ? (*b | m) : (*b & ~m));
}

// Runs every test twice: counting through the instruction and through the table.
class Bits : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved = cpufeatures[2];
        if (GetParam()) {
            uint32_t r[4];
            if (!cpu_id(1, 0, r) || !(r[2] & POPCNT_BIT)) GTEST_SKIP() << "no popcnt instruction";
            cpufeatures[2] |= POPCNT_BIT;
        } else {
            cpufeatures[2] &= ~POPCNT_BIT;
        }
    }
    void TearDown() override { cpufeatures[2] = saved; }
    uint32_t saved = 0;
};

INSTANTIATE_TEST_SUITE_P(Counting, Bits, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "popcnt" : "table"; });

TEST_P(Bits, Popcnt64) {
    struct { uint64_t w; int n; } cases[] = {
        {~0ULL, 64}, {0, 0}, {1, 1}, {0x8000000000000000ULL, 1}, {0x0F0F0F0F0F0F0F0FULL, 32},
    };
    for (auto& c : cases) EXPECT_EQ(popcnt64(c.w), c.n) << std::hex << c.w;
}

TEST_P(Bits, PopcntRangeDocumentedCases) {
    uint64_t w = 0;
    std::memset(&w, 0xFF, 2);   // bytes FF FF, then zeros
    struct { uint64_t s, e, pattern, n; } cases[] = {
        {3, 10, 0, 7}, {3, 10, ~0ULL, 0}, {0, 16, 0, 16}, {5, 5, 0, 0}, {0, 64, ~0ULL, 48},
    };
    for (auto& c : cases) {
        EXPECT_EQ(popcnt_range(&w, c.s, c.e, c.pattern), c.n) << c.s << ".." << c.e;
        EXPECT_EQ(popcnt_range_swar(&w, c.s, c.e, c.pattern), c.n) << c.s << ".." << c.e;
    }
}

TEST_P(Bits, PopcntRangeMatchesBitByBit) {
    std::mt19937_64 rng(7);
    uint64_t words[80];
    for (auto& w : words) w = rng();
    uint64_t pattern = rng();
    for (int t = 0; t < 2000; t++) {
        uint64_t s = rng() % 64, e = s + rng() % (64 * 78);
        uint64_t pat = (t & 1) ? pattern : 0, want = 0;
        for (uint64_t i = s; i < e; i++) want += bitat(words, i) ^ bitat(&pat, i % 64);
        ASSERT_EQ(popcnt_range(words, s, e, pat), want) << s << ".." << e;
        ASSERT_EQ(popcnt_range_swar(words, s, e, pat), want) << s << ".." << e;
    }
}

TEST_P(Bits, PopcntAlt) {
    uint64_t w[2] = {0, 0};
    struct { const char* bits; uint64_t a; int64_t want; } cases[] = {
        {"111", 0, 1},          // 1 - 1 + 1
        {"0000001", 5, -1},     // 0 1 from bit 5
        {"011", 1, 0},          // 1 1 from an odd start
        {"1", 0, 1},
        {"", 0, 0},
    };
    for (auto& c : cases) {
        std::memset(w, 0, sizeof w);
        uint64_t n = std::strlen(c.bits);
        for (uint64_t i = 0; i < n; i++) setbit(w, i, c.bits[i] == '1');
        EXPECT_EQ(popcnt_alt(w, c.a, n - c.a), c.want) << c.bits;
    }
}

TEST_P(Bits, PopcntAltMatchesAlternatingSum) {
    std::mt19937_64 rng(11);
    uint64_t words[40];
    for (auto& w : words) w = rng();
    for (int t = 0; t < 1000; t++) {
        uint64_t a = rng() % 700, b = rng() % 1800;
        int64_t want = 0;
        for (uint64_t j = 0; j < b; j++) want += (j % 2 ? -1 : 1) * bitat(words, a + j);
        ASSERT_EQ(popcnt_alt(words, a, b), want) << a << " " << b;
    }
}

TEST_P(Bits, BitChanges) {
    uint64_t w[4] = {0, 0, 0, 0};
    setbit(w, 1, 1);
    setbit(w, 3, 1);                        // 0 1 0 1
    EXPECT_EQ(bitchanges(w, 3, 100), 3u);
    EXPECT_EQ(bitchanges_swar(w, 3, 100), 3u);

    uint64_t e[2] = {0, 0};
    setbit(e, 64, 1);                       // 64 zeros then a one
    EXPECT_EQ(bitchanges(e, 64, 100), 1u);
    EXPECT_EQ(bitchanges_swar(e, 64, 100), 1u);

    uint64_t alt[2];
    std::memset(alt, 0x55, sizeof alt);     // 0 1 0 1 ...: 100 changes over 101 bits
    EXPECT_EQ(bitchanges(alt, 100, 2), 2u);
    EXPECT_EQ(bitchanges_swar(alt, 100, 2), 2u);
    EXPECT_EQ(bitchanges(alt, 100, 1000), 100u);
}

TEST_P(Bits, BitChangesMatchesBitByBit) {
    std::mt19937_64 rng(3);
    uint64_t words[70];
    for (auto& w : words) w = rng() & rng();   // runs of varied length
    for (int t = 0; t < 1000; t++) {
        uint64_t m = rng() % (64 * 69), limit = rng() % 3000, want = 0;
        for (uint64_t i = 0; i < m; i++) want += bitat(words, i) != bitat(words, i + 1);
        if (want > limit) want = limit;
        ASSERT_EQ(bitchanges(words, m, limit), want) << m << " " << limit;
        ASSERT_EQ(bitchanges_swar(words, m, limit), want) << m << " " << limit;
    }
}

TEST_P(Bits, PopcntOpDocumentedCases) {
    uint64_t x[3] = {0x123456789ABCDEF0ULL, 0xFFFF0000FFFF0000ULL, 0x0F0F0F0F0F0F0F0FULL};
    uint64_t z[3] = {0, 0, 0};
    EXPECT_EQ(popcnt_op(BF_XOR, 2, x, x, 0), 0u);
    EXPECT_EQ(popcnt_op(BF_NOR, 2, z, z, 0), 128u);
    for (int code : {0, 3, 5, 7, 9, 15}) EXPECT_EQ(popcnt_op(code, 3, x, z, 10), 0u) << code;
    // With d = 60 only the first 4 elements of the tail word count.
    EXPECT_EQ(popcnt_op(BF_NOR, 0, z, z, 60), 4u);
}

TEST_P(Bits, PopcntOpMatchesBitByBit) {
    std::mt19937_64 rng(5);
    uint64_t x[20], y[20];
    for (int i = 0; i < 20; i++) x[i] = rng(), y[i] = rng();
    auto f = [](int code, int a, int b) { return (code >> (2 * (1 - a) + (1 - b))) & 1; };
    for (int code : {BF_AND, BF_ANDNOT, BF_NOTAND, BF_XOR, BF_NOR}) {
        for (uint64_t k = 0; k < 19; k += 3) {
            for (int d : {0, 1, 17, 63}) {
                uint64_t want = 0, bits = 64 * k + (d ? 64 - d : 0);
                for (uint64_t i = 0; i < bits; i++) want += f(code, bitat(x, i), bitat(y, i));
                ASSERT_EQ(popcnt_op(code, k, x, y, d), want) << code << " " << k << " " << d;
                if (GetParam()) {
                    ASSERT_EQ(popcnt_op_hw(code, k, x, y, d), want);
                }
            }
        }
        // Only the listed words, plus the tail word 7.
        uint64_t idx[3] = {1, 4, 9}, want = 0;
        for (uint64_t w : idx)
            for (uint64_t i = 64 * w; i < 64 * w + 64; i++) want += f(code, bitat(x, i), bitat(y, i));
        for (uint64_t i = 64 * 7; i < 64 * 7 + 50; i++) want += f(code, bitat(x, i), bitat(y, i));
        ASSERT_EQ(popcnt_op_idx(code, 7, x, y, 14, 3, idx), want) << code;
        if (GetParam()) {
            ASSERT_EQ(popcnt_op_idx_hw(code, 7, x, y, 14, 3, idx), want);
        }
    }
}

// bitcopy against a bit-by-bit copy: the copied run and every bit around it.
void checkcopy(const uint8_t* src, uint64_t soff, uint64_t doff, uint64_t n, uint8_t fill) {
    uint8_t dst[64], want[64];
    std::memset(dst, fill, sizeof dst);
    std::memset(want, fill, sizeof want);
    for (uint64_t j = 0; j < n; j++) setbit(want, doff + j, bitat(src, soff + j));
    bitcopy(dst, doff, src, soff, n);
    ASSERT_EQ(std::memcmp(dst, want, sizeof dst), 0) << "soff " << soff << " doff " << doff << " n " << n;
}

TEST(BitCopy, DocumentedCases) {
    uint8_t src[40];
    for (int i = 0; i < 40; i++) src[i] = static_cast<uint8_t>(i * 37 + 11);

    uint8_t d[4] = {0xA5, 0x5A, 0xA5, 0x5A};
    bitcopy(d, 5, src, 3, 0);
    EXPECT_EQ(d[0], 0xA5);
    EXPECT_EQ(d[1], 0x5A);

    // 3 bits from offset 6 to offset 7: exactly destination bits 7, 8 and 9.
    uint8_t z[3] = {0, 0, 0};
    uint8_t three[2] = {0xFF, 0xFF};
    bitcopy(z, 7, three, 6, 3);
    EXPECT_EQ(z[0], 0x01);
    EXPECT_EQ(z[1], 0xC0);
    EXPECT_EQ(z[2], 0x00);

    // 200 bits between byte-aligned offsets: 25 whole bytes, the next untouched.
    uint8_t dst[32];
    std::memset(dst, 0xEE, sizeof dst);
    bitcopy(dst, 16, src, 8, 200);
    EXPECT_EQ(std::memcmp(dst + 2, src + 1, 25), 0);
    EXPECT_EQ(dst[1], 0xEE);
    EXPECT_EQ(dst[27], 0xEE);

    checkcopy(src, 3, 0, 130, 0x00);
    checkcopy(src, 3, 0, 130, 0xFF);
}

TEST(BitCopy, EveryOffsetPairMatchesBitByBit) {
    uint8_t src[64];
    std::mt19937 rng(9);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    for (uint64_t soff = 0; soff < 16; soff++)
        for (uint64_t doff = 0; doff < 16; doff++)
            for (uint64_t n : {1, 2, 7, 8, 9, 15, 63, 64, 65, 130, 200, 300})
                for (uint8_t fill : {0x00, 0xFF, 0x96}) checkcopy(src, soff, doff, n, fill);
}

TEST(BitCopy, SameArrayDisjointRanges) {
    uint8_t buf[16], want[16];
    std::mt19937 rng(1);
    for (auto& b : buf) b = static_cast<uint8_t>(rng());
    std::memcpy(want, buf, sizeof buf);
    for (int j = 0; j < 37; j++) setbit(want, 70 + j, bitat(buf, 3 + j));
    bitcopy(buf, 70, buf, 3, 37);
    EXPECT_EQ(std::memcmp(buf, want, sizeof buf), 0);
}

}  // namespace
