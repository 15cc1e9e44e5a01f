// Compress, replicate, where and encode through their handlers, each against
// the plain C++ that computes the same result: compress of 10^7 int32 by a
// random half-full mask against a loop and against memcpy of the kept bytes;
// compress of 10^8 booleans against a loop that moves one bit at a time; ⍸ of
// 10^7-bit masks (1% and 50% ones, and long runs) against a loop; 3/ of 10^7
// int8 against a loop; 10 10 10 10⊤ of 10^6 int32 against a loop.  The right
// argument is shared, so every call builds a new result as the plain code does.
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "numeric/baserep.h"
#include "numeric/cpufeat.h"
#include "structural/replicate.h"
#include "structural/replkernels.h"
#include "structural/transpose.h"
#include "structural/where.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW NVEC = 10000000, NBITS = 100000000, NENC = 1000000;

ProtectedLocal larg, rarg;

void workspace() {
    benchworkspace(uint64_t(1) << 30);
    replkernels_init();
}

// An array of random words; for a boolean mask, each bit set with the given
// chance in percent (100 + r: runs of r ones and r zeros).
W* randomarray(uint32_t type, UW n, int percent) {
    W* p = getarray(type, 1, n);
    std::mt19937_64 g(11);
    uint64_t* d = static_cast<uint64_t*>(pdata(p));
    W words = arraywords(type, 1, n) - 4;
    for (W i = 0; i < words; i++) d[i] = g();
    if (type == ET_BOOL && percent != 50) {
        std::memset(d, 0, size_t(words) * 8);
        uint8_t* b = static_cast<uint8_t*>(pdata(p));
        for (UW i = 0; i < n; i++) {
            bool one = percent > 100 ? (i / UW(percent - 100)) % 2 : int(g() % 100) < percent;
            if (one) b[i / 8] |= uint8_t(0x80 >> (i % 8));
        }
    }
    if (type == ET_BOOL) clearpadbits(p);
    return p;
}

void setup(W* left, W* right) {
    protpush(&larg, left ? A(left) : 0);
    protpush(&rarg, right ? A(right) : 0);
}
void done() {
    protdrop(&rarg);
    protdrop(&larg);
}

// One call of the handler on shared arguments; the result is dropped.
void once(void (*handler)()) {
    if (larg.pocket) pcount(P(larg.pocket))++;
    if (rarg.pocket) pcount(P(rarg.pocket))++;
    reg(REG_LEFT).pocket = larg.pocket;
    reg(REG_RIGHT).pocket = rarg.pocket;
    handler();
    benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
    clearargregs();
    slotrelease(&reg(REG_RESULT).pocket);
}

const uint8_t* bytes(const ProtectedLocal& l) { return static_cast<const uint8_t*>(pdata(P(l.pocket))); }
int bitof(const uint8_t* d, UW i) { return d[i / 8] >> (7 - i % 8) & 1; }

// ---- compress of 10^7 int32 ------------------------------------------------------------
void BM_CompressInt32(benchmark::State& st) {
    workspace();
    W* m = randomarray(ET_BOOL, NVEC, 50);
    setup(m, nullptr);
    rarg.pocket = A(randomarray(ET_INT32, NVEC, 0));
    for (auto _ : st) once(replicatelast);
    done();
}
BENCHMARK(BM_CompressInt32)->Unit(benchmark::kMillisecond);

