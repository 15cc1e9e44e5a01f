// P+.×Q on two 300×300 float64 matrices through the operator entry against a
// plain i-k-j triple loop over the same data (built with -O3 for the AVX2
// processor this runs on, result preallocated).
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>
#include <vector>

#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/op.h"
#include "operators/prod.h"
#include "scalar/dispatch.h"

namespace {

#define PLAIN __attribute__((optimize("O3"), target("avx2"), noinline))

constexpr UW SIDE = 300;

void workspace() {
    benchworkspace(uint64_t(1) << 30);
    static const bool kernels = (scalar_tablesinit(), true);
    (void)kernels;
}

double elem(UW i, int salt) { return double((i * 7919 + UW(salt)) % 1000) / 8.0 - 60; }

ProtectedLocal* matrix(int salt) {
    W* p = getarray(ET_FLOAT, 2, SIDE * SIDE);
    pshape(p)[0] = pshape(p)[1] = SIDE;
    double* d = static_cast<double*>(pdata(p));
    for (UW i = 0; i < SIDE * SIDE; i++) d[i] = elem(i, salt);
    return keep(p);
}

// ⍺ f.g ⍵ on the two matrices through the operator entry.
void timeproduct(benchmark::State& state, W f, W g) {
    workspace();
    static ProtectedLocal* a = matrix(1);
    static ProtectedLocal* b = matrix(2);
    W* d = mkderived(CODE_DOT);
    d[DR_LEFT] = f;
    d[DR_RIGHT] = g;
    ProtectedLocal* fn = keep(d);
    for (auto _ : state) {
        fnreg() = argref(fn);
        reg(REG_LEFT).pocket = argref(a);
        reg(REG_RIGHT).pocket = argref(b);
        prodop(0, CODE_DOT);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

void BM_PlusTimesFloat300(benchmark::State& state) { timeproduct(state, 2, 4); }
BENCHMARK(BM_PlusTimesFloat300)->Unit(benchmark::kMillisecond);

PLAIN void ikj(const double* a, const double* b, double* z, UW n) {
    for (UW i = 0; i < n; i++)
        for (UW k = 0; k < n; k++) {
            double x = a[i * n + k];
            for (UW j = 0; j < n; j++) z[i * n + j] += x * b[k * n + j];
        }
}

void BM_PlainIkjFloat300(benchmark::State& state) {
    std::vector<double> a(SIDE * SIDE), b(SIDE * SIDE), z(SIDE * SIDE);
    for (UW i = 0; i < SIDE * SIDE; i++) a[i] = elem(i, 1), b[i] = elem(i, 2);
    for (auto _ : state) {
        std::fill(z.begin(), z.end(), 0.0);
        ikj(a.data(), b.data(), z.data(), SIDE);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainIkjFloat300)->Unit(benchmark::kMillisecond);

// P⌈.+Q on the same float64 matrices through the inner-product core: per row
// of P one whole-array + against Q and one ⌈ reduction along its first axis.
void BM_MaxPlusFloat300(benchmark::State& state) { timeproduct(state, 6, 2); }
BENCHMARK(BM_MaxPlusFloat300)->Unit(benchmark::kMillisecond);

// The same max-plus product as an i-k-j loop: row k of Q against a[i;k],
// the running maxima in the result row (its first row copied in).
PLAIN void ikjmaxplus(const double* a, const double* b, double* z, UW n) {
    for (UW i = 0; i < n; i++) {
        for (UW j = 0; j < n; j++) z[i * n + j] = a[i * n] + b[j];
        for (UW k = 1; k < n; k++) {
            double x = a[i * n + k];
            for (UW j = 0; j < n; j++) {
                double v = x + b[k * n + j];
                z[i * n + j] = v > z[i * n + j] ? v : z[i * n + j];
            }
        }
    }
}

void BM_PlainIkjMaxPlusFloat300(benchmark::State& state) {
    std::vector<double> a(SIDE * SIDE), b(SIDE * SIDE), z(SIDE * SIDE);
    for (UW i = 0; i < SIDE * SIDE; i++) a[i] = elem(i, 1), b[i] = elem(i, 2);
    for (auto _ : state) {
        ikjmaxplus(a.data(), b.data(), z.data(), SIDE);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainIkjMaxPlusFloat300)->Unit(benchmark::kMillisecond);

}  // namespace
