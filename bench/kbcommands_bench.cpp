// Keystroke lookup over the keyboard command table: the binary search over
// the sorted copies against a plain linear scan of the table, for the same
// mix of keys (bound now, bound by default, bound to nothing).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "appshell/kbcommands.h"

namespace {

// Every acting row's default key, and as many keys no row has.
struct Keys {
    int32_t vk[2 * KBSC_ROWS], mods[2 * KBSC_ROWS];
    int n = 0;
    Keys() {
        const KbShortcut* t = kbsc_table();
        for (int i = 0; i < KBSC_ROWS; i++)
            if (t[i].defkey) {
                vk[n] = t[i].defkey;
                mods[n++] = t[i].defstate;
                vk[n] = 'A' + i % 26;
                mods[n++] = KBM_CTRL | KBM_ALT;
            }
    }
};

// The scan a table without sorted copies needs: current keys, then defaults.
int32_t linearcommand(const KbShortcut* t, int32_t vk, int32_t mods) {
    for (int i = 0; i < KBSC_ROWS; i++)
        if (t[i].curkey == vk && t[i].curstate == mods) return t[i].code;
    for (int i = 0; i < KBSC_ROWS; i++)
        if (t[i].defkey == vk && t[i].defstate == mods) return t[i].code;
    return KBSC_NONE;
}

void BM_KbscBinarySearch(benchmark::State& state) {
    static Keys keys;
    kbsc_assign(-21, 0x74, 0);
    for (auto _ : state)
        for (int i = 0; i < keys.n; i++) benchmark::DoNotOptimize(kbsc_command(keys.vk[i], keys.mods[i]));
    state.SetItemsProcessed(state.iterations() * keys.n);
}
BENCHMARK(BM_KbscBinarySearch);

void BM_KbscLinearScan(benchmark::State& state) {
    static Keys keys;
    kbsc_assign(-21, 0x74, 0);
    const KbShortcut* t = kbsc_table();
    for (auto _ : state)
        for (int i = 0; i < keys.n; i++) benchmark::DoNotOptimize(linearcommand(t, keys.vk[i], keys.mods[i]));
    state.SetItemsProcessed(state.iterations() * keys.n);
}
BENCHMARK(BM_KbscLinearScan);

}  // namespace
