// Named vector kernels of each set (128-bit; 256-bit where the processor has
// AVX2) on the cases that decide their edges: overflow verdicts, widening,
// scalar extension, the division mode, tolerant comparisons, first hits,
// selection, roots, squeeze checks and ~; what each writes; and the start-up
// choice of the set.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "guardpage.h"
#include "kerndata.h"
#include "kernels/elems.h"
#include "kernels/avx2cores.h"
#include "kernels/firsthit.h"
#include "kernels/vcmp.h"
#include "kernels/vecset.h"
#include "numeric/cpufeat.h"
#include "scalar/dispatch.h"

namespace {

const KernelSet* testset = &ssekernels();

// The kernel of the set under test named family_types, with the set's width
// after the family's first word (vsx_add_i8i8: vsx256_add_i8i8).
AnyKernel named(const std::string& name) {
    const KernelSet& s = *testset;
    const size_t cut = name.find('_');
    const std::string full = name.substr(0, cut) + s.width + name.substr(cut);
    for (int i = 0; i < PLAIN_SLOTS; i++)
        if (s.k[i] && full == s.name[i]) return s.k[i];
    ADD_FAILURE() << "no kernel " << full;
    return nullptr;
}

// Each test runs on the 128-bit set and on the 256-bit one (skipped without
// AVX2).
class NamedVectorKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        cpufeat_init();
        if (GetParam() && !has_avx2()) GTEST_SKIP() << "no AVX2";
        // The 256-bit set installed as at start-up, with its lane numbers.
        if (GetParam()) installavx2();
        testset = GetParam() ? &avx2kernels() : &ssekernels();
    }
    void TearDown() override {
        testset = &ssekernels();
        scalar_tablesinit();
    }
};

using namespace kerndata;

// Whole words of the values, as elements of type t (booleans: packed).
std::vector<uint8_t> data(uint32_t t, const std::vector<double>& v) {
    UW b = t == ET_BOOL ? (v.size() + 63) / 64 * 8 : (v.size() * width(t) + 7) / 8 * 8;
    std::vector<uint8_t> d(b + 16, 0);
    for (size_t i = 0; i < v.size(); i++) {
        if (t == ET_BOOL) {
            if (v[i] != 0) d[i / 8] |= uint8_t(0x80 >> (i % 8));
        } else if (t == ET_FLOAT) {
            std::memcpy(&d[8 * i], &v[i], 8);
        } else {
            int32_t x = int32_t(int64_t(v[i]));
            std::memcpy(&d[i * width(t)], &x, width(t));
        }
    }
    return d;
}
struct ArithCase {
    const char* kernel;
    uint32_t l, r, z;
    std::vector<double> lv, rv;
    int done;
    std::vector<double> want;   // when done
};

struct CmpCase {
    const char* kernel;
    uint32_t l, r;
    std::vector<double> lv, rv;
    double tol;
    std::vector<int> want;
};

TEST_P(NamedVectorKernels, OverflowVerdictsWideningAndScalarExtension) {
    const double two62 = 4611686018427387904.0, two32 = 4294967296.0;
    const ArithCase cases[] = {
        {"vsub_i8i8", ET_INT8, ET_INT8, ET_INT8, {1}, {-127}, 0, {}},
        {"vsub_i8i8", ET_INT8, ET_INT8, ET_INT8, {-1}, {127}, 1, {-128}},
        {"vsub_i32i32", ET_INT32, ET_INT32, ET_INT32, {0}, {-2147483648.0}, 0, {}},
        {"vsub_i32i32", ET_INT32, ET_INT32, ET_INT32, {-1}, {2147483647}, 1, {-2147483648.0}},
        {"vmul_i16i16", ET_INT16, ET_INT16, ET_INT16, {128}, {255}, 1, {32640}},
        {"vmul_i16i16", ET_INT16, ET_INT16, ET_INT16, {129}, {255}, 0, {}},
        {"vmul_i16i16", ET_INT16, ET_INT16, ET_INT16, {128}, {256}, 0, {}},
        {"vmul_i16i16", ET_INT16, ET_INT16, ET_INT16, {-128}, {256}, 1, {-32768}},
        {"vmul_i8i8", ET_INT8, ET_INT8, ET_INT8, {-64}, {2}, 1, {-128}},
        {"vmul_i8i8", ET_INT8, ET_INT8, ET_INT8, {64}, {2}, 0, {}},
        {"vrsub_bi8", ET_BOOL, ET_INT8, ET_INT8, {1}, {-128}, 0, {}},
        {"vadd_bi8", ET_BOOL, ET_INT8, ET_INT8, {0, 1, 1, 0, 0, 0, 0, 0, 1}, {127, 126, 5, 0, 0, 0, 0, 0, 7}, 1,
         {127, 127, 6, 0, 0, 0, 0, 0, 8}},
        {"vmax_i8i32", ET_INT8, ET_INT32, ET_INT32, {3, -5, 7}, {1, 2, 3}, 1, {3, 2, 7}},
        {"vwide_mul_i8i8", ET_INT8, ET_INT8, ET_INT16, {-128}, {-128}, 1, {16384}},
        {"vwide_sub_i16i16", ET_INT16, ET_INT16, ET_INT32, {-32768}, {32767}, 1, {-65535}},
        {"vwide_mul_i32i32", ET_INT32, ET_INT32, ET_FLOAT, {2147483647}, {2147483647}, 1, {two62 - two32}},
        {"vwide_add_i32i32", ET_INT32, ET_INT32, ET_FLOAT, {2147483647, 1}, {1, 1}, 1, {2147483648.0, 2}},
        {"vsx_add_i8i8", ET_INT8, ET_INT8, ET_INT8, {120}, {7, 8}, 0, {}},
        {"vsxw_add_i8i8", ET_INT8, ET_INT8, ET_INT16, {120}, {7, 8}, 1, {127, 128}},
        {"vsx_sub_i8i8", ET_INT8, ET_INT8, ET_INT8, {0}, {-128}, 0, {}},
        {"vsxw_sub_i8i8", ET_INT8, ET_INT8, ET_INT16, {0}, {-128}, 1, {128}},
        {"vsx_max_f64i16", ET_FLOAT, ET_INT16, ET_FLOAT, {1.5}, {1, 3}, 1, {1.5, 3}},
        {"vsx_sub_f64f64", ET_FLOAT, ET_FLOAT, ET_FLOAT, {0}, {1.5, -2, 3, -4}, 1, {-1.5, 2, -3, 4}},
        {"vsx_mul_i32i8", ET_INT32, ET_INT8, ET_INT32, {-65536}, {2, -2, 0}, 1, {-131072, 131072, 0}},
        {"vsub_bi8", ET_BOOL, ET_INT8, ET_INT8, {0}, {-128}, 0, {}},
        {"vsub_bi8", ET_BOOL, ET_INT8, ET_INT8, {1}, {127}, 1, {-126}},
        {"vmul_i16i16", ET_INT16, ET_INT16, ET_INT16, {255}, {129}, 0, {}},
        {"vmul_i16i16", ET_INT16, ET_INT16, ET_INT16, {-255}, {128}, 1, {-32640}},
        {"vrsub_i32i32", ET_INT32, ET_INT32, ET_INT32, {-1}, {2147483647}, 0, {}},
        {"vwide_mul_i16i32", ET_INT16, ET_INT32, ET_FLOAT, {-32768}, {-2147483648.0}, 1, {70368744177664.0}},
        {"vsx_add_i16i8", ET_INT16, ET_INT8, ET_INT16, {32767}, {0, -1, -128, 0}, 1, {32767, 32766, 32639, 32767}},
        {"vsx_sub_i32i32", ET_INT32, ET_INT32, ET_INT32, {0}, {-2147483648.0}, 0, {}},
        {"vsxw_sub_i32i32", ET_INT32, ET_INT32, ET_FLOAT, {0}, {-2147483648.0, 5}, 1, {2147483648.0, -5}},
        {"vadd_i8i8", ET_INT8, ET_INT8, ET_INT8, {127, 126}, {1, 1}, 0, {}},
        {"vwide_add_i8i8", ET_INT8, ET_INT8, ET_INT16, {127, 126}, {1, 1}, 1, {128, 127}},
    };
    for (const ArithCase& c : cases) {
        SCOPED_TRACE(c.kernel);
        auto k = reinterpret_cast<ArithKernel>(named(c.kernel));
        ASSERT_NE(k, nullptr);
        std::vector<uint8_t> l = data(c.l, c.lv), r = data(c.r, c.rv), z(r.size() * 8 + 64, 0);
        EXPECT_EQ(k(z.data(), l.data(), r.data(), c.rv.size()), c.done);
        for (size_t i = 0; c.done && i < c.want.size(); i++) EXPECT_EQ(get(c.z, z.data(), i), c.want[i]) << i;
    }
    // Signed zeros and NaN: 0 x -5 in float64, 0 x -2.5, 0 max -0, 5 min NaN.
    struct Signed { const char* kernel; uint32_t l, r; double lv, rv; double want; };
    const Signed signs[] = {{"vwide_mul_i32i32", ET_INT32, ET_INT32, 0, -5, -0.0},
                            {"vmul_bf64", ET_BOOL, ET_FLOAT, 0, -2.5, -0.0},
                            {"vmax_bf64", ET_BOOL, ET_FLOAT, 0, -0.0, -0.0},
                            {"vmin_i16f64", ET_INT16, ET_FLOAT, 5, NAN, NAN},
                            {"vsx_max_f64f64", ET_FLOAT, ET_FLOAT, 0, -0.0, 0.0},
                            {"vsx_min_f64f64", ET_FLOAT, ET_FLOAT, -0.0, 0.0, -0.0}};
    for (const Signed& c : signs) {
        std::vector<uint8_t> l = data(c.l, {c.lv}), r = data(c.r, {c.rv});
        double z[2];
        reinterpret_cast<ArithKernel>(named(c.kernel))(z, l.data(), r.data(), 1);
        EXPECT_TRUE(std::isnan(c.want) ? std::isnan(z[0]) : z[0] == c.want && std::signbit(z[0]) == std::signbit(c.want))
            << c.kernel << " gives " << z[0];
    }
}

