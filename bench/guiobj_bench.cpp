// The GUI object table's two hot lookups against plain C++ in the same run:
// an object's record by number (guirec: the records' addresses kept beside
// the table's vector, the bounds test) against indexing a plain array of
// the same record addresses or of the same objects, and a property by name (guiprop_resolve of a 10-character name,
// without regard to case) against std::lower_bound over the same names sorted.
#include <algorithm>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchws.h"

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "sysfns/guitables.h"

namespace {

constexpr int32_t NOBJ = 1000;

// A table of NOBJ objects: the Root and MsgBoxes.
void guisetup() {
    benchworkspace(uint64_t(64) << 20);
    static bool done = false;
    if (done) return;
    done = true;
    guitable_init();
    gui_resettable();
    for (int32_t i = 2; i <= NOBJ; i++) {
        ProtectedLocal k;
        protpush(&k);
        guiobj_new(&k.pocket, 15, 15);
        guislot_alloc(&k.pocket);
        protdrop(&k);
    }
}

// Each iteration reads the number in every object's record, found by rec.
template <class F>
void everyrecord(benchmark::State& state, F rec) {
    for (auto _ : state) {
        uint32_t s = 0;
        for (int32_t n = 1; n <= NOBJ; n++) s += rec(n)[RB_NUMBER];
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * NOBJ);
}

void BM_GuirecByNumber(benchmark::State& state) {
    guisetup();
    everyrecord(state, guirec);
}
BENCHMARK(BM_GuirecByNumber);

void BM_PlainRecordIndex(benchmark::State& state) {
    guisetup();
    std::vector<uint8_t*> recs(NOBJ + 1);
    for (int32_t n = 1; n <= NOBJ; n++) recs[n] = guirec(n);
    uint8_t* const* r = recs.data();
    everyrecord(state, [r](int32_t n) { return r[n]; });
}
BENCHMARK(BM_PlainRecordIndex);

// The same objects in a plain array: the index, then the record's offset.
void BM_PlainObjectIndex(benchmark::State& state) {
    guisetup();
    std::vector<W*> objs(NOBJ + 1);
    for (int32_t n = 1; n <= NOBJ; n++) objs[n] = guiobj_at(n);
    W* const* o = objs.data();
    everyrecord(state, [o](int32_t n) { return guirec_of(o[n]); });
}
BENCHMARK(BM_PlainObjectIndex);

void BM_GuipropResolve(benchmark::State& state) {
    guisetup();
    ProtectedLocal name;
    protpush(&name, A(mkstr8("methodlist", 10)));
    for (auto _ : state) benchmark::DoNotOptimize(guiprop_resolve(P(name.pocket), 15, 15, PV_GET, false));
    protdrop(&name);
}
BENCHMARK(BM_GuipropResolve);

void BM_LowerBoundNames(benchmark::State& state) {
    std::vector<std::string_view> names(guipropnames, guipropnames + NGUIPROPS);
    std::sort(names.begin(), names.end());
    for (auto _ : state) {
        std::string_view key = "MethodList";
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(*std::lower_bound(names.begin(), names.end(), key));
    }
}
BENCHMARK(BM_LowerBoundNames);

}  // namespace
