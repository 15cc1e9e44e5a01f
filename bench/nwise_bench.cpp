// 64⌈/ of 10^6 float64 (the in-place doubling, blocked by 8192 bytes) against
// the same doubling in plain C++, each pass over the whole vector; and ∨\ of
// 10^6 int32 (a running accumulation through the scalar kernel) against a
// plain running greatest common divisor.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "runapl.h"

namespace {

constexpr size_t N = 1000000;

// N values in 1 … 1000003, scattered.
template <class T>
std::vector<T> scattered() {
    std::vector<T> x(N);
    for (size_t i = 0; i < N; i++) x[i] = T(i * 7919 % 1000003 + 1);
    return x;
}

void BM_NwiseMax64Float(benchmark::State& state) {
    runafter(state, U"bench_nw←(?1000000⍴1000000)÷7", U"bench_nz←64⌈/bench_nw");
}
BENCHMARK(BM_NwiseMax64Float)->Unit(benchmark::kMillisecond);

// The unblocked doubling: a copy of the data, then the six passes of window 64.
void BM_PlainDoublingMax64Float(benchmark::State& state) {
    std::vector<double> x = scattered<double>(), y(N);
    for (auto _ : state) {
        std::memcpy(y.data(), x.data(), N * sizeof(double));
        size_t count = N;
        for (size_t s = 1; s <= 32; s *= 2) {
            count -= s;
            for (size_t i = 0; i < count; i++) y[i] = std::max(y[i], y[i + s]);
        }
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_PlainDoublingMax64Float)->Unit(benchmark::kMillisecond);

void BM_GcdScanInt32(benchmark::State& state) {
    runafter(state, U"bench_gs←?1000000⍴1000000", U"bench_gz←∨\\bench_gs");
}
BENCHMARK(BM_GcdScanInt32)->Unit(benchmark::kMillisecond);

void BM_PlainGcdScanInt32(benchmark::State& state) {
    std::vector<int32_t> x = scattered<int32_t>(), y(N);
    for (auto _ : state) {
        int32_t acc = x[0];
        y[0] = acc;
        for (size_t i = 1; i < N; i++) y[i] = acc = std::gcd(acc, x[i]);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_PlainGcdScanInt32)->Unit(benchmark::kMillisecond);

}  // namespace