void BM_PlainLoopCompressInt32(benchmark::State& st) {
    workspace();
    W* m = randomarray(ET_BOOL, NVEC, 50);
    setup(m, nullptr);
    rarg.pocket = A(randomarray(ET_INT32, NVEC, 0));
    std::vector<int32_t> out(NVEC);
    for (auto _ : st) {
        const uint8_t* mk = bytes(larg);
        const int32_t* s = static_cast<const int32_t*>(pdata(P(rarg.pocket)));
        UW k = 0;
        for (UW i = 0; i < NVEC; i++)
            if (bitof(mk, i)) out[k++] = s[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(k);
    }
    done();
}
BENCHMARK(BM_PlainLoopCompressInt32)->Unit(benchmark::kMillisecond);

void BM_MemcpyKeptInt32(benchmark::State& st) {
    std::vector<int32_t> a(NVEC / 2), b(NVEC / 2);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_MemcpyKeptInt32)->Unit(benchmark::kMillisecond);

// ---- compress of 10^8 booleans -------------------------------------------------------------
void BM_CompressBool(benchmark::State& st) {
    workspace();
    setup(randomarray(ET_BOOL, NBITS, 50), nullptr);
    rarg.pocket = A(randomarray(ET_BOOL, NBITS, 50));
    for (auto _ : st) once(replicatelast);
    done();
}
BENCHMARK(BM_CompressBool)->Unit(benchmark::kMillisecond);

void BM_BitByBitCompressBool(benchmark::State& st) {
    workspace();
    setup(randomarray(ET_BOOL, NBITS, 50), nullptr);
    rarg.pocket = A(randomarray(ET_BOOL, NBITS, 50));
    std::vector<uint8_t> out(NBITS / 8 + 8);
    for (auto _ : st) {
        const uint8_t* mk = bytes(larg);
        const uint8_t* s = bytes(rarg);
        UW k = 0;
        for (UW i = 0; i < NBITS; i++)
            if (bitof(mk, i)) {
                uint8_t bit = uint8_t(0x80 >> (k % 8));
                out[k / 8] = uint8_t(bitof(s, i) ? out[k / 8] | bit : out[k / 8] & ~bit);
                k++;
            }
        benchmark::DoNotOptimize(out.data());
    }
    done();
}
BENCHMARK(BM_BitByBitCompressBool)->Unit(benchmark::kMillisecond);

// ---- where of 10^7-bit masks -----------------------------------------------------------------
void whereargs(int percent) {
    workspace();
    setup(nullptr, randomarray(ET_BOOL, NVEC, percent));
}
void BM_Where(benchmark::State& st) {
    whereargs(int(st.range(0)));
    for (auto _ : st) once(wheremask);
    done();
}
BENCHMARK(BM_Where)->Arg(1)->Arg(50)->Arg(100 + 5000)->Unit(benchmark::kMillisecond);

void BM_PlainLoopWhere(benchmark::State& st) {
    whereargs(int(st.range(0)));
    std::vector<int32_t> out(NVEC);
    for (auto _ : st) {
        const uint8_t* mk = bytes(rarg);
        UW k = 0;
        for (UW i = 0; i < NVEC; i++)
            if (bitof(mk, i)) out[k++] = int32_t(i + 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(k);
    }
    done();
}
BENCHMARK(BM_PlainLoopWhere)->Arg(1)->Arg(50)->Arg(100 + 5000)->Unit(benchmark::kMillisecond);

// ---- 3/ of 10^7 int8 ----------------------------------------------------------------------------
void BM_Replicate3Int8(benchmark::State& st) {
    workspace();
    W* three = mkint(3);
    setup(three, nullptr);
    rarg.pocket = A(randomarray(ET_INT8, NVEC, 0));
    for (auto _ : st) once(replicatelast);
    done();
}
BENCHMARK(BM_Replicate3Int8)->Unit(benchmark::kMillisecond);

void BM_PlainLoopReplicate3Int8(benchmark::State& st) {
    std::vector<int8_t> a(NVEC), out(3 * NVEC);
    std::mt19937 g(3);
    for (auto& x : a) x = int8_t(g());
    for (auto _ : st) {
        for (UW i = 0; i < NVEC; i++)
            for (int j = 0; j < 3; j++) out[3 * i + j] = a[i];
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainLoopReplicate3Int8)->Unit(benchmark::kMillisecond);

// ---- 10 10 10 10⊤ of 10^6 int32 -------------------------------------------------------------------
W* tens() {
    W* a = getarray(ET_INT8, 1, 4);
    std::memset(pdata(a), 10, 4);
    return a;
}
W* encodevalues() {
    W* w = getarray(ET_INT32, 1, NENC);
    std::mt19937 g(4);
    for (UW i = 0; i < NENC; i++) static_cast<int32_t*>(pdata(w))[i] = int32_t(g() % 10000);
    return w;
}
void BM_Encode10000(benchmark::State& st) {
    workspace();
    W* a = tens();
    protpush(&larg, A(a));
    protpush(&rarg, A(encodevalues()));
    for (auto _ : st) once(baseencode);
    done();
}
BENCHMARK(BM_Encode10000)->Unit(benchmark::kMillisecond);

void BM_PlainLoopEncode10000(benchmark::State& st) {
    std::vector<int32_t> w(NENC), out(4 * NENC), radix(4, 10);
    std::mt19937 g(4);
    for (auto& x : w) x = int32_t(g() % 10000);
    for (auto _ : st) {
        // The radices are read, not known to the compiler, as the handler's are.
        benchmark::DoNotOptimize(radix.data());
        for (UW e = 0; e < NENC; e++) {
            int32_t v = w[e];
            for (int k = 3; k >= 0; k--) {
                out[UW(k) * NENC + e] = v % radix[UW(k)];
                v /= radix[UW(k)];
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainLoopEncode10000)->Unit(benchmark::kMillisecond);

}  // namespace
