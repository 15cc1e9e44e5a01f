// The monadic scalar kernels by element type, and the driver's walk of nested
// arguments.
#include <cmath>
#include <numbers>
#include <string>

#include "memory/pockutil.h"
#include "scalar/scalm.h"
#include "scalarfixture.h"
#include "state/stack.h"

namespace {

class Monadic : public ScalarWs {
protected:
    // Apply the handler f to the scalar p in the right register.
    static uint32_t mon(void (*f)(), W* p) {
        clr();
        setr(p);
        return call(f);
    }
};

// One case per kernel family: (handler, type, argument, wanted value, wanted imaginary part).
TEST_F(Monadic, KernelsByElementType) {
    struct Case { const char* name; void (*f)(); uint32_t t; double x, xi, want, wanti; };
    const Case cases[] = {
        {"negate bool", negatefn, ET_BOOL, 1, 0, -1, 0},
        {"negate int8", negatefn, ET_INT8, -128, 0, 128, 0},
        {"negate int32", negatefn, ET_INT32, -2147483648.0, 0, 2147483648.0, 0},
        {"negate float", negatefn, ET_FLOAT, 2.5, 0, -2.5, 0},
        {"negate cmpx", negatefn, ET_CMPX, 0, 1, 0, -1},
        {"negate dec", negatefn, ET_DECF_BID, 2.5, 0, -2.5, 0},
        {"direction int16", directionfn, ET_INT16, -300, 0, -1, 0},
        {"direction float", directionfn, ET_FLOAT, 0.25, 0, 1, 0},
        {"direction cmpx", directionfn, ET_CMPX, 3, 4, 0.6, 0.8},
        {"direction dec", directionfn, ET_DECF_DPD, -2.5, 0, -1, 0},
        {"reciprocal int8", reciprocalfn, ET_INT8, 2, 0, 0.5, 0},
        {"reciprocal float", reciprocalfn, ET_FLOAT, 0.5, 0, 2, 0},
        {"reciprocal cmpx", reciprocalfn, ET_CMPX, 0, 1, 0, -1},
        {"reciprocal cmpx real", reciprocalfn, ET_CMPX, 4, 0, 0.25, 0},
        {"ceiling float", ceilingfn, ET_FLOAT, 2.1, 0, 3, 0},
        {"ceiling cmpx", ceilingfn, ET_CMPX, -1.5, -1.5, -2, -1},
        {"floor float", floorfn, ET_FLOAT, -2.5, 0, -3, 0},
        {"floor cmpx", floorfn, ET_CMPX, 1.2, 1.3, 1, 1},
        {"floor dec", floorfn, ET_DECF_BID, -2.5, 0, -3, 0},
        {"magnitude int32", magnitudefn, ET_INT32, -2147483648.0, 0, 2147483648.0, 0},
        {"magnitude cmpx", magnitudefn, ET_CMPX, 3, 4, 5, 0},
        {"magnitude dec", magnitudefn, ET_DECF_BID, -2.5, 0, 2.5, 0},
        {"pi times int8", pitimesfn, ET_INT8, 1, 0, std::numbers::pi, 0},
        {"pi times cmpx", pitimesfn, ET_CMPX, 1, 1, std::numbers::pi, std::numbers::pi},
        {"not int16", notfn, ET_INT16, 0, 0, 1, 0},
    };
    for (int fr : {645, 1287}) {
        setfr(fr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " fr " + std::to_string(fr));
            ASSERT_EQ(mon(c.f, scalarof(c.t, c.x, c.xi)), 0u);
            EXPECT_NEAR(rvalue(), c.want, 1e-15 * std::fabs(c.want));
            EXPECT_NEAR(rimag(), c.wanti, 1e-15 * std::fabs(c.wanti));
            slotrelease(&reg(REG_RESULT).pocket);
        }
    }
}

