// The development-window table: records, ring, current window and closing.
#include "editor/jwm.h"

#include <algorithm>
#include <cstring>

#include "appshell/msgbox.h"
#include "editor/editmarks.h"
#include "editor/editactivate.h"
#include "editor/editobj.h"
#include "editor/jwmkeys.h"
#include "editor/gutter.h"
#include "editor/editcmd.h"
#include "editor/namerec.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "session/sesstext.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/settings.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thrquery.h"

JwmState jwm = jwm_startstate(false);
// The editor kind's commands go to the dispatcher; the other kinds' operations
// are set by their owners.
JwmKindOps jwmkinds[3] = {{jwm_sessionactivate, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                           {nullptr, nullptr, nullptr, nullptr, jedit_objectatcursor, nullptr, nullptr},
                           {jedit_canactivate, jedit_docommand, nullptr, nullptr, jedit_objectatcursor, nullptr, nullptr}};
// The entries the editor's own parts answer; the window side fills the rest.
JwmWindowService jwmsvc = [] {
    JwmWindowService s{};
    s.edwaiting = [](W* ref) { return int32_t(eo(ref)->edwait != 0); };
    s.removedhistory = jedit_forgetlocations;
    return s;
}();

namespace {

[[noreturn]] void badwindow(int32_t v) { syserror(91, "code: %d", v); }

W* refgroup(W* t, int32_t index) { return static_cast<W*>(pdata(P(t[JT_REFS]))) + JWM_GROUP * index; }
int32_t* records(W* t) { return static_cast<int32_t*>(pdata(P(t[JT_RECORDS]))); }

// Fresh vectors of n windows: the references zeroed by getarray, the records here.
W* refvec(int32_t n) {
    W* v = getarray(ET_NESTED, 1, UW(JWM_GROUP) * UW(n));
    kindword(v) |= KW_KEEPTYPE;
    return v;
}
W* recvec(int32_t n) {
    W* v = getarray(ET_INT32, 1, UW(JWM_RECWORDS) * UW(n));
    kindword(v) |= KW_KEEPTYPE;
    std::memset(pdata(v), 0, sizeof(int32_t) * JWM_RECWORDS * size_t(n));
    return v;
}

int32_t field(int32_t index, int f) { return jwm_record(index)[f]; }

// Both vectors rebuilt for want windows.  The window at old index i lands
// at place(i); the group at drop (-1 none) stays in the old vector and is
// released with it.  The moved references keep their counts.
void rebuild(int32_t want, int32_t (*place)(int32_t), int32_t drop) {
    ProtectedLocal k[2];
    protpush(&k[0], A(refvec(want)));
    protpush(&k[1], A(recvec(want)));
    W* t = jwm_table();
    W* oldrefs = refgroup(t, 0);
    int32_t* oldrecs = records(t);
    W* refs = static_cast<W*>(pdata(P(k[0].pocket)));
    int32_t* recs = static_cast<int32_t*>(pdata(P(k[1].pocket)));
    int32_t had = int32_t(pocketcount(P(t[JT_RECORDS])) / JWM_RECWORDS);
    for (int32_t i = 0; i < had; i++) {
        if (i == drop) continue;
        int32_t j = place(i);
        std::memcpy(refs + JWM_GROUP * j, oldrefs + JWM_GROUP * i, sizeof(W) * JWM_GROUP);
        std::memset(oldrefs + JWM_GROUP * i, 0, sizeof(W) * JWM_GROUP);
        std::memcpy(recs + JWM_RECWORDS * j, oldrecs + JWM_RECWORDS * i, sizeof(int32_t) * JWM_RECWORDS);
    }
    _relpref(&t[JT_REFS]);
    _relpref(&t[JT_RECORDS]);
    t[JT_RECORDS] = k[1].pocket;
    t[JT_REFS] = k[0].pocket;
    k[1].pocket = k[0].pocket = 0;
    prothead = k[0].next;
}

// Window 0 stays, the others move up one: index 1 is the new window's.
int32_t grownplace(int32_t i) { return i ? i + 1 : 0; }
int32_t droppedplace(int32_t i);
int32_t dropping;
int32_t droppedplace(int32_t i) { return i > dropping ? i - 1 : i; }

// Index 1 of the grown table (0 for the first window).
int32_t jwm_growtable() {
    rebuild(jwm.count + 1, grownplace, -1);
    return jwm.count ? 1 : 0;
}

void jwm_droprecord(int32_t index) {
    dropping = index;
    rebuild(jwm.count, droppedplace, index);
}

// The operation of a window's kind, called with a counted reference to its
// edit object kept in a protected local for the call.
template <class F>
W withref(int32_t index, F f) {
    JwmKindOps& k = jwmkinds[jwm_kind(index)];
    ProtectedLocal r;
    W x = f(editref_hold(&r, index), k);
    protdrop(&r);
    return x;
}

W hwndof(int32_t index) { return field(index, JR_HWND); }
void invalidate(int32_t index) {
    if (jwmsvc.invalidate && index >= 0) jwmsvc.invalidate(hwndof(index));
}
int32_t query(W hwnd, int32_t what) { return jwmsvc.query ? jwmsvc.query(hwnd, what) : 0; }
bool remote() { return jwmsvc.remote && jwmsvc.remote(); }

// Show and activate window index, which becomes current.
void showwindow(int32_t index) {
    if (jwmsvc.show) jwmsvc.show(hwndof(index), 2);
    jwm.current = index;
}

// Bindings of windows to names, frames and localised names, as the heap
// holds them.  id -1 matches every window.
constexpr int BIND_NAME = 1, BIND_FRAME = 2;
bool matches(W w, int32_t id) { return w && (id < 0 || w == id); }

// The window a localisation entry's saved state names.
int32_t localwindow(W* e) { return int32_t((e[LE_STATE] & LS_WINDOW) >> 4); }

// Every binding met in the heap: fn(id, what) with what BIND_NAME or
// BIND_FRAME; clear set: bindings to id are cleared instead.  Allocates
// nothing.
template <class F>
void walkbindings(int32_t clear, int32_t flags, F fn) {
    for (W* b = heapstart; b && *b; b += pwords(b)) {
        if (*b >= 0) continue;
        uint32_t k = pkind(b);
        if (k == PK_SYMBOL && (flags & 4)) {
            int32_t w = int32_t((kindword(b) & SYMK_WINDOW) >> 16);
            if (clear && matches(w, clear < 0 ? -1 : clear)) kindword(b) &= ~SYMK_WINDOW;
            else if (!clear && w && isref(symget(b))) fn(w, BIND_NAME);
        } else if (k == PK_FRAME && pclass(b) == FC_LOCALS && (flags & 4)) {
            for (W i = 0; i < b[LF_COUNT]; i++) {
                W* e = lentry(b, i);
                int32_t w = localwindow(e);
                if (clear && matches(w, clear < 0 ? -1 : clear)) e[LE_STATE] &= ~LS_WINDOW;
                else if (!clear && w) fn(w, BIND_NAME);
            }
        } else if (k == PK_FRAME && (flags & 2)) {
            int32_t w = si_framewindow(b);
            if (!w) continue;
            if (!clear) fn(w, BIND_FRAME);
            else if (matches(w, clear < 0 ? -1 : clear)) {
                if (hastag(b, TAG_DFN)) b[DF_FLAGS] &= ~(W(0xFF) << 8);
                else b[FF_TRACER] = 0;
            }
        }
    }
}

int32_t acceptall(W, int32_t) { return 1; }

int32_t traced(bool outer) {
    int32_t found = 0;
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (int32_t w = si_framewindow(f)) {
            found = w;
            if (!outer) break;
        }
    }
    if (!found) return 0;
    int32_t i = jwm_indexbyid(found);
    return i < 0 ? -1 : i;
}

// The windows' numbers go with the table they describe.
void forget() {
    jwm.count = jwm.tracers = jwm.previous = 0;
    jwm.current = -1;
}

// The workspace goes (clear, load): the table goes with it; the session
// window, which outlives it, registers again.
int jwmevent(int code) {
    if (code != EV_FRESHWS && code != EV_LOAD3) return 0;
    // a loaded image may bring the table of the process that saved it
    if (code == EV_LOAD3 && isref(stateentry(JWM_ENTRY))) _relpref(&stateentry(JWM_ENTRY));
    stateentry(JWM_ENTRY) = 0;
    forget();
    if (jwm.sessionhwnd) jwm_session(jwm.sessionhwnd);
    return 0;
}

}  // namespace

