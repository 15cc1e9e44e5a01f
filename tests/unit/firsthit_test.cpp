// First-hit comparison kernels of every set (plain, 128-bit, 256-bit): every
// filled slot against a plain oracle, bit data on the left, the tolerance in
// use, and reads that stay inside both operands.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "guardpage.h"
#include "kernels/firsthit.h"
#include "numeric/cpufeat.h"
#include "scalar/dispatch.h"

namespace {

struct Pair {
    uint32_t l, r;
    const char* name;
};
constexpr Pair PAIRS[] = {
    {ET_BOOL, ET_INT8, "bool_int8"},     {ET_BOOL, ET_INT16, "bool_int16"},
    {ET_BOOL, ET_INT32, "bool_int32"},   {ET_BOOL, ET_FLOAT, "bool_float64"},
    {ET_INT8, ET_INT8, "int8_int8"},     {ET_INT8, ET_INT16, "int8_int16"},
    {ET_INT8, ET_INT32, "int8_int32"},   {ET_INT8, ET_FLOAT, "int8_float64"},
    {ET_INT16, ET_INT16, "int16_int16"}, {ET_INT16, ET_INT32, "int16_int32"},
    {ET_INT16, ET_FLOAT, "int16_float64"}, {ET_INT32, ET_INT32, "int32_int32"},
    {ET_INT32, ET_FLOAT, "int32_float64"}, {ET_FLOAT, ET_FLOAT, "float64_float64"},
};

size_t width(uint32_t t) { return t == ET_INT8 ? 1 : t == ET_INT16 ? 2 : t == ET_INT32 ? 4 : 8; }

// Operand bytes holding the given values in type t (bits for a boolean),
// zero-filled to whole words as an array's data is in the workspace: the
// kernels may read to the end of the last word.
std::vector<uint8_t> encode(uint32_t t, const std::vector<int>& v) {
    size_t used = t == ET_BOOL ? (v.size() + 7) / 8 : v.size() * width(t);
    std::vector<uint8_t> b((used + 7) / 8 * 8, 0);
    for (size_t i = 0; i < v.size(); i++) {
        switch (t) {
        case ET_BOOL: if (v[i]) b[i / 8] |= uint8_t(0x80 >> (i % 8)); break;
        case ET_INT8: b[i] = uint8_t(int8_t(v[i])); break;
        case ET_INT16: { int16_t x = int16_t(v[i]); std::memcpy(&b[2 * i], &x, 2); break; }
        case ET_INT32: { int32_t x = v[i]; std::memcpy(&b[4 * i], &x, 4); break; }
        default: { double x = v[i]; std::memcpy(&b[8 * i], &x, 8); break; }
        }
    }
    return b;
}

// The kernel sets, installed as start-up installs them under these flags.
struct KernSet {
    uint32_t flags;
    bool wide;
    const char* name;
};
constexpr KernSet SETS[] = {{DF_PLAINKERN, false, "plain"}, {DF_SSEKERN, false, "v128"}, {0, true, "v256"}};

const KernSet& setof(const KernSet& k) { return k; }
template <class T>
const KernSet& setof(const std::tuple<T, KernSet>& p) { return std::get<1>(p); }

template <class Param>
class OnKernSet : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const KernSet& k = setof(this->GetParam());
        cpufeat_init();
        if (k.wide && !has_avx2()) GTEST_SKIP() << "no AVX2";
        DFLAGS = k.flags;
        scalar_tablesinit();
    }
    void TearDown() override {
        DFLAGS = saved;
        scalar_tablesinit();
    }
    const uint32_t saved = DFLAGS;
};

using FirstHitPairs = OnKernSet<std::tuple<Pair, KernSet>>;
INSTANTIATE_TEST_SUITE_P(Slots, FirstHitPairs, ::testing::Combine(::testing::ValuesIn(PAIRS), ::testing::ValuesIn(SETS)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });
using FirstHitSets = OnKernSet<KernSet>;
INSTANTIATE_TEST_SUITE_P(Sets, FirstHitSets, ::testing::ValuesIn(SETS), [](const auto& i) { return std::string(i.param.name); });

// The first i at which a[i] rel b[i] holds, or n.
size_t oracle(int rel, const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < a.size(); i++) {
        int x = a[i], y = b[i];
        bool h = rel == REL_LT ? x < y : rel == REL_LE ? x <= y : rel == REL_EQ ? x == y
               : rel == REL_GE ? x >= y : rel == REL_GT ? x > y : x != y;
        if (h) return i;
    }
    return a.size();
}

