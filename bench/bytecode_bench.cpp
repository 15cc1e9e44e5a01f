// Compiled code against the token executor (and plain C++: BM_PlainFib25 and
// BM_PlainForLoop of the same program): fib 25 as a dfn that calls itself
// twice, a traditional function's :For loop over ⍳1000000 adding the loop
// variable into a local, and fib 25 as a traditional function that calls
// itself by its name (compiled with its header bound by name).  The compiled forms
// are made by the automatic compile mode (dfns as they are made, functions
// as they are fixed); the token forms run with it off.  Figures per call or
// per iteration.
#include "runapl.h"

#include <cstring>
#include <string>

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
    runafter(state, fx, call);
    percall(state, per);
}
BENCHMARK_CAPTURE(forloop, compiled, 5, U"⎕FX 'r←bcfor n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'",
                  U"r←bcfor 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forloop, tokens, 0, U"⎕FX 'r←tkfor n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'",
                  U"r←tkfor 1000000")
    ->Unit(benchmark::kMillisecond);

// Other loops over ⍳1000000 as forloop/<name>compiled and forloop/<name>tokens:
// a function r←bc<name> n (tk<name> uncompiled) of the locals i and locals,
// whose lines are first (quoted) and then the loop of body.
bool looppair(const char* name, const char32_t* locals, const char32_t* first, const char32_t* body) {
    for (int mode : {5, 0}) {
        std::u32string fn = std::u32string(mode ? U"bc" : U"tk") + std::u32string(name, name + std::strlen(name));
        std::u32string fx = U"⎕FX 'r←" + fn + U" n;i" + locals + U"' " + first + U" ':For i :In ⍳n' '" + body +
                            U"' ':EndFor'";
        std::u32string call = U"r←" + fn + U" 1000000";
        std::string title = std::string("forloop/") + name + (mode ? "compiled" : "tokens");
        benchmark::RegisterBenchmark(title.c_str(), [=](benchmark::State& state) {
            forloop(state, mode, fx.c_str(), call.c_str());
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}
// Storing the loop variable into a local vector by index (stored in place,
// compiled and uncompiled); reducing a small matrix along an axis (a
// constant of the code compiled, the bracket bound each iteration from the
// tokens).
const bool loops = looppair("index", U"", U"'r←n⍴0'", U"r[i]←i") && looppair("axis", U";m", U"'m←2 3⍴⍳6'", U"r←+/[1]m");

BENCHMARK_CAPTURE(forloop, tradfibcompiled, 5, U"⎕FX 'r←bcfib n' 'r←n' '→(n<2)/0' 'r←(bcfib n-1)+bcfib n-2'",
                  U"r←bcfib 25", FIBCALLS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forloop, tradfibtokens, 0, U"⎕FX 'r←tkfib n' 'r←n' '→(n<2)/0' 'r←(tkfib n-1)+tkfib n-2'",
                  U"r←tkfib 25", FIBCALLS)
    ->Unit(benchmark::kMillisecond);

}  // namespace
