// The 128-bit and 256-bit vector kernels against the plain kernel of the
// same slot and against the bandwidth floor (memcpy moving as many bytes as
// the kernel reads and writes), at 2,048 elements (in cache) and 10^7
// (memory).  Arguments: 0 the 128-bit kernel, 1 the plain kernel, 2 memcpy,
// 3 the 256-bit kernel (skipped without AVX2); the count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernels/firsthit.h"
#include "kernels/vecset.h"
#include "numeric/cpufeat.h"
#include "scalar/dispatch.h"

namespace {

enum Conv { ARITH, DIV, CMP, FIRST, SEL };

struct Spec {
    const char* name;
    int slot;   // in the plain table's numbering
    Conv conv;
    uint32_t l, r, z;
    bool scalar;   // the left operand is one element
};

UW width(uint32_t t) { return t == ET_INT8 ? 1 : t == ET_INT16 ? 2 : t == ET_INT32 ? 4 : 8; }
UW bytes(uint32_t t, UW n) { return t == ET_BOOL ? (n + 63) / 64 * 8 : (n * width(t) + 7) / 8 * 8; }

const int B = BLOCKA_SLOTS;
const Spec SPECS[] = {
    {"Int8Plus", slot_arith_aa(0, ET_INT8, ET_INT8), ARITH, ET_INT8, ET_INT8, ET_INT8, false},
    {"Int16Plus", slot_arith_aa(0, ET_INT16, ET_INT16), ARITH, ET_INT16, ET_INT16, ET_INT16, false},
    {"Int32Plus", slot_arith_aa(0, ET_INT32, ET_INT32), ARITH, ET_INT32, ET_INT32, ET_INT32, false},
    {"Int8PlusWidenedToInt16", B + slot_widen_aa(0, ET_INT8, ET_INT8), ARITH, ET_INT8, ET_INT8, ET_INT16, false},
    {"Int32Times", slot_arith_aa(2, ET_INT32, ET_INT32), ARITH, ET_INT32, ET_INT32, ET_INT32, false},
    {"Float64Plus", slot_arith_aa(0, ET_FLOAT, ET_FLOAT), ARITH, ET_FLOAT, ET_FLOAT, ET_FLOAT, false},
    {"Float64Divide", B + slot_div(SLOT_DIV_AA, ET_FLOAT, ET_FLOAT), DIV, ET_FLOAT, ET_FLOAT, ET_FLOAT, false},
    {"Float64TolerantEqual", B + slot_cmp_aa(REL_EQ, ET_FLOAT, ET_FLOAT), CMP, ET_FLOAT, ET_FLOAT, ET_BOOL, false},
    {"Int8Less", B + slot_cmp_aa(REL_LT, ET_INT8, ET_INT8), CMP, ET_INT8, ET_INT8, ET_BOOL, false},
    {"BoolSelectFloat64", B + SLOT_BOOLTIMES + 3, SEL, ET_BOOL, ET_FLOAT, ET_FLOAT, false},
    {"Int8FirstEqualScalar", B + firsthitscalarslot(REL_EQ, ET_INT8, ET_INT8), FIRST, ET_INT8, ET_INT8, ET_BOOL, true},
    {"Int8PlusScalar", B + slot_arith_sa(0, ET_INT8, ET_INT8, 0), ARITH, ET_INT8, ET_INT8, ET_INT8, true},
    {"Int32Less", B + slot_cmp_aa(REL_LT, ET_INT32, ET_INT32), CMP, ET_INT32, ET_INT32, ET_BOOL, false},
    {"Int32FirstEqualScalar", B + firsthitscalarslot(REL_EQ, ET_INT32, ET_INT32), FIRST, ET_INT32, ET_INT32, ET_BOOL, true},
    {"Float64FirstEqualScalar", B + firsthitscalarslot(REL_EQ, ET_FLOAT, ET_FLOAT), FIRST, ET_FLOAT, ET_FLOAT, ET_BOOL, true},
};

// Whether the 256-bit set runs here; it is then installed as at start-up.
bool avx2() {
    cpufeat_init();
    if (!has_avx2()) return false;
    installavx2();
    return true;
}

AnyKernel kernelof(const Spec& s, int which) {
    if (which == 0) return ssekernels().k[s.slot];
    if (which == 3) return avx2kernels().k[s.slot];
    if (s.conv == FIRST) return reinterpret_cast<AnyKernel>(plainfirsthit[s.slot - B]);
    return plainkernels[s.slot];
}

void run(benchmark::State& st, const Spec& s) {
    const int which = int(st.range(0));
    const UW n = UW(st.range(1));
    if (which == 3 && !avx2()) {
        st.SkipWithError("no AVX2");
        return;
    }
    const UW ln = s.scalar ? 1 : n;
    // Small values: no sum or product overflows, no comparison hits all.
    std::vector<uint8_t> l(bytes(s.l, ln) + 8), r(bytes(s.r, n) + 8), z(bytes(s.z, n) + 8);
    for (UW i = 0; i < ln; i++) {
        if (s.l == ET_FLOAT) reinterpret_cast<double*>(l.data())[i] = double(i % 5);
        else if (s.l == ET_BOOL) l[i / 8] = uint8_t(0x5A + i);
        else l[i * width(s.l)] = uint8_t(i % 5);
    }
    for (UW i = 0; i < n; i++) {
        if (s.r == ET_FLOAT) reinterpret_cast<double*>(r.data())[i] = double(1 + i % 3);
        else r[i * width(s.r)] = uint8_t(1 + i % 3);
    }
    // Never found: the whole scan.
    if (s.conv == FIRST && s.l == ET_FLOAT) reinterpret_cast<double*>(l.data())[0] = 100;
    else if (s.conv == FIRST) l[0] = 100;
    tolinuse = s.conv == CMP && s.r == ET_FLOAT ? 1e-14 : 0;
    const UW moved = (s.scalar ? 0 : bytes(s.l, n)) + bytes(s.r, n) + (s.conv == FIRST ? 0 : bytes(s.z, n));
    std::vector<uint8_t> from(moved / 2 + 8), to(moved / 2 + 8);
    AnyKernel k = kernelof(s, which);
    for (auto _ : st) {
        switch (which == 2 ? -1 : int(s.conv)) {
        case ARITH: benchmark::DoNotOptimize(reinterpret_cast<ArithKernel>(k)(z.data(), l.data(), r.data(), n)); break;
        case DIV: reinterpret_cast<DivKernel>(k)(reinterpret_cast<double*>(z.data()), l.data(), r.data(), n, 0); break;
        case CMP: reinterpret_cast<CmpKernel>(k)(z.data(), l.data(), r.data(), n); break;
        case FIRST: benchmark::DoNotOptimize(reinterpret_cast<FirstHit>(k)(l.data(), r.data(), n)); break;
        case SEL: reinterpret_cast<BoolArrKernel>(k)(z.data(), l.data(), r.data(), n); break;
        default: std::memcpy(to.data(), from.data(), moved / 2);
        }
        benchmark::ClobberMemory();
    }
    tolinuse = 0;
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(moved));
}

