// Thread queries of the debugger windows and development tools.
#include "state/thrquery.h"

#include <algorithm>

#include "platform/pwake.h"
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
