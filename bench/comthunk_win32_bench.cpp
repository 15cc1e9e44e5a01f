// A call through a COM interface object of the program (the virtual call
// reaches a thunk, which pushes a call record, calls the kind's routine and
// pops the record) against the same virtual call on a plain C++ object whose
// method is that routine's body.  Part of quorel_winbench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "ole/comobject_win32.h"

namespace {

struct ICounter {
    virtual int64_t STDMETHODCALLTYPE step(int64_t by) = 0;
};

struct Counted {
    ComObject head;
    int64_t total;
};

int64_t STDMETHODCALLTYPE countstep(Counted* self, int64_t by) { return self->total += by; }

struct Plain : ICounter {
    int64_t total = 0;
    int64_t STDMETHODCALLTYPE step(int64_t by) override { return total += by; }
};

void BM_ComThunkCall(benchmark::State& state) {
    static const ComMethod table[] = {commethod(countstep)};
    auto* o = reinterpret_cast<Counted*>(comobj_new(sizeof(Counted), table, "BENCH", 0, nullptr));
    ICounter* p = reinterpret_cast<ICounter*>(o);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(p->step(1));
    }
    comobj_free(&o->head);
}
BENCHMARK(BM_ComThunkCall);

void BM_DirectVirtualCall(benchmark::State& state) {
    Plain plain;
    ICounter* p = &plain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(p->step(1));
    }
}
BENCHMARK(BM_DirectVirtualCall);

}  // namespace