// ---- the table --------------------------------------------------------------------------

W* jwm_table() {
    W v = stateentry(JWM_ENTRY);
    return isref(v) ? P(v) : nullptr;
}

int32_t* jwm_record(int32_t index) { return records(jwm_table()) + JWM_RECWORDS * index; }

void jwm_newtable() {
    ProtectedLocal t;
    protpush(&t, A(si_newframe(0, JT_WORDS - 5, JT_MARKOWNER - JT_REFS)));
    W r = A(refvec(0));
    P(t.pocket)[JT_REFS] = r;
    r = A(recvec(0));
    P(t.pocket)[JT_RECORDS] = r;
    P(t.pocket)[JT_MARKOWNER] = JWM_NOMARK;
    P(t.pocket)[JT_MODE] = setting_int(u"WrapSearch", 0) ? JSM_WRAP : 0;
    if (isref(stateentry(JWM_ENTRY))) _relpref(&stateentry(JWM_ENTRY));
    stateentry(JWM_ENTRY) = t.pocket;
    t.pocket = 0;
    prothead = t.next;
    forget();
}

void jwm_release() {
    for (int e = JWM_ENTRY; e <= JWM_LASTENTRY; e++)
        if (isref(stateentry(e))) _relpref(&stateentry(e));
        else stateentry(e) = 0;
    forget();
}

