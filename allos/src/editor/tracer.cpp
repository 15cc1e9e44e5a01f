// Tracer windows for stack frames: opening, following, reusing, closing.
#include "editor/tracer.h"

#include <algorithm>

#include "editor/editcmd.h"
#include "editor/editcursor.h"
#include "editor/editmarks.h"
#include "editor/editopen.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "editor/tracecmd.h"
#include "memory/memory.h"
#include "session/config.h"
#include "session/sesskeys.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thrquery.h"


namespace {

W* below(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }
bool fnframe(W* f) {
    return pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS &&
           (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING);
}
bool dfnframe(W* f) { return hastag(f, TAG_DFN) && !(f[DF_FLAGS] & DFF_HIDDEN); }
// The end of a thread's frames.
bool threadend(W* f) { return pclass(f) == FC_BASE || hastag(f, TAG_THREADREC); }

}  // namespace

bool trace_single() {
    return devconfig.singletrace || (jwmsvc.remote && jwmsvc.remote());
}

namespace {

// The frame at depth k from the head (null past the thread's end): frames
// are found again by depth after anything that may move them.
W* frameat(W k) {
    W* f = sitop();
    for (; f && !threadend(f) && k > 0; k--) f = below(f);
    return f && !threadend(f) ? f : nullptr;
}

// The frames from the head that are to get a tracer, met in order: fn(f)
// for each; none is queued past the second suspension, past a frame that
// has a tracer already, or past the first in single-trace mode.
template <class F>
void walkqueue(bool single, F fn) {
    int suspensions = 0;
    for (W* f = sitop(); f && !threadend(f); f = below(f)) {
        if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_EVALINPUT) return;
        if (!fnframe(f) && !dfnframe(f)) continue;
        if (trace_suspended(f) && ++suspensions == 2) return;
        if (trace_id(f)) return;
        fn(f);
        if (single) return;
    }
}

// Load the function in the right-argument register into the edit object
// as a Function text, the edited name set to node (may be null).
void loadfunction(W* ref, W* node) {
    edit_release(&eo(ref)->name);
    if (node) eo(ref)->name = si_ref(A(node));
    jedit_settext(ref, NC_FN);
    EditObject* E = eo(ref);
    E->edittype = EDT_FUNCTION;
    E->widest = 0;
    E->changed = 1;
    jedit_stoppable(ref);
    jedit_redraw(ref, EDR_REBUILD);
}

// loadfunction of fn, the registers kept.
void reloadfn(W* ref, W fn, W* node) {
    // the registers survive the text being loaded: a tracer follows frames while the interpreter runs
    ProtectedLocal saved[3];
    edit_regsaside(saved);
    reg(REG_RIGHT).pocket = si_ref(fn);
    loadfunction(ref, node);
    edit_regsback(saved);
    prot_cutback(&saved[2]);
}

void invalidateid(int32_t id) {
    W h = jwm_handlebyid(id);
    if (h >= 0 && jwmsvc.invalidate) jwmsvc.invalidate(h);
}

int pushedfollow(int window, int flag) { return trace_follow(window, flag) ? 1 : 0; }
void repaint(int window) { invalidateid(window); }

int32_t kindop_activate(W* ref) { return trace_activate(ref); }
void kindop_leave(W* ref) { trace_leave(ref); }

// A tracer window through the editor's opening, showing the version fn of
// the function that the frame runs; the registers kept.
int32_t openwindow(W* fn, int32_t, W line, int32_t flags) {
    W* nm = si_fnname(P(*fn));
    if (!nm) return -1;
    ProtectedLocal saved[3];
    edit_regsaside(saved);
    reg(REG_RIGHT).pocket = si_ref(A(nm));
    reg(REG_RESULT).pocket = si_ref(*fn);
    int32_t id = jedit_open(JK_TRACER, line, 0, EDT_FUNCTION, nullptr, 0, uint32_t(flags), 0);
    edit_regsback(saved);
    prot_cutback(&saved[2]);
    return id ? id : -1;
}

void loadmarks(int32_t id) {
    if (int32_t index = jwm_indexbyid(id); index >= 0) editref_with(index, [](W* ref) { jedit_loadmarks(ref, JK_TRACER); });
}

void framemarks(int32_t id) {
    if (int32_t index = jwm_indexbyid(id); index >= 0) editref_with(index, [](W* ref) { jedit_tracemarks(ref); });
}

void caption(W* ref) {
    if (editopenhooks.title) editopenhooks.title(ref);
}

}  // namespace

