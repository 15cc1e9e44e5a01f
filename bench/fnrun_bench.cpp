// Traditional functions through the executor: a :For loop over ⍳1000000
// whose body adds the loop variable into a local, written as s←s+i and as
// s+←i, the same loop made of a label and a branch →(i<n)/L, stores it as A[i]←i, A[i]+←i, M[i;1]←i, M[i;2 4]+←i or r←A[i]←i,
// or selectively, or has no body (the loop's own cost),
// against the same loop in plain C++.  Figures are per iteration.
#include <numeric>
#include <vector>

#include "runapl.h"


namespace {

constexpr double ITERATIONS = 1000000;

// Define the function with ⎕FX, then call it each iteration.
void runfn(benchmark::State& state, const char32_t* fx, const char32_t* call, double steps = ITERATIONS) {
    aplworkspace();
    runafter(state, fx, call);
    percall(state, steps);
}

void BM_ForLoopAssign(benchmark::State& state) {
    runfn(state, U"⎕FX 'r←forsum n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'", U"r←forsum 1000000");
}
BENCHMARK(BM_ForLoopAssign)->Unit(benchmark::kMillisecond);

void BM_ForLoopModify(benchmark::State& state) {
    runfn(state, U"⎕FX 'r←formod n;i;s' 's←0' ':For i :In ⍳n' 's+←i' ':EndFor' 'r←s'", U"r←formod 1000000");
}
BENCHMARK(BM_ForLoopModify)->Unit(benchmark::kMillisecond);

// s←s+i counted by hand: the label's line steps i, the branch line goes back.
void BM_BranchLoop(benchmark::State& state) {
    runfn(state, U"⎕FX 'r←brsum n;i;s' 's←0' 'i←0' 'L:i←i+1' 's←s+i' '→(i<n)/L' 'r←s'", U"r←brsum 1000000");
}
BENCHMARK(BM_BranchLoop)->Unit(benchmark::kMillisecond);

// The loop's own cost: no body line, the next item assigned at :EndFor.
void BM_ForLoopEmpty(benchmark::State& state) {
    runfn(state, U"⎕FX 'r←forempty n;i' ':For i :In ⍳n' ':EndFor' 'r←i'", U"r←forempty 1000000");
}
BENCHMARK(BM_ForLoopEmpty)->Unit(benchmark::kMillisecond);

// A[i]←i into an unshared int32 vector through the executor; less the empty
// loop above, the cost of the body line with its one indexed store.
void BM_ForLoopIndexedStore(benchmark::State& state) {
    runfn(state, U"⎕FX 'r←forstore n;i;A' 'A←n⍴100000' ':For i :In ⍳n' 'A[i]←i' ':EndFor' 'r←A[n]'",
          U"r←forstore 1000000");
}
BENCHMARK(BM_ForLoopIndexedStore)->Unit(benchmark::kMillisecond);

// Body lines stored in place (no selection reference, no position array, no
// gathered copy, no operator frame): A[i]+←i, one element modified where it
// lies; M[i;1]←i, two index items; M[i;2 4]←i, an index array on an axis of
// a matrix; r←A[i]←i, the value taken by the name to the left.
void BM_ForLoopLine(benchmark::State& state, const char32_t* fx, const char32_t* call) { runfn(state, fx, call); }
BENCHMARK_CAPTURE(BM_ForLoopLine, IndexedModify,
                  U"⎕FX 'r←formodstore n;i;A' 'A←n⍴100000' ':For i :In ⍳n' 'A[i]+←i' ':EndFor' 'r←A[n]'",
                  U"r←formodstore 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopLine, MatrixStore,
                  U"⎕FX 'r←formatstore n;i;M' 'M←n 2⍴100000' ':For i :In ⍳n' 'M[i;1]←i' ':EndFor' 'r←M[n;1]'",
                  U"r←formatstore 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopLine, MatrixIndexArrays,
                  U"⎕FX 'r←forrowstore n;i;M' 'M←n 4⍴100000' ':For i :In ⍳n' 'M[i;2 4]←i' ':EndFor' 'r←M[n;4]'",
                  U"r←forrowstore 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopLine, MatrixIndexModify,
                  U"⎕FX 'r←forrowmod n;i;M' 'M←n 4⍴100000' ':For i :In ⍳n' 'M[i;2 4]+←i' ':EndFor' 'r←M[n;4]'",
                  U"r←forrowmod 1000000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopLine, StoreValue,
                  U"⎕FX 'r←forstorevalue n;i;A' 'A←n⍴100000' ':For i :In ⍳n' 'r←A[i]←i' ':EndFor'",
                  U"r←forstorevalue 1000000")
    ->Unit(benchmark::kMillisecond);

// Selective stores into a vector of 10^6 that only its name holds: (1↑A)←i,
// (3⌷A)←i and (1↑,A)←i make the positions they select from A's shape (a
// ravel of the vector stays the whole vector); then into a matrix of
// 1000×1000: compress along the first axis selects one row and makes its
// 1000 positions, while transpose, reverse and ravel select every element,
// so each makes 10^6 positions from the shape, in the order it selects them,
// before the take (so their loops run 1000 times, and figures are per step).
void BM_SelectiveStore(benchmark::State& state, const char32_t* fx, const char32_t* call, double steps) {
    runfn(state, fx, call, steps);
}
BENCHMARK_CAPTURE(BM_SelectiveStore, Take,
                  U"⎕FX 'r←fortake n;i;A' 'A←1000000⍴0' ':For i :In ⍳n' '(1↑A)←i' ':EndFor' 'r←A[1]'",
                  U"r←fortake 1000000", ITERATIONS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectiveStore, Squad,
                  U"⎕FX 'r←forsquad n;i;A' 'A←1000000⍴0' ':For i :In ⍳n' '(3⌷A)←i' ':EndFor' 'r←A[3]'",
                  U"r←forsquad 1000000", ITERATIONS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectiveStore, TakeOfRavel,
                  U"⎕FX 'r←forravel n;i;A' 'A←1000000⍴0' ':For i :In ⍳n' '(1↑,A)←i' ':EndFor' 'r←A[1]'",
                  U"r←forravel 1000000", ITERATIONS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectiveStore, CompressFirstAxis,
                  U"⎕FX 'r←forrow n;i;M;k' 'M←1000 1000⍴0' 'k←1000↑1' ':For i :In ⍳n' '(k⌿M)←i' ':EndFor' 'r←M[1;1]'",
                  U"r←forrow 10000", 10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectiveStore, TakeOfTranspose,
                  U"⎕FX 'r←fortrans n;i;M' 'M←1000 1000⍴0' ':For i :In ⍳n' '(1↑⍉M)←i' ':EndFor' 'r←M[1;1]'",
                  U"r←fortrans 1000", 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectiveStore, TakeOfReverse,
                  U"⎕FX 'r←forrev n;i;M' 'M←1000 1000⍴0' ':For i :In ⍳n' '(1↑⌽M)←i' ':EndFor' 'r←M[1;1]'",
                  U"r←forrev 1000", 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectiveStore, TakeOfRavelMatrix,
                  U"⎕FX 'r←forravelm n;i;M' 'M←1000 1000⍴0' ':For i :In ⍳n' '(1↑,M)←i' ':EndFor' 'r←M[1;1]'",
                  U"r←forravelm 1000", 1000)
    ->Unit(benchmark::kMillisecond);

// What numbering 10^6 positions costs in plain C++: 1 .. n into int64
// storage made once.
void BM_PlainNumbering(benchmark::State& state) {
    std::vector<int64_t> v(1000000);
    for (auto _ : state) {
        std::iota(v.begin(), v.end(), int64_t(1));
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainNumbering)->Unit(benchmark::kMicrosecond);

// The loop variable and the sum go through memory, as the interpreter's do.
void BM_PlainForLoop(benchmark::State& state) {
    for (auto _ : state) {
        volatile int64_t s = 0;
        for (int64_t i = 1; i <= int64_t(ITERATIONS); i++) {
            volatile int64_t item = i;
            s = s + item;
        }
        benchmark::DoNotOptimize(s);
    }
    percall(state, ITERATIONS);
}
BENCHMARK(BM_PlainForLoop)->Unit(benchmark::kMillisecond);

}  // namespace
