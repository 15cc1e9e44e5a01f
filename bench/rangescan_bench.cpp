// Minimum and maximum of 10^7 int16 in one pass: the range scan against the
// standard library's minmax_element over the same data.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "numeric/cpufeat.h"
#include "structural/match.h"

namespace {

const std::vector<int16_t>& data16() {
    static std::vector<int16_t> v = [] {
        std::vector<int16_t> d(10'000'000);
        std::mt19937 g(7);
        for (auto& x : d) x = int16_t(g());
        return d;
    }();
    return v;
}

void BM_rangescan_int16(benchmark::State& s) {
    cpufeat_init();
    scan_init();
    const auto& v = data16();
    for (auto _ : s) {
        int16_t mn, mx;
        rangescan(ET_INT16, v.size(), v.data(), &mn, &mx);
        benchmark::DoNotOptimize(mn);
        benchmark::DoNotOptimize(mx);
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(v.size() * 2));
}
BENCHMARK(BM_rangescan_int16)->Unit(benchmark::kMicrosecond);

void BM_minmax_element_int16(benchmark::State& s) {
    const auto& v = data16();
    for (auto _ : s) {
        auto r = std::minmax_element(v.begin(), v.end());
        benchmark::DoNotOptimize(r);
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(v.size() * 2));
}
BENCHMARK(BM_minmax_element_int16)->Unit(benchmark::kMicrosecond);

}  // namespace
