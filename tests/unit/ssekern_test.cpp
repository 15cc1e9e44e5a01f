// Each vector kernel set (128-bit; 256-bit where the processor has AVX2)
// against the plain kernel of every slot it fills:
// every count from 0 to 130 (each tail of a vector step at every width) and
// past a few powers of two, data at every 8-byte offset from a 32-byte
// boundary or ending against an inaccessible page, type extremes and the
// values beside every overflow edge, garbage or zeros in the spare lanes of
// the last word, canaries after the result, unchanged arguments, the
// floating-point flags, computation in place, and chunks on four threads.
#include <bit>
#include <cfenv>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "guardpage.h"
#include "kerndata.h"
#include "kernels/firsthit.h"
#include "kernels/vecset.h"
#include "numeric/cpufeat.h"
#include "scalar/dispatch.h"

namespace {

constexpr uint32_t NUMS[] = {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};
constexpr uint32_t LEFTS[] = {ET_BOOL, ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};
const char* const ARITHNAME[] = {"add", "sub", "mul", "rsub", "max", "min"};
const char* const RELNAME[] = {"lt", "le", "eq", "ge", "gt", "ne"};

enum Kind { ARITH, DIV, CMP, FIRST, NOT, SEL, PAIR, SQRT, NARROW };

// One filled slot: its kernel's convention, operand and result types, and
// the name the set must give it.  Unary kernels take their argument as r.
struct Case {
    int slot;   // in the plain table's numbering
    Kind kind;
    uint32_t l, r, z;
    bool sl = false, sr = false;   // that operand is one scalar
    int op = 0;                    // arithmetic group, relation, or the other value of a selection
    std::string name;
    int widen = -1;   // ARITH: the slot the driver runs after a 0
};

std::string code(uint32_t t) { return kerntypename(t); }
uint32_t wider(uint32_t t) { return t == ET_INT32 ? ET_FLOAT : t + 1; }

const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        std::vector<Case> v;
        const int B = BLOCKA_SLOTS;
        for (int op = 0; op < 6; op++)
            for (uint32_t l : LEFTS)
                for (uint32_t r : NUMS) {
                    if (l > r) continue;
                    bool widens = op < 4 && r != ET_FLOAT;
                    int w = widens ? B + slot_widen_aa(op, l, r) : -1;
                    v.push_back({slot_arith_aa(op, l, r), ARITH, l, r, r, false, false, op,
                                 "v" + std::string(ARITHNAME[op]) + "_" + code(l) + code(r), w});
                    if (widens)
                        v.push_back({w, ARITH, l, r, wider(r), false, false, op,
                                     "vwide_" + std::string(ARITHNAME[op]) + "_" + code(l) + code(r)});
                }
        for (int op = 0; op < 3; op++)
            for (uint32_t s : NUMS)
                for (uint32_t a : NUMS) {
                    uint32_t z = s > a ? s : a;
                    std::string types = std::string(ARITHNAME[op]) + "_" + code(s) + code(a);
                    int w = z == ET_FLOAT ? -1 : B + slot_arith_sa(op, s, a, 1);
                    v.push_back({B + slot_arith_sa(op, s, a, 0), ARITH, s, a, z, true, false, op, "vsx_" + types, w});
                    if (w >= 0) v.push_back({w, ARITH, s, a, wider(z), true, false, op, "vsxw_" + types});
                }
        for (int m = 0; m < 2; m++)
            for (uint32_t t : NUMS) {
                std::string f = m ? "vsx_min_" : "vsx_max_";
                v.push_back({B + slot_maxmin_s(m, tix(t)), ARITH, t, t, t, true, false, 4 + m, f + code(t) + code(t)});
                if (t != ET_FLOAT)
                    v.push_back({B + slot_maxmin_s(m, 4 + tix(t)), ARITH, ET_FLOAT, t, ET_FLOAT, true, false, 4 + m,
                                 f + "f64" + code(t)});
            }
        for (uint32_t l : NUMS)
            for (uint32_t r : NUMS) {
                v.push_back({B + slot_div(SLOT_DIV_AA, l, r), DIV, l, r, ET_FLOAT, false, false, 0, "vdiv_" + code(l) + code(r)});
                v.push_back({B + slot_div(SLOT_DIV_SA, l, r), DIV, l, r, ET_FLOAT, true, false, 0, "vldiv_" + code(l) + code(r)});
                v.push_back({B + slot_div(SLOT_DIV_AS, l, r), DIV, l, r, ET_FLOAT, false, true, 0, "vrdiv_" + code(l) + code(r)});
            }
        for (int rel = 0; rel < 6; rel++) {
            for (uint32_t l : LEFTS)
                for (uint32_t r : NUMS) {
                    if (l > r) continue;
                    std::string types = std::string(RELNAME[rel]) + "_" + code(l) + code(r);
                    v.push_back({B + slot_cmp_aa(rel, l, r), CMP, l, r, ET_BOOL, false, false, rel, "vcmp_" + types});
                    v.push_back({B + firsthitslot(rel, l, r), FIRST, l, r, ET_BOOL, false, false, rel, "vfirst_" + types});
                }
            for (uint32_t s : NUMS)
                for (uint32_t a : NUMS) {
                    std::string types = std::string(RELNAME[rel]) + "_" + code(s) + code(a);
                    v.push_back({B + slot_cmp_sa(rel, s, a), CMP, s, a, ET_BOOL, true, false, rel, "vcmps_" + types});
                    v.push_back({B + firsthitscalarslot(rel, s, a), FIRST, s, a, ET_BOOL, true, false, rel, "vfirsts_" + types});
                }
        }
        for (uint32_t t : NUMS) {
            int k = tix(t);
            v.push_back({SLOT_BANG + k, SEL, ET_BOOL, t, t, false, false, 1, "vselone_b" + code(t)});
            v.push_back({B + SLOT_BOOLTIMES + k, SEL, ET_BOOL, t, t, false, false, 0, "vselzero_b" + code(t)});
            v.push_back({SLOT_BOOLSEL + k, PAIR, ET_BOOL, t, t, false, true, 0, "vselpair_" + code(t)});
            v.push_back({SLOT_SQRT + k, SQRT, 0, t, ET_FLOAT, false, false, 0, "vsqrt_" + code(t)});
            v.push_back({B + SLOT_NARROW + k, NARROW, 0, t, t, false, false, 0, "vsqueeze_" + code(t)});
            if (t != ET_FLOAT) v.push_back({B + SLOT_NOT + k, NOT, 0, t, ET_BOOL, false, false, 0, "vnot_" + code(t)});
        }
        v.push_back({B + SLOT_NARROW + 5, NARROW, 0, ET_WCHAR16, ET_WCHAR16, false, false, 0, "vsqueeze_c16"});
        v.push_back({B + SLOT_NARROW + 6, NARROW, 0, ET_WCHAR32, ET_WCHAR32, false, false, 0, "vsqueeze_c32"});
        return v;
    }();
    return all;
}

