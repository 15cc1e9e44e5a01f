// )SAVE and )LOAD of a workspace of 100 MB, and ⎕FAPPEND of a small array
// to a component file without a journal, against the system's own calls on
// the same bytes in the same run: the saved image written with write() (and
// forced with fsync, as a save must), read with read(), and the bytes that
// 10^4 appends add written with pwrite().  The files are made in the
// current folder and removed afterwards.
//
// A load replaces the workspace that every benchmark shares, so each load
// runs in a child process (fork) and sends back the time of the load alone
// through a pipe.  "fresh" loads into memory the system has not yet given
// the process, as a new session's first load does; "again" times a second
// load, into memory the first one filled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/cfformat.h"
#include "platform/pfile.h"
#include "runapl.h"
#include "state/space.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

namespace {

const char* const IMAGE = "quorel_wsio_bench.vws";
const char* const PLAIN = "quorel_wsio_bench.raw";
const char* const CFILE = "quorel_wsio_bench.vcf";
constexpr int APPENDS = 10000;

void cleanup() {
    unlink(IMAGE);
    unlink(PLAIN);
    unlink(CFILE);
}

// What the benchmarks make goes when the program ends.
void cleanupatexit() {
    static bool done = false;
    if (!done) std::atexit(cleanup);
    done = true;
}

size_t imagebytes;

// The workspace with a vector of 12.5 million floats (100 MB), saved once.
void wsioworkspace() {
    aplworkspace();
    static bool done = false;
    if (done) return;
    done = true;
    cleanupatexit();
    if (!sessionns() || runsession(U"wsiox←0.5+⍳12500000") || wssave_ws(IMAGE, SM_WSONLY)) std::abort();
    struct stat st;
    if (stat(IMAGE, &st) != 0) std::abort();
    imagebytes = size_t(st.st_size);
}

void imagecounters(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(imagebytes));
    state.counters["MB"] = double(imagebytes) / 1e6;
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---- )SAVE ----------------------------------------------------------------------------------------

// What )SAVE does: the image without the session namespace, into a new file
// forced to the device and renamed over the old one.
void BM_WsSave100MB(benchmark::State& state) {
    wsioworkspace();
    for (auto _ : state)
        if (wssave_ws(IMAGE, SM_WSONLY)) state.SkipWithError("save failed");
    imagecounters(state);
}
BENCHMARK(BM_WsSave100MB)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

