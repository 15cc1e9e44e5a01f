// Named vector kernels on the cases that decide their edges: overflow
// verdicts, widening, scalar extension, the division mode, tolerant
// comparisons, first hits, selection, roots, squeeze checks and ~.
#include <cfenv>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "guardpage.h"
#include "kerndata.h"
#include "kernels/firsthit.h"
#include "kernels/vecset.h"

namespace {

AnyKernel named(const std::string& name) {
    const KernelSet& s = ssekernels();
    for (int i = 0; i < PLAIN_SLOTS; i++)
        if (s.k[i] && name == s.name[i]) return s.k[i];
    ADD_FAILURE() << "no kernel " << name;
    return nullptr;
}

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

TEST(NamedVectorKernels, OverflowVerdictsWideningAndScalarExtension) {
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
    };
    for (const ArithCase& c : cases) {
        SCOPED_TRACE(c.kernel);
        auto k = reinterpret_cast<ArithKernel>(named(c.kernel));
        ASSERT_NE(k, nullptr);
        std::vector<uint8_t> l = data(c.l, c.lv), r = data(c.r, c.rv), z(r.size() * 8 + 64, 0);
        EXPECT_EQ(k(z.data(), l.data(), r.data(), c.rv.size()), c.done);
        for (size_t i = 0; c.done && i < c.want.size(); i++) EXPECT_EQ(get(c.z, z.data(), i), c.want[i]) << i;
    }
    // 0 x -5 in float64 is -0.
    std::vector<uint8_t> l = data(ET_INT32, {0}), r = data(ET_INT32, {-5});
    double z[2];
    reinterpret_cast<ArithKernel>(named("vwide_mul_i32i32"))(z, l.data(), r.data(), 1);
    EXPECT_TRUE(z[0] == 0 && std::signbit(z[0]));
}

TEST(NamedVectorKernels, DivisionFollowsTheDivisionMode) {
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
    // Five quotients: the sixth element is not written.
    std::vector<uint8_t> l = data(ET_INT16, {1, 2, 3, 4, 5}), r = data(ET_INT16, {1, 1, 1, 1, 1});
    double q[6] = {0, 0, 0, 0, 0, -7};
    reinterpret_cast<DivKernel>(named("vdiv_i16i16"))(q, l.data(), r.data(), 5, 0);
    EXPECT_EQ(q[4], 5);
    EXPECT_EQ(q[5], -7);
}

struct CmpCase {
    const char* kernel;
    uint32_t l, r;
    std::vector<double> lv, rv;
    double tol;
    std::vector<int> want;
};

TEST(NamedVectorKernels, ComparisonsToBits) {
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
        {"vcmps_gt_f64i8", ET_FLOAT, ET_INT8, {3.5}, {1, 2, 3, 4}, 1e-14, {1, 1, 1, 0}},
    };
    for (const CmpCase& c : cases) {
        SCOPED_TRACE(std::string(c.kernel) + " tolerance " + std::to_string(c.tol));
        tolinuse = c.tol;
        std::vector<uint8_t> l = data(c.l, c.lv), r = data(c.r, c.rv), z(16, 0);
        reinterpret_cast<CmpKernel>(named(c.kernel))(z.data(), l.data(), r.data(), c.rv.size());
        for (size_t i = 0; i < c.want.size(); i++) EXPECT_EQ(get(ET_BOOL, z.data(), i), c.want[i]) << i;
    }
    tolinuse = 0;
    // 17 pairs: three bytes.
    std::vector<double> v(17, 2.0);
    uint8_t z[4] = {0, 0, 0, 0x77};
    reinterpret_cast<CmpKernel>(named("vcmp_eq_f64f64"))(z, v.data(), v.data(), 17);
    EXPECT_EQ(z[0], 0xFF);
    EXPECT_EQ(z[1], 0xFF);
    EXPECT_EQ(z[2], 0x80);
    EXPECT_EQ(z[3], 0x77);
}

TEST(NamedVectorKernels, FirstHits) {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        GuardedBytes g(4096);
        std::vector<uint8_t> l = data(c.l, c.lv), r = data(c.r, c.rv);
        UW rb = (c.rv.size() * width(c.r) + 7) / 8 * 8;
        uint8_t* rp = g.tailcopy(r.data(), rb);
        EXPECT_EQ(reinterpret_cast<FirstHit>(named(c.kernel))(l.data(), rp, c.rv.size()), c.want);
    }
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

TEST(NamedVectorKernels, SelectionRootsSqueezeAndNot) {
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
}

}  // namespace
