// Full compaction of a workspace holding a million live pockets with garbage
// between them, against memmove of the same number of live bytes.
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"

namespace {

constexpr UW WSBYTES = UW(256) << 20;   // what the tree needs
constexpr int OUTER = 1000, INNER = 1000;   // a million leaves

struct Image {
    W* heap;          // copy of the heap from its start to its end word
    W words;
    W root[ROOTWORDS];
    W* end;
    W* rove;
    W* hint;
    UW livebytes;
};
Image img;

// Leaves of 2 to 18 int64 elements (14 words on average), each after a 6-word
// garbage vector, under a two-level nested tree held by a register: 160 MB.
// What other benchmarks keep lies compacted below the tree and never moves.
void build() {
    benchworkspace(WSBYTES);
    compact(-1, -1);
    compact(W(WSBYTES / sizeof(W) / 32 * 25), 0);   // grow once: nothing moves while building
    reg(2).pocket = A(getarray(ET_NESTED, 1, OUTER));
    UW live = pwords(P(reg(2).pocket));
    uint32_t seed = 12345;
    for (int i = 0; i < OUTER; i++) {
        W* mid = getarray(ET_NESTED, 1, INNER);
        static_cast<W*>(pdata(P(reg(2).pocket)))[i] = A(mid);
        live += UW(pwords(mid));
        for (int j = 0; j < INNER; j++) {
            getarray(ET_INT64, 1, 2);   // garbage
            seed = seed * 1103515245u + 12345u;
            UW n = 2 + (seed >> 16) % 17;
            W* leaf = getarray(ET_INT64, 1, n);
            static_cast<W*>(pdata(mid))[j] = A(leaf);
            live += UW(pwords(leaf));
        }
    }
    img.words = heapend - heapstart + 1;
    img.heap = static_cast<W*>(std::malloc(size_t(img.words) * sizeof(W)));
    std::memcpy(img.heap, heapstart, size_t(img.words) * sizeof(W));
    std::memcpy(img.root, rootarea, sizeof rootarea);
    img.end = heapend;
    img.rove = roving;
    img.hint = freehint;
    img.livebytes = live * sizeof(W);
}

void restore() {
    std::memcpy(heapstart, img.heap, size_t(img.words) * sizeof(W));
    std::memcpy(rootarea, img.root, sizeof rootarea);
    heapend = img.end;
    roving = img.rove;
    freehint = img.hint;
}

void BM_compact_million(benchmark::State& st) {
    uint32_t saved = DFLAGS;
    DFLAGS = 0;
    build();
    for (auto _ : st) {
        st.PauseTiming();
        restore();
        st.ResumeTiming();
        compact(-1, -1);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.livebytes));
    st.counters["live_MB"] = double(img.livebytes) / double(1 << 20);
    std::free(img.heap);
    img.heap = nullptr;
    slotrelease(&reg(2).pocket);
    compact(-1, -1);
    DFLAGS = saved;
}
BENCHMARK(BM_compact_million)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same number of bytes slid down by a small distance, as the slide does.
void BM_memmove_same_bytes(benchmark::State& st) {
    UW bytes = img.livebytes ? img.livebytes : UW(OUTER) * INNER * 16 * sizeof(W);
    char* buf = static_cast<char*>(std::malloc(bytes + 64));
    std::memset(buf, 1, bytes + 64);
    for (auto _ : st) {
        std::memmove(buf, buf + 64, bytes);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
    std::free(buf);
}
BENCHMARK(BM_memmove_same_bytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
