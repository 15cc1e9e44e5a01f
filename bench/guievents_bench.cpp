// One GUI event queued by 0⎕NQ and dispatched by ⎕DQ to a callback that
// returns, against calling the same function directly with the same message
// in a loop, in the same run.  Figures per event (per call).
#include "runapl.h"

namespace {

constexpr int EVENTS = 1000;   // events (calls) per iteration

void eventworkspace() {
    aplworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    if (runsession(U"⎕FX 'r←cb m' 'r←1'") ||
        runsession(U"'M'⎕WC'Locator' ('Event' ('Select' 'cb') ('Close' 1))") ||
        runsession(U"msgs←1000⍴⊂'M' 'Select'"))
        std::abort();
}

void BM_EventNqDqCallback(benchmark::State& state) {
    eventworkspace();
    runeach(state, U"z←⎕NQ¨msgs ⋄ ⎕NQ'M' 'Close' ⋄ z←⎕DQ'M'", EVENTS);
}
BENCHMARK(BM_EventNqDqCallback)->Unit(benchmark::kMillisecond);

void BM_CallbackCalledDirectly(benchmark::State& state) {
    eventworkspace();
    runeach(state, U"z←cb¨msgs", EVENTS);
}
BENCHMARK(BM_CallbackCalledDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
