// Displaying a 1000 x 1000 float64 matrix into a session that discards the
// characters, against formatting the same million numbers with snprintf("%g")
// into a buffer, in the same run.
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "exec/options.h"
#include "format/display.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/wsinit.h"

namespace {

constexpr UW SIDE = 1000;

// Prices and measurements: up to eight significant digits, a few negative.
std::vector<double> values() {
    std::mt19937_64 g(2024);
    std::vector<double> v(SIDE * SIDE);
    for (double& x : v) x = double(int64_t(g() % 2000000) - 100000) / 1000.0 + 0.0005;
    return v;
}

UW sunk;
void sink(char32_t, uint32_t) { sunk++; }

// The matrix in the right-argument register.
void setup(const std::vector<double>& v) {
    benchworkspace(uint64_t(256) << 20);
    W* p = getmatrix(ET_FLOAT, SIDE, SIDE);
    std::memcpy(pdata(p), v.data(), v.size() * sizeof(double));
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(p);
    dispsettings = DispSettings{10, 32767};   // wide enough to stream without folding
    disphooks = DispHooks{};
    disphooks.sessput = sink;
}

void BM_display_matrix(benchmark::State& st) {
    const std::vector<double> v = values();
    setup(v);
    for (auto _ : st) {
        sunk = 0;
        disparray(DM_SESSION);
        benchmark::DoNotOptimize(sunk);
    }
    st.SetItemsProcessed(int64_t(st.iterations() * v.size()));
    st.counters["chars"] = double(sunk);
    slotrelease(&reg(REG_RIGHT).pocket);
}
BENCHMARK(BM_display_matrix)->Unit(benchmark::kMillisecond);

void BM_snprintf_g(benchmark::State& st) {
    const std::vector<double> v = values();
    std::vector<char> buf(v.size() * 24);
    for (auto _ : st) {
        size_t at = 0;
        for (double x : v) at += size_t(std::snprintf(buf.data() + at, 24, "%g", x)) + 1;
        benchmark::DoNotOptimize(buf.data());
        benchmark::DoNotOptimize(at);
    }
    st.SetItemsProcessed(int64_t(st.iterations() * v.size()));
}
BENCHMARK(BM_snprintf_g)->Unit(benchmark::kMillisecond);

}  // namespace
