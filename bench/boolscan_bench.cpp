// Scans and boolean word kernels on long vectors, each against a plain C++
// loop over the same data into a buffer made once.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <vector>

#include "exec/parse.h"
#include "memory/memory.h"
#include "operators/op.h"
#include "operators/reduce.h"
#include "operators/scan.h"
#include "scalar/dispatch.h"
#include "scalar/scalfast.h"

namespace {

constexpr UW N = 10000000;

template <class T, class F>
ProtectedLocal* vec(uint32_t t, UW n, F f) {
    W* p = getarray(t, 1, n);
    T* d = static_cast<T*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = f(i);
    return keep(p);
}

ProtectedLocal* bits(UW n, uint64_t seed) {
    W* p = getarray(ET_BOOL, 1, n);
    uint64_t* d = static_cast<uint64_t*>(pdata(p));
    for (UW i = 0; i < (n + 63) / 64; i++) d[i] = seed = seed * 6364136223846793005u + 1442695040888963407u;
    return keep(p);
}

// The derived function + with operator word op (66 scan, 65 reduce first), kept for the run.
ProtectedLocal* plusderived(W op) {
    W* d = mkderived(op);
    d[DR_LEFT] = 2;
    return keep(d);
}

// +\ of 10^7 int32 (values 0 to 199: the sums stay in int32).
void BM_PlusScanInt32(benchmark::State& state) {
    scalarworkspace();
    static ProtectedLocal* x = vec<int32_t>(ET_INT32, N, [](UW i) { return int32_t(i * 7 % 200); });
    static ProtectedLocal* fn = plusderived(66);
    for (auto _ : state) {
        fnreg() = argref(fn);
        reg(REG_RIGHT).pocket = argref(x);
        opscan(0, 66, -1);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_PlusScanInt32)->Unit(benchmark::kMillisecond);

void BM_PlusScanLoop(benchmark::State& state) {
    std::vector<int32_t> x(N), z(N);
    for (UW i = 0; i < N; i++) x[i] = int32_t(i * 7 % 200);
    for (auto _ : state) {
        int32_t acc = 0;
        for (UW i = 0; i < N; i++) z[i] = acc += x[i];
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlusScanLoop)->Unit(benchmark::kMillisecond);

// B∧C of two 10^7-element boolean vectors through the scalar driver.
void BM_BoolAnd(benchmark::State& state) {
    scalarworkspace();
    static ProtectedLocal* b = bits(N, 1);
    static ProtectedLocal* c = bits(N, 2);
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(b);
        reg(REG_RIGHT).pocket = argref(c);
        scalardyadic(16);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        clearargregs();
    }
}
BENCHMARK(BM_BoolAnd)->Unit(benchmark::kMicrosecond);

void BM_BoolAndLoop(benchmark::State& state) {
    UW k = (N + 63) / 64;
    std::vector<uint64_t> b(k), c(k), z(k);
    for (UW i = 0; i < k; i++) b[i] = i * 0x9E3779B97F4A7C15u, c[i] = ~b[i] >> 3;
    for (auto _ : state) {
        for (UW i = 0; i < k; i++) z[i] = b[i] & c[i];
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoolAndLoop)->Unit(benchmark::kMicrosecond);

// +⌿ of a 10^4×10^3 boolean matrix (byte counters along the first axis).
void BM_BoolSumFirstAxis(benchmark::State& state) {
    scalarworkspace();
    static ProtectedLocal* m = [] {
        W* p = getmatrix(ET_BOOL, 10000, 1000);
        uint64_t seed = 3, *d = static_cast<uint64_t*>(pdata(p));
        for (UW i = 0; i < (10000000 + 63) / 64; i++) d[i] = seed = seed * 6364136223846793005u + 1;
        return keep(p);
    }();
    static ProtectedLocal* fn = plusderived(65);
    for (auto _ : state) {
        fnreg() = argref(fn);
        reg(REG_RIGHT).pocket = argref(m);
        opreduce(65, -1);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_BoolSumFirstAxis)->Unit(benchmark::kMicrosecond);

void BM_BoolSumFirstAxisLoop(benchmark::State& state) {
    std::vector<uint8_t> m(10000000 / 8);
    for (UW i = 0; i < m.size(); i++) m[i] = uint8_t(i * 37 + (i >> 7));
    std::vector<int16_t> z(1000);
    for (auto _ : state) {
        std::fill(z.begin(), z.end(), 0);
        for (UW r = 0; r < 10000; r++)
            for (UW j = 0; j < 1000; j++) z[j] += m[(r * 1000 + j) / 8] >> (7 - j % 8) & 1;
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoolSumFirstAxisLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
