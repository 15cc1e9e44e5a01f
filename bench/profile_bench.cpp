// The profiler's cost: a one-line traditional function called 10^6 times
// (through each), unprofiled, profiled counting only, and profiled by
// elapsed and by CPU time.  Figures are per call.
#include "runapl.h"


namespace {

constexpr double CALLS = 1000000;

void profiled(benchmark::State& state, const char32_t* start) {
    aplworkspace();
    if (runsession(U"⎕FX 'r←one x' 'r←x+1' ⋄ ⎕PROFILE 'clear'")) state.SkipWithError("the setup failed");
    if (start && runsession(start)) state.SkipWithError("the profiler did not start");
    for (auto _ : state)
        if (runsession(U"z←one¨⍳1000000")) state.SkipWithError("the line failed");
    if (runsession(U"⎕PROFILE 'clear'")) state.SkipWithError("the profiler did not clear");
    percall(state, CALLS);
}

void BM_CallsUnprofiled(benchmark::State& state) { profiled(state, nullptr); }
BENCHMARK(BM_CallsUnprofiled)->Unit(benchmark::kMillisecond);

void BM_CallsProfiledCounts(benchmark::State& state) { profiled(state, U"⎕PROFILE 'start' 'none'"); }
BENCHMARK(BM_CallsProfiledCounts)->Unit(benchmark::kMillisecond);

void BM_CallsProfiledElapsed(benchmark::State& state) { profiled(state, U"⎕PROFILE 'start' 'elapsed'"); }
BENCHMARK(BM_CallsProfiledElapsed)->Unit(benchmark::kMillisecond);

void BM_CallsProfiledCpu(benchmark::State& state) { profiled(state, U"⎕PROFILE 'start' 'cpu'"); }
BENCHMARK(BM_CallsProfiledCpu)->Unit(benchmark::kMillisecond);

}  // namespace
