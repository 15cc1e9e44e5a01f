// APL arrays written for COM: a scalar conversion (and the pockets it
// allocates, which must be none), 10^6 4-byte integers into a VT_I4
// SAFEARRAY against a copy into fresh memory, and a 1000 x 1000 matrix
// (one transposition) against a plain transposing loop.  Part of
// quorel_winbench.
#include <windows.h>
#include <oaidl.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "benchws.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/p_to_v_win32.h"
#include "ole/sawrite_win32.h"

namespace {

constexpr UW COUNT = 1000000, SIDE = 1000;

// A 4-byte integer array held for the whole run (rows 0: a vector).
W* held(UW rows) {
    benchworkspace(uint64_t(256) << 20);
    static ProtectedLocal keep[2];
    ProtectedLocal* k = &keep[rows ? 1 : 0];
    if (!k->pocket) {
        W* a = rows ? getmatrix(ET_INT32, rows, COUNT / rows) : getarray(ET_INT32, 1, COUNT);
        int32_t* d = static_cast<int32_t*>(pdata(a));
        for (UW i = 0; i < COUNT; i++) d[i] = int32_t(i * 7 + 100000);
        kindword(a) |= KW_KEEPTYPE;
        protpush(k, A(a));
    }
    return &k->pocket;
}

void BM_ScalarToVariant(benchmark::State& state) {
    benchworkspace(uint64_t(256) << 20);
    static ProtectedLocal value;
    if (!value.pocket) protpush(&value, A(mkint(42)));
    W allocated = 0;
    for (auto _ : state) {
        VARIANT v;
        v.vt = VT_VARIANT;
        wsreserve(100);
        const W before = reservecount;
        p_to_v(&value.pocket, &v, nullptr, 0);
        allocated += before - reservecount;
        wsreserveend();
        benchmark::DoNotOptimize(v.lVal);
    }
    state.counters["words allocated"] = double(allocated);
}
BENCHMARK(BM_ScalarToVariant);

// The vector (rows 0) or the matrix of SIDE rows, as a VT_I4 SAFEARRAY.
void BM_IntsToSafeArray(benchmark::State& state) {
    W* slot = held(UW(state.range(0)));
    for (auto _ : state) {
        int32_t type = VT_I4;
        uint32_t en = 0;
        SAFEARRAY* sa = array_to_sa(slot, &type, &en);
        benchmark::DoNotOptimize(sa);
        SafeArrayDestroy(sa);
    }
}
BENCHMARK(BM_IntsToSafeArray)->Arg(0)->Arg(SIDE)->Unit(benchmark::kMicrosecond);

void BM_IntsCopied(benchmark::State& state) {
    W* slot = held(0);
    for (auto _ : state) {
        void* to = std::malloc(COUNT * 4);
        std::memcpy(to, pdata(P(*slot)), COUNT * 4);
        benchmark::DoNotOptimize(to);
        std::free(to);
    }
}
BENCHMARK(BM_IntsCopied)->Unit(benchmark::kMicrosecond);

void BM_MatrixTransposedByLoop(benchmark::State& state) {
    W* slot = held(SIDE);
    for (auto _ : state) {
        int32_t* to = static_cast<int32_t*>(std::malloc(COUNT * 4));
        const int32_t* from = static_cast<const int32_t*>(pdata(P(*slot)));
        for (UW i = 0; i < SIDE; i++)
            for (UW j = 0; j < SIDE; j++) to[j * SIDE + i] = from[i * SIDE + j];
        benchmark::DoNotOptimize(to);
        std::free(to);
    }
}
BENCHMARK(BM_MatrixTransposedByLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
