// Range scans and single-result minimum and maximum scans: the vector kernels
// agree with a plain loop at every length and alignment that changes their
// path, with the SSE4.1 instructions allowed and forbidden, and never read
// outside the run.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guardpage.h"
#include "kernels/vreduce.h"
#include "numeric/cpufeat.h"
#include "structural/match.h"

namespace {

// Every test runs with SSE4.1 on (when the processor has it) and off.
class Scans : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved = cpufeatures[2];
        savedth = scanthresholds;
        if (GetParam()) {
            cpufeat_init();
            if (!has_sse41()) GTEST_SKIP() << "no SSE4.1";
        } else {
            cpufeatures[2] &= ~CPU_SSE41;
        }
        scanthresholds = {~UW(0), ~UW(0), ~UW(0), ~UW(0), ~UW(0)};
        scan_init();
    }
    void TearDown() override {
        cpufeatures[2] = saved;
        scanthresholds = savedth;
    }
    uint32_t saved = 0;
    ScanThresholds savedth{};
};
INSTANTIATE_TEST_SUITE_P(Sse41, Scans, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "on" : "off"; });

template <class T>
std::vector<T> randomvalues(size_t n, unsigned seed) {
    std::mt19937_64 g(seed);
    std::vector<T> v(n);
    for (auto& x : v) {
        if constexpr (std::is_floating_point_v<T>) x = T(int64_t(g() % 2001) - 1000) / 8;
        else x = static_cast<T>(g());
    }
    return v;
}

// The lengths around the 16-element switch, and longer runs; the offsets put
// the data on and off a 16-byte boundary.
constexpr size_t LENGTHS[] = {1, 2, 7, 8, 15, 16, 17, 31, 32, 33, 100, 1001};
constexpr size_t OFFSETS[] = {0, 1, 3, 8};

template <class T>
void checkrange(uint32_t type) {
    alignas(16) uint8_t buffer[(1001 + 16) * sizeof(T)];
    for (size_t n : LENGTHS) {
        for (size_t off : OFFSETS) {
            for (unsigned seed = 0; seed < 3; seed++) {
                auto v = randomvalues<T>(n, seed * 7919 + unsigned(n));
                // The extremes in the last element, which only the overlapping tail load sees.
                if (seed == 1) v[n - 1] = std::numeric_limits<T>::max();
                if (seed == 2) v[n - 1] = std::numeric_limits<T>::lowest();
                T* data = reinterpret_cast<T*>(buffer + off * sizeof(T));
                std::memcpy(data, v.data(), n * sizeof(T));
                T mn{}, mx{};
                rangescan(type, n, data, &mn, &mx);
                auto [a, b] = std::minmax_element(v.begin(), v.end());
                EXPECT_EQ(mn, *a) << "n " << n << " offset " << off << " seed " << seed;
                EXPECT_EQ(mx, *b) << "n " << n << " offset " << off << " seed " << seed;
            }
        }
    }
}

TEST_P(Scans, RangeUnsignedBytes) {
    checkrange<uint8_t>(ET_WCHAR8);
    checkrange<uint8_t>(ET_CHAR8);
}
TEST_P(Scans, RangeSignedBytes) {
    checkrange<int8_t>(ET_INT8);
    checkrange<int8_t>(ET_BOOL);   // any other type reads signed bytes
}
TEST_P(Scans, RangeInt16) { checkrange<int16_t>(ET_INT16); }
TEST_P(Scans, RangeUnsigned16) { checkrange<uint16_t>(ET_WCHAR16); }
TEST_P(Scans, RangeInt32) { checkrange<int32_t>(ET_INT32); }
TEST_P(Scans, RangeUnsigned32) { checkrange<uint32_t>(ET_WCHAR32); }
TEST_P(Scans, RangeFloat64) { checkrange<double>(ET_FLOAT); }

TEST_P(Scans, CharactersAreUnsigned) {
    uint16_t c[20] = {};
    c[19] = 65535;
    uint16_t mn, mx;
    for (UW n : {UW(15), UW(20)}) {
        c[n - 1] = 65535;
        rangescan(ET_WCHAR16, n, c, &mn, &mx);
        EXPECT_EQ(mx, 65535) << n;
        EXPECT_EQ(mn, 0) << n;
    }
    int16_t s[20] = {};
    s[19] = -1;
    int16_t smn, smx;
    rangescan(ET_INT16, 20, s, &smn, &smx);
    EXPECT_EQ(smn, -1);
    EXPECT_EQ(smx, 0);
}