// ---- lookups ------------------------------------------------------------------------------------

int32_t jwm_kind(int32_t index) {
    if (index < 0 || index >= jwm.count || !jwm_table()) badwindow(index);
    int32_t k = field(index, JR_KIND);
    if (k < 0 || k > 2) badwindow(index);
    return k;
}

int32_t jwm_indexbyid(int32_t id) {
    if (!jwm_table()) return -1;
    for (int32_t i = 0; i < jwm.count; i++)
        if (field(i, JR_ID) == id) return i;
    return -1;
}

int32_t jwm_kindbyid(int32_t id) {
    int32_t i = jwm_indexbyid(id);
    if (i < 0) badwindow(id);
    return jwm_kind(i);
}

W jwm_handlebyid(int32_t id) {
    int32_t i = jwm_indexbyid(id);
    return i < 0 ? -1 : hwndof(i);
}

int32_t jwm_idbyhandle(W hwnd) {
    if (!jwm_table()) return -1;
    for (int32_t i = 0; i < jwm.count; i++)
        if (hwndof(i) == hwnd) return field(i, JR_ID);
    return -1;
}

int32_t jwm_indexbyhandle(W hwnd) {
    int32_t id = jwm_idbyhandle(hwnd);
    return id < 0 ? -1 : jwm_indexbyid(id);
}

int32_t jwm_countkind(int32_t kind) {
    int32_t n = 0;
    for (int32_t i = 0; jwm_table() && i < jwm.count; i++) n += field(i, JR_KIND) == kind;
    return n;
}

int32_t jwm_before(int32_t index) {
    for (int32_t i = 0; i < jwm.count; i++)
        if (field(i, JR_NEXT) == index) return i;
    badwindow(index);
}

int32_t jwm_lasteditor() {
    int32_t last = 0;
    if (!jwm_table() || !jwm.count) return 0;
    for (int32_t i = field(0, JR_NEXT); i != 0; i = field(i, JR_NEXT))
        if (field(i, JR_KIND) == JK_EDITOR) last = i;
    return last;
}

int32_t jwm_curtraced() { return traced(false); }
int32_t jwm_outertraced() { return traced(true); }

