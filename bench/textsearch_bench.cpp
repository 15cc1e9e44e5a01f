// The development windows' text search over 10 MB of text against a bare
// pcre_exec loop over the same text already in UTF-8: a literal found once
// near the end (first match), and the last of many matches (backwards); the
// same words as regular expressions, caseless, and as regular expressions
// that are not fixed texts (through the UTF-8 copy).
#include <pcre.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "format/textsearch.h"

namespace {

constexpr size_t TEXTLEN = 10'000'000;

// Lines of APL-like text, mostly ASCII with some APL symbols, ending in the needle.
const std::u32string& text() {
    static std::u32string t = [] {
        std::u32string s;
        const std::u32string line = U"      r←(⍳10)+⍵×2 ⋄ z←⌽r ⍝ a comment about things\n";
        while (s.size() + line.size() < TEXTLEN) s += line;
        s += U"needle";
        return s;
    }();
    return t;
}
const std::string& utf8() {
    static std::string u = [] {
        int err;
        size_t n;
        char* p = toutf8z(text().data(), text().size(), &n, &err);
        std::string s(p, n);
        std::free(p);
        return s;
    }();
    return u;
}

alignas(8) unsigned char context[1 << 14];

// The searches by form: 0 a literal, 1 the same word as a regular
// expression, 2 the literal caseless, 3 a regular expression that is not a
// fixed text (an optional letter), and regular expressions without a fixed
// start of two characters: 4 one that starts with a class, 5 one that starts
// with one fixed character, 6 one that may start anywhere in a word; all
// found at the same places.
enum Form { LITERAL, PLAINREGEX, CASELESS, REGEX, CLASSSTART, ONECHAR, ANYSTART };
const char* pattern(bool last, int form) {
    switch (form) {
    case REGEX: return last ? "comm?ent" : "need?le";
    case CLASSSTART: return last ? "[Cc]omment" : "[Nn]eedle";
    case ONECHAR: return last ? "c\\w*ent" : "n\\w*dle";
    case ANYSTART: return last ? "\\w+ent\\b" : "\\w+dle";
    default: return last ? "comment" : "needle";
    }
}

void BM_TextSearch(benchmark::State& st) {
    const bool last = st.range(0);
    const int form = int(st.range(1));
    const std::string p = pattern(last, form);
    const std::u32string pat(p.begin(), p.end());
    textsearch_compile(pat.data(), context, context + sizeof context, pat.size(), form == CASELESS,
                       form != LITERAL && form != CASELESS, false);
    for (auto _ : st) {
        size_t len;
        benchmark::DoNotOptimize(textsearch(context, text().data(), text().size(), &len, !last, nullptr, 0));
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(TEXTLEN));
}
BENCHMARK(BM_TextSearch)
    ->ArgNames({"last", "form"})
    ->ArgsProduct({{0, 1}, {LITERAL, PLAINREGEX, CASELESS, REGEX, CLASSSTART, ONECHAR, ANYSTART}})
    ->Unit(benchmark::kMillisecond);

// The same searches by pcre_exec alone on the text already in UTF-8: from
// the start to the first match, or from each match on to the last; by the
// library's interpreter, or (BM_PcreJit) its machine code, which the
// search uses for regular expressions where the library has it.
void pcreloop(benchmark::State& st, bool jit) {
    const bool last = st.range(0);
    const int form = int(st.range(1));
    const char* err;
    int at;
    pcre* re = pcre_compile(pattern(last, form), PCRE_UTF8 | PCRE_NO_UTF8_CHECK | PCRE_UCP | (form == CASELESS ? PCRE_CASELESS : 0),
                            &err, &at, nullptr);
    pcre_extra* extra = jit ? pcre_study(re, PCRE_STUDY_JIT_COMPILE, &err) : nullptr;
    const std::string& u = utf8();
    int ov[30];
    for (auto _ : st) {
        int from = 0, found = -1;
        while (pcre_exec(re, extra, u.data(), int(u.size()), from, PCRE_NO_UTF8_CHECK | PCRE_NOTEMPTY, ov, 30) >= 0) {
            found = ov[0];
            if (!last) break;
            from = ov[0] + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    pcre_free_study(extra);
    pcre_free(re);
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(TEXTLEN));
}
void BM_PcreExec(benchmark::State& st) { pcreloop(st, false); }
void BM_PcreJit(benchmark::State& st) { pcreloop(st, true); }
BENCHMARK(BM_PcreExec)
    ->ArgNames({"last", "form"})
    ->ArgsProduct({{0, 1}, {LITERAL, CASELESS, REGEX, CLASSSTART, ONECHAR, ANYSTART}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcreJit)
    ->ArgNames({"last", "form"})
    ->ArgsProduct({{0, 1}, {REGEX, CLASSSTART, ONECHAR, ANYSTART}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
