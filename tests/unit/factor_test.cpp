// Factorial, gamma and binomial of float64, complex and decimal numbers.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "apltest.h"
#include "numeric/factor.h"
#include "numeric/fpround.h"

namespace {

void near(double got, double want) { EXPECT_NEAR(got, want, std::fabs(want) * 1e-13) << want; }
void nearz(Cmpx got, double re, double im) {
    double m = std::hypot(re, im) * 1e-12;
    EXPECT_NEAR(got.re, re, m);
    EXPECT_NEAR(got.im, im, m);
}

Decimal128 dec(int64_t v) { return bid128_from_int64(v); }
Decimal128 dectext(const char* text) {
    _IDEC_flags f = 0;
    return bid128_from_string(const_cast<char*>(text), BID_ROUNDING_TO_NEAREST, &f);
}
bool deceq(Decimal128 a, const char* text) {
    _IDEC_flags f = 0;
    return bid128_quiet_equal(a, dectext(text), &f);
}
// a within 10^-digits of the (longer) exact value, relatively.
void decnear(Decimal128 a, const char* exact, int digits) {
    _IDEC_flags f = 0;
    Decimal128 w = dectext(exact);
    Decimal128 rel = bid128_abs(bid128_div(bid128_sub(a, w, BID_ROUNDING_TO_NEAREST, &f), w, BID_ROUNDING_TO_NEAREST, &f));
    Decimal128 lim = bid128_scalbn(bid128_from_int32(1), -digits, BID_ROUNDING_TO_NEAREST, &f);
    EXPECT_TRUE(bid128_quiet_less(rel, lim, &f)) << exact;
}

TEST(Factorial, TableAndProductAreExact) {
    EXPECT_EQ(fact_f(5), 120);
    EXPECT_EQ(fact_f(21), 51090942171709440000.0);
    EXPECT_EQ(fact_f(22), 1124000727777607680000.0);   // the product 1 × … × 22
    near(fact_f(170), 7.257415615307999e306);
}

TEST(Factorial, NonIntegersThroughGamma) {
    near(fact_f(0.5), 0.886226925452758);
    near(fact_f(-0.5), std::sqrt(std::numbers::pi));
    near(fact_f(-170.5), 5.648220884223325e-306);
    near(gamma_f(0.5), std::sqrt(std::numbers::pi));
}

TEST(Factorial, DomainErrors) {
    for (double x : {-1.0, -3.0, 170.7, -170.7, 171.0})
        EXPECT_EQ(apl_catch([x] { fact_f(x); }), ERR_DOMAIN) << x;
    // No tolerance: just below an integer is not the integer.
    EXPECT_EQ(apl_catch([] { fact_f(-2.9999999999999996); }), 0u);
    fpcheck();
}

TEST(Factorial, ComplexByRecurrenceAndByMultiplication) {
    nearz(fact_z({0.3, 0.4}), 0.8203458013755432, -0.04553339615379122);   // recurrence alone
    nearz(fact_z({1, 1.5}), 0.3579362505945193, 0.38349289213875801);      // three factors
    nearz(fact_z({-2.5, 3.7}), -0.0004056941144346767, -0.0002974554142135252);
    nearz(fact_z({4, 0}), 24, 0);
    EXPECT_EQ(apl_catch([] { gamma_z({1, -170}); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { gamma_z({1, 170}); }), 0u);
    fpcheck();
}

TEST(Factorial, DecimalExactTableAndIntegers) {
    EXPECT_TRUE(deceq(fact_d(dec(36)), "371993326789901217467999448150835200000000"));
    EXPECT_TRUE(deceq(fact_d(dec(5)), "120"));
    EXPECT_EQ(apl_catch([] { fact_d(dec(2124)); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { fact_d(dec(-1)); }), ERR_DOMAIN);
}

TEST(Factorial, DecimalGammaToFullPrecision) {
    decnear(fact_d(dectext("0.5")), "0.886226925452758013649083741670572591398774728", 33);
    decnear(fact_d(dectext("-0.5")), "1.772453850905516027298167483341145182797549456", 33);
    decnear(fact_d(dectext("0.1")), "0.951350769866873183629248717726540219255057862", 33);
    decnear(fact_d(dectext("-2.5")), "2.363271801207354703064223311121526910396720", 33);
    decnear(fact_d(dectext("-1000.5")), "2.46922086076760132801206534599661437E-2566", 32);
    decnear(fact_d(dectext("2123.5")), "6.8200288171792693588397874794541593E6144", 31);
    EXPECT_EQ(apl_catch([] { fact_d(dectext("2123.6")); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { fact_d(dectext("-2123.6")); }), ERR_DOMAIN);
}

struct BinomCase {
    const char* what;
    double a, b, want;
};
const BinomCase binomcases[] = {
    {"2 of 5", 2, 5, 10},
    {"0 of anything", 0, 7.25, 1},
    {"1 of x is x", 1, -3.5, -3.5},
    {"5 of 2 is zero", 5, 2, 0},
    {"2 of -1 by reflection", 2, -1, 1},
    {"3 of -1 negated", 3, -1, -1},
    {"-1 of 3", -1, 3, 0},
    {"-1 of -3", -1, -3, 0},
    {"-3 of -1", -3, -1, 1},
    {"half of minus half", 0.5, -0.5, 0},
    {"3 of a half by the convolution", 3, 0.5, 0.0625},
    {"3 of 7 odd", 3, 7, 35},
    {"149 of 300 by the convolution", 149, 300, 9.313877758890144e88},
    {"150 of 300 by logarithms", 150, 300, 9.375970277282745e88},
    {"2.5 of 7.5 by logarithms", 2.5, 7.5, 35.19140625},
    {"2.5 of a large negative", 2.5, -200.25, 172348.71764878624},
};

class Binom : public ::testing::TestWithParam<BinomCase> {};
TEST_P(Binom, Value) {
    const BinomCase& c = GetParam();
    double got = binom_f(c.a, c.b);
    if (c.want == 0) EXPECT_EQ(got, 0);
    else EXPECT_NEAR(got, c.want, std::fabs(c.want) * 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Factor, Binom, ::testing::ValuesIn(binomcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(Binomial, PoleIsDomainError) {
    EXPECT_EQ(apl_catch([] { binom_f(0.5, -1); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { binom_f(1000.5, 3000.25); }), ERR_DOMAIN);   // overflows
    fpcheck();
}

TEST(Binomial, ComplexAndDecimal) {
    nearz(binom_z({1, 1}, {3, -2}), 10.4558750350283, 2.024283597323937);
    nearz(binom_z({2, 0}, {5, 0}), 10, 0);
    EXPECT_TRUE(deceq(binom_d(dec(3), dec(10)), "120"));
    EXPECT_TRUE(deceq(binom_d(dec(3), dec(-1)), "-1"));
    EXPECT_TRUE(deceq(binom_d(dec(40), dec(80)), "107507208733336176461620"));
    // The logarithmic path: factorials beyond float64 on the way.
    decnear(binom_d(dec(200), dec(400)), "1.0295250013541443297297588032040198675721E119", 30);
    decnear(binom_d(dectext("0.5"), dec(10)), "3.61311250746990070361326422009780726", 32);
    EXPECT_EQ(apl_catch([] { binom_d(dectext("0.5"), dec(-1)); }), ERR_DOMAIN);
}

}  // namespace
