// The Debugger windows' texts and decisions.
#include "tools/debugger.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "appshell/w3task.h"
#include "session/config.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "state/thrquery.h"
#include "state/tokens.h"
#include "state/util.h"

DebuggerServices debugsvc;

const ThreadColumn threadcolumns[THREADCOLUMNS] = {
    {u"Tid", 75}, {u"Location", 150}, {u"State", 75}, {u"Flags", 75}, {u"Treq", 75},
};

const char16_t STACKTOOLARGE[] = u"Stack too large to list";

namespace {

// Stacks of this many lines are not listed.
constexpr int32_t STACKLIMIT = 256;
// The thread caption's room in the Tid column and in the stack window's title.
constexpr int64_t CAPTIONROW = 33, CAPTIONTITLE = 229;

void copytext(char16_t* out, size_t cap, const char16_t* text) {
    size_t k = 0;
    for (; text && text[k] && k + 1 < cap; k++) out[k] = text[k];
    out[k] = 0;
}

// Appends "%i" of v and the separator (when sep) while they fit.
size_t putint(char16_t* out, size_t at, size_t cap, int32_t v, bool sep) {
    char16_t digits[16];
    int n = itou16(digits, v);
    if (at + size_t(n) + (sep ? 1 : 0) >= cap) return at;
    if (sep) out[at++] = u',';
    for (int i = 0; i < n; i++) out[at++] = digits[i];
    out[at] = 0;
    return at;
}

// The ints joined by ",".
void joinints(char16_t* out, size_t cap, const int32_t* v, UW n) {
    size_t at = 0;
    if (cap) out[0] = 0;
    for (UW i = 0; i < n; i++) at = putint(out, at, cap, v[i], i > 0);
}

int keeplocation(StackLineSink* r) {
    copytext(static_cast<char16_t*>(r->data), THREADTEXT, r->buffer);
    return 1;
}

// Thread tid's row, the thread running unless it has not started (made
// current, it would start).
void fillrow(ThreadRow* row, W tid) {
    row->tid = int32_t(tid);
    thr_caption(tid, row->text[0], CAPTIONROW);
    row->text[1][0] = 0;
    if (const char16_t* text = thread_notstarted(thr_state(tid))) {
        copytext(row->text[1], THREADTEXT, text);
    } else {
        char16_t buffer[THREADTEXT];
        StackLineSink r = {};
        r.sink = keeplocation;
        r.data = row->text[1];
        r.buffer = buffer;
        r.capacity = THREADTEXT;
        thread_location(&r);
    }
    copytext(row->text[2], THREADTEXT, thr_statetext(tid));
    copytext(row->text[3], THREADTEXT, thr_runstate(tid));
    row->text[4][0] = 0;
    W i = thr_index(tid);
    W* t = i >= 0 ? thr_at(i) : nullptr;
    if (t && t[THR_STATE] == THS_TGET && isref(t[THR_TGET]))
        joinints(row->text[4], THREADTEXT, static_cast<const int32_t*>(pdata(P(t[THR_TGET]))),
                 pocketcount(P(t[THR_TGET])));
}

// Thread tid runs for the length of a walk: the one that ran, or -1 when it
// already runs or there is none.
W runon(W tid) { return tid == thr_curtid() ? -1 : thr_activate(tid); }
void runback(W was) {
    if (was >= 0) thr_activate(was);
}

int countcall(StackLineSink* r) {
    if (r->flags & SL_RESET) return 1;
    return ++r->wanted < STACKLIMIT;
}

}  // namespace

int64_t threads_toggleflag(int64_t bit) {
    threadsflags ^= bit;
    threads_saveflags();
    return threadsflags;
}

bool threads_saveflags() {
    // a process without a session keeps the user's settings as they are
    if (nosessionmode()) return false;
    char16_t text[24];
    itou16(text, int32_t(threadsflags));
    return regwritestring(u"Threads\\Flags", text);
}

int32_t threads_rows(ThreadRow* rows, int32_t max) {
    W n = std::min<W>(thr_count(), max);
    if (n <= 0) return 0;
    // the list turns as threads are made current: its order is taken first
    for (W i = 0; i < n; i++) rows[i].tid = int32_t(thr_at(i)[THR_TID]);
    W first = rows[0].tid;
    for (W i = 0; i < n; i++) {
        if (!thread_notstarted(thr_state(rows[i].tid))) runon(rows[i].tid);
        fillrow(&rows[i], rows[i].tid);
    }
    runon(first);
    return int32_t(n);
}

