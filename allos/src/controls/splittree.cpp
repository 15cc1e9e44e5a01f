// The split tree: rectangles, effective positions, limits, pushes and layout.
#include "controls/splittree.h"

#include <cstring>

SplitOps splitops;

namespace {

int32_t minof(const SplitNode* c) { return c && (c->flags & SN_HASMIN) ? c->minsize : 0; }
int32_t maxof(const SplitNode* c) { return c && (c->flags & SN_HASMAX) ? c->maxsize : SPLIT_NOMAX; }

// The parts of n's rectangle r (split_cut).
inline void cut(DockHost* h, const SplitNode* n, const SplitRect& r, SplitRect* first, SplitRect* second,
                SplitRect* bar) {
    bool vert = split_vertical(n);
    // most bars are neither pinned nor anchored far: their position is the stored one
    int32_t w = split_barwidth(n), p = n->flags & (SN_PINNED | SN_FAR) ? split_pos(h, n, &r) : n->pos, at = p - w / 2;
    *first = *second = *bar = r;
    split_faredge(*first, vert) = at;
    split_nearedge(*second, vert) = at + w;
    split_nearedge(*bar, vert) = at;
    split_faredge(*bar, vert) = at + w;
}

// The rectangle of one child of p, p's own rectangle being pr.
SplitRect childrect(DockHost* h, const SplitNode* p, const SplitRect& pr, bool first) {
    SplitRect a, b, bar;
    cut(h, p, pr, &a, &b, &bar);
    return first ? a : b;
}

// A pinned bar's position: at the limit it is held to, within its rectangle
// narrowed by the parallel bars inside it.
int32_t pinnedpos(DockHost* h, const SplitNode* n, SplitRect r) {
    bool vert = split_vertical(n);
    int32_t lo = split_nearedge(r, vert), hi = split_faredge(r, vert);
    int32_t least = 32765, most = 0;
    for (const SplitNode* c = n->second; c; c = c->second)
        if (c->first && split_vertical(c) == vert) {
            int32_t p = split_pos(h, c, nullptr);
            if (p < least) least = p;
        }
    for (const SplitNode* c = n->first; c; c = c->first)
        if (c->first && split_vertical(c) == vert) {
            int32_t p = split_pos(h, c, nullptr);
            if (p > most) most = p;
        }
    if (least < 32765) hi = least;
    if (most > 0) lo = most;
    int32_t w = split_barwidth(n), odd = w % 2;
    if (n->flags & SN_PINFAR) {
        int32_t t = hi - w / 2 - minof(n->second) - odd;
        int32_t cap = lo + maxof(n->first) + w / 2;
        return cap >= t ? t : cap;
    }
    int32_t t = lo + minof(n->first) + w / 2 + odd;
    int32_t cap = hi - w / 2 - maxof(n->second);
    return t >= cap ? t : cap;
}

// ---- sorted lists ----

bool listadd(SplitList* l, SplitNode* n, int32_t p) {
    if (l->count == l->cap) {
        int32_t cap = l->cap ? l->cap * 2 : 64;
        auto* at = static_cast<SplitListEntry*>(splitops.alloc(size_t(cap) * sizeof(SplitListEntry)));
        if (!at) return false;
        if (l->count) std::memcpy(at, l->at, size_t(l->count) * sizeof(SplitListEntry));
        splitops.release(l->at);
        l->at = at;
        l->cap = cap;
    }
    int32_t i = 0;
    while (i < l->count && l->at[i].pos < p) i++;
    std::memmove(l->at + i + 1, l->at + i, size_t(l->count - i) * sizeof(SplitListEntry));
    l->at[i] = {n, p};
    l->count++;
    return true;
}

intptr_t listbar(SplitNode* n, void* data) {
    auto* h = static_cast<DockHost*>(data);
    // a bar that finds no room stays out of the lists and keeps its place
    if (n->bar) listadd(&h->lists[split_vertical(n)], n, split_pos(h, n, nullptr));
    return 0;
}

void buildlists(DockHost* h) {
    h->lists[0].count = h->lists[1].count = 0;
    bool was = h->oldsize;
    h->oldsize = h->listpass == 2;
    if (h->root) split_walk(h->root, listbar, h);
    h->oldsize = was;
    h->listready = true;
}

// A pass that keeps one set of lists across the moves it makes; the state
// before it, to be put back by passend.
struct ListPass {
    int8_t pass;
    bool ready;
};
ListPass passbegin(DockHost* h, int8_t pass) {
    ListPass was{h->listpass, h->listready};
    h->listpass = pass;
    h->listready = false;
    return was;
}
void passend(DockHost* h, ListPass was) {
    h->listpass = was.pass;
    h->listready = was.ready;
}

int32_t listindex(const SplitList& l, const SplitNode* n) {
    for (int32_t i = 0; i < l.count; i++)
        if (l.at[i].node == n) return i;
    return -1;
}

// The distance two parallel bars keep: the pane between them at its minimum
// and half of both bars.
int32_t gap(const SplitNode* lower, const SplitNode* moving, const SplitNode* other) {
    int32_t w = split_barwidth(moving);
    int32_t halves = other->first ? (w + split_barwidth(other)) / 2 : w / 2;
    return minof(lower->second) + halves;
}

// Whether two parallel bars face each other across the axis.
bool overlap(DockHost* h, const SplitNode* x, const SplitNode* y) {
    SplitRect a, b;
    split_barrect(h, x, &a);
    split_barrect(h, y, &b);
    return split_vertical(x) ? a.top < b.bottom && b.top < a.bottom : a.left < b.right && b.left < a.right;
}

// Push neighbour x in direction dir to position to, for n: whether it moved
// (one that another bar pushes that way stays).
bool pushto(DockHost* h, SplitNode* x, SplitNode* n, uint32_t dir, int32_t to) {
    SplitNode*& by = dir == SN_PUSHEDBACK ? x->backpusher : x->fwdpusher;
    if (x->flags & dir) {
        if (by != n) return false;
    } else {
        x->flags |= dir;
        by = n;
    }
    split_moveto(h, x, to, SPLIT_PUSHED, 0);
    return true;
}

// ---- layout ----

struct LayoutPass {
    const SplitRect* old;   // the host's window rectangle before a resize, or null
    SplitRect now;          // its window rectangle now (with old)
};

// Whether the windows of up's children keep their z-order.
bool keeporder(const SplitNode* up) { return up->flags & SN_NOZORDER; }

// Put the bar of n (rectangle r, the bar's b; up its parent or null) in place.
void placebar(DockHost* h, SplitNode* n, const SplitNode* up, const SplitRect& r, SplitRect b, const LayoutPass& lp) {
    if (!n->bar) return;
    if (lp.old) {
        bool vert = split_vertical(n);
        SplitRect o = *lp.old, c = lp.now;
        int32_t d = n->flags & SN_FAR ? split_faredge(o, vert) - split_faredge(c, vert) : split_nearedge(o, vert) - split_nearedge(c, vert);
        // no change of edge: the push would store what is stored
        if (d) {
            int32_t p = split_pos(h, n, &r);
            split_push(h, n, p, p + d, nullptr);
            SplitRect first, second;
            split_cut(h, n, r, &first, &second, &b);
        }
    }
    splitops.place(n->bar, b, keeporder(up ? up : n), true);
}

void layoutnode(DockHost* h, SplitNode* n, const SplitNode* up, const SplitRect& r, const LayoutPass& lp) {
    if (!n->first) {
        if (up && n->window) splitops.place(n->window, r, keeporder(up), false);
        return;
    }
    SplitRect first, second, bar;
    cut(h, n, r, &first, &second, &bar);
    layoutnode(h, n->second, n, second, lp);
    layoutnode(h, n->first, n, first, lp);
    placebar(h, n, up, r, bar, lp);
}

void layoutwith(DockHost* h, SplitNode* n, const LayoutPass& lp) {
    SplitRect r;
    split_rect(h, n, &r);
    layoutnode(h, n, n->parent, r, lp);
}

intptr_t rereadone(SplitNode* n, void* data) {
    auto* h = static_cast<DockHost*>(data);
    if (!n->bar || (n->flags & SN_PINNED)) return 0;
    SplitRect b;
    splitops.barplace(h->window, n->bar, &b);
    n->pos = split_fromfar(h, n, split_nearedge(b, split_vertical(n)) + split_barwidth(n) / 2);
    return 0;
}

intptr_t freeone(SplitNode* n, void*) {
    if (n->parent) (n->parent->first == n ? n->parent->first : n->parent->second) = nullptr;
    if (n->bar) splitops.destroybar(n->bar);
    splitops.release(n);
    return 0;
}

}  // namespace

