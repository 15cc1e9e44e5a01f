// Dfn calls through the executor: a doubly recursive dfn (fib 25, 242785
// calls) and a tail-recursive one (10^6 calls in one frame), against the same
// recursions in plain C++; fib 25 as a traditional function, whose lines
// cost what the dfn's statements do.  Figures are per call.
#include "runapl.h"

namespace {

constexpr int FIBN = 25;
constexpr double FIBCALLS = 242785;   // calls of fib 25, the first included
constexpr double TAILCALLS = 1000001;

void BM_DfnFib25(benchmark::State& state) { runeach(state, U"{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}25", FIBCALLS); }
BENCHMARK(BM_DfnFib25)->Unit(benchmark::kMillisecond);

void BM_TradFib25(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"⎕FX 'r←tradfib n' 'r←n' '→(n<2)/0' 'r←(tradfib n-1)+tradfib n-2'"))
        state.SkipWithError("the setup failed");
    runeach(state, U"tradfib 25", FIBCALLS);
}
BENCHMARK(BM_TradFib25)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] int fib(int n) {
    benchmark::DoNotOptimize(n);
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

void BM_PlainFib25(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fib(FIBN));
    percall(state, FIBCALLS);
}
BENCHMARK(BM_PlainFib25)->Unit(benchmark::kMillisecond);

void BM_DfnTailCalls(benchmark::State& state) { runeach(state, U"{⍵=0:0 ⋄ ∇⍵-1}1000000", TAILCALLS); }
BENCHMARK(BM_DfnTailCalls)->Unit(benchmark::kMillisecond);

// The same calls, each storing into a global vector before it recurses: the
// indexed store in place, as a dfn statement whose value nothing takes.
void BM_DfnTailStores(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"A←1000000⍴0")) state.SkipWithError("the setup failed");
    runeach(state, U"{⍵=0:0 ⋄ A[⍵]←⍵ ⋄ ∇⍵-1}1000000", TAILCALLS);
}
BENCHMARK(BM_DfnTailStores)->Unit(benchmark::kMillisecond);

// A modified store A[⍵]+←⍵ in place of the store.
void BM_DfnTailModifies(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"A←1000000⍴0")) state.SkipWithError("the setup failed");
    runeach(state, U"{⍵=0:0 ⋄ A[⍵]+←⍵ ⋄ ∇⍵-1}1000000", TAILCALLS);
}
BENCHMARK(BM_DfnTailModifies)->Unit(benchmark::kMillisecond);

// A tail call the compiler keeps as a call: the count goes through memory.
[[gnu::noinline]] int countdown(int n) {
    benchmark::DoNotOptimize(n);
    if (n == 0) return 0;
    benchmark::ClobberMemory();
    return countdown(n - 1);
}

void BM_PlainTailCalls(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(countdown(1000000));
    percall(state, TAILCALLS);
}
BENCHMARK(BM_PlainTailCalls)->Unit(benchmark::kMillisecond);

}  // namespace