// The set under test.
const KernelSet* testset = &ssekernels();
AnyKernel vec(int slot) { return testset->k[slot]; }

// The 256-bit set, installed as at start-up (its tails need the lane
// numbers that come with it), or null (and the test skipped) on a processor
// without AVX2.
const KernelSet* wideset() {
    cpufeat_init();
    if (!has_avx2()) return nullptr;
    installavx2();
    return &avx2kernels();
}
// A set's name of a kernel: its width after the family's first word.
std::string widthname(const std::string& name, const KernelSet& s) {
    const size_t cut = name.find('_');
    return name.substr(0, cut) + s.width + name.substr(cut);
}

// The test runs over the 128-bit set and over the 256-bit one.
class EachSet : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        testset = GetParam() ? wideset() : &ssekernels();
        if (!testset) GTEST_SKIP() << "no AVX2";
    }
    void TearDown() override {
        testset = &ssekernels();
        scalar_tablesinit();
    }
};
std::string setname(const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bits256" : "Bits128"; }
AnyKernel plain(const Case& c) {
    if (c.kind == FIRST) return reinterpret_cast<AnyKernel>(plainfirsthit[c.slot - BLOCKA_SLOTS]);
    return plainkernels[c.slot];
}

using namespace kerndata;

// ---- data ---------------------------------------------------------------------------------
enum Mode { SMALL, SPARSE, EDGES, RANDOM };
constexpr Mode MODES[] = {SMALL, SPARSE, EDGES, RANDOM};

const std::vector<double>& edges(uint32_t t) {
    static const std::vector<double> i8 = {-128, -127, -65, -64, -63, -2, -1, 0, 1, 2, 63, 64, 65, 126, 127};
    static const std::vector<double> i16 = {-32768, -32767, -256, -255, -129, -128, -127, -1, 0, 1,
                                            127,    128,    129,  181,  182,  255,  256,  32766, 32767};
    static const std::vector<double> i32 = {-2147483648.0, -2147483647.0, -65536, -46341, -46340, -32769, -32768, -1, 0,
                                            1, 32767, 32768, 46340, 46341, 65535, 65536, 2147483646.0, 2147483647.0};
    static const std::vector<double> f64 = {0.0, -0.0, 1, -1, INFINITY, -INFINITY, NAN, 2147483647.5, 2147483648.5,
                                            -2147483648.5, -2147483647.5, 2147483648.0, -2147483648.0,
                                            9007199254740991.0, 9007199254740993.0, 1 + 1e-15, 1 - 1e-15, 1 + 1e-13,
                                            1e308, -1e308, 0.5, 2.5, 3, -7, 1e-300, 127, 128, -129, 32768};
    static const std::vector<double> chars = {0, 97, 255, 256, 65535, 65536, 1114111};
    switch (t) {
    case ET_INT8: return i8;
    case ET_INT16: return i16;
    case ET_INT32: return i32;
    case ET_FLOAT: return f64;
    default: return chars;
    }
}

// The integer part of v, whose low bits an integer element keeps (a value a
// 64-bit integer cannot hold gives 0: converting it is undefined).
int64_t ipart(double v) { return std::fabs(v) < 0x1p63 ? int64_t(v) : 0; }

void put(uint32_t t, void* p, UW i, double v) {
    switch (t) {
    case ET_BOOL: {
        uint8_t* b = static_cast<uint8_t*>(p) + i / 8;
        *b = uint8_t((*b & ~(0x80 >> (i % 8))) | (v != 0 ? 0x80 >> (i % 8) : 0));
        break;
    }
    case ET_INT8: static_cast<int8_t*>(p)[i] = int8_t(ipart(v)); break;
    case ET_INT16: static_cast<int16_t*>(p)[i] = int16_t(ipart(v)); break;
    case ET_INT32: static_cast<int32_t*>(p)[i] = int32_t(ipart(v)); break;
    case ET_WCHAR16: static_cast<uint16_t*>(p)[i] = uint16_t(ipart(v)); break;
    case ET_WCHAR32: static_cast<uint32_t*>(p)[i] = uint32_t(ipart(v)); break;
    default: static_cast<double*>(p)[i] = v;
    }
}
// Fill the whole words of n elements of type t at p: the elements by mode,
// the spare lanes of the last word with garbage or zeros.
void fill(uint32_t t, uint8_t* p, UW n, Mode mode, bool garbage, std::mt19937_64& rng) {
    UW b = words(t, n);
    for (UW i = 0; i < b; i++) p[i] = garbage ? uint8_t(rng()) : 0;
    if (t == ET_BOOL) {
        for (UW i = 0; i < n; i++) put(t, p, i, double(rng() & 1));
        return;
    }
    const std::vector<double>& e = edges(t);
    for (UW i = 0; i < n; i++) {
        double v;
        if (mode == RANDOM) {
            if (t == ET_FLOAT) {
                uint64_t bits = rng() | uint64_t(1) << 51;   // a NaN among them is quiet
                v = rng() % 4 ? double(int64_t(rng() % 2000001) - 1000000) / 64 : std::bit_cast<double>(bits);
            } else {
                uint64_t x = rng();
                std::memcpy(p + i * width(t), &x, width(t));
                continue;
            }
        } else if (mode == EDGES || (mode == SPARSE && rng() % 97 == 0)) {
            v = e[rng() % e.size()];
        } else {
            v = double(int(rng() % 7) - 3);
            if (t == ET_FLOAT && rng() % 4 == 0) v += 1e-15 * double(int(rng() % 3) - 1);
        }
        put(t, p, i, v);
    }
}

// Two results of one element type agree (NaNs of any payload agree), else
// a failure naming the first element that differs.
::testing::AssertionResult same(uint32_t t, const void* a, const void* b, UW n) {
    const UW w = t == ET_BOOL ? 1 : width(t);
    const uint8_t* x = static_cast<const uint8_t*>(a);
    const uint8_t* y = static_cast<const uint8_t*>(b);
    for (UW i = 0; i < (t == ET_BOOL ? (n + 7) / 8 : n); i++) {
        if (std::memcmp(x + i * w, y + i * w, w) == 0) continue;
        if (t == ET_FLOAT && std::isnan(get(t, x, i)) && std::isnan(get(t, y, i))) continue;
        return ::testing::AssertionFailure() << "element " << i << ": " << get(t, x, i) << " against " << get(t, y, i);
    }
    return ::testing::AssertionSuccess();
}

constexpr int FLAGS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// ---- one run ------------------------------------------------------------------------------
constexpr UW MAXN = 100000;

// Guarded memory for the operands and the result, made once.
struct Areas {
    GuardedBytes l{MAXN * 8 + 4096}, r{MAXN * 8 + 4096}, z{MAXN * 8 + 4096};
};
Areas& areas() {
    static Areas a;
    return a;
}

// Where a run's arrays lie: ending against the guard page, or starting at
// the given offset from a 32-byte boundary with canaries after the result.
struct Layout {
    bool tail;
    UW off;
};
constexpr uint8_t CANARY = 0xA5;
constexpr UW CANARYBYTES = 64;

uint8_t* place(GuardedBytes& g, UW bytes, Layout lay, UW shift) {
    return lay.tail ? g.tail(bytes) : g.head((lay.off + shift) % 32);
}

using Bytes = std::vector<uint8_t>;
// An empty run may stand at a null address, which the library may not copy from.
Bytes copyof(const uint8_t* p, UW n) { return n ? Bytes(p, p + n) : Bytes(); }

struct Run {
    const Case& c;
    UW n;
    Layout lay;
    Mode mode;
    bool garbage;
    std::mt19937_64& rng;

    UW lcount() const { return c.sl ? 1 : n; }
    UW rcount() const { return c.sr ? 2 : n; }   // a pair's two values
    UW zbytes() const {
        switch (c.kind) {
        case ARITH: case SEL: case PAIR: return words(c.z, n);
        case DIV: case SQRT: return words(ET_FLOAT, n);
        case CMP: case NOT: return words(ET_BOOL, n);
        default: return 0;
        }
    }

    void go() {
        Areas& a = areas();
        UW lb = c.l ? words(c.l, lcount()) : 0, rb = words(c.r, rcount()), zb = zbytes();
        uint8_t* l = c.l ? place(a.l, lb, lay, 8) : nullptr;
        uint8_t* r = place(a.r, rb, lay, 16);
        uint8_t* z = place(a.z, zb + (lay.tail ? 0 : CANARYBYTES), lay, 0);
        if (c.l) fill(c.l, l, lcount(), mode, garbage, rng);
        fill(c.r, r, rcount(), mode, garbage, rng);
        if (c.kind == PAIR) fill(c.r, r, 2, EDGES, false, rng);
        std::memset(z, 0x5A, zb);
        if (!lay.tail) std::memset(z + zb, CANARY, CANARYBYTES);
        Bytes lsave = c.l ? copyof(l, lb) : Bytes(), rsave = copyof(r, rb);
        Bytes want(zb + 8, 0x5A);
        AnyKernel pk = plain(c), vk = vec(c.slot);
        ASSERT_NE(vk, nullptr) << c.name;
        switch (c.kind) {
        case ARITH: arith(pk, vk, l, r, z, want.data()); break;
        case DIV:
            for (int div : {0, 1}) {
                std::feclearexcept(FE_ALL_EXCEPT);
                reinterpret_cast<DivKernel>(pk)(reinterpret_cast<double*>(want.data()), l, r, n, div);
                int pf = std::fetestexcept(FLAGS);
                std::feclearexcept(FE_ALL_EXCEPT);
                reinterpret_cast<DivKernel>(vk)(reinterpret_cast<double*>(z), l, r, n, div);
                EXPECT_EQ(std::fetestexcept(FLAGS), pf) << "flags, mode " << div;
                ASSERT_TRUE(same(ET_FLOAT, want.data(), z, n)) << "mode " << div;
            }
            break;
        case CMP:
            reinterpret_cast<CmpKernel>(pk)(want.data(), l, r, n);
            reinterpret_cast<CmpKernel>(vk)(z, l, r, n);
            ASSERT_EQ(std::memcmp(want.data(), z, (n + 7) / 8), 0);
            break;
        case FIRST:
            ASSERT_EQ(reinterpret_cast<FirstHit>(vk)(l, r, n), reinterpret_cast<FirstHit>(pk)(l, r, n));
            break;
        case NOT: {
            uint8_t pr = reinterpret_cast<NotKernel>(pk)(want.data(), r, n);
            ASSERT_EQ(reinterpret_cast<NotKernel>(vk)(z, r, n) != 0, pr != 0);
            if (pr) {
                ASSERT_EQ(std::memcmp(want.data(), z, (n + 7) / 8), 0);
            }
            break;
        }
        case SEL:
        case PAIR:
            reinterpret_cast<BoolArrKernel>(pk)(want.data(), l, r, n);
            reinterpret_cast<BoolArrKernel>(vk)(z, l, r, n);
            ASSERT_TRUE(same(c.z, want.data(), z, lanesof(c.z, n)));
            break;
        case SQRT: {
            uint8_t pr = reinterpret_cast<SqrtKernel>(pk)(reinterpret_cast<double*>(want.data()), r, n);
            ASSERT_EQ(reinterpret_cast<SqrtKernel>(vk)(reinterpret_cast<double*>(z), r, n) != 0, pr != 0);
            if (pr) {
                ASSERT_TRUE(same(ET_FLOAT, want.data(), z, n));
            }
            break;
        }
        case NARROW: {
            Bytes mine = rsave;
            int pr = reinterpret_cast<NarrowKernel>(pk)(mine.data(), n);
            ASSERT_EQ(reinterpret_cast<NarrowKernel>(vk)(r, n), pr);
            // Only the spare lanes of the last word may have changed.
            ASSERT_EQ(copyof(r, n * width(c.r)), copyof(rsave.data(), n * width(c.r)));
            rsave = copyof(r, rb);
            break;
        }
        }
        if (c.l) {
            EXPECT_EQ(copyof(l, lb), lsave) << "left argument changed";
        }
        EXPECT_EQ(copyof(r, rb), rsave) << "right argument changed";
        if (!lay.tail) {
            for (UW i = 0; i < CANARYBYTES; i++) ASSERT_EQ(z[zb + i], CANARY) << "written past the result";
        }
    }

    void arith(AnyKernel pk, AnyKernel vk, uint8_t* l, uint8_t* r, uint8_t* z, uint8_t* want) {
        std::feclearexcept(FE_ALL_EXCEPT);
        uint8_t pr = reinterpret_cast<ArithKernel>(pk)(want, l, r, n);
        int pf = std::fetestexcept(FLAGS);
        std::feclearexcept(FE_ALL_EXCEPT);
        uint8_t vr = reinterpret_cast<ArithKernel>(vk)(z, l, r, n);
        int vf = std::fetestexcept(FLAGS);
        // A scalar core's last part-vector takes the vector's whole last
        // words into its verdict: with garbage there it may give up where
        // the plain kernel does not, and the redo must still be right.
        const bool spare = garbage && c.sl && c.z != ET_FLOAT && width(c.r) < width(c.z);
        if (!spare || vr) {
            ASSERT_EQ(vr != 0, pr != 0) << "overflow verdict";
        }
        if (c.z == ET_FLOAT) {
            EXPECT_EQ(vf, pf) << "flags";
        }
        if (vr) {
            ASSERT_TRUE(same(c.z, want, z, lanesof(c.z, n)));
        } else {
            ASSERT_GE(c.widen, 0) << "gave up without a wider slot";
            // The driver's redo one type wider.
            uint32_t w = wider(c.z);
            Bytes pw(words(w, n) + 8), vw(words(w, n) + 8);
            ASSERT_TRUE(reinterpret_cast<ArithKernel>(plainkernels[c.widen])(pw.data(), l, r, n));
            ASSERT_TRUE(reinterpret_cast<ArithKernel>(vec(c.widen))(vw.data(), l, r, n));
            ASSERT_TRUE(same(w, pw.data(), vw.data(), lanesof(w, n)));
        }
    }
};

std::string what(const Case& c, UW n, Layout lay, Mode m, bool garbage) {
    return c.name + " n " + std::to_string(n) + (lay.tail ? " at the guard" : " offset " + std::to_string(lay.off)) +
           " mode " + std::to_string(m) + (garbage ? " garbage" : " zeros");
}

// Every size of the sweep for one case.
void sweep(const Case& c, std::mt19937_64& rng) {
    std::vector<UW> sizes;
    for (UW n = 0; n <= 130; n++) sizes.push_back(n);
    for (UW n : {255, 256, 257, 4095, 4096, 4097}) sizes.push_back(n);
    sizes.push_back(4098 + rng() % (MAXN - 4098));
    for (UW n : sizes)
        for (Mode m : MODES) {
            // Short counts take two modes each, in turn; one long run has
            // scattered edges.
            if (n <= 130 && (UW(m) + n) % 2) continue;
            if (n > 4097 && m != SPARSE) continue;
            Layout lay = n % 2 ? Layout{true, 0} : Layout{false, 8 * ((n / 2 + UW(m)) % 4)};
            bool garbage = (n / 4 + UW(m)) % 2;
            SCOPED_TRACE(what(c, n, lay, m, garbage));
            Run{c, n, lay, m, garbage, rng}.go();
            if (::testing::Test::HasFatalFailure()) return;
        }
}

// A kind of kernel in one set.
struct KindInSet {
    Kind kind;
    bool wide;
};

class EveryKind : public ::testing::TestWithParam<KindInSet> {
protected:
    void SetUp() override {
        testset = GetParam().wide ? wideset() : &ssekernels();
        if (!testset) GTEST_SKIP() << "no AVX2";
    }
    void TearDown() override {
        testset = &ssekernels();
        scalar_tablesinit();
    }
};

TEST_P(EveryKind, EqualsThePlainKernel) {
    const Kind kind = GetParam().kind;
    std::mt19937_64 rng(7 + kind);
    const double tols[] = {0, 1e-14, 0.2};
    int t = 0;
    for (const Case& c : cases()) {
        if (c.kind != kind) continue;
        // The tolerant kinds take turns over the tolerances.
        tolinuse = c.kind == CMP || c.kind == FIRST ? tols[t++ % 3] : 0;
        sweep(c, rng);
        if (HasFatalFailure()) break;
    }
    tolinuse = 0;
}

std::string kindname(const ::testing::TestParamInfo<KindInSet>& i) {
    const char* n[] = {"Arithmetic", "Division", "Comparison", "FirstHit", "Not",
                       "Selection", "PairSelection", "SquareRoot", "Squeeze"};
    return std::string(n[i.param.kind]) + (i.param.wide ? "256" : "128");
}

std::vector<KindInSet> kindsinsets() {
    std::vector<KindInSet> v;
    for (bool wide : {false, true})
        for (Kind k : {ARITH, DIV, CMP, FIRST, NOT, SEL, PAIR, SQRT, NARROW}) v.push_back({k, wide});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Kernels, EveryKind, ::testing::ValuesIn(kindsinsets()), kindname);

// The layout: each slot formula leads to the kernel named for it, and the
// set fills no other slot.
TEST_P(EachSet, EverySlotHoldsTheKernelNamedForIt) {
    const KernelSet& s = *testset;
    std::vector<bool> named(PLAIN_SLOTS);
    for (const Case& c : cases()) {
        EXPECT_EQ(std::string(s.name[c.slot]), widthname(c.name, s)) << "slot " << c.slot;
        EXPECT_NE(s.k[c.slot], nullptr) << c.name;
        EXPECT_FALSE(named[c.slot]) << "two cases on slot " << c.slot;
        named[c.slot] = true;
    }
    for (int i = 0; i < PLAIN_SLOTS; i++) {
        if (!named[i]) EXPECT_EQ(s.k[i], nullptr) << "slot " << i << " " << s.name[i];
    }
}

// The result may be the right operand's array, or the left one's when the
// types agree, or (max and min of one type) the left one with the right one
// k elements further on: every element from the values before the call.
TEST_P(EachSet, InPlaceAndShiftedResults) {
    std::mt19937_64 rng(11);
    for (const Case& c : cases()) {
        if (c.kind != ARITH || c.sl || c.z != c.r) continue;
        for (UW n : {1, 7, 9, 17, 33, 100}) {
            SCOPED_TRACE(c.name + " n " + std::to_string(n));
            Bytes l(words(c.l, n) + 8), r(words(c.r, n) + 8), want(words(c.z, n) + 8);
            fill(c.l, l.data(), n, SMALL, false, rng);
            fill(c.r, r.data(), n, SMALL, false, rng);
            ASSERT_TRUE(reinterpret_cast<ArithKernel>(plain(c))(want.data(), l.data(), r.data(), n));
            Bytes z = r;
            ASSERT_TRUE(reinterpret_cast<ArithKernel>(vec(c.slot))(z.data(), l.data(), z.data(), n));
            ASSERT_TRUE(same(c.z, want.data(), z.data(), lanesof(c.z, n))) << "result = right";
            if (c.l != c.r) continue;
            z = l;
            ASSERT_TRUE(reinterpret_cast<ArithKernel>(vec(c.slot))(z.data(), z.data(), r.data(), n));
            ASSERT_TRUE(same(c.z, want.data(), z.data(), lanesof(c.z, n))) << "result = left";
            if (c.op < 4) continue;
            for (UW k : {1, 2, 3, 8, 17}) {
                Bytes w(words(c.z, n + k) + 16);
                fill(c.z, w.data(), n + k, EDGES, false, rng);
                Bytes before = w;
                ASSERT_TRUE(reinterpret_cast<ArithKernel>(plain(c))(want.data(), before.data(),
                                                                    before.data() + k * width(c.z), n));
                ASSERT_TRUE(reinterpret_cast<ArithKernel>(vec(c.slot))(w.data(), w.data(), w.data() + k * width(c.z), n));
                ASSERT_TRUE(same(c.z, want.data(), w.data(), n)) << "shifted by " << k;
            }
        }
    }
}

// Workers kept for a whole test: starting four threads for every case costs
// far more than the kernels, and under Wine it takes minutes.
class Gang {
public:
    explicit Gang(int n) {
        for (int j = 0; j < n; j++) th.emplace_back([this, j] { work(j); });
    }
    ~Gang() {
        {
            std::lock_guard<std::mutex> g(m);
            stop = true;
        }
        go.notify_all();
        for (std::thread& t : th) t.join();
    }
    // Runs job(j) on every worker j at once; returns when all have finished.
    void run(std::function<void(int)> f) {
        std::unique_lock<std::mutex> g(m);
        job = std::move(f);
        left = int(th.size());
        gen++;
        go.notify_all();
        done.wait(g, [&] { return left == 0; });
    }

private:
    void work(int j) {
        for (int seen = 0;;) {
            {
                std::unique_lock<std::mutex> g(m);
                go.wait(g, [&] { return stop || gen != seen; });
                if (stop) return;
                seen = gen;
            }
            job(j);   // run() changes it only once every worker is done
            std::lock_guard<std::mutex> g(m);
            if (--left == 0) done.notify_one();
        }
    }
    std::mutex m;
    std::condition_variable go, done;
    std::function<void(int)> job;
    int gen = 0, left = 0;
    bool stop = false;
    std::vector<std::thread> th;
};

// Disjoint chunks on four threads, each starting at a multiple of 32
// elements (a comparison stores whole units of up to 32), give what one
// call gives.
TEST_P(EachSet, ChunksOnFourThreadsEqualOneCall) {
    std::mt19937_64 rng(13);
    Gang gang(4);
    for (const Case& c : cases()) {
        if (c.kind != ARITH && c.kind != CMP) continue;
        for (UW n : {130, 4097}) {
            SCOPED_TRACE(c.name + " n " + std::to_string(n));
            UW ln = c.sl ? 1 : n;
            Bytes l(words(c.l, ln) + 8), r(words(c.r, n) + 8), one(words(c.z, n) + 8), four(words(c.z, n) + 8);
            fill(c.l, l.data(), ln, SPARSE, false, rng);
            fill(c.r, r.data(), n, SPARSE, false, rng);
            auto k = reinterpret_cast<ArithKernel>(vec(c.slot));
            uint8_t whole = k(one.data(), l.data(), r.data(), n);
            UW chunk = (n + 127) / 128 * 32;   // four chunks of whole 32-element units
            uint8_t done[4] = {1, 1, 1, 1};
            auto at = [](uint32_t t, Bytes& b, UW i) { return b.data() + (t == ET_BOOL ? i / 8 : i * width(t)); };
            gang.run([&](int j) {
                UW off = j * chunk, len = off < n ? std::min(chunk, n - off) : 0;
                if (len) done[j] = k(at(c.z, four, off), c.sl ? l.data() : at(c.l, l, off), at(c.r, r, off), len);
            });
            bool all = done[0] && done[1] && done[2] && done[3];
            ASSERT_EQ(all, whole != 0);
            if (whole) {
                ASSERT_TRUE(same(c.z, one.data(), four.data(), n));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorKernelSet, EachSet, ::testing::Bool(), setname);

}  // namespace
