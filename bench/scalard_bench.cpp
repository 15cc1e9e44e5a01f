// Dyadic scalar functions on long arrays through the primitive's general
// driver, each against a plain C++ loop over the same data into a buffer made
// once; complex × on one and on four threads.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "operators/parallel.h"
#include "scalar/dispatch.h"
#include "scalar/scalfast.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW N = 10000000;

void workspace() { scalarworkspace(); }

// A vector of n elements of type t, element i = f(i), kept in a root-held
// protected slot for the whole run.
template <class T, class F>
W vec(uint32_t t, UW n, F f) {
    W* p = getarray(t, 1, n);
    pshape(p)[0] = n;
    T* d = static_cast<T*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = f(i);
    return A(p);
}

// A complex vector whose parts are both f(i).
template <class F>
W cvec(UW n, F f) {
    W* p = getarray(ET_CMPX, 1, n);
    pshape(p)[0] = n;
    double* d = static_cast<double*>(pdata(p));
    for (UW i = 0; i < 2 * n; i++) d[i] = f(i / 2);
    return A(p);
}

// One application of code to l and r (each keeps its own reference).
void apply(int code, W l, W r) {
    pcount(P(l))++;
    pcount(P(r))++;
    reg(REG_LEFT).pocket = l;
    reg(REG_RIGHT).pocket = r;
    scalardyadic(code);
    benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    clearargregs();
}

// The timed loop of one primitive application.  Two untimed applications
// first: the first grows the workspace to hold the result (compaction and
// fresh pages, hundreds of times one application), the second runs on the
// settled heap; the plain loops likewise write into buffers made before theirs.
void run(benchmark::State& state, int code, W l, W r) {
    apply(code, l, r);
    apply(code, l, r);
    for (auto _ : state) apply(code, l, r);
}

// Held on the protected-locals chain, which the collector relocates.
W* keep(W v) {
    static ProtectedLocal held[16];
    static int k;
    protpush(&held[k], v);
    return &held[k++].pocket;
}

