// Native files against the system's own calls on the same bytes: ⎕NREAD and
// ⎕NAPPEND of 256 MB against read() and write(), 323 ⎕DR of 10^8 bytes
// against memcpy, and the directory walker over 10^5 entries against
// readdir.  The files are made in the current folder and removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/pff.h"
#include "runapl.h"

namespace {

constexpr size_t BIG = size_t(256) << 20;
const char* const BIGFILE = "quorel_nfiles_bench.bin";
const char* const WALKDIR = "quorel_nfiles_bench_dir";

// What the benchmarks made goes when the program ends.
void cleanup() {
    unlink(BIGFILE);
    unlink("quorel_nfiles_bench.out");
    char name[256];
    for (int i = 0; i < 100000; i++) {
        std::snprintf(name, sizeof name, "%s/f%06d", WALKDIR, i);
        unlink(name);
    }
    rmdir(WALKDIR);
}

void bigfile() {
    static bool made = false;
    if (made) return;
    made = true;
    std::atexit(cleanup);
    std::vector<char> bytes(BIG, 3);
    int fd = open(BIGFILE, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes.data(), BIG) != ssize_t(BIG)) std::abort();
    // Written back before any read is timed: otherwise the first reads
    // race the system's write-back of the same pages and the later ones
    // do not.
    if (fsync(fd) != 0) std::abort();
    close(fd);
}

void nfworkspace() {
    aplworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    bigfile();
    if (runsession(U"x←⎕NREAD ('quorel_nfiles_bench.bin' ⎕NTIE 0) 83 ¯1 0") ||
        runsession(U"'quorel_nfiles_bench.out' ⎕NCREATE⍠'IfExists' 'Replace'⊢¯2"))
        std::abort();
}

void BM_NRead256MB(benchmark::State& state) {
    nfworkspace();
    // Two reads first: the heap then holds the old and the new result, and
    // their pages are the system's before the timed reads, as the plain
    // read's buffer is.
    runaftercounted(state, U"y←⎕NREAD ¯1 83 ¯1 0 ⋄ y←⎕NREAD ¯1 83 ¯1 0", U"y←⎕NREAD ¯1 83 ¯1 0");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
    runsession(U"⎕EX 'y'");
}
BENCHMARK(BM_NRead256MB)->Unit(benchmark::kMillisecond);

void BM_ReadCall256MB(benchmark::State& state) {
    bigfile();
    PageBuffer buf(BIG);
    int fd = open(BIGFILE, O_RDONLY);
    // the file's pages in the cache before the timing, as the others have them
    if (pread(fd, buf.data, BIG, 0) != ssize_t(BIG)) state.SkipWithError("short read");
    long f = minorfaults();
    for (auto _ : state) {
        if (pread(fd, buf.data, BIG, 0) != ssize_t(BIG)) state.SkipWithError("short read");
        benchmark::ClobberMemory();
    }
    state.counters["faults"] = benchmark::Counter(double(minorfaults() - f), benchmark::Counter::kAvgIterations);
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_ReadCall256MB)->Unit(benchmark::kMillisecond);

// As `y←⎕NREAD` must: the new bytes go into a second buffer while the old
// ones are still held, so the reads take turns between two buffers.
void BM_ReadCall256MBTwoBuffers(benchmark::State& state) {
    bigfile();
    PageBuffer one(BIG), two(BIG);
    char* bufs[2] = {one.data, two.data};
    int fd = open(BIGFILE, O_RDONLY);
    for (char* b : bufs)
        if (pread(fd, b, BIG, 0) != ssize_t(BIG)) state.SkipWithError("short read");
    long f = minorfaults();
    int k = 0;
    for (auto _ : state) {
        if (pread(fd, bufs[k], BIG, 0) != ssize_t(BIG)) state.SkipWithError("short read");
        k ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["faults"] = benchmark::Counter(double(minorfaults() - f), benchmark::Counter::kAvgIterations);
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_ReadCall256MBTwoBuffers)->Unit(benchmark::kMillisecond);

// The plain read with the destination a given number of bytes into a page
// (the file's offset 0): the system's copy from cached pages runs at
// different speeds by where the destination lies within a page against
// the source, and the interpreter's result lands where the heap puts it.
void BM_ReadCall256MBAtOffset(benchmark::State& state) {
    bigfile();
    const size_t off = size_t(state.range(0));
    PageBuffer buf(BIG + 4096);
    char* dst = buf.data + off;
    int fd = open(BIGFILE, O_RDONLY);
    if (pread(fd, dst, BIG, 0) != ssize_t(BIG)) state.SkipWithError("short read");
    for (auto _ : state) {
        if (pread(fd, dst, BIG, 0) != ssize_t(BIG)) state.SkipWithError("short read");
        benchmark::ClobberMemory();
    }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_ReadCall256MBAtOffset)->Arg(0)->Arg(16)->Arg(32)->Arg(64)->Arg(200)->Arg(2048)->Arg(2080)->Unit(benchmark::kMillisecond);

void BM_NAppend256MB(benchmark::State& state) {
    nfworkspace();
    runafter(state, U"0 ⎕NRESIZE ¯2 ⋄ x ⎕NAPPEND ¯2", U"0 ⎕NRESIZE ¯2 ⋄ x ⎕NAPPEND ¯2");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_NAppend256MB)->Unit(benchmark::kMillisecond);

void BM_WriteCall256MB(benchmark::State& state) {
    std::vector<char> buf(BIG, 3);
    int fd = open("quorel_nfiles_bench.out2", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, buf.data(), BIG) != ssize_t(BIG)) state.SkipWithError("short write");
    for (auto _ : state) {
        if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0 || write(fd, buf.data(), BIG) != ssize_t(BIG))
            state.SkipWithError("short write");
    }
    close(fd);
    unlink("quorel_nfiles_bench.out2");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BIG));
}
BENCHMARK(BM_WriteCall256MB)->Unit(benchmark::kMillisecond);

