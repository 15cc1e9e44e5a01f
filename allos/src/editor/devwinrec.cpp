// The development forms' records answered from the window table.
#include "editor/devwinrec.h"

#include "appshell/devwin.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "memory/memory.h"

namespace {

void* windowbyid(int32_t id) {
    if (jwm_table() && jwm_indexbyid(id) >= 0) {
        W h = jwm_handlebyid(id);
        if (h && h != -1) return jwm_window(h);
    }
    return devwinsvc_standin.windowbyid(id);
}

int32_t idof(void* w) {
    int32_t i = jwm_indexofwindow(w);
    return i >= 0 ? jwm_record(i)[JR_ID] : devwinsvc_standin.idof(w);
}

int32_t kindof(void* w) {
    int32_t i = jwm_indexofwindow(w);
    return i >= 0 ? jwm_kind(i) : devwinsvc_standin.kindof(w);
}

// The form made for a table window: its text window becomes the record's
// native window (the opener sets it again from the handle it is given).
void bind(void* w, int32_t id, int32_t kind) {
    int32_t i = jwm_table() ? jwm_indexbyid(id) : -1;
    if (i <= 0 || jwm_kind(i) != kind) return devwinsvc_standin.bind(w, id, kind);
    jwm_record(i)[JR_HWND] = int32_t(jwm_handleword(w));
    editref_with(i, [&](W* ref) { eo(ref)->window = jwm_handleword(w); });
}

// A text window gone: its record no longer names it, so that no later
// call reaches a window that does not exist.
void release(void* w) {
    int32_t i = jwm_indexofwindow(w);
    if (i <= 0) return devwinsvc_standin.release(w);
    jwm_record(i)[JR_HWND] = 0;
    editref_with(i, [](W* ref) { eo(ref)->window = 0; });
}

bool intable(void* w) { return jwm_indexofwindow(w) >= 0 || devwinsvc_standin.intable(w); }

void activate(int32_t id) {
    // leaving the current window stores its line back, which allocates
    if (jwm_table() && jwm_indexbyid(id) >= 0) jwm_sheltered([&] { jwm_activate(id); });
    else devwinsvc_standin.activate(id);
}

// An editor's edit type; a tracer's rows are no object being edited.
uint32_t editkind(void* w) {
    int32_t i = jwm_indexofwindow(w);
    if (i < 0) return devwinsvc_standin.editkind(w);
    if (jwm_kind(i) != JK_EDITOR) return 0;
    return editref_with(i, [](W* ref) { return uint32_t(eo(ref)->edittype); }, 0u);
}

// A minimised form has no rows or columns: the editor keeps its size.
void sized(void* w, int32_t columns, int32_t rows) {
    if (columns <= 0 || rows <= 0 || jwm_indexofwindow(w) <= 0) return;
    jwm_sheltered([&] { jwm_setsize(jwm_handleword(w), rows, columns); });
}

bool changed(int32_t id) {
    int32_t i = jwm_table() ? jwm_indexbyid(id) : -1;
    if (i <= 0) return devwinsvc_standin.changed(id);
    return editref_with(i, [](W* ref) { return eo(ref)->modified != 0; }, false);
}

// A code given to the window as its key: run there as the current window,
// then the window current before is current again.
void docommand(void* w, int32_t code) {
    int32_t i = jwm_indexofwindow(w);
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
