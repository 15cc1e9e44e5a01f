// Queued events: records, the queues of the APL threads, posting and the
// names and numbers of events.
#include "guiobj/guiqueue.h"

#include <cstdio>
#include <cstring>

#include "guiobj/guiclass.h"
#include "guiobj/guievents.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/stack.h"
#include "state/thread.h"

namespace {

constexpr int EV_MOUSEMOVE = 3, EV_MOUSEENTER = 6, EV_MOUSELEAVE = 7, EV_DRAGDROP = 11, EV_KEYPRESS = 22,
              EV_CHANGE = 36, EV_DDE = 50, EV_IDLE = 130, EV_TIMER = 140;
constexpr int NAMEMAX = 1022;

uint32_t seqcounter;

// The running thread's last queued record, kept while nothing has moved or
// left its queue since, so that appending needs no walk: forgotten at every
// collection, thread switch, unlinking and change of table.
struct TailHint {
    W table;
    W last;
} tailhint;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

bool queues(int action) {
    return action == EA_RETURN || action == EA_CALL || action == EA_EXECUTE || action == EA_THREAD;
}

// The word that heads the queue of thread tid: item 0 of the table for
// the running thread, else a word of its record; null when it has none.
W* queuehead(int32_t tid) {
    W* t = guitable();
    if (!t) return nullptr;
    if (!threadlist() || tid == thr_curtid()) return &itemsof(t)[GT_QUEUE];
    for (W i = 1; i < thr_count(); i++)
        if (thr_at(i)[THR_TID] == tid) return &thr_at(i)[THR_GUIQ];
    return nullptr;
}

// Each record of a chain, the chain's head word given.
template <class F>
void eachrecord(W* head, F fn) {
    for (W r = *head; isref(r); r = P(r)[QE_NEXT]) fn(P(r));
}

// Every queue: the running thread's and the other threads'.
template <class F>
void eachqueue(F fn) {
    W* t = guitable();
    if (!t) return;
    fn(&itemsof(t)[GT_QUEUE]);
    for (W i = 1; threadlist() && i < thr_count(); i++) fn(&thr_at(i)[THR_GUIQ]);
}

// The thread switch moves the queues (no allocation).
void swapqueues(W* away, W* to) {
    W* t = guitable();
    if (!t) return;
    W& q = itemsof(t)[GT_QUEUE];
    evq_forget();
    away[THR_GUIQ] = q;
    q = to[THR_GUIQ];
    to[THR_GUIQ] = 0;
}

// Make and queue a record for event of object n (an object's events at the
// tail, or at the front).
void postrecord(int event, int32_t n, int32_t extra, const int64_t* a, W* value, bool front) {
    EventDesc d{};
    d.event = event;
    for (int i = 0; i < 4; i++) d.arg[i] = a[i];
    d.object = event == EV_KEYPRESS ? -1 : n;
    d.extra = extra;
    d.flags = EVR_LIVE | EVR_DELIVER;
    d.seq = evseq_next();
    evq_queue(evrec_new(d, value), n, front);
}

int postwith(int event, int32_t n, int32_t extra, const int64_t* a, W* value, bool front, bool flush) {
    int action = gui_eventaction(n, event);
    if (queues(action)) {
        if (flush) gui_flushchange(n, event);
        postrecord(event, n, extra, a, value, front);
    }
    return action;
}

}  // namespace

bool event_hasother(int e) {
    return e == 6 || e == 7 || e == 11 || e == 24 || e == 36 || (e >= 40 && e <= 43) || e == 150 || e == 157 ||
           e == 180;
}

uint32_t evseq_next() { return seqcounter++; }

W evrec_new(const EventDesc& d, W* value) {
    W* f = si_newframe(SUB_PROPSTORE, QE_WORDS - 5, 3);
    std::memcpy(f + QE_DESC, &d, sizeof d);
    if (value && isref(*value)) {
        f[QE_VALUE] = *value;
        *value = 0;
    }
    return A(f);
}

int32_t gui_objthread(int32_t n) {
    W* o = n > 1 ? guiobj_at(n) : nullptr;
    if (!o || !isref(o[GO_STORE])) return 0;
    W vals = P(o[GO_STORE])[PS_VALUES];
    if (!isref(vals)) return 0;
    W state = itemsof(P(vals))[PVI_STATE];
    if (!isref(state)) return 0;
    W t = itemsof(P(state))[OSI_THREAD];
    return isref(t) ? val_int(P(t)) : 0;
}

void evq_queue(W rec, int32_t owner, bool front) {
    W* head = queuehead(gui_objthread(owner));
    if (!head) {
        _relpref(&rec);
        return;
    }
    W table = rootarea[RW_GUITABLE];
    bool running = head == &itemsof(P(table))[GT_QUEUE];
    bool empty = !isref(*head);
    if (!front) {
        if (running && tailhint.table == table && isref(tailhint.last) && !isref(P(tailhint.last)[QE_NEXT]))
            head = &P(tailhint.last)[QE_NEXT];
        while (isref(*head)) head = &P(*head)[QE_NEXT];
    }
    P(rec)[QE_NEXT] = *head;
    *head = rec;
    if (running && (!front || empty)) tailhint = {table, rec};
    spy_feed(rec, 4);
}

void evq_forget() { tailhint = {0, 0}; }

