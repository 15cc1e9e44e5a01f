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

void BM_PlusTimesFloat300(benchmark::State& state) {
    workspace();
    static ProtectedLocal* a = matrix(1);
    static ProtectedLocal* b = matrix(2);
    W* d = mkderived(CODE_DOT);
    d[DR_LEFT] = 2;
    d[DR_RIGHT] = 4;
    static ProtectedLocal* fn = keep(d);
    for (auto _ : state) {
        fnreg() = argref(fn);
        reg(REG_LEFT).pocket = argref(a);
        reg(REG_RIGHT).pocket = argref(b);
        prodop(0, CODE_DOT);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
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

}  // namespace
