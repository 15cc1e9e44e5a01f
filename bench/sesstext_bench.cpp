// The session log: output of 80-column lines against appending to
// std::u32string lines, a displayed array in row mode, lines by index, and
// output into a full log against an empty one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "benchws.h"
#include "session/sesstext.h"

namespace {

constexpr int LINES = 12500;   // 12500 lines of 80 characters: 10^6 characters
constexpr int WIDTH = 80;

// A fresh session: empty log, one empty input line.
void freshsession() {
    benchworkspace(uint64_t(64) << 20);
    smend();
    sessrows = 25;
    sesscols = WIDTH;
    smstart();
    smnosession = 0;
    sessquickset();
    sessaddline(sesstext(), -1, 0);
    // touch the log's free block now, so that no timed loop pays for fresh pages
    W* free = memspace[SM_LOGSPACE].roving;
    std::memset(free + 1, 0, size_t(free[0] - 1) * sizeof(W));
}

// Output of n lines of 79 characters and a CR each.
void writelines(int n) {
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < WIDTH - 1; j++) sessputc(char32_t(U'a' + (i + j) % 26), 0);
        sessputc(13, 0);
    }
}

void BM_SessOutputLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshsession();
        state.ResumeTiming();
        writelines(LINES);
    }
    state.SetItemsProcessed(state.iterations() * LINES * WIDTH);
}
BENCHMARK(BM_SessOutputLines)->Unit(benchmark::kMillisecond);

// The baseline: the same characters appended one at a time to a vector of lines.
void BM_U32StringLines(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::u32string> log(1);
        for (int i = 0; i < LINES; i++) {
            for (int j = 0; j < WIDTH - 1; j++) log.back().push_back(char32_t(U'a' + (i + j) % 26));
            log.emplace_back();
        }
        benchmark::DoNotOptimize(log.data());
    }
    state.SetItemsProcessed(state.iterations() * LINES * WIDTH);
}
BENCHMARK(BM_U32StringLines)->Unit(benchmark::kMillisecond);

// Pockets in use in the log space.
int64_t logpockets() {
    int64_t n = 0;
    MemorySpace& r = memspace[SM_LOGSPACE];
    for (W* b = r.start; *b; b += pwords(b)) n += *b < 0;
    return n;
}

// A 1000 by 80 array shown: rows announced to the session.
void BM_SessRowMode(benchmark::State& state) {
    double perrow = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshsession();
        int64_t before = logpockets(), made = smallocs;
        state.ResumeTiming();
        sessrowmode(WIDTH);
        for (int i = 0; i < 1000; i++) {
            for (int j = 0; j < WIDTH; j++) sessputc(char32_t(U'0' + (i + j) % 10), 0);
            sessputc(13, 0);
        }
        sessrowmode(0);
        state.PauseTiming();
        perrow = double(logpockets() - before) / 1000;
        allocs = double(smallocs - made) / 1000;
        state.ResumeTiming();
    }
    // a row's text and the line that holds it, made in one allocation
    state.counters["pockets/row"] = perrow;
    state.counters["allocations/row"] = allocs;
    state.SetItemsProcessed(state.iterations() * 1000 * WIDTH);
}
BENCHMARK(BM_SessRowMode)->Unit(benchmark::kMicrosecond);

// Line 10 and line count-10 of a ring of 10^5 lines.
void BM_SessLineByIndex(benchmark::State& state) {
    static bool made = false;
    if (!made) {
        freshsession();
        for (int i = 0; i < 100000 - 1; i++) sessputc(13, 0);
        made = true;
    }
    int64_t i = state.range(0) ? sesscount() - 10 : 10;
    for (auto _ : state) benchmark::DoNotOptimize(sessline(i));
}
BENCHMARK(BM_SessLineByIndex)->Arg(0)->Arg(1)->ArgNames({"fromoldest"});

// 1000 lines into an empty log, and into a full one (which stays full: the
// oldest lines are trimmed to make room).
void BM_SessOutputLog(benchmark::State& state) {
    bool full = state.range(0);
    if (full) {
        freshsession();
        int64_t last = 0;
        while (sesscount() > last) {
            last = sesscount();
            writelines(1000);
        }
    }
    for (auto _ : state) {
        if (!full) {
            state.PauseTiming();
            freshsession();
            state.ResumeTiming();
        }
        writelines(1000);
    }
    state.SetItemsProcessed(state.iterations() * 1000 * WIDTH);
}
BENCHMARK(BM_SessOutputLog)->Arg(0)->Arg(1)->ArgNames({"full"})->Unit(benchmark::kMicrosecond);

}  // namespace
