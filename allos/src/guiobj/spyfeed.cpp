// The Event Viewer's rows.
#include "guiobj/spyfeed.h"

#include <cstdio>

#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guievents.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/penv.h"
#include "state/guard.h"
#include "state/stack.h"
#include "sysfns/guitables.h"

SpyServices spysvc;

namespace {

constexpr char16_t EXECUTE = u'\u234E';   // ⍎
constexpr size_t CALLBACKNAMECAP = 256;

// Copy the characters of the vector in slot after out[at] (cut at cap - 1
// units and at most most characters); the new length.
size_t putchars(W* slot, char16_t* out, size_t at, size_t cap, size_t most) {
    W* v = P(*slot);
    for (UW i = 0; i < pocketcount(v) && i < most && at + 1 < cap; i++) {
        char32_t c = gui_charat(v, i);
        out[at++] = c > 0xFFFF ? u'\uFFFD' : char16_t(c);
    }
    out[at] = 0;
    return at;
}

size_t putascii(const char* s, char16_t* out, size_t at, size_t cap) {
    for (; *s && at + 1 < cap; s++) out[at++] = char16_t(*s);
    out[at] = 0;
    return at;
}

}  // namespace

size_t spy_actiontext(int32_t n, int32_t event, char16_t* out, size_t cap) {
    if (!cap) return 0;
    out[0] = 0;
    W* o = guiobj_at(n);
    W entry = o ? evlist_entry(o[GO_EVENTS], event) : 0;
    int action = isref(entry) ? int(uint64_t(P(entry)[EB_ACTION]) & 0xFFFF) : EA_DEFAULT;
    W cb = isref(entry) ? P(entry)[EB_CALLBACK] : 0;
    char num[16];
    switch (action) {
    case EA_CALL:
    case EA_THREAD: {
        if (!isref(cb)) return 0;
        ProtectedLocal part, name;
        protpush(&part, si_ref(pkind(P(cb)) == PK_NESTED ? static_cast<W*>(pdata(P(cb)))[0] : cb));
        protpush(&name, gui_relname(&part.pocket, false));
        size_t k = putchars(&name.pocket, out, 0, cap, CALLBACKNAMECAP);
        protdrop(&name);
        protdrop(&part);
        return action == EA_THREAD ? putascii(" &", out, k, cap) : k;
    }
    case EA_EXECUTE: {
        if (!isref(cb) || cap < 2) return 0;
        out[0] = EXECUTE;
        W text = static_cast<W*>(pdata(P(cb)))[0];
        return putchars(&text, out, 1, cap, SIZE_MAX);
    }
    case EA_SYSOP:
        // the operation is known by its command number
        if (!isref(cb) || pkind(P(cb)) != PK_SIMPLE || !pocketcount(P(cb))) return 0;
        std::snprintf(num, sizeof num, "%d", int(pock_intat(P(cb), 0, 0)));
        return putascii(num, out, 0, cap);
    default:
        std::snprintf(num, sizeof num, "%d", action);
        return putascii(num, out, 0, cap);
    }
}

void spy_stamp(const int32_t ts[7], char16_t* out, size_t cap) {
    char s[64];
    std::snprintf(s, sizeof s, "%4i %2i %2i %2i %2i %2i %3i", ts[0], ts[1], ts[2], ts[3], ts[4], ts[5], ts[6]);
    putascii(s, out, 0, cap);
}

int spy_wants(int32_t n, int32_t event, int mode) { return spysvc.wants ? spysvc.wants(n, event, mode) : 0; }

void spy_feed(W rec, int mode) {
    // nothing watches until the viewer comes: one test per event
    if (!spysvc.wants) return;
    const EventDesc* d = evrec_desc(P(rec));
    if (!(d->flags & EVR_LIVE)) return;
    // a viewer listing the queues lists them again with the new record
    bool relist = mode == 4 && spysvc.relist && spy_wants(d->object, d->event, 1);
    if (spy_wants(d->object, d->event, mode)) {
        // held while its row is made, which may move it
        ProtectedLocal held;
        protpush(&held, si_ref(rec));
        spy_addrecord(&held.pocket);
        protdrop(&held);
    }
    if (relist) spysvc.relist();
}

void spy_addrecord(W* slot) {
    const EventDesc d = *evrec_desc(P(*slot));
    int32_t n = d.object;
    const uint8_t* r = n > 0 ? guirec_try(n) : nullptr;
    if (!r || !spysvc.addrow) return;
    SpyRow row{};
    int cls = r[RB_KIND] == GC_OCXCONTROL ? GC_OCXCONTROL : r[RB_CLASS];
    putascii(cls < NGUICLASSES ? guiclassnames[cls] : "", row.classname, 0, 64);
    ProtectedLocal name;
    protpush(&name, gui_objnsname(n));
    putchars(&name.pocket, row.object, 0, SPYNAMECAP, SIZE_MAX);
    protdrop(&name);
    row.event = d.event;
    const char16_t* en = eventname(n, d.event);
    size_t k = 0;
    for (; en[k] && k + 1 < 64; k++) row.eventname[k] = en[k];
    row.eventname[k] = 0;
    spy_actiontext(n, d.event, row.action, SPYACTIONCAP);
    int32_t ts[7];
    penv_localtime(ts);
    spy_stamp(ts, row.stamp, SPYSTAMPCAP);
    row.seq = d.seq;
    row.supplied = d.flags & EVR_SUPPLIED;
    row.thread = gui_objthread(n);
    // the record being run gets its message now (the run keeps it); a
    // message that cannot be built leaves the row without one
    if (!isref(P(*slot)[QE_MSG]) && qdq_curframe() == *slot) guarded([&] { gui_eventmsg(n); });
    ProtectedLocal msg;
    protpush(&msg, si_ref(P(*slot)[QE_MSG]));
    row.message = isref(msg.pocket) ? &msg.pocket : nullptr;
    spysvc.addrow(&row);
    protdrop(&msg);
}

W spy_refeed(W, W arg) {
    W* t = guitable();
    if (!t || !spysvc.wants) return arg;
    // one more reference holds each record while its row is made
    ProtectedLocal cur;
    protpush(&cur, si_ref(static_cast<W*>(pdata(t))[GT_QUEUE]));
    while (isref(cur.pocket)) {
        const EventDesc* d = evrec_desc(P(cur.pocket));
        if ((d->flags & EVR_LIVE) && spy_wants(d->object, d->event, 1)) spy_addrecord(&cur.pocket);
        guichain_next(&cur.pocket, QE_NEXT);
    }
    protdrop(&cur);
    return arg;
}

void spy_dropqueued(uint32_t seq) {
    W* t = guitable();
    for (W r = t ? static_cast<W*>(pdata(t))[GT_QUEUE] : 0; isref(r); r = P(r)[QE_NEXT]) {
        EventDesc* d = evrec_desc(P(r));
        if (d->seq == seq) d->flags &= ~EVR_LIVE;
    }
}