// The image's bytes written to a file emptied first, forced or not.
void BM_WsWriteCall100MB(benchmark::State& state) {
    wsioworkspace();
    std::vector<char> bytes(imagebytes, 3);
    for (auto _ : state) {
        int fd = open(PLAIN, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && fwriteall(fd, bytes.data(), bytes.size()) && (!state.range(0) || fsync(fd) == 0);
        if (fd >= 0) close(fd);
        if (!ok) state.SkipWithError("write failed");
    }
    imagecounters(state);
}
BENCHMARK(BM_WsWriteCall100MB)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

// ---- )LOAD ----------------------------------------------------------------------------------------

// The workspace memory past the heap's end given back to the system, so that
// a child's load fills memory the system supplies afresh.
void dropfree() {
    const MemorySpace& r = memspace[MAINSPACE];
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t from = (reinterpret_cast<uintptr_t>(heapend + 1) + page - 1) & ~(page - 1);
    uintptr_t to = uintptr_t(r.base) + uintptr_t(r.committed);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

double loadonce() {
    int fd = open(IMAGE, O_RDONLY);
    ImageSource src{fd, nullptr, 0, false};
    auto t0 = std::chrono::steady_clock::now();
    int code = wsload(&src);
    double s = seconds(t0);
    close(fd);
    return code ? -1 : s;
}

// One load in a child: its time in seconds, or -1.
double childload(bool again) {
    int p[2];
    if (pipe(p) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        double s = again && loadonce() < 0 ? -1 : loadonce();
        ssize_t w = write(p[1], &s, sizeof s);
        _exit(w == sizeof s ? 0 : 1);
    }
    close(p[1]);
    double s = -1;
    if (pid < 0 || read(p[0], &s, sizeof s) != sizeof s) s = -1;
    close(p[0]);
    int status;
    if (pid > 0) waitpid(pid, &status, 0);
    return s;
}

void BM_WsLoad100MB(benchmark::State& state) {
    wsioworkspace();
    // the big vector is in the image: the parent's copy goes, with its memory
    if (runsession(U"⎕EX 'wsiox'")) state.SkipWithError("expunge failed");
    compact(0, -1);
    dropfree();
    for (auto _ : state) {
        double s = childload(state.range(0));
        if (s < 0) state.SkipWithError("load failed");
        state.SetIterationTime(s);
    }
    runsession(U"wsiox←0.5+⍳12500000");
    imagecounters(state);
}
BENCHMARK(BM_WsLoad100MB)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

// read() of the image into a buffer touched before (fresh 0), or into memory
// mapped afresh for each read (fresh 1).
void BM_WsReadCall100MB(benchmark::State& state) {
    wsioworkspace();
    PageBuffer kept(imagebytes);
    for (auto _ : state) {
        char* buf = kept.data;
        if (state.range(0)) {
            void* m = mmap(nullptr, imagebytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m == MAP_FAILED) state.SkipWithError("no memory");
            buf = static_cast<char*>(m);
        }
        int fd = open(IMAGE, O_RDONLY);
        size_t n = freadall(fd, buf, imagebytes);
        close(fd);
        benchmark::ClobberMemory();
        if (state.range(0)) munmap(buf, imagebytes);
        if (n != imagebytes) state.SkipWithError("read failed");
    }
    imagecounters(state);
}
BENCHMARK(BM_WsReadCall100MB)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

// ---- ⎕FAPPEND ------------------------------------------------------------------------------------

// A file without a journal, tied to 7, and the small nested array c.
void appendfile() {
    if (runsession(U"{}⎕FUNTIE 7 ⋄ c←(⍳10)'abcdefgh'(2 2⍴1.5) ⋄ 'quorel_wsio_bench'(⎕FCREATE⍠('J' 0))7")) std::abort();
}

void BM_FAppendSmall1e4(benchmark::State& state) {
    aplworkspace();
    cleanupatexit();
    for (auto _ : state) {
        state.PauseTiming();
        unlink(CFILE);
        appendfile();
        state.ResumeTiming();
        if (runsession(U"{}{c ⎕FAPPEND 7}¨⍳10000")) state.SkipWithError("append failed");
    }
    runsession(U"⎕FUNTIE 7");
    percall(state, APPENDS);
}
BENCHMARK(BM_FAppendSmall1e4)->Unit(benchmark::kMillisecond);

// As many bytes as the appends add to the file, in as many pwrite() calls
// one after another.
// The bytes each of the appends adds to the file, after the file's first
// *start bytes.
size_t appendgrowth(off_t* start) {
    aplworkspace();
    cleanupatexit();
    unlink(CFILE);
    appendfile();
    struct stat st;
    if (stat(CFILE, &st) != 0 || runsession(U"{}{c ⎕FAPPEND 7}¨⍳10000 ⋄ ⎕FUNTIE 7")) std::abort();
    *start = st.st_size;
    if (stat(CFILE, &st) != 0) std::abort();
    return size_t(st.st_size - *start) / APPENDS;
}

void BM_PwriteSmall1e4(benchmark::State& state) {
    off_t start;
    size_t each = appendgrowth(&start);
    std::vector<char> buf(each, 3);
    int fd = open(PLAIN, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (auto _ : state) {
        state.PauseTiming();
        if (ftruncate(fd, 0) != 0) state.SkipWithError("no truncate");
        state.ResumeTiming();
        for (int i = 0; i < APPENDS; i++)
            if (pwrite(fd, buf.data(), each, off_t(start) + off_t(i) * off_t(each)) != ssize_t(each))
                state.SkipWithError("short write");
    }
    close(fd);
    state.counters["bytes_each"] = double(each);
    percall(state, APPENDS);
}
BENCHMARK(BM_PwriteSmall1e4)->Unit(benchmark::kMillisecond);

// The writes the format needs for each append, one after another: the block
// with the free-space node after it at the end of the file, an index block
// (a new one every 16 appends) and the header.  Against this the appends'
// ratio is what the interpreter adds to the system calls.
void BM_PwriteAppendWrites1e4(benchmark::State& state) {
    off_t start;
    size_t each = appendgrowth(&start), block = each + CF_FREENODE_LARGE;
    std::vector<char> buf(block, 3);
    int fd = open(PLAIN, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (ftruncate(fd, 0) != 0) state.SkipWithError("no truncate");
        state.ResumeTiming();
        for (int i = 0; i < APPENDS; i++) {
            off_t at = start + off_t(i) * off_t(each), index = start + off_t(i / 16) * 16 * off_t(each);
            ok &= pwrite(fd, buf.data(), block, at) == ssize_t(block);
            ok &= pwrite(fd, buf.data(), CF_INDEX_LARGE, index) == ssize_t(CF_INDEX_LARGE);
            ok &= pwrite(fd, buf.data(), 256, 0) == 256;
        }
    }
    if (!ok) state.SkipWithError("short write");
    close(fd);
    percall(state, APPENDS);
}
BENCHMARK(BM_PwriteAppendWrites1e4)->Unit(benchmark::kMillisecond);

}  // namespace
