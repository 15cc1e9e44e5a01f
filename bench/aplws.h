// The workspace with the executor's services and the session's system
// functions installed, as benchmarks of APL lines need it, and figures per
// call.  Portable to both systems.
#pragma once

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "exec/apply.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/startup.h"
#include "memory/collect.h"
#include "operators/nans.h"
#include "structural/match.h"
#include "structural/replkernels.h"
#include "../tests/unit/runline.h"

inline void aplworkspace() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(uint64_t(64) << 20);
    // The kernel choices start-up makes before the workspace exists.
    scan_init();
    reducefast_init();
    replkernels_init();
    apply_init();
    si_init();
    services_init();
    execdisplay = nullptr;
    aplstarted = true;
}

// The time of one iteration divided among its calls.
inline void percall(benchmark::State& state, double calls) {
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