int32_t tid_slot(const int32_t* tids, int32_t n, int32_t tid, bool* found) {
    int32_t k = int32_t(std::lower_bound(tids, tids + n, tid) - tids);
    *found = k < n && tids[k] == tid;
    return k;
}

bool tracer_tabsshown(const int32_t* tids, int32_t n) { return n >= 2 || (n == 1 && tids[0] != 0); }

int32_t tracer_tabafter(int32_t removed, int32_t n) {
    if (n <= 0) return -1;
    return removed >= n ? n - 1 : removed;
}

LastClosed debugger_lastclosedaction(bool tracersleft, bool floating) {
    if (tracersleft) return LC_NOTHING;
    return floating ? LC_DESTROY : LC_MINIMISE;
}

void sistack_caption(W tid, char16_t* out, size_t cap) {
    char16_t caption[CAPTIONTITLE];
    thr_caption(tid, caption, CAPTIONTITLE);
    size_t k = 0;
    auto put = [&](const char16_t* s) {
        for (; *s && k + 1 < cap; s++) out[k++] = *s;
    };
    put(u"SIstack (Tid: ");
    put(caption);
    put(u")");
    if (cap) out[k] = 0;
}

bool stack_toolarge() {
    char16_t buffer[512];
    StackLineSink r = {};
    r.sink = countcall;
    r.buffer = buffer;
    r.capacity = 512;
    r.flags = SL_COUNTONLY;
    stackwalk(&r);
    return r.error || r.wanted >= STACKLIMIT;
}

bool sistack_walk(W tid, int (*sink)(StackLineSink* r), void* data) {
    // a thread that has not started has no calls (made current, it would start)
    if (thread_notstarted(thr_state(tid))) return false;
    W was = runon(tid);
    if (was < 0 && tid != thr_curtid()) return false;
    char16_t buffer[512];
    StackLineSink r = {};
    r.sink = sink;
    r.data = data;
    r.buffer = buffer;
    r.capacity = 512;
    bool large = stack_toolarge();
    if (large) {
        copytext(buffer, 512, STACKTOOLARGE);
        r.index = 0;
        sink(&r);
    } else {
        stackwalk(&r);
    }
    runback(was);
    return large;
}

namespace {

int stopat(StackLineSink* r) {
    if (r->flags & SL_RESET || r->index != r->wanted) return 1;
    r->changed = 1;
    return 0;
}

}  // namespace

void sistack_tip(W tid, int32_t index, char16_t* out, size_t cap) {
    if (!cap) return;
    out[0] = 0;
    if (thread_notstarted(thr_state(tid)) || cap > INT32_MAX) return;
    W was = runon(tid);
    if (was < 0 && tid != thr_curtid()) return;
    StackLineSink r = {};
    r.sink = stopat;
    r.buffer = out;
    r.capacity = int32_t(cap);
    r.flags = SL_QUALIFY;
    r.wanted = index;
    stackwalk(&r);
    if (!r.changed) out[0] = 0;
    runback(was);
}

void tpool_text(char16_t* out, size_t cap) {
    UW n;
    const int32_t* v = tok_poolints(&n);
    if (!v) return copytext(out, cap, u"Not Available");
    joinints(out, cap, v, n);
}

bool threads_command(int32_t command, W tid) {
    if (tid < 0) tid = 0;
    bool known = thr_index(tid) >= 0;
    auto refresh = [] {
        if (debugsvc.threadsrefresh) debugsvc.threadsrefresh();
    };
    switch (command) {
    case CM_THRPAUSE:
        if (known) thr_pausetoggle(tid);
        return true;
    case CM_THRSWITCH:
        if (known && thr_attach(tid) >= 0 && debugsvc.showtracers) debugsvc.showtracers();
        return true;
    case CM_THRPAUSEALL:
    case CM_THRRESUMEALL:
        thr_pauseall(command == CM_THRPAUSEALL);
        refresh();
        return true;
    case CM_THRINTERRUPT:
        if (known) thr_setflags(tid, THF_INTERRUPT, 0);
        return true;
    case CM_THRAUTOREFRESH:
        threads_toggleflag(TF_AUTOREFRESH);
        refresh();
        return true;
    case CM_THRPAUSEONERROR: threads_toggleflag(TF_PAUSEONERROR); return true;
    case CM_THRSELECTED: return true;
    case CM_THRRESTARTALL: thr_continueall(); return true;
    case CM_THRNOSWITCH:
        if (known) thr_setflags(tid, thr_isnoint(tid) ? 0 : THF_NOINTR, THF_NOINTR);
        return true;
    case CM_THRREFRESH: refresh(); return true;
    }
    return false;
}
