// Green-thread switches with a time slice of 0: two threads running the same
// :For loop switch at every line.  Figures per switch, against the loop in
// one thread (per line, no switch) and a plain C++ switch between two
// contexts (swapcontext) measured in the same run.
#include <ucontext.h>

#include "runapl.h"

#include "exec/defn.h"
#include "state/callfn.h"
#include "state/thread.h"

namespace {

constexpr int LINES = 20000;   // lines each thread runs per iteration

void threadworkspace() {
    aplworkspace();
    defn_init();
    callfn_init();
    thr_hooks();
    thr_setslice(0);
    if (runsession(U"⎕FX 'spin n;i' ':For i :In ⍳n÷2' ':EndFor' 'done+←1'") ||
        runsession(U"⎕FX 'both n' 'done←0' 'spin&n' 'spin n' ':While done<2' ':EndWhile'"))
        std::abort();
}

void BM_ThreadSwitch(benchmark::State& state) {
    threadworkspace();
    uint64_t first = thr_switchcount();
    for (auto _ : state)
        if (runsession(U"both 20000")) state.SkipWithError("the line failed");
    state.counters["ns_per_switch"] = benchmark::Counter(double(thr_switchcount() - first),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreadSwitch)->Unit(benchmark::kMillisecond);

// The same loop in the one thread: what a line costs without switching.
void BM_ThreadLoopAlone(benchmark::State& state) {
    threadworkspace();
    for (auto _ : state)
        if (runsession(U"spin 20000")) state.SkipWithError("the line failed");
    percall(state, LINES);
}
BENCHMARK(BM_ThreadLoopAlone)->Unit(benchmark::kMillisecond);

// Two contexts handing control to each other.
ucontext_t maincontext, othercontext;
void otherside() {
    for (;;) swapcontext(&othercontext, &maincontext);
}

void BM_PlainContextSwitch(benchmark::State& state) {
    static char stack[64 * 1024];
    getcontext(&othercontext);
    othercontext.uc_stack.ss_sp = stack;
    othercontext.uc_stack.ss_size = sizeof stack;
    othercontext.uc_link = nullptr;
    makecontext(&othercontext, otherside, 0);
    for (auto _ : state)
        for (int i = 0; i < LINES; i++) swapcontext(&maincontext, &othercontext);
    percall(state, 2.0 * LINES);
}
BENCHMARK(BM_PlainContextSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