[[maybe_unused]] const bool registered = [] {
    for (const Spec& s : SPECS) {
        auto* b = benchmark::RegisterBenchmark((std::string("BM_Kernel") + s.name).c_str(),
                                               [&s](benchmark::State& st) { run(st, s); });
        for (int n : {2048, 10000000})
            for (int which : {0, 1, 2, 3}) b->Args({which, n});
        b->ArgNames({"vec_plain_memcpy_vec256", "n"});
    }
    return true;
}();

// A float64 libm loop (exp of 2,048 values) alone (0), and right after a
// 256-bit kernel (1): the kernels clear the upper register halves, so the
// loop keeps its speed.
void BM_LibmAfterAvx2Kernel(benchmark::State& st) {
    if (!avx2()) {
        st.SkipWithError("no AVX2");
        return;
    }
    const UW n = 2048;
    std::vector<double> a(n), b(n), z(n);
    for (UW i = 0; i < n; i++) a[i] = double(i % 97) / 50, b[i] = 1;
    auto k = reinterpret_cast<ArithKernel>(avx2kernels().k[slot_arith_aa(0, ET_FLOAT, ET_FLOAT)]);
    for (auto _ : st) {
        if (st.range(0)) k(z.data(), a.data(), b.data(), 4);
        for (UW i = 0; i < n; i++) z[i] = std::exp(a[i]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibmAfterAvx2Kernel)->Arg(0)->Arg(1);

}  // namespace
