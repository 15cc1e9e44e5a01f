// Classes at run time against plain calls in the same run: a member function
// called on an instance (found through its parts, run under its class's
// view), a property read through its niladic get function, ⎕NEW of a class
// whose niladic constructor runs, and the same functions called plainly,
// each under each over 10^4 items.  Figures are per call.
#include "runapl.h"

#include "../tests/unit/handclass.h"
#include "classes/oo_lookup.h"
#include "exec/defn.h"
#include "state/spacefns.h"

namespace {

constexpr double CALLS = 10000;

// Class K with the instance method Add and a niladic constructor, an
// instance i of it, and the same function as Add in the root.
void classes() {
    static bool done = false;
    if (done) return;
    done = true;
    aplworkspace();
    defn_init();
    spacefns_init();
    oo_init();
    ooctors_init();
    bool ok = handclass(u"K") == 0 &&
              handmethod(u"K", U"'r←Add x' 'r←x+1'", u"Add", FA_PUBLIC | FA_INSTANCE, true) == 0 &&
              handmethod(u"K", U"'Make' 'n←0'", u"Make", FA_PUBLIC | FA_CTOR, true) == 0 &&
              handmethod(u"K", U"'r←GetX' 'r←1'", u"GetX", FA_PUBLIC | FA_INSTANCE | FA_PROPGET) == 0 &&
              runsession(U"⎕FX 'r←Add x' 'r←x+1'") == 0 && runsession(U"⎕FX 'r←GetX' 'r←1'") == 0;
    handprop(u"K", u"X", u"GetX", nullptr, PA_SIMPLE, SYMK_PUBLIC);
    ooctorlist(rootspace(u"K"));
    if (!ok || runsession(U"i←⎕NEW K")) std::abort();
}

void BM_ClassMethodCall(benchmark::State& state) {
    classes();
    runeach(state, U"{i.Add ⍵}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassMethodCall)->Unit(benchmark::kMillisecond);

void BM_ClassNew(benchmark::State& state) {
    classes();
    runeach(state, U"{⎕NEW K}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassNew)->Unit(benchmark::kMillisecond);

void BM_ClassPropertyGet(benchmark::State& state) {
    classes();
    runeach(state, U"{i.X}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassPropertyGet)->Unit(benchmark::kMillisecond);

void BM_PlainNiladicCall(benchmark::State& state) {
    classes();
    runeach(state, U"{GetX}¨⍳10000", CALLS);
}
BENCHMARK(BM_PlainNiladicCall)->Unit(benchmark::kMillisecond);

void BM_PlainFunctionCall(benchmark::State& state) {
    classes();
    runeach(state, U"{Add ⍵}¨⍳10000", CALLS);
}
BENCHMARK(BM_PlainFunctionCall)->Unit(benchmark::kMillisecond);

}  // namespace
