// Applying + to two integer scalars through the executor's dispatcher
// (applyfn), against calling the handler directly, the pair kernel directly,
// and a plain indirect call that adds two integers.
#include <benchmark/benchmark.h>

#include "benchws.h"

#include "exec/apply.h"
#include "exec/options.h"
#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "scalar/scalfast.h"
#include "sysfns/quadvar.h"

namespace {

void workspace() { benchworkspace(uint64_t(64) << 20); }

// The arguments are cached small integers: setting them up costs a count.
inline void arguments() {
    reg(REG_LEFT).pocket = A(mkint(3));
    reg(REG_RIGHT).pocket = A(mkint(4));
}

void BM_ApplyPlusScalars(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        arguments();
        fnreg() = 2;
        applyfn(1);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_ApplyPlusScalars);

void BM_PlusHandlerDirect(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        arguments();
        fnreg() = 2;
        plusfn();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        fnreg() = 0;
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_PlusHandlerDirect);

// The pair kernel of two int8 scalars called straight from the table: what
// the handler adds is its two kind tests and the table index.
void BM_PlusPairKernelDirect(benchmark::State& state) {
    workspace();
    SsKernel k = ss_plustable[SSCOLS * ET_INT8 + ET_INT8];
    for (auto _ : state) {
        arguments();
        k();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_PlusPairKernelDirect);

int32_t addints(int32_t a, int32_t b) { return a + b; }

void BM_PlainIndirectAdd(benchmark::State& state) {
    int32_t (*volatile f)(int32_t, int32_t) = addints;
    int32_t a = 3, b = 4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(f(a, b));
    }
}
BENCHMARK(BM_PlainIndirectAdd);

}  // namespace
