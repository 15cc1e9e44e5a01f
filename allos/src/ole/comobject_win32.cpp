// The records of the program's COM interface objects, the call-record stack
// the thunks keep, and the routines that many kinds' method tables share.
#include "ole/comobject_win32.h"

#include <ole2.h>

#include <cstdlib>
#include <cstring>

#include "memory/fatal.h"
#include "state/comcalltop.h"

int32_t comobjcount;

ComObject* comobj_new(size_t size, const ComMethod* methods, const char* tag, int32_t objnum,
                      void (*ondestroy)(ComObject*)) {
    if (size < sizeof(ComObject)) size = sizeof(ComObject);
    auto* o = static_cast<ComObject*>(std::calloc(1, size));
    if (!o) return nullptr;
    o->tag = strdup(tag);
    if (!o->tag) {
        std::free(o);
        return nullptr;
    }
    o->thunks = com_thunk_table;
    o->methods = methods;
    o->objnum = objnum;
    o->ondestroy = ondestroy;
    return o;
}

void comobj_free(ComObject* o) {
    if (!o) return;
    std::free(o->tag);
    std::free(o);
}

bool comobj_isown(const void* iface) {
    return iface && (*static_cast<const ComMethod* const*>(iface))[0] == com_thunk_table[0];
}

ComMethod comobj_kind(const void* iface) {
    return comobj_isown(iface) ? static_cast<const ComObject*>(iface)->methods[0] : nullptr;
}

void comcall_full() { syserrcode(230); }

int64_t comcall_depth() { return *comcalltop_at(); }

const ComCallRecord* comcall_current() {
    int64_t n = comcall_depth();
    return n > 0 ? comcall_stack() + n - 1 : nullptr;
}

HRESULT STDMETHODCALLTYPE com_notimpl(ComObject*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE com_ok(ComObject*) { return S_OK; }

void STDMETHODCALLTYPE com_donothing(ComObject*) {}

ULONG STDMETHODCALLTYPE com_addref(ComObject* o) { return ULONG(++o->refs); }

ULONG STDMETHODCALLTYPE site_release(ComObject* o) {
    if (o->refs > 0) o->refs--;
    return ULONG(o->refs);
}

ULONG STDMETHODCALLTYPE com_release(ComObject* o) {
    if (--o->refs > 0) return ULONG(o->refs);
    if (o->ondestroy) o->ondestroy(o);
    comobj_free(o);
    return 0;
}

namespace {

HRESULT STDMETHODCALLTYPE parsedisplayname(ComObject*, IBindCtx*, LPOLESTR, ULONG*, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE enumobjects(ComObject*, DWORD, IEnumUnknown** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE getobject(ComObject*) { return MK_E_NOOBJECT; }

HRESULT STDMETHODCALLTYPE getobjectstorage(ComObject*) { return E_FAIL; }

}  // namespace

const ComMethod itemcontainer_methods[6] = {
    commethod(parsedisplayname), commethod(enumobjects), commethod(com_ok),
    commethod(getobject),        commethod(getobjectstorage), commethod(com_ok),
};
