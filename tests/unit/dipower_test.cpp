// Integer powers of float64: the fixed products for small exponents, the
// one-step cache that serves runs such as ⍺*⍳n, kept per thread.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "numeric/darith.h"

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

}  // namespace
