// Allocating and releasing a small array from the workspace heap, against the
// process allocator doing the same.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"

static void workspace() { benchworkspace(uint64_t(64) << 20); }

// A 10-element int32 vector: 3 + 1 + 5 words.
static void BM_getarray_relpref(benchmark::State& st) {
    workspace();
    for (auto _ : st) {
        W v = A(getarray(ET_INT32, 1, 10));
        benchmark::DoNotOptimize(v);
        _relpref(&v);
    }
}
BENCHMARK(BM_getarray_relpref);

static void BM_malloc_free(benchmark::State& st) {
    for (auto _ : st) {
        void* p = malloc(9 * sizeof(W));
        benchmark::DoNotOptimize(p);
        free(p);
    }
}
BENCHMARK(BM_malloc_free);

// A run of arrays kept alive at once, then all released.
static void BM_getarray_batch(benchmark::State& st) {
    workspace();
    W held[64];
    for (auto _ : st) {
        for (W& h : held) h = A(getarray(ET_FLOAT, 1, 4));
        for (W& h : held) _relpref(&h);
    }
    st.SetItemsProcessed(st.iterations() * 64);
}
BENCHMARK(BM_getarray_batch);
