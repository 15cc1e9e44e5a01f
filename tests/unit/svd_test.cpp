// The rotation decomposition on its own, for float64, complex and decimal128:
// U·W·Vᴴ rebuilds the matrix, U and V are unitary, W is diagonal with
// non-negative elements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/matalg_template.h"
#include "numeric/svd.h"

namespace {

using matalg::DecOps;

struct Shape {
    const char* name;
    UW m, n;
    std::vector<double> a;
};

// Largest element of |X·Y - Z| with Y taken conjugate-transposed when yh.
template <class T, class Mul>
double residue(const std::vector<T>& x, const std::vector<T>& y, const std::vector<T>& z, UW r, UW k, UW c,
               bool yh, Mul mul) {
    double worst = 0;
    for (UW i = 0; i < r; i++)
        for (UW j = 0; j < c; j++) worst = std::max(worst, mul(x, y, z, i, j, k, c, yh));
    return worst;
}

double dres(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, UW i, UW j,
            UW k, UW c, bool yh) {
    double s = 0;
    for (UW l = 0; l < k; l++) s += x[i * k + l] * (yh ? y[j * k + l] : y[l * c + j]);
    return std::fabs(s - z[i * c + j]);
}

// The work area of max(m, n) records, aligned for decimals.
void* work(UW m, UW n) {
    static std::vector<BID_UINT128> b;
    b.assign(std::max(m, n) * SVDWORK / sizeof(BID_UINT128) + 1, BID_UINT128{});
    return b.data();
}

std::vector<double> eye(UW n) {
    std::vector<double> e(n * n);
    for (UW i = 0; i < n; i++) e[i * n + i] = 1;
    return e;
}

class DecomposeFloat : public ::testing::TestWithParam<Shape> {};

TEST_P(DecomposeFloat, RebuildsAndIsOrthogonal) {
    const Shape& s = GetParam();
    std::vector<double> u(s.m * s.m), w = s.a, v(s.n * s.n);
    ASSERT_TRUE(dsvd(u.data(), w.data(), v.data(), s.m, s.n, work(s.m, s.n)));
    for (UW i = 0; i < s.m; i++)
        for (UW j = 0; j < s.n; j++) {
            if (i != j) EXPECT_EQ(w[i * s.n + j], 0) << i << ' ' << j;
            else EXPECT_GE(w[i * s.n + j], 0);
        }
    std::vector<double> uw(s.m * s.n);
    for (UW i = 0; i < s.m; i++)
        for (UW j = 0; j < s.n; j++)
            for (UW l = 0; l < s.m; l++) uw[i * s.n + j] += u[i * s.m + l] * w[l * s.n + j];
    // Rounding grows with the order of U and V.
    const double unitary = std::max(1e-14, 1e-15 * double(s.m + s.n));
    EXPECT_LT(residue(uw, v, s.a, s.m, s.n, s.n, true, dres), 1e-12);
    EXPECT_LT(residue(u, u, eye(s.m), s.m, s.m, s.m, true, dres), unitary);
    EXPECT_LT(residue(v, v, eye(s.n), s.n, s.n, s.n, true, dres), unitary);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DecomposeFloat,
    ::testing::Values(Shape{"Tall", 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}}, Shape{"Wide", 2, 4, {1, 2, 3, 4, 5, 6, 7, 8}},
                      Shape{"Square", 3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4}},
                      Shape{"RankOne", 3, 3, {1, 2, 3, 2, 4, 6, 3, 6, 9}},
                      Shape{"Column", 3, 1, {3, 0, 4}}, Shape{"Row", 1, 3, {0, 3, -4}},
                      Shape{"Zero", 2, 3, {0, 0, 0, 0, 0, 0}},
                      Shape{"Close", 2, 2, {1, 1e-9, 0, 1}},
                      Shape{"Graded", 3, 3, {1e-150, 0, 0, 1, 1e150, 0, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// Larger shapes, with repeated and zero singular values: the sweeps settle
// and every invariant holds.
std::vector<double> lcg(UW count, unsigned seed) {
    std::vector<double> a(count);
    for (double& x : a) seed = seed * 1103515245u + 12345u, x = double(int(seed >> 16 & 0xFF) - 128) / 16;
    return a;
}
INSTANTIATE_TEST_SUITE_P(
    Larger, DecomposeFloat,
    ::testing::Values(Shape{"Tall30x20", 30, 20, lcg(600, 1)}, Shape{"Wide20x30", 20, 30, lcg(600, 2)},
                      Shape{"Wide30x40", 30, 40, lcg(1200, 4)}, Shape{"Tall40x30", 40, 30, lcg(1200, 5)},
                      Shape{"Square25", 25, 25, lcg(625, 3)},
                      Shape{"RepeatedRows", 6, 4, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0, 5, 0, 0, 1, 1, 2, 3, 4}},
                      Shape{"Permutation", 4, 4, {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0}},
                      Shape{"ZeroColumnFirst", 3, 3, {0, 1, 2, 0, 3, 4, 0, 5, 6}}),
    [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// Singular values within a thousandth of each other settle (without a
// shift the sweeps would settle them at the square of their ratio a sweep,
// beyond the budget), and ⍵ = U·W·Vᴴ holds.
TEST(Decompose, ClusteredValuesSettle) {
    const UW m = 3, n = 3;
    const std::vector<double> a = {1, 1e-3, 0, 0, 1, 1e-3, 0, 0, 1};
    std::vector<double> u(9), w = a, v(9);
    ASSERT_TRUE(dsvd(u.data(), w.data(), v.data(), m, n, work(m, n)));
    std::vector<double> uw(9);
    for (UW i = 0; i < m; i++)
        for (UW j = 0; j < n; j++)
            for (UW l = 0; l < m; l++) uw[i * n + j] += u[i * m + l] * w[l * n + j];
    EXPECT_LT(residue(uw, v, a, m, n, n, true, dres), 1e-14);
    EXPECT_LT(residue(u, u, eye(m), m, m, m, true, dres), 1e-14);
    for (UW i = 0; i < m; i++) EXPECT_NEAR(w[i * n + i], 1, 2e-3) << i;
}

// The singular values of [[3,0],[4,5]] are √45 and √5 in some order.
TEST(Decompose, KnownValues) {
    std::vector<double> u(4), w = {3, 0, 4, 5}, v(4);
    ASSERT_TRUE(dsvd(u.data(), w.data(), v.data(), 2, 2, work(2, 2)));
    double hi = std::max(w[0], w[3]), lo = std::min(w[0], w[3]);
    EXPECT_NEAR(hi, std::sqrt(45.0), 1e-14);
    EXPECT_NEAR(lo, std::sqrt(5.0), 1e-14);
}

// A 1 × 1 matrix is left as it is, sign and all.
TEST(Decompose, SingleElementKeepsItsSign) {
    double u = 7, w = -5, v = 7;
    ASSERT_TRUE(dsvd(&u, &w, &v, 1, 1, work(1, 1)));
    EXPECT_EQ(u, 1);
    EXPECT_EQ(w, -5);
    EXPECT_EQ(v, 1);
}

// Complex: the diagonal ends real and non-negative, and U·W·Vᴴ rebuilds.
TEST(Decompose, ComplexRebuildsWithConjugateTranspose) {
    const UW m = 3, n = 2;
    std::vector<Cmpx> a = {{1, 1}, {2, 0}, {0, -3}, {4, 0}, {5, 0}, {6, 2}};
    std::vector<Cmpx> u(m * m), w = a, v(n * n);
    ASSERT_TRUE(zsvd(u.data(), w.data(), v.data(), m, n, work(m, n)));
    for (UW i = 0; i < n; i++) {
        EXPECT_EQ(w[i * n + i].im, 0);
        EXPECT_GE(w[i * n + i].re, 0);
    }
    double worst = 0;
    for (UW i = 0; i < m; i++)
        for (UW j = 0; j < n; j++) {
            double re = 0, im = 0;
            for (UW l = 0; l < n; l++) {
                // u[i][l]·w[l][l]·conj(v[j][l])
                Cmpx p = u[i * m + l], d = w[l * n + l], q = v[j * n + l];
                double pr = p.re * d.re - p.im * d.im, pi = p.re * d.im + p.im * d.re;
                re += pr * q.re + pi * q.im;
                im += pi * q.re - pr * q.im;
            }
            worst = std::max(worst, std::hypot(re - a[i * n + j].re, im - a[i * n + j].im));
        }
    EXPECT_LT(worst, 1e-13);
}

// Decimal: the rebuilt matrix agrees to far beyond float64's precision.
TEST(Decompose, DecimalWorksInDecimal) {
    const UW m = 2, n = 3;
    std::vector<BID_UINT128> a(m * n), u(m * m), v(n * n);
    for (UW i = 0; i < m * n; i++) a[i] = DecOps::fromint(int(i + 1));
    std::vector<BID_UINT128> w = a;
    ASSERT_TRUE(decsvd(u.data(), w.data(), v.data(), m, n, work(m, n)));
    BID_UINT128 worst = DecOps::fromint(0);
    for (UW i = 0; i < m; i++)
        for (UW j = 0; j < n; j++) {
            BID_UINT128 s = DecOps::fromint(0);
            for (UW l = 0; l < m; l++)
                s = DecOps::add(s, DecOps::mul(DecOps::mul(u[i * m + l], w[l * n + l]), v[j * n + l]));
            worst = matalg::rmax<DecOps>(worst, DecOps::mag(DecOps::sub(s, a[i * n + j])));
        }
    EXPECT_TRUE(DecOps::rless(worst, DecOps::text("1E-30")));
}

}  // namespace
