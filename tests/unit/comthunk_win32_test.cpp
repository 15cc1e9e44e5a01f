// The program's own COM interface objects called as COM calls them: through
// the 256 thunks, whose call records nest and unnest with the calls, fill at
// 512, and go with the frames an APL error leaves; the objects' records,
// the recognition of own objects, and the shared IUnknown routines.
#include <windows.h>

#include <oaidl.h>
#include <ole2.h>

#include <cmath>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "ole/comobject_win32.h"
#include "state/aplerror.h"
#include "state/comcalltop.h"
#include "state/guard.h"
#include "wsfixture.h"

namespace {

// A record of one kind with a table of n entries all routine fn.
struct TableOf {
    ComMethod entries[COMSLOTS];
    explicit TableOf(ComMethod fn) {
        for (ComMethod& e : entries) e = fn;
    }
};

ComObject* make(const ComMethod* methods, int32_t objnum = 0, void (*ondestroy)(ComObject*) = nullptr) {
    return comobj_new(sizeof(ComObject), methods, "TEST", objnum, ondestroy);
}

// ---- arguments and results through the thunks ----------------------------------------------

// Eight arguments after the object: doubles and a float in registers and on
// the stack, integers between them, a VARIANT by address.
using EightArgs = double (*)(ComObject*, double, int32_t, double, VARIANT*, double, int64_t, float, double);

struct Seen {
    ComObject* self;
    double a, c, e, h;
    int32_t b;
    VARIANT* v;
    int64_t f;
    float g;
    int64_t depth;
    ComCallRecord record;
} seen;

double eightargs(ComObject* self, double a, int32_t b, double c, VARIANT* v, double e, int64_t f, float g,
                 double h) {
    seen = {self, a, c, e, h, b, v, f, g, comcall_depth(), *comcall_current()};
    v->vt = VT_R8;
    v->dblVal = a + c;
    return a * c - h;
}

class ThroughSlot : public testing::TestWithParam<int> {};

TEST_P(ThroughSlot, EveryArgumentAndTheResultPassUnchanged) {
    const int slot = GetParam();
    static TableOf table(commethod(eightargs));
    ComObject* o = make(table.entries);
    ASSERT_NE(o, nullptr);
    VARIANT v;
    VariantInit(&v);
    seen = {};
    auto call = reinterpret_cast<EightArgs>(com_thunk_table[slot]);
    double r = call(o, 1.5, -7, -0.25, &v, 1e300, INT64_C(0x123456789abcdef), 3.75f, std::nan("7"));
    EXPECT_TRUE(std::isnan(r)) << "the result comes back in XMM0";
    EXPECT_EQ(call(o, 1.5, -7, -0.25, &v, 1e300, -1, 3.75f, 2.0), 1.5 * -0.25 - 2.0);
    EXPECT_EQ(seen.self, o);
    EXPECT_EQ(seen.a, 1.5);
    EXPECT_EQ(seen.b, -7);
    EXPECT_EQ(seen.c, -0.25);
    EXPECT_EQ(seen.v, &v);
    EXPECT_EQ(seen.e, 1e300);
    EXPECT_EQ(seen.f, -1);
    EXPECT_EQ(seen.g, 3.75f);
    EXPECT_EQ(seen.h, 2.0);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 1.25);
    // the call's record while it ran, and none after
    EXPECT_EQ(seen.depth, 1);
    EXPECT_EQ(seen.record.slot, uint32_t(slot));
    EXPECT_EQ(seen.record.object, o);
    EXPECT_EQ(seen.record.method, commethod(eightargs));
    EXPECT_NE(seen.record.retaddr, nullptr);
    EXPECT_EQ(comcall_depth(), 0);
    comobj_free(o);
}

INSTANTIATE_TEST_SUITE_P(ComThunks, ThroughSlot, testing::Values(0, 1, 3, 6, 7, 128, 254, 255),
                         [](const testing::TestParamInfo<int>& p) { return "Slot" + std::to_string(p.param); });

// Entry N answers N: thunk N must reach entry N and no other.
template <int N>
int64_t answer(ComObject*) {
    return N;
}
template <int... N>
void fillanswers(ComMethod* t, std::integer_sequence<int, N...>) {
    ((t[N] = commethod(answer<N>)), ...);
}

