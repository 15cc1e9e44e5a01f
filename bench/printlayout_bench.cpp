// Measuring printed lines: 10,000 lines of 20 to 200 characters broken into
// pieces 60 wide, against a plain loop that breaks the same lines at their
// last blank in the second half of the width and counts the pieces.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "appshell/printlayout.h"

namespace {

constexpr int LINES = 10000, WIDTH = 60;

const std::vector<std::u32string>& lines() {
    static std::vector<std::u32string> l = [] {
        std::vector<std::u32string> v;
        for (int i = 0; i < LINES; i++) {
            std::u32string s;
            size_t n = 20 + size_t(i * 37) % 181;
            for (size_t j = 0; j < n; j++) s += (j * 7 + size_t(i)) % 9 == 0 ? U' ' : char32_t(U'a' + j % 26);
            v.push_back(s);
        }
        return v;
    }();
    return l;
}

// The source's lines are its context, as a window hands out its line store.
bool lineof(void* ctx, int32_t index, PrintText* out) {
    const std::u32string& s = (*static_cast<const std::vector<std::u32string>*>(ctx))[size_t(index)];
    *out = {s.data(), int32_t(s.size()), nullptr, 0};
    return true;
}

void BM_PrintMeasureLines(benchmark::State& state) {
    PrintSource src{const_cast<std::vector<std::u32string>*>(&lines()), lineof, false, PJ_WINDOW};
    PrintPage page{};
    double none[4] = {0, 0, 0, 0};
    printpage_make(&page, WIDTH * 10, 1 << 30, 100, 100, none, 10, 1);
    printopts = PrintOptions{};
    printmode = PMODE_MEASURE;
    int64_t pieces = 0;
    for (auto _ : state) {
        PrintCursor at{0, 0};
        pieces = 0;
        for (int32_t i = 0; i < LINES; i++) {
            int32_t offset = 0;
            printline(src, i, &at, page, 1 << 30, &offset, nullptr, &pieces, false);
        }
        benchmark::DoNotOptimize(pieces);
    }
    printmode = PMODE_PRINT;
    state.counters["pieces"] = double(pieces);
    state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(BM_PrintMeasureLines)->Unit(benchmark::kMicrosecond);

// The baseline: the same breaks found by a backward scan, counted.
void BM_PlainWrapCount(benchmark::State& state) {
    int64_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (const std::u32string& s : lines()) {
            size_t at = 0, n = s.size();
            do {
                size_t take = n - at;
                if (take > WIDTH) {
                    take = WIDTH;
                    for (size_t p = WIDTH; p > (WIDTH - 1) / 2; p--)
                        if (s[at + p] == U' ') {
                            take = p < WIDTH ? p + 1 : p;
                            break;
                        }
                }
                at += take;
                pieces++;
            } while (at < n);
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = double(pieces);
    state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(BM_PlainWrapCount)->Unit(benchmark::kMicrosecond);

}  // namespace
