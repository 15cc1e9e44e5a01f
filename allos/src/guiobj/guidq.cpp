// ⎕DQ and ⎕NQ: waits and event runs as frames on the state indicator, the
// dispatch of one record by its object's action, callbacks run through the
// run-now service (with & in a new thread), and the checks of the messages
// that APL code gives.
#include "guiobj/guidq.h"

#include <cstring>

#include "appshell/msgbox.h"
#include "classes/oo_core.h"
#include "controls/htmlrender.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "exec/runnow.h"
#include "exec/startup.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidqmark.h"
#include "guiobj/guievents.h"
#include "guiobj/guimembers.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisettle.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiobj/guitcp.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "sysfns/quaddl.h"

void (*gui_pump)(bool wait);

namespace {

enum : int { CODE_DQ = 171, CODE_NQ = 173 };
constexpr int32_t MSG_OTHERTHREAD = 96, MSG_BADEVENT = 103;
constexpr int EV_SETEVENTINFO = 547, EV_GETALLEVENTS = 548;
constexpr uint32_t SYN_RIGHT = 0x04, SYN_LEFT = 0x08, SYN_RESULT = 0x20;
// Item codes of the message checks.
enum : int { IC_NUMERIC = 109, IC_CHAR = 110, IC_VALUE = 111, IC_NESTED = 112, IC_EVENT = 113, IC_OBJECT = 114 };
constexpr uint64_t WAITPOLLMS = 50;   // how often an idle wait looks for an interrupt

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischar(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool isnumeric(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }
bool isnested(W* v) { return pkind(v) == PK_NESTED; }

void setresult(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = v;
}

// ---- frames -----------------------------------------------------------------------------------------

bool isdqframe(W* f) {
    return hastag(f, frametag(FC_MARKER, MK_GUI6)) || hastag(f, frametag(FC_MARKER, MK_GUI9));
}

// Push an event frame for n watched objects.
void dq_push(uint32_t subkind, UW n) { si_pushframe(subkind, 6 + n, 4 + n); }

// The current record's word in the innermost frame.
W& currecord() { return qdq_curnode()[DQ_RECORD]; }

// ---- objects named by items -----------------------------------------------------------------------


// The object item 0 of the message in slot names.
int32_t objofmsg(W* msg) {
    ProtectedLocal item;
    protpush(&item, si_ref(itemsof(P(*msg))[0]));
    int32_t obj = gui_objofitem(&item.pocket);
    protdrop(&item);
    return obj;
}

// The classes a ⎕DQ may wait on.
bool waitable(int cls) {
    static const char16_t* const names[] = {u"Root", u"Form", u"Menu", u"MsgBox", u"FileBox", u"Clipboard",
                                             u"Locator", u"Timer", u"Session", u"PropertySheet", u"TCPSocket",
                                             u"SysTrayItem", u"BrowseBox", u"SessionStatus", u"SessionEditor",
                                             u"SessionScriptCompiler", u"HTMLRenderer"};
    for (const char16_t* name : names)
        if (guiclass_find(name) == cls) return true;
    return false;
}

// Whether an object of the current thread may be waited on: DOMAIN ERROR otherwise.
void samethread(int32_t n) {
    if (n != 1 && gui_objthread(n) != int32_t(thr_curtid()))
        aplerror(ERR_DOMAIN, MSG_OTHERTHREAD, 0, __FILE_NAME__, __LINE__);
}

// Whether none of the frame's watched objects is alive.
bool watchgone() {
    W* f = qdq_curnode();
    for (W i = DQ_WATCH; i < 5 + f[4]; i++) {
        W w = f[i];
        if (!isref(w)) continue;
        int32_t n = guilink_number(w);
        if (n == 1) {
            W* root = guiobj_at(1);
            if (isref(root[GO_EVENTS])) return false;
            for (W c = root[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
                int cls = guirec_of(P(c))[RB_CLASS];
                if ((cls == GC_FORM || cls == GC_PROPERTYSHEET) &&
                    gui_objthread(guilink_number(c)) == int32_t(thr_curtid()))
                    return false;
            }
            return true;
        }
        if (n && (recflags(guirec(n)) & (GF_ACTIVE | GF_VISIBLE))) return false;
    }
    return true;
}

// ---- callbacks -----------------------------------------------------------------------------------

// The error of a callback that cannot be run: a line on the Status window
// (the object's full name, then the message with the callback's name), VALUE ERROR.
[[noreturn]] void cb_error(int32_t n, W* name, const char* what) {
    uint8_t obj[1024] = {}, fn[1024] = {};
    ProtectedLocal full;
    protpush(&full, gui_objnsname(n));
    W k = arraytoutf8(P(full.pocket), obj, sizeof obj - 1);
    obj[k < 0 ? 0 : k] = 0;
    if (name && isref(*name)) {
        _relpref(&full.pocket);
        full.pocket = gui_relname(name, false);
        k = arraytoutf8(P(full.pocket), fn, sizeof fn - 1);
        fn[k < 0 ? 0 : k] = 0;
    }
    protdrop(&full);
    statusprintf(name ? "%s: Callback '%s' is %s" : "%s: %s", reinterpret_cast<char*>(obj),
                 name ? reinterpret_cast<char*>(fn) : what, what);
    APLERR(ERR_VALUE);
}

// Find the function a callback (k[0]: a name, or {name, namespace,
// instance}) names: into k[1], the namespace it was found in current (the
// caller pushed the namespace).  k[4] keeps the name.
void cb_resolve(int32_t n, ProtectedLocal* k) {
    W cb = k[0].pocket;
    if (!isref(cb)) cb_error(n, nullptr, "No callback function to run");
    if (isnested(P(cb))) {
        thr_setspace(itemsof(P(cb))[1], itemsof(P(k[0].pocket))[2]);
        k[4].pocket = si_ref(itemsof(P(k[0].pocket))[0]);
    } else {
        k[4].pocket = si_ref(cb);
    }
    W* node = nswalk(&k[4].pocket, false, NSW_FIND, __LINE__);
    if (!node || symclass(node) != NC_FN) cb_error(n, &k[4].pocket, "not a defined function");
    k[1].pocket = si_ref(symget(node));
    if (!fnsyntax(k[1].pocket)) cb_error(n, &k[4].pocket, "not a suitable function");
}

// Apply a callback (fn, its arguments, the slot of its result) through the
// run-now service: an error is the callback's own, it stops there and is
// reported once; resumed, the callback returns here.  The error that ended
// it, or 0.
uint32_t cb_call(W* left, W* right, W* fn, W* result) {
    bool quiet = quieterror;
    quieterror = true;
    int32_t exec = inexec;
    inexec = 1;
    uint32_t e = runnow_direct(u"callback", left, right, fn, result);
    inexec = exec;
    if (!e || !quieterror || e == RUNNOW_CLEARED) quieterror = quiet;
    if (e == RUNNOW_CLEARED) aplerror(ERR_QUIET, 0, 0, __FILE_NAME__, __LINE__);
    return e;
}

// Run the callback of object n's entry for the current record's event, in
// a new thread when asked; its result (when it gives one) into slot result.
void cb_run(int32_t n, int event, bool thread, W* result) {
    // the callback, the function, its left and right arguments, its name
    ProtectedLocal k[5];
    protpushn(k, 5);
    W entry = evlist_entry(guiobj_at(n)[GO_EVENTS], event);
    k[0].pocket = si_ref(P(entry)[EB_CALLBACK]);
    k[2].pocket = si_ref(P(entry)[EB_LEFT]);
    nspush();
    cb_resolve(n, k);
    uint32_t syntax = fnsyntax(k[1].pocket);
    if (!(syntax & SYN_LEFT)) si_drop(&k[2].pocket);
    if (syntax & SYN_RIGHT) {
        gui_eventmsg(n);
        k[3].pocket = si_ref(P(currecord())[QE_MSG]);
    }
    if (thread) {
        W* d = mkderived(CODE_THREAD);
        d[DR_LEFT] = k[1].pocket;
        k[1].pocket = A(d);
        result = nullptr;
    }
    uint32_t e = cb_call(k[2].pocket ? &k[2].pocket : nullptr, k[3].pocket ? &k[3].pocket : nullptr, &k[1].pocket,
                         (syntax & SYN_RESULT) ? result : nullptr);
    nspop();
    gui_settlecallback();
    for (auto& p : k) protdrop(&p);
    if (e) aplerror(e, 0, 0, __FILE_NAME__, __LINE__);
}

// Execute the expression of object n's entry for event (⍎ text in its namespace).
void cb_exec(int32_t n, int event) {
    ProtectedLocal k[2];
    protpushn(k, 2);
    W entry = evlist_entry(guiobj_at(n)[GO_EVENTS], event);
    W cb = P(entry)[EB_CALLBACK];
    if (!isref(cb)) APLERR(ERR_VALUE);
    k[0].pocket = si_ref(itemsof(P(cb))[0]);
    k[1].pocket = si_ref(itemsof(P(cb))[1]);
    nspush();
    if (W* own = gui_nsvalue(guiobj_at(n)[GO_NS])) nssetcur(own);
    if (isref(k[1].pocket) && pocketcount(P(k[1].pocket)) && !nswalk(&k[1].pocket, true, NSW_FIND, __LINE__))
        APLERR(ERR_VALUE);
    W fn = CODE_EXECUTE;
    uint32_t e = cb_call(nullptr, &k[0].pocket, &fn, nullptr);
    nspop();
    gui_settlecallback();
    for (auto& p : k) protdrop(&p);
    if (e) aplerror(e, 0, 0, __FILE_NAME__, __LINE__);
}

bool nq_checkmsg(W* msg, int mode, int* event, W* value, int32_t* object);

// Apply a callback's result (in slot) to the current record of object n's
// event: none or the message itself performs the default processing, a
// number decides it, another message replaces the event.
void cb_result(int32_t n, int event, W* result) {
    // the answer to a request of the HTML renderer's library goes into the request
    if (W v = P(currecord())[QE_VALUE]; ((event >= 840 && event <= 844) || event == 848) && htmlreq_record(v)) {
        ProtectedLocal keep;
        protpush(&keep, si_ref(v));
        html_callbackresult(n, event, result, keep.pocket);
        protdrop(&keep);
        return;
    }
    W r = *result;
    // the event's own message is still the system's when the system made it
    int fromapl = (evrec_desc(P(currecord()))->flags & EVR_SUPPLIED) != 0;
    if (!isref(r)) {
        gui_doaction(n, event, 1, fromapl);
        return;
    }
    if (!isnested(P(r))) {
        int perform = val_int(P(r)) != 0;
        si_drop(result);
        gui_doaction(n, event, perform, fromapl);
        return;
    }
    W msg = P(currecord())[QE_MSG];
    if (isref(msg) && pocketsame(P(msg), P(r))) {
        si_drop(result);
        gui_doaction(n, event, 1, fromapl);
        return;
    }
    gui_doaction(n, event, 0, 1);
    ProtectedLocal value;
    protpush(&value);
    int ev;
    pocketunshare(result);
    int32_t obj;
    if (!nq_checkmsg(result, 2, &ev, &value.pocket, &obj)) APLERR(ERR_DOMAIN);
    if (!obj) APLERR(ERR_VALUE);
    W* rec = P(currecord());
    EventDesc* d = evrec_desc(rec);
    std::memset(d, 0, sizeof *d);
    d->event = ev;
    d->object = obj;
    d->flags = EVR_SUPPLIED | EVR_LIVE;
    si_drop(&rec[QE_MSG]);
    rec[QE_MSG] = *result;
    *result = 0;
    protdrop(&value);
    gui_doaction(obj, ev, 1, 1);
}

// Dispatch the current record: true when its action ends the wait (the
// message built into it).
bool dispatch() {
    W* rec = P(currecord());
    // a key goes to the object that has the focus now
    if (evrec_desc(rec)->object == -1) evrec_desc(rec)->object = guisvc.focusobject ? guisvc.focusobject() : 0;
    spy_feed(currecord(), 6);
    rec = P(currecord());
    EventDesc d = *evrec_desc(rec);
    int32_t n = d.object;
    W* o = guiobj_at(n);
    if (!(d.flags & EVR_LIVE) || !o) return false;
    int ev = d.event;
    int action = isref(o[GO_NS]) ? evlist_find(o[GO_EVENTS], ev) : EA_DEFAULT;
    bool fromapl = d.flags & EVR_SUPPLIED;
    switch (action) {
    case EA_DEFAULT:
    case EA_IGNORE:
        gui_doaction(n, ev, action == EA_DEFAULT, fromapl);
        return false;
    case EA_RETURN:
        gui_eventmsg(n);
        return true;
    case EA_CALL:
    case EA_THREAD: {
        ProtectedLocal result;
        protpush(&result);
        cb_run(n, ev, action == EA_THREAD, &result.pocket);
        if (action == EA_CALL) cb_result(n, ev, &result.pocket);
        protdrop(&result);
        return false;
    }
    case EA_EXECUTE:
        cb_exec(n, ev);
        return false;
    default:
        return false;
    }
}

// ---- ⎕DQ ----------------------------------------------------------------------------------------------

// Wait until no record is queued and something may come: with yield, other
// APL threads that can run go first (this one goes on in dq_idleresume when
// one of them gave way); then the window side's pump, else a poll for an
// interrupt.
void idlewait(bool yield) {
    if (yield && thr_count() > 1) thr_timeslice(THS_DQ);
    // polled sockets and other threads are asked, not heard from: such a wait never blocks for long
    if (gui_pump && !tcp_polled() && thr_count() < 2) {
        gui_pump(true);
    } else {
        if (gui_pump) gui_pump(false);
        waitms(WAITPOLLMS);
    }
    if (intrwaiting()) safepoint_interrupt();
}

// The wait of the innermost frame: events dispatched until one with action
// 1 (it stays the frame's current record) or until the watched objects are
// gone.  With yield the thread gives way while it waits idle.
void dq_loop(bool yield) {
    for (;;) {
        if (watchgone()) return;
        if (intrwaiting()) safepoint_interrupt();
        if (gui_pump) gui_pump(false);
        tcp_pump();
        // what the code before ⎕DQ and its callbacks dropped goes, and what they made shows, before the wait
        gui_deletecondemned();
        if (gui_settlecount()) gui_settle(1);
        W rec = evq_next();
        if (!rec) {
            idlewait(yield);
            continue;
        }
        si_drop(&currecord());
        currecord() = rec;
        if (dispatch()) return;
        si_drop(&currecord());
    }
}

// The plain words after the watched objects of frame f: 1 when the ⎕DQ's
// result is used; the window that had the focus when it began.
W& wantword(W* f) { return f[5 + f[4]]; }
W& focusword(W* f) { return f[6 + f[4]]; }
W& dq_wantword() { return wantword(qdq_curnode()); }
W& dq_focusword() { return focusword(qdq_curnode()); }

// The object a wait on object n brings forward: n itself; for the Root its
// first child window that is shown, takes input and is not minimised, the
// Session passed over (0 for none).
int32_t forwardobject(int32_t n) {
    if (n != 1) return n;
    for (W c = guiobj_at(1)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
        const uint8_t* r = guirec_of(P(c));
        uint32_t f = recflags(r);
        if (r[RB_KIND] == SK_WINDOW && r[RB_CLASS] != GC_SESSION && (f & GF_ACTIVE) && (f & GF_VISIBLE) &&
            ((f >> 16) & 3) != 1)
            return guilink_number(c);
    }
    return 0;
}

// No wait has begun yet in this process.
bool firstwait = true;

// The start of a wait (its objects in the innermost frame): the focus window
// kept for its end, no window left waiting for the focus from before, what
// was made shown; the first watched object brought forward, unless a window
// of another module is active (the first wait of the process always brings
// it forward); then the marks, and the focus window raised.
void dq_begin() {
    dq_focusword() = guisvc.focuswindow ? W(guisvc.focuswindow()) : 0;
    if (guisvc.refocuslater) guisvc.refocuslater(0);
    gui_settle(0);
    bool foreign = !firstwait && guisvc.foreignactive && guisvc.foreignactive();
    firstwait = false;
    if (!foreign && guisvc.dqforward)
        if (int32_t n = forwardobject(guilink_number(qdq_curnode()[DQ_WATCH]))) guisvc.dqforward(n);
    gui_dqapply(!foreign);
}

// The end of a wait: the message of the record that ended it (a new
// reference), or ''; the frame is popped and the window that had the focus
// when the wait began gets it back at the next settle.
W dq_take() {
    W rec = currecord();
    W z = isref(rec) && isref(P(rec)[QE_MSG]) ? si_ref(P(rec)[QE_MSG]) : A(mkstr8("", 0));
    intptr_t focus = intptr_t(dq_focusword());
    si_pop();
    gui_dqrestore();
    if (guisvc.refocuslater) guisvc.refocuslater(focus);
    return z;
}

// ⎕DQ's wait to its end, from its start or where the thread gave way; it
// returns through the park frame under its own.
[[noreturn]] void dq_idleresume() {
    dq_loop(true);
    bool want = dq_wantword();
    W z = dq_take();
    if (!want) si_drop(&z);
    thr_unpark(z);
}

// The objects of ⎕DQ's list (in slot): each checked, and with store set
// stored into the watched words of the innermost frame.
void dq_watchlist(W* list, bool store) {
    for (UW i = 0, n = pocketcount(P(*list)); i < n; i++) {
        ProtectedLocal item;
        protpush(&item, si_ref(itemsof(P(*list))[i]));
        int32_t obj = gui_waitobject(&item.pocket);
        protdrop(&item);
        if (store) qdq_curnode()[DQ_WATCH + i] = si_ref(A(guiobj_at(obj)));
    }
}

}  // namespace

int32_t gui_waitobject(W* slot) {
    guitable_ensure();
    int32_t obj = gui_objofitem(slot);
    W* o = guiobj_at(obj);
    if (!o || !waitable(recpropclass(guirec_of(o)))) APLERR(ERR_DOMAIN);
    samethread(obj);
    return obj;
}

int gui_srdispatch() {
    if (!evq_take(false)) return 0;
    // the frame first: the record is held in it
    dq_push(MK_GUI6, 0);
    dq_wantword() = 0;
    dq_focusword() = 0;
    W rec = evq_next();
    if (!rec) {
        si_pop();
        return 0;
    }
    currecord() = rec;
    bool ends = dispatch();
    si_drop(&currecord());
    si_pop();
    return ends ? 2 : 1;
}

namespace {

void quaddq() {
    bool want = resultwanted();
    ProtectedLocal list;
    protpush(&list, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = 0;
    W* v = P(list.pocket);
    bool one = gui_nsvalue(list.pocket) || ischar(v);
    if (!one && prank(v) > 1) APLERR(ERR_RANK);
    if (one) {
        W item = itemvector(1, [&](UW) { return si_ref(list.pocket); });
        _relpref(&list.pocket);
        list.pocket = item;
    }
    v = P(list.pocket);
    UW n = pocketcount(v);
    if (n && !isnested(v)) APLERR(ERR_DOMAIN);
    if (n == 0) {
        protdrop(&list);
        if (want) setresult(A(getarray(ET_BOOL, 1, 0)));
        return;
    }
    guitable_ensure();
    dq_watchlist(&list.pocket, false);
    // other threads run while the wait is idle: it ends through a park frame
    thr_park(nullptr);
    dq_push(MK_GUI6, n);
    dq_watchlist(&list.pocket, true);
    dq_wantword() = want;
    protdrop(&list);
    dq_begin();
    dq_idleresume();
}

// ---- ⎕NQ ----------------------------------------------------------------------------------------------

// Whether item i of the message in slot passes code c; an item of code 111
// is copied into value.  An event's name is looked up by nq_eventof.
bool itemok(W* msg, UW i, int c, W* value) {
    W* it = P(itemsof(P(*msg))[i]);
    switch (c) {
    case IC_NUMERIC: return isnumeric(it);
    case IC_CHAR: return ischar(it);
    case IC_VALUE:
        si_drop(value);
        *value = si_ref(A(it));
        return true;
    case IC_NESTED: return isnested(it);
    case IC_EVENT: return (isnumeric(it) && pocketcount(it) == 1) || (ischar(it) && prank(it) == 1);
    case IC_OBJECT: return gui_nsvalue(A(it)) || ischar(it) || (pkind(it) == PK_SIMPLE && pocketcount(it) == 0);
    default: return ptype(it) == uint32_t(c);
    }
}

// Whether the items of the message in slot from item from on pass their codes.
bool checkitems(W* msg, UW from, std::initializer_list<int> codes, W* value) {
    if (pocketcount(P(*msg)) < from + codes.size()) return false;
    UW i = from;
    for (int c : codes)
        if (!itemok(msg, i++, c, value)) return false;
    return true;
}

// Whether a plain namespace has method ev.
bool nsmethod(int ev) {
    const char* names[NGUIPROPS];
    int k = gui_names(GC_NAMESPACE, GL_METHODS, names);
    const char* name = gui_eventname(ev);
    for (int i = 0; i < k; i++)
        if (name && std::strcmp(name, names[i]) == 0) return true;
    return false;
}

// The event of item 1 for object obj: its number; a name is replaced by
// the table's spelling.  DOMAIN ERROR for an unknown name, VALUE ERROR for
// an item of another kind or (without an object) a number no NameSpace
// method has.
int nq_eventof(W* msg, int32_t obj) {
    W* it = P(itemsof(P(*msg))[1]);
    int ev;
    if (ischar(it)) {
        if (prank(it) != 1) aplerror(ERR_VALUE, MSG_BADEVENT, 0, __FILE_NAME__, __LINE__);
        // a name beyond the buffer is read whole from a copy
        char16_t buf[GUI_NAMEMAX + 1];
        ProtectedLocal text;
        protpush(&text);
        UW len = pocketcount(it);
        const char16_t* name = buf;
        if (len <= GUI_NAMEMAX) {
            gui_text16(it, buf);
        } else {
            text.pocket = si_ref(A(it));
            W whole = gui_text16z(&text.pocket);
            si_drop(&text.pocket);
            text.pocket = whole;
            name = static_cast<const char16_t*>(pdata(P(whole)));
        }
        bool named;
        ev = eventnumber(obj, name, len, true, &named);
        const char* spelling = named && ev >= 0 ? gui_eventname(ev) : nullptr;
        bool same = spelling && std::strlen(spelling) == len;
        for (UW i = 0; same && i < len; i++) same = char16_t(uint8_t(spelling[i])) == name[i];
        protdrop(&text);
        if (ev < 0) aplerror(ERR_DOMAIN, MSG_BADEVENT, 0, __FILE_NAME__, __LINE__);
        if (spelling && !same) {
            W spelt = A(mkcstr8(spelling));
            W& slot = itemsof(P(*msg))[1];
            si_drop(&slot);
            slot = spelt;
        }
    } else {
        ev = val_int(it);
    }
    if (!obj && !nsmethod(ev)) aplerror(ERR_VALUE, MSG_BADEVENT, 0, __FILE_NAME__, __LINE__);
    return ev;
}

// Check a message (in slot, unshared) as mode mode checks it: false when it
// fails; its event into *event, the item taken as the record's value into
// value, the object it names into *object (-1 when mode 4 does not look).
bool nq_checkmsg(W* msg, int mode, int* event, W* value, int32_t* object) {
    *event = 0;
    *object = -1;
    if (mode == 4) return true;
    if (!checkitems(msg, 0, {IC_OBJECT, IC_EVENT}, value)) return false;
    int32_t obj = *object = objofmsg(msg);
    int ev = *event = nq_eventof(msg, obj);
    // the arguments each event needs; more are not looked at
    const int O = IC_OBJECT, N = IC_NUMERIC, C = IC_CHAR, V = IC_VALUE;
    switch (ev) {
    case 1: case 2: case 3: case 5: case 31: return checkitems(msg, 2, {N, N, N, N}, value);
    case 10: return checkitems(msg, 2, {O, N}, value);
    case 11: return checkitems(msg, 2, {O, N, N, N, N}, value);
    case 22: return checkitems(msg, 2, {C}, value);
    case 35: case 154: case 155: case 300: return checkitems(msg, 2, {N}, value);
    case 150: return checkitems(msg, 2, {N, N, V}, value);
    case 151: case 161: case 162: case 175: case 176: return checkitems(msg, 2, {N, N}, value);
    case 156: case 171: return checkitems(msg, 2, {N, N, N}, value);
    case 158: case 159: return checkitems(msg, 2, {N, V}, value);
    case 195: return checkitems(msg, 2, {V}, value);
    case 301: return checkitems(msg, 2, {N, C}, value);
    default: return true;
    }
}

// The record ⎕NQ makes for object obj's event: the message and the value
// move in; queued ones carry no sequence number.
W nq_record(int32_t obj, int ev, W* msg, W* value, bool queued) {
    EventDesc d{};
    d.event = ev;
    d.object = obj;
    d.flags = EVR_SUPPLIED | EVR_LIVE | EVR_DELIVER | EVR_NAMED;
    d.seq = queued ? 0 : evseq_next();
    W rec = evrec_new(d, value);
    P(rec)[QE_MSG] = *msg;
    *msg = 0;
    return rec;
}

// Perform event ev of object obj now, as ⎕NQ 2 does: the record made of
// the message and the value (both moved in) is the current one of a frame of
// its own while the default processing runs.  The method's array, else its
// code as a number when want, else 0.
W nq_perform(int32_t obj, int ev, W* msg, W* value, bool want) {
    dq_push(MK_GUI9, 0);
    currecord() = nq_record(obj, ev, msg, value, false);
    int32_t code = gui_doaction(obj, ev, 1, 1);
    W& res = qdq_curnode()[DQ_RESULT];
    W z = isref(res) ? si_ref(res) : want ? A(mkint(code)) : 0;
    si_pop();
    return z;
}

int nq_mode() {
    W l = reg(REG_LEFT).pocket;
    if (!isref(l)) return 0;
    W* a = P(l);
    if (!isarray(a) || pocketcount(a) != 1) APLERR(ERR_LENGTH);
    if (!isnumeric(a)) APLERR(ERR_DOMAIN);
    double m = val_real(a);
    if (!(m == 0 || m == 1 || m == 2 || m == 3 || m == 4)) APLERR(ERR_DOMAIN);
    return int(m);
}

void quadnq() {
    int mode = nq_mode();
    bool want = resultwanted();
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isnested(r)) APLERR(ERR_DOMAIN);
    guitable_ensure();
    ProtectedLocal msg, value;
    protpush(&msg, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = 0;
    protpush(&value);
    pocketunshare(&msg.pocket);
    int ev = 0;
    int32_t obj = -1;
    if (mode != 3 && !nq_checkmsg(&msg.pocket, mode, &ev, &value.pocket, &obj)) APLERR(ERR_DOMAIN);
    W* first = pocketcount(P(msg.pocket)) ? nsderef(gui_nsvalue(itemsof(P(msg.pocket))[0])) : nullptr;
    if (obj < 0) obj = pocketcount(P(msg.pocket)) ? objofmsg(&msg.pocket) : 0;
    if (!obj) {
        // an instance's own events and the class code's methods are not here yet
        if (first && (first[NS_FLAGS] & OOF_INSTANCE)) APLERR(ERR_NONCE);
        if (mode == 2 && (ev == EV_SETEVENTINFO || ev == EV_GETALLEVENTS)) APLERR(ERR_NONCE);
        APLERR(ERR_VALUE);
    }
    if (!first) {
        W name = gui_msgobject(obj);
        W& slot = itemsof(P(msg.pocket))[0];
        si_drop(&slot);
        slot = name;
    }
    W z = 0;
    switch (mode) {
    case 0:
        evq_queue(nq_record(obj, ev, &msg.pocket, &value.pocket, true), obj, false);
        if (want) z = A(getarray(ET_BOOL, 1, 0));
        break;
    case 1: {
        samethread(obj);
        dq_push(MK_GUI9, 0);
        currecord() = nq_record(obj, ev, &msg.pocket, &value.pocket, false);
        dispatch();
        W m = P(currecord())[QE_MSG];
        if (want) z = isref(m) ? si_ref(m) : A(mkint(0));
        si_pop();
        break;
    }
    case 2:
        z = nq_perform(obj, ev, &msg.pocket, &value.pocket, want);
        break;
    case 3:
        // control methods need an OLE control, which this build cannot make
        APLERR(ERR_DOMAIN);
    default:
        break;
    }
    protdrop(&value);
    protdrop(&msg);
    if (z) setresult(z);
}

// A socket's event: TCPAccept's socket number and TCPError's code are also
// the message's first argument.  One that is not queued has its default
// processing at once.
void posttcp(int32_t obj, int ev, W* value) {
    int64_t a1 = (ev == EV_TCPACCEPT || ev == EV_TCPERROR) && isref(*value) ? val_int(P(*value)) : 0;
    if (!gui_postevent(ev, obj, 0, a1, 0, 0, 0, value) && (ev == EV_TCPACCEPT || ev == EV_TCPERROR || ev == EV_TCPCLOSE))
        gui_performnow(obj, EventDesc{ev, {a1, 0, 0, 0}, obj, 0, EVR_LIVE, 0});
}

constexpr HandlerRow rows[] = {
    {CODE_DQ, quaddq, nullptr},
    {CODE_NQ, quadnq, quadnq},
};

}  // namespace

int32_t gui_objofitem(W* slot) {
    if (W* ns = gui_nsvalue(*slot)) return guins_obj(ns);
    W* v = P(*slot);
    if (pocketcount(v) == 0) return guins_nearestobj(curns());
    if (!ischar(v) || prank(v) > 1) APLERR(ERR_DOMAIN);
    int32_t obj;
    guiname_find(slot, nullptr, &obj);
    return obj;
}

void gui_callmember(int32_t obj, int ev, W* arg) {
    if (ev == EV_WAIT) {
        setresult(gui_dqwait(obj));
        return;
    }
    // '' stands for the object, then the event's name and the argument: one
    // item when it is a text or a namespace, else each of its items
    ProtectedLocal given, msg, value;
    protpush(&given, arg && isref(*arg) ? si_ref(*arg) : 0);
    W* a = isref(given.pocket) ? P(given.pocket) : nullptr;
    bool whole = a && (gui_nsvalue(given.pocket) || (ischar(a) && prank(a) >= 1 && pocketcount(a)));
    if (a && !whole) tonested(&given.pocket);
    UW n = !a ? 0 : whole ? 1 : pocketcount(P(given.pocket));
    protpush(&msg, itemvector(n + 2, [&](UW i) {
        if (i == 0) return A(mkstr8("", 0));
        if (i == 1) return A(mkwstr(eventname(obj, ev)));
        return si_ref(whole ? given.pocket : itemsof(P(given.pocket))[i - 2]);
    }));
    protpush(&value);
    int checked;
    int32_t named;
    if (!nq_checkmsg(&msg.pocket, 2, &checked, &value.pocket, &named)) APLERR(ERR_DOMAIN);
    // a method named without an argument stands for its value
    if (W z = nq_perform(obj, ev, &msg.pocket, &value.pocket, !arg || resultwanted())) setresult(z);
    protdrop(&value);
    protdrop(&msg);
    protdrop(&given);
}

W* qdq_curnode() {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (isdqframe(f)) return f;
    return nullptr;
}

W gui_dqwait(int32_t n) {
    samethread(n);
    dq_push(MK_GUI6, 1);
    qdq_curnode()[DQ_WATCH] = si_ref(A(guiobj_at(n)));
    dq_begin();
    // a method's caller waits natively: the thread cannot give way
    dq_loop(false);
    return dq_take();
}

namespace {

// The recovery point of the innermost gui_runnow and what it restores.
struct RunNowGuard {
    JmpBuf here;
    ProtectedLocal* locals;
    W depth;   // the state indicator's frames (a frame's address may move)
};
RunNowGuard* runguard;

void runcatch(uint32_t) {
    while (prothead && prothead != runguard->locals) protdrop(prothead);
    fast_longjmp(runguard->here, 1);
}

}  // namespace

namespace {

// Run fn with the record of event d (the value in slot value moved in) as
// the current one of a frame of its own, under a recovery point of its
// own: whether it ended without an error.
template <class F>
bool guardedrun(const EventDesc& d, W* value, F fn) {
    RunNowGuard guard;
    RunNowGuard* const outer = runguard;
    const ErrorCallback saved = error_callback;
    guard.locals = prothead;
    guard.depth = runnow_sidepth();
    bool ok = true;
    if (fast_setjmp(guard.here) == 0) {
        runguard = &guard;
        error_callback = runcatch;
        dq_push(MK_GUI9, 0);
        currecord() = evrec_new(d, value);
        fn();
        si_pop();
    } else {
        W* top = guard.depth ? runnow_frameat(guard.depth) : nullptr;
        si_cutback(top ? A(top) : W(1));
        ok = false;
    }
    runguard = outer;
    error_callback = saved;
    return ok;
}

}  // namespace

int gui_runnow(int32_t n, const EventDesc& d, W* value, W* result) {
    si_drop(result);
    W* o = guiobj_at(n);
    if (!o || !isref(o[GO_NS]) || evlist_find(o[GO_EVENTS], d.event) != EA_CALL) return 0;
    if (guardedrun(d, value, [&] { cb_run(n, d.event, false, result); })) return 1;
    si_drop(result);
    return -1;
}

bool gui_performnow(int32_t n, const EventDesc& d) {
    return guardedrun(d, nullptr, [&] { gui_doaction(n, d.event, 1, 0); });
}

bool gui_waitstep() {
    if (!guitable() || qdq_curnode()) return false;
    if (W* top = sitop(); top && si_topkind(top) == 1) return false;
    if (gui_pump) gui_pump(false);
    tcp_pump();
    if (!evq_take(false)) return gui_pump || tcp_polled();
    // the session's own wait on the Root: an event with action 1 has no ⎕DQ to end and goes
    dq_push(MK_GUI6, 1);
    qdq_curnode()[DQ_WATCH] = si_ref(A(guiobj_at(1)));
    currecord() = evq_take(true);
    dispatch();
    si_pop();
    return true;
}

intptr_t gui_dqfocus() {
    W* f = gui_dqframe(sitop());
    return f ? intptr_t(focusword(f)) : 0;
}

// The event frame's kind-word bit of a popup menu shown from its callback.
constexpr uint32_t KW_POPUPSHOWN = 1u << 16;

void gui_markpopup() {
    if (W* f = qdq_curnode()) kindword(f) |= KW_POPUPSHOWN;
}

bool gui_popupshown() {
    W* f = qdq_curnode();
    return f && (kindword(f) & KW_POPUPSHOWN);
}

W qdq_curframe() {
    W* f = qdq_curnode();
    return f ? f[DQ_RECORD] : 0;
}

void guidq_init() {
    sethandlers(rows);
    thr_dqresume = dq_idleresume;
    tcp_post = posttcp;
    guiqueue_init();
}
