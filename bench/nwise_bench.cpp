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

void BM_NwiseMax64Float(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"bench_nw←(?1000000⍴1000000)÷7")) state.SkipWithError("no data");
    for (auto _ : state)
        if (runsession(U"bench_nz←64⌈/bench_nw")) state.SkipWithError("the line failed");
}
BENCHMARK(BM_NwiseMax64Float)->Unit(benchmark::kMillisecond);

// The unblocked doubling: a copy of the data, then the six passes of window 64.
void BM_PlainDoublingMax64Float(benchmark::State& state) {
    const size_t n = 1000000;
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; i++) x[i] = double(i * 7919 % 1000003) / 7;
    for (auto _ : state) {
        std::memcpy(y.data(), x.data(), n * sizeof(double));
        size_t count = n;
        for (size_t s = 1; s <= 32; s *= 2) {
            count -= s;
            for (size_t i = 0; i < count; i++) y[i] = std::max(y[i], y[i + s]);
        }
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_PlainDoublingMax64Float)->Unit(benchmark::kMillisecond);

void BM_GcdScanInt32(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"bench_gs←?1000000⍴1000000")) state.SkipWithError("no data");
    for (auto _ : state)
        if (runsession(U"bench_gz←∨\\bench_gs")) state.SkipWithError("the line failed");
}
BENCHMARK(BM_GcdScanInt32)->Unit(benchmark::kMillisecond);

void BM_PlainGcdScanInt32(benchmark::State& state) {
    const size_t n = 1000000;
    std::vector<int32_t> x(n), y(n);
    for (size_t i = 0; i < n; i++) x[i] = int32_t(i * 7919 % 1000003) + 1;
    for (auto _ : state) {
        int32_t acc = x[0];
        y[0] = acc;
        for (size_t i = 1; i < n; i++) y[i] = acc = std::gcd(acc, x[i]);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_PlainGcdScanInt32)->Unit(benchmark::kMillisecond);

}  // namespace
