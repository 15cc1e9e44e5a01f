// Grade and the direct sort against the C++ library on the same data: S is
// 10^6 int32 in 0 ... 2^31-2; std::sort of a copy for sorting by value (the
// direct sort, the sort idiom and S[⍋S] as the session runs them), and
// std::stable_sort of an index vector by key for the grades.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "benchdata.h"
#include "runapl.h"
#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "sort/grade.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW N = BENCHN;

void workspace() { benchworkspace(uint64_t(512) << 20); }

void BM_SortcellsInt32(benchmark::State& state) {
    workspace();
    static ProtectedLocal* s = keepvector(ET_INT32, sparseint32());
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = argref(s);
        sortcells(1);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_SortcellsInt32)->Unit(benchmark::kMillisecond);

void BM_StdSortInt32(benchmark::State& state) {
    const std::vector<int32_t>& s = sparseint32();
    std::vector<int32_t> z(N);
    for (auto _ : state) {
        std::copy(s.begin(), s.end(), z.begin());
        std::sort(z.begin(), z.end());
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_StdSortInt32)->Unit(benchmark::kMillisecond);

// A variable S holding the sparse int32 data, for lines run through the executor.
void variables() {
    static ProtectedLocal s;
    if (s.pocket) return;
    aplworkspace();
    const std::vector<int32_t>& v = sparseint32();
    W* p = getarray(ET_INT32, 1, N);
    std::memcpy(pdata(p), v.data(), N * sizeof(int32_t));
    kindword(p) |= KW_NARROWEST;
    variable(&s, u"S", p);
}

// S[⍋S]: the grade, then the cells indexed by it, as the session runs it.
void BM_GradeThenIndexInt32(benchmark::State& state) {
    variables();
    for (auto _ : state)
        if (runsession(U"Z←S[⍋S]")) state.SkipWithError("the line failed");
}
BENCHMARK(BM_GradeThenIndexInt32)->Unit(benchmark::kMillisecond);

// The sort idiom, which sorts the cells directly.
void BM_SortIdiomInt32(benchmark::State& state) {
    variables();
    for (auto _ : state)
        if (runsession(U"Z←{⍵[⍋⍵]}S")) state.SkipWithError("the line failed");
}
BENCHMARK(BM_SortIdiomInt32)->Unit(benchmark::kMillisecond);

template <class T>
void gradebench(benchmark::State& state, uint32_t type, const std::vector<T>& v) {
    workspace();
    ProtectedLocal* s = keepvector(type, v);
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = argref(s);
        gradedir = 1;
        gradecells();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    prot_cutback(s);
    delete s;
}

template <class T>
void stablebench(benchmark::State& state, const std::vector<T>& v) {
    std::vector<int32_t> g(N);
    for (auto _ : state) {
        std::iota(g.begin(), g.end(), 1);
        std::stable_sort(g.begin(), g.end(), [&](int32_t a, int32_t b) { return v[a - 1] < v[b - 1]; });
        benchmark::DoNotOptimize(g.data());
    }
}

void BM_GradeFloat64(benchmark::State& state) { gradebench(state, ET_FLOAT, widefloats()); }
BENCHMARK(BM_GradeFloat64)->Unit(benchmark::kMillisecond);
void BM_StableSortIndexFloat64(benchmark::State& state) { stablebench(state, widefloats()); }
BENCHMARK(BM_StableSortIndexFloat64)->Unit(benchmark::kMillisecond);
void BM_GradeChar16(benchmark::State& state) { gradebench(state, ET_WCHAR16, char16data()); }
BENCHMARK(BM_GradeChar16)->Unit(benchmark::kMillisecond);
void BM_StableSortIndexChar16(benchmark::State& state) { stablebench(state, char16data()); }
BENCHMARK(BM_StableSortIndexChar16)->Unit(benchmark::kMillisecond);

// X⍋Y with X the 26 letters reversed and Y 10^6 letters.
void BM_CollatingGrade(benchmark::State& state) {
    workspace();
    static ProtectedLocal* s = keepvector(ET_WCHAR8, letters());
    static ProtectedLocal* x = [] {
        std::vector<uint8_t> a(26);
        for (int i = 0; i < 26; i++) a[size_t(i)] = uint8_t('z' - i);
        return keepvector(ET_WCHAR8, a);
    }();
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(x);
        reg(REG_RIGHT).pocket = argref(s);
        gradedir = 1;
        collgrade();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_CollatingGrade)->Unit(benchmark::kMillisecond);

void BM_StableSortIndexByCollation(benchmark::State& state) {
    const std::vector<uint8_t>& y = letters();
    uint8_t pos[256];
    for (int c = 0; c < 256; c++) pos[c] = uint8_t(c >= 'a' && c <= 'z' ? 'z' - c : 26);
    std::vector<int32_t> g(N);
    for (auto _ : state) {
        std::iota(g.begin(), g.end(), 1);
        std::stable_sort(g.begin(), g.end(), [&](int32_t a, int32_t b) { return pos[y[a - 1]] < pos[y[b - 1]]; });
        benchmark::DoNotOptimize(g.data());
    }
}
BENCHMARK(BM_StableSortIndexByCollation)->Unit(benchmark::kMillisecond);

}  // namespace
