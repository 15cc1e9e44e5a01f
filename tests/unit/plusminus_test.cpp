// Scalar + and - of two scalars: the kernels by pair of element types, the
// result constructors' narrowing and pocket reuse, the axis check and the
// hand-over of arrays to the general driver.
#include <cmath>

#include "scalarfixture.h"

namespace {

using PlusMinus = ScalarWs;

// Integer results: narrowest type, cached scalars, no overflow within 64 bits.
TEST_F(PlusMinus, IntegerPairsNarrowAndWidenAtTheTypeBounds) {
    struct Case { int32_t a, b; bool minus; int32_t want; uint32_t type; };
    const Case cases[] = {
        {127, 1, false, 128, ET_INT16},
        {32767, 1, false, 32768, ET_INT32},
        {-128, 1, true, -129, ET_INT16},
        {40000, -39999, false, 1, ET_INT8},
        {-32768, 1, true, -32769, ET_INT32},
        {100000, 100000, true, 0, ET_INT8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        ASSERT_EQ(APPLY(c.minus ? minusfn : plusfn, mkint(c.a), mkint(c.b)), 0u);
        EXPECT_EQ(rtype(), c.type);
        EXPECT_EQ(rint(), c.want);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(PlusMinus, SmallResultsAreTheSharedScalars) {
    ASSERT_EQ(APPLY(plusfn, mkint(1), mkint(1)), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, cached(2));
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, mkint(1), boolscalar(1)), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZERO]);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, mkint(0), mkint(1)), 0u);
    EXPECT_EQ(rint(), -1);
    // A boolean scalar reads its top bit.
    ASSERT_EQ(APPLY(plusfn, boolscalar(1), mkint(2)), 0u);
    EXPECT_EQ(rint(), 3);
}

