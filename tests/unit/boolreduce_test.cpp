// The boolean reduction rules against the right-to-left definition.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kernels/boolreduce.h"

namespace {

// a f b from the truth table: bit 0 f(1,1), bit 1 f(1,0), bit 2 f(0,1), bit 3 f(0,0).
int apply(uint32_t f, int a, int b) { return (f >> (a ? (b ? 0 : 1) : (b ? 2 : 3))) & 1; }

// n booleans from the low bits of v (element i = bit i), packed high bit first.
void pack(uint64_t* words, uint64_t v, int n) {
    std::memset(words, 0, 16);
    auto* bytes = reinterpret_cast<uint8_t*>(words);
    for (int i = 0; i < n; i++)
        if (v >> i & 1) bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
}

TEST(BoolReduce, RowRulesMatchTheRightToLeftReduction) {
    for (uint32_t f : {1u, 2u, 4u, 6u, 7u, 8u, 9u, 11u, 13u, 14u}) {
        for (int n = 1; n <= 8; n++) {
            for (uint64_t v = 0; v < (uint64_t(1) << n); v++) {
                uint64_t w[2];
                pack(w, v, n);
                int acc = int(v >> (n - 1) & 1);
                for (int i = n - 2; i >= 0; i--) acc = apply(f, int(v >> i & 1), acc);
                EXPECT_EQ(boolrowreduce(f, w, UW(n)), acc) << "f " << f << " n " << n << " v " << v;
            }
        }
    }
}

TEST(BoolReduce, FunctionsWithoutARuleAreLeftAlone) {
    uint64_t w[2] = {0, 0};
    EXPECT_EQ(boolrowreduce(3, w, 5), -1);   // f(1,·) = 1, f(0,·) = 0: not and-like
    EXPECT_EQ(booltruth(2), 0u);             // + gives 2 on booleans
    EXPECT_EQ(booltruth(5), 0u);             // ÷ fails on 0
    EXPECT_EQ(booltruth(16), 1u);
}

TEST(BoolReduce, FirstHitAcrossWordsAndTheLastPartialWord) {
    alignas(8) uint8_t bits[64] = {};
    const UW n = 300;
    for (UW p : {UW(0), UW(63), UW(64), UW(127), UW(128), UW(299)}) {
        std::memset(bits, 0, sizeof bits);
        bits[p / 8] |= uint8_t(0x80 >> (p % 8));
        EXPECT_EQ(bitfind(bits, n, 1), p);
        std::memset(bits, 0xFF, sizeof bits);
        bits[p / 8] &= uint8_t(~(0x80 >> (p % 8)));
        EXPECT_EQ(bitfind(bits, n, 0), p);
    }
    std::memset(bits, 0, sizeof bits);
    bits[300 / 8] = 0xFF;   // past the run: never seen
    EXPECT_EQ(bitfind(bits, n - 4, 1), n - 4);
}

TEST(BoolReduce, FirstHitInLongRunsSkippedByBlocks) {
    alignas(32) static uint8_t bits[1024];
    const UW n = 8 * sizeof bits - 3;
    for (UW p : {UW(0), UW(1000), UW(1023), UW(1024), UW(2047), UW(5000), n - 1}) {
        std::memset(bits, 0, sizeof bits);
        bits[p / 8] |= uint8_t(0x80 >> (p % 8));
        EXPECT_EQ(bitfind(bits, n, 1), p) << p;
        std::memset(bits, 0xFF, sizeof bits);
        bits[p / 8] &= uint8_t(~(0x80 >> (p % 8)));
        EXPECT_EQ(bitfind(bits, n, 0), p) << p;
    }
    std::memset(bits, 0xFF, sizeof bits);
    EXPECT_EQ(bitfind(bits, n, 0), n);   // the spare bits after the run are not elements
}

}  // namespace
