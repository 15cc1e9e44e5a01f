// The transpose kernels on plain buffers: the 8 x 8 bit-block transpositions,
// the choice of a bit-matrix kernel by shape, the small kernels' masks, and
// every bit-matrix kernel against the item-by-item transposition, with and
// without the bit-deposit instructions.  Buffers are sized exactly, so the
// sanitizer build sees any read past the matrix.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "cpuswitch.h"
#include "numeric/cpufeat.h"
#include "platform/pcpu.h"
#include "structural/trkernels.h"
#include "wsimage/tp_select.h"

namespace {

using Bytes = std::vector<uint8_t>;

int bitof(const Bytes& b, uint64_t i) { return (b[i / 8] >> (7 - i % 8)) & 1; }

Bytes randombits(uint64_t n, unsigned seed) {
    std::mt19937 g(seed);
    Bytes b((n + 7) / 8);
    for (auto& x : b) x = uint8_t(g());
    return b;
}

// Runs each test with the deposit instructions and with the shift-and-mask steps.
class BitKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!feature.set(GetParam())) GTEST_SKIP() << "no BMI2";
    }
    void TearDown() override { feature.restore(); }
    CpuSwitch feature{5, CPU_BMI2};
};
INSTANTIATE_TEST_SUITE_P(Deposit, BitKernels, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "bmi2" : "shiftmask"; });

TEST(BitBlock, BothMethodsTransposeEveryBlock) {
    std::mt19937_64 g(7);
    for (int n = 0; n < 200; n++) {
        uint64_t x = g(), want = 0;
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                if (x >> (63 - (8 * r + c)) & 1) want |= uint64_t{1} << (63 - (8 * c + r));
        EXPECT_EQ(bitblock_mask(x), want);
        if (cpu_has_bmi2()) {
            EXPECT_EQ(bitblock_pdep(x), want);
        }
    }
}

TEST_P(BitKernels, SelectionBySize) {
    int dep = has_bmi2() ? 0 : 2, bmi = has_bmi2() ? 4 : 0;
    struct Case { UW a, b; int inplace, slot; unsigned n; } cases[] = {
        {8, 8, 0, TK_SMALL + 1 + bmi, 8},          // 64 bits: a word kernel, rows not above columns
        {4, 16, 0, TK_SMALL + 1 + bmi, 4},
        {16, 4, 0, TK_SMALL + 1 + 2 + bmi, 4},
        {100, 12, 0, TK_SMALL + 2 + bmi, 12},      // narrow: the thin tall kernel
        {3, 40, 0, TK_SMALL + bmi, 3},
        {100, 24, 0, TK_BITMAT + 3 * 3 + dep, 0},  // rows 4 mod 8
        {101, 24, 0, TK_BITMAT + 3 * 1 + dep, 0},  // odd rows
        {16, 24, 0, TK_BITMAT + dep, 0},
        {18, 24, 0, TK_BITMAT + 3 * 2 + dep, 0},
        {100, 8, 0, TK_BITMAT + 3 * 3 + dep, 0},
        {24, 24, 1, TK_BITMAT + 3 * 4 + dep, 0},   // square in place
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "x" << c.b);
        EXPECT_EQ(tp_select(c.a, c.b, c.inplace), transposekernels[c.slot]);
        if (c.n) {
            EXPECT_EQ(tpmasks.n, c.n);
        }
    }
    EXPECT_EQ(tp_select(100, 20, 0), nullptr);   // columns to be padded first
}

TEST(SmallMasks, PortableSpreadOfThreeApart) {
    uint32_t saved = cpufeatures[5];
    cpufeatures[5] &= ~CPU_BMI2;
    tp_smallsetup(3, false, false);
    EXPECT_EQ(tpmasks.c, 22u);
    EXPECT_EQ(tpmasks.rounds, 5);
    EXPECT_EQ(tpmasks.start, 32u);
    EXPECT_EQ(tpmasks.deposit, 0x9249249249249249ULL);
    for (unsigned n = 2; n < 16; n++) {
        tp_smallsetup(n, false, false);
        uint64_t all = tpmasks.low;
        EXPECT_EQ(tp_spread(all), tpmasks.deposit) << n;
        std::mt19937_64 g(n);
        for (int i = 0; i < 50; i++) {
            uint64_t x = g() & tpmasks.low, want = 0;
            for (unsigned t = 0; t < tpmasks.c; t++)
                if (x >> t & 1) want |= uint64_t{1} << (t * n);
            EXPECT_EQ(tp_spread(x), want) << n;
            EXPECT_EQ(tp_gather(want | ~tpmasks.deposit), x) << n;
        }
    }
    cpufeatures[5] = saved;
}

// The h x w matrix at source bit s0, transposed through the selected kernel
// to destination bit d0 (bits before it must stay), against the definition.
void checkmatrix(UW h, UW w, unsigned s0, unsigned d0) {
    SCOPED_TRACE(testing::Message() << h << "x" << w << " from bit " << s0 << " to bit " << d0);
    Bytes src = randombits(s0 + h * w, unsigned(h * 131 + w));
    Bytes dst = randombits(d0 + h * w, 99);
    Bytes before = dst;
    TrKernel k = tp_select(h, w, 0);
    ASSERT_NE(k, nullptr);
    TrDest d{dst.data(), d0};
    k(&d, src.data(), 0, s0, 0, 0, h * w, w);
    for (unsigned i = 0; i < d0; i++) ASSERT_EQ(bitof(dst, i), bitof(before, i));
    for (UW r = 0; r < h; r++)
        for (UW c = 0; c < w; c++) ASSERT_EQ(bitof(dst, d0 + c * h + r), bitof(src, s0 + r * w + c)) << r << "," << c;
    EXPECT_EQ((d.p - dst.data()) * 8 + d.bit, d0 + h * w);
}

