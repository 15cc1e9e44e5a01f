// 2,000 lines written to the Status window: the last 200 against the first
// 200 of a fresh window, same run (under Wine a line costs tens of
// milliseconds, so the 10,000 lines of the target would take many minutes).
// Each write puts the caret at the end, sets the colour, inserts and
// scrolls, so a cost that grew with the text would show here.  Part of
// quorel_winbench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "benchws.h"
#include "tools/status.h"
#include "tools/dock_win32.h"
#include "tools/statuswin_win32.h"

namespace {

constexpr int LINES = 2000, MEASURED = 200;

void writelines(int from, int count) {
    char16_t text[64];
    for (int i = from; i < from + count; i++) {
        char line[64];
        int n = std::snprintf(line, sizeof line, "line %d: a report of the kind the tools write", i);
        for (int k = 0; k <= n; k++) text[k] = char16_t(line[k]);
        statusprint(text, i % 3 == 0 ? SC_INFO : SC_ERROR);
    }
}

// A fresh window with before lines in it, the measured lines written timed.
void measure(benchmark::State& state, int before) {
    // the writer reads its settings through the interpreter's state
    benchworkspace(uint64_t(64) << 20);
    statuswin_install();
    dock_definepanes();
    for (auto _ : state) {
        state.PauseTiming();
        dock_show(nullptr, PANE_STATUS, nullptr);
        writelines(0, before);
        state.ResumeTiming();
        writelines(before, MEASURED);
        state.PauseTiming();
        DestroyWindow(statuswindow);
        state.ResumeTiming();
    }
}

void BM_StatusFirst200(benchmark::State& state) { measure(state, 0); }
void BM_StatusLast200(benchmark::State& state) { measure(state, LINES - MEASURED); }

BENCHMARK(BM_StatusFirst200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StatusLast200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
