// Replicate, compress and expand through the driver on the registers, against
// an element-by-element definition, with BMI2 and SSSE3 each on and off; the
// kernels at the edges of inaccessible pages; the bit repeat.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "cpuswitch.h"
#include "guardpage.h"
#include "structural/replicate.h"
#include "structural/replkernels.h"

namespace {

using V = std::vector<double>;
using S = std::vector<UW>;

struct Features {
    bool bmi2, ssse3;
};
std::string featurename(const ::testing::TestParamInfo<Features>& i) {
    return std::string(i.param.bmi2 ? "Bmi2" : "NoBmi2") + (i.param.ssse3 ? "Ssse3" : "NoSsse3");
}

// Element-by-element replicate or expand along axis k of an array given as
// its shape and ravel: the definition the kernels must meet.
V reference(const V& left, const S& shape, const V& data, uint32_t k, bool expand, double fill, S* zshape) {
    UW pre = 1, n = shape.empty() ? 1 : shape[k], post = 1;
    for (uint32_t i = 0; i < shape.size(); i++) {
        if (i < k) pre *= shape[i];
        if (i > k) post *= shape[i];
    }
    V l = left;
    if (l.size() == 1 && n != 1 && !expand) l.assign(n, left[0]);
    UW w = 0;
    for (double v : l) w += UW(v > 0 ? v : -v) + (expand && v == 0);
    *zshape = shape.empty() ? S{w} : shape;
    (*zshape)[shape.empty() ? 0 : k] = w;
    V z;
    for (UW c = 0; c < pre; c++)
        for (UW p = 0; p < post; p++) {
            UW item = 0;
            V row;
            for (double v : l) {
                double x = data[(c * n + (n == 1 ? 0 : item)) * post + p];
                for (int j = 0; j < int(v); j++) row.push_back(x);
                for (int j = 0; j < (v < 0 ? int(-v) : expand && v == 0); j++) row.push_back(fill);
                if (!expand || v > 0) item++;
            }
            for (UW i = 0; i < row.size(); i++) {
                UW at = (c * w + i) * post + p;
                if (z.size() <= at) z.resize(at + 1);
                z[at] = row[i];
            }
        }
    return z;
}

class Replicate : public ArgFixture, public ::testing::WithParamInterface<Features> {
protected:
    void SetUp() override {
        ArgFixture::SetUp();
        if (!bmi2.set(GetParam().bmi2) || !ssse3.set(GetParam().ssse3)) GTEST_SKIP() << "feature missing";
        replkernels_init();
    }
    void TearDown() override {
        bmi2.restore();
        ssse3.restore();
        replkernels_init();
        ArgFixture::TearDown();
    }
    CpuSwitch bmi2{5, CPU_BMI2}, ssse3{2, CPU_SSSE3};
    std::mt19937 rng{2024};

    W* random(uint32_t t, const S& shape, double lo, double hi) {
        UW n = 1;
        for (UW s : shape) n *= s;
        W* p = getarray(t, uint32_t(shape.size()), n);
        std::memset(pdata(p), 0, (pwords(p) - 3 - shape.size()) * sizeof(W));
        for (UW i = 0; i < shape.size(); i++) pshape(p)[i] = shape[i];
        std::uniform_int_distribution<int> d{int(lo), int(hi)};
        for (UW i = 0; i < n; i++) setat(p, i, d(rng));
        return p;
    }
    static void setat(W* p, UW i, double x) {
        void* d = pdata(p);
        switch (ptype(p)) {
        case ET_BOOL:
            if (x != 0) static_cast<uint8_t*>(d)[i / 8] |= uint8_t(0x80 >> (i % 8));
            break;
        case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(x); break;
        case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(x); break;
        case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(x); break;
        default: static_cast<double*>(d)[i] = x;
        }
    }
    static S shapeof(W* p) { return S(pshape(p), pshape(p) + prank(p)); }