TEST_P(BitKernels, EveryShapeClassEqualsTheDefinition) {
    const UW shapes[][2] = {{16, 24}, {17, 24}, {18, 24}, {20, 24}, {24, 16}, {3, 40}, {40, 3}, {8, 8},
                            {4, 16}, {5, 12}, {100, 12}, {13, 100}, {2, 2}, {7, 9}, {15, 64}, {64, 15},
                            {128, 72}, {72, 136}, {200, 64}, {65, 128}};   // 64 x 64 tiles and what remains
    for (auto& s : shapes) {
        TrKernel k = tp_select(s[0], s[1], 0);
        bool block = false;
        for (int i = TK_BITMAT; i < TK_BITMAT + 15; i++) block = block || k == transposekernels[i];
        checkmatrix(s[0], s[1], 0, 0);
        if (!block) {
            checkmatrix(s[0], s[1], 5, 3);   // the small kernels read and write at any bit
            checkmatrix(s[0], s[1], 13, 7);
        }
    }
}

TEST_P(BitKernels, SquareInPlaceIncludesTheDiagonalBlocks) {
    for (UW n : {8, 24, 64}) {
        Bytes m = randombits(n * n, unsigned(n)), orig = m;
        TrDest d{m.data(), 0};
        tp_select(n, n, 1)(&d, m.data(), 0, 0, 0, 0, n * n, n);
        for (UW r = 0; r < n; r++)
            for (UW c = 0; c < n; c++) ASSERT_EQ(bitof(m, c * n + r), bitof(orig, r * n + c)) << n;
    }
}

TEST_P(BitKernels, WordKernelsWorkInPlace) {
    for (auto s : {std::pair<UW, UW>{5, 12}, {12, 5}, {8, 8}}) {
        Bytes m = randombits(s.first * s.second, 3), orig = m;
        TrDest d{m.data(), 0};
        tp_select(s.first, s.second, 0)(&d, m.data(), 0, 0, 0, 0, s.first * s.second, s.second);
        for (UW r = 0; r < s.first; r++)
            for (UW c = 0; c < s.second; c++) ASSERT_EQ(bitof(m, c * s.first + r), bitof(orig, r * s.second + c));
    }
}

// The two-axis walk over three result axes with each item class: the
// definition is result[i][j][k] = source at i*s0 + j*s1 + k*s2.
TEST(GeneralKernels, WalkOverThreeAxes) {
    const UW len[3] = {3, 4, 5}, step[3] = {1, 15, 3};   // source 4 5 3 with axes 2 0 1
    for (int cls = 3; cls <= 6; cls++) {
        size_t w = size_t(1) << (cls - 3);
        Bytes src = randombits(60 * w * 8, unsigned(cls)), dst(60 * w);
        TrDest d{dst.data(), 0};
        transposewalk(transposekernels[TK_GENERAL + cls], &d, src.data(), 1, step, 3, len);
        size_t o = 0;
        for (UW i = 0; i < 3; i++)
            for (UW j = 0; j < 4; j++)
                for (UW k = 0; k < 5; k++, o++)
                    ASSERT_EQ(0, memcmp(&dst[o * w], &src[(i * step[0] + j * step[1] + k * step[2]) * w], w)) << cls;
        EXPECT_EQ(d.p, dst.data() + 60 * w);
    }
}

TEST(GeneralKernels, InPlaceSwapsEachPairOnce) {
    const UW n = 9;
    std::vector<uint16_t> m(n * n), want(n * n);
    for (UW i = 0; i < n * n; i++) m[i] = uint16_t(i);
    for (UW r = 0; r < n; r++)
        for (UW c = 0; c < n; c++) want[c * n + r] = m[r * n + c];
    TrDest d{reinterpret_cast<uint8_t*>(m.data()), 0};
    transposekernels[TK_INPLACE + 4](&d, d.p, 1, 0, n, 1, n * n, n);
    EXPECT_EQ(m, want);
}

TEST(GeneralKernels, BitRunsAtOddOffsetsKeepTheBitsAround) {
    // Runs of 13 bits from a 3 x 4 stack of runs, read down the columns.
    const UW unit = 13, rows = 3, cols = 4;
    Bytes src = randombits(rows * cols * unit, 5), dst = randombits(rows * cols * unit + 3 + 8, 6), before = dst;
    TrDest d{dst.data(), 3};
    transposekernels[TK_GENERAL + 1](&d, src.data(), unit, 0, cols * unit, unit, rows * cols * unit, cols * unit);
    for (unsigned i = 0; i < 3; i++) EXPECT_EQ(bitof(dst, i), bitof(before, i));
    UW o = 3;
    for (UW c = 0; c < cols; c++)
        for (UW r = 0; r < rows; r++)
            for (UW b = 0; b < unit; b++, o++) ASSERT_EQ(bitof(dst, o), bitof(src, (r * cols + c) * unit + b));
    for (UW i = o; i < dst.size() * 8; i++) EXPECT_EQ(bitof(dst, i), bitof(before, i));
    EXPECT_EQ((d.p - dst.data()) * 8 + d.bit, o);
}

}  // namespace