void BM_Int32Plus(benchmark::State& state) {
    workspace();
    static W* l = keep(vec<int32_t>(ET_INT32, N, [](UW i) { return int32_t(i % 1000); }));
    static W* r = keep(vec<int32_t>(ET_INT32, N, [](UW i) { return int32_t(i % 777); }));
    run(state, 2, *l, *r);
}
BENCHMARK(BM_Int32Plus)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Int32PlusLoop(benchmark::State& state) {
    std::vector<int32_t> a(N), b(N), z(N);
    for (UW i = 0; i < N; i++) a[i] = int32_t(i % 1000), b[i] = int32_t(i % 777);
    for (auto _ : state) {
        for (UW i = 0; i < N; i++) z[i] = a[i] + b[i];
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Int32PlusLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Float64Times(benchmark::State& state) {
    workspace();
    static W* l = keep(vec<double>(ET_FLOAT, N, [](UW i) { return 0.5 + double(i % 1000); }));
    static W* r = keep(vec<double>(ET_FLOAT, N, [](UW i) { return 1.25 + double(i % 777); }));
    run(state, 4, *l, *r);
}
BENCHMARK(BM_Float64Times)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Float64TimesLoop(benchmark::State& state) {
    std::vector<double> a(N), b(N), z(N);
    for (UW i = 0; i < N; i++) a[i] = 0.5 + double(i % 1000), b[i] = 1.25 + double(i % 777);
    for (auto _ : state) {
        for (UW i = 0; i < N; i++) z[i] = a[i] * b[i];
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Float64TimesLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Int32EqualToBits(benchmark::State& state) {
    workspace();
    static W* l = keep(vec<int32_t>(ET_INT32, N, [](UW i) { return int32_t(i % 1000); }));
    static W* r = keep(vec<int32_t>(ET_INT32, N, [](UW i) { return int32_t(i % 999); }));
    run(state, 21, *l, *r);
}
BENCHMARK(BM_Int32EqualToBits)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Int32EqualToBitsLoop(benchmark::State& state) {
    std::vector<int32_t> a(N), b(N);
    std::vector<uint8_t> z(N / 8 + 1);
    for (UW i = 0; i < N; i++) a[i] = int32_t(i % 1000), b[i] = int32_t(i % 999);
    for (auto _ : state) {
        for (UW i = 0; i < N / 8; i++) {
            unsigned byte = 0;
            for (UW k = 8 * i; k < 8 * i + 8; k++) byte = byte << 1 | (a[k] == b[k]);
            z[i] = uint8_t(byte);
        }
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Int32EqualToBitsLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Int8PlusScalar(benchmark::State& state) {
    workspace();
    static W* l = keep(vec<int8_t>(ET_INT8, N, [](UW i) { return int8_t(i % 100); }));
    static W* r = keep(A(mkint(27)));
    run(state, 2, *l, *r);
}
BENCHMARK(BM_Int8PlusScalar)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// The primitive widens int8 + int8 into int16; so does the loop.
void BM_Int8PlusScalarLoop(benchmark::State& state) {
    std::vector<int8_t> a(N);
    std::vector<int16_t> z(N);
    for (UW i = 0; i < N; i++) a[i] = int8_t(i % 100);
    volatile int8_t s = 27;
    for (auto _ : state) {
        int8_t b = s;
        for (UW i = 0; i < N; i++) z[i] = int16_t(a[i] + b);
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Int8PlusScalarLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// 10^7 int32 ⌊ a number above the type's range, and 10^7 float64 × 1: the
// driver answers with the array itself, the loops compute every element.
void BM_Int32MinBeyondRange(benchmark::State& state) {
    workspace();
    static W* l = keep(vec<int32_t>(ET_INT32, N, [](UW i) { return int32_t(i % 1000) - 70000; }));
    static W* r = keep(A(mkfloat(3e9)));
    run(state, 7, *l, *r);
}
BENCHMARK(BM_Int32MinBeyondRange)->Unit(benchmark::kNanosecond)->MinWarmUpTime(0.5);

void BM_Int32MinBeyondRangeLoop(benchmark::State& state) {
    std::vector<int32_t> a(N), z(N);
    for (UW i = 0; i < N; i++) a[i] = int32_t(i % 1000) - 70000;
    volatile double s = 3e9;
    for (auto _ : state) {
        double b = s;
        for (UW i = 0; i < N; i++) z[i] = int32_t(std::min(double(a[i]), b));
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Int32MinBeyondRangeLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_Float64TimesOne(benchmark::State& state) {
    workspace();
    static W* l = keep(vec<double>(ET_FLOAT, N, [](UW i) { return 0.5 + double(i % 1000); }));
    static W* r = keep(A(mkint(1)));
    run(state, 4, *l, *r);
}
BENCHMARK(BM_Float64TimesOne)->Unit(benchmark::kNanosecond)->MinWarmUpTime(0.5);

void BM_Float64TimesOneLoop(benchmark::State& state) {
    std::vector<double> a(N), z(N);
    for (UW i = 0; i < N; i++) a[i] = 0.5 + double(i % 1000);
    volatile double s = 1;
    for (auto _ : state) {
        double b = s;
        for (UW i = 0; i < N; i++) z[i] = a[i] * b;
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Float64TimesOneLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// Complex × of 10^6 elements in parallel chunks on 1 and 4 threads.
void BM_ComplexTimes(benchmark::State& state) {
    workspace();
    constexpr UW M = 1000000;
    static W* l = keep(cvec(M, [](UW i) { return 0.5 + double(i % 1000); }));
    static W* r = keep(cvec(M, [](UW i) { return 1.25 + double(i % 777); }));
    
    int32_t saved = par_threads;
    par_threads = int32_t(state.range(0));
    run(state, 4, *l, *r);
    par_threads = saved;
}
BENCHMARK(BM_ComplexTimes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->UseRealTime();

}  // namespace