void BM_DrCast1e8(benchmark::State& state) {
    nfworkspace();
    // Two casts first: the heap then holds the old and the new result
    // without growing, which the timed casts must not pay for.
    runafter(state, U"z←100000000↑x ⋄ y←323 ⎕DR z ⋄ y←323 ⎕DR z", U"y←323 ⎕DR z");
    state.SetBytesProcessed(int64_t(state.iterations()) * 100000000);
    runsession(U"⎕EX 'y' 'z'");
}
BENCHMARK(BM_DrCast1e8)->Unit(benchmark::kMillisecond);

void BM_Memcpy1e8(benchmark::State& state) {
    std::vector<char> from(100000000, 1), to(100000000);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 100000000);
}
BENCHMARK(BM_Memcpy1e8)->Unit(benchmark::kMillisecond);

// A folder of 10^5 empty files, made once.
void walkdir() {
    static bool made = false;
    if (made) return;
    made = true;
    std::atexit(cleanup);
    mkdir(WALKDIR, 0755);
    char name[256];
    for (int i = 0; i < 100000; i++) {
        std::snprintf(name, sizeof name, "%s/f%06d", WALKDIR, i);
        int fd = open(name, O_WRONLY | O_CREAT, 0644);
        if (fd >= 0) close(fd);
    }
}

int countentry(char*, size_t, void* data) {
    ++*static_cast<long*>(data);
    return 0;
}

void BM_DirWalk1e5(benchmark::State& state) {
    aplworkspace();
    walkdir();
    char buf[WALKCAP];
    for (auto _ : state) {
        std::strcpy(buf, WALKDIR);
        long n = 0;
        dirwalk(buf, std::strlen(buf), countentry, &n, true, false);
        if (n != 100000) state.SkipWithError("entries lost");
    }
}
BENCHMARK(BM_DirWalk1e5)->Unit(benchmark::kMillisecond);

void BM_Readdir1e5(benchmark::State& state) {
    walkdir();
    for (auto _ : state) {
        DIR* d = opendir(WALKDIR);
        long n = 0;
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') n++;
        closedir(d);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Readdir1e5)->Unit(benchmark::kMillisecond);

// The names of the folder that a wildcard matches, through ⎕NINFO⍠1 (the
// walk, the matcher and the result of 10000 names), against readdir with
// fnmatch on the same pattern.
void BM_WildcardNames1e5(benchmark::State& state) {
    nfworkspace();
    walkdir();
    for (auto _ : state)
        if (runsession(U"n←≢0 ⎕NINFO⍠1⊢'quorel_nfiles_bench_dir/f*5'")) state.SkipWithError("the line failed");
    runsession(U"⎕EX 'n'");
}
BENCHMARK(BM_WildcardNames1e5)->Unit(benchmark::kMillisecond);

void BM_ReaddirFnmatch1e5(benchmark::State& state) {
    walkdir();
    for (auto _ : state) {
        DIR* d = opendir(WALKDIR);
        long n = 0;
        while (dirent* e = readdir(d))
            if (fnmatch("f*5", e->d_name, 0) == 0) n++;
        closedir(d);
        if (n != 10000) state.SkipWithError("names lost");
    }
}
BENCHMARK(BM_ReaddirFnmatch1e5)->Unit(benchmark::kMillisecond);

}  // namespace
