// The complex element routines and the tolerant floor and ceiling of one value.
#include <cfloat>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "apltest.h"
#include "numeric/fpround.h"
#include "numeric/z.h"
#include "scalar/tolfloor.h"

namespace {

void expectcx(Cmpx got, double re, double im) {
    EXPECT_DOUBLE_EQ(got.re, re);
    EXPECT_DOUBLE_EQ(got.im, im);
}

TEST(Cmpxdiv, ZeroDivisorFollowsTheDivisionMode) {
    expectcx(cmpxdiv({0, 0}, {0, 0}, 0), 1, 0);
    EXPECT_EQ(apl_catch([] { cmpxdiv({3, 4}, {0, 0}, 0); }), ERR_DOMAIN);
    expectcx(cmpxdiv({0, 0}, {0, 0}, 1), 0, 0);
    expectcx(cmpxdiv({3, 4}, {0, 0}, 1), 0, 0);
}

TEST(Cmpxdiv, DirectAndScaledFormulasAgree) {
    expectcx(cmpxdiv({2, 2}, {1, 1}, 0), 2, 0);
    expectcx(cmpxdiv({1, 1}, {2, 0}, 0), 0.5, 0.5);
    expectcx(cmpxdiv({1, 1}, {0, 2}, 0), 0.5, -0.5);
    // Parts whose squares overflow take the scaled form.
    expectcx(cmpxdiv({1e300, 1e300}, {1e300, 1e300}, 0), 1, 0);
    expectcx(cmpxdiv({1e-300, 1e-300}, {1e-300, 1e-300}, 0), 1, 0);
}

TEST(Cmpxfns, DirectionSqrtLogExp) {
    expectcx(cmpxdir({3, 4}), 0.6, 0.8);
    expectcx(cmpxdir({0, 0}), 0, 0);
    expectcx(cmpxsqrt({-4, 0}), 0, 2);
    expectcx(cmpxsqrt({0, 2}), 1, 1);
    expectcx(cmpxsqrt({3, 4}), 2, 1);
    EXPECT_EQ(apl_catch([] { cmpxlog({0, 0}); }), ERR_DOMAIN);
    Cmpx l = cmpxlog({-1, 0});
    EXPECT_EQ(l.re, 0);
    EXPECT_EQ(l.im, std::numbers::pi);
    expectcx(cmpxexp({-746, 5}), 0, 0);
    EXPECT_EQ(apl_catch([] { cmpxexp({0, 1e17}); }), ERR_DOMAIN);
    Cmpx big = cmpxexp({709.9, 0.7853981633974483});   // built through logarithms
    EXPECT_TRUE(std::isfinite(big.re) && std::isfinite(big.im));
    EXPECT_GT(big.re, 1.4e308);
    EXPECT_EQ(apl_catch([] { cmpxexp({709.9, 0.001}); }), ERR_DOMAIN);
}

TEST(Cmpxfns, PowerIsExactForIntegerAndHalfExponents) {
    Cmpx r = cmpxpow({-4, 0}, {0.5, 0});
    EXPECT_EQ(r.re, 0);
    EXPECT_EQ(r.im, 2);
    expectcx(cmpxpow({0, 1}, {2, 0}), -1, 0);
    expectcx(cmpxpow({0, 2}, {-1, 0}), 0, -0.5);
    EXPECT_EQ(apl_catch([] { cmpxpow({0, 0}, {-1, 0}); }), ERR_DOMAIN);
    expectcx(cmpxpow({0, 0}, {-1, 1}), 0, 0);
    expectcx(cmpxpow({0, 0}, {0, 0}), 1, 0);
    fpcheck();
    EXPECT_EQ(apl_catch([] { cmpxpow({1e200, 1e200}, {3, 0}); }), ERR_DOMAIN);   // overflow on the way
}

TEST(Cmpxfns, TolerantFloorAndResidue) {
    EXPECT_EQ(tfloorpart(2.9999999999999996, 1e-14), 3);
    EXPECT_EQ(tfloorpart(2.5, 1e-14), 2);
    expectcx(cmpxfloor({0.6, 0.6}, 1e-14), 1, 0);
    expectcx(cmpxfloor({0.3, 0.8}, 1e-14), 0, 1);
    expectcx(cmpxfloor({1.5, 1.5}, 1e-14), 2, 1);
    expectcx(cmpxres({0, 0}, {3, 4}, 1e-14), 3, 4);
    expectcx(cmpxres({1, 1}, {3, 0}, 1e-14), -1, 0);
    EXPECT_EQ(gcdreal(-12, 18), 6);
    EXPECT_EQ(gcdreal(0, 5), 5);
}

TEST(Cmpxfns, GaussianGcdLiesInTheFirstQuadrant) {
    // 5 = (2+i)(2-i) and 2+i divides 3+4i = (2+i)^2: the gcd is an associate of 2+i.
    Cmpx g = cmpxgcdint({5, 0}, {3, 4}, 1e-14);
    EXPECT_EQ(g.re * g.re + g.im * g.im, 5);
    EXPECT_GT(g.re, 0);
    EXPECT_GE(g.im, 0);
    expectcx(cmpxgcdint({0, 0}, {0, 0}, 1e-14), 0, 0);
    expectcx(cmpxgcdint({0, -6}, {0, 0}, 1e-14), 6, 0);
}

TEST(TolFloor, BinaryFloorAndCeiling) {
    EXPECT_EQ(tolfloor_dbl(2.9999999999999996, 1e-14), 3);
    EXPECT_EQ(tolfloor_dbl(-0.5, 1e-14), -1);
    EXPECT_EQ(tolfloor_dbl(2.5, 1e-14), 2);
    EXPECT_EQ(tolceil_dbl(1e-20, 1e-14), 0);
    EXPECT_EQ(tolceil_dbl(2.1, 1e-14), 3);
    EXPECT_EQ(tolceil_dbl(2.0000000000000004, 1e-14), 2);
    EXPECT_EQ(tolceil_dbl(2.0000000000000004, 0), 3);
}

BID_UINT128 d(const char* s) { return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus()); }

TEST(TolFloor, DecimalFloorAndCeiling) {
    struct Case { const char* x; bool ceil; const char* want; };
    const Case cases[] = {
        {"2.5", false, "2"}, {"-2.5", false, "-3"}, {"2.99999999999999999999999999999", false, "3"},
        {"2.1", true, "3"}, {"-2.1", true, "-2"}, {"2.00000000000000000000000000001", true, "2"},
        {"-0.4", false, "-1"}, {"0.4", true, "1"}, {"1E-40", true, "0"}, {"-1E-40", false, "0"},
    };
    for (const Case& c : cases) {
        BID_UINT128 r;
        if (c.ceil) tolceil_dec(&r, d(c.x), d("1E-28"));
        else tolfloor_dec(&r, d(c.x), d("1E-28"));
        EXPECT_TRUE(bid128_quiet_equal(r, d(c.want), decstatus())) << c.x << (c.ceil ? " ceiling" : " floor");
    }
}

}  // namespace