// int32 products whose operands all lie in the int16 range cannot overflow
// and take a shorter path a whole step at a time; a lane just outside that
// range sends its step the long way, with the same products and verdicts.
TEST_P(NamedVectorKernels, Int32ProductsAtTheInt16RangeEdges) {
    auto k = reinterpret_cast<ArithKernel>(named("vmul_i32i32"));
    ASSERT_NE(k, nullptr);
    const double edges[] = {-32768, 32767, -1, 0, 1, -32767, 181, -182};
    struct Case { double l, r; int done; };
    const Case swaps[] = {
        {-32768, -32768, 1},        // the edge itself: 2^30, in range
        {32768, 32767, 1},          // one lane out of range
        {-32769, 65534, 1},          // -2147483646
        {-32769, 65535, 0},
        {65536, 32768, 0},          // 2^31 overflows
        {-65536, 32768, 1},         // -2^31 fits
        {46341, 46341, 0},
        {2147483647, 1, 1},
    };
    for (UW n : {UW(16), UW(40)}) {
        for (const Case& c : swaps) {
            for (UW at : {UW(0), UW(7), n - 1}) {
                std::vector<double> lv(n), rv(n);
                for (UW i = 0; i < n; i++) lv[i] = edges[i % 8], rv[i] = edges[(i * 3 + 1) % 8];
                lv[at] = c.l, rv[at] = c.r;
                std::vector<uint8_t> l = data(ET_INT32, lv), r = data(ET_INT32, rv), z(n * 4 + 64, 0);
                SCOPED_TRACE(testing::Message() << n << " elements, " << c.l << "×" << c.r << " at " << at);
                ASSERT_EQ(k(z.data(), l.data(), r.data(), n), c.done);
                for (UW i = 0; c.done && i < n; i++) EXPECT_EQ(get(ET_INT32, z.data(), i), lv[i] * rv[i]) << i;
            }
        }
    }
}

// The last word of a scalar core's vector counts whole in the verdict: with
// count 4 (one int16 word), a positive element 5 of the int8 vector's word
// makes 32767 + v give up, though the four sums fit.
TEST_P(NamedVectorKernels, ScalarCoreTestsTheVectorsWholeLastWord) {
    int16_t s = 32767, z[8];
    for (int fifth : {5, 0}) {
        std::vector<uint8_t> v = data(ET_INT8, {0, -1, 0, -7, 0, double(fifth), 0, 0});
        EXPECT_EQ(reinterpret_cast<ArithKernel>(named("vsx_add_i16i8"))(z, &s, v.data(), 4), fifth ? 0 : 1);
        if (!GetParam()) EXPECT_EQ((vk::vsxcore<vk::V128, vk::ADD, ET_INT16, ET_INT8>(z, v.data(), &s, 4)), fifth ? 0 : 1);
    }
    EXPECT_EQ(z[3], 32760);
}

