// NX in an editor of 100,000 lines whose one match is on the last line,
// against a plain loop that searches the same lines, held as C++ strings,
// with the same compiled search (and, for scale, std::u32string::find).
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchws.h"
#include "editor/editobj.h"
#include "editor/editsearch.h"
#include "format/textsearch.h"
#include "memory/memory.h"
#include "sysfns/ibeam_search.h"

namespace {

constexpr int LINES = 100'000;
const std::u32string LINE = U"      r←(⍳10)+⍵×2 ⋄ z←⌽r ⍝ a comment about things";
const std::u32string NEEDLE = U"needle";

std::u32string linetext(int i) { return i == LINES - 1 ? LINE + NEEDLE : LINE; }

// The editor's object, made once and kept for the run.
W* editor() {
    static ProtectedLocal* ed = [] {
        benchworkspace(uint64_t(256) << 20);
        ProtectedLocal* rec = keep(editobj_new(EDT_CHARVECTOR));
        ProtectedLocal v;
        protpush(&v, A(getarray(ET_NESTED, 1, LINES)));
        for (int i = 0; i < LINES; i++) {
            const std::u32string t = linetext(i);
            W* c = getarray(ET_WCHAR32, 1, t.size());
            std::memcpy(pdata(c), t.data(), t.size() * sizeof(char32_t));
            static_cast<W*>(pdata(P(v.pocket)))[i] = A(c);
        }
        reg(REG_RESULT).pocket = v.pocket;
        v.pocket = 0;
        protdrop(&v);
        editref_reload(&rec->pocket);
        return rec;
    }();
    return &ed->pocket;
}

void BM_EditorNextOver100kLines(benchmark::State& st) {
    W* ref = editor();
    jwm_setmode(-1, 0);
    jwm_setsearch(NEEDLE.data(), NEEDLE.size());
    for (auto _ : st) {
        eo(ref)->curline = eo(ref)->curcol = 0;
        benchmark::DoNotOptimize(jedit_search(ref, 1, 1));
    }
    if (eo(ref)->curline != LINES - 1) st.SkipWithError("the match was not found");
}
BENCHMARK(BM_EditorNextOver100kLines)->Unit(benchmark::kMillisecond);

const std::vector<std::u32string>& plainlines() {
    static std::vector<std::u32string> v = [] {
        std::vector<std::u32string> r;
        for (int i = 0; i < LINES; i++) r.push_back(linetext(i));
        return r;
    }();
    return v;
}

alignas(8) unsigned char context[1 << 16];

void BM_PlainTextSearchLoop100kLines(benchmark::State& st) {
    const auto& lines = plainlines();
    textsearch_compile(NEEDLE.data(), context, context + sizeof context, NEEDLE.size(), true, false, false);
    for (auto _ : st) {
        size_t at = 0, len;
        for (size_t i = 0; i < lines.size(); i++)
            if (textsearch(context, lines[i].data(), lines[i].size(), &len, true, lines[i].data(), lines[i].size())) {
                at = i;
                break;
            }
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_PlainTextSearchLoop100kLines)->Unit(benchmark::kMillisecond);

void BM_PlainFindLoop100kLines(benchmark::State& st) {
    const auto& lines = plainlines();
    for (auto _ : st) {
        size_t at = 0;
        for (size_t i = 0; i < lines.size(); i++)
            if (lines[i].find(NEEDLE) != std::u32string::npos) {
                at = i;
                break;
            }
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_PlainFindLoop100kLines)->Unit(benchmark::kMillisecond);

}   // namespace