TEST_P(FirstHitPairs, EveryRelationAgreesWithTheDefinition) {
    Pair p = std::get<0>(GetParam());
    GuardedBytes g(8192);
    std::mt19937 rng(p.l * 16 + p.r);
    tolinuse = 0;
    for (int trial = 0; trial < 200; trial++) {
        size_t n = 1 + rng() % 40;
        std::vector<int> a(n), b(n);
        for (size_t i = 0; i < n; i++) {
            a[i] = p.l == ET_BOOL ? int(rng() % 2) : int(rng() % 5) - 2;
            b[i] = rng() % 4 ? a[i] : int(rng() % 5) - 2;
        }
        auto la = encode(p.l, a), rb = encode(p.r, b);
        // The right operand ends at the guard; the left one starts after the lower guard.
        uint8_t* lp = g.head(0);
        std::memcpy(lp, la.data(), la.size());
        const uint8_t* rp = g.tailcopy(rb.data(), rb.size());
        for (int rel = REL_LT; rel <= REL_NE; rel++)
            EXPECT_EQ(firsthitslots[firsthitslot(rel, p.l, p.r)](lp, rp, n), oracle(rel, a, b))
                << "relation " << rel << " n " << n;
    }
}

// One element on the left against a run: every pair of int8 to float64.
TEST_P(FirstHitSets, ScalarSlotsExtendTheLeftElement) {
    constexpr uint32_t TYPES[] = {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};
    GuardedBytes g(8192);
    std::mt19937 rng(7);
    tolinuse = 0;
    for (uint32_t st : TYPES) {
        for (uint32_t at : TYPES) {
            for (int trial = 0; trial < 50; trial++) {
                size_t n = 1 + rng() % 40;
                int x = int(rng() % 5) - 2;
                std::vector<int> a(n, x), b(n);
                for (size_t i = 0; i < n; i++) b[i] = int(rng() % 5) - 2;
                auto sb = encode(st, {x}), rb = encode(at, b);
                const uint8_t* rp = g.tailcopy(rb.data(), rb.size());
                for (int rel = REL_LT; rel <= REL_NE; rel++)
                    EXPECT_EQ(firsthitslots[firsthitscalarslot(rel, st, at)](sb.data(), rp, n), oracle(rel, a, b))
                        << "types " << st << " " << at << " relation " << rel;
            }
        }
    }
}

TEST_P(FirstHitSets, BooleanPadBitsAreNotElements) {
    uint8_t bits[8] = {0xA7};   // 1 0 1 0 0 | pad 1 1 1 (operands fill whole words)
    int8_t right[8] = {1, 0, 1, 0, 0};
    EXPECT_EQ(firsthitslots[firsthitslot(REL_NE, ET_BOOL, ET_INT8)](bits, right, 5), 5u);
}

TEST_P(FirstHitSets, FloatsCompareUnderTheToleranceInUse) {
    double a[] = {1, 0.1, 3}, b[] = {1, 0.1 + 1e-15, 2};
    auto ne = firsthitslots[firsthitslot(REL_NE, ET_FLOAT, ET_FLOAT)];
    auto gt = firsthitslots[firsthitslot(REL_GT, ET_FLOAT, ET_FLOAT)];
    tolinuse = 1e-14;
    EXPECT_EQ(ne(a, b, 3), 2u);
    tolinuse = 0;
    EXPECT_EQ(ne(a, b, 3), 1u);
    // Greater only when not tolerantly equal.
    double c[] = {0.1 + 1e-15, 5}, d[] = {0.1, 4};
    tolinuse = 1e-14;
    EXPECT_EQ(gt(c, d, 2), 1u);
    tolinuse = 0;
    EXPECT_EQ(gt(c, d, 2), 0u);
    // An integer against a float: the tolerance applies too.
    int32_t i[2] = {1};
    double f[] = {1 + 1e-15};
    tolinuse = 1e-14;
    EXPECT_EQ(firsthitslots[firsthitslot(REL_NE, ET_INT32, ET_FLOAT)](i, f, 1), 1u);
    tolinuse = 0;
}

TEST_P(FirstHitSets, EmptyRunHasNoHit) {
    EXPECT_EQ(firsthitslots[firsthitslot(REL_GT, ET_INT16, ET_INT16)](nullptr, nullptr, 0), 0u);
}

}  // namespace
