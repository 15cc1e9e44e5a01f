// Byte-shuffle kernels against plain loops, at the edges of inaccessible
// pages: sources end at a guard, destinations start just after the bytes a
// pocket header gives them, masks lie in read-only memory.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "guardpage.h"
#include "kernels/vshuffle.h"

namespace {

bool ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

int bit(const uint8_t* m, UW i) { return (m[i / 8] >> (7 - i % 8)) & 1; }

class Shuffle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ssse3()) GTEST_SKIP() << "no SSSE3";
    }
    std::mt19937 rng{12345};
    std::vector<uint8_t> randombytes(size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& b : v) b = uint8_t(rng());
        return v;
    }
};

TEST_F(Shuffle, DocumentedCases) {
    alignas(16) uint8_t buf[64] = {};
    uint8_t mask = 0xB5;   // 1 0 1 | pad bits set, never read as elements
    const uint8_t src[] = {'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t* end = compress8_ssse3(buf + 16, src, &mask, 2, 3);
    EXPECT_EQ(end - (buf + 16), 4);
    EXPECT_EQ(std::memcmp(buf + 16, "acdf", 4), 0);
    uint8_t wmask = 0x68;   // 0 1 1 0 1
    end = where8_ssse3(buf + 16, &wmask, 5, 1);
    EXPECT_EQ(end - (buf + 16), 3);
    EXPECT_EQ(buf[16], 2);
    EXPECT_EQ(buf[17], 3);
    EXPECT_EQ(buf[18], 5);

    alignas(16) uint8_t rows[48], out[48];
    for (int i = 0; i < 48; i++) rows[i] = uint8_t(i), out[i] = 0xEE;
    const uint8_t rev[] = {2, 1, 0};
    EXPECT_EQ(shufrows(out + 16, rev, 3, rows + 16, 3, 7), rows + 16 + 21);
    for (int r = 0; r < 7; r++)
        for (int i = 0; i < 3; i++) EXPECT_EQ(out[16 + 3 * r + i], rows[16 + 3 * r + 2 - i]);
    for (int i = 16 + 21; i < 48; i++) EXPECT_EQ(out[i], 0xEE) << i;
    for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], 0xEE) << i;

    alignas(16) uint8_t table[32] = {};
    const uint8_t vals[] = {10, 20, 30, 40};
    std::memcpy(table + 16, vals, 4);
    uint8_t idx[17], res[17];
    for (int i = 0; i < 17; i++) idx[i] = uint8_t(i % 4);
    lookupstate.tablelen = 4;
    lookup8_ssse3(res, idx, table + 16, 17);
    for (int i = 0; i < 17; i++) EXPECT_EQ(res[i], vals[i % 4]) << i;
}

// Compress and where against their definitions; the mask read-only at the end
// of its page, the source ending at a guard, the output with only the header
// bytes a pocket gives it before, and a sentinel after.
TEST_F(Shuffle, CompressAndWhereStayInsideTheirArrays) {
    for (int esize : {1, 2}) {
        for (UW rowlen = 1; rowlen <= 40; rowlen += (rowlen < 18 ? 1 : 7)) {
            for (UW rows : {UW(1), UW(2), UW(5)}) {
                GuardedBytes maskpage(64), srcpage(4096), dstpage(4096);
                auto mbytes = randombytes((rowlen + 7) / 8);
                uint8_t* mask = maskpage.tailcopy(mbytes.data(), mbytes.size());
                maskpage.readonly();
                auto s = randombytes(rows * rowlen * esize);
                const uint8_t* src = srcpage.tailcopy(s.data(), s.size());
                std::vector<uint8_t> want;
                for (UW r = 0; r < rows; r++)
                    for (UW i = 0; i < rowlen; i++)
                        if (bit(mask, i)) want.insert(want.end(), &s[(r * rowlen + i) * esize], &s[(r * rowlen + i + 1) * esize]);
                UW slack = 8 * esize;
                uint8_t* dst = dstpage.head(slack);
                std::memset(dstpage.head(0), 0x5C, slack + want.size() + 64);
                uint8_t* end = esize == 1 ? compress8_ssse3(dst, src, mask, rows, rowlen)
                                          : compress16_ssse3(dst, src, mask, rows, rowlen);
                ASSERT_EQ(UW(end - dst), want.size()) << "rowlen " << rowlen << " rows " << rows;
                EXPECT_EQ(std::vector<uint8_t>(dst, dst + want.size()), want) << "rowlen " << rowlen;
                for (UW i = 0; i < slack; i++) EXPECT_EQ(dstpage.head(0)[i], 0x5C);
                for (UW i = 0; i < 64; i++) EXPECT_EQ(end[i], 0x5C) << "past the end, rowlen " << rowlen;
                // Positions of the same mask's ones, from a start that wraps.
                UW start = esize == 1 ? 250 : 65530;
                std::vector<uint8_t> wpos;
                for (UW p = 0; p < rowlen; p++) {
                    if (!bit(mask, p)) continue;
                    UW v = start + p;
                    if (esize == 1) wpos.push_back(uint8_t(v));
                    else wpos.push_back(uint8_t(v)), wpos.push_back(uint8_t(v >> 8));
                }
                end = esize == 1 ? where8_ssse3(dst, mask, rowlen, start) : where16_ssse3(dst, mask, rowlen, start);
                ASSERT_EQ(UW(end - dst), wpos.size());
                EXPECT_EQ(std::vector<uint8_t>(dst, dst + wpos.size()), wpos) << "rowlen " << rowlen;
            }
        }
    }
}

