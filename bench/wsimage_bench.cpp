// Saving a workspace image and reading it back, against write()+fsync and
// read() of the same image bytes.  The workspace holds an 800 MB float vector
// and a million small nested items (an image of about 860 MB).  The image is read back as a copy does,
// into the copy space (the whole checking pass and relocation of a load,
// without replacing the workspace the other benchmarks share); once in this
// system's byte order and once in the other, converted in place.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "memory/collect.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "wsimage/wsfile.h"

namespace {

constexpr UW FLOATS = 100000000;   // 800 MB
constexpr UW ITEMS = 1000000;

std::string imagepath, plainpath;
std::vector<uint8_t> image;   // the saved image's bytes

void build() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(UW(2) << 30);
    W* v = getarray(ET_FLOAT, 1, FLOATS);
    for (UW i = 0; i < FLOATS; i++) static_cast<double*>(pdata(v))[i] = double(i) * 0.5;
    keep(v);
    ProtectedLocal* items = keep(getarray(ET_NESTED, 1, ITEMS));
    std::memset(pdata(P(items->pocket)), 0, ITEMS * sizeof(W));
    for (UW i = 0; i < ITEMS; i++) {
        W* it = getarray(ET_INT32, 1, 3);
        for (int k = 0; k < 3; k++) static_cast<int32_t*>(pdata(it))[k] = int32_t(i + UW(k));
        static_cast<W*>(pdata(P(items->pocket)))[i] = A(it);
    }
    std::string dir = (std::filesystem::temp_directory_path() / ("wsbench" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    imagepath = dir + "/big.vws";
    plainpath = dir + "/plain.bin";
    if (wssave(imagepath.c_str(), IK_WS)) std::abort();
    int fd = open(imagepath.c_str(), O_RDONLY);
    image.resize(size_t(lseek(fd, 0, SEEK_END)));
    lseek(fd, 0, SEEK_SET);
    if (freadall(fd, image.data(), image.size()) != image.size()) std::abort();
    close(fd);
}

void bytes(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    state.counters["MB"] = double(image.size()) / 1e6;
}

void BM_SaveImage(benchmark::State& state) {
    build();
    for (auto _ : state)
        if (wssave(imagepath.c_str(), IK_WS)) state.SkipWithError("save failed");
    bytes(state);
}
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_WriteFsyncSameBytes(benchmark::State& state) {
    build();
    for (auto _ : state) {
        int fd = open(plainpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        bool ok = fd >= 0 && fwriteall(fd, image.data(), image.size()) && fdflushall(fd);
        if (fd >= 0) close(fd);
        if (!ok) state.SkipWithError("write failed");
    }
    bytes(state);
}
BENCHMARK(BM_WriteFsyncSameBytes)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_ReadImageIntoCopySpace(benchmark::State& state) {
    build();
    for (auto _ : state) {
        int fd = open(imagepath.c_str(), O_RDONLY);
        ImageSource src{fd, nullptr, 0, false};
        int code = wsloadcopy(&src, image.size());
        close(fd);
        copyspace_free();
        if (code) state.SkipWithError("load failed");
    }
    bytes(state);
}
BENCHMARK(BM_ReadImageIntoCopySpace)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_ReadSameBytes(benchmark::State& state) {
    build();
    std::vector<uint8_t> buf(image.size());
    for (auto _ : state) {
        int fd = open(imagepath.c_str(), O_RDONLY);
        size_t n = freadall(fd, buf.data(), buf.size());
        close(fd);
        if (n != buf.size()) state.SkipWithError("read failed");
    }
    bytes(state);
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// The image as a writer of the other byte order makes it: its root area and
// records converted, the architecture byte's order bit flipped.
std::vector<uint8_t> foreignimage() {
    std::vector<uint8_t> b = image;
    // The root area's visitor reads the live root area: the image's stands
    // in its place for the conversion.
    std::vector<W> live(rootarea, rootarea + ROOTWORDS);
    std::memcpy(rootarea, b.data() + WSHEADERBYTES, SIDEBLOCKBYTES);
    bool ok = swap_root(rootarea, false);
    std::memcpy(b.data() + WSHEADERBYTES, rootarea, SIDEBLOCKBYTES);
    std::memcpy(rootarea, live.data(), SIDEBLOCKBYTES);
    W* heap = reinterpret_cast<W*>(b.data() + WSHEADERBYTES + SIDEBLOCKBYTES);
    UW words = (b.size() - WSHEADERBYTES - SIDEBLOCKBYTES) / 8 - 1;
    if (!ok || !swap_heap(heap, words, false)) std::abort();
    b[7] ^= 0x80;
    return b;
}

void BM_ReadOtherOrderFromMemory(benchmark::State& state) {
    build();
    std::vector<uint8_t> b = foreignimage();
    for (auto _ : state) {
        ImageSource src{-1, b.data(), b.size(), false};
        int code = wsloadcopy(&src, b.size());
        copyspace_free();
        if (code) state.SkipWithError("load failed");
    }
    bytes(state);
}
BENCHMARK(BM_ReadOtherOrderFromMemory)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_ReadSameOrderFromMemory(benchmark::State& state) {
    build();
    for (auto _ : state) {
        ImageSource src{-1, image.data(), image.size(), false};
        int code = wsloadcopy(&src, image.size());
        copyspace_free();
        if (code) state.SkipWithError("load failed");
    }
    bytes(state);
}
BENCHMARK(BM_ReadSameOrderFromMemory)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace
