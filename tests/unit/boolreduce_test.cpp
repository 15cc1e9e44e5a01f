// The boolean reduction rules against the right-to-left definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// ---- the entries over arrays in the registers -----------------------------------------------------

#include "scalarfixture.h"

namespace {

using BoolEntries = ScalarWs;

// A boolean vector of the bits of s ('1' and '0').
W* bits(const char* s) {
    UW n = std::strlen(s);
    W* p = getarray(ET_BOOL, 1, n);
    pshape(p)[0] = n;
    std::memset(pdata(p), 0, (n + 7) / 8);
    for (UW i = 0; i < n; i++)
        if (s[i] == '1') static_cast<uint8_t*>(pdata(p))[i / 8] |= uint8_t(0x80 >> (i % 8));
    return p;
}

// Element i of the simple result as an integer.
int64_t at(UW i) {
    W* z = P(reg(REG_RESULT).pocket);
    const void* d = pdata(z);
    switch (ptype(z)) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    default: return static_cast<const int32_t*>(d)[i];
    }
}

// A nested vector of the boolean vectors.
void setitems(std::initializer_list<const char*> items) {
    W* z = getarray(ET_NESTED, 1, items.size());
    pshape(z)[0] = items.size();
    std::memset(pdata(z), 0, items.size() * sizeof(W));
    reg(REG_RIGHT).pocket = A(z);
    UW i = 0;
    for (const char* s : items) {
        W* v = bits(s);
        static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i++] = A(v);
    }
}

TEST_F(BoolEntries, ReduceEachByTheRulesAndCounts) {
    // ∧/¨ ⍱/¨ =/¨ +/¨ of items of lengths 1 to 200 against the row rule of the whole item
    std::string items[4];
    for (int k = 0; k < 4; k++) items[k] = std::string(size_t(1 + 66 * k), '1');
    items[2][130] = '0';
    for (W c : {W(16), W(17), W(21), W(2)}) {
        clr();
        setitems({items[0].c_str(), items[1].c_str(), items[2].c_str(), items[3].c_str()});
        ASSERT_TRUE(boolreduceeach(4, 199, c));
        for (UW i = 0; i < 4; i++) {
            W* v = P(static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i]);
            UW n = pshape(v)[0];
            int64_t want = c == 2 ? int64_t(std::count(items[i].begin(), items[i].end(), '1'))
                                  : boolrowreduce(booltruth(c), pdata(v), n);
            EXPECT_EQ(at(i), want) << c << " item " << i;
        }
        slotrelease(&reg(REG_RESULT).pocket);
    }
    clr();
    setitems({std::string(300, '1').c_str()});
    ASSERT_TRUE(boolreduceeach(1, 300, 2));
    EXPECT_EQ(ptype(P(reg(REG_RESULT).pocket)), uint32_t(ET_INT16));
    EXPECT_EQ(at(0), 300);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_FALSE(boolreduceeach(1, 300, 5));   // ÷ is not served
}

TEST_F(BoolEntries, PartitionsByTheirMarks) {
    struct Case {
        W c;
        std::vector<int64_t> want;
    };
    // marks 1 0 0 1 0 1 over 1 1 0 1 1 1: partitions 1 1 0 | 1 1 | 1
    for (const Case& k : {Case{16, {0, 1, 1}}, Case{31, {3, 2, 1}}, Case{2, {2, 2, 1}}, Case{3, {0, 0, 1}},
                          Case{24, {0, 0, 1}}, Case{15, {1, 1, 1}}}) {
        clr();
        setl(bits("100101"));
        setr(bits("110111"));
        ASSERT_TRUE(boolpartreduce(k.c, 6, 3, 0)) << k.c;
        for (UW i = 0; i < 3; i++) EXPECT_EQ(at(i), k.want[i]) << k.c << " partition " << i;
        slotrelease(&reg(REG_RESULT).pocket);
    }
    // the alternating sum of a partition that starts at an odd position and crosses a word
    std::string m(150, '0'), x(150, '1');
    m[0] = m[71] = '1';
    clr();
    setl(bits(m.c_str()));
    setr(bits(x.c_str()));
    ASSERT_TRUE(boolpartreduce(3, 150, 2, 0));
    EXPECT_EQ(at(0), 1);   // 71 ones from position 0
    EXPECT_EQ(at(1), 1);   // 79 ones from position 71
}

}  // namespace