    // Replicate or expand the right register's array by l along axis k
    // (origin 0) and compare with the definition.
    void check(W* l, uint32_t k, bool expand, const std::string& what) {
        setl(l);
        W* r = P(reg(REG_RIGHT).pocket);
        V lv = values(l), rv = values(r);
        S rs = shapeof(r), zs;
        V want = reference(lv, rs, rv, k, expand, 0, &zs);
        dropresult();
        uint32_t e = apl_catch([&] { replicate(int(k), 1, expand, 2); });
        ASSERT_EQ(e, 0u) << what;
        EXPECT_EQ(shapeof(result()), zs) << what;
        EXPECT_EQ(values(result()), want) << what;
    }
};

TEST_P(Replicate, BooleanCompressAgainstBitByBit) {
    // Bit cells with masks whose period is not a word (n 10 over 7 rows), a
    // 65-bit vector whose last mask bit is 1, and longer rows.
    struct { S shape; uint32_t axis; } cases[] = {
        {{65}, 0}, {{7, 10}, 1}, {{64}, 0}, {{3, 64}, 1}, {{5, 129}, 1}, {{200, 3}, 1},
        {{9, 24}, 0}, {{7, 13}, 0}, {{4, 5, 6}, 1}, {{300, 17}, 1}, {{2, 1000}, 1},
    };
    for (auto& c : cases) {
        for (int round = 0; round < 4; round++) {
            W* r = random(ET_BOOL, c.shape, 0, 1);
            setr(r);
            W* l = random(ET_BOOL, {c.shape[c.axis]}, 0, round == 3 ? 0 : 1);
            if (c.shape.size() == 1 && c.shape[0] == 65) setat(l, 64, 1);
            if (round == 3) setat(l, c.shape[c.axis] - 1, 1), setat(l, 0, 1);
            check(l, c.axis, false, "compress " + std::to_string(c.shape.back()));
        }
    }
}

TEST_P(Replicate, CompressOfEveryUnit) {
    // Units of 1, 2, 4, 8 bytes, byte blocks and cells of several bits, with
    // random masks and with masks of few runs (copied run by run).
    struct { uint32_t type; S shape; uint32_t axis; } cases[] = {
        {ET_INT8, {1000}, 0}, {ET_INT16, {3, 333}, 1}, {ET_INT32, {777}, 0}, {ET_FLOAT, {2, 300}, 1},
        {ET_INT8, {300, 3}, 0}, {ET_INT8, {200, 2}, 0}, {ET_INT16, {150, 8}, 0}, {ET_BOOL, {300, 3}, 0},
        {ET_BOOL, {160, 8}, 0}, {ET_BOOL, {130, 24}, 0}, {ET_FLOAT, {140, 2}, 0}, {ET_INT8, {5, 17}, 1},
        {ET_INT8, {40, 9}, 1}, {ET_INT16, {33, 7}, 1}, {ET_INT32, {20, 4}, 1}, {ET_BOOL, {12, 5, 16}, 1},
    };
    for (auto& c : cases)
        for (bool runs : {false, true}) {
            W* r = random(c.type, c.shape, -100, 100);
            setr(r);
            UW n = c.shape[c.axis];
            W* l = getarray(ET_BOOL, 1, n);
            std::memset(pdata(l), 0, (pwords(l) - 4) * 8);
            for (UW i = 0; i < n; i++) setat(l, i, runs ? (i / 37) % 2 : rng() % 2);
            check(l, c.axis, false,
                  "type " + std::to_string(c.type) + (runs ? " runs" : " random"));
        }
}

TEST_P(Replicate, GeneralCountsAndExpand) {
    struct { uint32_t type; S shape; uint32_t axis; } cases[] = {
        {ET_BOOL, {70}, 0}, {ET_INT8, {50}, 0}, {ET_INT16, {4, 20}, 1}, {ET_BOOL, {30, 5}, 0},
        {ET_BOOL, {3, 40}, 1}, {ET_INT8, {20, 3}, 0}, {ET_FLOAT, {25}, 0}, {ET_INT32, {12, 2}, 0},
        // Short rows, shuffled with SSSE3.
        {ET_INT8, {30, 3}, 1}, {ET_INT16, {20, 2}, 1}, {ET_BOOL, {10, 2, 8}, 1}, {ET_INT8, {9, 2, 2}, 1},
    };
    for (auto& c : cases) {
        UW n = c.shape[c.axis];
        W* r = random(c.type, c.shape, -9, 9);
        setr(r);
        check(random(ET_INT8, {n}, -3, 4), c.axis, false, "counts");
        r = random(c.type, c.shape, -9, 9);
        setr(r);
        check(scalar(ET_INT8, 3), c.axis, false, "scalar 3");
        // Expand: n ones among a longer boolean mask, and a general mask.
        r = random(c.type, c.shape, -9, 9);
        setr(r);
        W* m = getarray(ET_BOOL, 1, 2 * n + 3);
        std::memset(pdata(m), 0, (pwords(m) - 4) * 8);
        std::vector<UW> at(2 * n + 3);
        for (UW i = 0; i < at.size(); i++) at[i] = i;
        std::shuffle(at.begin(), at.end(), rng);
        for (UW i = 0; i < n; i++) setat(m, at[i], 1);
        check(m, c.axis, true, "expand by mask");
        setr(random(c.type, {1, 3}, -9, 9));
        check(vec(ET_INT8, {0, 2, -1, 1}), 0, true, "expand n=1");
    }
}

TEST_P(Replicate, BitRepeatAgainstBitByBit) {
    for (UW k = 1; k <= 40; k++)
        for (UW m : {UW(1), UW(13), UW(64), UW(65), UW(200)}) {
            std::vector<uint8_t> src((m + 7) / 8);
            for (auto& b : src) b = uint8_t(rng());
            UW words = (m * k + 63) / 64;
            GuardedBytes g(words * 8 + (m + 7) / 8);
            uint8_t* s = g.tailcopy(src.data(), src.size());
            uint8_t* z = g.head(0);
            bitrepeat(z, s, m, k);
            for (UW i = 0; i < m * k; i++)
                ASSERT_EQ(z[i / 8] >> (7 - i % 8) & 1, s[i / k / 8] >> (7 - i / k % 8) & 1) << "k " << k << " m " << m << " bit " << i;
        }
    uint8_t two = 0x80, out[8] = {};
    bitrepeat(out, &two, 2, 3);
    EXPECT_EQ(out[0], 0xE0);   // 1 1 1 0 0 0
}

TEST_P(Replicate, KernelsStayInsideTheirData) {
    // Sources and masks end at a guard (whole words, as pockets hold them);
    // results end at a guard too.
    for (UW n : {UW(1), UW(7), UW(64), UW(65), UW(130)}) {
        UW nw = (n + 63) / 64;
        GuardedBytes sg(nw * 8), mg(nw * 8), zg(nw * 8);
        std::vector<uint8_t> sv(nw * 8), mv(nw * 8);
        for (auto& b : sv) b = uint8_t(rng());
        for (auto& b : mv) b = uint8_t(rng());
        const uint8_t* s = sg.tailcopy(sv.data(), sv.size());
        const uint8_t* m = mg.tailcopy(mv.data(), mv.size());
        sg.readonly();
        mg.readonly();
        UW f = 0;
        for (UW i = 0; i < n; i++) f += mv[i / 8] >> (7 - i % 8) & 1;
        uint8_t* z = zg.tail(nw * 8);
        compresswhere.compress[0](z, s, m, 1, n, 1);
        for (UW i = 0, j = 0; i < n; i++)
            if (mv[i / 8] >> (7 - i % 8) & 1) {
                ASSERT_EQ(z[j / 8] >> (7 - j % 8) & 1, sv[i / 8] >> (7 - i % 8) & 1) << n;
                j++;
            }
        GuardedBytes wg(f * 8 + 16);
        for (int row = 0; row < 3; row++) {
            double* w = reinterpret_cast<double*>(wg.tail(f * 8));
            UW e = n;
            while (e && !(mv[(e - 1) / 8] >> (7 - (e - 1) % 8) & 1)) e--;
            if (!e) continue;
            compresswhere.where[row][3](w, m, e, f, 1);
            for (UW i = 0, j = 0; i < e; i++) {
                if (mv[i / 8] >> (7 - i % 8) & 1) {
                    ASSERT_EQ(w[j], double(i + 1)) << "row " << row;
                    j++;
                }
            }
        }
    }
}

TEST_P(Replicate, UnitCompressStoresNothingPastTheResult) {
    // Items of 1 to 16 bytes whose last mask bits are 0: the result ends at a
    // guard, so a store for a trailing 0 bit past the last kept item faults.
    for (int t = 3; t <= 7; t++) {
        UW z = UW(1) << (t - 3);
        for (UW n : {UW(8), UW(13), UW(40)}) {
            std::vector<uint8_t> mv((n + 63) / 64 * 8), sv(n * z);
            for (auto& b : sv) b = uint8_t(rng());
            UW f = 0;
            for (UW i = 0; i + 3 < n; i++)
                if (rng() % 2) mv[i / 8] |= uint8_t(0x80 >> (i % 8)), f++;
            if (!f) continue;
            GuardedBytes sg(n * z), zg(f * z + 64);
            const uint8_t* src = sg.tailcopy(sv.data(), sv.size());
            uint8_t* dst = zg.tail(f * z);
            compresswhere.compress[t](dst, src, mv.data(), 1, n, 1);
            for (UW i = 0, j = 0; i < n; i++)
                if (mv[i / 8] >> (7 - i % 8) & 1) {
                    ASSERT_EQ(std::memcmp(dst + j * z, src + i * z, z), 0) << "unit " << z << " n " << n;
                    j++;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Features, Replicate,
                         ::testing::Values(Features{false, false}, Features{true, false}, Features{false, true},
                                           Features{true, true}),
                         featurename);

class ReplicateDriver : public ArgFixture {};

TEST_F(ReplicateDriver, Errors) {
    EXPECT_EQ(dyadic(replicatelast, vec(ET_INT8, {1, -1}), vec(ET_INT8, {1, 2, 3})), uint32_t(ERR_LENGTH));
    EXPECT_EQ(dyadic(replicatelast, vec(ET_INT8, {1, 2, 3}), vec(ET_INT8, {})), uint32_t(ERR_LENGTH));
    W* m = getarray(ET_INT8, 2, 4);
    pshape(m)[0] = pshape(m)[1] = 2;
    std::memset(pdata(m), 1, 4);
    EXPECT_EQ(dyadic(replicatelast, m, scalar(ET_INT8, 1)), uint32_t(ERR_RANK));
    EXPECT_EQ(dyadic(replicatelast, scalar(ET_FLOAT, 1.5), scalar(ET_INT8, 1)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(dyadic(replicatelast, mkstr8("a", 1), scalar(ET_INT8, 1)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(dyadic(expandlast, scalar(ET_INT8, 1), vec(ET_INT8, {1, 2, 3})), uint32_t(ERR_LENGTH));
}

TEST_F(ReplicateDriver, IdentityAndSmallCases) {
    W* r = vec(ET_INT8, {1, 2, 3});
    ASSERT_EQ(dyadic(replicatelast, vec(ET_INT8, {1, 1, 1}), r), 0u);
    EXPECT_EQ(result(), r);   // the argument's own pocket
    ASSERT_EQ(dyadic(replicatelast, vec(ET_INT8, {1, 0, 1}), vec(ET_INT8, {1, 2, 3})), 0u);
    EXPECT_EQ(values(result()), (V{1, 3}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    ASSERT_EQ(dyadic(expandlast, vec(ET_BOOL, {1, 0, 1}), scalar(ET_INT8, 1)), 0u);
    EXPECT_EQ(values(result()), (V{1, 0, 1}));
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    ASSERT_EQ(dyadic(replicatelast, vec(ET_INT8, {1, 2, 0}), scalar(ET_INT8, 0)), 0u);
    EXPECT_EQ(values(result()), (V{0, 0, 0}));
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    ASSERT_EQ(dyadic(replicatelast, vec(ET_BOOL, {1, 0, 1}), scalar(ET_INT8, 1)), 0u);
    EXPECT_EQ(values(result()), (V{1, 1}));
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    ASSERT_EQ(dyadic(replicatelast, vec(ET_INT8, {2, 0, -1}), vec(ET_BOOL, {1, 1, 1})), 0u);
    EXPECT_EQ(values(result()), (V{1, 1, 0}));
    ASSERT_EQ(dyadic(expandlast, vec(ET_INT8, {2, 0, -1}), scalar(ET_BOOL, 1)), 0u);
    EXPECT_EQ(values(result()), (V{1, 1, 0, 0}));
}

TEST_F(ReplicateDriver, BracketAxis) {
    // /[1] on a 3 x 2 matrix selects rows, as ⌿ does.
    W* m = getarray(ET_INT8, 2, 6);
    pshape(m)[0] = 3;
    pshape(m)[1] = 2;
    for (int i = 0; i < 6; i++) static_cast<int8_t*>(pdata(m))[i] = int8_t(i + 1);
    clearregs();
    setl(vec(ET_BOOL, {1, 0, 1}));
    setr(m);
    setaxis(scalar(ET_INT8, 1));
    ASSERT_EQ(call(replicatelast), 0u);
    EXPECT_EQ(shape(result()), (S{2, 2}));
    EXPECT_EQ(values(result()), (V{1, 2, 5, 6}));
    EXPECT_EQ(reg(REG_AXIS).pocket, 0);
}

TEST_F(ReplicateDriver, UnsharedBooleanCompressesInPlace) {
    for (bool shared : {false, true}) {
        W* r = getarray(ET_BOOL, 1, 100);
        std::memset(pdata(r), 0xA5, (pwords(r) - 4) * 8);
        clearregs();
        setr(r);
        ProtectedLocal other;
        protpush(&other, shared ? addref(&reg(REG_RIGHT).pocket) : 0);
        W* l = getarray(ET_BOOL, 1, 100);
        std::memset(pdata(l), 0x3C, (pwords(l) - 4) * 8);
        setl(l);
        ASSERT_EQ(call(replicatelast), 0u);
        EXPECT_EQ(result() == r, !shared);
        V got = values(result());
        ASSERT_EQ(got.size(), 50u);
        for (UW i = 0; i < 50; i++) {
            UW src = i / 4 * 8 + 2 + i % 4;   // mask bytes 0011 1100
            EXPECT_EQ(got[i], double(0xA5 >> (7 - src % 8) & 1)) << i;
        }
        if (shared) {
            W* o = P(other.pocket);
            EXPECT_EQ(pocketcount(o), 100u);
            EXPECT_EQ(static_cast<uint8_t*>(pdata(o))[3], 0xA5);
        }
        protdrop(&other);
    }
}

TEST_F(ReplicateDriver, ExpandFillsCharactersWithBlanksAndNestedWithTheFillItem) {
    W* t = getarray(ET_WCHAR16, 1, 2);
    static_cast<uint16_t*>(pdata(t))[0] = 0x3B1;
    static_cast<uint16_t*>(pdata(t))[1] = 0x3B2;
    ASSERT_EQ(dyadic(expandlast, vec(ET_INT8, {1, -2, 1}), t), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_WCHAR16));
    const uint16_t* z = static_cast<uint16_t*>(pdata(result()));
    EXPECT_EQ(z[0], 0x3B1);
    EXPECT_EQ(z[1], ' ');
    EXPECT_EQ(z[2], ' ');
    EXPECT_EQ(z[3], 0x3B2);

    // (1 2)(3 4) expanded by 1 0 0 1: the fill item (0 0) appears twice.
    clearregs();
    W* nv = getarray(ET_NESTED, 1, 2);
    std::memset(pdata(nv), 0, 16);
    setr(nv);
    for (int i = 0; i < 2; i++) {
        W* item = vec(ET_INT8, {double(2 * i + 1), double(2 * i + 2)});
        static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i] = A(item);
    }
    setl(vec(ET_BOOL, {1, 0, 0, 1}));
    ASSERT_EQ(call(expandlast), 0u);
    W* zr = result();
    ASSERT_EQ(ptype(zr), uint32_t(ET_NESTED));
    W* items = static_cast<W*>(pdata(zr));
    EXPECT_EQ(items[1], items[2]);
    EXPECT_EQ(pcount(P(items[1])), 2u);   // one reference per fill
    EXPECT_EQ(values(P(items[1])), (V{0, 0}));
    EXPECT_EQ(values(P(items[3])), (V{3, 4}));
}

}  // namespace
