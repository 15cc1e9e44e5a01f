// The serialised byte form of a nested array of 10^6 items (each a
// one-element vector, so that every item is a record of its own): writing
// and reading it back with 220⌶, writing alone, reading alone, against memcpy of as many
// bytes as the stream holds, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runapl.h"

namespace {

constexpr const char32_t* SETUP = U"x←,¨⍳1000000 ⋄ b←1(220⌶)x ⋄ n←≢b";

void BM_SerialRoundTripNested(benchmark::State& state) { runafter(state, SETUP, U"y←0(220⌶)1(220⌶)x"); }
BENCHMARK(BM_SerialRoundTripNested)->Unit(benchmark::kMillisecond);

void BM_SerialWriteNested(benchmark::State& state) { runafter(state, SETUP, U"y←1(220⌶)x"); }
BENCHMARK(BM_SerialWriteNested)->Unit(benchmark::kMillisecond);

void BM_SerialReadNested(benchmark::State& state) { runafter(state, SETUP, U"y←0(220⌶)b"); }
BENCHMARK(BM_SerialReadNested)->Unit(benchmark::kMillisecond);

// memcpy of the stream's length, which the setup line measured.
void BM_MemcpySerialBytes(benchmark::State& state) {
    aplworkspace();
    if (runsession(SETUP)) state.SkipWithError("the setup failed");
    W* node = find_symbol(u"n", 1, ET_WCHAR16, nullptr, nullptr);
    size_t bytes = node ? size_t(pock_intat(P(symget(node)), 0, 0)) : 0;
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpySerialBytes)->Unit(benchmark::kMillisecond);

}  // namespace
