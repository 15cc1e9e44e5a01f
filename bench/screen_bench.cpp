// The character screen: after one field of a full form changes, the update
// sends only the changed run; against a full redraw of the same form.  Both
// report the bytes sent as a counter.
#include <benchmark/benchmark.h>

#include <vector>

#include "runapl.h"
#include "session/screen.h"

namespace {

// A form that fills the screen: 25 rows of three fields.
void form() {
    aplworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    if (runsession(U"⎕SM←↑,(⍳25)∘.{(⍵⊃'Name:' (24⍴'x') (40⍴'y')) ⍺ (⍵⊃1 7 32)}⍳3")) std::abort();
}

std::vector<uint8_t> out(1 << 20);

void BM_ScreenOneFieldChanged(benchmark::State& state) {
    form();
    std::vector<uint64_t> shown(smimage, smimage + size_t(smrows) * size_t(smcols));
    size_t bytes = 0;
    bool flip = false;
    for (auto _ : state) {
        // One field of the image changes, as a typed key leaves it.
        smimage[12 * size_t(smcols) + 10] = flip ? U'x' : U'Z';
        flip = !flip;
        bytes = smupdatebytes(smimage, shown.data(), smrows, smcols, out.data(), out.size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ScreenOneFieldChanged);

void BM_ScreenFullRedraw(benchmark::State& state) {
    form();
    std::vector<uint64_t> blank(size_t(smrows) * size_t(smcols), U' ');
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint64_t> shown(blank);
        bytes = smupdatebytes(smimage, shown.data(), smrows, smcols, out.data(), out.size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ScreenFullRedraw);

}  // namespace
