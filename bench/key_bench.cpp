// The key operator's counting and summing paths on 10^6 keys in 0 … 999
// against plain loops over a direct table that give the same answer: the
// count (or sum) of each key in order of first occurrence.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "benchdata.h"
#include "runapl.h"

namespace {

// K and V: the keys and values of the plain loops below as APL variables
// (int32; the key operator narrows the keys to int16 at its first call);
// F: V plus a half, as float64.
void variables() {
    static ProtectedLocal k, v, f;
    if (k.pocket) return;
    aplworkspace();
    auto put = [](ProtectedLocal* rec, const char16_t* name, const std::vector<int32_t>& d, bool real) {
        W* p = getarray(real ? ET_FLOAT : ET_INT32, 1, BENCHN);
        for (UW i = 0; i < BENCHN; i++) {
            if (real) static_cast<double*>(pdata(p))[i] = d[i] + 0.5;
            else static_cast<int32_t*>(pdata(p))[i] = d[i];
        }
        variable(rec, name, p);
    };
    put(&k, u"K", int32data(71, 1000), false);
    put(&v, u"V", int32data(72, 1000), false);
    put(&f, u"F", int32data(72, 1000), true);
}

void BM_Key(benchmark::State& state, const char32_t* line) {
    variables();
    runeach(state, line, 1);
}
BENCHMARK_CAPTURE(BM_Key, Tally, U"Z←K{≢⍵}⌸V")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Key, Sum, U"Z←K{+/⍵}⌸V")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Key, SumFloat, U"Z←K{+/⍵}⌸F")->Unit(benchmark::kMillisecond);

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

// Sums in float64 as the key sums are formed, of the int32 values V or of
// the float64 values F.
template <class T>
void BM_PlainSumTable(benchmark::State& state) {
    const std::vector<int32_t>& k = int32data(71, 1000);
    const std::vector<int32_t>& d = int32data(72, 1000);
    std::vector<T> v(d.begin(), d.end());
    if constexpr (std::is_floating_point_v<T>)
        for (T& x : v) x += 0.5;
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
BENCHMARK_TEMPLATE(BM_PlainSumTable, int32_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PlainSumTable, double)->Unit(benchmark::kMillisecond);

}  // namespace
