// External variables: V[5000] of a large external vector, which reads of
// the file only what it selects, against reading the whole value and
// selecting from it; V[5000]←x, which writes only the blocks of the
// position, against writing the whole value.  Arg 0: a simple vector of 2^20 integers (one leaf);
// arg 1: a nested vector of 2^17 short items (a node and a leaf per item).
// The files are made in the current folder and removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

#include "runapl.h"

namespace {

void cleanup() {
    unlink("quorel_xvar_simple.VXV");
    unlink("quorel_xvar_nested.VXV");
}

void xvworkspace() {
    aplworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    std::atexit(cleanup);
    cleanup();
    if (runsession(U"'quorel_xvar_simple' ⎕XT 'S' ⋄ S←⍳1048576") ||
        runsession(U"'quorel_xvar_nested' ⎕XT 'N' ⋄ N←131072⍴(⍳5)'abc' (2 2⍴1.5)") || runsession(U"s←S ⋄ n←N"))
        std::abort();
}

// A line for the simple variable (arg 0) or the nested one (arg 1), run each iteration.
void xvrun(benchmark::State& state, const char32_t* simple, const char32_t* nested) {
    xvworkspace();
    runeach(state, state.range(0) ? nested : simple, 1);
}

void BM_XvarItem(benchmark::State& state) { xvrun(state, U"y←S[5000]", U"y←N[5000]"); }
BENCHMARK(BM_XvarItem)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_XvarWholeThenItem(benchmark::State& state) { xvrun(state, U"y←S ⋄ y←y[5000]", U"y←N ⋄ y←y[5000]"); }
BENCHMARK(BM_XvarWholeThenItem)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// V[5000]←x of the same variables, which writes of the file the element in
// place (simple) or the new item's leaf and a new root naming it (nested),
// against assigning the whole value again (the value with that element
// changed, held in the workspace: the file's old tree freed, the new one
// written whole; s and n are the values held).
void BM_XvarStoreItem(benchmark::State& state) { xvrun(state, U"S[5000]←7", U"N[5000]←⊂'xyz'"); }
BENCHMARK(BM_XvarStoreItem)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_XvarStoreWhole(benchmark::State& state) { xvrun(state, U"s[5000]←7 ⋄ S←s", U"n[5000]←⊂'xyz' ⋄ N←n"); }
BENCHMARK(BM_XvarStoreWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