int32_t jwm_istrace(int32_t id) {
    int32_t k = jwm_kindbyid(id);
    if (k == JK_TRACER) return 1;
    return k == JK_EDITOR && thr_findwin(id) ? 1 : 0;
}

int32_t jwm_above(W hwnd1, W hwnd2) {
    int32_t i2 = jwm_indexbyhandle(hwnd2);
    if (i2 < 0) return 1;
    int32_t i1 = jwm_indexbyhandle(hwnd1);
    if (i1 < 0 || field(i2, JR_KIND) == JK_SESSION) return 0;
    int32_t k1 = field(i1, JR_KIND);
    if (k1 == JK_EDITOR && field(i2, JR_KIND) == JK_EDITOR && i1 != i2) return 1;
    return k1 != JK_SESSION && i2 < i1;
}

// ---- edit references ------------------------------------------------------------------------

void editref_set(W* ref, int32_t index) {
    if (isref(*ref)) _relpref(ref);
    *ref = 0;
    if (index < 0) return;
    W v = refgroup(jwm_table(), index)[0];
    if (isref(v)) pcount(P(v))++;
    *ref = v;
}

W* editref_hold(ProtectedLocal* r, int32_t index) {
    protpush(r);
    editref_set(&r->pocket, index);
    return &r->pocket;
}

int32_t editref_id(const W* ref) {
    if (!isref(*ref) || !jwm_table()) return -1;
    for (int32_t i = 0; i < jwm.count; i++)
        if (refgroup(jwm_table(), i)[0] == *ref) return field(i, JR_ID);
    return -1;
}

int edit_kind(W* ref) {
    int32_t id = editref_id(ref);
    return id < 0 ? JK_EDITOR : jwm_kindbyid(id);
}

// ---- creation, removal, iteration -------------------------------------------------------------

void jedit_beep() {
    if (jwmsvc.beep) jwmsvc.beep();
}

void jedit_box(const char32_t* text) {
    size_t n = 0;
    while (n < 80 && text[n]) n++;
    if (jwmsvc.box) jwmsvc.box(text, n);
    else msgbox_utf32(text, n);
}

void jwm_windowlimit() {
    jedit_box(U"WINDOW LIMIT");
    clearregs();
    si_cutsusp();
    abort_toplevel(-1);
}

int32_t jwm_newwindow(int32_t kind, int32_t orgrow, int32_t orgcol, int32_t caretrow, int32_t caretcol,
                      int32_t border, W hwnd, W ref) {
    if (jwm.count >= JWM_MAXWINDOWS) jwm_windowlimit();
    // a handle the record cannot hold is refused before the table changes
    if (hwnd < 0 || hwnd > 0x7FFFFFFF) aplerror(ERR_LIMIT, 0, 0, "jwm", 2084);
    if (kind < 0 || kind > 2) badwindow(kind);
    int32_t id = 0;
    while (jwm_indexbyid(id) >= 0) id++;
    // the reference is counted and kept in a protected local while the vectors grow
    ProtectedLocal keep;
    protpush(&keep, ref);
    if (isref(ref)) pcount(P(ref))++;
    int32_t index = jwm_growtable();
    jwm.count++;
    if (jwm.current > 0) jwm.current++;
    // the previous window moved with the others
    if (jwm.previous > 0) jwm.previous++;
    W* g = refgroup(jwm_table(), index);
    g[0] = keep.pocket;
    keep.pocket = 0;
    prothead = keep.next;
    int32_t* r = jwm_record(index);
    if (jwm.count > 1) {
        for (int32_t i = 0; i < jwm.count; i++)
            if (i != index && jwm_record(i)[JR_NEXT] > 0) jwm_record(i)[JR_NEXT]++;
        for (int32_t i = 0; i < jwm.count; i++)
            if (i != index && jwm_record(i)[JR_NEXT] == 0) {
                jwm_record(i)[JR_NEXT] = index;
                break;
            }
    }
    int32_t fill[JWM_RECWORDS] = {kind, id, int32_t(hwnd), orgrow, orgcol, caretrow, caretcol, border, 0};
    std::memcpy(r, fill, sizeof fill);
    if (kind == JK_TRACER) jwm.tracers++;
    if (kind == JK_SESSION) jwm.sessionhwnd = hwnd;
    return id;
}

