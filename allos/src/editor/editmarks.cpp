// Line marks and the location history of editors and tracers.
#include "editor/editmarks.h"

#include <algorithm>
#include <cstring>

#include "editor/editcursor.h"
#include "editor/jwm.h"
#include "editor/scriptmarks.h"
#include "editor/tracecmd.h"
#include "editor/tracer.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/thrquery.h"
#include "sysfns/qmarks.h"

namespace {

bool stopped(W* ref) { return trace_isstopped(ref) != 0; }

// The function the window's traced frame runs, held in *fn; false when the
// window traces no frame.
bool framefn(W* ref, ProtectedLocal* fn) {
    W* f = trace_frame(ref);
    protpush(fn, f ? si_ref(trace_fnof(f)) : 0);
    return f != nullptr;
}

W* older(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }

// The code the caller of a call was running, saved in the call's frame: a
// traditional function's word, a dfn's line pocket; null for other frames.
W* savedcode(W* f) {
    if (pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS) return &f[FF_CODE];
    if (hastag(f, TAG_DFN)) return &f[DF_LINEPOCKET];
    return nullptr;
}

// The newest frame of the chain (a thread's) that holds frame f, null when
// none does; *running tells that it is the chain being run.
W* chaintop(W* f, bool* running) {
    const W threads = thr_count() > 1 ? thr_count() : 1;
    for (W i = 0; i < threads; i++) {
        W* top = i == 0 ? sitop() : thr_topframe(i);
        for (W* g = top; g; g = older(g))
            if (g == f) {
                *running = i == 0;
                return top;
            }
    }
    return nullptr;
}

// The nearest newer call above frame f, null when there is none (*running
// then tells that f is the newest call of the chain being run).
W* callerframe(W* f, bool* running) {
    *running = false;
    W* caller = nullptr;
    for (W* g = chaintop(f, running); g && g != f; g = older(g))
        if (savedcode(g)) caller = g;
    return caller;
}

// The word that names the code frame f runs to what runs above it: the
// nearest newer call's saved code of its caller, or (f the newest call of
// the running chain) the line register; null when there is none.
W* callerslot(W* f) {
    bool running;
    W* g = callerframe(f, &running);
    return g ? savedcode(g) : running ? &reg(REG_LINE).pocket : nullptr;
}

// Frame f now runs code now in place of old, at the same places: the
// word that names old above it names the copy.  Nothing is allocated.
void retarget(W* f, W old, W now) {
    W* slot = callerslot(f);
    if (!slot || *slot != old) return;
    if (slot == &reg(REG_LINE).pocket) reg(REG_LINE).data = now + (reg(REG_LINE).data - old);
    *slot = si_ref(now);
    si_drop(&old);
}

// Traditional frame f runs function fn (a counted reference, taken over) in
// place of the one it ran, whose code is old, going on at the same places
// in fn's code (the same but for its marks).  Nothing is allocated.
void runsinstead(W* f, W fn, W old) {
    W was = f[FF_FN];
    f[FF_FN] = fn;
    si_drop(&was);
    if (W now = P(fn)[FP_CODE]; now != old) retarget(f, old, now);
}

// The function of traditional frame f (found again by the window id after
// each allocation) made its own, with its code: shared with its name or
// with other calls it is copied, so that what is set in it holds for this
// call alone.  The call's place in its code stays.
void privateframe(int32_t id) {
    W* f = thr_findwin(id);
    if (!f || hastag(f, TAG_DFN) || !isref(f[FF_FN]) || pkind(P(f[FF_FN])) != PK_FUNCTION) return;
    W* was = P(f[FF_FN]);
    if ((fnlock(was) & 1) || (pcount(was) < 2 && pcount(P(was[FP_CODE])) < 2)) return;
    ProtectedLocal fn, code, old;
    protpush(&old, si_ref(P(f[FF_FN])[FP_CODE]));
    // moved out, neither the frame nor the function holds what is being copied
    protpush(&fn, f[FF_FN]);
    f[FF_FN] = 0;
    pocketunshare(&fn.pocket);
    protpush(&code, P(fn.pocket)[FP_CODE]);
    P(fn.pocket)[FP_CODE] = 0;
    pocketunshare(&code.pocket);
    P(fn.pocket)[FP_CODE] = code.pocket;
    code.pocket = 0;
    runsinstead(thr_findwin(id), fn.pocket, old.pocket);
    fn.pocket = 0;
    protdrop(&code);
    protdrop(&fn);
    protdrop(&old);
}

// ---- a dfn's call: its frame and the dfns nested in it run one copy of its lines

bool linedframe(W* f) { return f && hastag(f, TAG_DFN) && isref(f[DF_CODE]) && pkind(P(f[DF_CODE])) == PK_DATA; }

// The call whose lines dfn frame f runs: the nearest older frame of its body
// at a lesser depth, outward to the outermost (f itself when it is not
// nested).  Session lines above a suspension end the search.
W* enclosingcall(W* f) {
    W* e = f;
    for (W* g = older(f); g && e[DF_DEPTH] > 0 && !trace_suspended(g); g = older(g))
        if (hastag(g, TAG_DFN) && g[DF_CODE] == e[DF_CODE] && g[DF_DEPTH] < e[DF_DEPTH]) e = g;
    return e;
}

// Whether dfn frame g runs the lines of call e: e itself, or nested in it.
bool ofcall(W* g, W* e) {
    return hastag(g, TAG_DFN) && g[DF_CODE] == e[DF_CODE] && (g == e || g[DF_DEPTH] > e[DF_DEPTH]);
}

// The newest frame of call e: the newest dfn nested in it above it with no
// other call of the same lines between (each of those has its own), or e.
W* newestofcall(W* e) {
    bool running;
    W* newest = nullptr;
    for (W* g = chaintop(e, &running); g && g != e; g = older(g)) {
        if (!hastag(g, TAG_DFN) || g[DF_CODE] != e[DF_CODE]) continue;
        if (g[DF_DEPTH] <= e[DF_DEPTH]) newest = nullptr;
        else if (!newest) newest = g;
    }
    return newest ? newest : e;
}

// fn(g) for every frame g of call e from its newest frame n, e last.
template <class F>
void eachofcall(W* n, W* e, F fn) {
    for (W* g = n; g; g = older(g)) {
        if (ofcall(g, e)) fn(g);
        if (g == e) return;
    }
}

// The lines of the call that dfn frame id (found again after each
// allocation) runs made that call's own: shared with the dfn its name holds
// or with other calls they are copied, and its frames, the dfns nested in
// it and the word that names them above it go on at the same places in the
// copy.
void privatedfn(int32_t id) {
    W* f = thr_findwin(id);
    if (!linedframe(f)) return;
    W* e = enclosingcall(f);
    W* n = newestofcall(e);
    W held = 0;
    eachofcall(n, e, [&held](W*) { held++; });
    if (W* slot = callerslot(n)) held += *slot == e[DF_CODE];
    if (pcount(P(e[DF_CODE])) <= UW(held)) return;
    ProtectedLocal old, code;
    protpush(&old, si_ref(e[DF_CODE]));
    protpush(&code, si_ref(e[DF_CODE]));
    pocketunshare(&code.pocket);
    e = enclosingcall(thr_findwin(id));
    n = newestofcall(e);
    eachofcall(n, e, [&code](W* g) {
        W was = g[DF_CODE];
        g[DF_CODE] = si_ref(code.pocket);
        si_drop(&was);
    });
    bool running;
    W* g = callerframe(n, &running);
    if (g && hastag(g, TAG_DFN) && g[DF_CODE] == old.pocket && !isref(g[DF_LINEPOCKET])) {
        // another call of the same lines runs on in the line register it
        // shares with n: leaving, it gives n back the copy, and its names
        g[DF_LINEPOCKET] = si_ref(code.pocket);
        g[DF_LINENAMES] = si_ref(g[DF_SYMVEC]);
    } else {
        retarget(n, old.pocket, code.pocket);
    }
    protdrop(&code);
    protdrop(&old);
}

// Every frame of the call that dfn frame id runs in stops where its lines say.
void callstops(int32_t id) {
    W* f = thr_findwin(id);
    if (!linedframe(f)) return;
    W* e = enclosingcall(f);
    const bool stops = kindword(P(e[DF_CODE])) & CPK_STOPS;
    eachofcall(newestofcall(e), e, [stops](W* g) {
        g[DF_FLAGS] = stops ? g[DF_FLAGS] | DFF_STOPS : g[DF_FLAGS] & ~DFF_STOPS;
    });
}

// The traced frame's copy of the marks: a traditional function's frame
// runs a function of its own from the first mark on, whose marks hold for
// that call from its next line; a dfn's call runs lines of its own, which
// the dfns nested in it share.
void framemark(W* ref, W line, W marks) {
    const int32_t id = editref_id(ref);
    if (id > 0) {
        privateframe(id);
        privatedfn(id);
    }
    ProtectedLocal fn;
    if (framefn(ref, &fn)) lineflags_setline(&fn.pocket, line, marks);
    protdrop(&fn);
    if (id > 0) callstops(id);
}

W* framemarks(W* ref) {
    ProtectedLocal fn;
    W* v = framefn(ref, &fn) ? lineflags_get(&fn.pocket) : nullptr;
    protdrop(&fn);
    return v;
}

// The marks of an edited name that is a function: the name's node, held
// in a protected local by the caller.
bool fnnode(W* ref) { return isref(eo(ref)->name) && edit_kind(ref) != JK_SESSION; }

// Copy n int32 marks from v into the lines from first on.
void copyin(W* ref, const int32_t* v, W first, W n) {
    n = std::min(n, eo(ref)->linecount - first);
    for (W i = 0; i < n; i++) jedit_putmarks(ref, first + i, v[i]);
}

}   // namespace