W evq_take(bool unlink) {
    W* t = guitable();
    if (!t) return 0;
    W* w = &itemsof(t)[GT_QUEUE];
    while (isref(*w)) {
        W* r = P(*w);
        uint32_t f = evrec_desc(r)->flags;
        if (!(f & EVR_LIVE)) {
            evq_forget();
            W dead = *w;
            *w = r[QE_NEXT];
            r[QE_NEXT] = 0;
            _relpref(&dead);
            continue;
        }
        if (f & EVR_DELIVER) {
            W got = *w;
            if (!unlink) return got;
            evq_forget();
            *w = r[QE_NEXT];
            r[QE_NEXT] = 0;
            return got;
        }
        w = &r[QE_NEXT];
    }
    return 0;
}

W evq_next() {
    if (W r = evq_take(true)) return r;
    W* root = guiobj_at(1);
    if (!root || !queues(evlist_find(root[GO_EVENTS], EV_IDLE))) return 0;
    EventDesc d{};
    d.event = EV_IDLE;
    d.object = 1;
    d.flags = EVR_LIVE | EVR_DELIVER;
    d.seq = evseq_next();
    return evrec_new(d, nullptr);
}

void evq_eachdesc(void (*fn)(EventDesc* d, void* arg), void* arg) {
    W* t = guitable();
    if (t) eachrecord(&itemsof(t)[GT_QUEUE], [&](W* r) { fn(evrec_desc(r), arg); });
}

int64_t evq_livecount() {
    W* head = queuehead(0);
    int64_t n = 0;
    if (head) eachrecord(head, [&](W* r) { n += (evrec_desc(r)->flags & EVR_LIVE) != 0; });
    return n;
}

void evq_withdraw(int32_t n) {
    eachqueue([&](W* head) {
        eachrecord(head, [&](W* r) {
            EventDesc* d = evrec_desc(r);
            if (event_hasother(d->event) && d->extra == n) d->extra = 0;
            if (d->object == n || d->event == EV_DRAGDROP) d->flags &= ~EVR_LIVE;
        });
    });
}

// ---- actions and posting --------------------------------------------------------------------------

int32_t gui_pendingchange;
void (*gui_postchange)(int32_t n);

bool gui_inputblocked(int32_t n) {
    if (n == 1) return false;
    uint8_t* r = guirec_try(n);
    return !r || (recflags(r) & GF_NOINPUT);
}

int gui_eventaction(int32_t n, int event) {
    if (event == EV_KEYPRESS && n != 1) return EA_RETURN;
    if (gui_inputblocked(n)) return EA_DEFAULT;
    W* o = guiobj_at(n);
    return o ? evlist_find(o[GO_EVENTS], event) : EA_DEFAULT;
}

int gui_postevent(int event, int32_t n, int32_t extra, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value) {
    const int64_t a[4] = {a1, a2, a3, a4};
    int action = postwith(event, n, extra, a, value, false, true);
    return action == EA_DEFAULT || action == EA_EXECUTE ? 0 : 1;
}

int gui_postfirst(int event, int32_t n, int32_t extra, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value) {
    const int64_t a[4] = {a1, a2, a3, a4};
    return postwith(event, n, extra, a, value, true, false);
}

void gui_flushchange(int32_t target, int event) {
    int32_t p = gui_pendingchange;
    if (!p || p == target) return;
    if (event == EV_MOUSEMOVE || event == EV_MOUSEENTER || event == EV_MOUSELEAVE || event == EV_DDE ||
        event == EV_TIMER)
        return;
    // socket and multimedia events leave the edited field alone
    if (event >= 370 && event <= 399) return;
    gui_pendingchange = 0;
    if (gui_postchange) gui_postchange(p);
}

uint32_t gui_msgxlate(uint32_t msg) {
    static const uint16_t pairs[][2] = {
        {256, 2148}, {257, 2150}, {258, 2144}, {260, 2160}, {261, 2199}, {262, 2146}, {512, 2137}, {513, 2138},
        {514, 2141}, {515, 2172}, {516, 2139}, {517, 2142}, {518, 2173}, {519, 2140}, {520, 2143}, {521, 2174},
        {522, 2228}, {256, 2254}, {258, 2255}, {257, 2256},
    };
    for (const auto& p : pairs) {
        if (p[1] == msg) return p[0];
        if (p[0] == msg && p[1] < 2254) return p[1];
    }
    return 0;
}

// ---- names and numbers ------------------------------------------------------------------------------

const char16_t* eventname(int32_t, int32_t event) {
    static char16_t buf[256];
    const char* name = gui_eventname(event);
    char text[32];
    if (!name) {
        std::snprintf(text, sizeof text, "%i", int(event));
        name = text;
    }
    UW i = 0;
    for (; name[i] && i < 255; i++) buf[i] = char16_t(uint8_t(name[i]));
    buf[i] = 0;
    return buf;
}

int32_t eventnumber(int32_t object, const char16_t* text, UW len, bool byname, bool* wasname) {
    *wasname = false;
    if (len < 1 || len > NAMEMAX) return -1;
    char16_t name[NAMEMAX + 1];
    std::memcpy(name, text, len * sizeof(char16_t));
    name[len] = 0;
    *wasname = true;
    bool named;
    int ev = gui_eventnumber(name, &named);
    if (named && !byname) {
        // only the events of the object's class, spelt exactly
        uint8_t* r = guirec_try(object);
        int cls = r ? recpropclass(r) : GC_NAMESPACE;
        const char* names[NGUIPROPS];
        int k = gui_names(cls, GL_EVENTS, names);
        bool found = false;
        for (int i = 0; i < k && !found; i++) {
            UW j = 0;
            while (j < len && names[i][j] && char16_t(uint8_t(names[i][j])) == name[j]) j++;
            found = j == len && !names[i][j];
        }
        return found ? ev : -1;
    }
    if (!named) *wasname = false;
    return ev;
}

void guiqueue_init() { sihooks.threadqueue = swapqueues; }
