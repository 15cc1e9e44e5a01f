// Integer powers of float64: the fixed products for small exponents, the
// one-step cache that serves runs such as ⍺*⍳n, kept per thread.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "numeric/darith.h"
#include "scalar/monops.h"

namespace {

// A fresh thread's power: no cache of this thread's runs can serve it.
double fresh(double a, int32_t n) {
    double r = 0;
    std::thread t([&] { r = dipower(a, n); });
    t.join();
    return r;
}

TEST(DiPower, SmallExponentsByFixedProducts) {
    const double a = 1.1;
    double s = a * a, t = s * a, q = s * s;
    EXPECT_EQ(dipower(a, 0), 1);
    EXPECT_EQ(dipower(a, 1), a);
    EXPECT_EQ(dipower(a, 2), s);
    EXPECT_EQ(dipower(a, 7), (t * a) * t);
    EXPECT_EQ(dipower(a, 11), (s * t * a) * (s * t));
    EXPECT_EQ(dipower(a, 16), (q * q) * (q * q));
    EXPECT_EQ(dipower(-2, 15), -32768);
    EXPECT_EQ(dipower(2, -3), 0.125);
}

// The next exponent is one multiplication by the base, the previous one a
// division, the same one the cached result itself.
TEST(DiPower, NeighboursFromTheCache) {
    double r20 = dipower(1.5, 20);
    EXPECT_EQ(dipower(1.5, 21), r20 * 1.5);
    double r21 = r20 * 1.5;
    EXPECT_EQ(dipower(1.5, 22), r21 * 1.5);
    EXPECT_EQ(dipower(1.5, 21), r21 * 1.5 / 1.5);
    EXPECT_NEAR(dipower(1.5, 40), std::pow(1.5, 40), 1e-12 * std::pow(1.5, 40));
}

// Another thread's runs leave this thread's powers alone.
TEST(DiPower, OneCachePerThread) {
    double here = dipower(1.1, 30);
    std::thread t([] { dipower(1.1, 30); dipower(1.1, 31); });
    t.join();
    EXPECT_EQ(dipower(1.1, 31), here * 1.1);
    EXPECT_EQ(fresh(1.1, 31), fresh(1.1, 31));
}

TEST(DiPower, TinyAndHugePowers) {
    EXPECT_EQ(dipower(2, -1074), std::ldexp(1.0, -1074));   // through the library's power
    EXPECT_EQ(dipower(2, -1073), std::ldexp(1.0, -1073));   // not from the cache
    EXPECT_EQ(dipower(-1, -2147483647 - 1), 1);
}


// The decimal integer powers: the same chains, cache and fall-backs.
BID_UINT128 D(const char* s) { return monops::decconst(s); }
bool deceq(BID_UINT128 a, BID_UINT128 b) { return bid128_quiet_equal(a, b, decstatus()); }

TEST(DecIPower, ChainsGiveTheExactPowers) {
    // 1.1^n has at most 17 digits up to 16: every chain is exact
    BID_UINT128 p = D("1");
    for (int n = 1; n <= 16; n++) {
        p = bid128_mul(p, D("1.1"), BID_ROUNDING_TO_NEAREST, decstatus());
        EXPECT_TRUE(deceq(decipower(D("1.1"), bid128_from_int32(n)), p)) << n;
        EXPECT_TRUE(deceq(decpower(D("1.1"), bid128_from_int32(n)), p)) << n;
    }
    EXPECT_TRUE(deceq(decipower(D("2"), D("-3")), D("0.125")));
    EXPECT_TRUE(deceq(decipower(D("-2"), D("0")), D("1")));
}

TEST(DecIPower, NeighboursFromTheCacheAndOverflow) {
    BID_UINT128 r20 = decipower(D("1.5"), D("20"));
    EXPECT_TRUE(deceq(r20, D("3325.25673007965087890625")));
    EXPECT_TRUE(deceq(decipower(D("1.5"), D("21")), D("4987.885095119476318359375")));
    EXPECT_TRUE(deceq(decipower(D("1.5"), D("20")), r20));
    // 10^6150 overflows; its reciprocal is still a decimal (below the normal range)
    EXPECT_TRUE(deceq(decipower(D("10"), D("-6150")), D("1E-6150")));
    decflags = 0;
}

}  // namespace
