// Benchmarks of APL lines run through the executor, as the session runs them:
// lines run each iteration, page faults counted, page-aligned buffers.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "aplws.h"

// Run an APL line each iteration.
inline void runeach(benchmark::State& state, const char32_t* line, double calls) {
    aplworkspace();
    for (auto _ : state)
        if (runsession(line)) state.SkipWithError("the line failed");
    percall(state, calls);
}

// Run an APL line each iteration, after a setup line run once.
inline void runafter(benchmark::State& state, const char32_t* setup, const char32_t* line) {
    aplworkspace();
    if (runsession(setup)) state.SkipWithError("the setup failed");
    for (auto _ : state)
        if (runsession(line)) state.SkipWithError("the line failed");
}

// Page faults so far: a read into pages the system must first supply costs
// several times the copy.
inline long minorfaults() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// A plain read's buffer on a page boundary, its pages touched once.  A
// buffer from malloc lies 16 bytes into its first page, and on some
// processors the system's copy out of the page cache into a place within 32
// bytes past the source's place in a page takes three to six times as long:
// such a baseline would time that, not the read.
struct PageBuffer {
    char* data;
    explicit PageBuffer(size_t n) : data(static_cast<char*>(std::aligned_alloc(4096, (n + 4095) & ~size_t(4095)))) {
        if (!data) std::abort();
        std::memset(data, 0, n);
    }
    ~PageBuffer() { std::free(data); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
};

// runafter, counting the page faults and compactions of the timed runs.
inline void runaftercounted(benchmark::State& state, const char32_t* setup, const char32_t* line) {
    long f = minorfaults();
    uint32_t g = gccounters.runs;
    runafter(state, setup, line);
    state.counters["faults"] = benchmark::Counter(double(minorfaults() - f), benchmark::Counter::kAvgIterations);
    state.counters["compactions"] = benchmark::Counter(double(gccounters.runs - g), benchmark::Counter::kAvgIterations);
}
