// Compiled code against the token executor (and plain C++: BM_PlainFib25 and
// BM_PlainForLoop of the same program): fib 25 as a dfn that calls itself
// twice, a traditional function's :For loop over ⍳1000000 adding the loop
// variable into a local, and fib 25 as a traditional function that calls
// itself by its name (compiled with its header bound by name).  The compiled forms
// are made by the automatic compile mode (dfns as they are made, functions
// as they are fixed); the token forms run with it off.  Figures per call or
// per iteration.
#include "runapl.h"

#include "exec/bcformat.h"
#include "exec/defn.h"

namespace {

constexpr double FIBCALLS = 242785;   // calls of fib 25, the first included
constexpr double ITERATIONS = 1000000;

// The automatic compile mode for the time of one benchmark.
struct Mode {
    explicit Mode(int m) { bcmode = m; }
    ~Mode() { bcmode = 0; }
};

void fib(benchmark::State& state, int mode) {
    Mode m(mode);
    runeach(state, U"{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}25", FIBCALLS);
}
BENCHMARK_CAPTURE(fib, compiled, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fib, tokens, 0)->Unit(benchmark::kMillisecond);

// Each form under its own name: the definition made once, called each iteration.
void forloop(benchmark::State& state, int mode, const char32_t* fx, const char32_t* call, double per = ITERATIONS) {
    Mode m(mode);
    aplworkspace();
    defn_init();
    runafter(state, fx, call);
    percall(state, per);
}
BENCHMARK_CAPTURE(forloop, compiled, 5, U"⎕FX 'r←bcfor n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'",
                  U"r←bcfor 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forloop, tokens, 0, U"⎕FX 'r←tkfor n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'",
                  U"r←tkfor 1000000")
    ->Unit(benchmark::kMillisecond);

// The same loop storing the loop variable into a local vector by index
// (stored in place, compiled and uncompiled).
BENCHMARK_CAPTURE(forloop, indexcompiled, 5,
                  U"⎕FX 'r←bcix n;i' 'r←n⍴0' ':For i :In ⍳n' 'r[i]←i' ':EndFor'", U"r←bcix 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forloop, indextokens, 0,
                  U"⎕FX 'r←tkix n;i' 'r←n⍴0' ':For i :In ⍳n' 'r[i]←i' ':EndFor'", U"r←tkix 1000000")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(forloop, tradfibcompiled, 5, U"⎕FX 'r←bcfib n' 'r←n' '→(n<2)/0' 'r←(bcfib n-1)+bcfib n-2'",
                  U"r←bcfib 25", FIBCALLS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forloop, tradfibtokens, 0, U"⎕FX 'r←tkfib n' 'r←n' '→(n<2)/0' 'r←(tkfib n-1)+tkfib n-2'",
                  U"r←tkfib 25", FIBCALLS)
    ->Unit(benchmark::kMillisecond);

}  // namespace
