// Reductions through the operator entry against plain C++ loops over the same
// data (the loops built with -O3 for the AVX2 processor this runs on): +/ of
// int32, ⌈/ of float64, +/ and ∧/ of booleans, and +⌿ of an int32 matrix
// through the reduction core.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>
#include <cstring>

#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/nans.h"
#include "operators/op.h"
#include "operators/reduce.h"
#include "scalar/dispatch.h"
#include "structural/match.h"

namespace {

#define PLAIN __attribute__((optimize("O3"), target("avx2,popcnt"), noinline))

void workspace() {
    benchworkspace(uint64_t(2) << 30);
    static const bool kernels = (scalar_tablesinit(), scan_init(), reducefast_init(), true);
    (void)kernels;
}

// An array of the shape given, element i = f(i), held for the whole run.
template <class T, class F>
ProtectedLocal* arr(uint32_t t, uint32_t rank, const UW* shape, UW n, F f) {
    W* p = getarray(t, rank, n);
    for (uint32_t i = 0; i < rank; i++) pshape(p)[i] = shape[i];
    T* d = static_cast<T*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = f(i);
    return keep(p);
}
template <class T, class F>
ProtectedLocal* vec(uint32_t t, UW n, F f) {
    return arr<T>(t, 1, &n, n, f);
}

// A boolean vector of n bits, all ones (∧/ has to read every word).
ProtectedLocal* ones(UW n) {
    W* p = getarray(ET_BOOL, 1, n);
    pshape(p)[0] = n;
    std::memset(pdata(p), 0xFF, (n + 7) / 8);
    return keep(p);
}

// The derived function f/ (token 64) or f⌿ (65), held for the whole run.
ProtectedLocal* derived(W f, W token) {
    W* d = mkderived(token);
    d[DR_LEFT] = f;
    return keep(d);
}

void reduce(const ProtectedLocal* fn, const ProtectedLocal* w) {
    fnreg() = argref(fn);
    reg(REG_RIGHT).pocket = argref(w);
    opreduce(P(fn->pocket)[DR_OP], -1);
    benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
}

constexpr UW N7 = 10000000, N8 = 100000000, SIDE = 1000;

// The arguments, made on first use and held for the whole run.
ProtectedLocal* int32s() {
    static ProtectedLocal* w = vec<int32_t>(ET_INT32, N7, [](UW i) { return int32_t(i * 7919 % 1000000); });
    return w;
}
ProtectedLocal* floats() {
    static ProtectedLocal* w =
        vec<double>(ET_FLOAT, N7, [](UW i) { return double(i * 7919 % 1000003) / 7.0 - 50000; });
    return w;
}
ProtectedLocal* bits() {
    static ProtectedLocal* w = ones(N8);
    return w;
}
ProtectedLocal* matrix() {
    static const UW square[2] = {SIDE, SIDE};
    static ProtectedLocal* w = arr<int32_t>(ET_INT32, 2, square, SIDE * SIDE, [](UW i) { return int32_t(i % 1000); });
    return w;
}
template <class T>
const T* dataof(ProtectedLocal* p) { return static_cast<const T*>(pdata(P(p->pocket))); }

// f/ (token 64) or f⌿ (65) of the argument, each iteration.
void timereduce(benchmark::State& state, ProtectedLocal* (*arg)(), W f, W token) {
    workspace();
    ProtectedLocal* w = arg();
    ProtectedLocal* fn = derived(f, token);
    for (auto _ : state) reduce(fn, w);
    protdrop(fn);
}

void BM_SumInt32(benchmark::State& state) { timereduce(state, int32s, 2, 64); }
BENCHMARK(BM_SumInt32)->Unit(benchmark::kMillisecond);

PLAIN int64_t plainsum(const int32_t* x, UW n) {
    int64_t s = 0;
    for (UW i = 0; i < n; i++) s += x[i];
    return s;
}
void BM_PlainSumInt32(benchmark::State& state) {
    workspace();
    for (auto _ : state) benchmark::DoNotOptimize(plainsum(dataof<int32_t>(int32s()), N7));
}
BENCHMARK(BM_PlainSumInt32)->Unit(benchmark::kMillisecond);

void BM_MaxFloat64(benchmark::State& state) { timereduce(state, floats, 6, 64); }
BENCHMARK(BM_MaxFloat64)->Unit(benchmark::kMillisecond);

PLAIN double plainmax(const double* x, UW n) {
    double m = x[0];
    for (UW i = 1; i < n; i++) m = x[i] > m ? x[i] : m;
    return m;
}
void BM_PlainMaxFloat64(benchmark::State& state) {
    workspace();
    for (auto _ : state) benchmark::DoNotOptimize(plainmax(dataof<double>(floats()), N7));
}
BENCHMARK(BM_PlainMaxFloat64)->Unit(benchmark::kMillisecond);

void BM_SumBool(benchmark::State& state) { timereduce(state, bits, 2, 64); }
BENCHMARK(BM_SumBool)->Unit(benchmark::kMillisecond);

PLAIN uint64_t plainpopcount(const uint64_t* x, UW words) {
    uint64_t c = 0;
    for (UW i = 0; i < words; i++) c += uint64_t(__builtin_popcountll(x[i]));
    return c;
}
void BM_PlainPopcount(benchmark::State& state) {
    workspace();
    for (auto _ : state) benchmark::DoNotOptimize(plainpopcount(dataof<uint64_t>(bits()), N8 / 64));
}
BENCHMARK(BM_PlainPopcount)->Unit(benchmark::kMillisecond);

void BM_AndBool(benchmark::State& state) { timereduce(state, bits, 16, 64); }
BENCHMARK(BM_AndBool)->Unit(benchmark::kMillisecond);

PLAIN bool plainallones(const uint64_t* x, UW words) {
    uint64_t a = ~uint64_t(0);
    for (UW i = 0; i < words; i++) a &= x[i];
    return a == ~uint64_t(0);
}
void BM_PlainAndWords(benchmark::State& state) {
    workspace();
    for (auto _ : state) benchmark::DoNotOptimize(plainallones(dataof<uint64_t>(bits()), N8 / 64));
}
BENCHMARK(BM_PlainAndWords)->Unit(benchmark::kMillisecond);

// +⌿ of a 1000×1000 int32 matrix: 999 whole-array calls of the core.
void BM_ReduceCoreFirstAxisInt32(benchmark::State& state) { timereduce(state, matrix, 2, 65); }
BENCHMARK(BM_ReduceCoreFirstAxisInt32)->Unit(benchmark::kMillisecond);

PLAIN void plaincolumns(int64_t* z, const int32_t* x, UW rows, UW cols) {
    for (UW j = 0; j < cols; j++) z[j] = x[j];
    for (UW i = 1; i < rows; i++)
        for (UW j = 0; j < cols; j++) z[j] += x[i * cols + j];
}
void BM_PlainColumnSumsInt32(benchmark::State& state) {
    workspace();
    static int64_t z[SIDE];
    for (auto _ : state) {
        plaincolumns(z, dataof<int32_t>(matrix()), SIDE, SIDE);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_PlainColumnSumsInt32)->Unit(benchmark::kMillisecond);

}  // namespace
