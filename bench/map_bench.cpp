// ⎕MAP copies nothing: mapping a file as an int8 vector and releasing it
// against memcpy of the file's bytes, for 1 MB and 256 MB files (the large
// file is sparse, so making it costs nothing); the files are made in the
// current folder and removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "benchws.h"
#include "memory/pockutil.h"
#include "sysfns/quadmap.h"

namespace {

std::string benchfile(size_t bytes) {
    std::string name = "quorel_map_bench_" + std::to_string(bytes) + ".bin";
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    std::fseek(f, long(bytes - 1), SEEK_SET);
    std::fputc(1, f);
    std::fclose(f);
    return name;
}

void BM_MapFile(benchmark::State& state) {
    benchworkspace(64 << 20);
    quadmap_init();
    size_t bytes = size_t(state.range(0));
    std::string name = benchfile(bytes);
    ProtectedLocal* file = keep(mkcstr8(name.c_str()));
    int32_t left[2] = {83, -1};
    W* l = getarray(ET_INT32, 1, 2);
    std::memcpy(pdata(l), left, sizeof left);
    ProtectedLocal* shape = keep(l);
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(shape);
        reg(REG_RIGHT).pocket = argref(file);
        quadmap();
        benchmark::DoNotOptimize(pdata(P(reg(REG_RESULT).pocket)));
        slotrelease(&reg(REG_RESULT).pocket);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    std::remove(name.c_str());
}
BENCHMARK(BM_MapFile)->Arg(1 << 20)->Arg(256 << 20)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFileBytes(benchmark::State& state) {
    size_t bytes = size_t(state.range(0));
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyFileBytes)->Arg(1 << 20)->Arg(256 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
