// :Hold tokens: the hold lists of the threads, acquiring with waiting, the
// detection of deadlocks, and )HOLDS.
#include "state/hold.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "exec/csrun.h"
#include "exec/ctrl.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/thread.h"
#include "wsimage/syscmd.h"

namespace {

constexpr int HOLDREC_TOKENS = 5;   // the token vector of a :Hold control record
constexpr int32_t MSG_NOHOLD = 28;  // "Cannot :Hold within high priority callback"

W* next(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }

// The :Hold control record at the top of the function frame at top (a
// statement-list frame above it is passed over), or null.
W* holdrecord(W* top) {
    if (top && pclass(top) == FC_STMTLIST) top = next(top);
    if (!top || pclass(top) != FC_FUNCTION || !isref(top[FF_CTRL])) return nullptr;
    W* c = P(top[FF_CTRL]);
    return ((kindword(c) >> 20) & 0xFF) == CK_HOLD ? c : nullptr;
}

// The tokens thread i wants: the vector of its :Hold record, or null.
W* wanted(W i) {
    W* t = thr_at(i);
    W* top = i == 0 ? sitop() : isref(t[THR_SIHEAD]) ? P(t[THR_SIHEAD]) : nullptr;
    W* c = holdrecord(top);
    return c && isref(c[HOLDREC_TOKENS]) ? P(c[HOLDREC_TOKENS]) : nullptr;
}

W* holdlist(W i) { return P(thr_at(i)[THR_HOLDS]); }
W* item(W* v, UW k) { return P(static_cast<W*>(pdata(v))[k]); }

char32_t charat(W* v, UW k) {
    switch (ptype(v)) {
    case ET_WCHAR16: return static_cast<const char16_t*>(pdata(v))[k];
    case ET_WCHAR32: return static_cast<const char32_t*>(pdata(v))[k];
    default: return static_cast<const uint8_t*>(pdata(v))[k];
    }
}

// Two tokens are one when they have the same characters, whatever their widths.
bool sametoken(W* a, W* b) {
    UW n = pocketcount(a);
    if (pocketcount(b) != n) return false;
    for (UW k = 0; k < n; k++)
        if (charat(a, k) != charat(b, k)) return false;
    return true;
}

// Thread i holds or (running first) waits for a token of want.
bool holdsany(W i, W* want) {
    W* h = holdlist(i);
    for (W e = h[4] - 1; e >= 0; e--)
        for (UW j = pocketcount(want); j-- > 0;)
            if (sametoken(P(h[5 + e]), item(want, j))) return true;
    return false;
}

// A cycle of holders and waiters, or a waiter that holds what it waits for.
// The running thread counts as waiting: it is about to.
bool deadlocked() {
    W n = thr_count();
    std::vector<W> holder;   // held tokens in list order of their holders
    std::vector<W*> token;
    for (W i = 0; i < n; i++) {
        W* h = holdlist(i);
        for (W e = h[4] - 1; e >= 0; e--) {
            holder.push_back(i);
            token.push_back(P(h[5 + e]));
        }
    }
    size_t a = token.size();
    std::vector<uint8_t> cell(size_t(n) * a, 0);   // 1 holds, 2 waits for
    for (size_t t = 0; t < a; t++) cell[size_t(holder[t]) * a + t] = 1;
    for (W i = 0; i < n; i++) {
        W* want = i == 0 || thr_at(i)[THR_STATE] == THS_HOLD ? wanted(i) : nullptr;
        if (!want) continue;
        for (UW j = 0; j < pocketcount(want); j++)
            for (size_t t = 0; t < a; t++) {
                if (!sametoken(token[t], item(want, j))) continue;
                uint8_t& c = cell[size_t(i) * a + t];
                if (c == 1) return true;
                c = 2;
            }
    }
    // Nodes 0..n-1 are threads, n.. tokens: a thread leads to what it holds,
    // a token to the threads that wait for it.
    std::vector<uint8_t> mark(size_t(n) + a, 0);   // 1 on the path, 2 done
    auto cycle = [&](auto& self, size_t v) -> bool {
        mark[v] = 1;
        bool found = false;
        if (v < size_t(n)) {
            for (size_t t = 0; t < a && !found; t++)
                if (cell[v * a + t] == 1) found = mark[n + t] == 1 || (!mark[n + t] && self(self, n + t));
        } else {
            for (size_t i = 0; i < size_t(n) && !found; i++)
                if (cell[i * a + (v - n)] == 2) found = mark[i] == 1 || (!mark[i] && self(self, i));
        }
        mark[v] = 2;
        return found;
    };
    for (size_t v = size_t(n) + a; v-- > 0;)
        if (!mark[v] && cycle(cycle, v)) return true;
    return false;
}

// Append the running thread's wanted tokens to its hold list.
void acquire() {
    W m = W(pocketcount(wanted(0)));
    W* h = holdlist(0);
    W have = h[4];
    if (pwords(h) < 5 + have + m) {
        W* g = si_newframe(MK_THREAD, have + m, 0);
        h = holdlist(0);
        std::memcpy(g + 5, h + 5, size_t(have) * sizeof(W));
        g[4] = have;
        h[4] = 0;   // the references move
        W old = runningthread()[THR_HOLDS];
        runningthread()[THR_HOLDS] = A(g);
        _relpref(&old);
        h = g;
    }
    W* want = wanted(0);
    for (W j = 0; j < m; j++) h[5 + have + j] = si_ref(A(item(want, UW(j))));
    h[4] = have + m;
}

// 1 acquired, 0 held by another thread, -1 never to be had.
int holdtry(bool wait) {
    hold_dropstale();
    W* want = wanted(0);
    if (!want) return 1;
    W n = thr_count();
    for (W i = 0; i < n; i++) {
        if (!holdsany(i, want)) continue;
        if (n == 1) return -1;   // the thread holds them itself
        return wait && deadlocked() ? -1 : 0;
    }
    acquire();
    return 1;
}

// The :Hold has failed: its record goes.
void droprecord() {
    if (W* c = holdrecord(sitop())) ctrl_frameat(int((kindword(c) >> 4) & 0xFF) - 1);
}

}  // namespace

