// The performance monitor's cost: 2+3 run 10^4 times, once per item
// of each (a dfn around it), with the monitor off and on;
// and I-beam 20 over a workspace of about 10^6 blocks.  Figures are per
// application and per block.
#include "runapl.h"

#include <cstdio>
#include <string>

#include <unistd.h>

#include "sysfns/perfmon.h"

namespace {

constexpr double ITEMS = 10000;

void monitored(benchmark::State& state, bool on) {
    aplworkspace();
    std::string name = std::string("/tmp/") + std::to_string(getpid()) + "_perfmon_bench.csv";
    std::u16string wide(name.begin(), name.end());
    if (on) monswitch(wide.c_str());
    for (auto _ : state)
        if (runsession(U"z←{2+3}¨⍳10000")) state.SkipWithError("the line failed");
    if (on) monswitch(u"");
    std::remove(name.c_str());
    percall(state, ITEMS);
}

void BM_PlusUnmonitored(benchmark::State& state) { monitored(state, false); }
BENCHMARK(BM_PlusUnmonitored)->Unit(benchmark::kMillisecond);

void BM_PlusMonitored(benchmark::State& state) { monitored(state, true); }
BENCHMARK(BM_PlusMonitored)->Unit(benchmark::kMillisecond);

// 10^6 one-item vectors held by one nested vector, then their graph as lists.
void BM_RefGraphPerBlock(benchmark::State& state) {
    aplworkspace();
    if (runsession(U"v←,¨⍳1000000")) state.SkipWithError("the setup failed");
    for (auto _ : state)
        if (runsession(U"r←≢⊃20⌶¯3 1 ⋄ r←0")) state.SkipWithError("the line failed");
    if (runsession(U"v←0")) state.SkipWithError("the workspace did not let go");
    percall(state, 1000000);
}
BENCHMARK(BM_RefGraphPerBlock)->Unit(benchmark::kMillisecond);

}  // namespace