SplitNode* split_newnode(SplitWin window) {
    auto* n = static_cast<SplitNode*>(splitops.alloc(sizeof(SplitNode)));
    if (!n) return nullptr;
    std::memset(n, 0, sizeof *n);
    n->window = window;
    n->barwidth = -1;
    return n;
}

int32_t split_barwidth(const SplitNode* n) {
    if (!n->first) return 0;
    return n->barwidth == -2 ? splitops.framewidth() : n->barwidth == -1 ? 3 : n->barwidth;
}

void dockhost_usablerect(DockHost* h, SplitRect* r) {
    if (h->oldsize) {
        *r = h->saved;
        splitops.clientofwindow(h->window, r);
        *r = {0, 0, r->right - r->left, r->bottom - r->top};
        return;
    }
    splitops.clientrect(h->window, r);
    if (h->askingarea) return;
    h->askingarea = true;
    splitops.send(h->window, SM_AREA, 0, reinterpret_cast<intptr_t>(r));
    h->askingarea = false;
}

void split_rect(DockHost* h, const SplitNode* n, SplitRect* r) {
    if (!n->parent) {
        dockhost_usablerect(h, r);
        return;
    }
    SplitRect pr;
    split_rect(h, n->parent, &pr);
    *r = childrect(h, n->parent, pr, n->parent->first == n);
}

