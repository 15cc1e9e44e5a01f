// Index-of and membership against plain C++ on the same data:
//   - T⍳K, 10^6 int32 each in 0 … 999999, against a direct-address table
//     (fill, backward build, lookup);
//   - T⍳K and K∊T, T 10^6 int32 in 0 … 2^31-2, K half taken from T and half
//     random, against an open-addressing hash of positions (MurmurHash3
//     finaliser, linear probing, 2n slots);
//   - T⍳K of 10^6 float64 each under ⎕CT 1E¯14, against the same hash on the
//     bit patterns (exact);
//   - T⍳K of 10^5 short strings, recorded on its own;
//   - the first call of T∘⍳ on K for the dense and the hashed data: the
//     search's own value-range and hash tables, built and kept on the bound
//     function (a plain call of int32 items takes the 4-byte key kernels).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "benchdata.h"
#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "search/same.h"
#include "search/same_template.h"

namespace {

constexpr UW N = BENCHN;

void workspace() { benchworkspace(uint64_t(512) << 20); }

// One application of the handler to the kept arguments.
template <void (*F)()>
void apply(benchmark::State& state, ProtectedLocal* left, ProtectedLocal* right, W code) {
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(left);
        reg(REG_RIGHT).pocket = argref(right);
        fnreg() = code;
        F();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        fnreg() = 0;
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

// The first call of a fresh T∘⍳ on K: the table is built and kept on the
// record, which goes with it.
void boundfirstcall(benchmark::State& state, ProtectedLocal* t, ProtectedLocal* k) {
    constexpr W CODE_COMPOSE = 56, CODE_IOTA = 35;
    for (auto _ : state) {
        W* f = mkderived(CODE_COMPOSE);
        f[DR_LEFT] = argref(t);
        f[DR_RIGHT] = CODE_IOTA;
        fnreg() = A(f);
        reg(REG_LEFT).pocket = argref(t);
        reg(REG_RIGHT).pocket = argref(k);
        indexof();
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        if (!issearchdescriptor(fnreg())) state.SkipWithError("no table was kept");
        slotrelease(&fnreg());
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

// Positions of T by an open-addressing hash of 2n slots, then each K looked up.
template <class T, class Key>
void plainhash(const std::vector<T>& t, const std::vector<T>& k, std::vector<int32_t>& slots,
               std::vector<int32_t>& z, Key key) {
    const UW mask = slots.size() - 1;
    std::fill(slots.begin(), slots.end(), -1);
    for (UW i = 0; i < t.size(); i++) {
        UW h = same::mix(key(t[i])) & mask;
        while (slots[h] >= 0 && t[UW(slots[h])] != t[i]) h = (h + 1) & mask;
        if (slots[h] < 0) slots[h] = int32_t(i);
    }
    for (UW j = 0; j < k.size(); j++) {
        UW h = same::mix(key(k[j])) & mask;
        while (slots[h] >= 0 && t[UW(slots[h])] != k[j]) h = (h + 1) & mask;
        z[j] = slots[h] < 0 ? int32_t(t.size()) : slots[h];
    }
}

void BM_IndexOfDenseInt32(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keepvector(ET_INT32, denseint32(1));
    static ProtectedLocal* k = keepvector(ET_INT32, denseint32(2));
    apply<indexof>(state, t, k, 35);
}
BENCHMARK(BM_IndexOfDenseInt32)->Unit(benchmark::kMillisecond);

void BM_BoundIndexOfDenseInt32(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keepvector(ET_INT32, denseint32(1));
    static ProtectedLocal* k = keepvector(ET_INT32, denseint32(2));
    boundfirstcall(state, t, k);
}
BENCHMARK(BM_BoundIndexOfDenseInt32)->Unit(benchmark::kMillisecond);

void BM_PlainDirectTableInt32(benchmark::State& state) {
    const std::vector<int32_t>& t = denseint32(1);
    const std::vector<int32_t>& k = denseint32(2);
    std::vector<int32_t> table(N), z(N);
    for (auto _ : state) {
        std::fill(table.begin(), table.end(), int32_t(N));
        for (UW i = N; i-- > 0;) table[UW(t[i])] = int32_t(i);
        for (UW j = 0; j < N; j++) z[j] = table[UW(k[j])];
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainDirectTableInt32)->Unit(benchmark::kMillisecond);

void BM_IndexOfHashInt32(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keepvector(ET_INT32, sparseint32());
    static ProtectedLocal* k = keepvector(ET_INT32, sparsekeys());
    apply<indexof>(state, t, k, 35);
}
BENCHMARK(BM_IndexOfHashInt32)->Unit(benchmark::kMillisecond);

void BM_BoundIndexOfHashInt32(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keepvector(ET_INT32, sparseint32());
    static ProtectedLocal* k = keepvector(ET_INT32, sparsekeys());
    boundfirstcall(state, t, k);
}
BENCHMARK(BM_BoundIndexOfHashInt32)->Unit(benchmark::kMillisecond);

void BM_MemberHashInt32(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keepvector(ET_INT32, sparseint32());
    static ProtectedLocal* k = keepvector(ET_INT32, sparsekeys());
    apply<membership>(state, k, t, 44);
}
BENCHMARK(BM_MemberHashInt32)->Unit(benchmark::kMillisecond);

void BM_PlainHashInt32(benchmark::State& state) {
    const std::vector<int32_t>& t = sparseint32();
    const std::vector<int32_t>& k = sparsekeys();
    std::vector<int32_t> slots(2 * 1048576), z(N);
    for (auto _ : state) {
        plainhash(t, k, slots, z, [](int32_t x) { return uint64_t(uint32_t(x)); });
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainHashInt32)->Unit(benchmark::kMillisecond);

void BM_IndexOfTolerantFloat(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keepvector(ET_FLOAT, finefloats());
    static ProtectedLocal* k = keepvector(ET_FLOAT, finefloatkeys());
    apply<indexof>(state, t, k, 35);
}
BENCHMARK(BM_IndexOfTolerantFloat)->Unit(benchmark::kMillisecond);

void BM_PlainHashFloatBits(benchmark::State& state) {
    const std::vector<double>& t = finefloats();
    const std::vector<double>& k = finefloatkeys();
    std::vector<int32_t> slots(2 * 1048576), z(N);
    for (auto _ : state) {
        plainhash(t, k, slots, z, [](double x) {
            uint64_t b;
            std::memcpy(&b, &x, 8);
            return b;
        });
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainHashFloatBits)->Unit(benchmark::kMillisecond);

// 10^5 strings of 1 to 8 letters, each an enclosed character vector.
W* strings(unsigned seed) {
    constexpr UW M = 100000;
    std::mt19937 rng(seed);
    ProtectedLocal z{};
    protpush(&z, A(getarray(ET_NESTED, 1, M)));
    for (UW i = 0; i < M; i++) {
        UW len = 1 + rng() % 8;
        W* s = getarray(ET_WCHAR8, 1, len);
        for (UW c = 0; c < len; c++) static_cast<uint8_t*>(pdata(s))[c] = uint8_t('a' + rng() % 6);
        static_cast<W*>(pdata(P(z.pocket)))[i] = A(s);
    }
    W v = z.pocket;   // its reference passes to the caller
    z.pocket = 0;
    protdrop(&z);
    return P(v);
}

void BM_IndexOfShortStrings(benchmark::State& state) {
    workspace();
    static ProtectedLocal* t = keep(strings(5));
    static ProtectedLocal* k = keep(strings(6));
    apply<indexof>(state, t, k, 35);
}
BENCHMARK(BM_IndexOfShortStrings)->Unit(benchmark::kMillisecond);

}  // namespace
