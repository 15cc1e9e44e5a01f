// Find Objects over 10^5 names with a name pattern against a walk of the
// same symbol tree that copies each name into UTF-8 and calls pcre_exec on
// it (the pattern compiled and studied for the library's machine code once).
#include <pcre.h>

#include <memory>
#include <string>

#include "classes/oo_core.h"
#include "runapl.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/findobj.h"

namespace {

constexpr int NAMES = 100000;
const char32_t LOOKIN[] = U"#.findbench";
const char32_t PATTERN[] = U"n1.*";

// The namespace #.findbench holding the variables n1 ... n100000.
W* benchspace() {
    aplworkspace();
    static bool made = false;
    if (!made) {
        made = true;
        if (runsession(U"'findbench'⎕NS⍬")) std::abort();
        nspush();
        nssetcur(oons(symget(find_symbol(u"findbench", 9, ET_WCHAR16, nullptr, nullptr))));
        for (int i = 1; i <= NAMES; i++) {
            std::u16string n = u"n";
            for (char c : std::to_string(i)) n += char16_t(c);
            symset(find_symbol(n.data(), n.size(), ET_WCHAR16, sym_insert, nullptr), A(mkint(i)), NC_VAR);
        }
        nspop();
    }
    return oons(symget(find_symbol_in(P(rootns()[NS_TREE]), u"findbench", 9, ET_WCHAR16, 1)));
}

int hits;

void BM_FindObjectsByName(benchmark::State& state) {
    benchspace();
    auto c = std::make_unique<SearchCriteria>();
    *c = SearchCriteria{};
    c->lookin = LOOKIN, c->lookinlen = std::char_traits<char32_t>::length(LOOKIN);
    c->name = PATTERN, c->namelen = std::char_traits<char32_t>::length(PATTERN);
    c->timefrom = c->timeto = -1;
    c->classmask = 1 << NC_VAR;
    c->progress = [](int, void*) { return 1; };
    c->hit = [](W*, void*, const char16_t*) { hits++; };
    for (auto _ : state) {
        hits = 0;
        if (findobj_find(c.get())) state.SkipWithError("the search failed");
    }
    state.counters["hits"] = hits;
    percall(state, NAMES);
}
BENCHMARK(BM_FindObjectsByName)->Unit(benchmark::kMillisecond);

void BM_PcreExecTreeWalk(benchmark::State& state) {
    W* tree = P(benchspace()[NS_TREE]);
    const char* err = nullptr;
    int at = 0;
    pcre* re = pcre_compile("n1.*", PCRE_UTF8 | PCRE_NO_UTF8_CHECK | PCRE_UCP, &err, &at, nullptr);
    pcre_extra* extra = pcre_study(re, PCRE_STUDY_JIT_COMPILE, &err);
    char name[64];
    int ov[30];
    for (auto _ : state) {
        hits = 0;
        for (W* n = symnext_in(tree, nullptr); n; n = symnext_in(tree, n)) {
            const UW len = symnamelen(n);
            for (UW i = 0; i < len; i++) name[i] = char(symname(n)[i]);
            if (pcre_exec(re, extra, name, int(len), 0, PCRE_NO_UTF8_CHECK, ov, 30) >= 0) hits++;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    pcre_free_study(extra);
    pcre_free(re);
    percall(state, NAMES);
}
BENCHMARK(BM_PcreExecTreeWalk)->Unit(benchmark::kMillisecond);

}  // namespace
