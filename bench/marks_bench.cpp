// Clearing every stop, trace and monitor mark of the workspace (as a save
// does): one walk of the heap, against a plain loop over the heap's blocks
// in the same state.  10^4 functions of five lines, each with two stops, a
// trace and a monitored line, marked again before each timed clear.  Figures
// are per function.
#include "runapl.h"

#include <string>

#include "sysfns/qmarks.h"

namespace {

constexpr double FNS = 10000;

// The error of the line that made the functions, or 0.
uint32_t markedworkspace() {
    aplworkspace();
    static uint32_t made = uint32_t(-1);
    if (made != uint32_t(-1)) return made;
    made = runsession(U"names←{n←'f',⎕D[1+10 10 10 10 10⊤⍵] ⋄ n⊣⎕FX ('r←',n,' x') 'r←x' 'r←r+1' 'r←r+2' 'r←r+3' 'r←r+4'}¨⍳10000");
    return made;
}

void BM_ClearEveryMark(benchmark::State& state) {
    if (uint32_t e = markedworkspace()) state.SkipWithError(("the functions were not made: " + std::to_string(e)).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        if (runsession(U"z←{(1 3 ⎕STOP ⍵),(2 ⎕TRACE ⍵),4 ⎕MONITOR ⍵}¨names")) state.SkipWithError("marking failed");
        state.ResumeTiming();
        TsmCounts n = cleartsm();
        if (n.stop != 2 * FNS) state.SkipWithError("marks were missed");
    }
    percall(state, FNS);
}
BENCHMARK(BM_ClearEveryMark)->Unit(benchmark::kMillisecond);

void BM_PlainHeapWalkMarked(benchmark::State& state) {
    if (markedworkspace()) state.SkipWithError("the functions were not made");
    for (auto _ : state) {
        W blocks = 0;
        for (W* b = heapstart; *b; b += pwords(b)) blocks += *b < 0;
        benchmark::DoNotOptimize(blocks);
    }
    percall(state, FNS);
}
BENCHMARK(BM_PlainHeapWalkMarked)->Unit(benchmark::kMillisecond);

}  // namespace