// Under ⎕FR 1287 the float64 enters by its digits, far from 3 under ⎕DCT.
TEST_F(Monadic, FloorToleranceFollowsTheFloatMode) {
    ASSERT_EQ(mon(floorfn, scalarof(ET_FLOAT, 2.9999999999999996)), 0u);
    EXPECT_EQ(rint(), 3);
    setfr(1287);
    ASSERT_EQ(mon(floorfn, scalarof(ET_FLOAT, 2.9999999999999996)), 0u);
    EXPECT_EQ(rint(), 2);
}

TEST_F(Monadic, RoundAddsOneHalfToTheRealPart) {
    struct Case { uint32_t t; double x, xi, want, wanti; };
    const Case cases[] = {{ET_FLOAT, 2.5, 0, 3, 0}, {ET_FLOAT, -2.5, 0, -2, 0}, {ET_CMPX, 1.5, 1.2, 2, 1},
                          {ET_DECF_BID, -2.5, 0, -2, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(mon(ss_round, scalarof(c.t, c.x, c.xi)), 0u);
        EXPECT_EQ(rvalue(), c.want) << c.x;
        EXPECT_EQ(rimag(), c.wanti) << c.x;
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(Monadic, IdentityKernelsReturnTheArgumentItself) {
    for (void (*f)() : {ceilingfn, floorfn, ss_round}) {
        W* p = scalarof(ET_INT16, 300);
        ASSERT_EQ(mon(f, p), 0u);
        EXPECT_EQ(result(), p);
        EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(Monadic, DirectionAndNotGiveSharedScalars) {
    ASSERT_EQ(mon(directionfn, scalarof(ET_INT8, -5)), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, cached(-1));
    slotrelease(&reg(REG_RESULT).pocket);
    pcount(P(rootarea[RW_ONE]))++;
    ASSERT_EQ(mon(notfn, P(rootarea[RW_ONE])), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZERO]);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(mon(notfn, scalarof(ET_INT8, 2)), uint32_t(ERR_DOMAIN));
}

TEST_F(Monadic, ErrorsOfTheKernels) {
    EXPECT_EQ(mon(negatefn, scalarof(ET_WCHAR8, 'a')), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(mon(pitimesfn, scalarof(ET_FLOAT, 1e308)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(mon(magnitudefn, cmpxscalar(1.5e308, 1.5e308)), uint32_t(ERR_DOMAIN));
    setfr(645);
    EXPECT_EQ(mon(floorfn, decscalar("1E400")), uint32_t(ERR_DOMAIN));
    // A reciprocal whose part overflows is no result, as for arrays.
    EXPECT_EQ(mon(reciprocalfn, cmpxscalar(1e-310, 1e-310)), uint32_t(ERR_DOMAIN));
}

// A boolean vector of the bits.
W* bits(std::initializer_list<int> v) {
    W* p = getarray(ET_BOOL, 1, v.size());
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    std::memset(d, 0, (v.size() + 7) / 8);
    int i = 0;
    for (int b : v) d[i / 8] |= uint8_t(b << (7 - i % 8)), i++;
    return p;
}

TEST_F(Monadic, NotOfBooleansByBitAndOneElementAsInt8) {
    ASSERT_EQ(mon(notfn, bits({1, 0, 1})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(*static_cast<uint8_t*>(pdata(result())), 0x40);   // spare bits stay 0
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(mon(notfn, bits({1})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(rint(), 0);
}

TEST_F(Monadic, EmptyArgumentGivesEmptyBooleanOfItsShape) {
    W* p = getarray(ET_WCHAR8, 1, 0);
    ASSERT_EQ(mon(negatefn, p), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(prank(result()), 1u);
    EXPECT_EQ(pocketcount(result()), 0u);
    W* q = getarray(ET_WCHAR8, 1, 1);
    EXPECT_EQ(mon(negatefn, q), uint32_t(ERR_DOMAIN));
}

// Frames on the state indicator (their addresses move with the heap).
int depth() {
    int k = 0;
    for (W f = rootarea[RW_SIHEAD]; isref(f); f = P(f)[F_LINK]) k++;
    return k;
}

// (1 0)(1 (0 1)): a shared argument is copied, the copy walked item by item.
TEST_F(Monadic, NestedArgumentsAreWalkedWithoutChangingASharedOne) {
    clr();
    W* inner = getarray(ET_NESTED, 1, 2);
    reg(REG_AXIS).pocket = A(inner);   // held while the items are made
    static_cast<W*>(pdata(P(reg(REG_AXIS).pocket)))[0] = A(mkint(1));
    W b = A(bits({0, 1}));
    static_cast<W*>(pdata(P(reg(REG_AXIS).pocket)))[1] = b;
    W* outer = getarray(ET_NESTED, 1, 2);
    reg(REG_LEFT).pocket = A(outer);
    W a = A(bits({1, 0}));
    W* o = P(reg(REG_LEFT).pocket);
    static_cast<W*>(pdata(o))[0] = a;
    static_cast<W*>(pdata(o))[1] = reg(REG_AXIS).pocket;
    reg(REG_AXIS).pocket = 0;
    // A second holder in the left register (it may move): the argument is shared.
    pcount(P(reg(REG_LEFT).pocket))++;
    reg(REG_RIGHT).pocket = reg(REG_LEFT).pocket;
    int frames = depth();
    ASSERT_EQ(call(notfn), 0u);
    EXPECT_EQ(depth(), frames);   // every frame is gone
    W* z = result();
    W* arg = P(reg(REG_LEFT).pocket);
    ASSERT_NE(z, arg);
    W* z0 = P(static_cast<W*>(pdata(z))[0]);
    EXPECT_EQ(*static_cast<uint8_t*>(pdata(z0)), 0x40);
    W* z1 = P(static_cast<W*>(pdata(z))[1]);
    EXPECT_EQ(static_cast<W*>(pdata(z1))[0], rootarea[RW_ZERO]);
    EXPECT_EQ(*static_cast<uint8_t*>(pdata(P(static_cast<W*>(pdata(z1))[1]))), 0x80);
    // The argument is as it was.
    EXPECT_EQ(*static_cast<uint8_t*>(pdata(P(static_cast<W*>(pdata(arg))[0]))), 0x80);
}

}  // namespace

namespace {

// Nine bits 1 0 1 0 1 0 1 0 1: the ninth comes from the second group, whose
// other seven bytes are spare.
TEST(BoolLoops, PlusAndMinusOneByteWords) {
    const uint8_t bits[2] = {0xAA, 0x80};
    int8_t z[16];
    EXPECT_EQ(boolplus1(z, bits, 9), 2);
    const int8_t plus[9] = {2, 1, 2, 1, 2, 1, 2, 1, 2};
    EXPECT_EQ(std::memcmp(z, plus, 9), 0);
    EXPECT_EQ(boolminus1(z, bits, 9), 2);
    const int8_t minus[9] = {0, -1, 0, -1, 0, -1, 0, -1, 0};
    EXPECT_EQ(std::memcmp(z, minus, 9), 0);
}

TEST_F(Monadic, BooleanFunctionsByTruthTable) {
    for (int s = 0; s < 4; s++) {
        ASSERT_EQ(apl_catch([s] { clr(); setr(bits({1, 0, 1})); boolfn1(s, 3); }), 0u);
        uint8_t want[] = {0x00, 0xA0, 0x40, 0xE0};
        EXPECT_EQ(*static_cast<uint8_t*>(pdata(result())) & 0xE0, want[s]) << s;
        slotrelease(&reg(REG_RESULT).pocket);
    }
    ASSERT_EQ(apl_catch([] { clr(); setr(bits({1})); boolfn1(3, 1); }), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(rint(), 1);
}

}  // namespace
