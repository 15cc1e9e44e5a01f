// Which objects take input while ⎕DQ waits: the marks of the objects that
// take part, the windows of the others disabled, and the system dialogs that
// a wait names run at its start.
#include "guiobj/guidqmark.h"

#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/stack.h"
#include "state/thread.h"

namespace {

// Classes run by a wait that names them rather than by the Root's.
bool ismodal(int cls) { return cls == GC_MSGBOX || cls == GC_FILEBOX || cls == GC_LOCATOR || cls == GC_PRINTER; }
bool isdialog(int cls) { return cls == GC_MSGBOX || cls == GC_FILEBOX || cls == GC_BROWSEBOX || cls == GC_LOCATOR; }

int classof(int32_t n) { return recpropclass(guirec(n)); }

// Whether object n is the Session object or lies below it.
bool belowsession(int32_t n) {
    for (int32_t k = n; k > 1; k = guiparent(k))
        if (classof(k) == GC_SESSION) return true;
    return false;
}

// Whether object n lies at or below object top.
bool below(int32_t n, int32_t top) {
    for (int32_t k = n; k > 0; k = k == 1 ? 0 : guiparent(k))
        if (k == top) return true;
    return false;
}

// Each watched object of frame f (0 for a forgotten entry).
template <class F>
void eachwatched(W* f, F fn) {
    for (W i = DQ_WATCH; i < 5 + f[4]; i++) fn(isref(f[i]) ? guilink_number(f[i]) : 0);
}

// Whether object n takes part in the wait of frame f (null: none, so only
// the Session): it or an ancestor is watched (the Root's entry does not count
// for menus and the modal classes, and counts for all under the Session);
// the Session also when the last entry passed over is not of a modal class.
bool takespart(int32_t n, W* f) {
    bool modalseen = false, inside = false;
    int cls = classof(n);
    bool byroot = belowsession(n) || !(ismodal(cls) || cls == GC_MENU);
    if (f) eachwatched(f, [&](int32_t e) {
        if (inside || !e || !guiobj_at(e)) return;
        inside = e == 1 ? byroot : below(n, e);
        if (!inside) modalseen = ismodal(classof(e));
    });
    return inside || (!modalseen && cls == GC_SESSION);
}

// The deliver flag of the queued records of the objects under top (those of
// window objects keep theirs: windows that take no part give no input).
struct DeliverMark {
    int32_t top;
    bool on;
};
void markrecord(EventDesc* d, void* arg) {
    auto* m = static_cast<DeliverMark*>(arg);
    uint8_t* r = guirec_try(d->object);
    // a record no longer live is dropped unread: its mark does not matter
    if (!(d->flags & EVR_LIVE) || !r || r[RB_KIND] == SK_WINDOW || !below(d->object, m->top)) return;
    d->flags = m->on ? d->flags | EVR_DELIVER : d->flags & ~EVR_DELIVER;
}

void markbits(int32_t n, bool on) {
    uint8_t* r = guirec(n);
    recsetflags(r, on ? recflags(r) | GF_DQ : recflags(r) & ~GF_DQ);
    if (n == 1) return;
    for (W c = guiobj_at(n)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) markbits(guilink_number(c), on);
}


bool haswindow(int32_t n) { return guirec(n)[RB_KIND] == SK_WINDOW; }

// Enable object n's window when it takes part and its Active property is
// set, else disable it.
void applyactive(int32_t n, bool part) {
    if (guisvc.dqenable && haswindow(n)) guisvc.dqenable(n, part && (recflags(guirec(n)) & GF_ACTIVE));
}

// Each top-level object of the running thread.
bool toplevelclass(int cls) {
    return cls == GC_FORM || cls == GC_MENU || cls == GC_MSGBOX || cls == GC_FILEBOX || cls == GC_BROWSEBOX ||
           cls == GC_CLIPBOARD || cls == GC_LOCATOR || cls == GC_TIMER || cls == GC_PROPERTYSHEET;
}
// By number, since a window's answer to being enabled may move the heap.
template <class F>
void eachtoplevel(F fn) {
    int32_t tid = int32_t(thr_curtid());
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (guiobj_at(n) && guiparent(n) == 1 && toplevelclass(classof(n)) && gui_objthread(n) == tid) fn(n);
}

// The innermost wait (the frame is found afresh: work done between may move it).
W* curwait() { return gui_dqframe(sitop()); }

// The start of object n for the wait: one without its bit loses its window's
// input; a dialog it waits on runs; another window follows its Active bit.
void start(int32_t n) {
    if (!guiobj_at(n)) return;
    uint8_t* r = guirec(n);
    bool part = recflags(r) & GF_DQ;
    if (!part) {
        if (classof(n) != GC_SESSION) applyactive(n, false);
        return;
    }
    // a dialog, or a Menu shown as a popup, it waits on runs
    if ((isdialog(classof(n)) || classof(n) == GC_MENU) && guisvc.runmodal) {
        guisvc.runmodal(n);
        return;
    }
    applyactive(n, true);
}

}  // namespace

int gui_setenabled_tree(int32_t n, int flag) {
    bool on = flag & 1;
    markbits(n, on);
    if (n == 1) return 1;
    DeliverMark m{n, on};
    evq_eachdesc(markrecord, &m);
    return 1;
}

int gui_inse(int32_t n) { return n > 0 && guiobj_at(n) && belowsession(n) ? 1 : 0; }

bool gui_isdqwait(W* f) { return hastag(f, frametag(FC_MARKER, MK_GUI6)) && 5 + f[4] > DQ_WATCH; }

W* gui_dqframe(W* f) {
    for (; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (gui_isdqwait(f)) return f;
    return nullptr;
}

void gui_dqapply(bool refocus) {
    eachtoplevel([](int32_t n) { gui_setenabled_tree(n, takespart(n, curwait())); });
    eachwatched(curwait(), [](int32_t e) {
        if (e > 1 && guiobj_at(e)) gui_setenabled_tree(e, 1);
    });
    if (thr_curtid() == 0) gui_setenabled_tree(1, takespart(1, curwait()));
    eachtoplevel(start);
    // a dialog that ran may have changed the list: read afresh each time
    for (W i = DQ_WATCH; curwait() && i < 5 + curwait()[4]; i++) {
        W w = curwait()[i];
        int32_t e = isref(w) ? guilink_number(w) : 0;
        if (e > 1 && guiobj_at(e) && guiparent(e) != 1) start(e);
    }
    if (refocus && guisvc.dqraise) guisvc.dqraise();
}

void gui_dqrestore() {
    if (curwait()) {
        eachtoplevel([](int32_t n) {
            bool part = classof(n) == GC_TIMER || takespart(n, curwait());
            gui_setenabled_tree(n, part);
            applyactive(n, part);
        });
        if (thr_curtid() == 0) gui_setenabled_tree(1, takespart(1, curwait()));
        return;
    }
    eachtoplevel([](int32_t n) {
        if (classof(n) == GC_FORM || classof(n) == GC_TIMER) gui_setenabled_tree(n, 1);
        applyactive(n, true);
    });
}

void gui_dqforget(int32_t n) {
    for (W* f = gui_dqframe(sitop()); f; f = gui_dqframe(isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr))
        for (W i = DQ_WATCH; i < 5 + f[4]; i++)
            if (isref(f[i]) && guilink_number(f[i]) == n) si_drop(&f[i]);
}
