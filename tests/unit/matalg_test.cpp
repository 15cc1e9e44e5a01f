// The square solver behind ⌹ on its own: the triangular fast path, the
// general elimination with its singularity and conditioning verdicts, for
// float64, complex and decimal128.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/matalg_template.h"

namespace {

using namespace matalg;

// A system [A | B] of n rows as float64, with the solved X read back.
struct System {
    UW n, L;
    std::vector<double> a;
    std::vector<double> scale;
    System(UW rows, std::vector<double> v) : n(rows), L(v.size() / rows), a(std::move(v)), scale(rows) {}
    bool solve() { return gausssolve<DOps>(a.data(), n, L, scale.data()); }
};

// A refused fast path hands over the system as it came: a zero diagonal
// element found after a divisible row leaves every row undivided.
TEST(MatAlg, RefusedTriangularLeavesTheSystem) {
    std::vector<double> m = {2, 0, 0, 4,  //
                             1, 0, 0, 2,  //
                             1, 1, 5, 3};
    std::vector<double> was = m;
    EXPECT_FALSE(trisolve<DOps>(m.data(), 3, 4));
    EXPECT_EQ(m, was);
    // diagonal ratio below the tolerance: refused untouched too
    std::vector<double> r = {1, 0, 7, 0, 1e-20, 3};
    was = r;
    EXPECT_FALSE(trisolve<DOps>(r.data(), 2, 3));
    EXPECT_EQ(r, was);
}

// A lower-triangular A with a zero diagonal element: the general path sees
// the rows as they came, and finds the system singular.
TEST(MatAlg, GeneralPathAfterTheFastPathGivesUp) {
    System s(2, {0, 0, 1,  //
                 1, 1, 2});
    EXPECT_FALSE(s.solve());
}

// Solved systems and their X, row after row.
struct Solution {
    const char* name;
    UW n;
    std::vector<double> system, x;
    double tol;
};

const Solution solutions[] = {
    // forward substitution alone; two right-hand sides
    {"LowerTriangular", 3, {2, 0, 0, 2, 4, 1, 4, 0, 9, 1, 1, 1, 5, 18, 0}, {1, 2, 2, -0.25, 3, -0.35}, 1e-15},
    {"General", 3, {1, 2, 0, 5, 0, 1, 0, 2, 3, 0, 1, 4}, {1, 2, 1}, 1e-15},
    // square-root scales for values beyond the square root of the largest
    {"HugeValues", 2, {1e300, 2e300, 5e300, 3e300, 1e300, 5e300}, {1, 2}, 1e-14},
    // each pivot weighed against its row
    {"RowsOfDifferentSizes", 2, {1, 1e6, 1e6, 1, 1, 2}, {1.000001000001, 0.999998999999}, 1e-12},
    {"Permutation", 2, {0, 1, 3, 1, 0, 4}, {4, 3}, 0},
};

class Solutions : public ::testing::TestWithParam<Solution> {};

TEST_P(Solutions, GiveX) {
    const Solution& v = GetParam();
    System s(v.n, v.system);
    ASSERT_TRUE(s.solve());
    for (UW i = 0; i < v.x.size(); i++) EXPECT_NEAR(s.a[i], v.x[i], v.tol) << i;
}

INSTANTIATE_TEST_SUITE_P(Systems, Solutions, ::testing::ValuesIn(solutions),
                         [](const ::testing::TestParamInfo<Solution>& i) { return std::string(i.param.name); });

struct Verdict {
    const char* name;
    UW n;
    std::vector<double> system;
    bool solved;
};

const Verdict verdicts[] = {
    {"Singular", 2, {1, 1, 1, 1, 1, 1}, false},
    {"ZeroMatrix", 2, {0, 0, 1, 0, 0, 1}, false},
    {"ZeroRow", 2, {0, 0, 1, 1, 2, 1}, false},
    {"TinyPivotRatio", 2, {1, 0, 1, 0, 1e-20, 1}, false},
    {"DependentRows", 3, {1, 2, 3, 1, 2, 4, 6, 2, 3, 5, 7, 3}, false},
    {"Empty", 0, {}, true},
    {"HugeValues", 2, {1e300, 2e300, 1, 3e300, 1e300, 1}, true},
};

class Verdicts : public ::testing::TestWithParam<Verdict> {};

TEST_P(Verdicts, SolvedOrRefused) {
    const Verdict& v = GetParam();
    std::vector<double> a = v.system, scale(v.n + 1);
    EXPECT_EQ(gausssolve<DOps>(a.data(), v.n, v.n ? a.size() / v.n : 0, scale.data()), v.solved);
}

INSTANTIATE_TEST_SUITE_P(Systems, Verdicts, ::testing::ValuesIn(verdicts),
                         [](const ::testing::TestParamInfo<Verdict>& i) { return std::string(i.param.name); });

TEST(MatAlg, ComplexSystem) {
    // (1+i) x + 2 y = 3+i, i x + y = 2i, checked by substitution
    std::vector<Cmpx> a = {{1, 1}, {2, 0}, {3, 1}, {0, 1}, {1, 0}, {0, 2}};
    std::vector<double> scale(2);
    ASSERT_TRUE(gausssolve<ZOps>(a.data(), 2, 3, scale.data()));
    Cmpx x = a[0], y = a[1];
    Cmpx r0 = ZOps::add(ZOps::mul({1, 1}, x), ZOps::mul({2, 0}, y));
    Cmpx r1 = ZOps::add(ZOps::mul({0, 1}, x), y);
    EXPECT_NEAR(r0.re, 3, 1e-14);
    EXPECT_NEAR(r0.im, 1, 1e-14);
    EXPECT_NEAR(r1.re, 0, 1e-14);
    EXPECT_NEAR(r1.im, 2, 1e-14);
}

TEST(MatAlg, DecimalSystem) {
    auto d = [](int v) { return DecOps::fromint(v); };
    // 3x + y = 7, x + 2y = 9: x = 1, y = 4, exactly in decimal
    std::vector<BID_UINT128> a = {d(3), d(1), d(7), d(1), d(2), d(9)};
    std::vector<BID_UINT128> scale(2);
    ASSERT_TRUE(gausssolve<DecOps>(a.data(), 2, 3, scale.data()));
    _IDEC_flags f = 0;
    EXPECT_DOUBLE_EQ(bid128_to_binary64(a[0], BID_ROUNDING_TO_NEAREST, &f), 1);
    EXPECT_DOUBLE_EQ(bid128_to_binary64(a[1], BID_ROUNDING_TO_NEAREST, &f), 4);
    std::vector<BID_UINT128> s = {d(1), d(1), d(1), d(1), d(1), d(1)};
    EXPECT_FALSE(gausssolve<DecOps>(s.data(), 2, 3, scale.data()));
}

}  // namespace