// What a kernel writes: the count rounded to whole words of an integer
// result, exactly the count of a float64 one, and up to the vector that
// overflowed.
TEST_P(NamedVectorKernels, WritesWholeWordsUpToTheOverflow) {
    struct Case { const char* kernel; uint32_t l, r, z; UW n; double big; UW at; int done; UW written; };
    const Case cases[] = {
        {"vadd_i32i32", ET_INT32, ET_INT32, ET_INT32, 10, 2147483647, 9, 0, 10},
        {"vadd_bi8", ET_BOOL, ET_INT8, ET_INT8, 33, 0, 0, 1, 40},
        {"vmul_i8i32", ET_INT8, ET_INT32, ET_INT32, 40, 2147483647, 39, 0, 40},
        {"vwide_add_i8i8", ET_INT8, ET_INT8, ET_INT16, 5, 0, 0, 1, 8},
        {"vwide_mul_i32i32", ET_INT32, ET_INT32, ET_FLOAT, 5, 0, 0, 1, 5},
        {"vsx_add_f64i16", ET_FLOAT, ET_INT16, ET_FLOAT, 3, 0, 0, 1, 3},
        {"vsx_add_i8i8", ET_INT8, ET_INT8, ET_INT8, 33, 0, 0, 1, 40},
        {"vsx_add_i16f64", ET_INT16, ET_FLOAT, ET_FLOAT, 3, 0, 0, 1, 3},
        // Selection: 40 int8 (a whole step and a word), 13 int32 (to 14).
        {"vselzero_bi8", ET_BOOL, ET_INT8, ET_INT8, 40, 0, 0, 1, 40},
        {"vselzero_bi32", ET_BOOL, ET_INT32, ET_INT32, 13, 0, 0, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        const bool sl = std::string(c.kernel).starts_with("vsx");
        std::vector<double> lv(sl ? 1 : c.n, 2), rv(c.n, 1);
        if (c.big) rv[c.at] = c.big;
        std::vector<uint8_t> l = data(c.l, lv), r = data(c.r, rv), z(1024, 0xEE);
        const UW w = width(c.z);
        GuardedBytes g(4096);
        const uint8_t* rp = g.tailcopy(r.data(), (c.n * width(c.r) + 7) / 8 * 8);
        EXPECT_EQ(reinterpret_cast<ArithKernel>(named(c.kernel))(z.data(), l.data(), rp, c.n), c.done);
        EXPECT_NE(z[c.written * w - 1], 0xEE) << "last element written";
        EXPECT_EQ(z[c.written * w], 0xEE) << "past it";
    }
    // 33 booleans: 8 bytes of them read, against the guard page.
    GuardedBytes g(4096);
    std::vector<uint8_t> bits(8, 0xFF), r = data(ET_INT8, std::vector<double>(33, 1)), z(48, 0);
    reinterpret_cast<ArithKernel>(named("vadd_bi8"))(z.data(), g.tailcopy(bits.data(), 8), r.data(), 33);
    EXPECT_EQ(z[32], 2);
}

// A scalar's tolerant bounds: the threshold form agrees with the pair form
// except within one unit in the last place of a bound.
TEST(TolerantBounds, ThresholdsAgreeWithThePairFormAwayFromTheBounds) {
    std::mt19937_64 rng(5);
    auto any = [&] {
        switch (rng() % 4) {
        case 0: return double(int64_t(rng() % 201) - 100);
        case 1: return double(int64_t(rng() % 2001) - 1000) / 64;
        case 2: return (1 + double(int64_t(rng() % 21) - 10) * 1e-15) * double(int64_t(rng() % 7) - 3);
        default: return std::ldexp(double(int64_t(rng() % 2001) - 1000), int(rng() % 2000) - 1000);
        }
    };
    auto within1ulp = [](double y, double b) {
        return y == b || y == std::nextafter(b, INFINITY) || y == std::nextafter(b, -INFINITY);
    };
    // The tolerances that ⎕CT may hold (at most 2^-32, whose square lies
    // below a double's precision; a larger one moves the upper bound).
    for (double t : {1e-14, 1e-10, std::ldexp(1.0, -32), 0.0}) {
        for (int k = 0; k < 20000; k++) {
            const double x = any();
            double y = any();
            if (k % 3 == 0) y = x * (1 + double(int64_t(rng() % 5) - 2) * t);
            const TolBounds b = tolbounds(x, t);
            if (within1ulp(y, b.lo) || within1ulp(y, b.hi)) continue;
            SCOPED_TRACE(std::to_string(x) + " against " + std::to_string(y) + " tolerance " + std::to_string(t));
            const bool bounds[] = {holdsbounds<REL_LT>(b, y), holdsbounds<REL_LE>(b, y), holdsbounds<REL_EQ>(b, y),
                                   holdsbounds<REL_GE>(b, y), holdsbounds<REL_GT>(b, y), holdsbounds<REL_NE>(b, y)};
            const bool pairs[] = {kern::holds<REL_LT, true>(x, y, t), kern::holds<REL_LE, true>(x, y, t),
                                  kern::holds<REL_EQ, true>(x, y, t), kern::holds<REL_GE, true>(x, y, t),
                                  kern::holds<REL_GT, true>(x, y, t), kern::holds<REL_NE, true>(x, y, t)};
            for (int rel = 0; rel < 6; rel++) ASSERT_EQ(bounds[rel], pairs[rel]) << "relation " << rel;
        }
    }
    // No bound below the double range, none above it; 0 is its own bound.
    const double most = 1.7976931348623157e308;
    EXPECT_EQ(tolbounds(-most, 1e-14).lo, -INFINITY);
    EXPECT_EQ(tolbounds(most, 1e-14).hi, INFINITY);
    EXPECT_LT(tolbounds(most, 1e-14).lo, most);
    EXPECT_EQ(tolbounds(0, 0.2).lo, 0);
    EXPECT_EQ(tolbounds(0, 0.2).hi, 0);
    EXPECT_EQ(tolbounds(5, 0).lo, 5);
    // Bounds 1 and 2 hold 1, 1.5 and 2, not 0.5, 2.5 or NaN.
    const TolBounds one2{1.0, 2.0};
    for (double y : {1.0, 1.5, 2.0}) EXPECT_TRUE(holdsbounds<REL_EQ>(one2, y)) << y;
    for (double y : {0.5, 2.5, double(NAN)}) EXPECT_FALSE(holdsbounds<REL_EQ>(one2, y)) << y;
}

// Through the kernels: a float64 scalar with an int8 array and the bounds
// of a scalar beside a whole number.
TEST_P(NamedVectorKernels, ScalarComparisonsByTheBounds) {
    const std::vector<double> r = {1, 2, 3, 4, 5, -128, 127, 0};
    const CmpCase cases[] = {
        {"vcmps_eq_f64i8", ET_FLOAT, ET_INT8, {2.9999999999999}, r, 1e-13, {0, 0, 1, 0, 0, 0, 0, 0}},
        {"vcmps_lt_f64i8", ET_FLOAT, ET_INT8, {2.9999999999999}, r, 1e-13, {0, 0, 0, 1, 1, 0, 1, 0}},
        {"vcmps_le_f64i8", ET_FLOAT, ET_INT8, {2.9999999999999}, r, 1e-13, {0, 0, 1, 1, 1, 0, 1, 0}},
        {"vcmps_lt_f64i8", ET_FLOAT, ET_INT8, {2.5}, r, 1e-14, {0, 0, 1, 1, 1, 0, 1, 0}},
        {"vcmps_eq_f64i8", ET_FLOAT, ET_INT8, {2.5}, r, 1e-14, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"vcmps_lt_f64f64", ET_FLOAT, ET_FLOAT, {0}, {1e-300, -1e-300, 0}, 0.5, {1, 0, 0}},
        {"vcmps_le_f64i16", ET_FLOAT, ET_INT16, {-1.7976931348623157e308}, {-32768, 0, 32767}, 1e-14, {1, 1, 1}},
        {"vcmps_gt_f64i16", ET_FLOAT, ET_INT16, {-1.7976931348623157e308}, {-32768, 0, 32767}, 1e-14, {0, 0, 0}},
        {"vcmps_le_f64f64", ET_FLOAT, ET_FLOAT, {-1.7976931348623157e308}, {-1e308, 0, 1e308}, 1e-14, {1, 1, 1}},
        {"vcmps_eq_i32f64", ET_INT32, ET_FLOAT, {1000000}, {1000000.000001, 1000001, 999999.999999995}, 1e-14, {0, 0, 1}},
    };
    for (const CmpCase& c : cases) {
        SCOPED_TRACE(std::string(c.kernel) + " tolerance " + std::to_string(c.tol));
        tolinuse = c.tol;
        std::vector<uint8_t> l = data(c.l, c.lv), rr = data(c.r, c.rv), z(16, 0);
        reinterpret_cast<CmpKernel>(named(c.kernel))(z.data(), l.data(), rr.data(), c.rv.size());
        for (size_t i = 0; i < c.want.size(); i++) EXPECT_EQ(get(ET_BOOL, z.data(), i), c.want[i]) << i;
        std::string first = "vfirsts" + std::string(c.kernel).substr(5);
        UW hit = std::find(c.want.begin(), c.want.end(), 1) - c.want.begin();
        EXPECT_EQ(reinterpret_cast<FirstHit>(named(first))(l.data(), rr.data(), c.rv.size()), hit) << first;
    }
    tolinuse = 0;
}

// Start-up: the 256-bit set only where CPUID reports AVX2, AVX and OSXSAVE
// and the system saves the XMM and YMM states; then every slot it fills
// holds its kernel, unless the switch keeps the 128-bit set.
TEST(VectorKernelInstall, TheSetFollowsTheProcessorAndTheSystem) {
    const uint32_t avx = 3u << 27, avx2 = 1u << 5;
    struct Case { uint32_t leaf1ecx, leaf7ebx; uint64_t xcr0; bool usable; };
    const Case cases[] = {{avx, avx2, 7, true},     {avx, avx2, 6, true},          {avx, 0, 7, false},
                          {avx, avx2, 3, false},    {avx, avx2, 5, false},         {1u << 28, avx2, 7, false},
                          {1u << 27, avx2, 7, false}, {0, avx2, 0, false},         {avx | 0xFFFF, avx2 | 0x100, 0xE7, true}};
    for (const Case& c : cases)
        EXPECT_EQ(avx2_usable(c.leaf1ecx, c.leaf7ebx, c.xcr0), c.usable)
            << std::hex << c.leaf1ecx << " " << c.leaf7ebx << " " << c.xcr0;
    cpufeat_init();
    const uint32_t saved = DFLAGS;
    for (uint32_t flags : {0u, DF_SSEKERN, DF_PLAINKERN}) {
        DFLAGS = flags;
        scalar_tablesinit();
        const KernelSet& want = flags == DF_PLAINKERN ? ssekernels() : has_avx2() && !flags ? avx2kernels() : ssekernels();
        // The lane numbers of the 256-bit tails come with the set.
        const bool wide = has_avx2() && !flags;
        for (int i = 0; i < 4; i++) EXPECT_EQ(lanefp[i], wide ? i : 0) << "lane " << i;
        for (int i = 0; i < PLAIN_SLOTS; i++) {
            if (!want.k[i]) continue;
            AnyKernel k = i < BLOCKA_SLOTS ? blocka(i) : blockb(i - BLOCKA_SLOTS);
            if (flags == DF_PLAINKERN) {
                EXPECT_NE(k, want.k[i]) << "slot " << i;
            } else {
                EXPECT_EQ(k, want.k[i]) << "slot " << i << " should hold " << want.name[i];
            }
            if (i >= BLOCKA_SLOTS && i < BLOCKA_SLOTS + FIRSTHITSLOTS)
                EXPECT_EQ(reinterpret_cast<AnyKernel>(firsthitslots[i - BLOCKA_SLOTS]), k) << "first hit " << i;
        }
    }
    DFLAGS = saved;
    scalar_tablesinit();
}

// The 512-bit loops only where the 256-bit ones may run, the processor has
// AVX-512 Foundation and the system saves the mask and upper ZMM states.
TEST(VectorKernelInstall, The512BitLoopsFollowTheProcessorAndTheSystem) {
    const uint32_t avx = 3u << 27, avx2 = 1u << 5, f = 1u << 16;
    struct Case { uint32_t leaf1ecx, leaf7ebx; uint64_t xcr0; bool usable; };
    const Case cases[] = {{avx, avx2 | f, 0xE7, true},       {avx, avx2 | f, 0xE6, true},  {avx, avx2 | f, 7, false},
                          {avx, avx2 | f, 0x67, false},      {avx, avx2 | f, 0xA7, false}, {avx, avx2 | f, 0xE3, false},
                          {avx, avx2, 0xE7, false},          {avx, f, 0xE7, false},        {1u << 28, avx2 | f, 0xE7, false},
                          {avx | 0xFFFF, 0xFFFFFFFF, 0xFF, true}};
    for (const Case& c : cases)
        EXPECT_EQ(avx512_usable(c.leaf1ecx, c.leaf7ebx, c.xcr0), c.usable)
            << std::hex << c.leaf1ecx << " " << c.leaf7ebx << " " << c.xcr0;
}

TEST_P(NamedVectorKernels, DivisionFollowsTheDivisionMode) {
    struct Case { double a, b; int div; double want; bool flag; };
    const Case cases[] = {{6, 3, 0, 2, false},         {0, 0, 0, 1, false}, {5, 0, 0, INFINITY, true},
                          {-5, 0, 0, -INFINITY, true}, {5, 0, 1, 0, false}, {0, 0, 1, 0, false}};
    auto k = reinterpret_cast<DivKernel>(named("vdiv_i8i8"));
    for (const Case& c : cases) {
        std::vector<uint8_t> l = data(ET_INT8, {c.a}), r = data(ET_INT8, {c.b});
        double z = 99;
        std::feclearexcept(FE_ALL_EXCEPT);
        k(&z, l.data(), r.data(), 1, c.div);
        EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO) != 0, c.flag) << c.a << "÷" << c.b;
        EXPECT_EQ(z, c.want) << c.a << "÷" << c.b << " mode " << c.div;
    }
    double a = -0.0, b = 0.0, z = 0;
    reinterpret_cast<DivKernel>(named("vdiv_f64f64"))(&z, &a, &b, 1, 0);
    EXPECT_EQ(z, 1.0);
    // Mode 1: anything divided by 0 is 0, with no flag.
    double v[4] = {5, -5, 0, -0.0}, zero = 0, w[4];
    std::feclearexcept(FE_ALL_EXCEPT);
    reinterpret_cast<DivKernel>(named("vrdiv_f64f64"))(w, v, &zero, 4, 1);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
    for (double q : w) EXPECT_EQ(q, 0);
    // 1 by a subnormal overflows.
    double one = 1, tiny = 1e-310;
    std::feclearexcept(FE_ALL_EXCEPT);
    reinterpret_cast<DivKernel>(named("vdiv_f64f64"))(&z, &one, &tiny, 1, 0);
    EXPECT_EQ(z, INFINITY);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    // Three int8 pairs: the spare elements of the word (x by 0) raise nothing.
    std::vector<uint8_t> n3 = data(ET_INT8, {1, 2, 3, 4, 5, 6, 7, 8}), d3 = data(ET_INT8, {1, 2, 4});
    double q3[3];
    std::feclearexcept(FE_ALL_EXCEPT);
    reinterpret_cast<DivKernel>(named("vdiv_i8i8"))(q3, n3.data(), d3.data(), 3, 0);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    EXPECT_EQ(q3[2], 0.75);
    // Five quotients: the sixth element is not written.
    std::vector<uint8_t> l = data(ET_INT16, {1, 2, 3, 4, 5}), r = data(ET_INT16, {1, 1, 1, 1, 1});
    double q[6] = {0, 0, 0, 0, 0, -7};
    reinterpret_cast<DivKernel>(named("vdiv_i16i16"))(q, l.data(), r.data(), 5, 0);
    EXPECT_EQ(q[4], 5);
    EXPECT_EQ(q[5], -7);
}

