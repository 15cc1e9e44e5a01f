// Power with small and neighbouring integer exponents as the session runs
// it, against plain C++ loops over the same data in the same run: x*2 on
// 10^6 float64 against a loop of x*x, and 1.0001*⍳10^6 (each power one step
// from the last) against a loop of std::pow; the decimal logarithm and
// exponential against std::log and std::exp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "runapl.h"

namespace {

constexpr int N = 1000000;

void BM_PowerSquare(benchmark::State& state) {
    runafter(state, U"X←0.5+?1000000⍴0", U"Z←X*2");
}
BENCHMARK(BM_PowerSquare)->Unit(benchmark::kMillisecond);

void BM_PlainSquare(benchmark::State& state) {
    std::vector<double> x(N), z(N);
    for (int i = 0; i < N; i++) x[i] = 0.5 + (i % 1000) / 1000.0;
    for (auto _ : state) {
        for (int i = 0; i < N; i++) z[i] = x[i] * x[i];
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainSquare)->Unit(benchmark::kMillisecond);

void BM_PowerRun(benchmark::State& state) { runafter(state, U"I←⍳1000000", U"Z←1.0001*I"); }
BENCHMARK(BM_PowerRun)->Unit(benchmark::kMillisecond);

void BM_PlainPowLoop(benchmark::State& state) {
    std::vector<double> z(N);
    for (auto _ : state) {
        for (int i = 0; i < N; i++) z[i] = std::pow(1.0001, double(i + 1));
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainPowLoop)->Unit(benchmark::kMillisecond);

// The decimal logarithm and exponential (CORDIC on 128-bit fixed point for
// arguments from 0.5 to 1.5), per element, against std::log and std::exp on
// doubles.  ⎕FR is 1287 only for the line, so that other benchmarks keep 645.
constexpr int DN = 10000;
const char32_t* DECSETUP = U"⎕FR←1287 ⋄ X←0.5+(⍳10000)÷10000 ⋄ ⎕FR←645";

void BM_DecimalLog(benchmark::State& state) { runafter(state, DECSETUP, U"⎕FR←1287 ⋄ Z←⍟X ⋄ ⎕FR←645"); }
BENCHMARK(BM_DecimalLog)->Unit(benchmark::kMicrosecond);

void BM_DecimalExp(benchmark::State& state) { runafter(state, DECSETUP, U"⎕FR←1287 ⋄ Z←*X ⋄ ⎕FR←645"); }
BENCHMARK(BM_DecimalExp)->Unit(benchmark::kMicrosecond);

template <class F>
void plainloop(benchmark::State& state, F f) {
    std::vector<double> x(DN), z(DN);
    for (int i = 0; i < DN; i++) x[i] = 0.5 + (i + 1) / double(DN);
    for (auto _ : state) {
        for (int i = 0; i < DN; i++) z[i] = f(x[i]);
        benchmark::DoNotOptimize(z.data());
    }
}
void BM_PlainLogLoop(benchmark::State& state) { plainloop(state, [](double v) { return std::log(v); }); }
BENCHMARK(BM_PlainLogLoop)->Unit(benchmark::kMicrosecond);
void BM_PlainExpLoop(benchmark::State& state) { plainloop(state, [](double v) { return std::exp(v); }); }
BENCHMARK(BM_PlainExpLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