TEST_F(PlusMinus, Int32OverflowGoesToFloatOrDecimalByFloatMode) {
    ASSERT_EQ(APPLY(plusfn, mkint(2147483647), mkint(1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(rdouble(), 2147483648.0);
    ASSERT_EQ(APPLY(minusfn, mkint(INT32_MIN), mkint(1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(rdouble(), -2147483649.0);
    slotrelease(&reg(REG_RESULT).pocket);
    setfr(1287);
    ASSERT_EQ(APPLY(plusfn, mkint(2147483647), mkint(1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_DECF_BID));
    EXPECT_TRUE(deceq(rdec(), dec("2147483648")));
}

TEST_F(PlusMinus, WholeFloatResultsBecomeIntegers) {
    ASSERT_EQ(APPLY(plusfn, mkfloat(1.5), mkfloat(1.5)), 0u);
    EXPECT_EQ(rint(), 3);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, mkfloat(2.5), mkfloat(0.5)), 0u);
    EXPECT_EQ(rint(), 2);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, mkint(1), mkfloat(2.5)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(rdouble(), -1.5);
}

TEST_F(PlusMinus, InfiniteSumIsDomainErrorOnlyBetweenReals) {
    EXPECT_EQ(APPLY(plusfn, mkfloat(1e308), mkfloat(1e308)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 34);
    EXPECT_FALSE(reg(REG_RESULT).pocket);
    // The arguments are still there after the error.
    EXPECT_TRUE(simplescalar(reg(REG_LEFT).pocket));
    EXPECT_TRUE(simplescalar(reg(REG_RIGHT).pocket));
    ASSERT_EQ(APPLY(plusfn, mkfloat(1e308), mkint(1)), 0u);
    EXPECT_EQ(rdouble(), 1e308);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(plusfn, mkint(1), mkfloat(INFINITY)), 0u);
    EXPECT_TRUE(std::isinf(rdouble()));
}

// Under ⎕FR 1287 a sum that comes out infinite is refused whatever the
// operands' types, not only between two decimals.
TEST_F(PlusMinus, InfiniteDecimalResultIsDomainErrorForEveryOperandType) {
    setfr(1287);
    const char* big = "9.999999999999999999999999999999999E6144";
    EXPECT_EQ(APPLY(plusfn, decscalar(big), decscalar(big)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(APPLY(plusfn, mkfloat(INFINITY), decscalar("1")), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(APPLY(minusfn, mkint(1), mkfloat(-INFINITY)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(APPLY(plusfn, mkfloat(INFINITY), mkfloat(1)), uint32_t(ERR_DOMAIN));
    EXPECT_FALSE(reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(plusfn, decscalar(big), mkint(-1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_DECF_BID));
}

TEST_F(PlusMinus, DecimalModeAddsShortestDigits) {
    setfr(1287);
    ASSERT_EQ(APPLY(plusfn, mkfloat(0.1), mkfloat(0.2)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_DECF_BID));
    EXPECT_TRUE(deceq(rdec(), dec("0.3")));
    slotrelease(&reg(REG_RESULT).pocket);
    setfr(645);
    ASSERT_EQ(APPLY(plusfn, mkfloat(0.1), mkfloat(0.2)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(rdouble(), 0.1 + 0.2);
}

TEST_F(PlusMinus, DecimalOperandsFollowTheFloatMode) {
    // Binary mode: a decimal too large for binary64 is refused.
    EXPECT_EQ(APPLY(plusfn, decscalar("1E400"), mkint(1)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 34);
    ASSERT_EQ(APPLY(plusfn, decscalar("2.5"), mkint(1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(rdouble(), 3.5);
    slotrelease(&reg(REG_RESULT).pocket);
    setfr(1287);
    ASSERT_EQ(APPLY(plusfn, decscalar("1E400"), mkint(1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_DECF_BID));
    EXPECT_TRUE(deceq(rdec(), dec("1E400")));
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(APPLY(plusfn, decscalar("9E6144"), decscalar("9E6144")), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 42);
    ASSERT_EQ(APPLY(minusfn, decscalar("5.00"), decscalar("2")), 0u);
    EXPECT_EQ(rint(), 3);
}

TEST_F(PlusMinus, ComplexSumsWithZeroImaginaryPartAreReal) {
    ASSERT_EQ(APPLY(plusfn, cmpxscalar(1, 2), cmpxscalar(1, -2)), 0u);
    EXPECT_EQ(rint(), 2);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, cmpxscalar(3, 4), cmpxscalar(3, 4)), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZERO]);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, mkfloat(0.5), cmpxscalar(1, 2)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_CMPX));
    EXPECT_EQ(static_cast<double*>(pdata(result()))[0], -0.5);
    EXPECT_EQ(static_cast<double*>(pdata(result()))[1], -2.0);
    slotrelease(&reg(REG_RESULT).pocket);
    // An imaginary part of 0 goes the real way, decimal under 1287.
    setfr(1287);
    ASSERT_EQ(APPLY(plusfn, cmpxscalar(2, 0), mkint(1)), 0u);
    EXPECT_EQ(rint(), 3);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(plusfn, cmpxscalar(1, 1), mkint(1)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_CMPX));
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(APPLY(plusfn, cmpxscalar(1, 1), decscalar("1E400")), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 34);
}

TEST_F(PlusMinus, InfiniteComplexPartIsDomainErrorUnlessTheOtherIsAnInteger) {
    EXPECT_EQ(APPLY(plusfn, cmpxscalar(1e308, 1), cmpxscalar(1e308, 1)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 38);
    ASSERT_EQ(APPLY(plusfn, cmpxscalar(1e308, 1), mkint(1)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_CMPX));
}

TEST_F(PlusMinus, CharacterArgumentIsDomainError) {
    EXPECT_EQ(APPLY(plusfn, mkstr8("a", 1), mkint(1)), uint32_t(ERR_DOMAIN));
    clr();
    setl(mkint(1));
    setr(getarray(ET_WCHAR8, 0, 1));
    *static_cast<uint8_t*>(pdata(P(reg(REG_RIGHT).pocket))) = 'a';
    EXPECT_EQ(call(plusfn), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 29);
    EXPECT_FALSE(reg(REG_RESULT).pocket);
}

TEST_F(PlusMinus, OnlyAnEmptyVectorIsAValidAxis) {
    for (uint32_t want : {0u, uint32_t(ERR_RANK), uint32_t(ERR_LENGTH)}) {
        clr();
        if (want == 0) setaxis(P(addref(&rootarea[RW_ZILDE])));
        if (want == ERR_RANK) setaxis(mkint(1));
        if (want == ERR_LENGTH) {
            setaxis(getarray(ET_INT8, 1, 1));
            *static_cast<int8_t*>(pdata(P(reg(REG_AXIS).pocket))) = 1;
        }
        setl(mkint(1));
        setr(mkint(2));
        uint32_t e = call(plusfn);
        EXPECT_EQ(e, want);
        if (e) {
            EXPECT_EQ(lasterr.msgno, 43);
        } else {
            EXPECT_EQ(rint(), 3);
            EXPECT_FALSE(reg(REG_AXIS).pocket);
            slotrelease(&reg(REG_RESULT).pocket);
        }
    }
}

TEST_F(PlusMinus, UnsharedArgumentIsReusedRightFirst) {
    clr();
    setl(mkfloat(0.25));
    setr(mkfloat(0.5));
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    ASSERT_EQ(call(plusfn), 0u);   // nothing is allocated: the pockets stay put
    EXPECT_EQ(A(result()), r);
    EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
    EXPECT_EQ(reg(REG_LEFT).pocket, l);
    EXPECT_EQ(rdouble(), 0.75);
    slotrelease(&reg(REG_RESULT).pocket);
    // A shared argument is never changed.
    clr();
    setl(mkfloat(0.25));
    setr(mkfloat(0.5));
    ProtectedLocal keep[2];
    protpush(&keep[0], addref(&reg(REG_LEFT).pocket));
    protpush(&keep[1], addref(&reg(REG_RIGHT).pocket));
    ASSERT_EQ(call(plusfn), 0u);
    EXPECT_NE(reg(REG_RESULT).pocket, reg(REG_LEFT).pocket);
    EXPECT_NE(reg(REG_RESULT).pocket, reg(REG_RIGHT).pocket);
    EXPECT_EQ(rdouble(), 0.75);
    EXPECT_EQ(*static_cast<double*>(pdata(P(reg(REG_RIGHT).pocket))), 0.5);
    EXPECT_EQ(*static_cast<double*>(pdata(P(reg(REG_LEFT).pocket))), 0.25);
    protdrop(&keep[1]);
    protdrop(&keep[0]);
    slotrelease(&reg(REG_RESULT).pocket);
    // A float pocket takes an integer result, re-tagged.
    clr();
    setl(mkfloat(0.5));
    setr(mkfloat(40000.5));
    r = reg(REG_RIGHT).pocket;
    ASSERT_EQ(call(plusfn), 0u);
    EXPECT_EQ(A(result()), r);
    EXPECT_EQ(rtype(), uint32_t(ET_INT32));
    EXPECT_EQ(rint(), 40001);
}

TEST_F(PlusMinus, ComplexPocketNeverHoldsADecimalResult) {
    setfr(1287);
    ASSERT_EQ(APPLY(plusfn, mkfloat(0.25), cmpxscalar(0.5, 0)), 0u);
    ASSERT_TRUE(reg(REG_RIGHT).pocket);
    EXPECT_EQ(ptype(P(reg(REG_RIGHT).pocket)), uint32_t(ET_CMPX));
    ASSERT_EQ(rtype(), uint32_t(ET_DECF_BID));
    EXPECT_TRUE(deceq(rdec(), dec("0.75")));
}

// Arrays go through the general driver: extension, conformability, overflow.
TEST_F(PlusMinus, ArraysGoThroughTheGeneralDriver) {
    ASSERT_EQ(APPLY(plusfn, ivec({1, 2147483647, -5}), mkint(1)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_FLOAT));
    ASSERT_EQ(prank(result()), 1u);
    double* z = static_cast<double*>(pdata(result()));
    EXPECT_EQ(z[0], 2.0);
    EXPECT_EQ(z[1], 2147483648.0);
    EXPECT_EQ(z[2], -4.0);
    slotrelease(&reg(REG_RESULT).pocket);
    ASSERT_EQ(APPLY(minusfn, mkint(10), ivec({1, 2, 3})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT32));   // int32 operands keep their type
    EXPECT_EQ(static_cast<int32_t*>(pdata(result()))[2], 7);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(APPLY(minusfn, ivec({1, 1}), ivec({1, 1, 1})), uint32_t(ERR_LENGTH));
    clr();
    setl(getmatrix(ET_INT8, 1, 2));
    std::memset(pdata(P(reg(REG_LEFT).pocket)), 1, 2);
    setr(ivec({1, 1}));
    EXPECT_EQ(call(minusfn), uint32_t(ERR_RANK));
}

// ∨ ∧ ⍱ ⍲ on the shared scalars: the deciding argument moves, or a shared
// scalar comes back with its count raised.
TEST_F(PlusMinus, BooleanHandlersWorkOnTheSharedScalarsByIdentity) {
    struct Case { void (*f)(); int a, b; int want; int moved; };   // moved: 2 left, 3 right, 0 none
    const Case cases[] = {
        {orfn, 1, 0, 1, REG_LEFT}, {orfn, 0, 1, 1, REG_RIGHT}, {orfn, 0, 0, 0, REG_LEFT},
        {andfn, 1, 1, 1, REG_LEFT}, {andfn, 1, 0, 0, REG_RIGHT},
        {norfn, 0, 0, 1, 0}, {norfn, 1, 0, 0, 0}, {nandfn, 1, 1, 0, 0}, {nandfn, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        clr();
        setl(P(addref(&rootarea[c.a ? RW_ONE : RW_ZERO])));
        setr(P(addref(&rootarea[c.b ? RW_ONE : RW_ZERO])));
        W before = pcount(P(rootarea[c.want ? RW_ONE : RW_ZERO]));
        ASSERT_EQ(call(c.f), 0u);
        EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[c.want ? RW_ONE : RW_ZERO]);
        if (c.moved) {
            EXPECT_EQ(reg(c.moved).pocket, 0);
            EXPECT_EQ(pcount(P(reg(REG_RESULT).pocket)), UW(before));
        } else {
            EXPECT_TRUE(reg(REG_LEFT).pocket && reg(REG_RIGHT).pocket);
            EXPECT_EQ(pcount(P(reg(REG_RESULT).pocket)), UW(before + 1));
        }
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

// The constructors on their own.
TEST_F(PlusMinus, ConstructorsNarrowEveryKindOfValue) {
    auto run = [](void (*f)()) {
        clearargregs();
        f();
    };
    run([] { scalres_dbl(2.0); });
    EXPECT_EQ(reg(REG_RESULT).pocket, cached(2));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dbl(-0.0); });
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZERO]);
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dbl(-2147483648.0); });
    EXPECT_EQ(rtype(), uint32_t(ET_INT32));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dbl(NAN); });
    EXPECT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_TRUE(std::isnan(rdouble()));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_whole(2147483648.0); });
    EXPECT_EQ(rtype(), uint32_t(ET_FLOAT));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dec(dec("3.00")); });
    EXPECT_EQ(rint(), 3);
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dec(dec("-0")); });
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZERO]);
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dec(dec("2147483647.5")); });
    EXPECT_EQ(rtype(), uint32_t(ET_DECF_BID));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_dec(dec("2147483648")); });
    EXPECT_EQ(rtype(), uint32_t(ET_DECF_BID));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_cmpx(1.5, 0.0); });
    EXPECT_EQ(rtype(), uint32_t(ET_FLOAT));
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_cmpx(0.0, -0.0); });
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZERO]);
    slotrelease(&reg(REG_RESULT).pocket);
    run([] { scalres_cmpx(3.0, 1.0); });
    EXPECT_EQ(rtype(), uint32_t(ET_CMPX));
    slotrelease(&reg(REG_RESULT).pocket);
}

}  // namespace