void jedit_putmarks(W* ref, W line, W marks) {
    EditLine* l = eline(ref, line);
    l->flags = (l->flags & ~W(LF_MARKS)) | (marks & LF_MARKS);
}

EditMarkService editmarksvc = {
    .stopped = stopped,
    .framemark = framemark,
    .framemarks = framemarks,
};

void jedit_stoppable(W* ref) {
    for (W i = 0; i < eo(ref)->linecount; i++) eline(ref, i)->flags |= EL_STOPPABLE;
}

void jedit_openmarks(W* ref, int32_t kind) {
    if (eo(ref)->edittype != EDT_FUNCTION) return;
    jedit_stoppable(ref);
    jedit_loadmarks(ref, kind);
}

namespace {

// The marks of a tracer whose frame is stopped in it are written into the
// function its name holds; the frame, when it ran that function, runs on
// in the one the marks went into (the name's is copied before it changes
// when the frame shares it), so that it stops where they say.
void storestopped(W* ref) {
    const int32_t id = editref_id(ref);
    W* f = id > 0 && isref(eo(ref)->name) ? thr_findwin(id) : nullptr;
    const bool traditional = f && !hastag(f, TAG_DFN) && pclass(f) == FC_FUNCTION;
    ProtectedLocal was;
    protpush(&was, traditional && symget(P(eo(ref)->name)) == f[FF_FN] ? si_ref(f[FF_FN]) : 0);
    jedit_storemarks(ref, 0, eo(ref)->linecount - 1);
    if (isref(was.pocket)) {
        f = thr_findwin(id);
        const W now = symget(P(eo(ref)->name));
        if (f && f[FF_FN] == was.pocket && now != was.pocket && isref(now) && pkind(P(now)) == PK_FUNCTION)
            runsinstead(f, si_ref(now), P(was.pocket)[FP_CODE]);
    }
    protdrop(&was);
}

}   // namespace

