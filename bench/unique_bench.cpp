// Unique of 10^6 int32 in 0 … 999999 against a plain loop that keeps each
// value the first time a byte table of the range has not seen it (the
// table and the output made once, outside the timing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "benchdata.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/sets.h"

namespace {

constexpr UW N = BENCHN;

void BM_UniqueInt32(benchmark::State& state) {
    benchworkspace(uint64_t(256) << 20);
    static ProtectedLocal* u = keepvector(ET_INT32, denseint32(45));
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = argref(u);
        unique();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_UniqueInt32)->Unit(benchmark::kMillisecond);

void BM_SeenByteTableInt32(benchmark::State& state) {
    const std::vector<int32_t>& u = denseint32(45);
    std::vector<int32_t> out(N);
    std::vector<uint8_t> seen(1000000);
    for (auto _ : state) {
        std::memset(seen.data(), 0, seen.size());
        UW k = 0;
        for (UW i = 0; i < N; i++) {
            int32_t v = u[i];
            out[k] = v;
            k += !seen[v];
            seen[v] = 1;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_SeenByteTableInt32)->Unit(benchmark::kMillisecond);

}  // namespace
