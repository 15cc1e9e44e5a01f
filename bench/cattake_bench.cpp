// Catenate, take, ⍳ and interval index against the plain C++ that does the
// same work: memcpy of the bytes catenate copies, a row loop for overtake of
// short rows, std::iota, and std::upper_bound per element.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "benchws.h"
#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "structural/cat.h"
#include "structural/iota.h"
#include "structural/takedrop.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW N = 10000000;
constexpr UW ROWS = 1000000;

void workspace() { benchworkspace(uint64_t(512) << 20); }

// ---- catenate of two 10^7 int32 vectors, the left one grown in place ---------

void BM_CatenateInt32GrownInPlace(benchmark::State& state) {
    workspace();
    // Made once: the right argument, and the left one with free room behind it.
    static ProtectedLocal* r = [] {
        W* p = getarray(ET_INT32, 1, N);
        std::iota(static_cast<int32_t*>(pdata(p)), static_cast<int32_t*>(pdata(p)) + N, 0);
        return keep(p);
    }();
    static ProtectedLocal* l = [] {
        ProtectedLocal* rec = keep(getarray(ET_INT32, 1, N));
        freespace(getarray(ET_INT32, 1, N + 16));
        std::memset(pdata(P(rec->pocket)), 1, N * 4);
        return rec;
    }();
    auto run = [&] {
        W left = l->pocket;
        reg(REG_LEFT).pocket = left;   // the kept reference is lent for the call
        reg(REG_RIGHT).pocket = argref(r);
        catenate();
        if (reg(REG_RESULT).pocket != left) state.SkipWithError("not grown in place");
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RESULT).pocket = 0;
        truncarray(P(left), N);   // the tail goes back to the heap for the next run
    };
    run();   // the first run pays for committing the pages
    for (auto _ : state) run();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(N * 4));
}
BENCHMARK(BM_CatenateInt32GrownInPlace)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    std::vector<int32_t> a(2 * N, 1), b(N, 2);
    for (auto _ : state) {
        std::memcpy(a.data() + N, b.data(), N * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(N * 4));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

// ---- (n,12)↑ of an n×10 int8 matrix ---------------------------------------------------------

void BM_TakeRowsInt8To12(benchmark::State& state) {
    workspace();
    static ProtectedLocal* m = [] {
        W* p = getmatrix(ET_INT8, ROWS, 10);
        std::memset(pdata(p), 7, ROWS * 10);
        return keep(p);
    }();
    UW counts[15] = {ROWS, 12};
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = argref(m);
        takedropcore(0, 3, counts, 0, 1);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}
BENCHMARK(BM_TakeRowsInt8To12)->Unit(benchmark::kMillisecond);

void BM_PlainRowLoopInt8To12(benchmark::State& state) {
    std::vector<int8_t> s(ROWS * 10, 7), d(ROWS * 12);
    for (auto _ : state) {
        const int8_t* src = s.data();
        int8_t* dst = d.data();
        benchmark::DoNotOptimize(src);
        for (UW r = 0; r < ROWS; r++) {
            for (int j = 0; j < 10; j++) dst[r * 12 + j] = src[r * 10 + j];
            dst[r * 12 + 10] = dst[r * 12 + 11] = 0;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}
BENCHMARK(BM_PlainRowLoopInt8To12)->Unit(benchmark::kMillisecond);

// ---- ,[2] of two n×1×2 int32 arrays (slices of 8 bytes joined whole) ------------------------

void BM_CatenateSlicesInt32(benchmark::State& state) {
    workspace();
    auto make = [](int32_t v) {
        W* p = getarray(ET_INT32, 3, ROWS * 2);
        pshape(p)[0] = ROWS;
        pshape(p)[1] = 1;
        pshape(p)[2] = 2;
        std::fill_n(static_cast<int32_t*>(pdata(p)), ROWS * 2, v);
        return keep(p);
    };
    static ProtectedLocal* l = make(1);
    static ProtectedLocal* r = make(2);
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(l);
        reg(REG_RIGHT).pocket = argref(r);
        catcore(1, 0);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}
BENCHMARK(BM_CatenateSlicesInt32)->Unit(benchmark::kMillisecond);

// The same join written as a plain loop into a fresh vector.
void BM_PlainLoopJoinSlicesInt32(benchmark::State& state) {
    std::vector<int32_t> a(ROWS * 2, 1), b(ROWS * 2, 2);
    for (auto _ : state) {
        std::vector<int32_t> z(ROWS * 4);
        for (UW i = 0; i < ROWS; i++) {
            z[4 * i] = a[2 * i];
            z[4 * i + 1] = a[2 * i + 1];
            z[4 * i + 2] = b[2 * i];
            z[4 * i + 3] = b[2 * i + 1];
        }
        benchmark::DoNotOptimize(z.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}
BENCHMARK(BM_PlainLoopJoinSlicesInt32)->Unit(benchmark::kMillisecond);

// ---- ⍳1E7 ---------------------------------------------------------------------------------

void BM_Iota1E7(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = A(mkint(int32_t(N)));
        iota();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_Iota1E7)->Unit(benchmark::kMillisecond);

void BM_StdIota1E7(benchmark::State& state) {
    std::vector<int32_t> d(N);
    for (auto _ : state) {
        std::iota(d.begin(), d.end(), 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_StdIota1E7)->Unit(benchmark::kMillisecond);

// ---- small-range interval index of 10^7 int16 ------------------------------------------------

constexpr int CUTS = 100;

void BM_IntervalIndexSmallRangeInt16(benchmark::State& state) {
    workspace();
    static ProtectedLocal* w = [] {
        W* p = getarray(ET_INT16, 1, N);
        int16_t* d = static_cast<int16_t*>(pdata(p));
        for (UW i = 0; i < N; i++) d[i] = int16_t((i * 7919) % 1000);
        return keep(p);
    }();
    for (auto _ : state) {
        W* a = getarray(ET_INT16, 1, CUTS);
        for (int i = 0; i < CUTS; i++) static_cast<int16_t*>(pdata(a))[i] = int16_t(i * 10);
        reg(REG_LEFT).pocket = A(a);
        reg(REG_RIGHT).pocket = argref(w);
        intervalindex();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_IntervalIndexSmallRangeInt16)->Unit(benchmark::kMillisecond);

void BM_UpperBoundPerElementInt16(benchmark::State& state) {
    std::vector<int16_t> w(N), a(CUTS);
    for (UW i = 0; i < N; i++) w[i] = int16_t((i * 7919) % 1000);
    for (int i = 0; i < CUTS; i++) a[i] = int16_t(i * 10);
    std::vector<int8_t> z(N);
    for (auto _ : state) {
        for (UW i = 0; i < N; i++) z[i] = int8_t(std::upper_bound(a.begin(), a.end(), w[i]) - a.begin());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_UpperBoundPerElementInt16)->Unit(benchmark::kMillisecond);

}  // namespace