void hold_dropstale() {
    for (W i = 0; i < thr_count(); i++) {
        W* h = holdlist(i);
        W k = 0;
        for (W e = 0; e < h[4]; e++) {
            W v = h[5 + e];
            if (pcount(P(v)) == 1) _relpref(&v);
            else h[5 + k++] = v;
        }
        for (W e = k; e < h[4]; e++) h[5 + e] = 0;
        h[4] = k;
    }
}

bool hold_ready(W i) {
    hold_dropstale();
    W* want = wanted(i);
    for (W j = 0; want && j < thr_count(); j++)
        if (j != i && holdsany(j, want)) return false;
    return true;
}

bool hold_enter(bool wait) {
    if ((runningthread()[THR_NOBLOCK] & 0xFF) == 0xFF) aplerror(ERR_DOMAIN, MSG_NOHOLD, 0, "thread", 1802);
    for (;;) {
        int r = holdtry(wait);
        if (r == 1) return true;
        if (r < 0 || !wait) {
            droprecord();
            runningthread()[THR_STATE] = THS_DEFINED;
            if (wait) aplerror(ERR_DEADLOCK, 0, 0, "thread", 1796);
            return false;
        }
        thr_switch(THS_HOLD);
    }
}

void hold_resume() {
    hold_enter(true);
    // Reading goes on before the :Hold keyword, as after any keyword.
    itemreg() = 0;
    execflags[XF_TARGET] = 0;
    segmentreset();
    readtokens();
}

void hold_cmd(char32_t*) {
    hold_dropstale();
    for (W i = 0; i < thr_count(); i++) {
        W* h = holdlist(i);
        for (W e = h[4] - 1; e >= 0; e--) {
            h = holdlist(i);
            W* tok = P(h[5 + e]);
            UW n = pocketcount(tok) < 256 ? pocketcount(tok) : 256;
            cmdout(pdata(tok), int(ptype(tok)), n, CO_NEWLINE);
            cmdout(":", CO_TEXT8, 1, 0);
            auto number = [](W tid) {
                char digits[24];
                int len = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(tid));
                cmdout(digits, CO_TEXT8, UW(len), CO_TABBEFORE);
            };
            number(thr_at(i)[THR_TID]);
            for (W k = 0; k < thr_count(); k++) {
                if (k == i || thr_at(k)[THR_STATE] != THS_HOLD) continue;
                W* want = wanted(k);
                tok = P(holdlist(i)[5 + e]);
                for (UW j = 0; want && j < pocketcount(want); j++)
                    if (sametoken(tok, item(want, j))) {
                        number(thr_at(k)[THR_TID]);
                        break;
                    }
            }
        }
    }
}
