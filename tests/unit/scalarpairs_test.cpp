// The scalar-pair kernels of × ÷ ⌈ ⌊ | and the comparisons: every pair of
// numeric element types under both float modes, overflow into wider types,
// the tolerances, ⎕DIV, complex operands and characters.
#include <cmath>
#include <string>

#include "scalarfixture.h"

namespace {

using ScalarPairs = ScalarWs;

constexpr uint32_t numtypes[] = {ET_BOOL, ET_INT8, ET_INT16, ET_INT32, ET_FLOAT, ET_CMPX, ET_DECF_DPD, ET_DECF_BID};

// A value each type can hold: booleans 1, the others distinct and exact in
// every type (the complex one has imaginary part 0, so it stands for its real part).
double sample(uint32_t t, bool left) {
    switch (t) {
    case ET_BOOL: return 1;
    case ET_INT8: return left ? -3 : 7;
    case ET_INT16: return left ? 300 : -250;
    case ET_INT32: return left ? 70000 : -90000;
    case ET_FLOAT: return left ? 2.5 : -6.75;
    case ET_CMPX: return left ? 1.5 : 9.25;
    case ET_DECF_DPD: return left ? -6.25 : 12.5;
    default: return left ? 4.75 : -0.5;
    }
}

struct Fn {
    const char* name;
    void (*f)();
    double (*want)(double, double);
    bool boolean;   // the result is 0 or 1
};

double residue(double a, double b) { return a == 0 ? b : b - a * std::floor(b / a); }

const Fn fns[] = {
    {"times", timesfn, [](double a, double b) { return a * b; }, false},
    {"divide", dividefn, [](double a, double b) { return a / b; }, false},
    {"max", maxfn, [](double a, double b) { return std::fmax(a, b); }, false},
    {"min", minfn, [](double a, double b) { return std::fmin(a, b); }, false},
    {"residue", residuefn, residue, false},
    {"less", lessfn, [](double a, double b) { return double(a < b); }, true},
    {"lesseq", lesseqfn, [](double a, double b) { return double(a <= b); }, true},
    {"equal", equalfn, [](double a, double b) { return double(a == b); }, true},
    {"greatereq", greatereqfn, [](double a, double b) { return double(a >= b); }, true},
    {"greater", greaterfn, [](double a, double b) { return double(a > b); }, true},
    {"notequal", notequalfn, [](double a, double b) { return double(a != b); }, true},
};

// Every cell of every table: the value, and the element type that the float
// mode allows (integers exactly; float64 only under 645, decimal only under 1287).
TEST_F(ScalarPairs, EveryNumericPairUnderBothFloatModes) {
    for (int fr : {645, 1287}) {
        setfr(fr);
        for (const Fn& fn : fns) {
            for (uint32_t tl : numtypes) {
                for (uint32_t tr : numtypes) {
                    for (bool same : {false, true}) {   // distinct values, then equal ones
                        double one = tl == ET_BOOL || tr == ET_BOOL ? 1 : 5;
                        double a = same ? one : sample(tl, true), b = same ? one : sample(tr, false);
                        SCOPED_TRACE(std::string(fn.name) + " types " + std::to_string(tl) + "," + std::to_string(tr) +
                                     " fr " + std::to_string(fr) + (same ? " equal" : ""));
                        ASSERT_EQ(APPLY(fn.f, scalarof(tl, a), scalarof(tr, b)), 0u);
                        double want = fn.want(a, b);
                        EXPECT_NEAR(rvalue(), want, 1e-12 * std::fabs(want));
                        uint32_t t = rtype();
                        bool ok = t == ET_INT8 || t == ET_INT16 || t == ET_INT32 ||
                                  (!fn.boolean && t == (fr == 645 ? ET_FLOAT : ET_DECF_BID));
                        EXPECT_TRUE(ok) << "result type " << t;
                        if (fn.boolean) {
                            EXPECT_TRUE(reg(REG_RESULT).pocket == rootarea[RW_ZERO] ||
                                        reg(REG_RESULT).pocket == rootarea[RW_ONE]);
                        }
                        slotrelease(&reg(REG_RESULT).pocket);
                    }
                }
            }
        }
    }
}

TEST_F(ScalarPairs, CharactersAreDomainErrorsExceptForEquality) {
    const uint32_t chars[] = {ET_WCHAR8, ET_WCHAR16, ET_WCHAR32};
    for (uint32_t tc : chars) {
        for (const Fn& fn : fns) {
            SCOPED_TRACE(std::string(fn.name) + " char type " + std::to_string(tc));
            // 'a' in width t (little-endian: the code point 97 in every width).
            auto chw = [](uint32_t t) {
                W* p = getarray(t, 0, 1);
                *static_cast<uint8_t*>(pdata(p)) = 'a';
                return p;
            };
            auto ch = [&] { return chw(tc); };
            bool eq = fn.f == equalfn || fn.f == notequalfn;
            uint32_t e = APPLY(fn.f, ch(), mkint(97));
            if (!eq) {
                EXPECT_EQ(e, uint32_t(ERR_DOMAIN));
                continue;
            }
            ASSERT_EQ(e, 0u);
            EXPECT_EQ(rint(), fn.f == notequalfn);   // a character never equals a number
            slotrelease(&reg(REG_RESULT).pocket);
            for (uint32_t tc2 : chars) {   // the same code point in another width is equal
                ASSERT_EQ(APPLY(fn.f, ch(), scalarof(ET_INT8, 0)), 0u);
                slotrelease(&reg(REG_RESULT).pocket);
                ASSERT_EQ(APPLY(fn.f, ch(), chw(tc2)), 0u);
                EXPECT_EQ(rint(), fn.f == equalfn);
                slotrelease(&reg(REG_RESULT).pocket);
            }
        }
    }
}

TEST_F(ScalarPairs, TimesOverflowsIntoFloatOrExactDecimal) {
    ASSERT_EQ(APPLY(timesfn, mkint(200), mkint(200)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT32));
    EXPECT_EQ(rint(), 40000);
    ASSERT_EQ(APPLY(timesfn, mkint(65536), mkint(65536)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(rdouble(), 4294967296.0);
    setfr(1287);
    // Beyond 53 bits: exact in decimal, never through a float64.
    ASSERT_EQ(APPLY(timesfn, mkint(2147483647), mkint(2147483647)), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_DECF_BID));
    EXPECT_TRUE(deceq(rdec(), dec("4611686014132420609")));
    ASSERT_EQ(APPLY(timesfn, mkint(INT32_MIN), mkint(-1)), 0u);
    EXPECT_TRUE(deceq(rdec(), dec("2147483648")));
}

TEST_F(ScalarPairs, InfiniteProductsAreDomainErrorsUnlessAnOperandIsBoolean) {
    EXPECT_EQ(APPLY(timesfn, scalarof(ET_FLOAT, 1e300), scalarof(ET_FLOAT, 1e300)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(APPLY(timesfn, cmpxscalar(1e200, 1e200), cmpxscalar(1e200, 1e200)), uint32_t(ERR_DOMAIN));
    ASSERT_EQ(APPLY(timesfn, boolscalar(1), scalarof(ET_FLOAT, 1e308)), 0u);
    EXPECT_EQ(rdouble(), 1e308);
    ASSERT_EQ(APPLY(timesfn, cmpxscalar(0, 1), cmpxscalar(0, 1)), 0u);
    EXPECT_EQ(rint(), -1);
    setfr(1287);
    EXPECT_EQ(APPLY(timesfn, decscalar("1E6000"), decscalar("1E6000")), uint32_t(ERR_DOMAIN));
    ASSERT_EQ(APPLY(timesfn, scalarof(ET_FLOAT, 0.1), mkint(3)), 0u);
    EXPECT_TRUE(deceq(rdec(), dec("0.3")));   // 0.1 enters by its shortest digits
}

TEST_F(ScalarPairs, DecimalOperandBeyondFloatRangeFollowsTheFloatMode) {
    for (void (*f)() : {timesfn, dividefn, maxfn, minfn, residuefn, lesseqfn, equalfn}) {
        setfr(645);
        EXPECT_EQ(APPLY(f, decscalar("1E400"), mkint(2)), uint32_t(ERR_DOMAIN));
        setfr(1287);
        EXPECT_EQ(APPLY(f, decscalar("1E400"), mkint(2)), 0u);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(ScalarPairs, DivideQuotients) {
    ASSERT_EQ(APPLY(dividefn, mkint(7), mkint(2)), 0u);
    EXPECT_EQ(rdouble(), 3.5);
    ASSERT_EQ(APPLY(dividefn, mkint(6), mkint(3)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(rint(), 2);
    ASSERT_EQ(APPLY(dividefn, cmpxscalar(2, 2), cmpxscalar(1, 1)), 0u);
    EXPECT_EQ(rint(), 2);
    ASSERT_EQ(APPLY(dividefn, mkint(4), cmpxscalar(2, 0)), 0u);
    EXPECT_EQ(rint(), 2);
    setfr(1287);
    ASSERT_EQ(APPLY(dividefn, mkint(10), mkint(4)), 0u);
    EXPECT_TRUE(deceq(rdec(), dec("2.5")));
}

TEST_F(ScalarPairs, ComplexDivisionByZeroFollowsDiv) {
    EXPECT_EQ(APPLY(dividefn, cmpxscalar(1, 1), mkint(0)), uint32_t(ERR_DOMAIN));
    setsv(SV_DIV, mkint(1));
    ASSERT_EQ(APPLY(dividefn, cmpxscalar(1, 1), mkint(0)), 0u);
    EXPECT_EQ(rint(), 0);
}

TEST_F(ScalarPairs, ResidueCases) {
    struct Case { double a, b, want; };
    const Case cases[] = {
        {0, 7, 7}, {3, 7, 1}, {3, -7, 2}, {-3, 7, -2}, {-3, -7, -1}, {-1, -2147483648.0, 0},
        {1, 5, 0}, {1, -5, 0}, {0.1, 0.3, 0}, {1e20, 1, 0}, {1e-300, 1e300, 0}, {2.5, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "|" + std::to_string(c.b));
        auto mk = [](double v) { return v == std::trunc(v) && std::fabs(v) < 2147483648.0 ? mkint(int32_t(v)) : scalarof(ET_FLOAT, v); };
        ASSERT_EQ(APPLY(residuefn, mk(c.a), mk(c.b)), 0u);
        EXPECT_EQ(rvalue(), c.want);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    setsv(SV_CT, scalarof(ET_FLOAT, 0));
    ASSERT_EQ(APPLY(residuefn, scalarof(ET_FLOAT, 0.1), scalarof(ET_FLOAT, 0.3)), 0u);
    EXPECT_GT(rdouble(), 0.09);
    EXPECT_LT(rdouble(), 0.1);
    setfr(1287);
    ASSERT_EQ(APPLY(residuefn, scalarof(ET_FLOAT, 0.1), scalarof(ET_FLOAT, 0.35)), 0u);
    EXPECT_TRUE(deceq(rdec(), dec("0.05")));
    // The complex residue, and a real one when the imaginary part is 0.
    setfr(645);
    // 3÷1J1 is 1.5J¯1.5, whose floor is 2J¯2 (the tie raises the real part).
    ASSERT_EQ(APPLY(residuefn, cmpxscalar(1, 1), mkint(3)), 0u);
    EXPECT_EQ(rint(), -1);
    ASSERT_EQ(APPLY(residuefn, cmpxscalar(2, 0), mkint(7)), 0u);
    EXPECT_EQ(rint(), 1);
    EXPECT_EQ(APPLY(residuefn, cmpxscalar(1, 1), decscalar("1E400")), uint32_t(ERR_DOMAIN));
}

TEST_F(ScalarPairs, MaxAndMinReadComplexByItsRealPartOnly) {
    ASSERT_EQ(APPLY(maxfn, mkint(3), cmpxscalar(2, 1e-15)), 0u);
    EXPECT_EQ(rint(), 3);
    EXPECT_EQ(APPLY(maxfn, mkint(3), cmpxscalar(2, 1)), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(APPLY(minfn, cmpxscalar(1, 1), mkint(2)), uint32_t(ERR_DOMAIN));
    ASSERT_EQ(APPLY(maxfn, cmpxscalar(1e20, 1e5), mkint(0)), 0u);
    EXPECT_EQ(rdouble(), 1e20);
    setfr(1287);
    ASSERT_EQ(APPLY(minfn, scalarof(ET_FLOAT, 0.1), scalarof(ET_FLOAT, 0.2)), 0u);
    EXPECT_TRUE(deceq(rdec(), dec("0.1")));
}

// The four orderings around the tolerance, then with ⎕CT 0.
TEST_F(ScalarPairs, OrderingsAndEqualityAreTolerant) {
    struct Case { void (*f)(); double b; int tol, exact; };
    const Case cases[] = {
        {lessfn, 3 + 3e-15, 0, 1}, {lesseqfn, 3 - 3e-15, 1, 0}, {greatereqfn, 3 + 3e-15, 1, 0},
        {greaterfn, 3 - 3e-15, 0, 1}, {equalfn, 3 + 3e-15, 1, 0}, {notequalfn, 3 + 3e-15, 0, 1},
    };
    for (int exact : {0, 1}) {
        if (exact) setsv(SV_CT, scalarof(ET_FLOAT, 0));
        for (const Case& c : cases) {
            ASSERT_EQ(APPLY(c.f, mkint(3), scalarof(ET_FLOAT, c.b)), 0u);
            EXPECT_EQ(rint(), exact ? c.exact : c.tol) << c.b;
            slotrelease(&reg(REG_RESULT).pocket);
        }
    }
    // No absolute tolerance at 0.
    ASSERT_EQ(APPLY(equalfn, mkint(0), scalarof(ET_FLOAT, 1e-20)), 0u);
    EXPECT_EQ(rint(), 0);
    ASSERT_EQ(APPLY(equalfn, cmpxscalar(1, 2), cmpxscalar(1, 2)), 0u);
    EXPECT_EQ(rint(), 1);
    ASSERT_EQ(APPLY(notequalfn, cmpxscalar(1, 2), mkint(1)), 0u);
    EXPECT_EQ(rint(), 1);
    EXPECT_EQ(APPLY(lessfn, cmpxscalar(1, 2), mkint(2)), uint32_t(ERR_DOMAIN));
    setfr(1287);
    ASSERT_EQ(APPLY(equalfn, scalarof(ET_FLOAT, 0.1), decscalar("0.1")), 0u);
    EXPECT_EQ(rint(), 1);
}

TEST_F(ScalarPairs, IntegerPairsNeverReadTheFloatMode) {
    setsv(SV_FR, P(1));   // the invalid marker, a code word in place of a value
    ASSERT_EQ(APPLY(maxfn, mkint(-5), mkint(3)), 0u);
    EXPECT_EQ(rint(), 3);
    ASSERT_EQ(APPLY(lessfn, mkint(INT32_MIN), mkint(0)), 0u);
    EXPECT_EQ(rint(), 1);
    EXPECT_EQ(APPLY(maxfn, mkint(1), scalarof(ET_FLOAT, 1.5)), uint32_t(ERR_DOMAIN));
}

}  // namespace
