// Fixing a 1000-line function from its text (scanning every line, building
// the code pocket, resolving its structures, the localisation template),
// against a plain C++ pass over the same characters that classifies each one
// and copies it into a buffer.  Figures are per line.
#include <string>
#include <vector>

#include "runapl.h"

#include "memory/collect.h"
#include "session/quadfx.h"

namespace {

constexpr int LINES = 1000;

// Lines of an ordinary function: assignments, structures, a dfn, comments.
std::vector<std::u32string> functiontext() {
    std::vector<std::u32string> v{U"r←big x;i;t"};
    static const char32_t* body[] = {
        U"r←0 ⋄ t←⍳x",
        U":For i :In t",
        U"    :If i>2",
        U"        r←r+i×2   ⍝ count",
        U"    :Else",
        U"        r←r-{⍵+1}i",
        U"    :EndIf",
        U":EndFor",
        U"L1:t←(⍴t)⍴'abc' 1 2.5",
        U"→(r<0)/L1",
    };
    while (v.size() < size_t(LINES)) v.push_back(body[(v.size() - 1) % (sizeof body / sizeof body[0])]);
    return v;
}

ProtectedLocal* fixtext() {
    static ProtectedLocal* kept = nullptr;
    if (kept) return kept;
    kept = keeplines(functiontext());
    return kept;
}

void BM_FixThousandLines(benchmark::State& state) {
    aplworkspace();
    ProtectedLocal* text = fixtext();
    for (auto _ : state) {
        reg(3).pocket = argref(text);
        Quadfx(0);
        if (!isref(reg(4).pocket) || pkind(P(reg(4).pocket)) != PK_FUNCTION) state.SkipWithError("no function");
        slotrelease(&reg(4).pocket);
        slotrelease(&reg(3).pocket);
    }
    state.counters["ns_per_line"] =
        benchmark::Counter(LINES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixThousandLines)->Unit(benchmark::kMicrosecond);

// Each character classified by a table (name, digit, blank, other) and
// copied, the class changes counted: a lower bound for any tokeniser.
void BM_PlainClassifyThousandLines(benchmark::State& state) {
    std::vector<std::u32string> lines = functiontext();
    uint8_t cls[128];
    for (int c = 0; c < 128; c++)
        cls[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1 : (c >= '0' && c <= '9') ? 2 : c == ' ' ? 3 : 4;
    std::vector<char32_t> out(256);
    for (auto _ : state) {
        size_t changes = 0;
        for (const std::u32string& l : lines) {
            uint8_t prev = 0;
            for (size_t i = 0; i < l.size(); i++) {
                char32_t c = l[i];
                uint8_t k = c < 128 ? cls[c] : 5;
                changes += k != prev;
                prev = k;
                out[i] = c;
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::DoNotOptimize(changes);
    }
    state.counters["ns_per_line"] =
        benchmark::Counter(LINES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainClassifyThousandLines)->Unit(benchmark::kMicrosecond);

}  // namespace
