// Classes at run time against plain calls in the same run: a member function
// called on an instance (found through its parts, run under its class's
// view), a property read through its niladic get function, ⎕NEW of a class
// whose niladic constructor runs, a field read, a method found three base
// classes deep, a field and a method found in the instance's own class
// against the same found three base classes up, and the same functions
// called plainly, each under each over 10^4 items.  Figures are per call.  Fixing a 2000-line class script,
// figures per line; refixing a class with 10^5 instances, per instance.
// Packing that script's source, and finding its character set against a
// plain std::lower_bound and insert over the same characters, per character.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "runapl.h"

#include "../tests/unit/handclass.h"
#include "classes/oo_fix.h"
#include "classes/oo_lookup.h"
#include "classes/oo_packsrc.h"
#include "memory/squeeze.h"

namespace {

constexpr double CALLS = 10000;

// Class K with the instance method Add and a niladic constructor, an
// instance i of it, and the same function as Add in the root.
void classes() {
    static bool done = false;
    if (done) return;
    done = true;
    aplworkspace();
    bool ok = handclass(u"K") == 0 &&
              handmethod(u"K", U"'r←Add x' 'r←x+1'", u"Add", FA_PUBLIC | FA_INSTANCE, true) == 0 &&
              handmethod(u"K", U"'Make' 'n←0'", u"Make", FA_PUBLIC | FA_CTOR, true) == 0 &&
              handmethod(u"K", U"'r←GetX' 'r←1'", u"GetX", FA_PUBLIC | FA_INSTANCE | FA_PROPGET) == 0 &&
              runsession(U"⎕FX 'r←Add x' 'r←x+1'") == 0 && runsession(U"⎕FX 'r←GetX' 'r←1'") == 0;
    handprop(u"K", u"X", u"GetX", nullptr, PA_SIMPLE, SYMK_PUBLIC);
    ooctorlist(rootspace(u"K"));
    if (!ok || runsession(U"i←⎕NEW K")) std::abort();
    // fixed from scripts: a field, and a field and a method three base
    // classes up and in the instance's own class; each class on the way
    // declares a member, so that every table searched holds a name
    ok = runsession(U"⎕FIX ':Class F' ':Field Public V←1' ':EndClass'") == 0 &&
         runsession(U"⎕FIX ':Class B0' ':Field Public W←1' '∇r←Deep x' ':Access Public' 'r←x' '∇' ':EndClass'") == 0 &&
         runsession(U"⎕FIX ':Class B1:B0' ':Field Public W1←1' ':EndClass'") == 0 &&
         runsession(U"⎕FIX ':Class B2:B1' ':Field Public W2←1' ':EndClass'") == 0 &&
         runsession(U"⎕FIX ':Class B3:B2' ':Field Public W3←1' '∇r←Own x' ':Access Public' 'r←x' '∇' ':EndClass'") == 0 &&
         runsession(U"f←⎕NEW F ⋄ d←⎕NEW B3 ⋄ id←{⍵}") == 0;
    if (!ok) std::abort();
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

void BM_ClassFieldRead(benchmark::State& state) {
    classes();
    runeach(state, U"{f.V}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassFieldRead)->Unit(benchmark::kMillisecond);

void BM_ClassDeepLookup(benchmark::State& state) {
    classes();
    runeach(state, U"{d.Deep ⍵}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassDeepLookup)->Unit(benchmark::kMillisecond);

// The same method defined in the instance's own class: the difference is
// what finding it three classes up costs.
void BM_ClassOwnMethodCall(benchmark::State& state) {
    classes();
    runeach(state, U"{d.Own ⍵}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassOwnMethodCall)->Unit(benchmark::kMillisecond);

// A field of the same instance three base classes up, and one of its own class.
void BM_ClassDeepFieldRead(benchmark::State& state) {
    classes();
    runeach(state, U"{d.W}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassDeepFieldRead)->Unit(benchmark::kMillisecond);

void BM_ClassOwnFieldRead(benchmark::State& state) {
    classes();
    runeach(state, U"{d.W3}¨⍳10000", CALLS);
}
BENCHMARK(BM_ClassOwnFieldRead)->Unit(benchmark::kMillisecond);

void BM_PlainDfnCall(benchmark::State& state) {
    classes();
    runeach(state, U"{id ⍵}¨⍳10000", CALLS);
}
BENCHMARK(BM_PlainDfnCall)->Unit(benchmark::kMillisecond);

constexpr int SCRIPTLINES = 2000;

// A class script of SCRIPTLINES lines: fields, methods with their
// statements, a property block, dfns and comments.
std::vector<std::u32string> classscript() {
    std::vector<std::u32string> v{U":Class Big"};
    for (int i = 0; v.size() < size_t(SCRIPTLINES) - 1; i++) {
        std::u32string n = U"";
        for (int k = i; k || n.empty(); k /= 26) n += char32_t(U'a' + k % 26);
        const std::u32string lines[] = {
            U":Field Public F" + n + U"←" + std::u32string(1, char32_t(U'0' + i % 10)),
            U"∇r←M" + n + U" x;t",
            U":Access Public",
            U"t←x×2   ⍝ twice",
            U":If t>3",
            U"r←t",
            U":Else",
            U"r←-t",
            U":EndIf",
            U"∇",
            U":Property P" + n,
            U":Access Public",
            U"∇r←Get",
            U"r←F" + n,
            U"∇",
            U":EndProperty",
            U"d" + n + U"←{⍺+⍵}",
            U"⍝ a comment line",
        };
        for (const std::u32string& l : lines) v.push_back(l);
    }
    v.resize(SCRIPTLINES - 1);
    // the last block may be cut: end on whole statements
    while (v.back() != U"⍝ a comment line") v.pop_back();
    v.push_back(U":EndClass");
    return v;
}

// ⎕FIX of the script, each time over the class of the time before.
void BM_FixClassScript(benchmark::State& state) {
    classes();
    std::vector<std::u32string> lines = classscript();
    ProtectedLocal* text = keeplines(lines);
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = argref(text);
        Status st;
        fixscript(&st, 0, 0, FK_SCRIPT, FO_QUIET | FO_NORESULT);
        if (st.en) state.SkipWithError("the script did not fix");
    }
    state.counters["ns_per_line"] = benchmark::Counter(double(lines.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixClassScript)->Unit(benchmark::kMillisecond);

// Refixing a class with 10^5 live instances (kept in a variable), each time
// over the class of the time before: every instance is moved to the new
// class by walks of the workspace.  The baseline is one plain walk over the
// heap's blocks in the same state, so the ratio counts walks.
constexpr int LIVE = 100000;

void liveinstances() {
    static bool done = false;
    if (done) return;
    done = true;
    classes();
    if (runsession(U"⎕FIX':Class Live' ':Field Public V←1' '∇Make' ':Implements Constructor' ':Access Public' '∇' ':EndClass'") ||
        runsession(U"lives←{⎕NEW Live}¨⍳100000"))
        std::abort();
}

void BM_RefixLiveInstances(benchmark::State& state) {
    liveinstances();
    for (auto _ : state)
        if (runsession(U"⎕FIX':Class Live' ':Field Public V←2' '∇Make' ':Implements Constructor' ':Access Public' '∇' ':EndClass'"))
            state.SkipWithError("the refix failed");
    state.counters["ns_per_instance"] =
        benchmark::Counter(LIVE, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefixLiveInstances)->Unit(benchmark::kMillisecond);

void BM_PlainHeapWalk(benchmark::State& state) {
    liveinstances();
    for (auto _ : state) {
        W blocks = 0;
        for (W* b = heapstart; *b; b += pwords(b)) blocks += *b < 0;
        benchmark::DoNotOptimize(blocks);
    }
    state.counters["ns_per_instance"] =
        benchmark::Counter(LIVE, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainHeapWalk)->Unit(benchmark::kMillisecond);

// The same 10^5 instances spread over four classes of one script, all four
// refixed at once: the walks of the workspace take every pair of old and new
// class together, so the cost per instance stays that of one class (a walk
// per pair would make it grow with the pairs).  The single class's
// instances, when that benchmark ran first, go before these are made, so the
// workspace holds the same 10^5 instances for both figures.
std::u32string liveclasses(int v) {
    std::u32string s = U"2⎕FIX";
    for (char32_t c : std::u32string(U"0123"))
        s += U" ':Class Live" + std::u32string(1, c) + U"' ':Field Public V←" + std::u32string(1, char32_t(U'0' + v)) +
             U"' '∇Make' ':Implements Constructor' ':Access Public' '∇' ':EndClass'";
    return s;
}

void BM_RefixLiveInstancesFourClasses(benchmark::State& state) {
    static bool done = false;
    if (!done) {
        done = true;
        classes();
        if (runsession(U"⎕EX'lives'") || runsession(liveclasses(1).c_str()) || runsession(U"lives4←{⎕NEW¨25000⍴⍵}¨Live0 Live1 Live2 Live3"))
            std::abort();
    }
    std::u32string refix = liveclasses(2);
    for (auto _ : state)
        if (runsession(refix.c_str())) state.SkipWithError("the refix failed");
    state.counters["ns_per_instance"] =
        benchmark::Counter(LIVE, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefixLiveInstancesFourClasses)->Unit(benchmark::kMillisecond);

// ---- the packed source ---------------------------------------------------------------------------

// The 2000-line class script (arg 0), or the same with each comment line
// holding eight CJK characters none other holds (arg 1): the character set
// then fills to its 257 about a quarter of the way in and the scan stops.
// Its lines narrowed as ⎕FIX keeps them.
std::vector<std::u32string> packedscript(bool wide) {
    std::vector<std::u32string> v = classscript();
    if (!wide) return v;
    char32_t next = 0x4E00;
    for (std::u32string& l : v)
        if (l == U"⍝ a comment line") {
            l = U"⍝ ";
            for (int c = 0; c < 8; c++) l += next++;
        }
    return v;
}

ProtectedLocal* packedlines(bool wide) {
    ProtectedLocal* text = keeplines(packedscript(wide));
    for (UW i = 0; i < pocketcount(P(text->pocket)); i++) squeeze_array(P(static_cast<W*>(pdata(P(text->pocket)))[i]));
    return text;
}

double characters(const std::vector<std::u32string>& lines) {
    double n = 0;
    for (const std::u32string& l : lines) n += double(l.size());
    return n;
}

// fixpacksource of the script's lines: compressed and its character set
// found, per character of the script.
void BM_PackScriptSource(benchmark::State& state) {
    classes();
    bool wide = state.range(0);
    static ProtectedLocal* text[2];
    if (!text[wide]) text[wide] = packedlines(wide);
    ProtectedLocal slot;
    protpush(&slot);
    for (auto _ : state) {
        slot.pocket = argref(text[wide]);
        fixpacksource(&slot.pocket);
        slotrelease(&slot.pocket);
    }
    protdrop(&slot);
    state.counters["chars_per_s"] =
        benchmark::Counter(characters(packedscript(wide)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PackScriptSource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The character set alone: every character of the lines by binary search
// into the sorted set, inserted in order, stopping at the 257th.
void BM_CharSetSearch(benchmark::State& state) {
    classes();
    bool wide = state.range(0);
    static ProtectedLocal* text[2];
    if (!text[wide]) text[wide] = packedlines(wide);
    CharSet set;
    for (auto _ : state) {
        charset_scan(P(text[wide]->pocket), &set);
        benchmark::DoNotOptimize(set.n);
    }
    state.counters["chars_per_s"] =
        benchmark::Counter(characters(packedscript(wide)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CharSetSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The baseline: the same characters through std::lower_bound and
// std::vector::insert, stopping at the 257th.
void BM_PlainLowerBoundInsert(benchmark::State& state) {
    std::vector<std::u32string> lines = packedscript(state.range(0));
    std::vector<char32_t> set;
    set.reserve(CHARSET_MOST);
    for (auto _ : state) {
        set.clear();
        for (const std::u32string& l : lines) {
            for (char32_t c : l) {
                auto at = std::lower_bound(set.begin(), set.end(), c);
                if (at != set.end() && *at == c) continue;
                set.insert(at, c);
                if (set.size() == size_t(CHARSET_MOST)) goto full;
            }
        }
    full:
        benchmark::DoNotOptimize(set.data());
    }
    state.counters["chars_per_s"] = benchmark::Counter(characters(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainLowerBoundInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
