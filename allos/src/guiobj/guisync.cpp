// Callbacks run at once for the window procedures that need their answers:
// on the object's own APL thread, in an event frame of their own, under a
// recovery point so that an error never leaves the window procedure.
#include "guiobj/guisync.h"

#include <algorithm>

#include "exec/runnow.h"
#include "guiobj/coords.h"
#include "guiobj/guidq.h"
#include "guiobj/guilayout.h"
#include "guiobj/guisvc.h"
#include "guiobj/guievents.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "platform/pwake.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/thread.h"

namespace {

enum : int { EV_CONFIGURE = 31, EV_GETTIPTEXT = 325 };

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// Whether a run must wait: APL code runs that is neither a ⎕DQ's wait (nor
// an event run) nor a dfn.
bool refused() {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (hastag(f, frametag(FC_MARKER, MK_GUI6)) || hastag(f, frametag(FC_MARKER, MK_GUI9))) return false;
        if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING) return true;
    }
    return false;
}

W result() { return reg(REG_RESULT).pocket; }

// A simple numeric array with at least one element.
bool isnumber(W* a) { return pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_NUMERIC) && pocketcount(a); }

void dropresult() { slotrelease(&reg(REG_RESULT).pocket); }

}  // namespace

int gui_runnow(int event, int32_t n, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value, bool refuse) {
    if (!guiobj_at(n) || (refuse && refused())) return -1;
    W prev = -1;
    int32_t tid = gui_objthread(n);
    if (threadlist() && tid != int32_t(thr_curtid()) && (prev = thr_activate(tid)) < 0) return -1;
    dropresult();
    W depth = runnow_sidepth();
    const int64_t args[4] = {a1, a2, a3, a4};
    ProtectedLocal r;
    protpush(&r);
    bool quiet = gui_cbquiet;
    gui_cbquiet = true;
    bool ok = guarded([&] { gui_runsync(n, event, args, value, &r.pocket); });
    gui_cbquiet = quiet;
    // an error leaves the run's frame behind
    while (runnow_sidepth() > depth) si_pop();
    reg(REG_RESULT).pocket = r.pocket;
    r.pocket = 0;
    protdrop(&r);
    if (prev >= 0) thr_activate(prev);
    return ok ? 0 : int(guarderror ? guarderror : uint32_t(-1));
}

int32_t cb_intresult() {
    W v = result();
    if (!isref(v)) return 1;
    W* a = P(v);
    return isarray(a) && isnumber(a) && pocketcount(a) == 1 ? val_intat(a, 0) : 1;
}

int32_t gui_eventnow(int event, int32_t n, int64_t a1, int64_t a2, int64_t a3, int64_t a4) {
    if (gui_eventaction(n, event) != EA_CALL) return 1;
    int code = gui_runnow(event, n, a1, a2, a3, a4, nullptr, false);
    int32_t answer = code ? 1 : cb_intresult();
    dropresult();
    return answer;
}

int gui_gettiptext(int32_t n, int64_t a1, int64_t a2, char16_t* buf, UW cap) {
    int action = gui_eventaction(n, EV_GETTIPTEXT);
    if (action == EA_DEFAULT || action == EA_IGNORE) return 1;
    if (action != EA_CALL) return 0;
    // the tip's text as it stands travels with the event
    ProtectedLocal text;
    UW len = 0;
    while (len < cap && buf[len]) len++;
    W* t = getarray(ET_WCHAR16, 1, len);
    std::copy(buf, buf + len, static_cast<char16_t*>(pdata(t)));
    protpush(&text, A(t));
    int code = gui_runnow(EV_GETTIPTEXT, n, a1, a2, 0, 0, &text.pocket, false);
    protdrop(&text);
    W v = result();
    int answer;
    if (code) {
        answer = 0;
    } else if (isref(v) && pkind(P(v)) == PK_NESTED) {
        W* it = pocketcount(P(v)) > 4 ? P(itemsof(P(v))[4]) : nullptr;
        answer = it && pkind(it) == PK_SIMPLE && (typeinfo[ptype(it)].flags & TF_CHAR);
        if (answer) {
            UW k = std::min<UW>(pocketcount(it), cap);
            for (UW i = 0; i < k; i++) {
                char32_t c = gui_charat(it, i);
                buf[i] = c > 0xFFFF ? u'\uFFFD' : char16_t(c);
            }
            buf[k < cap ? k : cap - 1] = 0;
        }
    } else {
        answer = -cb_intresult();
    }
    dropresult();
    return answer;
}

int gui_scrollnow(int32_t n, int event, int64_t* pos, int64_t* value) {
    int action = gui_eventaction(n, event);
    if (action == EA_DEFAULT || action == EA_IGNORE) return 1;
    if (action != EA_CALL) return 0;
    int code = gui_runnow(event, n, *pos, *value, int64_t(pwake_tickms()), 0, nullptr, true);
    if (code == -1) return -1;
    W v = result();
    int answer;
    if (isref(v) && pkind(P(v)) == PK_NESTED) {
        W* z = P(v);
        bool ok = !code && pocketcount(z) > 3 && isnumber(P(itemsof(z)[2])) && isnumber(P(itemsof(z)[3]));
        if (ok) {
            *pos = val_intat(P(itemsof(z)[2]), 0);
            *value = val_intat(P(itemsof(z)[3]), 0);
        }
        answer = ok ? 1 : -code;
    } else {
        answer = code ? 0 : cb_intresult();
    }
    dropresult();
    return answer;
}

int gui_onconfigure(int32_t n, int32_t value, int32_t r[4], bool live) {
    if (!live || gui_eventaction(n, EV_CONFIGURE) != EA_CALL)
        return gui_postevent(EV_CONFIGURE, n, value, r[0], r[1], r[2], r[3], nullptr);
    int code = gui_runnow(EV_CONFIGURE, n, r[0], r[1], r[2], r[3], nullptr, false);
    if (code) {
        dropresult();
        return code;
    }
    if (!guiobj_at(n)) {
        dropresult();
        return -2;
    }
    W v = result();
    int answer = 0;
    if (!isref(v)) {
        answer = 0;
    } else if (isnumber(P(v))) {
        answer = cb_intresult() == 0 ? -3 : 0;
    } else if (pkind(P(v)) == PK_NESTED && pocketcount(P(v)) >= 6) {
        float f[4];
        for (int i = 0; i < 4 && answer == 0; i++) {
            W* it = P(itemsof(P(v))[2 + i]);
            if (isnumber(it)) f[i] = float(val_real(it));
            else answer = 11;
        }
        int32_t pw = 0, ph = 0;
        if (guisvc.parentsize) guisvc.parentsize(n, &pw, &ph);
        PixRect px;
        // the message's y x height width, as Posn and Size read them
        const PosnSize ps{f[1], f[0], f[3], f[2]};
        if (answer == 0 && rect_frompos(&px, ps, gui_coordsystem(n), PixRect{0, 0, pw, ph}, gui_ranges(guiparent(n))))
            r[0] = px.top, r[1] = px.left, r[2] = px.bottom - px.top, r[3] = px.right - px.left;
    } else {
        answer = 11;
    }
    dropresult();
    return answer;
}
