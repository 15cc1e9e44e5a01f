// Operators whose operand is a dfn, through the executor: the power operator
// applying {⍵+1} 10^6 times, and each applying it to 10^6 items, against a
// plain C++ loop of 10^6 additions into a volatile; each applying it to 10^5
// three-item vectors, against the dfn called on a scalar (ten calls a line)
// and a plain loop making each item's sum vector.  Figures are per operand
// call.
#include <vector>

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

constexpr double SMALLITEMS = 100000;

void BM_EachDfnSmallVectors(benchmark::State& state) {
    runafter(state, U"bench_small←{⍵,⍵,⍵}¨⍳100000", U"bench_z←{⍵+1}¨bench_small");
    percall(state, SMALLITEMS);
}
BENCHMARK(BM_EachDfnSmallVectors)->Unit(benchmark::kMillisecond);

void BM_DfnCallsOnScalar(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"inc←{⍵+1}")) state.SkipWithError("no dfn");
    runeach(state, U"inc inc inc inc inc inc inc inc inc inc 5", 10);
}
BENCHMARK(BM_DfnCallsOnScalar)->Unit(benchmark::kMicrosecond);

// Each item's sum vector made anew, as the interpreter makes each result.
void BM_PlainSmallVectorAdds(benchmark::State& state) {
    std::vector<std::vector<int32_t>> items(size_t(SMALLITEMS), std::vector<int32_t>(3));
    for (size_t i = 0; i < items.size(); i++) items[i] = {int32_t(i + 1), int32_t(i + 1), int32_t(i + 1)};
    for (auto _ : state) {
        std::vector<std::vector<int32_t>> z(items.size());
        for (size_t i = 0; i < items.size(); i++) {
            z[i].resize(3);
            for (int k = 0; k < 3; k++) z[i][k] = items[i][k] + 1;
        }
        benchmark::DoNotOptimize(z.data());
    }
    percall(state, SMALLITEMS);
}
BENCHMARK(BM_PlainSmallVectorAdds)->Unit(benchmark::kMillisecond);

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
