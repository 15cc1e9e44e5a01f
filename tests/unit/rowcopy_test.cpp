// The row-copy engine: loop levels, the boolean widening path with and
// without bit deposit, and the planning of the byte-shuffle path.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "cpuswitch.h"
#include "guardpage.h"
#include "kernels/rowcopy.h"
#include "memory/acc.h"
#include "numeric/cpufeat.h"
#include "platform/pcpu.h"

namespace {

int bitat(const uint8_t* p, uint64_t i) { return (p[i / 8] >> (7 - i % 8)) & 1; }
void setbit(uint8_t* p, uint64_t i, int v) {
    uint8_t m = uint8_t(0x80 >> (i % 8));
    p[i / 8] = uint8_t(v ? (p[i / 8] | m) : (p[i / 8] & ~m));
}

void opencursor(AccCursor* c, uint32_t type, uint8_t* data, uint64_t bit = 0) {
    std::memset(c, 0, sizeof *c);
    c->type = int32_t(type);
    c->start = data;
    c->cur = data + bit / 8;
    c->mask = uint8_t(0x80 >> (bit % 8));
}

// The engine set up on a boolean source and destination.
void boolengine(AccCursor* src, AccCursor* dst) {
    rows_src = src;
    rows_dst = dst;
    rows_copier = acc_moves[ET_BOOL][ET_BOOL];
    rows_filler = acc_fills[ET_BOOL][ET_BOOL];
    rows_fillc.value = {};
}

// The engine set up on int32 data.
void int32engine(AccCursor* sc, int32_t* s, AccCursor* dc, int32_t* d) {
    opencursor(sc, ET_INT32, reinterpret_cast<uint8_t*>(s));
    opencursor(dc, ET_INT32, reinterpret_cast<uint8_t*>(d));
    rows_src = sc;
    rows_dst = dc;
    rows_copier = acc_moves[ET_INT32][ET_INT32];
    rows_filler = acc_fills[ET_INT32][ET_INT32];
    rows_fillc.value = {};
}

// Widen rows boolean rows from k to k + s bits (copied bits first unless
// gapfirst) starting at destination bit doff, through the fast path when
// fast is set and the planner accepts.  Returns whether the fast path ran.
bool widen(uint8_t* dst, uint64_t doff, const uint8_t* src, UW rows, unsigned k, unsigned s, bool gapfirst, bool fast) {
    AccCursor sc, dc;
    opencursor(&sc, ET_BOOL, const_cast<uint8_t*>(src));
    opencursor(&dc, ET_BOOL, dst, doff);
    dc.start = dst;
    boolengine(&sc, &dc);
    RowStep prog[2] = {{rows_repeat, rows_skipsrc, rows, 0},
                       {gapfirst ? rows_fill : rows_copy, gapfirst ? rows_copy : rows_fill, k, W(s)}};
    bool planned = fast && bitrows_plan(&prog[1]);
    if (planned) prog[0].first = bitrows_copy;
    prog[0].first(&prog[0]);
    EXPECT_EQ(sc.cur, src + (rows * k) / 8);
    EXPECT_EQ(dc.cur, dst + (doff + rows * (k + s)) / 8);
    EXPECT_EQ(dc.mask, uint8_t(0x80 >> ((doff + rows * (k + s)) % 8)));
    return planned;
}

// Every test of the boolean path runs with and without bit deposit.
class BitRows : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved = cpufeatures[5];
        if (GetParam()) {
            uint32_t r[4];
            if (!cpu_id(7, 0, r) || !(r[1] & CPU_BMI2)) GTEST_SKIP() << "no BMI2";
            cpufeatures[5] |= CPU_BMI2;
        } else {
            cpufeatures[5] &= ~CPU_BMI2;
        }
    }
    void TearDown() override { cpufeatures[5] = saved; }
    uint32_t saved = 0;
};

INSTANTIATE_TEST_SUITE_P(Deposit, BitRows, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "bmi2" : "cascade"; });

