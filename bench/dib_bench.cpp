// Image arrays to and from packed DIBs on 2000 x 2000 images against plain
// C++ loops doing the same work: each side makes its output block afresh
// (zeroed, as a new DIB is) and frees it, so both pay the same first touch
// of its pages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "benchws.h"
#include "graphics/dib.h"
#include "graphics/imagearrays.h"
#include "memory/memory.h"

namespace {

constexpr UW SIDE = 2000;

void workspace() { benchworkspace(uint64_t(512) << 20); }

// A SIDE x SIDE matrix of type t, its elements f(i), kept for the run.
template <class T, class F>
ProtectedLocal* image(uint32_t t, F f) {
    W* p = getmatrix(t, SIDE, SIDE);
    auto* d = static_cast<T*>(pdata(p));
    for (UW i = 0; i < SIDE * SIDE; i++) d[i] = static_cast<T>(f(i));
    kindword(p) |= KW_NARROWEST;
    return keep(p);
}

ProtectedLocal* cbits() {
    static ProtectedLocal* r = image<int32_t>(ET_INT32, [](UW i) { return int32_t(i * 2654435761u) & 0x7FFFFFFF; });
    return r;
}

void inregister(ProtectedLocal* p) {
    slotrelease(&reg(IA_FIRST).pocket);
    pcount(P(p->pocket))++;
    reg(IA_FIRST) = {p->pocket, 0, 0};
    slotrelease(&reg(IA_SECOND).pocket);
}

// ---- CBits to a 32-bit DIB --------------------------------------------------------------------------

void BM_CBitsToDib(benchmark::State& state) {
    workspace();
    inregister(cbits());
    for (auto _ : state) {
        DibBlock b = cbitstodib(true);
        benchmark::DoNotOptimize(b);
        dibfree(b);
    }
}
BENCHMARK(BM_CBitsToDib)->Unit(benchmark::kMillisecond);

// The same rows, bottom first, alpha from the high byte, into a fresh buffer.
void BM_CBitsPlainLoop(benchmark::State& state) {
    workspace();
    const auto* v = static_cast<const int32_t*>(pdata(P(cbits()->pocket)));
    for (auto _ : state) {
        auto* out = static_cast<uint32_t*>(std::calloc(SIDE * SIDE + 16, 4));
        for (UW y = 0; y < SIDE; y++) {
            const int32_t* row = v + (SIDE - 1 - y) * SIDE;
            uint32_t* o = out + 10 + y * SIDE;
            for (UW x = 0; x < SIDE; x++) {
                uint32_t w = uint32_t(row[x]);
                o[x] = (w & 0xFFFFFF) | (255 - (w >> 24)) << 24;
            }
        }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(BM_CBitsPlainLoop)->Unit(benchmark::kMillisecond);

// ---- a 32-bit DIB to CBits --------------------------------------------------------------------------

DibBlock dib32() {
    static DibBlock b = [] {
        DibBlock d = dibnewfull(SIDE, SIDE, 32);
        auto* px = reinterpret_cast<uint32_t*>(dibbits(diblock(d)));
        for (UW i = 0; i < SIDE * SIDE; i++) px[i] = uint32_t(i * 2654435761u);
        return d;
    }();
    return b;
}

void BM_DibToCBits(benchmark::State& state) {
    workspace();
    const DibHeader* h = diblock(dib32());
    for (auto _ : state) {
        dibtocbits(h);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_DibToCBits)->Unit(benchmark::kMillisecond);

void BM_DibToCBitsPlainLoop(benchmark::State& state) {
    workspace();
    const auto* px = reinterpret_cast<const uint32_t*>(dibbits(diblock(dib32())));
    for (auto _ : state) {
        auto* out = static_cast<double*>(std::malloc(SIDE * SIDE * 8));
        for (UW y = 0; y < SIDE; y++) {
            const uint32_t* row = px + (SIDE - 1 - y) * SIDE;
            double* o = out + y * SIDE;
            for (UW x = 0; x < SIDE; x++) o[x] = double((row[x] & 0xFFFFFF) | (255 - (row[x] >> 24)) << 24);
        }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(BM_DibToCBitsPlainLoop)->Unit(benchmark::kMillisecond);

// ---- Bits to 1-, 4- and 8-bit DIBs -----------------------------------------------------------------

ProtectedLocal* bitsof(int depth) {
    static ProtectedLocal* b1 = [] {
        W* p = getmatrix(ET_BOOL, SIDE, SIDE);
        auto* d = static_cast<uint8_t*>(pdata(p));
        for (UW i = 0; i < SIDE * SIDE / 8; i++) d[i] = uint8_t(i * 37);
        kindword(p) |= KW_NARROWEST;
        return keep(p);
    }();
    static ProtectedLocal* b4 = image<int8_t>(ET_INT8, [](UW i) { return i * 7 % 16; });
    static ProtectedLocal* b8 = image<int16_t>(ET_INT16, [](UW i) { return i * 7 % 256; });
    return depth == 1 ? b1 : depth == 4 ? b4 : b8;
}

void BM_BitsToDib(benchmark::State& state) {
    workspace();
    int depth = int(state.range(0));
    int count = depth == 1 ? 2 : depth == 4 ? 16 : 256;
    inregister(bitsof(depth));
    for (auto _ : state) {
        DibBlock b = bitstodib(count);
        benchmark::DoNotOptimize(b);
        dibfree(b);
    }
}
BENCHMARK(BM_BitsToDib)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The rows packed at the depth, bottom first, into a fresh zeroed buffer.
void BM_BitsPlainLoop(benchmark::State& state) {
    workspace();
    int depth = int(state.range(0));
    const void* data = pdata(P(bitsof(depth)->pocket));
    size_t rb = size_t(dibrowbytes(SIDE, depth));
    for (auto _ : state) {
        auto* out = static_cast<uint8_t*>(std::calloc(rb * SIDE + 1024 + 48, 1));
        uint8_t* px = out + 1024 + 44;
        for (UW y = 0; y < SIDE; y++) {
            uint8_t* o = px + rb * y;
            UW from = (SIDE - 1 - y) * SIDE;
            if (depth == 1) {
                std::memcpy(o, static_cast<const uint8_t*>(data) + from / 8, SIDE / 8);
            } else if (depth == 4) {
                const int8_t* v = static_cast<const int8_t*>(data) + from;
                for (UW x = 0; x < SIDE / 2; x++) o[x] = uint8_t((v[2 * x] & 15) << 4 | (v[2 * x + 1] & 15));
            } else {
                const int16_t* v = static_cast<const int16_t*>(data) + from;
                for (UW x = 0; x < SIDE; x++) o[x] = uint8_t(v[x]);
            }
        }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(BM_BitsPlainLoop)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// ---- the 1-bit row copy alone ------------------------------------------------------------------------

uint8_t* rowbuffers() {
    static uint8_t* b = static_cast<uint8_t*>(std::calloc(2, SIDE * SIDE / 8 + 64));
    return b;
}

void BM_BitRowCopy(benchmark::State& state) {
    uint8_t* src = rowbuffers();
    uint8_t* dst = src + SIDE * SIDE / 8 + 64;
    uint64_t rb = dibrowbytes(SIDE, 1);
    for (auto _ : state) {
        for (UW y = 0; y < SIDE; y++) bitrow(dst + rb * y, src, (SIDE - 1 - y) * SIDE, SIDE, rb);
        benchmark::DoNotOptimize(dst);
    }
}
BENCHMARK(BM_BitRowCopy)->Unit(benchmark::kMicrosecond);

void BM_BitRowMemcpy(benchmark::State& state) {
    uint8_t* src = rowbuffers();
    uint8_t* dst = src + SIDE * SIDE / 8 + 64;
    uint64_t rb = dibrowbytes(SIDE, 1);
    for (auto _ : state) {
        for (UW y = 0; y < SIDE; y++) std::memcpy(dst + rb * y, src + (SIDE - 1 - y) * SIDE / 8, rb);
        benchmark::DoNotOptimize(dst);
    }
}
BENCHMARK(BM_BitRowMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
