// A call through a COM interface object of the program (the virtual call
// reaches a thunk, which pushes a call record, calls the kind's routine and
// pops the record) against the same virtual call on a plain C++ object whose
// method has that routine's body: IUnknown::AddRef.  Part of quorel_winbench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "ole/comobject_win32.h"

namespace {

struct Plain : IUnknown {
    int32_t refs = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
};

void BM_ComThunkCall(benchmark::State& state) {
    static const ComMethod table[] = {commethod(com_notimpl), commethod(com_addref), commethod(site_release)};
    ComObject* o = comobj_new(sizeof(ComObject), table, "BENCH", 0, nullptr);
    IUnknown* volatile p = reinterpret_cast<IUnknown*>(o);   // read afresh: never devirtualised
    for (auto _ : state) benchmark::DoNotOptimize(p->AddRef());
    comobj_free(o);
}
BENCHMARK(BM_ComThunkCall);

void BM_DirectVirtualCall(benchmark::State& state) {
    Plain plain;
    IUnknown* volatile p = &plain;
    for (auto _ : state) benchmark::DoNotOptimize(p->AddRef());
}
BENCHMARK(BM_DirectVirtualCall);

}  // namespace
