// Trains applied through the operator entry: a fork of two primitives on a
// scalar against the same arithmetic in plain C++, and (≢∪) of 10^7 int32
// (counted without building ∪) against std::unordered_set.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <unordered_set>
#include <vector>

#include "benchws.h"
#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "operators/train.h"

namespace {

void workspace() { benchworkspace(uint64_t(1) << 30); }

// A train record of the given tines (codes), held by the caller.
W* train(W f, W g, W h) {
    W* t = mkderived(g);
    kindword(t) |= DR_TRAIN | DR_CLOSED;
    t[DR_LEFT] = f;
    t[DR_RIGHT] = h;
    return t;
}

// Apply the train (one reference more for the call) to the right register.
inline void apply(W* t) {
    pcount(t)++;
    fnreg() = A(t);
    trainapply(0);
}

// (-,÷)4: a fork whose tines are primitives, all run in one activation.
void BM_ForkOfPrimitives(benchmark::State& state) {
    workspace();
    W* t = train(3, 33, 5);   // - , ÷
    for (auto _ : state) {
        reg(REG_RIGHT).pocket = A(mkint(4));
        apply(t);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_ForkOfPrimitives);

void BM_PlainNegateAndReciprocal(benchmark::State& state) {
    volatile double x = 4;
    for (auto _ : state) {
        double r[2] = {-x, 1 / x};
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_PlainNegateAndReciprocal);

std::vector<int32_t> randomints() {
    std::vector<int32_t> v(10000000);
    std::mt19937 rng(42);
    for (int32_t& x : v) x = int32_t(rng() % 1000000);
    return v;
}

void BM_TallyUniqueInt32(benchmark::State& state) {
    workspace();
    std::vector<int32_t> v = randomints();
    W* a = getarray(ET_INT32, 1, v.size());
    std::memcpy(pdata(a), v.data(), v.size() * 4);
    ProtectedLocal keep;
    protpush(&keep, A(a));
    W* t = train(31, 52, 0);   // ≢ ∪
    for (auto _ : state) {
        pcount(P(keep.pocket))++;
        reg(REG_RIGHT).pocket = keep.pocket;
        apply(t);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    protdrop(&keep);
}
BENCHMARK(BM_TallyUniqueInt32)->Unit(benchmark::kMillisecond);

void BM_UnorderedSetCount(benchmark::State& state) {
    std::vector<int32_t> v = randomints();
    for (auto _ : state) {
        std::unordered_set<int32_t> s(v.begin(), v.end());
        benchmark::DoNotOptimize(s.size());
    }
}
BENCHMARK(BM_UnorderedSetCount)->Unit(benchmark::kMillisecond);

}  // namespace