TEST(ComThunks, ThunkNForwardsToEntryN) {
    static ComMethod table[COMSLOTS];
    fillanswers(table, std::make_integer_sequence<int, COMSLOTS>());
    ComObject* o = make(table);
    for (int n = 0; n < COMSLOTS; n++)
        EXPECT_EQ(reinterpret_cast<int64_t (*)(ComObject*)>(com_thunk_table[n])(o), n) << "thunk " << n;
    comobj_free(o);
}

// IDispatch::Invoke as a client calls it, through the interface's own slot.
HRESULT STDMETHODCALLTYPE invoke(ComObject* self, DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* p,
                                 VARIANT* result, EXCEPINFO* excep, UINT* argerr) {
    if (id != 42 || !IsEqualIID(iid, IID_NULL) || lcid != 0x409 || flags != DISPATCH_METHOD) return E_INVALIDARG;
    if (!p || p->cArgs != 2 || p->rgvarg[0].vt != VT_R8 || p->rgvarg[1].vt != VT_R8) return DISP_E_BADPARAMCOUNT;
    result->vt = VT_R8;
    result->dblVal = p->rgvarg[1].dblVal - p->rgvarg[0].dblVal;
    excep->scode = S_FALSE;
    *argerr = 77;
    return self->objnum;
}

TEST(ComThunks, InvokeThroughTheDispatchSlotSeesAllItsArguments) {
    static const ComMethod table[] = {
        commethod(com_notimpl), commethod(com_addref), commethod(site_release), commethod(com_notimpl),
        commethod(com_notimpl), commethod(com_notimpl), commethod(invoke),
    };
    ComObject* o = make(table, 0x1234);
    VARIANT args[2];
    args[0].vt = args[1].vt = VT_R8;
    args[0].dblVal = 0.5;
    args[1].dblVal = 3.25;
    DISPPARAMS dp{args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO excep{};
    UINT argerr = 0;
    auto* d = reinterpret_cast<IDispatch*>(o);
    EXPECT_EQ(d->Invoke(42, IID_NULL, 0x409, DISPATCH_METHOD, &dp, &result, &excep, &argerr), 0x1234);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 2.75);
    EXPECT_EQ(excep.scode, S_FALSE);
    EXPECT_EQ(argerr, 77u);
    EXPECT_EQ(d->Invoke(43, IID_NULL, 0x409, DISPATCH_METHOD, &dp, &result, &excep, &argerr), E_INVALIDARG);
    EXPECT_EQ(comcall_depth(), 0);
    comobj_free(o);
}

// ---- nesting ---------------------------------------------------------------------------------

// Slot 3 of each object calls slot 3 of the object its objnum names (0: none).
ComObject* chain[4];
int64_t depthseen[4];
ComObject* currentseen[4];

int64_t STDMETHODCALLTYPE passon(ComObject* self, int64_t add) {
    int k = 0;
    while (chain[k] != self) k++;
    depthseen[k] = comcall_depth();
    currentseen[k] = comcall_current()->object;
    int64_t inner = 0;
    if (self->objnum) {
        auto next = reinterpret_cast<int64_t (*)(ComObject*, int64_t)>(com_thunk_table[3]);
        inner = next(chain[self->objnum], add * 10);
        // the inner call's record went, this one's is back on top
        if (comcall_current()->object != self) return -1;
    }
    return inner + add;
}

TEST(ComCallRecords, ThreeNestedObjectsLeaveTheTopAsItWas) {
    static TableOf table(commethod(passon));
    chain[0] = make(table.entries, 1);
    chain[1] = make(table.entries, 2);
    chain[2] = make(table.entries, 0);
    chain[3] = nullptr;
    auto call = reinterpret_cast<int64_t (*)(ComObject*, int64_t)>(com_thunk_table[3]);
    for (int64_t before : {0, 7}) {
        *comcalltop_at() = before;   // calls already in progress
        EXPECT_EQ(call(chain[0], 1), 111);
        EXPECT_EQ(comcall_depth(), before);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(depthseen[k], before + k + 1) << k;
            EXPECT_EQ(currentseen[k], chain[k]) << k;
        }
    }
    *comcalltop_at() = 0;
    for (int k = 0; k < 3; k++) comobj_free(chain[k]);
}

// Slot 4 calls itself through its thunk until n calls are in progress; the
// innermost answers how many it saw.
int64_t STDMETHODCALLTYPE deeper(ComObject* self, int64_t n) {
    if (comcall_depth() >= n) return comcall_depth();
    return reinterpret_cast<int64_t (*)(ComObject*, int64_t)>(com_thunk_table[4])(self, n);
}

