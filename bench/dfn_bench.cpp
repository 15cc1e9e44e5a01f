// Dfn calls through the executor: a doubly recursive dfn (fib 25, 242785
// calls) and a tail-recursive one (10^6 calls in one frame), against the same
// recursions in plain C++.  Figures are per call.
#include <benchmark/benchmark.h>

#include "exec/apply.h"
#include "exec/dfns.h"
#include "exec/options.h"
#include "exec/parse.h"
#include "exec/startup.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "sysfns/quadvar.h"
#include "../tests/unit/runline.h"

namespace {

void workspace() {
    static bool done = false;
    if (done) return;
    done = true;
    MAXWS = uint64_t(64) << 20;
    wsobtain();
    sysvarinit();
    wsfresh();
    apply_init();
    si_init();
    dfn_init();
    execdisplay = nullptr;
    aplstarted = true;
}

constexpr int FIBN = 25;
constexpr double FIBCALLS = 242785;   // calls of fib 25, the first included
constexpr double TAILCALLS = 1000001;

void BM_DfnFib25(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        uint32_t e = runsession(U"{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}25");
        if (e) state.SkipWithError("the line failed");
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(FIBCALLS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DfnFib25)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] int fib(int n) {
    benchmark::DoNotOptimize(n);
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

void BM_PlainFib25(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fib(FIBN));
    state.counters["ns_per_call"] =
        benchmark::Counter(FIBCALLS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainFib25)->Unit(benchmark::kMillisecond);

void BM_DfnTailCalls(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        uint32_t e = runsession(U"{⍵=0:0 ⋄ ∇⍵-1}1000000");
        if (e) state.SkipWithError("the line failed");
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(TAILCALLS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DfnTailCalls)->Unit(benchmark::kMillisecond);

// A tail call the compiler keeps as a call: the count goes through memory.
[[gnu::noinline]] int countdown(int n) {
    benchmark::DoNotOptimize(n);
    if (n == 0) return 0;
    benchmark::ClobberMemory();
    return countdown(n - 1);
}

void BM_PlainTailCalls(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(countdown(1000000));
    state.counters["ns_per_call"] =
        benchmark::Counter(TAILCALLS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainTailCalls)->Unit(benchmark::kMillisecond);

}  // namespace