TraceHooks tracehooks = {
    .open = openwindow,
    .loadmarks = loadmarks,
    .framemarks = framemarks,
    .setlinemarks = jedit_setlinemarks,
    .editname = jedit_edcursor,
    .command = nullptr,
    .caption = caption,
};

int32_t trace_id(W* f) { return si_framewindow(f); }

void trace_setid(W* f, int32_t id) {
    if (hastag(f, TAG_DFN)) f[DF_FLAGS] = (f[DF_FLAGS] & ~(W(0xFF) << 8)) | W(id & 0xFF) << 8;
    else f[FF_TRACER] = id;
}

W trace_fnof(W* f) { return hastag(f, TAG_DFN) ? A(f) : f[FF_FN]; }

W trace_lineof(W* f) {
    if (hastag(f, TAG_DFN)) return sihooks.frameline ? sihooks.frameline(f) : 0;
    return f[FF_LINE];
}

bool trace_suspended(W* f) {
    return fnframe(f) ? fsubkind(f) == FN_SUSPENDED : hastag(f, TAG_DFN) && (f[DF_FLAGS] & DFF_SUSPENDED);
}

W* trace_curframe() {
    for (W* f = sitop(); f && !threadend(f); f = below(f))
        if (fnframe(f) || dfnframe(f)) return f;
    return nullptr;
}

W* trace_frame(W* ref) {
    int32_t id = editref_id(ref);
    return id > 0 ? thr_findwin(id) : nullptr;
}

int32_t jade_opentrace(int32_t activate) {
    if (!jwm_table()) return 0;
    bool single = trace_single();
    W n = 0;
    walkqueue(single, [&n](W*) { n++; });
    // all or none: the table must take every window asked for
    if (n && jwm.count + n > JWM_MAXWINDOWS) jwm_windowlimit();
    // the queue: the frames, oldest first, held while windows open
    ProtectedLocal queue;
    protpush(&queue, n ? A(getarray(ET_NESTED, 1, UW(n))) : 0);
    if (n) {
        kindword(P(queue.pocket)) |= KW_KEEPTYPE;
        W* q = static_cast<W*>(pdata(P(queue.pocket)));
        W k = n;
        walkqueue(single, [&](W* f) { q[--k] = si_ref(A(f)); });
    }
    ProtectedLocal fn, node;
    protpush(&fn);
    protpush(&node);
    int32_t opened = 0;
    for (W i = 0; i < n && tracehooks.open; i++) {
        W* f = P(static_cast<W*>(pdata(P(queue.pocket)))[i]);
        fn.pocket = si_ref(trace_fnof(f));
        W* nm = si_fnname(P(fn.pocket));
        f = P(static_cast<W*>(pdata(P(queue.pocket)))[i]);
        node.pocket = nm ? si_ref(A(nm)) : 0;
        int32_t alternate = !nm || symget(nm) != fn.pocket;
        // the name's own editor claim is not the tracer's
        uint32_t claim = nm ? kindword(nm) & SYMK_WINDOW : 0;
        if (nm) kindword(nm) &= ~SYMK_WINDOW;
        int32_t id = tracehooks.open(&fn.pocket, alternate, trace_lineof(f), activate ? 0 : 8);
        if (isref(node.pocket)) kindword(P(node.pocket)) = (kindword(P(node.pocket)) & ~SYMK_WINDOW) | claim;
        si_drop(&fn.pocket);
        si_drop(&node.pocket);
        if (id < 0) continue;
        trace_setid(P(static_cast<W*>(pdata(P(queue.pocket)))[i]), id);
        opened++;
        if (tracehooks.framemarks) tracehooks.framemarks(id);
        invalidateid(id);
    }
    protdrop(&node);
    protdrop(&fn);
    protdrop(&queue);
    for (W k = 0; W* f = frameat(k); k++)
        if (trace_id(f)) trace_showline(f, trace_lineof(f));
    int32_t traced = jwm_curtraced();
    if (!opened && activate && traced > 0) jwm_activate(jwm_record(traced)[JR_ID]);
    if (traced && jwmsvc.debugrefresh) jwmsvc.debugrefresh();
    return opened > 0;
}

W* trace_follow(int32_t id, int32_t reuse) {
    // a tracer turned into an editor outlives its frame with its edits
    if (jwm_indexbyid(id) < 0 || jwm_kindbyid(id) != JK_TRACER) return nullptr;
    W* f = reuse && trace_single() ? trace_curframe() : nullptr;
    if (f && !trace_id(f)) {
        trace_setid(f, id);
        trace_reuse(id, 0);
        f = thr_findwin(id);
        trace_showline(f, trace_lineof(f));
        f = thr_findwin(id);
    } else {
        f = nullptr;
        jwm_closewindow(id, 1);
    }
    if (jwm.count <= 2 && jwmsvc.debugrefresh) jwmsvc.debugrefresh();
    return f;
}