TEST_P(Scans, OneElementIsBothExtremes) {
    int32_t x = -42, mn, mx;
    rangescan(ET_INT32, 1, &x, &mn, &mx);
    EXPECT_EQ(mn, -42);
    EXPECT_EQ(mx, -42);
}

// The run ends at an inaccessible page, and starts right after one.
TEST_P(Scans, RangeStaysInsideTheRun) {
    GuardedBytes g(4096);
    for (size_t n : LENGTHS) {
        auto v = randomvalues<int16_t>(n, 5);
        int16_t* tail = g.tailcopy(v.data(), n);
        int16_t mn, mx;
        rangescan(ET_INT16, n, tail, &mn, &mx);
        EXPECT_EQ(mn, *std::min_element(v.begin(), v.end()));
        auto u = randomvalues<uint32_t>(n, 6);
        uint32_t* at = reinterpret_cast<uint32_t*>(g.head(0));
        std::memcpy(at, u.data(), n * 4);
        uint32_t umn, umx;
        rangescan(ET_WCHAR32, n, at, &umn, &umx);
        EXPECT_EQ(umx, *std::max_element(u.begin(), u.end()));
        uint8_t* bytes = g.tailcopy(reinterpret_cast<const uint8_t*>(u.data()), n);
        uint8_t bmn, bmx;
        rangescan(ET_WCHAR8, n, bytes, &bmn, &bmx);
        EXPECT_EQ(bmx, *std::max_element(bytes, bytes + n));
    }
}

TEST_P(Scans, ByteMinimumIsZeroExtendedIntMinIsSigned) {
    int8_t two[] = {-128, -1};
    EXPECT_EQ(int8min(two, 2), 128u);
    EXPECT_EQ(intmin(ET_INT8, 2, two), -128);
    EXPECT_EQ(int8max(two, 2), 255u);
    EXPECT_EQ(intmax(ET_INT8, 2, two), -1);
    int8_t many[40];
    std::memset(many, -1, sizeof many);
    many[33] = -128;
    EXPECT_EQ(int8min(many, 40), 128u);
    EXPECT_EQ(intmin(ET_INT8, 40, many), -128);
    int16_t h[] = {-32768, 5};
    EXPECT_EQ(int16min(h, 2), 32768u);
    EXPECT_EQ(intmin(ET_INT16, 2, h), -32768);
}

template <class T, class F, class G>
void checksingle(F scan, G oracle, const char* name) {
    GuardedBytes g(4096);
    for (size_t n = 1; n <= 70; n++) {
        for (unsigned seed = 0; seed < 4; seed++) {
            auto v = randomvalues<T>(n, seed * 31 + unsigned(n));
            if (seed == 3) v[n - 1] = std::numeric_limits<T>::lowest();
            if (seed == 2) v[n - 1] = std::numeric_limits<T>::max();
            const T* at = g.tailcopy(v.data(), n);
            EXPECT_EQ(scan(at, n), oracle(v)) << name << " n " << n << " seed " << seed;
        }
    }
}

TEST_P(Scans, SingleResultScansAgreeWithAPlainLoop) {
    auto lo = [](const auto& v) { return *std::min_element(v.begin(), v.end()); };
    auto hi = [](const auto& v) { return *std::max_element(v.begin(), v.end()); };
    checksingle<int8_t>([](auto p, UW n) { return int8_t(int8min(p, n)); }, lo, "int8min");
    checksingle<int8_t>([](auto p, UW n) { return int8_t(int8max(p, n)); }, hi, "int8max");
    checksingle<int8_t>([](auto p, UW n) { return int8_t(intmax(ET_INT8, n, p)); }, hi, "intmax int8");
    checksingle<int16_t>([](auto p, UW n) { return int16_t(int16min(p, n)); }, lo, "int16min");
    checksingle<int16_t>([](auto p, UW n) { return int16_t(int16max(p, n)); }, hi, "int16max");
    checksingle<int16_t>([](auto p, UW n) { return int16_t(intmin(ET_INT16, n, p)); }, lo, "intmin int16");
    checksingle<int32_t>([](auto p, UW n) { return int32min(p, n); }, lo, "int32min");
    checksingle<int32_t>([](auto p, UW n) { return int32max(p, n); }, hi, "int32max");
    checksingle<int32_t>([](auto p, UW n) { return intmax(ET_INT32, n, p); }, hi, "intmax int32");
    checksingle<double>([](auto p, UW n) { return dblmin(p, n); }, lo, "dblmin");
    checksingle<double>([](auto p, UW n) { return dblmax(p, n); }, hi, "dblmax");
}