void jwm_removewindow(int32_t index, int32_t notify) {
    if (index < 0) return;
    int32_t kind = jwm_kind(index);
    int32_t id = field(index, JR_ID);
    if (W* t = jwm_table(); int32_t(t[JT_MARKOWNER]) == id) jwm_dropmark(1);
    if (jwmsvc.removedhistory) jwmsvc.removedhistory(id);
    if (kind == JK_TRACER) jwm.tracers--;
    int32_t pred = jwm.current >= 0 ? jwm_before(jwm.current) : -1;
    if (!remote()) {
        W h = hwndof(index);
        if (jwmsvc.destroy) jwmsvc.destroy(kind, h);
        jwm_record(index)[JR_HWND] = 0;
        // the edit object may outlive its window (a reference held elsewhere)
        if (W e = refgroup(jwm_table(), index)[0]; editobj_is(e)) eo(&e)->window = 0;
        if (kind == JK_SESSION) jwm.sessionhwnd = 0;
    } else if (notify && jwmsvc.remotesend) {
        jwmsvc.remotesend("CloseWindow", id, 0);
    }
    jwm_record(jwm_before(index))[JR_NEXT] = field(index, JR_NEXT);
    jwm.count--;
    jwm_droprecord(index);
    for (int32_t i = 0; i < jwm.count; i++)
        if (jwm_record(i)[JR_NEXT] > index) jwm_record(i)[JR_NEXT]--;
    if (!jwm.count) jwm.current = -1;
    else if (jwm.current == index) jwm.current = pred > index ? pred - 1 : pred;
    else if (jwm.current > index) jwm.current--;
    if (jwm.previous == index) jwm.previous = 0;
    else if (jwm.previous > index) jwm.previous--;
}

void jwm_removeedit(const W* ref) {
    jwm_leave();
    int32_t id = editref_id(ref);
    if (id >= 0) jwm_removewindow(jwm_indexbyid(id), 1);
}

void jwm_closewindow(int32_t id, int32_t notify) {
    int32_t index = jwm_indexbyid(id);
    if (index < 0) badwindow(id);
    int32_t kind = jwm_kind(index);
    jwm_removewindow(index, notify);
    if (kind != JK_TRACER) return;
    if (int32_t t = jwm_curtraced(); t > 0) invalidate(t);
    if (jwmsvc.debugrefresh) jwmsvc.debugrefresh();
}

W jwm_foreach(JwmEachFn fn, void* data) {
    if (!jwm_table() || !jwm.count) return 0;
    int32_t i = 0;
    do {
        if (W r = fn(i, data)) return r;
        i = jwm_before(i);
    } while (i != 0);
    return 0;
}

void jwm_forall(void (*fn)(W* ref, int32_t kind, int32_t id)) {
    int32_t saved = jwm.current;
    for (int32_t i = 0; jwm_table() && i < jwm.count; i++) {
        jwm.current = i;
        withref(i, [&](W* ref, JwmKindOps&) {
            fn(ref, field(i, JR_KIND), field(i, JR_ID));
            return W(0);
        });
    }
    jwm.current = saved;
}

void jwm_broadcast(int32_t code) {
    if (!jwm_table() || !jwm.count) return;
    jwm_leave();
    int32_t saved = std::max(jwm.current, 0);
    ProtectedLocal result;
    protpush(&result);
    for (int32_t k = 0; k < jwm.count; k++) {
        int32_t i = (saved + k) % jwm.count;
        jwm.current = i;
        jwm_docommand(i, code, &result.pocket);
        invalidate(i);
    }
    protdrop(&result);
    jwm.current = saved;
    jwm_canactivate(saved);
    invalidate(saved);
}

