// A value of 100 MB copied into another memory space and back, as the session
// namespace is kept across a load, and a session namespace holding it kept
// across a clear, against memcpy of its bytes there and back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "benchws.h"
#include "../tests/unit/serecord.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/deepcopy.h"
#include "wsimage/sespace.h"

namespace {

constexpr UW ITEMS = 1000, ITEMWORDS = 12500;   // 1000 items of 100 KB

// A nested vector of ITEMS distinct int64 vectors, kept for the whole run.
ProtectedLocal* value() {
    static ProtectedLocal* v = nullptr;
    if (v) return v;
    benchworkspace(uint64_t(1) << 30);
    v = keep(getarray(ET_NESTED, 1, ITEMS));
    for (UW i = 0; i < ITEMS; i++) {
        W* a = getarray(ET_INT64, 1, ITEMWORDS);
        kindword(a) |= KW_KEEPTYPE;
        auto* d = static_cast<int64_t*>(pdata(a));
        for (UW k = 0; k < ITEMWORDS; k++) d[k] = int64_t(i * ITEMWORDS + k) << 20;
        static_cast<W*>(pdata(P(v->pocket)))[i] = A(a);
    }
    return v;
}

// The save space: one block sized up front for one copy and its headroom,
// laid out afresh as one free block before each copy.
W spacewords() { return W(ITEMS * (ITEMWORDS + 8) + ITEMS + 4096); }
void freshspace() {
    MemorySpace& r = memspace[SAVESPACE];
    if (!r.base) segalloc(&r, spacewords() * W(sizeof(W)));
    W* s = P(r.base);
    s[0] = spacewords() - 1;
    s[spacewords() - 1] = 0;
    r.start = r.roving = r.freehint = s;
    r.limit = s + spacewords();
    std::fill(r.rootsave, r.rootsave + ROOTSAVEWORDS, 0);
}

void BM_DeepCopyThereAndBack(benchmark::State& state) {
    ProtectedLocal* v = value();
    for (auto _ : state) {
        freshspace();
        setspace(SAVESPACE);
        ProtectedLocal saved;
        protpush(&saved, si_ref(v->pocket));
        copy_intospace(&saved.pocket);
        setspace(MAINSPACE);
        ProtectedLocal back;
        protpush(&back, si_ref(saved.pocket));
        copy_intospace(&back.pocket);
        W* there = P(saved.pocket);
        W* here = P(back.pocket);
        if (spaceof(there) != SAVESPACE || spaceof(P(static_cast<W*>(pdata(there))[ITEMS - 1])) != SAVESPACE ||
            spaceof(here) != MAINSPACE || here == P(v->pocket) ||
            static_cast<W*>(pdata(here))[0] == static_cast<W*>(pdata(P(v->pocket)))[0])
            state.SkipWithError("the copy stayed where it was");
        protdrop(&back);
        // the save space goes as a whole
        saved.pocket = 0;
        protdrop(&saved);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(ITEMS * ITEMWORDS * 8));
}
BENCHMARK(BM_DeepCopyThereAndBack)->Unit(benchmark::kMillisecond)->Iterations(20);

// A session record whose namespace ⎕SE holds the value as its variable big.
void sessionwithvalue() {
    static bool done = false;
    if (done) return;
    done = true;
    ProtectedLocal* v = value();
    serecord_make(3);
    nspush();
    nssetcur(sessionns());
    symset(find_symbol(u"big", 3, ET_WCHAR16, sym_insert, nullptr), si_ref(v->pocket), NC_VAR);
    nspop();
}

// ⎕SE set aside in the save space and copied back, as a clear keeps it.
void BM_SessionKeptAcrossClear(benchmark::State& state) {
    sessionwithvalue();
    for (auto _ : state) {
        se_keepacross([] {});
        if (!sessionns()) {
            state.SkipWithError("the session namespace did not come back");
            break;
        }
        nspush();
        nssetcur(sessionns());
        W* node = find_symbol(u"big", 3, ET_WCHAR16, nullptr, nullptr);
        nspop();
        if (!node || !isref(symget(node)) || spaceof(P(symget(node))) != MAINSPACE)
            state.SkipWithError("its value did not come back");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(ITEMS * ITEMWORDS * 8));
}
BENCHMARK(BM_SessionKeptAcrossClear)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MemcpyThereAndBack(benchmark::State& state) {
    std::vector<int64_t> from(ITEMS * ITEMWORDS, 7), there(ITEMS * ITEMWORDS), back(ITEMS * ITEMWORDS);
    for (auto _ : state) {
        std::memcpy(there.data(), from.data(), from.size() * sizeof(int64_t));
        std::memcpy(back.data(), there.data(), there.size() * sizeof(int64_t));
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(ITEMS * ITEMWORDS * 8));
}
BENCHMARK(BM_MemcpyThereAndBack)->Unit(benchmark::kMillisecond);

}  // namespace
