// The kernel test hooks: each family's variants on one data set (10^6
// elements, a 1000×1000 matrix, 50×50 for the equality tables), against a
// plain C++ loop or memcpy over the same data where one does the same work.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "memory/collect.h"
#include "memory/pockutil.h"
#include "state/stack.h"
#include "sysfns/ibeamx.h"

namespace {

constexpr UW N = 1000000;

uint64_t seed = 88172645463325252u;
uint64_t next() { return seed = seed * 6364136223846793005u + 1442695040888963407u; }

// A kept vector (or rows×cols matrix) of type t with values from f.
template <class T, class F>
ProtectedLocal* data(uint32_t t, UW rows, UW cols, F f) {
    W* p = cols ? getmatrix(t, rows, cols) : getarray(t, 1, rows);
    T* d = static_cast<T*>(pdata(p));
    for (UW i = 0; i < (cols ? rows * cols : rows); i++) d[i] = T(f(i));
    return keep(p);
}
ProtectedLocal* bits(UW n, bool ones) {
    W* p = getarray(ET_BOOL, 1, n);
    auto* d = static_cast<uint64_t*>(pdata(p));
    for (UW i = 0; i < (n + 63) / 64; i++) d[i] = ones ? ~uint64_t(0) : next() & next();
    return keep(p);
}

// ⍺ of a variant: none, the shared 0 or 1, an int8 selector, or kept data.
struct Arg {
    int kind;   // 0 none, 1 shared 0, 2 shared 1, 3 int8 n, 4 kept
    int n;
    ProtectedLocal* (*make)();
};
W argument(const Arg& a) {
    switch (a.kind) {
    case 0: return 0;
    case 1: return si_ref(rootarea[RW_ZERO]);
    case 2: return si_ref(rootarea[RW_ONE]);
    case 3: return A(mkint(a.n));
    default: {
        static std::vector<std::pair<ProtectedLocal* (*)(), ProtectedLocal*>> made;
        for (auto& m : made)
            if (m.first == a.make) return argref(m.second);
        made.push_back({a.make, a.make()});
        return argref(made.back().second);
    }
    }
}

void setorigin(int io) {
    W* slot = quadvarslot(SV_QIO);
    if (isref(*slot)) _relpref(slot);
    *slot = A(mkint(io));
}

struct Case {
    const char* name;
    void (*hook)();
    Arg left, right;
    int io = 1;  // the bit counts take positions in origin 0 only
};

ProtectedLocal* i32a() { return data<int32_t>(ET_INT32, N, 0, [](UW) { return int32_t(next()); }); }
ProtectedLocal* i32b() { return data<int32_t>(ET_INT32, N, 0, [](UW) { return int32_t(next()); }); }
ProtectedLocal* f64() { return data<double>(ET_FLOAT, N, 0, [](UW i) { return double(i % 1000) / 7; }); }
ProtectedLocal* i8bits() { return data<int8_t>(ET_INT8, N, 0, [](UW) { return int8_t(next() >> 63); }); }
ProtectedLocal* ones() { return bits(N, true); }
ProtectedLocal* i16small() { return data<int16_t>(ET_INT16, 1000, 0, [](UW) { return int16_t(next() % 2000); }); }
ProtectedLocal* i16probe() { return data<int16_t>(ET_INT16, N, 0, [](UW) { return int16_t(next() % 3000); }); }
ProtectedLocal* mat8() { return data<int8_t>(ET_INT8, 1000, 1000, [](UW i) { return int8_t(i); }); }
ProtectedLocal* mat64() { return data<double>(ET_FLOAT, 1000, 1000, [](UW i) { return double(i); }); }
ProtectedLocal* eqa() { return data<int8_t>(ET_INT8, 50, 8, [](UW) { return int8_t(next() % 2); }); }
ProtectedLocal* eqw() { return data<int8_t>(ET_INT8, 8, 50, [](UW) { return int8_t(next() % 2); }); }
ProtectedLocal* i8any() { return data<int8_t>(ET_INT8, N, 0, [](UW) { return int8_t(next()); }); }
ProtectedLocal* i32range() { return data<int32_t>(ET_INT32, N, 0, [](UW) { return int32_t(next() % 100000); }); }
ProtectedLocal* boolv() { return bits(N, false); }
ProtectedLocal* pos32() { return data<int32_t>(ET_INT32, N, 0, [](UW) { return int32_t(next() % N); }); }

const Arg none{0, 0, nullptr}, zero{1, 0, nullptr}, one{2, 0, nullptr};
Arg sel(int n) { return {3, n, nullptr}; }
Arg kept(ProtectedLocal* (*f)()) { return {4, 0, f}; }

const Case cases[] = {
    {"9020 ⍺>⍵ count, 8 lanes", ibeam9020, kept(i32a), kept(i32b)},
    {"9021 ⍺>⍵ count, 2 counters", ibeam9021, kept(i32a), kept(i32b)},
    {"9024 float sum forward", ibeam9024, zero, kept(f64)},
    {"9024 float sum backward", ibeam9024, one, kept(f64)},
    {"9033 int8 to bits, bytes", ibeam9033, sel(0), kept(i8bits)},
    {"9033 int8 to bits, words", ibeam9033, sel(1), kept(i8bits)},
    {"9006 first 0, words", ibeam9006, kept(ones), zero},
    {"9007 first 0, bytes", ibeam9007, kept(ones), zero},
    {"9029 ⍳ cleared table", ibeam9029, kept(i16small), kept(i16probe)},
    {"9031 ⍳ uncleared table", ibeam9031, kept(i16small), kept(i16probe)},
    {"9030 ⍳ linear", ibeam9030, kept(i16small), kept(i16probe)},
    {"9023 ⍉ int8 scatter", ibeam9023, zero, kept(mat8)},
    {"9023 ⍉ int8 gather", ibeam9023, one, kept(mat8)},
    {"9023 ⍉ float scatter", ibeam9023, zero, kept(mat64)},
    {"9023 ⍉ float gather", ibeam9023, one, kept(mat64)},
    {"9001 ∧.= 50×50 direct", ibeam9001, kept(eqa), kept(eqw)},
    {"9002 ∧.= 50×50 row numbers", ibeam9002, kept(eqa), kept(eqw)},
    {"9057 min max two passes", ibeam9057, sel(0), kept(i32a)},
    {"9057 min max fused", ibeam9057, sel(1), kept(i32a)},
    {"9057 min max pairs", ibeam9057, sel(2), kept(i32a)},
    {"9090 min max range scan", ibeam9090, none, kept(i32a)},
    {"9059 ⌊/ int8 loop", ibeam9059, zero, kept(i8any)},
    {"9059 ⌊/ int8 table", ibeam9059, one, kept(i8any)},
    {"9060 ⌊/ int8 vector", ibeam9060, none, kept(i8any)},
    {"9110 ⍳⍨ range, no clear", ibeam9110, sel(0), kept(i32range)},
    {"9110 ⍳⍨ range, cleared", ibeam9110, sel(1), kept(i32range)},
    {"9110 ⍳⍨ range, local", ibeam9110, sel(2), kept(i32range)},
    {"9062 ⍳⍨ hash, -1 test", ibeam9062, sel(0), kept(i32range)},
    {"9062 ⍳⍨ hash, sign test", ibeam9062, sel(10), kept(i32range)},
    {"9035 bit gather, AND", ibeam9035, kept(boolv), kept(pos32)},
    {"9036 bit gather, shift", ibeam9036, kept(boolv), kept(pos32)},
    {"9038 bit gather, doubling", ibeam9038, kept(boolv), kept(pos32)},
    {"9076 bit count, AND", ibeam9076, kept(boolv), kept(pos32), 0},
    {"9077 bit count, shift", ibeam9077, kept(boolv), kept(pos32), 0},
    {"9048 2×⍵ by addition", ibeam9048, zero, kept(i32a)},
    {"9048 2×⍵ by shift", ibeam9048, one, kept(i32a)},
    {"9120 equal pairs, index", ibeam9120, kept(i32a), kept(i32b)},
    {"9130 equal pairs, pointer", ibeam9130, kept(i32a), kept(i32b)},
    {"9040 byte copy, memcpy", ibeam9040, sel(0), kept(i32a)},
    {"9040 byte copy, bytes", ibeam9040, sel(1), kept(i32a)},
    {"9040 byte copy, 32-byte blocks", ibeam9040, sel(9), kept(i32a)},
    {"9086 counting sort", ibeam9086, none, kept(i32range)},
    {"9087 counting grade", ibeam9087, none, kept(i32range)},
};

void BM_Hook(benchmark::State& state, const Case* c) {
    scalarworkspace();
    // The kept data made before the timing.
    for (const Arg* a : {&c->left, &c->right}) {
        W w = argument(*a);
        if (isref(w)) _relpref(&w);
    }
    setorigin(c->io);
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argument(c->left);
        reg(REG_RIGHT).pocket = argument(c->right);
        c->hook();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        for (int r : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(r).pocket);
    }
    setorigin(1);
}

