// The Event Viewer's question for every GUI event, spy_wants, while no
// viewer is open, against an empty call of the same shape in the same run.
// Figures per 1000 calls.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "guiobj/guiqueue.h"
#include "tools/spylog.h"

namespace {

constexpr int CALLS = 1000;

[[gnu::noinline]] int emptycall(int32_t n, int32_t event, int kind) {
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(event);
    benchmark::DoNotOptimize(kind);
    return 0;
}

void BM_SpyWantsClosed(benchmark::State& state) {
    spy_setwindow(nullptr);
    for (auto _ : state)
        for (int32_t i = 0; i < CALLS; i++) benchmark::DoNotOptimize(spy_wants(i, i & 511, 6));
}
BENCHMARK(BM_SpyWantsClosed);

void BM_SpyEmptyCall(benchmark::State& state) {
    for (auto _ : state)
        for (int32_t i = 0; i < CALLS; i++) benchmark::DoNotOptimize(emptycall(i, i & 511, 6));
}
BENCHMARK(BM_SpyEmptyCall);

}  // namespace