int64_t nest(int64_t n) {
    static TableOf table(commethod(deeper));
    ComObject* o = make(table.entries);
    int64_t r = reinterpret_cast<int64_t (*)(ComObject*, int64_t)>(com_thunk_table[4])(o, n);
    comobj_free(o);
    return r;
}

TEST(ComCallRecords, FiveHundredAndTwelveNestedCallsWork) {
    EXPECT_EQ(nest(COMCALLDEPTH), COMCALLDEPTH);
    EXPECT_EQ(comcall_depth(), 0);
    EXPECT_EQ(nest(COMCALLDEPTH), COMCALLDEPTH);   // and again: every record came back
}

class ComCallDeath : public WsFixture {};

TEST_F(ComCallDeath, TheFiveHundredAndThirteenthNestedCallIsFatalError230) {
    EXPECT_EXIT(nest(COMCALLDEPTH + 1), testing::ExitedWithCode(3), "Syserror: 230 code: ");
}

// A call that arrives on another thread keeps its records apart.
TEST(ComCallRecords, AnotherThreadsCallsKeepRecordsOfTheirOwn) {
    static TableOf table(commethod(eightargs));
    static ComObject* mine;
    static ComObject* theirs;
    static int64_t theirdepth, theirafter;
    mine = make(table.entries);
    theirs = make(table.entries);
    static const ComMethod outer[] = {commethod(+[](ComObject* self) -> int64_t {
        std::thread t([] {
            VARIANT v;
            reinterpret_cast<EightArgs>(com_thunk_table[2])(theirs, 1, 2, 3, &v, 4, 5, 6, 7);
            theirdepth = seen.depth;
            theirafter = comcall_depth();
        });
        t.join();
        return comcall_depth() == 1 && comcall_current()->object == self && comcall_current()->slot == 0;
    })};
    ComObject* o = make(outer);
    EXPECT_EQ(reinterpret_cast<int64_t (*)(ComObject*)>(com_thunk_table[0])(o), 1);
    EXPECT_EQ(theirdepth, 1);
    EXPECT_EQ(theirafter, 0);
    EXPECT_EQ(seen.self, theirs);
    EXPECT_EQ(comcall_depth(), 0);
    comobj_free(o);
    comobj_free(mine);
    comobj_free(theirs);
}

// ---- leaving a call by an error ----------------------------------------------------------------

class ComCallErrors : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        aplstarted = true;   // errors go to the recovery points of a running interpreter
        error_callback = abort_callback = nullptr;
    }
    void TearDown() override {
        aplstarted = false;
        error_callback = abort_callback = nullptr;
        *comcalltop_at() = 0;
        WsFixture::TearDown();
    }
};

JmpBuf outside;

int64_t STDMETHODCALLTYPE signals(ComObject*, int64_t how) {
    if (how == 1) fast_longjmp(outside, 1);
    APLERR(ERR_DOMAIN);
}

TEST_F(ComCallErrors, AnErrorThroughAThunkLeavesNoRecordBehind) {
    static const ComMethod table[] = {commethod(signals)};
    static ComObject* o;
    o = make(table);
    auto call = reinterpret_cast<int64_t (*)(ComObject*, int64_t)>(com_thunk_table[0]);
    for (int i = 0; i < 2 * COMCALLDEPTH; i++) {
        EXPECT_FALSE(guarded([] { reinterpret_cast<int64_t (*)(ComObject*, int64_t)>(com_thunk_table[0])(o, 0); }));
        ASSERT_EQ(comcall_depth(), 0) << "after error " << i;
        if (fast_setjmp(outside) == 0) call(o, 1);
        ASSERT_EQ(comcall_depth(), 0) << "after jump " << i;
    }
    EXPECT_EQ(guarderror, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(nest(COMCALLDEPTH), COMCALLDEPTH);   // all 512 records still there
    comobj_free(o);
}

// ---- the objects -------------------------------------------------------------------------------

struct Kind {
    ComObject head;
    int64_t fields[3];
};

TEST(ComObjects, ANewObjectHasItsHeaderFilledAndTheRestZero) {
    static const ComMethod table[] = {commethod(com_notimpl)};
    const char* tag = "ICONNECTIONPOINT";
    auto* k = reinterpret_cast<Kind*>(comobj_new(sizeof(Kind), table, tag, 9, com_donothing));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->head.thunks, com_thunk_table);
    EXPECT_EQ(k->head.methods, table);
    EXPECT_STREQ(k->head.tag, tag);
    EXPECT_NE(k->head.tag, tag);   // a copy of its own
    EXPECT_EQ(k->head.refs, 0);
    EXPECT_EQ(k->head.objnum, 9);
    EXPECT_EQ(k->head.ondestroy, com_donothing);
    for (int64_t f : k->fields) EXPECT_EQ(f, 0);
    comobj_free(&k->head);
}

