// The development forms' records answered from the window table.
#include "editor/devwinrec.h"

#include "appshell/devwin.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "memory/memory.h"

namespace {

// The records keep handles in 32 bits, as the system's handles fit.
W handleword(void* w) { return W(int32_t(reinterpret_cast<intptr_t>(w))); }

// The table index of a form's text window; -1 for none (a null window is
// none, though records without a native window hold 0).
int32_t indexof(void* w) { return w && jwm_table() ? jwm_indexbyhandle(handleword(w)) : -1; }

// fn on the edit object of window index held for the call; def without one.
template <typename T, typename F>
T withedit(int32_t index, T def, F fn) {
    if (index <= 0) return def;
    ProtectedLocal ed;
    protpush(&ed);
    editref_set(&ed.pocket, index);
    T r = isref(ed.pocket) ? fn(&ed.pocket) : def;
    protdrop(&ed);
    return r;
}

void* windowbyid(int32_t id) {
    if (jwm_table() && jwm_indexbyid(id) >= 0) {
        W h = jwm_handlebyid(id);
        if (h && h != -1) return reinterpret_cast<void*>(intptr_t(int32_t(h)));
    }
    return devwinsvc_standin.windowbyid(id);
}

int32_t idof(void* w) {
    int32_t i = indexof(w);
    return i >= 0 ? jwm_record(i)[JR_ID] : devwinsvc_standin.idof(w);
}

int32_t kindof(void* w) {
    int32_t i = indexof(w);
    return i >= 0 ? jwm_kind(i) : devwinsvc_standin.kindof(w);
}

// The form made for a table window: its text window becomes the record's
// native window (the opener sets it again from the handle it is given).
void bind(void* w, int32_t id, int32_t kind) {
    int32_t i = jwm_table() ? jwm_indexbyid(id) : -1;
    if (i <= 0 || jwm_kind(i) != kind) return devwinsvc_standin.bind(w, id, kind);
    jwm_record(i)[JR_HWND] = int32_t(handleword(w));
    withedit(i, 0, [&](W* ref) { return eo(ref)->window = handleword(w); });
}

// A text window gone: its record no longer names it, so that no later
// call reaches a window that does not exist.
void release(void* w) {
    int32_t i = indexof(w);
    if (i <= 0) return devwinsvc_standin.release(w);
    jwm_record(i)[JR_HWND] = 0;
    withedit(i, 0, [](W* ref) { return eo(ref)->window = 0; });
}

bool intable(void* w) { return indexof(w) >= 0 || devwinsvc_standin.intable(w); }

void activate(int32_t id) {
    if (jwm_table() && jwm_indexbyid(id) >= 0) jwm_activate(id);
    else devwinsvc_standin.activate(id);
}

// An editor's edit type; a tracer's rows are no object being edited.
uint32_t editkind(void* w) {
    int32_t i = indexof(w);
    if (i < 0) return devwinsvc_standin.editkind(w);
    if (jwm_kind(i) != JK_EDITOR) return 0;
    return withedit(i, 0u, [](W* ref) { return uint32_t(eo(ref)->edittype); });
}

void sized(void* w, int32_t columns, int32_t rows) {
    if (indexof(w) > 0) jwm_setsize(handleword(w), rows, columns);
}

bool changed(int32_t id) {
    int32_t i = jwm_table() ? jwm_indexbyid(id) : -1;
    if (i <= 0) return devwinsvc_standin.changed(id);
    return withedit(i, false, [](W* ref) { return eo(ref)->modified != 0; });
}

// A code given to the window as its key: run there as the current window,
// then the window current before is current again.
void docommand(void* w, int32_t code) {
    int32_t i = indexof(w);
    if (i < 0) return devwinsvc_standin.docommand(w, code);
    jwm_docommand(i, code);
}

}  // namespace

void devwinrec_install() {
    devwinsvc.windowbyid = windowbyid;
    devwinsvc.idof = idof;
    devwinsvc.kindof = kindof;
    devwinsvc.bind = bind;
    devwinsvc.release = release;
    devwinsvc.intable = intable;
    devwinsvc.activate = activate;
    devwinsvc.editkind = editkind;
    devwinsvc.sized = sized;
    devwinsvc.changed = changed;
    devwinsvc.docommand = docommand;
    devwinsvc.runcode = docommand;
}
