// Operators whose operand is a dfn, through the executor: the power operator
// applying {⍵+1} 10^6 times, and each applying it to 10^6 items, against a
// plain C++ loop of 10^6 additions into a volatile.  Figures are per operand
// call.
#include "runapl.h"

namespace {

constexpr double CALLS = 1000000;

void BM_PowerDfn(benchmark::State& state) { runeach(state, U"{⍵+1}⍣1000000⊢0", CALLS); }
BENCHMARK(BM_PowerDfn)->Unit(benchmark::kMillisecond);

void BM_EachDfn(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"bench_items←⍳1000000")) state.SkipWithError("no items");
    for (auto _ : state)
        if (runsession(U"bench_z←{⍵+1}¨bench_items")) state.SkipWithError("the line failed");
    percall(state, CALLS);
}
BENCHMARK(BM_EachDfn)->Unit(benchmark::kMillisecond);

void BM_PlainVolatileAdds(benchmark::State& state) {
    for (auto _ : state) {
        volatile int64_t v = 0;
        for (int i = 0; i < 1000000; i++) v = v + 1;
        benchmark::DoNotOptimize(v);
    }
    percall(state, CALLS);
}
BENCHMARK(BM_PlainVolatileAdds)->Unit(benchmark::kMillisecond);

}  // namespace