[[maybe_unused]] const bool registered = [] {
    for (const Case& c : cases) benchmark::RegisterBenchmark((std::string("BM_Hook/") + c.name).c_str(), BM_Hook, &c)->Unit(benchmark::kMicrosecond);
    return true;
}();

// The plain loops the families are measured against, over data of their size.
std::vector<int32_t> plain32(UW n) {
    std::vector<int32_t> v(n);
    for (auto& x : v) x = int32_t(next());
    return v;
}
void BM_PlainCountGreater(benchmark::State& state) {
    static auto a = plain32(N), b = plain32(N);
    for (auto _ : state) {
        int32_t c = 0;
        for (UW i = 0; i < N; i++) c += a[i] > b[i];
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_PlainCountGreater)->Unit(benchmark::kMicrosecond);

void BM_PlainFloatSum(benchmark::State& state) {
    static std::vector<double> v = [] {
        std::vector<double> d(N);
        for (UW i = 0; i < N; i++) d[i] = double(i % 1000) / 7;
        return d;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(v.begin(), v.end(), 0.0));
}
BENCHMARK(BM_PlainFloatSum)->Unit(benchmark::kMicrosecond);

void BM_PlainMinMax(benchmark::State& state) {
    static auto a = plain32(N);
    for (auto _ : state) {
        int32_t lo = a[0], hi = a[0];
        for (int32_t x : a) lo = std::min(lo, x), hi = std::max(hi, x);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_PlainMinMax)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFourMegabytes(benchmark::State& state) {
    static auto a = plain32(N);
    static std::vector<int32_t> b(N);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), N * 4);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_MemcpyFourMegabytes)->Unit(benchmark::kMicrosecond);

}  // namespace
