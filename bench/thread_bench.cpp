// Green-thread switches with a time slice of 0: two threads running the same
// :For loop switch at every line.  Figures per switch, against the loop in
// one thread (per line, no switch) and a plain C++ switch between two
// contexts (swapcontext) measured in the same run; and a ⎕TPUT/⎕TGET round
// trip between two threads.
#include <ucontext.h>

#include "runapl.h"

#include "exec/defn.h"
#include "state/callfn.h"
#include "state/thread.h"

namespace {

constexpr int LINES = 20000;   // lines each thread runs per iteration

void threadworkspace() {
    aplworkspace();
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

// A token round trip between two threads: one puts token 1 and waits for
// token 2, the other waits for 1 and puts 2.  Per round trip: two ⎕TPUT,
// two ⎕TGET that wait, and two switches.
void BM_TokenRoundTrip(benchmark::State& state) {
    threadworkspace();
    if (runsession(U"⎕FX 'ping n;i' ':For i :In ⍳n' '⎕TPUT 1' '⎕TGET 2' ':EndFor'") ||
        runsession(U"⎕FX 'pong n;i' ':For i :In ⍳n' '⎕TGET 1' '⎕TPUT 2' ':EndFor'") ||
        runsession(U"⎕FX 'rounds n;t' 't←pong&n' 'ping n' '⎕TSYNC t'"))
        std::abort();
    for (auto _ : state)
        if (runsession(U"rounds 10000")) state.SkipWithError("the line failed");
    percall(state, 10000);
}
BENCHMARK(BM_TokenRoundTrip)->Unit(benchmark::kMillisecond);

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