int32_t jwm_showtraces(int32_t limit, int32_t show) {
    struct Want {
        int32_t limit, show;
    } want{limit, show};
    jwm_foreach(
        [](int32_t i, void* d) -> W {
            Want& w = *static_cast<Want*>(d);
            if (w.limit >= 0 ? i <= w.limit : i >= -w.limit) return 0;
            if (!jwm_istrace(field(i, JR_ID))) return 0;
            W h = hwndof(i);
            bool visible = query(h, JQ_VISIBLE);
            if (jwmsvc.show && visible != bool(w.show)) jwmsvc.show(h, w.show);
            return 0;
        },
        &want);
    return 1;
}

void jwm_enable(int32_t on) {
    jwm_foreach(
        [](int32_t i, void* d) -> W {
            int32_t on = *static_cast<int32_t*>(d);
            bool waiting = field(i, JR_KIND) == JK_EDITOR && jwmsvc.edwaiting &&
                           withref(i, [](W* ref, JwmKindOps&) { return W(jwmsvc.edwaiting(ref)); });
            if (!waiting && jwmsvc.enable) jwmsvc.enable(hwndof(i), on);
            return 0;
        },
        &on);
}

// ---- current window ---------------------------------------------------------------------------------

void jwm_leavebyid(int32_t id) {
    int32_t i = jwm_indexbyid(id);
    if (i < 0) return;
    withref(i, [](W* ref, JwmKindOps& k) {
        if (k.leave) k.leave(ref);
        return W(0);
    });
}

void jwm_leave() {
    if (jwm_table() && jwm.current >= 0) jwm_leavebyid(field(jwm.current, JR_ID));
}

int32_t jwm_canactivate(int32_t index) {
    return int32_t(withref(index, [](W* ref, JwmKindOps& k) { return W(k.canactivate ? k.canactivate(ref) : 0); }));
}

int32_t jwm_activate(int32_t id) {
    if (!jwm.active) return 0;
    jwm_leave();
    int32_t i = jwm_indexbyid(id);
    if (i < 0) badwindow(id);
    int32_t entry = jwm.current;
    if (!remote()) {
        if (jwm_canactivate(i) == 0) {
            showwindow(i);
        } else if (jwm.count > 2) {
            int32_t w = i;
            for (int32_t n = 0; n < jwm.count - 2; n++) {
                w = jwm_before(w);
                if (jwm_canactivate(w) == 0) {
                    showwindow(w);
                    break;
                }
            }
        }
        if (jwm.current != entry) jwm.previous = std::max(entry, 0);
    }
    return entry >= 0 ? field(entry, JR_ID) : -1;
}

W jwm_curhandle() {
    if (!jwm_table() || jwm.current < 0) return 0;
    jwm_leave();
    return hwndof(jwm.current);
}

W jwm_setcurrent(W hwnd) {
    W was = jwm_curhandle();
    jwm.current = jwm_indexbyhandle(hwnd);
    if (jwmsvc.findrefresh) jwmsvc.findrefresh();
    if (jwmsvc.placecaret) jwmsvc.placecaret();
    return was;
}

int32_t jwm_tab(int32_t code) {
    if (!jwm_table() || jwm.current < 0) return jwm.current;
    auto step = [code](int32_t i) { return code == CMD_TB ? jwm_before(i) : field(i, JR_NEXT); };
    int32_t n = step(jwm.current);
    if (remote()) return jwm.current;
    if (jwm_canactivate(n) == 0) {
        showwindow(n);
    } else if (jwm.count > 2) {
        for (int32_t tried = 2; tried + 1 < jwm.count; tried++) {
            n = step(n);
            if (jwm_canactivate(n) == 0) {
                showwindow(n);
                break;
            }
        }
    }
    return jwm.current;
}

void jwm_restore(int32_t id) {
    W h = jwm_handlebyid(id);
    if (h >= 0 && query(h, JQ_ICONIC) && jwmsvc.restore) jwmsvc.restore(h);
}