TEST_P(NamedVectorKernels, ComparisonsToBits) {
    const double big = -1e10;
    const CmpCase cases[] = {
        {"vcmp_eq_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 1e-14, {1}},
        {"vcmp_le_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 1e-14, {1}},
        {"vcmp_ge_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 1e-14, {1}},
        {"vcmp_lt_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 1e-14, {0}},
        {"vcmp_gt_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 1e-14, {0}},
        {"vcmp_lt_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 0, {1}},
        {"vcmp_le_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 0, {1}},
        {"vcmp_ne_f64f64", ET_FLOAT, ET_FLOAT, {1}, {1 + 1e-15}, 0, {1}},
        {"vcmps_lt_f64i32", ET_FLOAT, ET_INT32, {big}, {-2147483648.0, 0, 5}, 1e-14, {1, 1, 1}},
        {"vcmps_le_f64i32", ET_FLOAT, ET_INT32, {big}, {-2147483648.0, 0, 5}, 1e-14, {1, 1, 1}},
        {"vcmps_ge_f64i32", ET_FLOAT, ET_INT32, {big}, {-2147483648.0, 0, 5}, 1e-14, {0, 0, 0}},
        {"vcmps_gt_f64i32", ET_FLOAT, ET_INT32, {big}, {-2147483648.0, 0, 5}, 1e-14, {0, 0, 0}},
        {"vcmp_lt_bi16", ET_BOOL, ET_INT16, {1}, {300}, 0, {1}},
        {"vcmp_eq_bi16", ET_BOOL, ET_INT16, {1}, {300}, 0, {0}},
        {"vcmp_lt_i8i32", ET_INT8, ET_INT32, {5, -5}, {100000, -100000}, 0, {1, 0}},
        {"vcmp_gt_i8i32", ET_INT8, ET_INT32, {5, -5}, {100000, -100000}, 0, {0, 1}},
        {"vcmp_eq_i8i32", ET_INT8, ET_INT32, {64, -64, 0}, {40000, 40000 - 65536, 40000}, 0, {0, 0, 0}},
        // Right elements past the compared lanes' range saturate to its ends,
        // which every left value lies strictly inside.
        {"vcmp_gt_i8i32", ET_INT8, ET_INT32, {-128, -128, 127, 127}, {-32769, -32768, 32767, 32768}, 0, {1, 1, 0, 0}},
        {"vcmp_eq_i8i32", ET_INT8, ET_INT32, {-128, -128, 127, 127}, {-32769, -128, 127, 2147483647}, 0, {0, 1, 1, 0}},
        {"vcmp_lt_bi32", ET_BOOL, ET_INT32, {1, 0, 1, 0}, {-70000, 256, 1, -2147483648.0}, 0, {0, 1, 0, 0}},
        {"vcmp_eq_bi32", ET_BOOL, ET_INT32, {1, 0, 1, 0}, {257, 256, 1, 0}, 0, {0, 0, 1, 1}},
        {"vcmp_gt_bi16", ET_BOOL, ET_INT16, {0, 1, 1}, {-129, -32768, 128}, 0, {1, 1, 0}},
        {"vcmps_gt_f64i8", ET_FLOAT, ET_INT8, {3.5}, {1, 2, 3, 4}, 1e-14, {1, 1, 1, 0}},
        {"vcmp_lt_i8i16", ET_INT8, ET_INT16, {-1}, {255}, 0, {1}},
        {"vcmp_lt_i16i32", ET_INT16, ET_INT32, {32767}, {32768}, 0, {1}},
        {"vcmp_eq_i16i32", ET_INT16, ET_INT32, {32767}, {32768}, 0, {0}},
        {"vcmp_eq_f64f64", ET_FLOAT, ET_FLOAT, {-0.0, NAN}, {0.0, NAN}, 0, {1, 0}},
        {"vcmp_lt_f64f64", ET_FLOAT, ET_FLOAT, {NAN}, {1}, 0, {0}},
        {"vcmp_ge_f64f64", ET_FLOAT, ET_FLOAT, {NAN}, {1}, 0, {0}},
        {"vcmp_ne_f64f64", ET_FLOAT, ET_FLOAT, {NAN}, {1}, 0, {1}},
        // Under a tolerance every relation is ordered: a NaN is unequal to nothing.
        {"vcmp_ne_f64f64", ET_FLOAT, ET_FLOAT, {NAN, 1}, {1, NAN}, 1e-14, {0, 0}},
        {"vcmps_ne_f64f64", ET_FLOAT, ET_FLOAT, {2}, {NAN, 2, 3}, 1e-14, {0, 0, 1}},
        {"vcmps_ne_f64f64", ET_FLOAT, ET_FLOAT, {2}, {NAN, 2, 3}, 0, {1, 0, 1}},
        {"vcmps_eq_f64f64", ET_FLOAT, ET_FLOAT, {2}, {NAN, 2, 3}, 1e-14, {0, 1, 0}},
        {"vcmp_le_i32f64", ET_INT32, ET_FLOAT, {3, 4}, {NAN, NAN}, 0, {0, 0}},
    };
    for (const CmpCase& c : cases) {
        SCOPED_TRACE(std::string(c.kernel) + " tolerance " + std::to_string(c.tol));
        tolinuse = c.tol;
        std::vector<uint8_t> l = data(c.l, c.lv), r = data(c.r, c.rv), z(16, 0);
        reinterpret_cast<CmpKernel>(named(c.kernel))(z.data(), l.data(), r.data(), c.rv.size());
        for (size_t i = 0; i < c.want.size(); i++) EXPECT_EQ(get(ET_BOOL, z.data(), i), c.want[i]) << i;
    }
    tolinuse = 0;
    // 17 pairs: three bytes in 1-byte units, four in 2-byte ones.
    std::vector<double> v(17, 2.0);
    uint8_t z[6] = {0, 0, 0, 0x77, 0x77, 0x77};
    reinterpret_cast<CmpKernel>(named("vcmp_eq_f64f64"))(z, v.data(), v.data(), 17);
    EXPECT_EQ(z[0], 0xFF);
    EXPECT_EQ(z[1], 0xFF);
    EXPECT_EQ(z[2], 0x80);
    EXPECT_EQ(z[3], GetParam() ? 0 : 0x77);
    EXPECT_EQ(z[4], 0x77);
}

// Comparisons store whole units: integer ones of 16 elements (2 bytes) in
// the 128-bit set and 32 (4 bytes) in the 256-bit one, float64 ones of 8
// (1 byte) and 16 (2 bytes); the bits past the count are 0.  A boolean left
// is read in whole bytes, here ending against the guard page.
TEST_P(NamedVectorKernels, ComparisonsWriteWholeUnits) {
    struct Case { const char* kernel; uint32_t l, r; UW n; UW bytes128, bytes256; };
    const Case cases[] = {
        {"vcmp_le_f64f64", ET_FLOAT, ET_FLOAT, 9, 2, 2},  {"vcmp_le_f64f64", ET_FLOAT, ET_FLOAT, 17, 3, 4},
        {"vcmp_lt_bi16", ET_BOOL, ET_INT16, 33, 6, 8},    {"vcmp_eq_i8i8", ET_INT8, ET_INT8, 1, 2, 4},
        {"vcmp_ne_i8i32", ET_INT8, ET_INT32, 17, 4, 4},   {"vcmp_lt_i8i8", ET_INT8, ET_INT8, 33, 6, 8},
        {"vcmps_ge_i16i16", ET_INT16, ET_INT16, 20, 4, 4}, {"vcmp_gt_i32f64", ET_INT32, ET_FLOAT, 5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kernel) + " n " + std::to_string(c.n));
        const bool sl = std::string(c.kernel).starts_with("vcmps");
        std::vector<double> lv(sl ? 1 : c.n, 0), rv(c.n, 1);
        std::vector<uint8_t> l = data(c.l, lv), r = data(c.r, rv), z(16, 0xEE);
        GuardedBytes g(4096);
        const uint8_t* lp = c.l == ET_BOOL ? g.tailcopy(l.data(), (c.n + 7) / 8) : l.data();
        reinterpret_cast<CmpKernel>(named(c.kernel))(z.data(), lp, r.data(), c.n);
        const UW bytes = GetParam() ? c.bytes256 : c.bytes128;
        EXPECT_NE(z[bytes - 1], 0xEE) << "the last unit";
        EXPECT_EQ(z[bytes], 0xEE) << "past it";
        for (UW i = c.n; i < 8 * bytes; i++) EXPECT_EQ(get(ET_BOOL, z.data(), i), 0) << "bit " << i;
    }
}

TEST_P(NamedVectorKernels, FirstHits) {
    struct Case { const char* kernel; uint32_t l, r; std::vector<double> lv, rv; UW want; };
    const Case cases[] = {
        {"vfirsts_lt_i16i8", ET_INT16, ET_INT8, {300}, {1, -2, 3, 127, -128}, 5},
        {"vfirsts_gt_i16i8", ET_INT16, ET_INT8, {300}, {1, -2, 3, 127, -128}, 0},
        {"vfirsts_eq_i16i8", ET_INT16, ET_INT8, {300}, {1, -2, 3, 127, -128}, 5},
        {"vfirsts_ne_i16i8", ET_INT16, ET_INT8, {300}, {1, -2, 3, 127, -128}, 0},
        {"vfirsts_lt_f64i8", ET_FLOAT, ET_INT8, {2.5}, {1, 2, 3, 4}, 2},
        {"vfirsts_gt_i16i16", ET_INT16, ET_INT16, {0}, {0, 0, 3, 0, -1, 0, -5}, 4},
        // 1-byte characters 65 200 66 go as int8.
        {"vfirsts_gt_i8i8", ET_INT8, ET_INT8, {0}, {65, 200 - 256, 66}, 1},
        {"vfirst_eq_i32i32", ET_INT32, ET_INT32, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 9}, 8},
        {"vfirst_lt_i8i8", ET_INT8, ET_INT8, {1, 2, 3}, {1, 2, 4}, 2},
        {"vfirst_eq_i8i8", ET_INT8, ET_INT8, {1, 2, 3}, {1, 2, 4}, 0},
        {"vfirst_gt_i8i8", ET_INT8, ET_INT8, {1, 2, 3}, {1, 2, 4}, 3},
        {"vfirsts_lt_f64i16", ET_FLOAT, ET_INT16, {1e300}, {1, -32768, 32767}, 3},
        {"vfirsts_ge_f64i16", ET_FLOAT, ET_INT16, {1e300}, {1, -32768, 32767}, 0},
        {"vfirst_eq_bi8", ET_BOOL, ET_INT8, {1, 0, 1}, {1, 1, -5}, 0},
        {"vfirst_ne_bi8", ET_BOOL, ET_INT8, {1, 0, 1}, {1, 1, -5}, 1},
        {"vfirst_gt_bi8", ET_BOOL, ET_INT8, {1, 0, 1}, {1, 1, -5}, 2},
        {"vfirst_lt_bi32", ET_BOOL, ET_INT32, {1}, {300}, 0},
        {"vfirst_lt_bi16", ET_BOOL, ET_INT16, {1}, {-300}, 1},
        {"vfirst_eq_i8i32", ET_INT8, ET_INT32, {127}, {40000}, 1},
        {"vfirst_lt_i8i32", ET_INT8, ET_INT32, {127}, {40000}, 0},
        // Under a tolerance a NaN is unequal to nothing (exactly, below, it is).
        {"vfirst_ne_f64f64", ET_FLOAT, ET_FLOAT, {1, 2}, {1, NAN}, 2},
        {"vfirst_eq_f64f64", ET_FLOAT, ET_FLOAT, {1, 2}, {2, NAN}, 2},
        {"vfirst_lt_bf64", ET_BOOL, ET_FLOAT, {1, 0, 0}, {0.5, 0.5, 2.0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        tolinuse = 1e-14;
        GuardedBytes g(4096);
        std::vector<uint8_t> l = data(c.l, c.lv), r = data(c.r, c.rv);
        UW rb = (c.rv.size() * width(c.r) + 7) / 8 * 8;
        uint8_t* rp = g.tailcopy(r.data(), rb);
        EXPECT_EQ(reinterpret_cast<FirstHit>(named(c.kernel))(l.data(), rp, c.rv.size()), c.want);
    }
    tolinuse = 0;
    const double one2[2] = {1, 2}, onenan[2] = {1, NAN};
    EXPECT_EQ(reinterpret_cast<FirstHit>(named("vfirst_ne_f64f64"))(one2, onenan, 2), 1u);
    tolinuse = 1e-14;
    // 3 - 1e-15 against 1 2 3 under 1e-14.
    const double s3 = 3 - 1e-15;
    std::vector<uint8_t> r3 = data(ET_INT8, {1, 2, 3});
    const std::pair<const char*, UW> near3[] = {{"vfirsts_eq_f64i8", 2}, {"vfirsts_lt_f64i8", 3}, {"vfirsts_le_f64i8", 2}};
    for (auto [kernel, want] : near3) EXPECT_EQ(reinterpret_cast<FirstHit>(named(kernel))(&s3, r3.data(), 3), want) << kernel;
    tolinuse = 0;
    // 37 int8 pairs differing in the last only.
    std::vector<double> a37(37, 9), b37(37, 9);
    b37[36] = 8;
    std::vector<uint8_t> l37 = data(ET_INT8, a37), r37 = data(ET_INT8, b37);
    EXPECT_EQ(reinterpret_cast<FirstHit>(named("vfirst_ne_i8i8"))(l37.data(), r37.data(), 37), 36u);
    // 300 is outside int8: the answer comes without reading the array, which
    // here lies on an inaccessible page.
    GuardedBytes g(4096);
    const uint8_t* none = g.tail(0);
    int16_t s = 300;
    const std::pair<const char*, UW> fixed[] = {
        {"vfirsts_lt_i16i8", 5}, {"vfirsts_gt_i16i8", 0}, {"vfirsts_eq_i16i8", 5}, {"vfirsts_ne_i16i8", 0}};
    for (auto [kernel, want] : fixed) EXPECT_EQ(reinterpret_cast<FirstHit>(named(kernel))(&s, none, 5), want) << kernel;
    uint8_t bits[2] = {0x11, 0x11};
    reinterpret_cast<CmpKernel>(named("vcmps_gt_i16i8"))(bits, &s, none, 9);
    EXPECT_EQ(bits[0], 0xFF);
    EXPECT_EQ(bits[1], 0x80);
}

TEST_P(NamedVectorKernels, SelectionRootsSqueezeAndNot) {
    // Nine int8 elements: the ninth from the top bit of the second byte; 16 bytes written.
    std::vector<uint8_t> bits = {0xAA, 0x80, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> a = data(ET_INT8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    uint8_t z[18];
    std::memset(z, 0x33, sizeof z);
    reinterpret_cast<BoolArrKernel>(named("vselzero_bi8"))(z, bits.data(), a.data(), 9);
    const int8_t want[] = {1, 0, 3, 0, 5, 0, 7, 0, 9, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(z, want, 16), 0);
    EXPECT_EQ(z[16], 0x33);
    // Infinities and NaN pass under a 1 bit.
    double f[3] = {INFINITY, NAN, -INFINITY}, g[3];
    uint8_t b3 = 0xE0;
    reinterpret_cast<BoolArrKernel>(named("vselzero_bf64"))(g, &b3, f, 3);
    EXPECT_TRUE(g[0] == INFINITY && std::isnan(g[1]) && g[2] == -INFINITY);
    // Roots of 17 int8, the last negative: 0, the first 16 roots written.
    std::vector<double> v;
    for (int i = 0; i < 16; i++) v.push_back(i % 12 * (i % 12));
    v.push_back(-1);
    std::vector<uint8_t> sq = data(ET_INT8, v);
    double roots[17] = {};
    EXPECT_EQ(reinterpret_cast<SqrtKernel>(named("vsqrt_i8"))(roots, sq.data(), 17), 0);
    for (int i = 0; i < 16; i++) EXPECT_EQ(roots[i], i % 12);
    // The pair (0, 7) as the result's own first two elements.
    int16_t p[4] = {0, 7, 99, 99};
    uint8_t b101 = 0xA0;
    reinterpret_cast<BoolSelKernel>(named("vselpair_i16"))(p, &b101, p, 3);
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 7);
    struct Sq { const char* kernel; uint32_t t; std::vector<double> v; int want; };
    const Sq squeeze[] = {{"vsqueeze_i16", ET_INT16, {0, 1, 1}, ET_BOOL}, {"vsqueeze_i16", ET_INT16, {0, 2}, ET_INT8},
                          {"vsqueeze_i32", ET_INT32, {-32769}, ET_INT32}, {"vsqueeze_f64", ET_FLOAT, {0.5}, ET_FLOAT},
                          {"vsqueeze_i8", ET_INT8, {}, ET_BOOL},          {"vsqueeze_f64", ET_FLOAT, {3, -0.0}, ET_INT8}};
    for (const Sq& s : squeeze) {
        std::vector<uint8_t> d = data(s.t, s.v);
        EXPECT_EQ(reinterpret_cast<NarrowKernel>(named(s.kernel))(d.data(), s.v.size()), s.want) << s.kernel;
    }
    uint16_t none[4] = {300, 300, 300, 300};
    EXPECT_EQ(reinterpret_cast<NarrowKernel>(named("vsqueeze_c16"))(none, 0), ET_WCHAR8);
    uint8_t nb[8];
    std::vector<uint8_t> n16 = data(ET_INT16, {0, 2}), n32 = data(ET_INT32, {70000}), ok = data(ET_INT32, {0, 1, 1});
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i16"))(nb, n16.data(), 2), 0);
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i32"))(nb, n32.data(), 1), 0);
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i32"))(nb, ok.data(), 3), 1);
    EXPECT_EQ(nb[0], 0x80);
    std::vector<uint8_t> n8 = data(ET_INT8, {1, 0, 0, 1, 1}), bad8 = data(ET_INT8, {1, 0, 2}),
                         big16 = data(ET_INT16, {0, 1, 256});
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i8"))(nb, n8.data(), 5), 1);
    EXPECT_EQ(nb[0] & 0xF8, 0x60);
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i8"))(nb, bad8.data(), 3), 0);
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i16"))(nb, big16.data(), 3), 0);
    // In place over 40 int32 elements: the bits in the first 5 bytes.
    std::vector<double> alt;
    for (int i = 0; i < 40; i++) alt.push_back(i % 3 == 0);
    std::vector<uint8_t> in = data(ET_INT32, alt);
    EXPECT_EQ(reinterpret_cast<NotKernel>(named("vnot_i32"))(in.data(), in.data(), 40), 1);
    const uint8_t notalt[5] = {0x6D, 0xB6, 0xDB, 0x6D, 0xB6};
    EXPECT_EQ(std::memcmp(in.data(), notalt, 5), 0);
    // Roots: 4 -1 9 fails; -0 is its own root.
    std::vector<uint8_t> neg = data(ET_INT8, {4, -1, 9});
    EXPECT_EQ(reinterpret_cast<SqrtKernel>(named("vsqrt_i8"))(roots, neg.data(), 3), 0);
    double mz = -0.0, rz = 1;
    EXPECT_EQ(reinterpret_cast<SqrtKernel>(named("vsqrt_f64"))(&rz, &mz, 1), 1);
    EXPECT_TRUE(rz == 0 && std::signbit(rz));
    // The pair 7 9 by the bits 1 0 0 1.
    int8_t pick[8] = {7, 9};
    uint8_t b1001 = 0x90;
    reinterpret_cast<BoolSelKernel>(named("vselpair_i8"))(pick, &b1001, pick, 4);
    EXPECT_EQ(pick[0], 9);
    EXPECT_EQ(pick[1], 7);
    EXPECT_EQ(pick[2], 7);
    EXPECT_EQ(pick[3], 9);
    // Narrowest types.
    const Sq narrowest[] = {{"vsqueeze_i16", ET_INT16, {0, 1, -1}, ET_INT8}, {"vsqueeze_i16", ET_INT16, {0, 200}, ET_INT16},
                            {"vsqueeze_i32", ET_INT32, {40000}, ET_INT32},   {"vsqueeze_f64", ET_FLOAT, {40000, -1}, ET_INT32},
                            {"vsqueeze_i8", ET_INT8, {0, 1, -1}, ET_INT8},   {"vsqueeze_f64", ET_FLOAT, {1e10}, ET_FLOAT}};
    for (const Sq& q : narrowest) {
        std::vector<uint8_t> d = data(q.t, q.v);
        EXPECT_EQ(reinterpret_cast<NarrowKernel>(named(q.kernel))(d.data(), q.v.size()), q.want) << q.kernel;
    }
    struct Chars { const char* kernel; std::vector<uint32_t> v; int want; };
    const Chars chars[] = {{"vsqueeze_c16", {65, 255}, ET_WCHAR8}, {"vsqueeze_c16", {65, 256}, ET_WCHAR16},
                           {"vsqueeze_c32", {65536, 65}, ET_WCHAR32}, {"vsqueeze_c32", {65535}, ET_WCHAR16}};
    for (const Chars& c : chars) {
        uint32_t w32[4] = {};
        uint16_t w16[4] = {};
        for (size_t i = 0; i < c.v.size(); i++) w32[i] = c.v[i], w16[i] = uint16_t(c.v[i]);
        void* d = std::string(c.kernel).ends_with("c16") ? static_cast<void*>(w16) : static_cast<void*>(w32);
        EXPECT_EQ(reinterpret_cast<NarrowKernel>(named(c.kernel))(d, c.v.size()), c.want) << c.kernel;
    }
}

// The shared cores of the 128-bit set: an integer core serves a relation
// and, by the all-ones mask, its complement.
TEST(VectorCores, IntegerCoresAndTheirMasks) {
    using vk::V128;
    // Value -1 > element, complemented: 1 exactly for the elements >= -1.
    alignas(16) int8_t block[16];
    std::memset(block, -1, sizeof block);
    std::vector<uint8_t> a = data(ET_INT8, {-3, -1, 0, 5, -2, 127, -128, -1, 2});
    uint8_t z[8] = {};
    vk::vcmpcore<V128, vk::PGT, ET_INT8, ET_INT8, true>(z, block, a.data(), 9, ~0u);
    EXPECT_EQ(z[0], 0x75);
    EXPECT_EQ(z[1], 0x80);
    EXPECT_EQ(z[2], 0);
    // 17 elements write two 2-byte units with an int8 or an int32 right.
    std::vector<uint8_t> l8 = data(ET_INT8, std::vector<double>(17, 5)), r32 = data(ET_INT32, std::vector<double>(17, 100000));
    uint8_t w[6];
    std::memset(w, 0xEE, sizeof w);
    vk::vcmpcore<V128, vk::PLT, ET_INT8, ET_INT32, false>(w, l8.data(), r32.data(), 17, 0);
    EXPECT_EQ(w[0], 0xFF);
    EXPECT_EQ(w[2], 0x80);
    EXPECT_EQ(w[3], 0);
    EXPECT_EQ(w[4], 0xEE);
    std::memset(w, 0xEE, sizeof w);
    vk::vcmpcore<V128, vk::PLT, ET_INT8, ET_INT8, false>(w, l8.data(), l8.data(), 17, ~0u);
    EXPECT_EQ(w[1], 0xFF);
    EXPECT_EQ(w[2], 0x80);
    EXPECT_EQ(w[4], 0xEE);
    // First hits: where the predicate holds (mask 0) or first fails.
    std::vector<uint8_t> x = data(ET_INT8, {1, 2, 3}), y = data(ET_INT8, {3, 2, 1});
    EXPECT_EQ((vk::vfirstcore<V128, vk::PLT, ET_INT8, ET_INT8, false>(x.data(), y.data(), 3, 0)), 0u);
    EXPECT_EQ((vk::vfirstcore<V128, vk::PLT, ET_INT8, ET_INT8, false>(x.data(), y.data(), 3, ~0u)), 1u);
    // Equal everywhere: the spare elements of the words differ, yet no hit.
    std::vector<uint8_t> p = data(ET_INT16, {7, 7, 7}), q = data(ET_INT16, {7, 7, 7});
    q[6] = 99;
    EXPECT_EQ((vk::vfirstcore<V128, vk::PEQ, ET_INT16, ET_INT16, false>(p.data(), q.data(), 3, ~0u)), 3u);
    EXPECT_EQ((vk::vfirstcore<V128, vk::PEQ, ET_INT16, ET_INT16, false>(p.data(), q.data(), 0, 0)), 0u);
}

// Float64 bound and range cores: the bounds are arguments; a NaN is only
// unequal, and never outside two bounds.
TEST(VectorCores, BoundAndRangeCores) {
    using vk::V128;
    const std::vector<double> y = {1.0, 1.5, 2.0, 0.5, 2.5, NAN};
    uint8_t in = 0, out = 0, ne = 0;
    vk::vcmpcore_range<V128, true, ET_FLOAT>(&in, y.data(), 1.0, 2.0, 6);
    vk::vcmpcore_range<V128, false, ET_FLOAT>(&out, y.data(), 1.0, 2.0, 6);
    const double b = 1.5;
    vk::vcmpcore_bound<V128, REL_NE, ET_FLOAT>(&ne, y.data(), &b, 6);
    EXPECT_EQ(in, 0xE0);
    EXPECT_EQ(out, 0x18);
    EXPECT_EQ(ne, 0xBC);
    EXPECT_EQ((vk::vfirstcore_range<V128, false, ET_FLOAT>(y.data(), 1.0, 2.0, 6)), 3u);
    EXPECT_EQ((vk::vfirstcore_bound<V128, REL_GT, ET_FLOAT>(y.data(), &b, 6)), 2u);
    // Bound 0.0 against five nonzero elements: no hit from the spare lane.
    const std::vector<double> five = {1, 2, 3, 4, 5};
    const double zero = 0;
    EXPECT_EQ((vk::vfirstcore_bound<V128, REL_EQ, ET_FLOAT>(five.data(), &zero, 5)), 5u);
    // Exact less with a boolean 1 against 1.0000000000000002.
    const uint8_t one = 0x80;
    const double above = 1.0000000000000002;
    EXPECT_EQ((vk::vfirstcore_exact<V128, REL_LT, ET_BOOL>(&one, &above, 1)), 0u);
}

// The 256-bit set's helpers and named cores, installed as at start-up.
class Avx2Cores : public ::testing::Test {
protected:
    void SetUp() override {
        cpufeat_init();
        if (!has_avx2()) GTEST_SKIP() << "no AVX2";
        installavx2();
    }
    void TearDown() override { scalar_tablesinit(); }
};

TEST_F(Avx2Cores, Helpers) {
    EXPECT_EQ(std::vector<double>(lanefp, lanefp + 4), (std::vector<double>{0, 1, 2, 3}));
    // Six quotients, the full flag clear: lanes 0 and 1 stored, divisors 1.0 in lanes 2 and 3.
    double a[4] = {1, 2, 3, 4}, b[4] = {2, 4, 0, 0}, d[4] = {9, 9, 9, 9};
    std::feclearexcept(FE_ALL_EXCEPT);
    divtail256(d, a, b, 0, 6);
    EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{0.5, 0.5, 9, 9}));
    EXPECT_EQ(std::vector<double>(b, b + 4), (std::vector<double>{2, 4, 1, 1}));
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    // divmask256 leaves the divisors, and with the flag set stores all four.
    double b2[4] = {2, 4, 0, 0}, d2[4] = {9, 9, 9, 9};
    divmask256(d2, a, b2, 0, 5);
    EXPECT_EQ(std::vector<double>(d2, d2 + 4), (std::vector<double>{0.5, 9, 9, 9}));
    EXPECT_EQ(b2[3], 0);
    divmask256(d2, a, b, 1, 0);
    EXPECT_EQ(std::vector<double>(d2, d2 + 4), (std::vector<double>{0.5, 0.5, 3, 4}));
    int32_t s[8] = {0, 1, 2, 3, 4, 5, 6, 7}, m1[8], zero[8] = {}, g[8];
    double h[4];
    cvthalf256(h, s, nullptr, 1);
    EXPECT_EQ(std::vector<double>(h, h + 4), (std::vector<double>{4, 5, 6, 7}));
    cvthalf256(h, s, nullptr, 0);
    EXPECT_EQ(h[3], 3);
    splat32x8(m1, -1);
    cmpgt32x8(g, m1, zero);
    for (int32_t v : g) EXPECT_EQ(v, -1);
    cmpgt32x8(g, s, s);
    for (int32_t v : g) EXPECT_EQ(v, 0);
    // Sixteen int16 and their sign lanes: the low step gives the first
    // eight as int32, the high step the last eight; both blocks keep the
    // quarters in the order 0 2 1 3.
    for (int high : {0, 1}) {
        int16_t x[16], sx[16];
        int32_t w[8];
        for (int i = 0; i < 16; i++) x[i] = int16_t(i * 1000 - 9000), sx[i] = x[i] < 0 ? -1 : 0;
        interleave16(w, x, sx, high);
        for (int i = 0; i < 8; i++) EXPECT_EQ(w[i], (i + 8 * high) * 1000 - 9000) << high << " " << i;
        EXPECT_EQ(x[4], -1000);   // quarter 2 now second
        EXPECT_EQ(sx[4], -1);
        EXPECT_EQ(x[8], -5000);   // quarter 1 now third
    }
    // Five words: one copied, three zeroed, against the guard page.
    GuardedBytes page(4096);
    const uint64_t word = 0x1122334455667788u;
    uint64_t out[4] = {1, 2, 3, 4};
    avxloadn(out, page.tailcopy(&word, 1), 5);
    EXPECT_EQ(std::vector<uint64_t>(out, out + 4), (std::vector<uint64_t>{word, 0, 0, 0}));
}

// int8 by int8 over counts around the 32-element step: both operands end
// at a guard page, so the tail reads exactly its elements; signs, the
// extremes and zero divisors (0÷0 in mode 0, any ÷0 in mode 1) come out
// exactly, in element order, with no flag and nothing written past n.
TEST_F(Avx2Cores, ByteDivisionTail) {
    for (UW n : {1, 3, 7, 8, 9, 17, 31, 32, 33, 40, 63, 65}) {
        for (int div : {0, 1}) {
            GuardedBytes lp(4096), rp(4096);
            int8_t* l = reinterpret_cast<int8_t*>(lp.tail(n));
            int8_t* r = reinterpret_cast<int8_t*>(rp.tail(n));
            std::vector<double> want(n), d(n + 1, 99);
            for (UW i = 0; i < n; i++) {
                l[i] = int8_t(i % 5 == 0 ? -128 : i % 5 == 1 ? 127 : int(i * 37 % 256) - 128);
                r[i] = int8_t(i % 4 == 3 ? 0 : i % 2 ? -int(i % 9) - 1 : int(i % 11) + 1);
                if (r[i] == 0 && !div) l[i] = 0;
                want[i] = r[i] == 0 ? (div ? 0.0 : 1.0) : double(l[i]) / double(r[i]);
            }
            std::feclearexcept(FE_ALL_EXCEPT);
            div_vv_i8i8(d.data(), l, r, n, div);
            EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0) << n << " " << div;
            EXPECT_EQ(std::vector<double>(d.begin(), d.begin() + n), want) << n << " " << div;
            EXPECT_EQ(d[n], 99) << n;
        }
    }
}

TEST_F(Avx2Cores, ComparisonCores) {
    uint8_t z[8] = {};
    // Int8 -1 < int16 255; int16 32767 against int32 32768: < 1, = 0.
    std::vector<uint8_t> m1 = data(ET_INT8, {-1}), w255 = data(ET_INT16, {255});
    bcmp_lt_i8i16(z, m1.data(), w255.data(), 1, 0);
    EXPECT_EQ(z[0] & 0x80, 0x80);
    std::vector<uint8_t> a = data(ET_INT16, {32767}), b = data(ET_INT32, {32768});
    bcmp_lt_i16i32(z, a.data(), b.data(), 1, 0);
    EXPECT_EQ(z[0] & 0x80, 0x80);
    bcmp_eq_i16i32(z, a.data(), b.data(), 1, 0);
    EXPECT_EQ(z[0] & 0x80, 0);
    // 33 int8 pairs: two units; element 32 is bit 7 of byte 4.
    std::vector<double> v33(33, 1);
    v33[32] = 2;
    std::vector<uint8_t> l33 = data(ET_INT8, std::vector<double>(33, 1)), r33 = data(ET_INT8, v33);
    std::memset(z, 0xEE, sizeof z);
    bcmp_lt_i8i8(z, l33.data(), r33.data(), 33, 0);
    EXPECT_EQ(std::vector<uint8_t>(z, z + 8), (std::vector<uint8_t>{0, 0, 0, 0, 0x80, 0, 0, 0}));
    // A block of int16 -5: less exactly where the element is above -5.
    alignas(32) int16_t block[16];
    for (int16_t& e : block) e = -5;
    std::vector<uint8_t> e = data(ET_INT16, {-6, -5, -4, 0});
    bcmp_lt_s16(z, block, e.data(), 4, 0);
    EXPECT_EQ(z[0] & 0xF0, 0x30);
    // Exact float64: a NaN gives 0 for every relation but not equal; -0 = 0.
    const double nl[2] = {NAN, -0.0}, nr[2] = {1.0, 0.0};
    const BcmpExact exact[] = {bcmp_lt_ff, bcmp_le_ff, bcmp_eq_ff, bcmp_ge_ff, bcmp_gt_ff, bcmp_ne_ff};
    const uint8_t want[] = {0, 0x40, 0x40, 0x40, 0, 0x80};
    for (int rel = 0; rel < 6; rel++) {
        exact[rel](z, nl, nr, 2);
        EXPECT_EQ(z[0], want[rel]) << "relation " << rel;
    }
    // An int32 2147483647 is less than 2147483647.5 and equal to 2147483647.0.
    std::vector<uint8_t> big = data(ET_INT32, {2147483647, 2147483647});
    const double fr[2] = {2147483647.5, 2147483647.0};
    bcmp_lt_i32f(z, big.data(), fr, 2);
    EXPECT_EQ(z[0], 0x80);
    bcmp_eq_i32f(z, big.data(), fr, 2);
    EXPECT_EQ(z[0], 0x40);
    // The interval cores take both bounds: 1.0 and 2.0.
    const double y[6] = {1.0, 1.5, 2.0, 0.5, 2.5, NAN};
    bcmp_thr_in(z, y, 1.0, 2.0, 6);
    EXPECT_EQ(z[0], 0xE0);
    bcmp_thr_out(z, y, 1.0, 2.0, 6);
    EXPECT_EQ(z[0], 0x18);
    const double zero = 0;
    bcmp_thr_gt(z, y, &zero, 6);
    EXPECT_EQ(z[0], 0xF8);
}

TEST_F(Avx2Cores, FirstHitCores) {
    std::vector<uint8_t> a = data(ET_INT8, {1, 2, 3}), b = data(ET_INT8, {1, 2, 4});
    EXPECT_EQ(fhit_lt_i8i8(a.data(), b.data(), 3, 0), 2u);
    EXPECT_EQ(fhit_eq_i8i8(a.data(), b.data(), 3, ~0u), 2u);
    EXPECT_EQ(fhit_gt_i8i8(a.data(), b.data(), 3, 0), 3u);
    EXPECT_EQ(fhit_lt_i8i8(a.data(), b.data(), 0, 0), 0u);
    // Saturation to 32767 makes no equality of 127 and 40000.
    std::vector<uint8_t> s127 = data(ET_INT8, {127}), r40k = data(ET_INT32, {40000});
    EXPECT_EQ(fhit_eq_i8i32(s127.data(), r40k.data(), 1, 0), 1u);
    EXPECT_EQ(fhit_lt_i8i32(s127.data(), r40k.data(), 1, 0), 0u);
    // A hit in element 33 of 40 int8 pairs.
    std::vector<double> v40(40, 0);
    v40[33] = 1;
    std::vector<uint8_t> z40 = data(ET_INT8, std::vector<double>(40, 0)), h40 = data(ET_INT8, v40);
    EXPECT_EQ(fhit_eq_i8i8(z40.data(), h40.data(), 40, ~0u), 33u);
    const double l2[2] = {1, 2}, r2[2] = {1, NAN};
    EXPECT_EQ(fhit_ne_ff(l2, r2, 2), 1u);
    EXPECT_EQ(fhit_eq_ff(r2 + 1, r2 + 1, 1), 1u);
    const uint8_t b100 = 0x80 | 0x1F;   // bits after the count set
    const double r3[3] = {0.5, 0.5, 2.0}, z3[3] = {0, 0, 0};
    EXPECT_EQ(fhit_lt_bf(&b100, r3, 3), 1u);
    EXPECT_EQ(fhit_lt_bf(&b100, z3, 3), 3u);
    const double five[5] = {1, 2, 3, 4, 5}, zero = 0, two = 2;
    EXPECT_EQ(fhit_thr_eq(five, &zero, 5), 5u);
    EXPECT_EQ(fhit_thr_ge(five, &two, 5), 1u);
    const double y[2] = {0.5, 1.5};
    EXPECT_EQ(fhit_thr_in(y, 1.0, 2.0, 2), 1u);
    EXPECT_EQ(fhit_thr_out(y, 1.0, 2.0, 2), 0u);
    alignas(32) int8_t block[32];
    std::memset(block, 0, sizeof block);
    std::vector<uint8_t> c = data(ET_INT8, {0, 0, 3, 0, -1});
    EXPECT_EQ(fhit_gt_s8(block, c.data(), 5, 0), 4u);
}

TEST_F(Avx2Cores, ArithmeticDivisionAndSmallKernels) {
    const int32_t mn[2] = {-2147483647 - 1, 0}, s0 = 0;
    int32_t z32[2];
    EXPECT_EQ(sx_sub_i32i32(z32, mn, &s0, 1), 0);
    double f0 = 0, d[4];
    EXPECT_EQ(sx_sub_f64i32(d, mn, &f0, 1), 1);
    EXPECT_EQ(d[0], 2147483648.0);
    // 33 int8 elements: the fifth result word written whole.
    std::vector<uint8_t> v33 = data(ET_INT8, std::vector<double>(33, 1));
    int8_t one = 1, r33[48];
    std::memset(r33, 0x77, sizeof r33);
    EXPECT_EQ(sx_add_i8i8(r33, v33.data(), &one, 33), 1);
    EXPECT_EQ(r33[39], 1);
    EXPECT_EQ(r33[40], 0x77);
    // Float64 maximum of the scalar 0 with -0 is +0.
    const double mz = -0.0;
    sx_max_f64f64(d, &mz, &f0, 1);
    EXPECT_FALSE(std::signbit(d[0]));
    // Division mode 1: 5 -5 0 -0 by 0 are 0, no flag.
    const double num[4] = {5, -5, 0, -0.0};
    std::feclearexcept(FE_ALL_EXCEPT);
    div_vs_f64(d, num, &f0, 4, 1);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
    for (double q : d) EXPECT_EQ(q, 0);
    // 1 by a subnormal overflows.
    const double onef = 1, tiny = 1e-310;
    std::feclearexcept(FE_ALL_EXCEPT);
    div_vv_f64f64(d, &onef, &tiny, 1, 0);
    EXPECT_EQ(d[0], INFINITY);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    // Three int8 pairs: the spare elements (1 by 0) raise nothing.
    std::vector<uint8_t> n3 = data(ET_INT8, {6, 0, 3, 1, 1, 1, 1, 1}), d3 = data(ET_INT8, {3, 0, 4});
    std::feclearexcept(FE_ALL_EXCEPT);
    div_vv_i8i8(d, n3.data(), d3.data(), 3, 0);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{2, 1, 0.75}));
    // A scalar 0 by 0 0 0 in mode 0: 1 1 1, whatever the spare elements hold.
    std::vector<uint8_t> zz = data(ET_INT8, {0, 0, 0, 9, 9, 9, 9, 9});
    std::feclearexcept(FE_ALL_EXCEPT);
    div_sv_i8(d, &f0, zz.data(), 3, 0);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 1, 1}));
    // ~, roots, pairs, narrowest types.
    uint8_t bits[8] = {};
    std::vector<uint8_t> n8 = data(ET_INT8, {1, 0, 0, 1, 1}), bad = data(ET_INT8, {1, 0, 2}), w16 = data(ET_INT16, {0, 1, 256});
    EXPECT_EQ(notbits_i8(bits, n8.data(), 5), 1);
    EXPECT_EQ(bits[0] & 0xF8, 0x60);
    EXPECT_EQ(notbits_i8(bits, bad.data(), 3), 0);
    EXPECT_EQ(notbits_i16(bits, w16.data(), 3), 0);
    std::vector<uint8_t> sq = data(ET_INT8, {4, -1, 9});
    double roots[3] = {};
    EXPECT_EQ(sqrtchk_i8(roots, sq.data(), 3), 0);
    EXPECT_EQ(roots[0], 2);   // the tail goes element by element
    double r0 = 1;
    EXPECT_EQ(sqrtchk_f64(&r0, &mz, 1), 1);
    EXPECT_TRUE(r0 == 0 && std::signbit(r0));
    int8_t pick[8] = {7, 9};
    const uint8_t b1001 = 0x90;
    bitpick_8(pick, &b1001, pick, 4);
    EXPECT_EQ(std::vector<int8_t>(pick, pick + 4), (std::vector<int8_t>{9, 7, 7, 9}));
    struct Narrow { NarrowCore k; uint32_t t; std::vector<double> v; int want; };
    const Narrow narrow[] = {{narrowest_i16, ET_INT16, {0, 1, -1}, ET_INT8}, {narrowest_i16, ET_INT16, {0, 200}, ET_INT16},
                             {narrowest_i16, ET_INT16, {0, 1, 1}, ET_BOOL},  {narrowest_i32, ET_INT32, {40000}, ET_INT32},
                             {narrowest_i32, ET_INT32, {-128}, ET_INT8},     {narrowest_i32, ET_INT32, {200}, ET_INT16}};
    for (const Narrow& q : narrow) {
        std::vector<uint8_t> dd = data(q.t, q.v);
        EXPECT_EQ(q.k(dd.data(), q.v.size()), q.want);
    }
    uint16_t c16[4] = {65, 255};
    EXPECT_EQ(narrowest_c16(c16, 2), ET_WCHAR8);
    c16[1] = 256;
    EXPECT_EQ(narrowest_c16(c16, 2), ET_WCHAR16);
    uint32_t c32[2] = {65536, 0};
    EXPECT_EQ(narrowest_c32(c32, 1), ET_WCHAR32);
    // An odd count of int32 with garbage after the last element.
    int32_t odd[2] = {1, 70000};
    EXPECT_EQ(narrowest_i32(odd, 1), ET_BOOL);
}

INSTANTIATE_TEST_SUITE_P(Sets, NamedVectorKernels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bits256" : "Bits128"; });

}  // namespace