void jedit_setlinemarks(W* ref, W line, W marks) {
    const int kind = edit_kind(ref);
    if (kind == JK_SESSION || line < 0 || line >= eo(ref)->linecount) return;
    jedit_putmarks(ref, line, marks);
    if (kind == JK_TRACER) {
        if (editmarksvc.stopped && editmarksvc.stopped(ref)) {
            if (eo(ref)->edittype & EDT_SCRIPTS) jedit_scriptmark(ref, line);
            else storestopped(ref);
        }
        else if (editmarksvc.framemark) editmarksvc.framemark(ref, line - eo(ref)->memberfirst, marks & LF_MARKS);
    }
    jedit_markschanged(ref, 1);
}

void jedit_storemarks(W* ref, W first, W last) {
    if (!fnnode(ref)) return;
    last = std::min(last, eo(ref)->linecount - 1);
    const W n = std::max(W(0), last - first + 1);
    ProtectedLocal node, marks;
    protpush(&node, si_ref(eo(ref)->name));
    protpush(&marks, A(getarray(ET_INT32, 1, UW(n))));
    int32_t* d = static_cast<int32_t*>(pdata(P(marks.pocket)));
    for (W i = 0; i < n; i++) d[i] = int32_t(eline(ref, first + i)->flags & LF_MARKS);
    fnflags_set(&node.pocket, &marks.pocket, 0);
    protdrop(&marks);
    protdrop(&node);
    jedit_markschanged(ref, 0);
}

