// Thread queries of the debugger windows and development tools.
#include "state/thrquery.h"

#include <algorithm>

#include "platform/pwake.h"
#include "state/aplerror.h"
#include "state/nsroot.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/threadfns.h"

namespace {

struct StateText {
    W code;
    const char16_t* text;
};
// The waits of system functions show the function's name.  29 is the wait
// in ⎕TGET and 30 its completion, 31 the completion of ⎕TSYNC's wait.
constexpr StateText statetexts[] = {
    {13, u"Pending"},           {14, u"Initializing"},         {15, u"Defined function"},
    {16, u"Dfn"},               {17, u"Suspended"},            {18, u"⎕DQ"},
    {19, u"⎕TSYNC"},            {31, u"⎕TSYNC (Ready to continue)"},
    {20, u"Exiting"},           {21, u":Hold"},                {22, u":EndHold"},
    {23, u"⎕DL"},               {24, u"TDwake"},               {25, u"⎕NA"},
    {26, u"Called to AP"},      {27, u"Called to OCX"},        {28, u"Awaiting request"},
    {81, u"Called .NET method"}, {80, u"Accessing .NET property"}, {82, u"Raising .NET event"},
    {29, u"⎕TGET"},             {30, u"⎕TGET (Ready to continue)"}, {83, u":Base"},
};

W* thread(W tid) {
    W i = thr_index(tid);
    return i >= 0 ? thr_at(i) : nullptr;
}

bool isbottom(W* f) { return pclass(f) == FC_BASE || hastag(f, TAG_THREADREC); }

// Whether the thread at list index i has frames of its own above its base.
bool hasframes(W i) {
    W* f = thr_topframe(i);
    return f && !isbottom(f);
}

}  // namespace

W thr_state(W tid) {
    W* t = thread(tid);
    return t ? t[THR_STATE] : -1;
}

const char16_t* thr_statetext(W tid) {
    W i = thr_index(tid);
    if (i < 0) return u"";
    W* t = thr_at(i);
    if (t[THR_FLAGS] & THF_SESSION) return u"Session";
    if (tid == 0 && !hasframes(i)) return u"(no stack)";
    for (const StateText& s : statetexts)
        if (s.code == t[THR_STATE]) return s.text;
    return u"";
}

const char16_t* thr_runstate(W tid) {
    W* t = thread(tid);
    if (!t) return u"Terminated";
    return t[THR_FLAGS] & THF_PAUSED ? u"Paused" : u"Normal";
}

bool thr_ispaused(W tid) {
    W* t = thread(tid);
    return t && (t[THR_FLAGS] & THF_PAUSED);
}

bool thr_isnoint(W tid) {
    W* t = thread(tid);
    return t && (t[THR_FLAGS] & THF_NOINTR);
}

W thr_setflags(W tid, W set, W clear) {
    W* t = thread(tid);
    if (!t) return 0;
    W old = t[THR_FLAGS] & clear;
    t[THR_FLAGS] = (t[THR_FLAGS] & ~clear) | set;
    return old;
}

void thr_pausetoggle(W tid) {
    W i = thr_index(tid);
    if (i < 0) return;
    W* t = thr_at(i);
    if (t[THR_FLAGS] & THF_PAUSED) t[THR_FLAGS] &= ~THF_PAUSED;
    else if (hasframes(i) && !(t[THR_FLAGS] & THF_SESSION)) t[THR_FLAGS] |= THF_PAUSED;
}

void thr_pauseall(bool on) {
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        bool pause = on && hasframes(i) && !(t[THR_FLAGS] & THF_SESSION);
        t[THR_FLAGS] = (t[THR_FLAGS] & ~THF_PAUSED) | (pause ? THF_PAUSED : 0);
    }
}

bool thr_schedule(W tid) {
    W i = thr_index(tid);
    if (i < 1) return false;
    W* l = threadlist();
    // The others keep their cyclic order after it.
    std::rotate(l + 6, l + 5 + i, l + 6 + i);
    return true;
}

W* thr_topframe(W index) {
    if (index < 0 || index >= thr_count()) return nullptr;
    if (index == 0) return sitop();
    W* t = thr_at(index);
    if (isref(t[THR_SIHEAD])) return P(t[THR_SIHEAD]);
    // Joined to the running chain: the frame below its base frame there.
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (hastag(f, TAG_THREADREC) && f[5] == A(t)) return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr;
    return nullptr;
}

int thr_fnactive(W fn) {
    int use = si_fnactive(sitop(), fn);
    for (W i = 1; i < thr_count() && use < 2; i++)
        if (W* f = thr_topframe(i)) use = std::max(use, si_fnactive(f, fn));
    return use;
}

void thr_wake(W tid) {
    W* t = thread(tid);
    if (t && t[THR_SEM]) pwake_post(t[THR_SEM] - 1);
}

// ---- continuing ---------------------------------------------------------------------------------

namespace {

// Frame f runs again from the start of its current line; the thread's state.
W restart(W* f) {
    if (hastag(f, TAG_DFN)) {
        f[DF_FLAGS] &= ~DFF_SUSPENDED;
        return THS_DFN;
    }
    if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_SUSPENDED) kindword(f) += (FN_RUNNING - FN_SUSPENDED) << 4;
    return THS_DEFINED;
}

bool stoppedframe(W* f) {
    return f && (hastag(f, TAG_DFN) || (pclass(f) == FC_FUNCTION && (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING)));
}

