// The plain kernels of the dispatch blocks against a one-element reference,
// for odd counts, with every array ending at a guard page (so a kernel that
// touches a word beyond the last element faults), and in place.
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "guardpage.h"
#include "kerndata.h"
#include "kernels/firsthit.h"
#include "scalar/dispatch.h"

namespace {

constexpr uint32_t NUMS[] = {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};
constexpr uint32_t LEFTS[] = {ET_BOOL, ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};
// Past one block of the arithmetic kernels (256 elements) and over whole
// 64-element groups of the comparisons.
constexpr UW COUNTS[] = {0, 1, 3, 7, 9, 17, 33, 64, 130, 300};

AnyKernel slota(int s) { return plainkernels[s]; }
AnyKernel slotb(int s) { return plainkernels[BLOCKA_SLOTS + s]; }

using namespace kerndata;

// Does v fit type t?
bool fits(uint32_t t, double v) {
    switch (t) {
    case ET_INT8: return v >= -128 && v <= 127;
    case ET_INT16: return v >= -32768 && v <= 32767;
    case ET_INT32: return v >= -2147483648.0 && v <= 2147483647.0;
    default: return true;
    }
}

// An array of n elements of type t ending at a guard page, its whole words
// filled with random values: small ones (often near the type's bounds, so
// that sums and products overflow) or, when small is false, the full range.
struct Arr {
    GuardedBytes g{4096};
    uint8_t* p;
    Arr(uint32_t t, UW n, std::mt19937& rng, bool small) {
        UW b = words(t, n);
        p = g.tail(b);
        for (UW i = 0; i < b; i++) p[i] = uint8_t(rng());
        if (t == ET_FLOAT)
            for (UW i = 0; i < n; i++) reinterpret_cast<double*>(p)[i] = double(int(rng() % 2001) - 1000) / 8;
        else if (small && t != ET_BOOL)
            for (UW i = 0; i < b / width(t); i++) {
                int v = int(rng() % 7) - 3;
                std::memcpy(p + i * width(t), &v, width(t));   // little-endian: the low bytes
            }
    }
};

double arith(int op, double a, double b) {
    switch (op) {
    case 0: return a + b;
    case 1: return a - b;
    case 2: return a * b;
    case 3: return b - a;
    case 4: return a > b ? a : b;
    default: return a < b ? a : b;
    }
}

// Run an arithmetic kernel of the slot into a guarded result and check it:
// done exactly when every lane of the rounded count fits, every element then
// as the reference; the scalar form reads a at index 0.
void checkarith(AnyKernel k, int op, uint32_t ta, uint32_t tb, uint32_t tz, bool scalar, bool small, UW n,
                std::mt19937& rng) {
    ASSERT_NE(k, nullptr);
    Arr a(ta, scalar ? 1 : n, rng, small), b(tb, n, rng, small);
    GuardedBytes zg(4096);
    uint8_t* z = zg.tail(words(tz, n));
    UW m = lanesof(tz, n);
    bool fit = true;
    for (UW i = 0; i < m; i++) fit &= fits(tz, arith(op, get(ta, a.p, scalar ? 0 : i), get(tb, b.p, i)));
    uint8_t done = reinterpret_cast<ArithKernel>(k)(z, a.p, b.p, n);
    EXPECT_EQ(done != 0, fit);
    if (!fit) return;
    for (UW i = 0; i < n; i++)
        ASSERT_EQ(get(tz, z, i), arith(op, get(ta, a.p, scalar ? 0 : i), get(tb, b.p, i))) << "element " << i;
}

uint32_t wider(uint32_t t) { return t == ET_INT32 ? ET_FLOAT : t + 1; }

TEST(PlainKernels, ArithmeticArrayWithArray) {
    std::mt19937 rng(1);
    for (int op = 0; op < 6; op++)
        for (uint32_t l : LEFTS)
            for (uint32_t r : NUMS) {
                if (l > r) continue;
                for (UW n : COUNTS)
                    for (bool small : {true, false}) {
                        SCOPED_TRACE("op " + std::to_string(op) + " types " + std::to_string(l) + "," +
                                     std::to_string(r) + " n " + std::to_string(n));
                        checkarith(slota(slot_arith_aa(op, l, r)), op, l, r, r, false, small, n, rng);
                        if (op < 4 && r != ET_FLOAT)   // the widening kernels never report overflow
                            checkarith(slotb(slot_widen_aa(op, l, r)), op, l, r, wider(r), false, false, n, rng);
                    }
            }
}

TEST(PlainKernels, ArithmeticWithOneScalar) {
    std::mt19937 rng(2);
    const int ops[] = {0, 1, 2};   // +, scalar − array, ×
    for (int o : ops)
        for (uint32_t s : NUMS)
            for (uint32_t a : NUMS)
                for (int w : {0, 1}) {
                    uint32_t z = s > a ? s : a;
                    if (w && z == ET_FLOAT) continue;
                    if (w) z = wider(z);
                    for (UW n : COUNTS)
                        for (bool small : {true, false}) {
                            SCOPED_TRACE("op " + std::to_string(o) + " types " + std::to_string(s) + "," +
                                         std::to_string(a) + " w " + std::to_string(w) + " n " + std::to_string(n));
                            checkarith(slotb(slot_arith_sa(o, s, a, w)), o, s, a, z, true, small, n, rng);
                        }
                }
    for (int m : {0, 1})
        for (uint32_t t : NUMS)
            for (UW n : COUNTS) {
                checkarith(slotb(slot_maxmin_s(m, tix(t))), 4 + m, t, t, t, true, false, n, rng);
                if (t != ET_FLOAT)
                    checkarith(slotb(slot_maxmin_s(m, 4 + tix(t))), 4 + m, ET_FLOAT, t, ET_FLOAT, true, false, n, rng);
            }
}

TEST(PlainKernels, InPlaceResultEqualsSeparateResult) {
    std::mt19937 rng(3);
    Arr l(ET_INT16, 9, rng, true), r(ET_INT16, 9, rng, true);
    int16_t want[12];
    auto k = reinterpret_cast<ArithKernel>(slota(slot_arith_aa(2, ET_INT16, ET_INT16)));
    ASSERT_TRUE(k(want, l.p, r.p, 9));
    ASSERT_TRUE(k(r.p, l.p, r.p, 9));
    EXPECT_EQ(std::memcmp(want, r.p, 9 * sizeof(int16_t)), 0);
}

TEST(PlainKernels, DivisionAppliesTheDivisionMode) {
    std::mt19937 rng(4);
    for (uint32_t l : NUMS)
        for (uint32_t r : NUMS)
            for (int d = 0; d < 3; d++)
                for (int div : {0, 1})
                    for (UW n : COUNTS) {
                        Arr a(l, d == 1 ? 1 : n, rng, true), b(r, d == 2 ? 1 : n, rng, true);
                        GuardedBytes zg(4096);
                        double* z = reinterpret_cast<double*>(zg.tail(8 * n));
                        int base = d == 0 ? SLOT_DIV_AA : d == 1 ? SLOT_DIV_SA : SLOT_DIV_AS;
                        reinterpret_cast<DivKernel>(slotb(slot_div(base, l, r)))(z, a.p, b.p, n, div);
                        for (UW i = 0; i < n; i++) {
                            double x = get(l, a.p, d == 1 ? 0 : i), y = get(r, b.p, d == 2 ? 0 : i);
                            double want = y != 0 ? x / y : div ? 0 : x == 0 ? 1 : x / y;
                            ASSERT_EQ(z[i], want) << x << "÷" << y;
                        }
                    }
}

bool rel(int r, double a, double b, double t) {
    bool eq = a == b || std::fabs(a - b) <= t * std::fmax(std::fabs(a), std::fabs(b));
    switch (r) {
    case 0: return a < b && !eq;
    case 1: return a <= b || eq;
    case 2: return eq;
    case 3: return a >= b || eq;
    case 4: return a > b && !eq;
    default: return !eq;
    }
}

void checkcmp(AnyKernel k, int r, uint32_t ta, uint32_t tb, bool scalar, UW n, std::mt19937& rng) {
    ASSERT_NE(k, nullptr);
    Arr a(ta, scalar ? 1 : n, rng, true), b(tb, n, rng, true);
    GuardedBytes zg(4096);
    uint8_t* z = zg.tail(words(ET_BOOL, n));
    reinterpret_cast<CmpKernel>(k)(z, a.p, b.p, n);
    bool tol = ta == ET_FLOAT || tb == ET_FLOAT;
    for (UW i = 0; i < n; i++)
        ASSERT_EQ(get(ET_BOOL, z, i), rel(r, get(ta, a.p, scalar ? 0 : i), get(tb, b.p, i), tol ? tolinuse : 0))
            << "element " << i;
}

TEST(PlainKernels, ComparisonsToBits) {
    std::mt19937 rng(5);
    // Tolerances that ⎕CT may hold: a scalar's bounds then agree with the
    // pair form but within an ulp of a bound.
    for (double t : {0.0, 1e-14, std::ldexp(1.0, -32)}) {
        tolinuse = t;
        for (int r = 0; r < 6; r++) {
            for (uint32_t l : LEFTS)
                for (uint32_t rt : NUMS)
                    if (l <= rt)
                        for (UW n : COUNTS) checkcmp(slotb(slot_cmp_aa(r, l, rt)), r, l, rt, false, n, rng);
            for (uint32_t s : NUMS)
                for (uint32_t a : NUMS)
                    for (UW n : COUNTS) checkcmp(slotb(slot_cmp_sa(r, s, a)), r, s, a, true, n, rng);
        }
    }
    tolinuse = 0;
}

TEST(PlainKernels, NotSelectSquareRootAndNarrowest) {
    std::mt19937 rng(6);
    for (uint32_t t : NUMS)
        for (UW n : COUNTS) {
            Arr bits(ET_BOOL, n, rng, false), a(t, n, rng, true);
            GuardedBytes zg(4096);
            uint8_t* z = zg.tail(words(t, n));
            for (int other : {0, 1}) {
                AnyKernel k = other ? slota(SLOT_BANG + tix(t)) : slotb(SLOT_BOOLTIMES + tix(t));
                reinterpret_cast<BoolArrKernel>(k)(z, bits.p, a.p, n);
                for (UW i = 0; i < n; i++) ASSERT_EQ(get(t, z, i), get(ET_BOOL, bits.p, i) ? get(t, a.p, i) : other);
            }
            // The pair may be the result's own first two elements.
            std::memcpy(z, a.p, 2 * width(t) <= words(t, n) ? 2 * width(t) : 0);
            if (n >= 2) {
                double p0 = get(t, a.p, 0), p1 = get(t, a.p, 1);
                reinterpret_cast<BoolSelKernel>(slota(SLOT_BOOLSEL + tix(t)))(z, bits.p, z, n);
                for (UW i = 0; i < n; i++) ASSERT_EQ(get(t, z, i), get(ET_BOOL, bits.p, i) ? p1 : p0);
            }
            GuardedBytes sg(4096);
            double* s = reinterpret_cast<double*>(sg.tail(8 * n));
            bool neg = false;
            UW upto = n;
            for (UW i = 0; i < n && !neg; i++)
                if (get(t, a.p, i) < 0) neg = true, upto = i;
            EXPECT_EQ(reinterpret_cast<SqrtKernel>(slota(SLOT_SQRT + tix(t)))(s, a.p, n), uint8_t(!neg));
            for (UW i = 0; i < upto; i++) ASSERT_EQ(s[i], std::sqrt(get(t, a.p, i)));
            if (t == ET_FLOAT) continue;
            GuardedBytes bg(4096);
            uint8_t* nb = bg.tail(words(ET_BOOL, n));
            bool ok = true;
            for (UW i = 0; i < n; i++) ok &= get(t, a.p, i) == 0 || get(t, a.p, i) == 1;
            EXPECT_EQ(reinterpret_cast<NotKernel>(slotb(SLOT_NOT + tix(t)))(nb, a.p, n) != 0, ok);
            if (ok) {
                for (UW i = 0; i < n; i++) ASSERT_EQ(get(ET_BOOL, nb, i), 1 - get(t, a.p, i));
            }
        }
}

TEST(PlainKernels, NarrowestTypeChecks) {
    struct Case { uint32_t t; std::initializer_list<double> v; int want; };
    const Case cases[] = {
        {ET_INT8, {0, 1, 1}, ET_BOOL}, {ET_INT8, {0, 2}, ET_INT8}, {ET_INT16, {0, 1, 1}, ET_BOOL},
        {ET_INT16, {0, 2}, ET_INT8}, {ET_INT16, {-128}, ET_INT8}, {ET_INT16, {128}, ET_INT16},
        {ET_INT32, {-32769}, ET_INT32}, {ET_INT32, {-32768, 5}, ET_INT16}, {ET_FLOAT, {3, -0.0}, ET_INT8},
        {ET_FLOAT, {2147483648.0}, ET_FLOAT}, {ET_FLOAT, {-2147483648.0}, ET_INT32}, {ET_FLOAT, {0.5}, ET_FLOAT},
        {ET_INT8, {}, ET_BOOL}, {ET_FLOAT, {}, ET_BOOL},
    };
    for (const Case& c : cases) {
        GuardedBytes g(4096);
        UW n = c.v.size();
        uint8_t* p = g.tail(words(c.t, n));
        std::memset(p, 0x7F, words(c.t, n));   // junk in the spare lanes
        UW i = 0;
        for (double v : c.v) {
            if (c.t == ET_FLOAT) reinterpret_cast<double*>(p)[i] = v;
            else { int32_t x = int32_t(v); std::memcpy(p + i * width(c.t), &x, width(c.t)); }
            i++;
        }
        int slot = c.t == ET_FLOAT ? SLOT_NARROW + 3 : SLOT_NARROW + tix(c.t);
        EXPECT_EQ(reinterpret_cast<NarrowKernel>(slotb(slot))(p, n), c.want) << c.t << " " << n;
    }
    struct Chars { int slot; std::initializer_list<uint32_t> v; int want; };
    const Chars chars[] = {{SLOT_NARROW + 5, {97, 255}, ET_WCHAR8}, {SLOT_NARROW + 5, {97, 256}, ET_WCHAR16},
                           {SLOT_NARROW + 6, {97, 65536}, ET_WCHAR32}, {SLOT_NARROW + 6, {300}, ET_WCHAR16},
                           {SLOT_NARROW + 6, {}, ET_WCHAR8}};
    for (const Chars& c : chars) {
        GuardedBytes g(4096);
        UW w = c.slot == SLOT_NARROW + 5 ? 2 : 4, n = c.v.size();
        uint8_t* p = g.tail((n * w + 7) / 8 * 8);
        std::memset(p, 0xFF, (n * w + 7) / 8 * 8);
        UW i = 0;
        for (uint32_t v : c.v) std::memcpy(p + w * i++, &v, w);
        EXPECT_EQ(reinterpret_cast<NarrowKernel>(slotb(c.slot))(p, n), c.want);
    }
}

}  // namespace
