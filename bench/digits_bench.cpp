// Shortest digits: the system's generator against double-conversion's own
// shortest call, on the same values in the same run.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <double-conversion/double-conversion.h>

#include "numeric/digits.h"

namespace {

// Values as programs meet them (prices, measurements, ratios) or spread over
// the whole exponent range.
std::vector<double> values(bool wide) {
    std::mt19937_64 g(12345);
    std::vector<double> v(4096);
    for (double& x : v) {
        if (wide) {
            uint64_t bits = g() & 0x7FEFFFFFFFFFFFFF;
            std::memcpy(&x, &bits, sizeof x);
        } else {
            x = static_cast<double>(g() % 100000000) / 100.0 + std::uniform_real_distribution<double>(0, 1)(g) * 1e-3;
        }
    }
    return v;
}

// Our digits for mode 0 (shortest) or 1 (ndigits significant digits).
void ourdigits(benchmark::State& st, int mode, int ndigits) {
    const std::vector<double> v = values(st.range(0) != 0);
    size_t i = 0;
    for (auto _ : st) {
        int32_t decpt, sign;
        char* end;
        benchmark::DoNotOptimize(dbldigits(v[i++ & 4095], mode, ndigits, &decpt, &sign, &end));
        benchmark::DoNotOptimize(end);
    }
}

// The library's own call for the same work.
void librarydigits(benchmark::State& st, double_conversion::DoubleToStringConverter::DtoaMode mode, int ndigits) {
    const std::vector<double> v = values(st.range(0) != 0);
    size_t i = 0;
    char buf[18];
    for (auto _ : st) {
        bool sign;
        int len, point;
        double_conversion::DoubleToStringConverter::DoubleToAscii(v[i++ & 4095], mode, ndigits, buf, sizeof buf,
                                                                  &sign, &len, &point);
        benchmark::DoNotOptimize(buf);
        benchmark::DoNotOptimize(len);
    }
}

void BM_dbldigits(benchmark::State& st) { ourdigits(st, 0, 0); }
void BM_library_shortest(benchmark::State& st) {
    librarydigits(st, double_conversion::DoubleToStringConverter::SHORTEST, 0);
}

// Rounding to a print precision of 10, the display's everyday case.
void BM_dbldigits_pp10(benchmark::State& st) { ourdigits(st, 1, 10); }
void BM_library_precision10(benchmark::State& st) {
    librarydigits(st, double_conversion::DoubleToStringConverter::PRECISION, 10);
}

}  // namespace

// Argument 0: everyday magnitudes; 1: the whole exponent range.
BENCHMARK(BM_dbldigits)->Arg(0)->Arg(1);
BENCHMARK(BM_library_shortest)->Arg(0)->Arg(1);
BENCHMARK(BM_dbldigits_pp10)->Arg(0)->Arg(1);
BENCHMARK(BM_library_precision10)->Arg(0)->Arg(1);
