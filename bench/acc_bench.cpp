// Typed element access: the bulk move of int8 into int32 against a plain loop,
// and element-by-element cursor reads against a plain loop, over 10^7 elements.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>

#include "exec/options.h"
#include "memory/acc.h"
#include "memory/memory.h"

namespace {

constexpr UW N = 10000000;

// The source int8 vector and the int32 result, kept for the whole run.
ProtectedLocal* source;
ProtectedLocal* target;
void workspace() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(uint64_t(256) << 20);
    W* s = getarray(ET_INT8, 1, N);
    int8_t* d = static_cast<int8_t*>(pdata(s));
    for (UW i = 0; i < N; i++) d[i] = static_cast<int8_t>(i * 37);
    source = keep(s);
    target = keep(getarray(ET_INT32, 1, N));
}

int8_t* src() { return static_cast<int8_t*>(pdata(P(source->pocket))); }
int32_t* dst() { return static_cast<int32_t*>(pdata(P(target->pocket))); }

void BM_AccMoveInt8ToInt32(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        AccCursor s{}, d{};
        s.cur = reinterpret_cast<uint8_t*>(src());
        d.cur = reinterpret_cast<uint8_t*>(dst());
        s.mask = d.mask = 128;
        acc_moves[ET_INT8][ET_INT32](&d, &s, N);
        benchmark::DoNotOptimize(d.cur);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_AccMoveInt8ToInt32)->Unit(benchmark::kMillisecond);

void BM_PlainLoopInt8ToInt32(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        const int8_t* s = src();
        int32_t* d = dst();
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(d);
        for (UW i = 0; i < N; i++) d[i] = s[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_PlainLoopInt8ToInt32)->Unit(benchmark::kMillisecond);

// One indirect call per element: the cursor's reader widens each int8.
void BM_CursorReadInt8AsInt32(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        AccCursor c;
        acc_openas(&c, &source->pocket, ET_INT32);
        int64_t sum = 0;
        for (UW i = 0; i < N; i++) {
            acc_step(&c);
            sum += c.value.i32;
        }
        benchmark::DoNotOptimize(sum);
    }
    source->data = source->cursor = 0;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_CursorReadInt8AsInt32)->Unit(benchmark::kMillisecond);

// The same sum as a plain loop, kept scalar so that it compares per element.
void BM_PlainReadInt8AsInt32(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        const int8_t* s = src();
        benchmark::DoNotOptimize(s);
        int64_t sum = 0;
        for (UW i = 0; i < N; i++) {
            int32_t v = s[i];
            benchmark::DoNotOptimize(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_PlainReadInt8AsInt32)->Unit(benchmark::kMillisecond);

}  // namespace
