// The key operator's counting and summing paths on 10^6 keys in 0 … 999
// against plain loops over a direct table that give the same answer: the
// count (or sum) of each key in order of first occurrence.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchdata.h"
#include "runapl.h"

namespace {

// Keys and int16 values in 0 … 999, and float64 values.
constexpr const char32_t* KEYS = U"bench_kk←¯1+?1000000⍴1000 ⋄ bench_kv←?1000000⍴1000";
constexpr const char32_t* FLOATS = U"bench_kk←¯1+?1000000⍴1000 ⋄ bench_kv←0.5×?1000000⍴1000";

void BM_Key(benchmark::State& state, const char32_t* setup, const char32_t* line) { runafter(state, setup, line); }
BENCHMARK_CAPTURE(BM_Key, Tally, KEYS, U"bench_kz←bench_kk{≢⍵}⌸bench_kv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Key, Sum, KEYS, U"bench_kz←bench_kk{+/⍵}⌸bench_kv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Key, SumFloat, FLOATS, U"bench_kz←bench_kk{+/⍵}⌸bench_kv")->Unit(benchmark::kMillisecond);

void BM_PlainCountTable(benchmark::State& state) {
    const std::vector<int32_t>& k = int32data(71, 1000);
    std::vector<int32_t> count(1000), list(1000);
    for (auto _ : state) {
        std::fill(count.begin(), count.end(), 0);
        UW m = 0;
        for (UW i = 0; i < BENCHN; i++) {
            int32_t v = k[i];
            if (count[v]++ == 0) list[m++] = v;
        }
        for (UW j = 0; j < m; j++) list[j] = count[list[j]];
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_PlainCountTable)->Unit(benchmark::kMillisecond);

// Sums of int32 values in float64, as the key sums are formed.
void BM_PlainSumTable(benchmark::State& state) {
    const std::vector<int32_t>& k = int32data(71, 1000);
    const std::vector<int32_t>& v = int32data(72, 1000);
    std::vector<int32_t> slot(1000);
    std::vector<double> sum(1000);
    for (auto _ : state) {
        std::fill(slot.begin(), slot.end(), -1);
        int32_t m = 0;
        for (UW i = 0; i < BENCHN; i++) {
            int32_t& s = slot[k[i]];
            if (s < 0) sum[s = m++] = 0;
            sum[s] += v[i];
        }
        benchmark::DoNotOptimize(sum.data());
    }
}
BENCHMARK(BM_PlainSumTable)->Unit(benchmark::kMillisecond);

}  // namespace