TEST_F(Shuffle, OutputIsTheTailOfItsArray) {
    GuardedBytes srcpage(4096), dstpage(4096);
    auto s = randombytes(3 * 21);
    const uint8_t* src = srcpage.tailcopy(s.data(), s.size());
    const uint8_t mask[] = {0xFF, 0xFF, 0xF8};   // all 21 elements
    uint8_t* dst = dstpage.tail(s.size());
    EXPECT_EQ(compress8_ssse3(dst, src, mask, 3, 21), dst + s.size());
    EXPECT_EQ(std::memcmp(dst, s.data(), s.size()), 0);
}

// Every pair of row lengths, many row counts and patterns with zero lanes,
// with the source and destination right after and right before a guard.
TEST_F(Shuffle, RowShuffleAgreesWithTheDefinition) {
    GuardedBytes a(8192), b(8192);
    for (UW dl = 1; dl <= 16; dl++) {
        for (UW sl = 1; sl <= 16; sl++) {
            for (UW rows : {UW(0), UW(1), UW(2), UW(3), UW(7), UW(16), UW(17), UW(40)}) {
                std::vector<uint8_t> pat(dl);
                for (auto& p : pat) p = rng() % 5 == 0 ? 0x80 : uint8_t(rng() % sl);
                auto s = randombytes(rows * sl);
                std::vector<uint8_t> want(rows * dl);
                for (UW r = 0; r < rows; r++)
                    for (UW i = 0; i < dl; i++) want[r * dl + i] = pat[i] & 0x80 ? 0 : s[r * sl + pat[i]];
                for (int place = 0; place < 2; place++) {
                    uint8_t* src = place ? a.tail(s.size()) : a.head(16);
                    uint8_t* dst = place ? b.tail(want.size()) : b.head(16);
                    if (rows) std::memcpy(src, s.data(), s.size());
                    std::memset(b.head(0), 0x77, 16);
                    if (!place) std::memset(dst, 0x77, want.size() + 32);
                    EXPECT_EQ(shufrows(dst, pat.data(), dl, src, sl, rows), src + s.size());
                    EXPECT_EQ(std::vector<uint8_t>(dst, dst + want.size()), want) << dl << " " << sl << " " << rows;
                    if (!place) {
                        for (int i = 0; i < 16; i++) EXPECT_EQ(b.head(0)[i], 0x77) << "before dst";
                        for (int i = 0; i < 32; i++) EXPECT_EQ(dst[want.size() + i], 0x77) << "after dst";
                    }
                }
                if (dl <= sl) {   // in place
                    uint8_t* p = a.head(16);
                    if (rows) std::memcpy(p, s.data(), s.size());
                    shufrows(p, pat.data(), dl, p, sl, rows);
                    EXPECT_EQ(std::vector<uint8_t>(p, p + want.size()), want) << "in place " << dl << " " << sl;
                }
            }
        }
    }
}

TEST_F(Shuffle, LookupsAgreeWithTheDefinition) {
    GuardedBytes tb(4096), ib(4096), ob(4096);
    for (UW t = 1; t <= 16; t++) {
        for (UW n : {UW(16), UW(17), UW(31), UW(100)}) {
            auto tab = randombytes(32);
            uint8_t* base = tb.head(16);
            std::memcpy(base, tab.data(), 16);
            std::vector<uint8_t> ix(n);
            for (auto& x : ix) x = uint8_t(rng() % t);
            const uint8_t* idx = ib.tailcopy(ix.data(), n);
            lookupstate.tablelen = t;
            uint8_t* out = ob.tail(n);
            lookup8_ssse3(out, idx, base, n);
            for (UW i = 0; i < n; i++) ASSERT_EQ(out[i], base[ix[i]]) << "t " << t << " n " << n << " i " << i;
            if (t > 8) continue;
            lookup16_ssse3(ob.tail(2 * n), idx, base, n);
            const uint8_t* o2 = ob.tail(2 * n);
            for (UW i = 0; i < n; i++) {
                ASSERT_EQ(o2[2 * i], base[2 * ix[i]]) << "t " << t << " i " << i;
                ASSERT_EQ(o2[2 * i + 1], base[2 * ix[i] + 1]);
            }
        }
    }
    // An index from the table length on gives 0.
    uint8_t big[16];
    for (int i = 0; i < 16; i++) big[i] = uint8_t(i);
    lookupstate.tablelen = 4;
    uint8_t out[16];
    lookup8_ssse3(out, big, tb.head(16), 16);
    for (int i = 4; i < 16; i++) EXPECT_EQ(out[i], 0) << i;
}

TEST_F(Shuffle, BitLookupKeepsTheBitsAroundItsResults) {
    GuardedBytes ib(4096);
    for (UW t : {UW(1), UW(7), UW(64), UW(128)}) {
        for (UW tablebit : {UW(0), UW(3), UW(13)}) {
            for (UW outbit : {UW(0), UW(5), UW(16), UW(29)}) {
                for (UW n : {UW(1), UW(15), UW(16), UW(33)}) {
                    auto src = randombytes(40);
                    std::vector<uint8_t> res(16);
                    for (auto& r : res) r = uint8_t(rng());
                    auto before = res;
                    std::vector<uint8_t> ix(n);
                    for (auto& x : ix) x = uint8_t(rng() % t);
                    const uint8_t* idx = ib.tailcopy(ix.data(), n);
                    lookupstate = {t, src.data(), res.data()};
                    lookupbits_ssse3(outbit, idx, tablebit, n);
                    for (UW j = 0; j < 128; j++) {
                        int want = j >= outbit && j < outbit + n ? bit(src.data(), tablebit + ix[j - outbit]) : bit(before.data(), j);
                        ASSERT_EQ(bit(res.data(), j), want) << "t " << t << " tablebit " << tablebit << " outbit " << outbit << " n " << n << " bit " << j;
                    }
                }
            }
        }
    }
}

}  // namespace