TEST_P(BitRows, ThreeBitRowsToFiveMakeThreeGroups) {
    uint8_t src[16], dst[24];
    std::mt19937 rng(5);
    for (auto& b : src) b = uint8_t(rng());
    std::memset(dst, 0xFF, sizeof dst);
    ASSERT_TRUE(widen(dst, 0, src, 25, 3, 2, false, true));
    EXPECT_EQ(bitplan.rows, 12u);   // 64 div 5; 25 rows: 12, 12, 1
    for (unsigned row = 0; row < 25; row++) {
        for (unsigned j = 0; j < 3; j++) EXPECT_EQ(bitat(dst, row * 5 + j), bitat(src, row * 3 + j)) << row;
        EXPECT_EQ(bitat(dst, row * 5 + 3), 0) << row;
        EXPECT_EQ(bitat(dst, row * 5 + 4), 0) << row;
    }
    for (unsigned b = 125; b < 128; b++) EXPECT_EQ(bitat(dst, b), 0) << "after the last bit";
    EXPECT_EQ(dst[16], 0xFF) << "past the last byte written";
}

TEST_P(BitRows, RowsPerGroupKeepOneGroupInOneRead) {
    struct { unsigned k, s; bool accepted; unsigned rows; } cases[] = {
        {28, 0, true, 2}, {29, 0, true, 1}, {58, 0, true, 1}, {60, 0, true, 1},
        {59, 0, false, 0}, {61, 0, false, 0}, {62, 0, false, 0}, {63, 0, false, 0}, {64, 0, false, 0},
        {3, 2, true, 12}, {1, 63, true, 1}, {0, 65, false, 0}, {40, 25, false, 0},
    };
    for (auto& c : cases) {
        RowStep level{rows_copy, rows_fill, c.k, W(c.s)};
        EXPECT_EQ(bitrows_plan(&level), c.accepted) << c.k << " + " << c.s;
        if (c.accepted) {
            EXPECT_EQ(bitplan.rows, c.rows) << c.k << " + " << c.s;
        }
    }
}

// Every row width up to 64 bits, gap after and before, from every
// destination bit offset, against bit-by-bit widening.
TEST_P(BitRows, EveryWidthEqualsTheDefinition) {
    std::mt19937 rng(7);
    uint8_t src[80 * 8], dst[80 * 16], want[80 * 16];
    for (auto& b : src) b = uint8_t(rng());
    for (unsigned k = 1; k <= 64; k++) {
        for (unsigned s = 0; k + s <= 64; s += (s < 9 ? 1 : 7)) {
            for (bool gapfirst : {false, true}) {
                UW rows = 70;
                uint64_t doff = (k * 3 + s) % 8;
                std::memset(dst, 0xA5, sizeof dst);
                std::memcpy(want, dst, sizeof want);
                for (UW r = 0; r < rows; r++)
                    for (unsigned j = 0; j < k + s; j++) {
                        bool data = gapfirst ? j >= s : j < k;
                        unsigned from = gapfirst ? j - s : j;
                        setbit(want, doff + r * (k + s) + j, data ? bitat(src, r * k + from) : 0);
                    }
                uint64_t end = doff + rows * (k + s);
                bool fast = widen(dst, doff, src, rows, k, s, gapfirst, true);
                unsigned r = 64 / (k + s);
                EXPECT_EQ(fast, !(r == 1 && k >= 58 && k != 58 && k != 60)) << k << "+" << s;
                for (uint64_t b = 0; b < end; b++)
                    ASSERT_EQ(bitat(dst, b), bitat(want, b)) << k << "+" << s << (gapfirst ? " gap first" : "") << " bit " << b;
                for (uint64_t b = end; fast && b % 8; b++) EXPECT_EQ(bitat(dst, b), 0) << "the rest of the last byte";
                EXPECT_EQ(dst[(end + 7) / 8 + 8], 0xA5) << "nothing written past the rows";
            }
        }
    }
}

// The cascade gives the words that one bit deposit gives.
TEST(BitSpread, MatchesBitDeposit) {
    uint32_t r[4];
    if (!cpu_id(7, 0, r) || !(r[1] & CPU_BMI2)) GTEST_SKIP() << "no BMI2";
    uint32_t saved = cpufeatures[5];
    std::mt19937_64 rng(11);
    for (unsigned k = 1; k <= 32; k++)
        for (unsigned s = 1; k + s <= 64; s++) {
            RowStep level{rows_copy, rows_fill, k, W(s)};
            cpufeatures[5] &= ~CPU_BMI2;
            ASSERT_TRUE(bitrows_plan(&level));
            BitRowsPlan cascade = bitplan;
            cpufeatures[5] |= CPU_BMI2;
            ASSERT_TRUE(bitrows_plan(&level));
            for (int i = 0; i < 20; i++) {
                uint64_t x = rng() & cascade.operand;
                uint64_t want = pdepword(x, bitplan.operand);
                bitplan = cascade;
                EXPECT_EQ(bitspread(bitplan, x), want) << k << "+" << s;
                ASSERT_TRUE(bitrows_plan(&level));
            }
        }
    cpufeatures[5] = saved;
}

