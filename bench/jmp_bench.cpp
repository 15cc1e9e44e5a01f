// Recovery points: the interpreter's own non-unwinding jump against the run-time
// library's setjmp/longjmp, both set and taken, and both only set (the common
// case on hot paths, where no error happens).
#include <csetjmp>

#include <benchmark/benchmark.h>

#include "state/aplerror.h"

namespace {

JmpBuf fastbuf;
std::jmp_buf libbuf;

void __attribute__((noinline)) throwfast() { fast_longjmp(fastbuf, 1); }
void __attribute__((noinline)) throwlib() { std::longjmp(libbuf, 1); }

void BM_FastSetAndJump(benchmark::State& state) {
    for (auto _ : state) {
        if (fast_setjmp(fastbuf) == 0) throwfast();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FastSetAndJump);

void BM_LibSetAndJump(benchmark::State& state) {
    for (auto _ : state) {
        if (setjmp(libbuf) == 0) throwlib();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibSetAndJump);

#ifndef _WIN32
// With the signal mask saved and put back, as a signal handler's jump needs;
// Windows has no signal mask.
sigjmp_buf sigbuf;
void __attribute__((noinline)) throwsig() { siglongjmp(sigbuf, 1); }

void BM_LibSigSetAndJump(benchmark::State& state) {
    for (auto _ : state) {
        if (sigsetjmp(sigbuf, 1) == 0) throwsig();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibSigSetAndJump);
#endif

void BM_FastSetOnly(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fast_setjmp(fastbuf));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FastSetOnly);

void BM_LibSetOnly(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(setjmp(libbuf));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibSetOnly);

}  // namespace
