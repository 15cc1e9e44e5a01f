// Events run at once from inside a window procedure.
#include "guiobj/guinow.h"

#include <cstring>

#include "guiobj/guidq.h"
#include "guiobj/guilayout.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"

namespace {

constexpr int EV_CONFIGURE = 31;

EventDesc descof(int ev, int32_t n, int32_t extra, const int64_t a[4]) {
    EventDesc d{};
    d.event = ev;
    for (int i = 0; i < 4; i++) d.arg[i] = a[i];
    d.object = n;
    d.extra = extra;
    d.flags = EVR_LIVE | EVR_DELIVER;
    d.seq = evseq_next();
    return d;
}

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

bool number(W v, double* out) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || !(typeinfo[ptype(P(v))].flags & TF_NUMERIC) ||
        pocketcount(P(v)) != 1)
        return false;
    *out = val_real(P(v));
    return true;
}

}  // namespace

int gui_eventnow(int ev, int32_t n, int32_t extra, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value,
                 W* result) {
    const int64_t a[4] = {a1, a2, a3, a4};
    ProtectedLocal got;
    protpush(&got);
    int ran = gui_runnow(n, descof(ev, n, extra, a), value, &got.pocket);
    int answer = 1;
    double v;
    if (ran == 0) gui_postevent(ev, n, extra, a1, a2, a3, a4, value);
    else if (ran < 0) answer = -1;
    else if (number(got.pocket, &v)) answer = int(v);
    if (result) {
        si_drop(result);
        *result = got.pocket;
        got.pocket = 0;
    }
    protdrop(&got);
    return answer;
}

int gui_onconfigure(int32_t n, int code, PixRect* r, const PixRect& ref) {
    const uint8_t* rec = guirec_try(n);
    if (!rec) return 1;
    PosnSize ps;
    std::memcpy(&ps, rec + WR_POSN, sizeof ps);
    rect_topos(&ps, *r, gui_coordsystem(n), ref, gui_ranges(guiparent(n)));
    ProtectedLocal got;
    protpush(&got);
    const int64_t a[4] = {coord_round(ps.y), coord_round(ps.x), coord_round(ps.h), coord_round(ps.w)};
    int ran = gui_runnow(n, descof(EV_CONFIGURE, n, code, a), nullptr, &got.pocket);
    int refused = !guiobj_at(n);
    double v;
    if (ran == 1 && !refused && number(got.pocket, &v)) {
        refused = v == 0;
    } else if (ran == 1 && !refused && isref(got.pocket) && pkind(P(got.pocket)) == PK_NESTED &&
               pocketcount(P(got.pocket)) >= 6) {
        // a message with other numbers moves the window there instead
        double k[4];
        bool all = true;
        for (int i = 0; i < 4; i++) all &= number(itemsof(P(got.pocket))[2 + i], &k[i]);
        PixRect to;
        if (all && rect_frompos(&to, {float(k[1]), float(k[0]), float(k[3]), float(k[2])}, gui_coordsystem(n), ref,
                                gui_ranges(guiparent(n))))
            *r = to;
    }
    protdrop(&got);
    return refused;
}

bool gui_defaultnow(int ev, int32_t n, int64_t a1) {
    const int64_t a[4] = {a1, 0, 0, 0};
    return gui_performnow(n, descof(ev, n, 0, a));
}