int32_t split_fromfar(DockHost* h, const SplitNode* n, int32_t pos) {
    if (!(n->flags & SN_FAR)) return pos;
    SplitRect u;
    dockhost_usablerect(h, &u);
    return split_faredge(u, split_vertical(n)) - pos;
}

int32_t split_pos(DockHost* h, const SplitNode* n, const SplitRect* r) {
    if (!(n->flags & SN_PINNED)) return split_fromfar(h, n, n->pos);
    SplitRect own;
    if (r) own = *r;
    else split_rect(h, n, &own);
    return pinnedpos(h, n, own);
}

void split_barrect(DockHost* h, const SplitNode* n, SplitRect* r) {
    SplitRect own, first, second;
    split_rect(h, n, &own);
    split_cut(h, n, own, &first, &second, r);
}

void split_cut(DockHost* h, const SplitNode* n, const SplitRect& r, SplitRect* first, SplitRect* second,
               SplitRect* bar) {
    cut(h, n, r, first, second, bar);
}

void split_moveto(DockHost* h, SplitNode* n, int32_t a, int mode, uint32_t clear) {
    n->flags &= ~clear;
    uint32_t was = n->flags;
    SplitWin w1 = n->first ? n->first->window : nullptr, w2 = n->second ? n->second->window : nullptr;
    int32_t w = split_barwidth(n), half = w / 2 + w % 2;
    SplitRect r;
    split_rect(h, n, &r);
    n->flags &= ~SN_PINNED;
    if (mode != SPLIT_PUSHED) {
        bool vert = split_vertical(n);
        int32_t lo = split_nearedge(r, vert), hi = split_faredge(r, vert);
        int32_t min1 = minof(n->first), max1 = maxof(n->first), min2 = minof(n->second), max2 = maxof(n->second);
        if (a <= lo + half + min1) a = lo + half + min1, n->flags |= SN_PINNEAR;
        if (a > lo + half + max1) a = lo + half + max1, n->flags |= SN_PINFAR;
        if (a + half + min2 >= hi) a = hi - half - min2, n->flags |= SN_PINFAR;
        if (a + half + max2 < hi) a = hi - half - max2, n->flags |= SN_PINNEAR;
    }
    SplitNotify note{n->id, a, mode, w1, w2, {}};
    splitops.send(h->window, SM_MOVING, uintptr_t(uint32_t(n->id)), reinterpret_cast<intptr_t>(&note));
    split_push(h, n, a, split_pos(h, n, &r), n);
    split_layout(h, n);
    split_barrect(h, n, &note.bar);
    splitops.send(h->window, SM_MOVED, uintptr_t(uint32_t(n->id)), reinterpret_cast<intptr_t>(&note));
    if (n->flags == was) return;
    if (w1) splitops.send(w1, SM_PINCHANGED, was, intptr_t(n->flags));
    if (w2) splitops.send(w2, SM_PINCHANGED, was, intptr_t(n->flags));
}

void split_push(DockHost* h, SplitNode* n, int32_t a, int32_t b, SplitNode* origin) {
    ListPass own{};
    bool mine = h->listpass == 0;
    if (mine) own = passbegin(h, 1);
    if (!h->listready) buildlists(h);
    const SplitList& l = h->lists[split_vertical(n)];
    int32_t i = listindex(l, n);
    if (i >= 0) {
        n->flags |= SN_MOVING;
        SplitNode* q = i > 0 ? l.at[i - 1].node : nullptr;
        SplitNode* r = i + 1 < l.count ? l.at[i + 1].node : nullptr;
        if (a < b) {
            bool pushed = false;
            if (q) {
                int32_t c = gap(q, n, q);
                if (split_pos(h, q, nullptr) + c >= a && !(q->flags & SN_MOVING) && overlap(h, q, n)) {
                    if (!(q->flags & SN_PUSHED)) q->remembered = q->pos;
                    pushed = pushto(h, q, n, SN_PUSHEDBACK, a - c);
                }
            }
            if (r && (r->flags & SN_PUSHED) && overlap(h, n, r)) {
                int32_t d = gap(n, n, r);
                if (pushed && origin == n && (r->flags & SN_PUSHEDFWD) && r->fwdpusher == n) r->flags &= ~SN_PUSHED;
                else if (a < split_fromfar(h, r, r->remembered) - d) split_release(h, r, n, SN_PUSHEDFWD);
                else if (!(r->flags & SN_MOVING)) pushto(h, r, n, SN_PUSHEDFWD, a + d);
            }
        } else if (a > b) {
            bool pushed = false;
            if (r) {
                int32_t c = gap(n, n, r);
                if (a >= split_pos(h, r, nullptr) - c && !(r->flags & SN_MOVING) && overlap(h, n, r)) {
                    if (!(r->flags & SN_PUSHED)) r->remembered = r->pos;
                    pushed = pushto(h, r, n, SN_PUSHEDFWD, a + c);
                }
            }
            if (q && (q->flags & SN_PUSHED) && overlap(h, q, n)) {
                int32_t d = gap(q, n, q);
                if (pushed && origin == n && (q->flags & SN_PUSHEDBACK) && q->backpusher == n) q->flags &= ~SN_PUSHED;
                else if (split_fromfar(h, q, q->remembered) + d < a) split_release(h, q, n, SN_PUSHEDBACK);
                else if (!(q->flags & SN_MOVING)) pushto(h, q, n, SN_PUSHEDBACK, a - d);
            }
        }
        if (!(n->flags & SN_PINNED)) n->pos = split_fromfar(h, n, a);
        n->flags &= ~SN_MOVING;
    }
    if (mine) passend(h, own);
}

