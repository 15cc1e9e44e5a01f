// Rounding to integral values on both processor paths, the fault flags, and
// the x87 save brackets.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "numeric/cpufeat.h"
#include "numeric/fpround.h"
#include "platform/pcpu.h"

namespace {

uint64_t bitsof(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double frombits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Every rounding test runs on the instruction path and on the plain path.
class Rounding : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved = cpufeatures[2];
        if (GetParam()) {
            uint32_t r[4];
            if (!cpu_id(1, 0, r) || !(r[2] & CPU_SSE41)) GTEST_SKIP() << "no SSE4.1";
            cpufeatures[2] |= CPU_SSE41;
        } else {
            cpufeatures[2] &= ~CPU_SSE41;
        }
    }
    void TearDown() override { cpufeatures[2] = saved; }
    uint32_t saved = 0;
};

struct RoundCase {
    double x;
    double nearest, down, up;
};

constexpr double TWO52 = 4503599627370496.0;
constexpr double INF = std::numeric_limits<double>::infinity();

TEST_P(Rounding, Table) {
    const RoundCase cases[] = {
        {2.5, 2, 2, 3},
        {3.5, 4, 3, 4},
        {-2.5, -2, -3, -2},
        {-0.4, -0.0, -1, -0.0},
        {0.4, 0, 0, 1},
        {0.5, 0, 0, 1},
        {-0.5, -0.0, -1, -0.0},
        {0.49999999999999994, 0, 0, 1},
        {2.000000000000001, 2, 2, 3},
        {-2.000000000000001, -2, -3, -2},
        {0.2, 0, 0, 1},
        {0.0, 0, 0, 0},
        {-0.0, -0.0, -0.0, -0.0},
        {TWO52 + 1, TWO52 + 1, TWO52 + 1, TWO52 + 1},
        {TWO52 - 0.5, TWO52, TWO52 - 1, TWO52},
        {-(TWO52 - 0.5), -TWO52, -TWO52, -(TWO52 - 1)},
        {TWO52 - 1.5, TWO52 - 2, TWO52 - 2, TWO52 - 1},
        {1e300, 1e300, 1e300, 1e300},
        {-1e300, -1e300, -1e300, -1e300},
        {INF, INF, INF, INF},
        {-INF, -INF, -INF, -INF},
        {5e-324, 0, 0, 1},
        {-5e-324, -0.0, -1, -0.0},
        {1.5, 2, 1, 2},
        {-1.5, -2, -2, -1},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(bitsof(roundnear(c.x)), bitsof(c.nearest)) << "roundnear " << c.x;
        EXPECT_EQ(bitsof(floorfp(c.x)), bitsof(c.down)) << "floorfp " << c.x;
        EXPECT_EQ(bitsof(ceilfp(c.x)), bitsof(c.up)) << "ceilfp " << c.x;
    }
}

TEST_P(Rounding, NaNStaysNaN) {
    const double q = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(roundnear(q)));
    EXPECT_TRUE(std::isnan(floorfp(q)));
    EXPECT_TRUE(std::isnan(ceilfp(q)));
}

// Rounding raises no fault flag, except invalid for a signalling NaN.
TEST_P(Rounding, NoFaultFlags) {
    const double xs[] = {2.5, -0.4, 1e300, INF, -INF, std::numeric_limits<double>::quiet_NaN(), 5e-324};
    fpcheck();
    for (double x : xs) {
        volatile double a = roundnear(x), b = floorfp(x), c = ceilfp(x);
        (void)a, (void)b, (void)c;
    }
    EXPECT_EQ(fpcheck(), 0u);
    volatile double s = std::numeric_limits<double>::signaling_NaN();
    volatile double r = roundnear(s);
    EXPECT_TRUE(std::isnan(r));
    EXPECT_EQ(fpcheck(), FP_INVALID);
}

INSTANTIATE_TEST_SUITE_P(Paths, Rounding, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "sse41" : "plain"; });

// Both paths give bit-identical results over every kind of double.
TEST(RoundingPaths, BitIdentical) {
    uint32_t r[4];
    if (!cpu_id(1, 0, r) || !(r[2] & CPU_SSE41)) GTEST_SKIP() << "no SSE4.1";
    const uint32_t saved = cpufeatures[2];
    std::mt19937_64 g(31);
    for (int i = 0; i < 200000; ++i) {
        // Random bits, and values near integers and halves where ties live.
        double x;
        switch (i % 3) {
        case 0: x = frombits(g()); break;
        case 1: x = static_cast<double>(static_cast<int64_t>(g() % 2000001) - 1000000) / 2; break;
        default: x = std::ldexp(static_cast<double>(g() >> 11), static_cast<int>(g() % 64) - 53); break;
        }
        if (std::isnan(x)) x = std::numeric_limits<double>::quiet_NaN();
        cpufeatures[2] = saved | CPU_SSE41;
        const uint64_t n1 = bitsof(roundnear(x)), f1 = bitsof(floorfp(x)), c1 = bitsof(ceilfp(x));
        cpufeatures[2] = saved & ~CPU_SSE41;
        const uint64_t n0 = bitsof(roundnear(x)), f0 = bitsof(floorfp(x)), c0 = bitsof(ceilfp(x));
        ASSERT_EQ(n1, n0) << "roundnear " << x;
        ASSERT_EQ(f1, f0) << "floorfp " << x;
        ASSERT_EQ(c1, c0) << "ceilfp " << x;
    }
    cpufeatures[2] = saved;
}