int32_t trace_reuse(int32_t id, int32_t activate) {
    int32_t index = jwm_indexbyid(id);
    W* f = thr_findwin(id);
    if (index < 0 || !f) return -1;
    ProtectedLocal saved[3];
    edit_regsaside(saved);
    ProtectedLocal r;
    protpush(&r);
    editref_set(&r.pocket, index);
    reg(REG_RIGHT).pocket = si_ref(trace_fnof(f));
    loadfunction(&r.pocket, si_fnname(P(reg(REG_RIGHT).pocket)));
    W h = jwm_handlebyid(id);
    if (activate && jwmsvc.show) jwmsvc.show(h, 1);
    if (isref(eo(&r.pocket)->name) && tracehooks.caption) tracehooks.caption(&r.pocket);
    jedit_clearselection(&r.pocket, SELDROP_QUIET);
    if (tracehooks.loadmarks) tracehooks.loadmarks(id);
    if (jwmsvc.remote && jwmsvc.remote() && jwmsvc.remotesend) jwmsvc.remotesend("UpdateWindow", id, 1);
    edit_invalidate(&r.pocket);
    protdrop(&r);
    edit_regsback(saved);
    prot_cutback(&saved[2]);
    return id;
}

void trace_reloadtext(W* ref, int keeptop) {
    W* f = trace_curframe();
    if (!f) return;
    W top = eo(ref)->topline;
    W fn = trace_fnof(f);
    reloadfn(ref, fn, si_fnname(P(fn)));
    if (keeptop) eo(ref)->topline = std::min(top, std::max(eo(ref)->linecount - 1, W(0)));
}

int32_t trace_takeover(W* frame, int32_t flags) {
    for (W* f = below(frame); f && !threadend(f); f = below(f)) {
        int32_t id = trace_id(f);
        if (!id || jwm_indexbyid(id) < 0 || jwm_kindbyid(id) != JK_TRACER) continue;
        trace_setid(f, 0);
        trace_setid(frame, id);
        trace_reuse(id, 0);
        if (!(flags & 8)) jwm_activate(id);
        return id;
    }
    return 0;
}

namespace {

// A tracer asked for in single trace takes over the window of an older
// traced frame for the innermost frame, instead of a second window.
int32_t opentakeover(uint32_t flags) {
    W* f = trace_single() ? trace_curframe() : nullptr;
    return f ? trace_takeover(f, int32_t(flags)) : 0;
}

}  // namespace

void jedit_foreach(W fn) {
    for (int32_t i = 0; jwm_table() && i < jwm.count; i++) {
        if (jwm_record(i)[JR_KIND] != JK_TRACER) continue;
        ProtectedLocal r;
        protpush(&r);
        editref_set(&r.pocket, i);
        EditObject* E = eo(&r.pocket);
        if (isref(E->name) && symget(P(E->name)) == fn) {
            reloadfn(&r.pocket, fn, P(eo(&r.pocket)->name));
            E = eo(&r.pocket);
            if (E->topline > E->linecount - 1) E->topline = std::max(E->linecount - E->rows - 1, W(0));
            edit_invalidate(&r.pocket);
        }
        protdrop(&r);
    }
}

void trace_closeall() {
    for (W k = 0; W* f = frameat(k); k++) {
        if (k && trace_suspended(f)) break;
        int32_t id = trace_id(f);
        if (!id) continue;
        trace_setid(f, 0);
        if (jwm_indexbyid(id) >= 0) jwm_closewindow(id, 1);
    }
    if (jwmsvc.invalidate && jwm_table() && jwm.count) jwmsvc.invalidate(jwm_record(0)[JR_HWND]);
}

void tracer_init() {
    JwmKindOps& k = jwmkinds[JK_TRACER];
    k.canactivate = kindop_activate;
    k.command = trace_docommand;
    k.leave = kindop_leave;
    sihooks.tracefollow = pushedfollow;
    sihooks.tracerepaint = repaint;
    cleartsm_windows = jedit_clearallmarks;
    editopenhooks.takeover = opentakeover;
    // TC on the session's blank input line traces the suspended functions
    sesskeysvc.opentrace = [] { jade_opentrace(1); };
    // a call that a traced line stops in shows in its tracer
    sihooks.traceinto = [](W*) { jade_opentrace(1); };
}