struct Foreign : IUnknown {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

TEST(ComObjects, OnlyTheProgramsOwnObjectsAreTakenForOwn) {
    static const ComMethod table[] = {commethod(com_ok), commethod(com_addref), commethod(site_release)};
    ComObject* o = make(table);
    Foreign f;
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    EXPECT_TRUE(comobj_isown(o));
    EXPECT_EQ(comobj_kind(o), commethod(com_ok));
    EXPECT_FALSE(comobj_isown(&f));
    EXPECT_FALSE(comobj_isown(stream));
    EXPECT_FALSE(comobj_isown(nullptr));
    EXPECT_EQ(comobj_kind(stream), nullptr);
    EXPECT_EQ(comobj_kind(nullptr), nullptr);
    stream->Release();
    comobj_free(o);
}

int destroyed;
int32_t destroyednum;
void notedestroy(ComObject* o) {
    destroyed++;
    destroyednum = o->objnum;
}

TEST(ComObjects, TheSharedIUnknownRoutinesCountAsTheirFamiliesDo) {
    static const ComMethod site[] = {commethod(com_notimpl), commethod(com_addref), commethod(site_release)};
    static const ComMethod own[] = {commethod(com_ok), commethod(com_addref), commethod(com_release)};
    auto* s = reinterpret_cast<IUnknown*>(make(site, 0, notedestroy));
    void* out = nullptr;
    EXPECT_EQ(s->QueryInterface(IID_IUnknown, &out), E_NOTIMPL);
    EXPECT_EQ(s->AddRef(), 1u);
    EXPECT_EQ(s->AddRef(), 2u);
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(s->Release(), 0u);   // never below 0, and the site keeps the object
    destroyed = 0;
    auto* w = reinterpret_cast<IUnknown*>(make(own, 5, notedestroy));
    EXPECT_EQ(w->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(w->AddRef(), 1u);
    EXPECT_EQ(w->AddRef(), 2u);
    EXPECT_EQ(w->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(w->Release(), 0u);   // the last reference: destroyed and freed
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(destroyednum, 5);
    EXPECT_EQ(reinterpret_cast<ComObject*>(s)->refs, 0);
    comobj_free(reinterpret_cast<ComObject*>(s));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(comcall_depth(), 0);
}

TEST(ComObjects, TheItemContainerAnswersEveryRequestWithAConstant) {
    static ComMethod table[9] = {commethod(com_notimpl), commethod(com_addref), commethod(site_release)};
    for (int k = 0; k < 6; k++) table[3 + k] = itemcontainer_methods[k];
    ComObject* o = make(table);
    auto* c = reinterpret_cast<IOleItemContainer*>(o);
    IMoniker* moniker = reinterpret_cast<IMoniker*>(o);
    ULONG eaten = 5;
    wchar_t name[] = L"item";
    EXPECT_EQ(c->ParseDisplayName(nullptr, name, &eaten, &moniker), E_NOTIMPL);
    EXPECT_EQ(moniker, nullptr);
    IEnumUnknown* items = reinterpret_cast<IEnumUnknown*>(o);
    EXPECT_EQ(c->EnumObjects(OLECONTF_EMBEDDINGS, &items), E_NOTIMPL);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(c->LockContainer(TRUE), S_OK);
    void* out = nullptr;
    EXPECT_EQ(c->GetObject(name, BINDSPEED_INDEFINITE, nullptr, IID_IUnknown, &out), MK_E_NOOBJECT);
    EXPECT_EQ(c->GetObjectStorage(name, nullptr, IID_IStorage, &out), E_FAIL);
    EXPECT_EQ(c->IsRunning(name), S_OK);
    EXPECT_EQ(comcall_depth(), 0);
    comobj_free(o);
}

}  // namespace
