// Reverse, rotate and transpose through their handlers, each against the
// plain C++ that does the same data movement: ⌽ and 3⌽ of 10^7 int32 against
// std::reverse_copy and std::rotate_copy, ⍉ of a 1000 x 1000 float64 matrix
// against a double loop, ⍉ of a 4096 x 4096 boolean matrix against a loop
// that moves one bit at a time.  The argument is shared, so every call builds
// a new result as the plain code does.
#include <algorithm>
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
#include "structural/rotate.h"
#include "structural/transpose.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW NVEC = 10000000, SIDE = 1000, BITSIDE = 4096;

// The workspace holding arg, an array of the type and shape with random
// bytes, with one reference kept back so that the handlers never reuse it.
ProtectedLocal arg;
void setup(uint32_t type, std::initializer_list<UW> shape) {
    benchworkspace(uint64_t(512) << 20);
    UW n = 1;
    for (UW s : shape) n *= s;
    W* p = getarray(type, uint32_t(shape.size()), n);
    std::copy(shape.begin(), shape.end(), pshape(p));
    std::mt19937_64 g(5);
    uint64_t* d = static_cast<uint64_t*>(pdata(p));
    for (W i = 0, words = arraywords(type, uint32_t(shape.size()), n) - 3 - W(shape.size()); i < words; i++) d[i] = g();
    if (type == ET_BOOL) clearpadbits(p);
    protpush(&arg, A(p));
}

// One call of the handler on the shared argument; the result is dropped.
template <class F>
void once(F handler) {
    pcount(P(arg.pocket))++;
    reg(REG_RIGHT).pocket = arg.pocket;
    handler();
    benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
    clearargregs();
    slotrelease(&reg(REG_RESULT).pocket);
}

void done() { protdrop(&arg); }

void BM_ReverseInt32(benchmark::State& st) {
    setup(ET_INT32, {NVEC});
    for (auto _ : st) once(reverselast);
    done();
}
BENCHMARK(BM_ReverseInt32)->Unit(benchmark::kMillisecond);

void BM_StdReverseCopyInt32(benchmark::State& st) {
    std::vector<int32_t> a(NVEC, 7), z(NVEC);
    for (auto _ : st) {
        std::reverse_copy(a.begin(), a.end(), z.begin());
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_StdReverseCopyInt32)->Unit(benchmark::kMillisecond);

void BM_Rotate3Int32(benchmark::State& st) {
    setup(ET_INT32, {NVEC});
    for (auto _ : st)
        once([] {
            reg(REG_LEFT).pocket = A(mkint(3));
            rotatelast();
        });
    done();
}
BENCHMARK(BM_Rotate3Int32)->Unit(benchmark::kMillisecond);

void BM_StdRotateCopyInt32(benchmark::State& st) {
    std::vector<int32_t> a(NVEC, 7), z(NVEC);
    for (auto _ : st) {
        std::rotate_copy(a.begin(), a.begin() + 3, a.end(), z.begin());
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_StdRotateCopyInt32)->Unit(benchmark::kMillisecond);

void BM_TransposeFloat1000(benchmark::State& st) {
    setup(ET_FLOAT, {SIDE, SIDE});
    for (auto _ : st) once([] { transposerev(2); });
    done();
}
BENCHMARK(BM_TransposeFloat1000)->Unit(benchmark::kMillisecond);

void BM_PlainTransposeDouble1000(benchmark::State& st) {
    std::vector<double> a(SIDE * SIDE, 1.5), z(SIDE * SIDE);
    for (auto _ : st) {
        for (UW i = 0; i < SIDE; i++)
            for (UW j = 0; j < SIDE; j++) z[j * SIDE + i] = a[i * SIDE + j];
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainTransposeDouble1000)->Unit(benchmark::kMillisecond);

void BM_TransposeBool4096(benchmark::State& st) {
    setup(ET_BOOL, {BITSIDE, BITSIDE});
    for (auto _ : st) once([] { transposerev(2); });
    done();
}
BENCHMARK(BM_TransposeBool4096)->Unit(benchmark::kMillisecond);

void BM_BitByBitTranspose4096(benchmark::State& st) {
    std::vector<uint8_t> a(BITSIDE * BITSIDE / 8, 0x5A), z(BITSIDE * BITSIDE / 8);
    for (auto _ : st) {
        std::memset(z.data(), 0, z.size());
        for (UW i = 0; i < BITSIDE; i++)
            for (UW j = 0; j < BITSIDE; j++) {
                UW s = i * BITSIDE + j, d = j * BITSIDE + i;
                z[d / 8] |= uint8_t(((a[s / 8] >> (7 - s % 8)) & 1) << (7 - d % 8));
            }
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_BitByBitTranspose4096)->Unit(benchmark::kMillisecond);

}  // namespace