// The kernels themselves, whatever the thresholds.
TEST(VectorKernels, ByteMaximumOfAllMinimalBytes) {
    int8_t v[16];
    std::memset(v, -128, 16);
    EXPECT_EQ(int8_t(i8max_sse2(v, 16)), -128);
    EXPECT_EQ(int8_t(i8min_sse2(v, 16)), -128);
}

TEST(VectorKernels, MaximumInTheOverlappingLastVector) {
    alignas(16) int8_t v[48] = {};
    v[36] = 99;   // 37 elements from v + 1: the last load overlaps
    EXPECT_EQ(int8_t(i8max_sse2(v + 1, 37)), 99);
    if (has_sse41()) {
        EXPECT_EQ(int8_t(i8max_sse41(v + 1, 37)), 99);
    }
    v[36] = 0;
    v[37] = 99;   // one past the run: never seen
    EXPECT_EQ(int8_t(i8max_sse2(v + 1, 36)), 0);
}

TEST(VectorKernels, ExactSums) {
    std::vector<int8_t> b(10000, 127);
    uint64_t r[2];
    i8sum_sse2(r, b.data(), b.size());
    EXPECT_EQ(r[0], 0u);
    EXPECT_EQ(r[1], 127u * 10000);
    std::fill(b.begin(), b.end(), int8_t(-128));
    i8sum_sse2(r, b.data(), b.size());
    EXPECT_EQ(r[0], ~uint64_t(0));
    EXPECT_EQ(r[1], uint64_t(-int64_t(128 * 10000)));
    // Blocks, head and tail at every alignment against a plain sum.
    GuardedBytes g(1 << 20);
    for (size_t n : {8u, 9u, 100u, 65521u, 131100u}) {
        auto h = randomvalues<int16_t>(n, 9);
        const int16_t* p = g.tailcopy(h.data(), n);
        int64_t want = 0;
        for (auto x : h) want += x;
        i16sum_sse2(r, p, n);
        EXPECT_EQ(int64_t(r[1]), want) << n;
        EXPECT_EQ(r[0], want < 0 ? ~uint64_t(0) : 0) << n;
        auto w = randomvalues<int32_t>(n / 2 + 4, 10);
        const int32_t* q = g.tailcopy(w.data(), w.size());
        __int128 wsum = 0;
        for (auto x : w) wsum += x;
        i32sum_sse2(r, q, w.size());
        EXPECT_EQ(r[1], uint64_t(wsum));
        EXPECT_EQ(r[0], uint64_t(static_cast<unsigned __int128>(wsum) >> 64));
        if (__builtin_cpu_supports("avx2")) {
            for (size_t k : {w.size(), size_t(7), size_t(8), size_t(9), size_t(0)}) {   // tails ending at the guard
                if (k > w.size()) continue;
                const int32_t* e = g.tailcopy(w.data() + w.size() - k, k);
                __int128 ks = 0;
                for (size_t i = w.size() - k; i < w.size(); i++) ks += w[i];
                i32sum_avx2(r, e, k);
                EXPECT_EQ(r[1], uint64_t(ks)) << k;
                EXPECT_EQ(r[0], uint64_t(static_cast<unsigned __int128>(ks) >> 64)) << k;
            }
        }
        auto c = randomvalues<int8_t>(n * 2 + 3, 11);
        const int8_t* s = g.tailcopy(c.data(), c.size());
        int64_t csum = 0;
        for (auto x : c) csum += x;
        i8sum_sse2(r, s, c.size());
        EXPECT_EQ(int64_t(r[1]), csum);
    }
}

}  // namespace