// Source and destination whose words end at a guard page: the kernel reads
// and writes only within the words that hold the rows.
TEST_P(BitRows, StaysWithinTheWordsOfItsRows) {
    GuardedBytes in(4096), out(4096);
    for (unsigned k : {3u, 7u, 13u, 58u}) {
        unsigned s = 64 / k > 1 ? 1 : 0;
        UW rows = 8 * 64 / k;   // rows x k bits fill at most 8 words
        UW inbytes = (rows * k + 63) / 64 * 8, outbytes = (rows * (k + s) + 63) / 64 * 8;
        uint8_t* src = in.tail(inbytes);
        uint8_t* dst = out.tail(outbytes);
        std::memset(src, 0x5A, inbytes);
        ASSERT_TRUE(widen(dst, 0, src, rows, k, s, false, true));
        for (UW r = 0; r < rows; r++) ASSERT_EQ(bitat(dst, r * (k + s)), bitat(src, r * k)) << k << " row " << r;
    }
}

TEST(RowEngine, CursorAdvanceFromEveryStart) {
    uint8_t data[8];
    for (uint64_t start = 0; start < 8; start++)
        for (UW n : {0u, 8u, 13u}) {
            AccCursor c;
            opencursor(&c, ET_BOOL, data, start);
            rows_src = rows_dst = &c;
            RowStep level{rows_skipsrc, rows_skipdst, 0, W(n)};
            rows_skipsrc(&level);
            EXPECT_EQ(c.cur, data + (start + n) / 8) << start << "+" << n;
            EXPECT_EQ(c.mask, uint8_t(0x80 >> ((start + n) % 8))) << start << "+" << n;
            rows_skipdst(&level);
            EXPECT_EQ(c.cur, data + (start + 2 * n) / 8) << start << "+2x" << n;
        }
    AccCursor c;
    int32_t words[4];
    opencursor(&c, ET_INT32, reinterpret_cast<uint8_t*>(words));
    rows_src = &c;
    RowStep level{rows_skipsrc, rows_skipsrc, 0, 3};
    rows_skipsrc(&level);
    EXPECT_EQ(c.cur, reinterpret_cast<uint8_t*>(words + 3));
}

TEST(RowEngine, CountZeroMovesNothing) {
    int32_t s[4] = {1, 2, 3, 4}, d[4] = {};
    AccCursor sc, dc;
    int32engine(&sc, s, &dc, d);
    RowStep prog[2] = {{rows_repeat, rows_skipsrc, 0, 0}, {rows_copy, rows_skipsrc, 2, 2}};
    prog[0].first(&prog[0]);
    EXPECT_EQ(sc.cur, reinterpret_cast<uint8_t*>(s));
    EXPECT_EQ(dc.cur, reinterpret_cast<uint8_t*>(d));
}

// Drop of a column and take with fill through the generic levels.
TEST(RowEngine, LevelsCopySkipAndFill) {
    int32_t s[6] = {1, 2, 3, 4, 5, 6}, d[8];
    AccCursor sc, dc;
    int32engine(&sc, s, &dc, d);
    rows_fillc.value.i32 = -1;
    // 2 rows of 3: skip the first element of each row, then append two fill elements
    RowStep prog[2] = {{rows_repeat, rows_fill, 2, 2}, {rows_skipsrc, rows_copy, 2, 1}};
    prog[0].first(&prog[0]);
    prog[0].second(&prog[0]);
    int32_t want[6] = {2, 3, 5, 6, -1, -1};
    EXPECT_EQ(std::memcmp(d, want, sizeof want), 0);
}