// The session mark goes to the first suspended thread after list index i.
void movesession(W i) {
    for (W k = 1; k <= thr_count(); k++) {
        W j = (i + k) % thr_count();
        if (thr_at(j)[THR_STATE] == THS_SUSPENDED && hasframes(j)) return thr_select(thr_at(j)[THR_TID]);
    }
}

}  // namespace

bool thr_resume(W tid) {
    if (thr_attach(tid) >= 0) return true;
    W* t = thread(tid);
    if (!t) return false;
    t[THR_FLAGS] |= THF_INTERRUPT;
    thr_schedule(tid);
    return false;
}

void thr_restarttop() {
    W* f = sitop();
    if (!stoppedframe(f)) return;
    W state = restart(f);
    if (state == THS_DEFINED) si_restoreframe();
    runningthread()[THR_STATE] = state;
    movesession(0);
}

void thr_continueall() {
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        t[THR_FLAGS] &= ~(THF_PAUSED | THF_SESSION);
        W* f = thr_topframe(i);
        if (t[THR_STATE] != THS_SUSPENDED || !stoppedframe(f)) continue;
        thr_at(i)[THR_STATE] = restart(f);
        if (i == 0 && thr_at(0)[THR_STATE] == THS_DEFINED) si_restoreframe();
    }
    runningthread()[THR_FLAGS] |= THF_SWITCHNEXT;
    movesession(0);
}

// ---- tracer windows ---------------------------------------------------------------------------

int si_framewindow(W* f) {
    if (hastag(f, TAG_DFN)) return dfntracer(f);
    return pclass(f) == FC_FUNCTION ? int(f[FF_TRACER]) : 0;
}

namespace {

W* below(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }

// The list index of the thread whose own frames hold window id's frame; -1.
W windowthread(int id, W** frame) {
    for (W i = 0; i < thr_count(); i++)
        if (W* f = si_findwin(thr_topframe(i), id)) {
            if (frame) *frame = f;
            return i;
        }
    return -1;
}

}  // namespace

W* si_findwin(W* frame, int id) {
    for (W* f = frame; f && !isbottom(f); f = below(f))
        if (si_framewindow(f) == id) return f;
    return nullptr;
}

W* thr_findwin(int id) {
    W* f = nullptr;
    return windowthread(id, &f) >= 0 ? f : nullptr;
}

W thr_ofwindow(int id, W fallback) {
    if (id == 0) return thr_seltid();
    W i = windowthread(id, nullptr);
    return i >= 0 ? thr_at(i)[THR_TID] : fallback;
}

bool thr_winissusp(int id) {
    W i = id ? windowthread(id, nullptr) : -1;
    W tid = i >= 0 ? thr_at(i)[THR_TID] : thr_seltid();
    return thr_state(tid) == THS_SUSPENDED;
}

bool thr_winsusp(int id) {
    W* f = thr_findwin(id);
    if (!f) return false;
    if (hastag(f, TAG_DFN)) return f[DF_FLAGS] & DFF_SUSPENDED;
    return fsubkind(f) == FN_SUSPENDED;
}

int thr_wintop(W tid) {
    W i = thr_index(tid);
    if (i < 0) return -1;
    for (W* f = thr_topframe(i); f && !isbottom(f); f = below(f))
        if (int w = si_framewindow(f)) return w;
    return 0;
}

// ---- the shell's queries ------------------------------------------------------------------------

namespace {

// Whether a frame from f down is an evaluated input's context (class 2,
// sub-kind 3).
bool inevalinput(W* f) {
    for (; f; f = below(f))
        if (pclass(f) == FC_CONTEXT && fsubkind(f) == FN_EVALINPUT) return true;
    return false;
}

}  // namespace

bool thr_busy(bool skip, W tid) {
    if (inevalinput(sitop())) return true;
    if (thr_count() == 1) return !thr_justresumed();
    for (W i = 1; i < thr_count(); i++) {
        W* t = thr_at(i);
        if (skip && t[THR_TID] == tid) continue;
        if (t[THR_STATE] == THS_SUSPENDED || inevalinput(thr_topframe(i))) return true;
    }
    return false;
}

W thr_framekinds() {
    struct Kind {
        uint32_t tag;
        W bit;
    };
    static constexpr Kind kinds[] = {{0x5135, 4}, {0x5415, 8}, {0x58E5, 1}, {0x58F5, 2}, {0x5BF5, 0x20}, {0x5C65, 0x40}};
    W bits = 0;
    auto look = [&](W* f) {
        for (; f; f = below(f))
            for (const Kind& k : kinds)
                if (hastag(f, k.tag)) bits |= k.bit;
    };
    look(sitop());
    for (W i = 1; i < thr_count(); i++)
        if (isref(thr_at(i)[THR_SIHEAD])) look(P(thr_at(i)[THR_SIHEAD]));
    return bits;
}

void thr_extcall(int kind) {
    constexpr int32_t MSG_SINGLETHREAD = 30;
    switch (kind) {
    case 3:
        if (thr_count() > 1) aplerror(ERR_DOMAIN, MSG_SINGLETHREAD, 0, "thread", 3347);
        runningthread()[THR_CALLREC] = 0;
        runningthread()[THR_STATE] = THS_SUSPENDED;
        return;
    case 4:
    case 7:
    case 6:
        if (kind != 6 && !runningthread()[THR_CALLREC]) return;
        for (W i = 0; i < thr_count(); i++) thr_at(i)[THR_CALLREC] = 0;
        if (kind == 6) thr_closesems();
        return;
    default:
        return;
    }
}
