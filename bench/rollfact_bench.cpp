// Monadic ! and ? on 10^7-element vectors against the plain C++ that does the
// same work: a table lookup loop, and std::mt19937_64 with
// std::uniform_int_distribution.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>
#include <random>
#include <vector>

#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "scalar/rollfact.h"
#include "structural/match.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW N = 10000000;

void workspace() {
    static bool done = false;
    if (done) return;
    done = true;
    scan_init();
    benchworkspace(uint64_t(512) << 20);
}

// Run a monadic handler on the kept argument and drop its result.
void run(const ProtectedLocal* arg, void (*fn)()) {
    pcount(P(arg->pocket))++;
    reg(REG_RIGHT).pocket = arg->pocket;
    fn();
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
}

const std::vector<int8_t>& upto12() {
    static std::vector<int8_t> v = [] {
        std::vector<int8_t> d(N);
        std::mt19937 g(5);
        for (auto& x : d) x = int8_t(g() % 13);
        return d;
    }();
    return v;
}

void BM_FactorialInt8UpTo12(benchmark::State& state) {
    workspace();
    static ProtectedLocal* arg = [] {
        W* p = getarray(ET_INT8, 1, N);
        std::copy(upto12().begin(), upto12().end(), static_cast<int8_t*>(pdata(p)));
        return keep(p);
    }();
    for (auto _ : state) run(arg, factorialfn);
}
BENCHMARK(BM_FactorialInt8UpTo12)->Unit(benchmark::kMillisecond);

void BM_PlainFactorialTableInt8(benchmark::State& state) {
    static const int32_t table[13] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};
    const auto& v = upto12();
    std::vector<int32_t> z(N);   // made once, as the workspace reuses its heap
    for (auto _ : state) {
        for (UW i = 0; i < N; i++) z[i] = table[v[i]];
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainFactorialTableInt8)->Unit(benchmark::kMillisecond);

void BM_RollThousand(benchmark::State& state) {
    workspace();
    static ProtectedLocal* arg = [] {
        W* p = getarray(ET_INT16, 1, N);
        std::fill_n(static_cast<int16_t*>(pdata(p)), N, int16_t(1000));
        return keep(p);
    }();
    for (auto _ : state) run(arg, rollfn);
}
BENCHMARK(BM_RollThousand)->Unit(benchmark::kMillisecond);

void BM_StdMt19937UniformThousand(benchmark::State& state) {
    std::mt19937_64 g(42);
    std::vector<int16_t> z(N);
    for (auto _ : state) {
        std::uniform_int_distribution<int> d(1, 1000);
        for (UW i = 0; i < N; i++) z[i] = int16_t(d(g));
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_StdMt19937UniformThousand)->Unit(benchmark::kMillisecond);

}  // namespace