// The shuffle control of one row: source byte indices, 0x80 for a zero byte.
TEST(ByteRows, ControlByElementSizeAndOrder) {
    struct Case {
        uint32_t type;
        RowFn first, second;
        UW count;
        W length;
        bool accepted;
        std::vector<int> control;
        unsigned in, out;
    };
    const Case cases[] = {
        {ET_INT32, rows_copy, rows_skipsrc, 3, 1, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 16, 12},
        {ET_INT32, rows_copy, rows_fill, 3, 2, false, {}, 0, 0},   // 20 bytes a row
        {ET_INT16, rows_fill, rows_copy, 2, 1, true, {0x80, 0x80, 0, 1, 2, 3}, 4, 6},
        {ET_INT16, rows_skipsrc, rows_copy, 2, 3, true, {6, 7, 8, 9}, 10, 4},
        {ET_INT8, rows_copy, rows_fill, 10, 2, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x80, 0x80}, 10, 12},
        {ET_INT8, rows_copy, rows_fill, 17, 0, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        AccCursor sc;
        uint8_t data[16];
        opencursor(&sc, c.type, data);
        rows_src = &sc;
        RowStep level{c.first, c.second, c.count, c.length};
        ASSERT_EQ(byterows_plan(&level), c.accepted) << c.type << " " << c.count << "+" << c.length;
        if (!c.accepted) continue;
        std::vector<int> got(byteplan.control, byteplan.control + byteplan.outbytes);
        EXPECT_EQ(got, c.control);
        EXPECT_EQ(byteplan.inbytes, c.in);
        EXPECT_EQ(byteplan.outbytes, c.out);
    }
}

// Rows moved by byte shuffles from a source that ends at a guard page into a
// destination that ends at one, then from data that starts 16 bytes after a
// guard (a pocket's header stands there): the kernel stays within the rows and
// the 16 bytes before them, and equals the generic levels.
TEST(ByteRows, StaysWithinTheRowsAndTheHeaderBefore) {
    CpuSwitch ssse3{2, CPU_SSSE3};
    if (!ssse3.set(true)) GTEST_SKIP() << "no SSSE3";
    GuardedBytes in(4096), out(4096);
    struct Case {
        RowFn first, second;
        UW count;
        W length;
    };
    const Case cases[] = {{rows_copy, rows_fill, 10, 2}, {rows_fill, rows_copy, 3, 1}, {rows_copy, rows_skipsrc, 5, 3},
                          {rows_skipsrc, rows_copy, 1, 1}, {rows_copy, rows_fill, 16, 0}};
    for (const Case& c : cases) {
        for (UW rows : {1u, 2u, 7u, 33u}) {
            UW inrow = c.count + (c.first == rows_skipsrc || c.second == rows_skipsrc ? UW(c.length) : 0);
            UW outrow = c.count + (c.first == rows_fill || c.second == rows_fill ? UW(c.length) : 0);
            std::vector<uint8_t> src(rows * inrow), want(rows * outrow);
            for (UW i = 0; i < src.size(); i++) src[i] = uint8_t(i * 7 + 1);
            AccCursor sc, dc;
            auto run = [&](uint8_t* s, uint8_t* d, bool fast) {
                opencursor(&sc, ET_INT8, s);
                opencursor(&dc, ET_INT8, d);
                rows_src = &sc;
                rows_dst = &dc;
                rows_copier = acc_moves[ET_INT8][ET_INT8];
                rows_filler = acc_fills[ET_INT8][ET_INT8];
                rows_fillc.value = {};
                RowStep prog[2] = {{rows_repeat, rows_skipsrc, rows, 0}, {c.first, c.second, c.count, c.length}};
                if (fast) {
                    ASSERT_TRUE(byterows_plan(&prog[1]));
                    prog[0].first = byterows_copy;
                }
                prog[0].first(&prog[0]);
                EXPECT_EQ(sc.cur, s + src.size());
                EXPECT_EQ(dc.cur, d + want.size());
            };
            run(src.data(), want.data(), false);
            for (bool tail : {true, false}) {
                uint8_t* s = tail ? in.tail(src.size()) : in.head(16);
                uint8_t* d = tail ? out.tail(want.size()) : out.head(16);
                std::memcpy(s, src.data(), src.size());
                std::memset(d, 0xA5, want.size());
                run(s, d, true);
                EXPECT_EQ(std::vector<uint8_t>(d, d + want.size()), want)
                    << c.count << "+" << c.length << " rows " << rows << (tail ? " at the end" : " at the start");
            }
        }
    }
    ssse3.restore();
}

}  // namespace