void jwm_settype(const W* ref, int32_t kind) {
    int32_t index = jwm_indexbyid(editref_id(ref));
    if (index < 0) return;
    int32_t was = jwm_kind(index);
    if (kind < JK_TRACER || kind > JK_EDITOR) badwindow(kind);
    jwm_record(index)[JR_KIND] = kind;
    // the tracer count follows, so that removing the window later keeps it right
    jwm.tracers += (kind == JK_TRACER) - (was == JK_TRACER);
    int32_t id = field(index, JR_ID);
    if (remote() && jwmsvc.remotesend) jwmsvc.remotesend("WindowTypeChanged", id, kind == JK_TRACER);
    invalidate(index);
    if (jwmsvc.kindchanged) jwmsvc.kindchanged(hwndof(index), kind);
    if (kind != JK_TRACER || !jwmsvc.tracershow) return;
    W* f = thr_findwin(id);
    if (f && (pclass(f) == FC_FUNCTION || hastag(f, TAG_DFN)))
        withref(index, [f](W* r, JwmKindOps&) {
            jwmsvc.tracershow(r, f);
            return W(0);
        });
}

void jwm_dropmark(int32_t reason) {
    W* t = jwm_table();
    if (!t || !jwm.count) return;
    int32_t owner = int32_t(t[JT_MARKOWNER]);
    int32_t at = owner == JWM_NOMARK ? -1 : jwm_indexbyid(owner);
    if (reason == 0) {
        int32_t cur = jwm.current >= 0 ? field(jwm.current, JR_ID) : -1;
        if (at >= 0 && owner != cur) jwm_dropmark(1);
        jwm_table()[JT_MARKOWNER] = cur;
    } else {
        int32_t target = at >= 0 ? at : jwm.current;
        if (target >= 0) {
            int32_t saved = jwm.current;
            jwm.current = target;
            withref(target, [](W* ref, JwmKindOps& k) {
                if (k.dropmark) k.dropmark(ref, 1);
                return W(0);
            });
            jwm.current = saved;
            invalidate(target);
        }
        jwm_table()[JT_MARKOWNER] = JWM_NOMARK;
    }
    setspace(MAINSPACE);
}

// ---- per-kind wrappers ------------------------------------------------------------------------------

int32_t jwm_docommand(int32_t index, int32_t code, W* result) {
    return int32_t(withref(index, [&](W* ref, JwmKindOps& k) { return W(k.command ? k.command(ref, code, result) : 0); }));
}

W jwm_objectatcursor(W hwnd) {
    int32_t i = jwm_indexbyhandle(hwnd);
    if (i < 0) return 0;
    return withref(i, [](W* ref, JwmKindOps& k) { return k.objectatcursor ? k.objectatcursor(ref) : W(0); });
}

W jwm_objectat(W hwnd, int32_t row, int32_t col) {
    int32_t i = jwm_indexbyhandle(hwnd);
    if (i < 0) return 0;
    return withref(i, [&](W* ref, JwmKindOps& k) { return k.objectat ? k.objectat(ref, row, col) : W(0); });
}

W jwm_linetext(int32_t index, int32_t row) {
    return withref(index, [&](W* ref, JwmKindOps& k) { return k.linetext ? k.linetext(ref, row) : W(0); });
}

int32_t jwm_isedit(W hwnd) {
    int32_t i = jwm_indexbyhandle(hwnd);
    if (i < 0) return 0;
    ProtectedLocal result;
    protpush(&result);
    int32_t r = jwm_docommand(i, CMD_ED, &result.pocket);
    protdrop(&result);
    return r == 2;
}

// ---- the caret --------------------------------------------------------------------------------------

void jwm_setcaret(int32_t index, int32_t row, int32_t col) {
    if (!jwm_table() || index < 0 || index >= jwm.count) return;
    jwm_record(index)[JR_CARETROW] = row;
    jwm_record(index)[JR_CARETCOL] = col;
}

void jwm_caret(int32_t index, int32_t* row, int32_t* col) {
    bool have = jwm_table() && index >= 0 && index < jwm.count;
    *row = have ? field(index, JR_CARETROW) : 0;
    *col = have ? field(index, JR_CARETCOL) : 0;
}

// ---- closing bound editors ---------------------------------------------------------------------------