TEST(RoundingPaths, StartupStoresTheFeature) {
    const uint32_t saved[8] = {cpufeatures[0], cpufeatures[1], cpufeatures[2], cpufeatures[3],
                               cpufeatures[4], cpufeatures[5], cpufeatures[6], cpufeatures[7]};
    cpufeat_init();
    uint32_t r[4];
    cpu_id(1, 0, r);
    EXPECT_EQ(has_sse41(), (r[2] & CPU_SSE41) != 0);
    std::memcpy(cpufeatures, saved, sizeof saved);
}

// ---- fault flags ----------------------------------------------------------------------

struct FlagCase {
    const char* what;
    double (*op)();
    uint32_t flags;
};

volatile double vzero = 0, vone = 1, vthree = 3, vbig = 1e308, vtiny = 1e-308, vminus = -1;

TEST(FaultFlags, Table) {
    const FlagCase cases[] = {
        {"1/0", [] { return vone / vzero; }, FP_ZERODIVIDE},
        {"0/0", [] { return vzero / vzero; }, FP_INVALID},
        // The instruction itself: a C runtime's sqrt may report a negative argument through errno alone.
        {"sqrt -1", [] { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(vminus))); }, FP_INVALID},
        {"1e308*10", [] { return vbig * 10; }, FP_OVERFLOW},
        {"overflow then invalid",
         [] {
             volatile double a = vbig * 10;
             (void)a;
             return vzero / vzero;
         },
         FP_OVERFLOW | FP_INVALID},
        {"underflow only", [] { return vtiny / 1e10; }, 0},
        {"inexact only", [] { return vone / vthree; }, 0},
    };
    for (const FlagCase& c : cases) {
        fpcheck();
        volatile double r = c.op();
        (void)r;
        EXPECT_EQ(fpcheck(), c.flags) << c.what;
        EXPECT_EQ(fpcheck(), 0u) << c.what << ": a second call";
    }
}

// Only the fault flags are cleared: the precision flag, the masks and the
// rounding control keep their values.
TEST(FaultFlags, OtherBitsKept) {
    fpcheck();
    volatile double r = vbig * 10;
    (void)r;
    const uint32_t before = __builtin_ia32_stmxcsr();
    EXPECT_NE(before & 0x20, 0u);
    EXPECT_EQ(fpcheck(), FP_OVERFLOW);
    EXPECT_EQ(__builtin_ia32_stmxcsr(), before & ~FP_OVERFLOW);
    __builtin_ia32_ldmxcsr(before & ~0x3Fu);
}

TEST(FaultFlags, PerThread) {
    fpcheck();
    uint32_t other = 0;
    std::thread t([&] {
        volatile double r = vone / vzero;
        (void)r;
        other = fpcheck();
    });
    t.join();
    EXPECT_EQ(other, FP_ZERODIVIDE);
    EXPECT_EQ(fpcheck(), 0u);
}

// ---- x87 brackets -----------------------------------------------------------------------

uint16_t getcw() {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void setcw(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

TEST(X87Bracket, RestoresControlWord) {
    const uint16_t start = getcw();
    setcw(0x027F);   // 53-bit precision
    FpSaveArea area;
    fpsave(&area);
    EXPECT_EQ(getcw(), 0x037F);   // reinitialised for the foreign code
    setcw(0x0C7F);                // what a foreign library might leave behind
    fprestore(&area);
    EXPECT_EQ(getcw(), 0x027F);
    setcw(start);
}

// Brackets nest: each keeps its own area, so the outer one restores the state
// from before it, not the inner one's.
TEST(X87Bracket, Nested) {
    const uint16_t start = getcw();
    setcw(0x027F);
    FpSaveArea outer, inner;
    fpsave(&outer);
    setcw(0x007F);
    fpsave(&inner);
    setcw(0x0C7F);
    fprestore(&inner);
    EXPECT_EQ(getcw(), 0x007F);
    fprestore(&outer);
    EXPECT_EQ(getcw(), 0x027F);
    setcw(start);
}

TEST(X87Bracket, ThreadsDoNotShare) {
    auto bracket = [](uint16_t mine, uint16_t foreign, uint16_t* after) {
        setcw(mine);
        for (int i = 0; i < 2000; ++i) {
            FpSaveArea a;
            fpsave(&a);
            setcw(foreign);
            std::this_thread::yield();
            fprestore(&a);
            if (getcw() != mine) break;
        }
        *after = getcw();
    };
    uint16_t a1 = 0, a2 = 0;
    std::thread t1(bracket, uint16_t{0x027F}, uint16_t{0x0C7F}, &a1);
    std::thread t2(bracket, uint16_t{0x007F}, uint16_t{0x0F7F}, &a2);
    t1.join();
    t2.join();
    EXPECT_EQ(a1, 0x027F);
    EXPECT_EQ(a2, 0x007F);
}

}  // namespace
