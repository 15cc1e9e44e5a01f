// Monadic scalar functions on 10^7 float64 through the primitive handlers,
// each against a plain C++ loop over the same data: − and | on an unshared
// argument (worked in place), ⌊ into a new narrowest integer array.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "benchws.h"
#include "memory/collect.h"
#include "scalar/dispatch.h"
#include "scalar/scalm.h"

namespace {

constexpr UW N = 10000000;

void workspace() {
    benchworkspace(uint64_t(512) << 20);
    if (!scaltables.b.records) scalar_tablesinit();
}

double value(UW i) { return double(i % 1000) - 499.75; }

// A float64 vector held by a protected local of its own, which the collector relocates.
ProtectedLocal* floats() {
    auto* rec = new ProtectedLocal{};
    W* p = getarray(ET_FLOAT, 1, N);
    double* d = static_cast<double*>(pdata(p));
    for (UW i = 0; i < N; i++) d[i] = value(i);
    protpush(rec, A(p));
    return rec;
}

// f on the unshared vector: the result is the argument, worked in place, and
// goes back to the protected local for the next round.
void inplace(benchmark::State& state, void (*f)()) {
    workspace();
    static ProtectedLocal* v = floats();
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = v->pocket;
        v->pocket = 0;
        f();
        v->pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        benchmark::DoNotOptimize(v->pocket);
    }
}

void BM_NegateFloat64InPlace(benchmark::State& state) { inplace(state, negatefn); }
BENCHMARK(BM_NegateFloat64InPlace)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_MagnitudeFloat64InPlace(benchmark::State& state) { inplace(state, magnitudefn); }
BENCHMARK(BM_MagnitudeFloat64InPlace)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

template <class F>
void plainloop(benchmark::State& state, F f) {
    std::vector<double> a(N);
    for (UW i = 0; i < N; i++) a[i] = value(i);
    for (auto _ : state) {
        for (UW i = 0; i < N; i++) a[i] = f(a[i]);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}

void BM_NegateFloat64Loop(benchmark::State& state) { plainloop(state, [](double x) { return -x; }); }
BENCHMARK(BM_NegateFloat64Loop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_MagnitudeFloat64Loop(benchmark::State& state) { plainloop(state, [](double x) { return std::fabs(x); }); }
BENCHMARK(BM_MagnitudeFloat64Loop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// ⌊ of values in ¯500…500: two extreme scans, then a new int16 array.
void BM_FloorFloat64(benchmark::State& state) {
    workspace();
    static ProtectedLocal* v = floats();
    for (auto _ : state) {
        pcount(P(v->pocket))++;
        reg(REG_RIGHT).pocket = v->pocket;
        floorfn();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}
BENCHMARK(BM_FloorFloat64)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// The same type decision by a min/max pass, then floor into int16.
void BM_FloorFloat64Loop(benchmark::State& state) {
    std::vector<double> a(N);
    std::vector<int16_t> z(N);
    for (UW i = 0; i < N; i++) a[i] = value(i);
    for (auto _ : state) {
        double lo = a[0], hi = a[0];
        for (UW i = 0; i < N; i++) lo = std::fmin(lo, a[i]), hi = std::fmax(hi, a[i]);
        benchmark::DoNotOptimize(lo + hi);
        for (UW i = 0; i < N; i++) z[i] = int16_t(std::floor(a[i]));
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorFloat64Loop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

}  // namespace