void jedit_applymarks(W* ref, W first, W end) {
    if (!fnnode(ref)) return;
    ProtectedLocal node;
    protpush(&node, si_ref(eo(ref)->name));
    jedit_applyfnmarks(ref, &node.pocket, first, end);
    protdrop(&node);
}

void jedit_applyfnmarks(W* ref, W* node, W first, W end) {
    ProtectedLocal marks;
    protpush(&marks);
    if (W* v = fnflags_get(node)) {
        marks.pocket = A(v);
        copyin(ref, static_cast<const int32_t*>(pdata(v)), first, std::min(W(pocketcount(v)), end - first));
    }
    protdrop(&marks);
}

void jedit_tracemarks(W* ref) {
    if (!editmarksvc.framemarks) return;
    ProtectedLocal marks;
    protpush(&marks);
    if (W* v = editmarksvc.framemarks(ref)) {
        marks.pocket = A(v);
        copyin(ref, static_cast<const int32_t*>(pdata(v)), eo(ref)->memberfirst, W(pocketcount(v)));
    }
    protdrop(&marks);
}

void jedit_loadmarks(W* ref, int32_t kind) {
    if (eo(ref)->edittype == EDT_FUNCTION) jedit_applymarks(ref, 0, eo(ref)->linecount);
    else if (eo(ref)->edittype & EDT_SCRIPTS) jedit_loadscriptmarks(ref);
    if (kind == JK_TRACER) jedit_tracemarks(ref);
}

// ---- the location history ---------------------------------------------------------------

void jedit_pushlocation(W* ref) {
    W* r = getspace(LOCATION_WORDS);
    std::memset(r + 1, 0, (LOCATION_WORDS - 1) * sizeof(W));
    pcount(r) = 1;
    kindword(r) = KW_LOCATION;
    const EditObject* E = eo(ref);
    r[LOC_ID] = isref(*ref) ? editref_id(ref) : -1;
    r[LOC_LINE] = E->curline;
    r[LOC_COL] = E->curcol;
    r[LOC_NEXT] = locations();
    locations() = A(r);
}

void jedit_droplocation() {
    W top = locations();
    if (!isref(top)) return;
    locations() = P(top)[LOC_NEXT];
    P(top)[LOC_NEXT] = 0;
    edit_release(&top);
}

namespace {

// Remove the records that drop accepts from the chain and move the line of
// the others of window id by shift from line from on.
template <typename Drop>
void walkhistory(int32_t id, Drop drop, W from, W shift) {
    for (W* at = &locations(); isref(*at);) {
        W* r = P(*at);
        if (r[LOC_ID] == id && drop(r[LOC_LINE])) {
            W gone = *at;
            *at = r[LOC_NEXT];
            r[LOC_NEXT] = 0;
            edit_release(&gone);
            continue;
        }
        if (r[LOC_ID] == id && r[LOC_LINE] >= from) r[LOC_LINE] += shift;
        at = &r[LOC_NEXT];
    }
}

}   // namespace

void jedit_historylines(W* ref, W line, W n) {
    const int32_t id = editref_id(ref);
    if (id < 0 || !n) return;
    // an insertion drops the records on its line, a deletion those on the lines that went
    const W end = n > 0 ? line + 1 : line - n;
    walkhistory(id, [line, end](W l) { return l >= line && l < end; }, line, n);
}

void jedit_forgetlocations(int32_t id) {
    walkhistory(id, [](W) { return true; }, 0, 0);
}

void jwm_poplocation() {
    if (!isref(locations())) return;
    W* r = P(locations());
    const int32_t id = int32_t(r[LOC_ID]);
    const W line = r[LOC_LINE], col = r[LOC_COL];
    jedit_droplocation();
    const int32_t index = id >= 0 ? jwm_indexbyid(id) : -1;
    if (index < 0) return;
    jwm_activate(id);
    ProtectedLocal ed;
    protpush(&ed);
    editref_set(&ed.pocket, index);
    if (isref(ed.pocket)) {
        W* ref = &ed.pocket;
        jedit_setcursor(ref, std::max(W(0), std::min(line, eo(ref)->linecount - 1)), col);
        jedit_showcursor(ref, 0);
    }
    protdrop(&ed);
}
