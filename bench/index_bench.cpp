// Indexing and assignment through the routines the executor runs for them: a
// 10^7 gather V[I] against a plain loop; 10^6 indexed stores A[i]←x and
// modified stores A[i]+←x (bracket index of the name, then the store or the
// modified assignment) against a plain loop; 10^6 appends V,←x against
// std::vector::push_back.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exec/options.h"
#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "operators/modassign.h"
#include "operators/op.h"
#include "state/symtab.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW GATHER = 10000000, STORES = 1000000;

void workspace() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(uint64_t(512) << 20);
    // The statement that runs is the whole line: nothing takes its value.
    static uint8_t linestart = 103;
    readpos() = &linestart;
}

W* int32vector(UW n, uint32_t seed, UW range) {
    W* p = getarray(ET_INT32, 1, n);
    std::mt19937 rng(seed);
    int32_t* d = static_cast<int32_t*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = int32_t(range ? rng() % range + 1 : rng() % 1000);
    kindword(p) |= KW_NARROWEST;
    return p;
}

void BM_GatherInt32(benchmark::State& state) {
    workspace();
    ProtectedLocal v, i;
    variable(&v, u"GV", int32vector(GATHER, 1, 0));
    variable(&i, u"GI", int32vector(GATHER, 2, GATHER));
    for (auto _ : state) {
        reg(REG_LEFT).pocket = addref(&P(v.pocket)[SYM_VALUE]);
        reg(REG_RIGHT).pocket = addref(&P(i.pocket)[SYM_VALUE]);
        bracketindex();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    protdrop(&i);
    protdrop(&v);
}
BENCHMARK(BM_GatherInt32)->Unit(benchmark::kMillisecond);

void BM_PlainLoopGatherInt32(benchmark::State& state) {
    std::vector<int32_t> v(GATHER), idx(GATHER), out(GATHER);
    std::mt19937 rng(1);
    for (auto& x : v) x = int32_t(rng() % 1000);
    for (auto& x : idx) x = int32_t(rng() % GATHER + 1);
    for (auto _ : state) {
        for (UW k = 0; k < GATHER; k++) out[k] = v[UW(idx[k] - 1)];
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainLoopGatherInt32)->Unit(benchmark::kMillisecond);

// A[i] as the executor leaves it before the arrow: the name's selection
// reference with the position of i in it.
void selectone(ProtectedLocal* node, UW i) {
    reg(REG_LEFT).pocket = addref(&node->pocket);
    reg(REG_RIGHT).pocket = A(mkint(int32_t(i + 1)));
    bracketindex();
    reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
}

// STORES stores into a fresh variable, each selecting element i and then
// running store(i).
template <class Store>
void stores(benchmark::State& state, const char16_t* name, Store store) {
    workspace();
    ProtectedLocal a;
    variable(&a, name, int32vector(STORES, 3, 0));
    for (auto _ : state)
        for (UW i = 0; i < STORES; i++) {
            selectone(&a, i);
            store(i);
        }
    protdrop(&a);
}

void BM_IndexedStores(benchmark::State& state) {
    stores(state, u"SA", [](UW i) {
        reg(REG_RIGHT).pocket = A(mkint(int32_t(i & 127)));
        iassign();
        slotrelease(&reg(REG_RIGHT).pocket);
    });
}
BENCHMARK(BM_IndexedStores)->Unit(benchmark::kMillisecond);

void BM_ModifiedStores(benchmark::State& state) {
    stores(state, u"MA", [](UW) {
        itemreg() = 2;   // +
        fnreg() = modassignrecord();
        reg(REG_RIGHT).pocket = A(mkint(1));
        modassignop();
    });
}
BENCHMARK(BM_ModifiedStores)->Unit(benchmark::kMillisecond);

void BM_PlainLoopStores(benchmark::State& state) {
    std::vector<int32_t> a(STORES);
    for (auto _ : state) {
        for (UW i = 0; i < STORES; i++) a[i] += int32_t(i & 127);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_PlainLoopStores)->Unit(benchmark::kMillisecond);

void BM_AppendInPlace(benchmark::State& state) {
    workspace();
    ProtectedLocal v;
    variable(&v, u"AV", int32vector(1, 5, 0));
    for (auto _ : state) {
        state.PauseTiming();
        W* fresh = int32vector(1, 5, 0);
        symset(P(v.pocket), A(fresh), NC_VAR);
        state.ResumeTiming();
        for (UW i = 0; i < STORES; i++) {
            itemreg() = 33;   // ,
            fnreg() = modassignrecord();
            reg(REG_LEFT).pocket = addref(&v.pocket);
            reg(REG_RIGHT).pocket = A(mkint(int32_t(1000 + (i & 1023))));
            modassignop();
        }
        benchmark::DoNotOptimize(symget(P(v.pocket)));
    }
    protdrop(&v);
}
BENCHMARK(BM_AppendInPlace)->Unit(benchmark::kMillisecond);

void BM_VectorPushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int32_t> v(1);
        for (UW i = 0; i < STORES; i++) v.push_back(int32_t(1000 + (i & 1023)));
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_VectorPushBack)->Unit(benchmark::kMillisecond);

}  // namespace
