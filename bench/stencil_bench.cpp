// The stencil's window sum against a plain running-sum box filter on the same
// 1000×1000 float64 matrix, for a small and a large window (the time must not
// grow with the window), and the idioms that avoid intermediate arrays
// against plain C++ on the same data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runapl.h"

namespace {

constexpr int ROWS = 1000, COLS = 1000;

// M as the APL setup line makes it: 0.5+⍳997 repeated.
const std::vector<double>& matrix() {
    static std::vector<double> m;
    if (m.empty())
        for (int i = 0; i < ROWS * COLS; i++) m.push_back(0.5 + (i % 997 + 1));
    return m;
}
const char32_t* const setupmatrix = U"M←1000 1000⍴0.5+⍳997";

// Running sums down the columns (a whole row added and one taken away per
// row), then along each row; cells outside count 0.
void boxfilter(const std::vector<double>& x, std::vector<double>& z, std::vector<double>& row, int a, int b) {
    int h = a / 2, v = b / 2;
    std::fill(z.begin(), z.begin() + COLS, 0.0);
    for (int r = 0; r <= h; r++)
        for (int j = 0; j < COLS; j++) z[j] += x[r * COLS + j];
    for (int i = 1; i < ROWS; i++) {
        const double* prev = &z[(i - 1) * COLS];
        double* cur = &z[i * COLS];
        const double* in = i + h < ROWS ? &x[(i + h) * COLS] : nullptr;
        const double* out = i - h - 1 >= 0 ? &x[(i - h - 1) * COLS] : nullptr;
        for (int j = 0; j < COLS; j++) cur[j] = prev[j] + (in ? in[j] : 0.0) - (out ? out[j] : 0.0);
    }
    for (int i = 0; i < ROWS; i++) {
        double* zr = &z[i * COLS];
        std::copy(zr, zr + COLS, row.begin());
        double s = 0;
        for (int j = 0; j <= v; j++) s += row[j];
        zr[0] = s;
        for (int j = 1; j < COLS; j++) {
            if (j + v < COLS) s += row[j + v];
            if (j - v - 1 >= 0) s -= row[j - v - 1];
            zr[j] = s;
        }
    }
}

void BM_StencilSum3(benchmark::State& state) { runafter(state, setupmatrix, U"Z←{+/,⍵}⌺3 3⊢M"); }
BENCHMARK(BM_StencilSum3)->Unit(benchmark::kMillisecond);

void BM_StencilSum7(benchmark::State& state) { runafter(state, setupmatrix, U"Z←{+/,⍵}⌺7 7⊢M"); }
BENCHMARK(BM_StencilSum7)->Unit(benchmark::kMillisecond);

void BM_BoxFilterLoop(benchmark::State& state) {
    const std::vector<double>& x = matrix();
    std::vector<double> z(x.size()), row(COLS);
    int w = int(state.range(0));
    for (auto _ : state) {
        boxfilter(x, z, row, w, w);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_BoxFilterLoop)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

// ---- idioms ---------------------------------------------------------------------------

// 10^6 characters a to z, the same in both.
const std::vector<char>& letters() {
    static std::vector<char> c;
    if (c.empty())
        for (int64_t i = 0; i < 1000000; i++) c.push_back(char('a' + (i * 7919) % 26));
    return c;
}

void BM_SortIdiomChar(benchmark::State& state) {
    runafter(state, U"C←'abcdefghijklmnopqrstuvwxyz'[1+26|7919×¯1+⍳1000000]", U"Z←{⍵[⍋⍵]}C");
}
BENCHMARK(BM_SortIdiomChar)->Unit(benchmark::kMillisecond);

void BM_StdSortChar(benchmark::State& state) {
    const std::vector<char>& c = letters();
    std::vector<char> z(c.size());
    for (auto _ : state) {
        std::copy(c.begin(), c.end(), z.begin());
        std::sort(z.begin(), z.end());
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_StdSortChar)->Unit(benchmark::kMillisecond);

// 1000 int32 vectors of 100 items joined: the idiom in one pass (0), the
// phrase with its function in parentheses one catenation at a time (1), and
// a plain loop of copies.
void BM_CatReduce(benchmark::State& state) {
    runafter(state, U"V←{(100000×⍵)+⍳100}¨⍳1000", state.range(0) ? U"Z←(,)/V" : U"Z←,/V");
}
BENCHMARK(BM_CatReduce)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainJoinVectors(benchmark::State& state) {
    std::vector<std::vector<int32_t>> v(1000, std::vector<int32_t>(100));
    for (int i = 0; i < 1000; i++)
        for (int j = 0; j < 100; j++) v[i][j] = 100000 * (i + 1) + j + 1;
    for (auto _ : state) {
        std::vector<int32_t> z(100000);
        int32_t* d = z.data();
        for (const std::vector<int32_t>& x : v) d = std::copy(x.begin(), x.end(), d);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainJoinVectors)->Unit(benchmark::kMicrosecond);

// 10^4 rows of 100 characters, each with 37 leading blanks.
void BM_LeadingBlanksIdiom(benchmark::State& state) {
    runafter(state, U"T←10000 100⍴(37⍴' '),'x',62⍴'ab '", U"Z←+/∧\\' '=T");
}
BENCHMARK(BM_LeadingBlanksIdiom)->Unit(benchmark::kMicrosecond);

void BM_LeadingBlanksLoop(benchmark::State& state) {
    std::vector<char> t(10000 * 100);
    for (int r = 0; r < 10000; r++)
        for (int j = 0; j < 100; j++) t[r * 100 + j] = j < 37 ? ' ' : j == 37 ? 'x' : "ab "[(j - 38) % 3];
    std::vector<int32_t> z(10000);
    for (auto _ : state) {
        for (int r = 0; r < 10000; r++) {
            const char* row = &t[r * 100];
            int k = 0;
            while (k < 100 && row[k] == ' ') k++;
            z[r] = k;
        }
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_LeadingBlanksLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
