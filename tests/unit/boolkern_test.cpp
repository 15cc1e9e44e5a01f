// The boolean word kernels: bit fields at any offset against a bit-by-bit
// model, and the dyadic scalar functions on two boolean arrays with their
// result types and errors.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cpuswitch.h"
#include "kernels/boolarith.h"
#include "kernels/boolaxis.h"
#include "kernels/boolfield.h"
#include "kernels/boolscan.h"
#include "exec/parse.h"
#include "operators/nwise.h"
#include "operators/op.h"
#include "scalarfixture.h"
#include "state/aplerror.h"

namespace {

// Packed words and the model's bits side by side.
struct Bits {
    std::vector<uint64_t> w;
    explicit Bits(UW nwords, uint32_t seed) : w(nwords) {
        std::mt19937_64 g(seed);
        for (auto& x : w) x = g();
    }
    int at(UW i) const { return boolbit(w.data(), i); }
};

int model(int code, int s, int d) { return code >> (3 - 2 * s - d) & 1; }   // BoolCode bit (1-s)*2+(1-d)

struct FieldCase {
    UW doff, soff, n;
};
std::string fieldname(const testing::TestParamInfo<FieldCase>& i) {
    return "d" + std::to_string(i.param.doff) + "s" + std::to_string(i.param.soff) + "n" + std::to_string(i.param.n);
}

class BoolFieldOps : public testing::TestWithParam<FieldCase> {};

TEST_P(BoolFieldOps, EveryCodeEqualsTheBitModelAndKeepsTheBitsAround) {
    const FieldCase c = GetParam();
    for (int code : {0, 1, 2, 4, 6, 7, 8, 9, 11, 13, 14}) {
        Bits src(8, 7), dst(8, 11);
        Bits before = dst;
        boolfieldops[code](dst.w.data(), c.doff, src.w.data(), c.soff, c.n);
        for (UW i = 0; i < 512; i++) {
            int want = i >= c.doff && i < c.doff + c.n ? model(code, src.at(c.soff + i - c.doff), before.at(i))
                                                       : before.at(i);
            ASSERT_EQ(dst.at(i), want) << "code " << code << " bit " << i;
        }
    }
}

TEST_P(BoolFieldOps, RowFunctionsCopyComplementAndFill) {
    const FieldCase c = GetParam();
    for (int g = 0; g < 4; g++) {
        Bits src(8, 3), dst(8, 5);
        Bits before = dst;
        boolrowfns[g](dst.w.data(), c.doff, src.w.data(), c.soff, c.n);
        for (UW i = 0; i < 512; i++) {
            int s = i >= c.doff && i < c.doff + c.n ? src.at(c.soff + i - c.doff) : 0;
            int want = i >= c.doff && i < c.doff + c.n ? (g == 0 ? 0 : g == 1 ? s : g == 2 ? !s : 1) : before.at(i);
            ASSERT_EQ(dst.at(i), want) << "function " << g << " bit " << i;
        }
    }
}

TEST_P(BoolFieldOps, FirstHitFindsTheFirstPositionOrN) {
    const FieldCase c = GetParam();
    for (int code : {1, 2, 4, 6, 8, 9}) {
        Bits x(8, 13), y(8, 17);
        UW want = c.n;
        for (UW i = 0; i < c.n && want == c.n; i++)
            if (model(code, x.at(c.doff + i), y.at(c.soff + i))) want = i;
        EXPECT_EQ(boolfirsthit[code](x.w.data(), c.doff, y.w.data(), c.soff, c.n), want) << "code " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, BoolFieldOps,
                         testing::Values(FieldCase{3, 61, 200}, FieldCase{61, 3, 200}, FieldCase{0, 0, 448},
                                         FieldCase{64, 0, 128}, FieldCase{63, 10, 2}, FieldCase{5, 5, 0},
                                         FieldCase{17, 100, 1}, FieldCase{100, 17, 63}, FieldCase{1, 130, 65}),
                         fieldname);

TEST(BoolField, FirstHitIgnoresPaddingAfterTheField) {
    uint64_t x[2] = {~uint64_t{0}, ~uint64_t{0}}, y[2] = {0, ~uint64_t{0}};
    y[0] = __builtin_bswap64(uint64_t{0x0F});   // ones at positions 60..63 only
    EXPECT_EQ(boolfirsthit[1](x, 0, y, 0, 60), 60u);
    EXPECT_EQ(boolfirsthit[1](x, 0, y, 0, 61), 60u);
}

TEST(BoolField, WideningOnePlusBits) {
    uint8_t bits[1] = {0xA0}, out[8];
    boolwiden8(BW_PLUS1, out, bits, 8);
    const uint8_t want[8] = {2, 1, 2, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(out, want, 8), 0);
    boolwiden8(BW_NEG, out, bits, 8);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
}

TEST(BoolField, PrefixXorCarriesAcrossWords) {
    Bits b(3, 21);
    Bits before = b;
    boolprefixxor(b.w.data(), 150);
    int p = 0;
    for (UW i = 0; i < 150; i++) {
        p ^= before.at(i);
        ASSERT_EQ(b.at(i), p) << i;
    }
}

// ---- the dyadic functions on two boolean arrays -------------------------------------------

class BoolDyadic : public ScalarWs {
protected:
    static W* bits(const std::vector<int>& v) {
        W* p = getarray(ET_BOOL, 1, v.size());
        std::memset(pdata(p), 0, (v.size() + 63) / 64 * 8);
        for (size_t i = 0; i < v.size(); i++)
            if (v[i]) static_cast<uint8_t*>(pdata(p))[i / 8] |= uint8_t(0x80 >> (i % 8));
        return p;
    }
    static double item(UW i) {
        void* d = pdata(result());
        switch (rtype()) {
        case ET_BOOL: return static_cast<uint8_t*>(d)[i / 8] >> (7 - i % 8) & 1;
        case ET_INT8: return static_cast<int8_t*>(d)[i];
        case ET_FLOAT: return static_cast<double*>(d)[i];
        default: ADD_FAILURE() << "type " << rtype(); return 0;
        }
    }
    // l f r on two boolean vectors, through the word kernels.
    uint32_t run(W code, const std::vector<int>& l, const std::vector<int>& r) {
        clr();
        setl(bits(l));
        setr(bits(r));
        return apl_catch([code, n = l.size()] { booldyadic(code, n, 3); });
    }
    void expect(uint32_t type, const std::vector<double>& want) {
        ASSERT_EQ(rtype(), type);
        for (size_t i = 0; i < want.size(); i++) EXPECT_DOUBLE_EQ(item(i), want[i]) << i;
    }
};

TEST_F(BoolDyadic, PlusIsInt8WhenSomePairCarries) {
    ASSERT_EQ(run(2, {1, 1, 0}, {1, 0, 0}), 0u);
    expect(ET_INT8, {2, 1, 0});
    ASSERT_EQ(run(2, {1, 0, 0}, {0, 1, 0}), 0u);
    expect(ET_BOOL, {1, 1, 0});
}

TEST_F(BoolDyadic, MinusIsInt8WhenSomePairBorrows) {
    ASSERT_EQ(run(3, {1, 0}, {1, 1}), 0u);
    expect(ET_INT8, {0, -1});
    ASSERT_EQ(run(3, {1, 1, 0}, {0, 1, 0}), 0u);
    expect(ET_BOOL, {1, 0, 0});
}

TEST_F(BoolDyadic, DivideByZeroUnderDiv0AndAndUnderDiv1) {
    EXPECT_EQ(run(5, {1, 0, 1, 0}, {1, 1, 0, 0}), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    setsv(SV_DIV, mkint(1));
    ASSERT_EQ(run(5, {1, 0, 1, 0}, {1, 1, 0, 0}), 0u);
    expect(ET_BOOL, {1, 0, 0, 0});
}

TEST_F(BoolDyadic, LogarithmHasTheDivideTable) {
    ASSERT_EQ(run(9, {0, 1}, {1, 1}), 0u);
    expect(ET_BOOL, {0, 1});
    EXPECT_EQ(run(9, {1, 1}, {0, 1}), uint32_t(ERR_DOMAIN));
}

TEST_F(BoolDyadic, CircleIsFloat) {
    ASSERT_EQ(run(12, {0, 0, 1, 1}, {0, 1, 0, 1}), 0u);
    expect(ET_FLOAT, {1, 0, 0, std::sin(1.0)});
}

TEST_F(BoolDyadic, SameArrayOnBothSidesTakesTheMonadicForm) {
    for (W code : {3, 21, 24}) {
        clr();
        W* x = bits({1, 0, 1, 1, 0});   // afresh: clearing the registers released the last one
        setl(x);
        pcount(x)++;
        setr(x);
        ASSERT_EQ(apl_catch([code] { booldyadic(code, 5, 3); }), 0u);
        std::vector<double> want(5, code == 21 ? 1 : 0);
        for (size_t i = 0; i < 5; i++) EXPECT_EQ(item(i), want[i]);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(BoolDyadic, EveryTruthTableAgainstThePairs) {
    std::vector<int> l(130), r(130);
    for (int i = 0; i < 130; i++) l[i] = i % 3 == 0, r[i] = i % 5 < 2;
    for (W code : {4, 6, 7, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 8, 10, 11}) {
        ASSERT_EQ(run(code, l, r), 0u);
        uint32_t c = boolcode(code);
        for (int i = 0; i < 130; i++) ASSERT_EQ(item(i), model(int(c), l[i], r[i])) << code << " at " << i;
    }
}

// ---- windows of 8-byte integers --------------------------------------------------------------

using NwiseInt64 = BoolDyadic;

// n ⌈/ and n ⌊/ of an int64 vector run the in-place doubling with kernels of
// their own width: every window agrees with a direct scan of it.
TEST_F(NwiseInt64, WindowMaximaAndMinimaOfEightByteIntegers) {
    std::vector<int64_t> x(40);
    for (size_t i = 0; i < x.size(); i++) x[i] = (int64_t(i * 7919 % 41) - 20) * (int64_t(1) << 40);
    for (W code : {6, 7}) {
        for (int n : {1, 2, 3, 5, 8, 40}) {
            clr();
            W* v = getarray(ET_INT64, 1, x.size());
            std::memcpy(pdata(v), x.data(), x.size() * 8);
            kindword(v) |= KW_NARROWEST;
            setr(v);
            setl(mkint(n));
            W* d = mkderived(64);
            d[DR_LEFT] = code;
            fnreg() = A(d);
            ASSERT_EQ(apl_catch([] { opnwise(0, 64, 0); }), 0u) << n;
            ASSERT_EQ(rtype(), ET_INT64);
            ASSERT_EQ(pshape(result())[0], x.size() - n + 1);
            for (size_t i = 0; i + n <= x.size(); i++) {
                int64_t want = x[i];
                for (int j = 1; j < n; j++) want = code == 6 ? std::max(want, x[i + j]) : std::min(want, x[i + j]);
                EXPECT_EQ(static_cast<int64_t*>(pdata(result()))[i], want) << code << " n " << n << " at " << i;
            }
            slotrelease(&reg(REG_RESULT).pocket);
        }
    }
}

}  // namespace

// ---- ⊣/ and ⊢/ of boolean rows --------------------------------------------------------------

using BoolPickRows = BoolDyadic;

// The first or last bit of every row, with the bit extract and without it, for
// rows shorter and longer than a word and straddling words, against the bits
// read one by one; the bits after the last row are ones and never picked.
TEST_F(BoolPickRows, FirstAndLastOfEveryRowWithAndWithoutBitExtract) {
    for (bool bmi2 : {false, true}) {
        CpuSwitch sw{5, CPU_BMI2};
        if (!sw.set(bmi2)) continue;
        for (UW n : {1, 2, 3, 5, 7, 8, 13, 31, 32, 33, 63, 64, 65, 100}) {
            for (UW rows : {1, 7, 64, 65, 200}) {
                std::vector<int> v(rows * n);
                for (size_t i = 0; i < v.size(); i++) v[i] = (i * 7919 % 13) < 6;
                for (bool first : {true, false}) {
                    clr();
                    W* x = bits(v);
                    UW words = (v.size() + 63) / 64;
                    uint8_t* xb = static_cast<uint8_t*>(pdata(x));
                    for (UW i = v.size(); i < words * 64; i++) xb[i / 8] |= uint8_t(0x80 >> (i % 8));
                    setr(x);
                    W* z = getarray(ET_BOOL, 1, rows);
                    pshape(z)[0] = rows;
                    reg(REG_RESULT).pocket = A(z);
                    boolpickrows(n, rows, first);
                    for (UW i = 0; i < rows; i++)
                        EXPECT_EQ(item(i), v[i * n + (first ? 0 : n - 1)])
                            << "bmi2 " << bmi2 << " n " << n << " rows " << rows << " first " << first << " row " << i;
                }
            }
        }
        sw.restore();
    }
}
