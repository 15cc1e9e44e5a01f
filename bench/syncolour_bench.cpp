// Syntax colouring: a 10,000-line class script coloured whole against the
// mini tokeniser alone over the same lines, lines of global names coloured
// as in a GUI object's namespace and elsewhere, and a one-character edit of a plain line in texts of 10 and of
// 10,000 lines (the edit colours its line only, so the two should cost the
// same).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "exec/idioms.h"
#include "exec/scan.h"
#include "session/linecolour.h"
#include "session/minitoken.h"
#include "sysfns/quadsym.h"

namespace {

void tables() {
    static bool made = false;
    if (made) return;
    sysnameinit();
    cskw_init();
    idiomtrie_build();
    made = true;
}

// A class script of about n lines: methods with locals, comments, control
// structures, a dfn and system names.
std::vector<std::u32string> classscript(int n) {
    std::vector<std::u32string> v{U":Class Bench: Base", U":Field Public Shared count←0"};
    for (int k = 0; int(v.size()) < n - 1; k++) {
        std::u32string name = U"Method" + std::u32string(1, char32_t(U'A' + k % 26));
        v.push_back(U"∇ r←" + name + U" (a b);i;t");
        v.push_back(U":Access Public");
        v.push_back(U"⍝ what " + name + U" does");
        v.push_back(U"r←⍬ ⋄ t←a×b");
        v.push_back(U":For i :In ⍳a");
        v.push_back(U":If 0=2|i ⋄ r,←i×t ⋄ :Else ⋄ r,←{⍺+⍵}/i 2 ⋄ :EndIf");
        v.push_back(U":EndFor");
        v.push_back(U"r←(⎕IO+⍴r)↑r,'text ''quoted''' ⍝ pad");
        v.push_back(U"∇");
    }
    v.push_back(U":EndClass");
    return v;
}

ColourText maketext(const std::vector<std::u32string>& lines, uint32_t kind) {
    ColourText t;
    t.kind = kind;
    t.lines.resize(lines.size());
    for (size_t i = 0; i < lines.size(); i++) t.lines[i].text = lines[i];
    return t;
}

void BM_ColourClassScript(benchmark::State& state) {
    tables();
    ColourText t = maketext(classscript(10000), EK_CLASS);
    for (auto _ : state) {
        newcol_lines(&t, 0, INT32_MAX, 0);
        benchmark::DoNotOptimize(t.lines.back().colours.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.lines.size()));
}
BENCHMARK(BM_ColourClassScript)->Unit(benchmark::kMillisecond);

// 10,000 lines of global names, some of them GUI properties, coloured as in
// a GUI object's namespace (argument 1: every global name is looked up among
// the properties, methods and events of all classes) and elsewhere (0).
void BM_ColourGlobalNames(benchmark::State& state) {
    tables();
    std::vector<std::u32string> lines{U"r←f"};
    for (int k = 0; int(lines.size()) < 10000; k++) lines.push_back(U"total←Caption,Posn,width×height⌷Size,other");
    ColourText t = maketext(lines, EK_FUNCTION);
    const uint32_t mode = state.range(0) ? CM_GUI : 0;
    for (auto _ : state) {
        newcol_lines(&t, 0, INT32_MAX, mode);
        benchmark::DoNotOptimize(t.lines.back().colours.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.lines.size()));
}
BENCHMARK(BM_ColourGlobalNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

UW tokenchars;
MiniState count(uint32_t, UW length, const MiniState&, const MiniState& after) {
    tokenchars += length;
    return after;
}

void BM_MiniTokensClassScript(benchmark::State& state) {
    tables();
    std::vector<std::u32string> lines = classscript(10000);
    for (auto _ : state) {
        tokenchars = 0;
        MiniState s{};
        for (const std::u32string& l : lines) {
            MiniState m = mini_state(l.data(), l.size());
            m.dfn = s.dfn;
            s = mini_scan(m, count);
        }
        benchmark::DoNotOptimize(tokenchars);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lines.size()));
}
BENCHMARK(BM_MiniTokensClassScript)->Unit(benchmark::kMillisecond);

// A function of n lines; a plain line in its middle is typed into, one
// character and back in turn.
void BM_EditPlainLine(benchmark::State& state) {
    tables();
    const int n = int(state.range(0));
    std::vector<std::u32string> lines{U"r←f x;a;b"};
    for (int i = 1; i < n; i++)
        lines.push_back(i % 3 ? U"a←x+" + std::u32string(1, char32_t(U'0' + i % 10)) + U" ⋄ b←a×2"
                              : U":If a>b ⋄ r←a ⋄ :EndIf");
    const int at = n / 2 % 3 ? n / 2 : n / 2 + 1;
    ColourText t = maketext(lines, EK_FUNCTION);
    newcol_request(&t, -1);
    const std::u32string one = t.lines[size_t(at)].text, other = U"aa" + one.substr(1);
    bool flip = false;
    for (auto _ : state) {
        t.lines[size_t(at)].text = (flip = !flip) ? other : one;
        newcol_request(&t, at);
        benchmark::DoNotOptimize(t.lines[size_t(at)].colours.data());
    }
    if (t.coloured.size() != 1) state.SkipWithError("the edit coloured more than its line");
}
BENCHMARK(BM_EditPlainLine)->Arg(10)->Arg(10000);

}  // namespace
