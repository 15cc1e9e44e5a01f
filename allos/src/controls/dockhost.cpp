// Dock hosts on the split tree: insertion, removal, hit tests, pane limits,
// the private messages and the saved layout.
#include "controls/dockhost.h"

#include <cstring>
#include <initializer_list>

#include "state/settings.h"

namespace {

bool contains(const SplitRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Post-order with each node's rectangle: the first node whose visit answers true.
using RectVisit = bool (*)(SplitNode* n, const SplitRect& r, void* data);
SplitNode* walkrects(DockHost* h, SplitNode* n, const SplitRect& r, RectVisit visit, void* data) {
    if (n->first) {
        SplitRect a, b, bar;
        split_cut(h, n, r, &a, &b, &bar);
        if (SplitNode* f = walkrects(h, n->first, a, visit, data)) return f;
        if (SplitNode* f = walkrects(h, n->second, b, visit, data)) return f;
    }
    return visit(n, r, data) ? n : nullptr;
}

struct PointAt {
    int32_t x, y;
    SplitRect found;
};
bool holdspoint(SplitNode* n, const SplitRect& r, void* data) {
    auto* p = static_cast<PointAt*>(data);
    if (!n->parent || !contains(r, p->x, p->y)) return false;
    p->found = r;
    return true;
}

intptr_t holdswindow(SplitNode* n, void* w) { return n->parent && n->window == w ? reinterpret_cast<intptr_t>(n) : 0; }

intptr_t countone(SplitNode*, void* data) {
    ++*static_cast<int32_t*>(data);
    return 0;
}
intptr_t countbar(SplitNode* n, void* data) {
    if (n->bar) ++*static_cast<int32_t*>(data);
    return 0;
}

// The node of a leaf's sibling taken into their parent p: everything but
// p's link to its own parent (and the root's window, the host).
void takesibling(DockHost* h, SplitNode* p, SplitNode* s) {
    SplitNode* up = p->parent;
    SplitWin w = p->window;
    *p = *s;
    p->parent = up;
    if (p == h->root) p->window = w;
    for (SplitNode* c : {p->first, p->second})
        if (c) c->parent = p;
    if (p->bar) splitops.rebind(p->bar, p);
}

// Take leaf l out of the tree: its sibling fills their parent.
void removeleaf(DockHost* h, SplitNode* l) {
    SplitNode* p = l->parent;
    SplitNode* s = p->first == l ? p->second : p->first;
    if (p->bar) splitops.destroybar(p->bar);
    SplitWin kept = s->first ? nullptr : s->window;
    takesibling(h, p, s);
    splitops.release(l);
    splitops.release(s);
    if (p == h->root && kept) {
        // the root holds the host: the last pane fills its area untracked
        SplitRect r;
        dockhost_usablerect(h, &r);
        splitops.place(kept, r, p->flags & SN_NOZORDER, false);
    }
    if (SplitNode* up = p->parent)
        for (SplitNode* c : {up->first, up->second})
            if (c && c->window) splitops.post(c->window, SM_PLACECHANGED, 0, 0);
}

int32_t hitsize() {
    static int32_t band = -1;
    if (band < 0) {
        band = 30;
        const char16_t* s = get_setting(u"DockerHitSize", SET_USUAL);
        if (s && *s) {
            int32_t v = 0;
            for (; *s >= u'0' && *s <= u'9' && v < 100000; s++) v = v * 10 + (*s - u'0');
            band = v;
        }
    }
    return band;
}

void setlimit(DockHost* h, SplitNode* l, int32_t size, uint32_t flag, int32_t SplitNode::*field) {
    if (size < 0) {
        l->flags &= ~flag;
        return;
    }
    l->*field = size;
    l->flags |= flag;
    SplitNode* p = l->parent;
    split_moveto(h, p, split_fromfar(h, p, p->pos), SPLIT_FINAL, 0);
}

struct PrevScan {
    SplitWin target, last;
    bool found;
};
intptr_t prevone(SplitNode* n, void* data) {
    auto* s = static_cast<PrevScan*>(data);
    if (n->first || !n->window || !n->parent) return 0;
    if (n->window == s->target) {
        s->found = true;
        return 1;
    }
    s->last = n->window;
    return 0;
}

// ---- saved layouts ----

struct SaveList {
    SplitNode** at;
    int32_t count;
};
intptr_t listone(SplitNode* n, void* data) {
    auto* l = static_cast<SaveList*>(data);
    l->at[l->count++] = n;
    return 0;
}
int64_t indexof(const SaveList& l, const SplitNode* n) {
    if (!n) return -1;
    for (int32_t i = 0; i < l.count; i++)
        if (l.at[i] == n) return i;
    return -1;
}

// Where the fields of a record are.
constexpr size_t R_PARENT = 0, R_FIRST = 8, R_SECOND = 16, R_WINDOW = 24;
constexpr uint32_t SN_SETTINGS = SN_VERT | SN_HIDDEN | SN_COLOUR | SN_DISABLED | SN_FAR | SN_NOZORDER | SN_HASMIN |
                                 SN_HASMAX;

int64_t link(const uint8_t* rec, size_t at) {
    int64_t v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

// Whether count records of 96 bytes form one tree: links in range, one
// root, children that name their parent, every node reached once from it.
// work: room for count stack entries and count seen marks.
int32_t checktree(const uint8_t* recs, int32_t count, int32_t* work) {
    int32_t root = -1;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t* r = recs + size_t(i) * SPLIT_RECORD;
        int64_t p = link(r, R_PARENT), a = link(r, R_FIRST), b = link(r, R_SECOND);
        for (int64_t v : {p, a, b})
            if (v < -1 || v >= count) return -1;
        if ((a < 0) != (b < 0) || (a >= 0 && a == b)) return -1;
        if (p < 0) {
            if (root >= 0) return -1;
            root = i;
        }
        for (int64_t c : {a, b})
            if (c >= 0 && link(recs + size_t(c) * SPLIT_RECORD, R_PARENT) != i) return -1;
    }
    if (root < 0) return -1;
    // children name their parent, so a walk down from the root meets each node once at most
    int32_t* stack = work;
    auto* seen = reinterpret_cast<uint8_t*>(work + count);
    std::memset(seen, 0, size_t(count));
    int32_t reached = 0, top = 0;
    stack[top++] = root;
    while (top) {
        int32_t i = stack[--top];
        if (seen[i]) return -1;
        seen[i] = 1;
        reached++;
        const uint8_t* r = recs + size_t(i) * SPLIT_RECORD;
        for (size_t at : {R_FIRST, R_SECOND})
            if (int64_t c = link(r, at); c >= 0) stack[top++] = int32_t(c);
    }
    return reached == count ? root : -1;
}

// Put a bar restored outside the client area back inside by half its width.
intptr_t clampone(SplitNode* n, void* data) {
    if (!n->first) return 0;
    const auto* c = static_cast<const SplitRect*>(data);
    int32_t extent = split_vertical(n) ? c->right : c->bottom, w = split_barwidth(n);
    if (n->pos > extent) n->pos = extent - w / 2;
    else if (n->pos < 0) n->pos = w / 2;
    return 0;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

intptr_t emptyleaf(SplitNode* n, void*) {
    return n->parent && !n->first && !n->window ? reinterpret_cast<intptr_t>(n) : 0;
}

}  // namespace

DockHost* dockhost_new(SplitWin window) {
    auto* h = static_cast<DockHost*>(splitops.alloc(sizeof(DockHost)));
    if (!h) return nullptr;
    std::memset(h, 0, sizeof *h);
    h->window = window;
    h->root = split_newnode(window);
    if (!h->root) {
        splitops.release(h);
        return nullptr;
    }
    splitops.windowrect(window, &h->saved);
    return h;
}

void dockhost_delete(DockHost* h) {
    if (h->root) split_freetree(h->root);
    split_freelists(h);
    splitops.release(h);
}

bool dockhost_hassplits(const DockHost* h) { return h && h->root && h->root->first; }

SplitNode* split_findwindow(DockHost* h, SplitWin w) {
    return h->root ? reinterpret_cast<SplitNode*>(split_walk(h->root, holdswindow, w)) : nullptr;
}

SplitNode* split_nodeat(DockHost* h, int32_t x, int32_t y, SplitRect* r) {
    SplitRect all;
    split_rect(h, h->root, &all);
    PointAt at{x, y, all};
    SplitNode* n = walkrects(h, h->root, all, holdspoint, &at);
    if (!n && contains(all, x, y)) n = h->root;
    if (n && r) *r = at.found;
    return n;
}

SplitWin split_insert(DockHost* h, const SplitRequest& q) {
    SplitNode* t = split_nodeat(h, q.x, q.y, nullptr);
    if (!t) t = h->root;
    // a point on a bar, or beside a split root, holds no pane: cutting that split would lose its subtree
    if (t->first) return nullptr;
    bool took1 = q.first == SPLIT_ATPOINT, took2 = q.second == SPLIT_ATPOINT;
    SplitWin w1 = took1 ? splitops.childat(h->window, q.x, q.y, took2 ? nullptr : q.second) : q.first;
    SplitWin w2 = took2 ? splitops.childat(h->window, q.x, q.y, took1 ? nullptr : q.first) : q.second;
    SplitNode* a = split_newnode(w1);
    SplitNode* b = a ? split_newnode(w2) : nullptr;
    if (!b) {
        splitops.release(a);
        return nullptr;
    }
    SplitNode was = *t;
    if (took1 || took2) {
        SplitNode* heir = took1 ? a : b;
        heir->flags |= t->flags & (SN_HASMIN | SN_HASMAX);
        heir->minsize = t->minsize;
        heir->maxsize = t->maxsize;
    }
    a->parent = b->parent = t;
    t->first = a;
    t->second = b;
    if (t != h->root) t->window = nullptr;
    t->flags = uint32_t(q.flags);
    t->minsize = q.minsize;
    t->barwidth = q.barwidth;
    t->id = q.id;
    t->pos = t->flags & SN_VERT ? q.x : q.y;
    t->bar = splitops.makebar(h, t);
    if (!t->bar) {
        *t = was;
        splitops.release(a);
        splitops.release(b);
        return nullptr;
    }
    if (!(t->flags & SN_PINNED)) t->pos = split_fromfar(h, t, t->pos);
    for (SplitNode* c : {a, b})
        if (c->window) splitops.send(c->window, SM_PLACECHANGED, 0, 0);
    split_layout(h, t);
    return t->bar;
}

bool split_removewindow(DockHost* h, SplitWin w) {
    SplitNode* l = split_findwindow(h, w);
    if (!l) return false;
    removeleaf(h, l);
    return true;
}

bool split_hittest(DockHost* h, SplitWin w, DockHitTest* t) {
    int32_t band = hitsize();
    // a pane dragged over its own host docks as if it were gone
    SplitNode* own = w ? split_findwindow(h, w) : nullptr;
    SplitNode* p = own ? own->parent : nullptr;
    SplitNode kept{};
    if (p) {
        kept = *p;
        SplitNode* s = p->first == own ? p->second : p->first;
        p->first = s->first;
        p->second = s->second;
        p->flags = s->flags;
        p->pos = s->pos;
        p->barwidth = s->barwidth;
    }
    SplitRect r;
    SplitNode* n = split_nodeat(h, t->x, t->y, &r);
    bool found = false;
    t->zone = DZ_NONE;
    if (n && !(r.left + band < t->x && t->x < r.right - band && r.top + band < t->y && t->y < r.bottom - band)) {
        int32_t d = r.right - r.left, u = t->x - r.left, height = r.bottom - r.top;
        double f = d ? double(u) / d : 0;
        double down = f * height + r.top, up = (1 - f) * height + r.top;
        if (u < d / 2) t->zone = t->y < down ? DZ_TOP : t->y > up ? DZ_BOTTOM : DZ_LEFT;
        else t->zone = t->y < up ? DZ_TOP : t->y > down ? DZ_BOTTOM : DZ_RIGHT;
        t->target = r;
        found = true;
        if (SplitNode* q = n->parent; q && uint32_t(q->id) != SPLIT_LANGBARID) {
            uint32_t f2 = q->flags;
            bool vert = f2 & SN_VERT;
            if ((t->zone == DZ_TOP && !vert && (f2 & SN_PINNEAR)) || (t->zone == DZ_LEFT && vert && (f2 & SN_PINNEAR)) ||
                (t->zone == DZ_BOTTOM && !vert && (f2 & SN_PINFAR)) || (t->zone == DZ_RIGHT && vert && (f2 & SN_PINFAR)))
                found = false;
        }
    }
    if (p) *p = kept;
    return found;
}

int32_t split_countnodes(const DockHost* h) {
    int32_t k = 0;
    if (h->root) split_walk(h->root, countone, &k);
    return k;
}

int32_t split_countbars(const DockHost* h) {
    int32_t k = 0;
    if (h->root) split_walk(h->root, countbar, &k);
    return k;
}

SplitWin split_prevwindow(DockHost* h, SplitWin w) {
    if (!h->root) return nullptr;
    if (!h->root->first) return h->root->window == w ? nullptr : h->root->window;
    PrevScan s{w, nullptr, false};
    split_walk(h->root, prevone, &s);
    return s.last;
}

bool dockhost_answers(uint32_t msg) {
    switch (msg) {
    case SM_INSERT: case SM_BAROF: case SM_REMOVEPANE: case SM_HITTEST: case SM_RELAYOUT: case SM_COUNTNODES:
    case SM_COUNTBARS: case SM_PANESIZE: case SM_PANEMIN: case SM_PANEMAX: case SM_PANEFLAGS: case SM_PANEWINDOW:
    case SM_PREVWINDOW: case SM_REREAD: return true;
    default: return false;
    }
}

bool dockhost_message(DockHost* h, uint32_t msg, uintptr_t wp, intptr_t lp, intptr_t* out) {
    auto pane = [&] { return split_findwindow(h, reinterpret_cast<SplitWin>(msg == SM_PANEWINDOW ? wp : lp)); };
    SplitNode* l = nullptr;
    *out = 0;
    switch (msg) {
    case SM_INSERT:
        if (lp) *out = reinterpret_cast<intptr_t>(split_insert(h, *reinterpret_cast<const SplitRequest*>(lp)));
        return true;
    case SM_BAROF:
        if ((l = pane())) *out = reinterpret_cast<intptr_t>(l->parent->bar);
        return true;
    case SM_REMOVEPANE:
        if (split_removewindow(h, reinterpret_cast<SplitWin>(lp))) {
            split_layout(h, h->root);
            *out = 1;
        }
        return true;
    case SM_RELAYOUT:
        split_relayout(h);
        *out = 1;
        return true;
    case SM_COUNTNODES: *out = split_countnodes(h); return true;
    case SM_COUNTBARS: *out = split_countbars(h); return true;
    case SM_PANESIZE:
        if ((l = split_findwindow(h, reinterpret_cast<SplitWin>(wp))) && lp) {
            const auto* size = reinterpret_cast<const int32_t*>(lp);
            SplitNode* p = l->parent;
            SplitRect r;
            split_rect(h, p, &r);
            bool vert = split_vertical(p);
            int32_t half = split_barwidth(p) / 2, s = size[vert ? 0 : 1];
            int32_t at = p->first == l ? split_nearedge(r, vert) + half + s : split_faredge(r, vert) - half - s;
            split_setpos(h, p, at, true);
            *out = 1;
        }
        return true;
    case SM_PANEMIN:
    case SM_PANEMAX:
        if ((l = split_findwindow(h, reinterpret_cast<SplitWin>(wp)))) {
            if (msg == SM_PANEMIN) setlimit(h, l, int32_t(lp), SN_HASMIN, &SplitNode::minsize);
            else setlimit(h, l, int32_t(lp), SN_HASMAX, &SplitNode::maxsize);
            *out = 1;
        }
        return true;
    case SM_PANEFLAGS:
        if ((l = split_findwindow(h, reinterpret_cast<SplitWin>(wp))) && lp) {
            *reinterpret_cast<uint32_t*>(lp) = l->parent->flags | (l->parent->second == l ? 0x20000u : 0);
            *out = 1;
        }
        return true;
    case SM_PANEWINDOW:
        if ((l = pane())) {
            l->window = reinterpret_cast<SplitWin>(lp);
            split_layout(h, l);
            *out = 1;
        }
        return true;
    case SM_PREVWINDOW:
        *out = reinterpret_cast<intptr_t>(split_prevwindow(h, reinterpret_cast<SplitWin>(lp)));
        return true;
    case SM_REREAD: split_rereadpos(h); return true;
    default: return false;
    }
}

bool splitbar_message(DockHost* h, SplitNode* n, uint32_t msg, uintptr_t wp, intptr_t lp, intptr_t* out) {
    *out = 1;
    switch (msg) {
    case SM_REMOVEBAR: split_removebar(h, n); return true;
    case SM_SETPOS: split_setpos(h, n, int32_t(lp), wp != 0); return true;
    case SM_GETPOS:
        if (lp) *reinterpret_cast<int32_t*>(lp) = split_pos(h, n, nullptr);
        return true;
    case SM_SETWIDTH:
        n->barwidth = int32_t(lp);
        split_layout(h, n);
        return true;
    case SM_GETWIDTH:
        if (lp) *reinterpret_cast<int32_t*>(lp) = n->barwidth;
        return true;
    case SM_GETID: *out = n->id; return true;
    case SM_CENTRE:
        if (lp) {
            SplitRect r;
            split_barrect(h, n, &r);
            auto* pt = reinterpret_cast<int32_t*>(lp);
            pt[0] = (r.left + r.right) / 2;
            pt[1] = (r.top + r.bottom) / 2;
        }
        return true;
    case SM_GETFLAGS:
        if (lp) *reinterpret_cast<uint32_t*>(lp) = n->flags;
        return true;
    case SM_SETFLAGS: split_setflags(h, n, uint32_t(lp), wp != 0); return true;
    case SM_GETCOLOUR:
        if (n->colour == 0xFFFFFFFFu) *out = 0;
        else if (lp) *reinterpret_cast<uint32_t*>(lp) = n->colour;
        return true;
    case SM_SETCOLOUR:
        if (lp) {
            n->colour = *reinterpret_cast<const uint32_t*>(lp);
            n->flags |= SN_COLOUR;
        } else {
            n->flags &= ~SN_COLOUR;
        }
        return true;
    case SM_SETPANES:
        if (lp && n->first) {
            const auto* w = reinterpret_cast<const SplitWin*>(lp);
            n->first->window = w[0];
            n->second->window = w[1];
            split_layout(h, n);
        }
        return true;
    case SM_GETPANES:
        if (lp) {
            auto* w = reinterpret_cast<SplitWin*>(lp);
            w[0] = n->first ? n->first->window : nullptr;
            w[1] = n->second ? n->second->window : nullptr;
        }
        return true;
    default: return false;
    }
}

size_t split_save(DockHost* h, uint8_t** blob) {
    *blob = nullptr;
    int32_t count = split_countnodes(h);
    if (count < 2) return 0;
    SaveList l{static_cast<SplitNode**>(splitops.alloc(size_t(count) * sizeof(SplitNode*))), 0};
    if (!l.at) return 0;
    split_walk(h->root, listone, &l);
    size_t len = 8 + size_t(SPLIT_RECORD) * (size_t(count) + 1);
    auto* out = static_cast<uint8_t*>(splitops.alloc(len));
    if (!out) {
        splitops.release(l.at);
        return 0;
    }
    std::memset(out, 0, len);
    int32_t head[2] = {count, SPLIT_RECORD};
    std::memcpy(out, head, sizeof head);
    for (int32_t i = 0; i < count; i++) {
        SplitNode rec = *l.at[i];
        // handles and pushers mean nothing in another session: none are kept
        rec.bar = nullptr;
        rec.fwdpusher = rec.backpusher = nullptr;
        rec.flags &= ~(SN_PUSHED | SN_MOVING);
        intptr_t identity = rec.parent && rec.window ? splitops.send(rec.window, SM_IDENTITY, 0, 0) : 0;
        int64_t links[3] = {indexof(l, rec.parent), indexof(l, rec.first), indexof(l, rec.second)};
        uint8_t* at = out + 8 + size_t(i) * SPLIT_RECORD;
        std::memcpy(at, &rec, SPLIT_RECORD);
        std::memcpy(at + R_PARENT, links, sizeof links);
        int64_t id = identity;
        std::memcpy(at + R_WINDOW, &id, sizeof id);
    }
    splitops.release(l.at);
    *blob = out;
    return len;
}

bool split_restore(DockHost* h, const uint8_t* blob, size_t len) {
    if (!blob || len < 8) return false;
    int32_t head[2];
    std::memcpy(head, blob, sizeof head);
    int32_t count = head[0];
    if (count < 2 || head[1] != SPLIT_RECORD || size_t(count) > (len - 8) / SPLIT_RECORD) return false;
    if (get_setting(u"NoSplitters", SET_USUAL)) return false;
    const uint8_t* recs = blob + 8;
    // checking room (a seen byte and a stack entry per record), then the nodes
    auto* work = static_cast<int32_t*>(splitops.alloc(size_t(count) * (sizeof(int32_t) + 1)));
    auto** nodes = static_cast<SplitNode**>(splitops.alloc(size_t(count) * sizeof(SplitNode*)));
    int32_t root = work && nodes ? checktree(recs, count, work) : -1;
    int32_t made = 0;
    if (root >= 0)
        for (; made < count; made++)
            if (!(nodes[made] = split_newnode(nullptr))) break;
    if (root < 0 || made < count) {
        for (int32_t i = 0; i < made; i++) splitops.release(nodes[i]);
        splitops.release(work);
        splitops.release(nodes);
        return false;
    }
    if (h->root) split_freetree(h->root);
    split_freelists(h);
    auto node = [&](int64_t i) { return i < 0 ? nullptr : nodes[i]; };
    for (int32_t i = 0; i < count; i++) {
        const uint8_t* r = recs + size_t(i) * SPLIT_RECORD;
        SplitNode* n = nodes[i];
        std::memcpy(n, r, SPLIT_RECORD);
        n->parent = node(link(r, R_PARENT));
        n->first = node(link(r, R_FIRST));
        n->second = node(link(r, R_SECOND));
        n->window = nullptr;
        n->bar = nullptr;
        n->fwdpusher = n->backpusher = nullptr;
        n->flags &= SN_SETTINGS;
        n->pad = 0;
        // sizes a session cannot have made would overflow the arithmetic
        n->barwidth = clamp(n->barwidth, -2, 32767);
        n->minsize = clamp(n->minsize, 0, 32767);
        n->maxsize = clamp(n->maxsize, 0, SPLIT_NOMAX);
        n->pos = clamp(n->pos, -32767, 32767);
        n->remembered = n->pos;
    }
    h->root = nodes[root];
    h->root->window = h->window;
    for (int32_t i = 0; i < count; i++)
        if (nodes[i]->first) nodes[i]->bar = splitops.makebar(h, nodes[i]);
    SplitRect client;
    splitops.clientrect(h->window, &client);
    split_walk(h->root, clampone, &client);
    for (int32_t i = 0; i < count; i++) {
        SplitNode* n = nodes[i];
        if (!n->parent || n->first) continue;
        int64_t identity = link(recs + size_t(i) * SPLIT_RECORD, R_WINDOW);
        SplitWin w = nullptr;
        if (!identity) {
            w = reinterpret_cast<SplitWin>(splitops.send(h->window, SM_UNNAMEDPANE, 0, 0));
        } else {
            int32_t seen = 0;
            while (seen < i && (!nodes[seen]->window || link(recs + size_t(seen) * SPLIT_RECORD, R_WINDOW) != identity))
                seen++;
            if (seen < i) {
                w = nodes[seen]->window;
            } else {
                SplitRect r;
                split_rect(h, n, &r);
                w = splitops.windowfor(h->window, intptr_t(identity), r, split_vertical(n->parent) ? 4 : 0);
            }
        }
        n->window = w;
        if (w) splitops.send(w, SM_PLACECHANGED, 0, 0);
    }
    splitops.release(work);
    splitops.release(nodes);
    while (auto* l = reinterpret_cast<SplitNode*>(split_walk(h->root, emptyleaf, nullptr))) removeleaf(h, l);
    split_relayout(h);
    return true;
}
