// ⌹ of a 300×300 float64 matrix as the session runs it against a plain C++
// Gaussian elimination with scaled partial pivoting of the same matrix
// (inverse: the identity as right-hand side), each in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "runapl.h"

namespace {

constexpr int N = 300;

// The matrix: a linear congruential fill in 0 … 1, the same for both sides.
std::vector<double> matrix() {
    std::vector<double> m(N * N);
    uint64_t s = 12345;
    for (double& x : m) {
        s = s * 6364136223846793005u + 1442695040888963407u;
        x = double(s >> 11) / double(uint64_t(1) << 53);
    }
    return m;
}

void BM_DominoInverse300(benchmark::State& state) {
    static ProtectedLocal m;
    aplworkspace();
    if (!m.pocket) {
        std::vector<double> v = matrix();
        W* p = getarray(ET_FLOAT, 2, N * N);
        pshape(p)[0] = pshape(p)[1] = N;
        std::copy(v.begin(), v.end(), static_cast<double*>(pdata(p)));
        variable(&m, u"M", p);
    }
    for (auto _ : state)
        if (runsession(U"Z←⌹M")) state.SkipWithError("the line failed");
}
BENCHMARK(BM_DominoInverse300)->Unit(benchmark::kMillisecond);

// The plain inverse: [A | I] reduced by scaled partial pivoting and back
// substitution.
void BM_PlainInverse300(benchmark::State& state) {
    const std::vector<double> m = matrix();
    const int L = 2 * N;
    std::vector<double> a(N * L), scale(N);
    for (auto _ : state) {
        for (int i = 0; i < N; i++) {
            double s = 0;
            for (int j = 0; j < N; j++) {
                a[i * L + j] = m[i * N + j];
                a[i * L + N + j] = i == j;
                s += m[i * N + j] * m[i * N + j];
            }
            scale[i] = std::sqrt(s);
        }
        for (int j = 0; j < N; j++) {
            int piv = j;
            double f = std::fabs(a[j * L + j]) / scale[j];
            for (int k = j + 1; k < N; k++) {
                double r = std::fabs(a[k * L + j]) / scale[k];
                if (r > f) f = r, piv = k;
            }
            if (piv != j) {
                for (int c = j; c < L; c++) std::swap(a[j * L + c], a[piv * L + c]);
                std::swap(scale[j], scale[piv]);
            }
            double p = a[j * L + j];
            for (int c = j; c < L; c++) a[j * L + c] /= p;
            for (int r = j + 1; r < N; r++) {
                double x = a[r * L + j];
                if (x == 0) continue;
                for (int c = j + 1; c < L; c++) a[r * L + c] -= x * a[j * L + c];
            }
        }
        for (int f = N - 1; f >= 0; f--)
            for (int c = N; c < L; c++) {
                double x = a[f * L + c];
                if (x == 0) continue;
                for (int r = 0; r < f; r++) a[r * L + c] -= x * a[r * L + f];
            }
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_PlainInverse300)->Unit(benchmark::kMillisecond);

}  // namespace
