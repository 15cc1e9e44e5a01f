// Component files against the system's own calls on the same bytes:
// ⎕FAPPEND and ⎕FREAD of a 256 MB float vector against write() and read()
// (with checksums verified and without), and appends of a small nested
// component (one a call) against raw appends of as many bytes.  The files are made
// in the current folder and removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "files/cffns.h"
#include "files/cfformat.h"
#include "numeric/cpufeat.h"
#include "runapl.h"

namespace {

constexpr size_t BIG = size_t(256) << 20;
constexpr int SMALL = 100000;   // raw appends a round

void cleanup() {
    unlink("quorel_cfiles_check.vcf");
    unlink("quorel_cfiles_bench.vcf");
    unlink("quorel_cfiles_small.vcf");
    unlink("quorel_cfiles_bench.raw");
}

void cfworkspace() {
    aplworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    std::atexit(cleanup);
    cleanup();
    // a float vector of 32×2^20 items, the file holding it once, and a small nested component
    if (runsession(U"x←0.5+⍳33554432 ⋄ 'quorel_cfiles_bench'⎕FCREATE 1 ⋄ {}x ⎕FAPPEND 1") ||
        runsession(U"c←(⍳10)'abcdefgh'(2 2⍴1.5) ⋄ 'quorel_cfiles_small'⎕FCREATE 2"))
        std::abort();
}

void verify(benchmark::State& state) { runsession(state.range(0) ? U"{}3002⌶1" : U"{}3002⌶0"); }

void BM_FAppend256MB(benchmark::State& state) {
    cfworkspace();
    verify(state);
    runeach(state, U"{}⎕FDROP 1 ¯1 ⋄ {}x ⎕FAPPEND 1", 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_FAppend256MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FRead256MB(benchmark::State& state) {
    cfworkspace();
    verify(state);
    // Two reads first: the heap then holds the old and the new result, and
    // their pages are the system's before the timed reads, as the plain
    // read's buffer is.
    runaftercounted(state, U"y←⎕FREAD 1,¯1+2⊃⎕FSIZE 1 ⋄ y←⎕FREAD 1,¯1+2⊃⎕FSIZE 1", U"y←⎕FREAD 1,¯1+2⊃⎕FSIZE 1");
    runsession(U"⎕EX 'y' ⋄ {}3002⌶1");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_FRead256MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PwriteCall256MB(benchmark::State& state) {
    std::vector<char> buf(BIG, 3);
    int fd = open("quorel_cfiles_bench.raw", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (auto _ : state)
        if (pwrite(fd, buf.data(), BIG, 0) != ssize_t(BIG)) state.SkipWithError("short write");
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_PwriteCall256MB)->Unit(benchmark::kMillisecond);

void BM_FAppendSmall(benchmark::State& state) {
    cfworkspace();
    runeach(state, U"{}c ⎕FAPPEND 2", 1);
}
BENCHMARK(BM_FAppendSmall)->Unit(benchmark::kMicrosecond);

// As many bytes as one such component takes (its header, stream and trailer).
void BM_WriteCallSmall(benchmark::State& state) {
    std::vector<char> buf(256, 3);
    int fd = open("quorel_cfiles_bench.raw", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (auto _ : state) {
        for (int i = 0; i < SMALL; i++)
            if (write(fd, buf.data(), buf.size()) != ssize_t(buf.size())) state.SkipWithError("short write");
        if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) state.SkipWithError("no truncate");
    }
    close(fd);
    percall(state, SMALL);
}
BENCHMARK(BM_WriteCallSmall)->Unit(benchmark::kMillisecond);

// A file of 1 GiB: 64 components of 16 MiB, made once (z stays: the
// benchmarks' session cannot expunge).
constexpr uint64_t CHECKBYTES = uint64_t(1) << 30;
void checkfile() {
    cfworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    // checksummed and journaled, as a new file is by default
    if (runsession(U"z←0.5+⍳2097152 ⋄ 'quorel_cfiles_check'(⎕FCREATE⍠('C' 1)('J' 1))3 ⋄ {}{z ⎕FAPPEND 3}¨⍳64 ⋄ "
                   U"⎕FUNTIE 3"))
        std::abort();
}

// ⎕FCHK's walk (every block verified) and its rebuild (the file scanned,
// every block verified, the index and free space made anew).
void BM_FChk1GB(benchmark::State& state) {
    checkfile();
    runeach(state, state.range(0) ? U"{}'REBUILD'⎕FCHK'quorel_cfiles_check'" : U"{}'FORCE'⎕FCHK'quorel_cfiles_check'",
            1);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CHECKBYTES));
}
BENCHMARK(BM_FChk1GB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One sequential read of the same file, a megabyte at a time.
void BM_ReadCall1GB(benchmark::State& state) {
    checkfile();
    constexpr size_t PIECE = size_t(1) << 20;
    PageBuffer buf(PIECE);
    int fd = open("quorel_cfiles_check.vcf", O_RDONLY);
    for (auto _ : state) {
        for (off_t at = 0;; at += off_t(PIECE))
            if (pread(fd, buf.data, PIECE, at) <= 0) break;
        benchmark::ClobberMemory();
    }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CHECKBYTES));
}
BENCHMARK(BM_ReadCall1GB)->Unit(benchmark::kMillisecond);

// The block checksum over a piece of 256 KiB that stays in the cache, as
// ⎕FCHK and a verified ⎕FREAD sum each piece they read, against a copy of
// the same piece.
constexpr size_t SUMPIECE = size_t(256) << 10;
void BM_BlockChecksum(benchmark::State& state) {
    cpufeat_init();
    std::vector<uint8_t> d(SUMPIECE);
    for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t(i * 37 + 11);
    CfSum s;
    cf_suminit(&s, false);
    for (auto _ : state) {
        cf_sumadd(&s, d.data(), d.size());
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SUMPIECE));
}
BENCHMARK(BM_BlockChecksum)->Unit(benchmark::kMicrosecond);

void BM_MemcpyPiece(benchmark::State& state) {
    std::vector<uint8_t> from(SUMPIECE, 3), to(SUMPIECE);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), SUMPIECE);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SUMPIECE));
}
BENCHMARK(BM_MemcpyPiece)->Unit(benchmark::kMicrosecond);

}  // namespace