void split_release(DockHost* h, SplitNode* x, SplitNode* y, uint32_t direction) {
    SplitNode* by = direction == SN_PUSHEDBACK ? x->backpusher : x->fwdpusher;
    if ((x->flags & SN_PUSHED) != direction || (x->flags & SN_MOVING) || by != y) return;
    x->flags &= ~SN_PUSHED;
    split_moveto(h, x, split_fromfar(h, x, x->remembered), SPLIT_PUSHED, 0);
    split_layout(h, x);
}

void split_setpos(DockHost* h, SplitNode* n, int32_t a, bool unpin) {
    if (unpin) n->flags &= ~SN_PINNED;
    ListPass was = passbegin(h, 2);
    split_push(h, n, a, split_pos(h, n, nullptr), nullptr);
    passend(h, was);
    n->flags &= ~SN_PUSHED;
    split_layout(h, n);
}

void split_layout(DockHost* h, SplitNode* n) { layoutwith(h, n, {nullptr, {}}); }

void split_relayout(DockHost* h) {
    if (!h->root) return;
    LayoutPass lp{&h->saved, {}};
    splitops.windowrect(h->window, &lp.now);
    ListPass was = passbegin(h, 2);
    layoutwith(h, h->root, lp);
    passend(h, was);
}

void split_rereadpos(DockHost* h) {
    if (h->root) split_walk(h->root, rereadone, h);
}

void split_pin(DockHost* h, SplitNode* n, uint32_t mode) {
    uint32_t s = n->flags & SN_PINNED;
    int32_t was = split_pos(h, n, nullptr);
    if (mode == 0) mode = uint32_t(int32_t(int16_t(s == SN_PINFAR ? n->pinmem >> 16 : n->pinmem & 0xFFFF)));
    else if (mode == SN_PINNEAR) n->pinmem = (n->pinmem & 0xFFFF0000u) | s;
    else if (mode == SN_PINFAR) n->pinmem = (n->pinmem & 0xFFFFu) | (s << 16);
    n->flags = (mode & SN_PINNED) | (n->flags & ~SN_PINNED);
    if (n->bar) splitops.showbar(n->bar, n->flags);
    if (n->flags & SN_PINNED) {
        split_layout(h, n);
        return;
    }
    int32_t e = split_fromfar(h, n, n->pos);
    n->pos = split_fromfar(h, n, was);
    split_moveto(h, n, e, SPLIT_FINAL, 0);
}

void split_setflags(DockHost* h, SplitNode* n, uint32_t flags, bool quiet) {
    n->flags = flags;
    if (n->bar) splitops.showbar(n->bar, flags);
    if (!quiet) split_layout(h, n);
}

void split_freetree(SplitNode* n) { split_walk(n, freeone, nullptr); }

void split_removebar(DockHost*, SplitNode* n) {
    if (n->first) split_freetree(n->first);
    if (n->second) split_freetree(n->second);
    if (n->bar) splitops.destroybar(n->bar);
    n->bar = nullptr;
}

void split_freelists(DockHost* h) {
    for (SplitList& l : h->lists) {
        splitops.release(l.at);
        l = {};
    }
    h->listready = false;
}

intptr_t split_walk(SplitNode* n, SplitVisit visit, void* data) {
    // the node may be freed by the visit: take its children first
    SplitNode *a = n->first, *b = n->second;
    if (a)
        if (intptr_t r = split_walk(a, visit, data)) return r;
    if (b)
        if (intptr_t r = split_walk(b, visit, data)) return r;
    return visit(n, data);
}
