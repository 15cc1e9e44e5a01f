// Formatting by format string and JSON against the plain C++ loops they are
// measured by, in the same run: 'F12.2' ⎕FMT of a million floats against an
// snprintf("%12.2f") loop; ⎕JSON export of a million floats against
// double-conversion's shortest writer; the import of that text against a
// strtod loop; ⍕ of a million booleans against the general display of as
// many short integers.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <double-conversion/double-conversion.h>

#include "runapl.h"

namespace {

constexpr int N = 1000000;

// The values the APL side makes with x←(?N⍴1E6)÷7, made the same way here.
std::vector<double> values() {
    std::mt19937_64 g(7);
    std::vector<double> v(N);
    for (double& x : v) x = double(1 + g() % 1000000) / 7;
    return v;
}

void BM_fmt_F12_2(benchmark::State& st) {
    runafter(st, U"x←(?1E6⍴1E6)÷7", U"y←'F12.2' ⎕FMT x");
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_fmt_F12_2)->Unit(benchmark::kMillisecond);

void BM_snprintf_F12_2(benchmark::State& st) {
    const std::vector<double> v = values();
    std::vector<char> buf(size_t(N) * 13 + 16);
    for (auto _ : st) {
        size_t at = 0;
        for (double x : v) at += size_t(std::snprintf(buf.data() + at, 16, "%12.2f", x));
        benchmark::DoNotOptimize(buf.data());
        benchmark::DoNotOptimize(at);
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_snprintf_F12_2)->Unit(benchmark::kMillisecond);

void BM_json_export(benchmark::State& st) {
    runafter(st, U"x←(?1E6⍴1E6)÷7", U"y←⎕JSON x");
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_json_export)->Unit(benchmark::kMillisecond);

void BM_shortest_writer(benchmark::State& st) {
    const std::vector<double> v = values();
    const auto& conv = double_conversion::DoubleToStringConverter::EcmaScriptConverter();
    std::vector<char> buf(size_t(N) * 26);
    for (auto _ : st) {
        double_conversion::StringBuilder b(buf.data(), int(buf.size()));
        for (double x : v) {
            conv.ToShortest(x, &b);
            b.AddCharacter(',');
        }
        benchmark::DoNotOptimize(b.position());
        b.Reset();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_shortest_writer)->Unit(benchmark::kMillisecond);

void BM_json_import(benchmark::State& st) {
    runafter(st, U"t←⎕JSON (?1E6⍴1E6)÷7", U"y←⎕JSON t");
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_json_import)->Unit(benchmark::kMillisecond);

void BM_strtod(benchmark::State& st) {
    const std::vector<double> v = values();
    std::string text;
    char b[32];
    for (double x : v) {
        std::snprintf(b, sizeof b, "%.17g,", x);
        text += b;
    }
    for (auto _ : st) {
        const char* p = text.c_str();
        double sum = 0;
        for (int i = 0; i < N; i++) {
            char* end;
            sum += std::strtod(p, &end);
            p = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_strtod)->Unit(benchmark::kMillisecond);

void BM_format_bool(benchmark::State& st) {
    runafter(st, U"b←1E6⍴1 0 0 1 1", U"y←⍕b");
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_format_bool)->Unit(benchmark::kMillisecond);

// The general display of numbers as short: 2-byte integers take no fast path.
void BM_format_general(benchmark::State& st) {
    runafter(st, U"b←1E6⍴1 0 0 1 1 1 0 0 1 300", U"y←⍕b");
    st.SetItemsProcessed(int64_t(st.iterations()) * N);
}
BENCHMARK(BM_format_general)->Unit(benchmark::kMillisecond);

}  // namespace