int32_t jwm_closeedits(JwmSelectFn select, int32_t flags) {
    if (flags & 8)
        for (ProtectedLocal* l = prothead; l; l = l->next)
            if (isref(l->pocket) && pkind(P(l->pocket)) == PK_FRAME && ptag(P(l->pocket)) == KW_SESSTEXT) return -2;
    if (!jwm_table() || jwm.count < 2) return 0;
    jwm_leave();
    setspace(MAINSPACE);
    // what binds each window, gathered first: fixing and removing allocate,
    // and so may move the pockets a walk is passing
    uint8_t bound[JWM_MAXWINDOWS] = {};
    walkbindings(0, flags, [&](int32_t id, int what) {
        if (id < JWM_MAXWINDOWS) bound[id] |= uint8_t(what);
    });
    for (int32_t id = 1; id < JWM_MAXWINDOWS; id++) {
        if (!bound[id]) continue;
        int32_t i = jwm_indexbyid(id);
        if (i < 0 || !select(hwndof(i), id)) continue;
        if (bound[id] & BIND_NAME) {
            int32_t answer = int32_t(withref(i, [flags](W* ref, JwmKindOps&) {
                bool ask = (flags & 1) && jwmsvc.modified && jwmsvc.modified(ref);
                int32_t a = ask && jwmsvc.asksave ? jwmsvc.asksave(ref) : JA_FIX;
                if (a == JA_FIX && jwmsvc.fix && !jwmsvc.fix(ref)) a = JA_CANCEL;
                return W(a);
            }));
            if (answer == JA_CANCEL) return -1;
            i = jwm_indexbyid(id);
            if (i < 0) continue;   // the fix closed it
        }
        jwm_closewindow(id, 1);
        walkbindings(id, flags, [](int32_t, int) {});
    }
    return 0;
}

int32_t jwm_closeall() { return jwm_closeedits(acceptall, 6); }

// ---- lifecycle ---------------------------------------------------------------------------------------

void jwm_start(int32_t restart) {
    jwm_release();
    if (!jwm.active) return;
    if (jwmsvc.sessionstart) jwm.active = uint8_t(jwmsvc.sessionstart() != 0);
    if (!jwm.active) return;
    if (!restart) {
        jwm.insert = 1;
        jwm.fullwindow = 1;
        jwm.caretinput = 0;
        jwm.colouring = int32_t(setting_int(u"Colours\\Settings", -1));
        edittype_loadall();
    }
    jwm_newtable();
    jwm.started = true;
    if (jwmsvc.sessioncreate) jwmsvc.sessioncreate();
}

void jwm_state(int32_t what) {
    switch (what) {
    case 7:
        if (!jwm.active) return;
        if (jwm.started && jwm.count > 1) walkbindings(-1, 6, [](int32_t, int) {});
        jwm_start(jwm.started);
        break;
    case 1:
        if (!jwm.active) return;
        jwm.current = -1;
        jwm.active = 0;
        break;
    case 4:
        if (!jwm.active) return;
        jwm.shutdown = true;
        jwm_closeall();
        jwm_release();
        jwm.active = 0;
        break;
    case 6:
        if (jwm.active) jwm_closeall();
        break;
    case 12:
        // the output window, also after the windows were shut down
        if ((jwm.active || jwm.shutdown) && jwmkeysvc.outwinensure) jwmkeysvc.outwinensure();
        break;
    default: break;
    }
}

void jwm_ensure() {
    if (!jwm_table()) jwm_state(7);
}

void jwm_session(W hwnd) {
    jwm.sessionhwnd = hwnd;
    if (!heapend) return;   // no workspace yet: the fresh one hears of the window
    jwm.active = 1;
    if (!jwm_table()) jwm_start(jwm.started);
    if (!jwm.count) jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, hwnd, 0);
    else jwm_record(0)[JR_HWND] = int32_t(hwnd);
    jwm.sessionhwnd = hwnd;
    if (jwm.current < 0) jwm.current = 0;
}

void jwm_init() {
    event_addhandler(jwmevent);
    jwmkeys_init();
}
