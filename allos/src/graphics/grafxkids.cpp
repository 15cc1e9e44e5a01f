// The kept bounds of drawn children and the paint walk that reads them.
#include "graphics/grafxkids.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "graphics/grafx.h"
#include "guiobj/guilayout.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"

namespace {

// What a parent's children were measured against: its drawing area, its
// ranges, the screen's aspect ratio and the coordinate system it passes on.
struct AreaKey {
    int32_t off[2], ext[2];
    double start[2], span[2];
    double aspect;
    int32_t coord, pad;
};

// A box as four arrays of edges, one element per entry.
struct Edges {
    int32_t *left, *top, *right, *bottom;
};
// Entries are grouped in runs of BLOCK, each with the union of their boxes,
// so that a clip passes over a run of children that lie together at once.
constexpr UW BLOCK = 32;
UW blocksfor(UW n) { return (n + BLOCK - 1) / BLOCK; }

// One parent's side record: its drawn children in child order, their
// bounds (an unknown box covers everything), the bounds of each block, and
// room for the indices of the entries a clip meets.
struct Kids {
    uint64_t tree;   // the child-list count it was built at
    AreaKey key;
    UW count, cap;
    UW hint;         // the entry being drawn
    int32_t* kid;
    Edges box, block;
    uint32_t* hit;
};

Kids** sides;   // by parent number
UW nsides;
Kids* walking;  // the record whose entry hint is being drawn

// The key of parent n's state from the area the pass has loaded for it.
AreaKey keynow(int32_t n) {
    AreaKey k;
    std::memset(&k, 0, sizeof k);
    const GrafxState& s = grafxds;
    for (int a = 0; a < 2; a++) {
        k.off[a] = s.off[a];
        k.ext[a] = s.ext[a];
        k.start[a] = s.start[a];
        k.span[a] = s.span[a];
    }
    k.aspect = s.aspect;
    k.coord = gui_coordsystem(n);
    return k;
}
bool samekey(const AreaKey& a, const AreaKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Kids* sideof(int32_t n) { return n > 0 && UW(n) < nsides ? sides[n] : nullptr; }

// Block j's bounds made again from its entries.
void sumblock(Kids* k, UW j) {
    int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (UW i = j * BLOCK, e = std::min(k->count, i + BLOCK); i < e; i++) {
        l = std::min(l, k->box.left[i]);
        t = std::min(t, k->box.top[i]);
        r = std::max(r, k->box.right[i]);
        b = std::max(b, k->box.bottom[i]);
    }
    k->block.left[j] = l, k->block.top[j] = t, k->block.right[j] = r, k->block.bottom[j] = b;
}

void putbox(Kids* k, UW i, const PixRect* b) {
    k->box.left[i] = b ? b->left : INT32_MIN;
    k->box.top[i] = b ? b->top : INT32_MIN;
    k->box.right[i] = b ? b->right : INT32_MAX;
    k->box.bottom[i] = b ? b->bottom : INT32_MAX;
}
// Entry i of a whole record takes box b (a repaint mostly finds the box it had).
void setbox(Kids* k, UW i, const PixRect* b) {
    const Edges& e = k->box;
    if (b && e.left[i] == b->left && e.top[i] == b->top && e.right[i] == b->right && e.bottom[i] == b->bottom) return;
    putbox(k, i, b);
    sumblock(k, i / BLOCK);
}

void freekids(Kids* k) {
    if (!k) return;
    std::free(k->kid);
    std::free(k);
}

// Room for cap entries in record k (made when null): the arrays are one block.
Kids* roomfor(Kids* k, UW cap) {
    if (!k) {
        k = static_cast<Kids*>(std::calloc(1, sizeof(Kids)));
        if (!k) APLERR(ERR_WSFULL);
    }
    if (cap <= k->cap && k->kid) return k;
    UW blocks = blocksfor(cap);
    void* mem = std::realloc(k->kid, (6 * cap + 4 * blocks) * sizeof(int32_t));
    if (!mem) {
        freekids(k);
        APLERR(ERR_WSFULL);
    }
    k->kid = static_cast<int32_t*>(mem);
    int32_t* p = k->kid + cap;
    for (int32_t** e : {&k->box.left, &k->box.top, &k->box.right, &k->box.bottom}) *e = p, p += cap;
    for (int32_t** e : {&k->block.left, &k->block.top, &k->block.right, &k->block.bottom}) *e = p, p += blocks;
    k->hit = reinterpret_cast<uint32_t*>(p);
    k->cap = cap;
    return k;
}

void putside(int32_t n, Kids* k) {
    if (UW(n) >= nsides) {
        UW want = UW(n) + 1 + UW(n) / 2;
        void* v = std::realloc(sides, want * sizeof(Kids*));
        if (!v) {
            freekids(k);
            APLERR(ERR_WSFULL);
        }
        sides = static_cast<Kids**>(v);
        std::memset(sides + nsides, 0, (want - nsides) * sizeof(Kids*));
        nsides = want;
    }
    sides[n] = k;
}

bool isdrawnkid(int32_t c) { return grafx_isdrawn(guirec_try(c)); }

// Measure child c again without drawing, its cache made anew: its bounds,
// or false; moved is set when they differ from those it had.
bool remeasure(int32_t c, PixRect* b, bool* moved) {
    PixRect was;
    std::memcpy(&was, guirec(c) + DR_BOUNDS, sizeof was);
    grafxfreecache(c);
    void* dc = grafxds.dc;
    uint32_t flags = grafxds.flags;
    grafxds.dc = nullptr;
    bool ok = guarded([&] { grafx_drawobj(c); });
    grafxds.dc = dc;
    grafxds.flags = flags;
    bool known = ok && grafx_knownbounds(c, b);
    if (!known || std::memcmp(b, &was, sizeof was) != 0) *moved = true;
    return known;
}

// Parent n's record made again from its child list: the bounds its
// children's records keep, or, with measure set, each child measured anew
// (and the parent's area shown anew when any of them moved).  Null when n
// has no drawn children (its record then says so until its tree changes).
Kids* rebuild(int32_t n, const AreaKey& key, bool measure) {
    Kids* k = sideof(n);
    if (k) sides[n] = nullptr;
    UW count = 0;
    for (int32_t c = guilink_live(guiobj_at(n)[GO_CHILD]); c; c = guilink_live(guiobj_at(c)[GO_NEXT]))
        count += isdrawnkid(c);
    k = roomfor(k, count ? count : 1);
    putside(n, k);
    k->count = 0;   // until it is whole
    UW i = 0;
    bool moved = false;
    for (int32_t c = guilink_live(guiobj_at(n)[GO_CHILD]); c && i < count; c = guilink_live(guiobj_at(c)[GO_NEXT])) {
        if (!isdrawnkid(c)) continue;
        k->kid[i] = c;
        PixRect b;
        bool known = measure ? remeasure(c, &b, &moved) : grafx_knownbounds(c, &b);
        putbox(k, i++, known ? &b : nullptr);
    }
    k->count = i;
    for (UW j = 0; j < blocksfor(i); j++) sumblock(k, j);
    k->key = key;
    k->tree = guitree_gen;
    if (moved && grafxsvc.uncover) grafxsvc.uncover(k->kid[0], nullptr);
    return i ? k : nullptr;
}

// Parent n's record brought up to date: rebuilt after a change of the
// tree, its children measured again after a change of its state.
Kids* uptodate(int32_t n) {
    if (!guiobj_at(n)) return nullptr;
    if (grafxds.parent != n) grafx_setarea(n);
    AreaKey key = keynow(n);
    Kids* k = sideof(n);
    bool samestate = !k || samekey(k->key, key);
    if (k && k->tree == guitree_gen && samestate) return k->count ? k : nullptr;
    return rebuild(n, key, !samestate);
}

// Which of the boxes from..to of e meet clip (their bounds, lines
// included): fn(index) for each in order.
template <class F>
void meetingboxes(const Edges& e, UW from, UW to, const PixRect& clip, F fn) {
    const __m128i cr = _mm_set1_epi32(clip.right), cl = _mm_set1_epi32(clip.left);
    const __m128i cb = _mm_set1_epi32(clip.bottom), ct = _mm_set1_epi32(clip.top);
    auto at = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    UW i = from;
    for (; i + 4 <= to; i += 4) {
        // left < clip right, top < clip bottom, and neither right nor bottom before the clip starts
        __m128i in = _mm_and_si128(_mm_cmplt_epi32(at(e.left + i), cr), _mm_cmplt_epi32(at(e.top + i), cb));
        __m128i out = _mm_or_si128(_mm_cmplt_epi32(at(e.right + i), cl), _mm_cmplt_epi32(at(e.bottom + i), ct));
        unsigned mask = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(out, in))));
        for (; mask; mask &= mask - 1) fn(i + unsigned(__builtin_ctz(mask)));
    }
    for (; i < to; i++)
        if (e.left[i] < clip.right && e.right[i] >= clip.left && e.top[i] < clip.bottom && e.bottom[i] >= clip.top)
            fn(i);
}

// The entries of k that meet clip, into k->hit in order: their count.
UW meeting(Kids* k, const PixRect& clip) {
    UW n = 0, count = k->count;
    uint32_t* hit = k->hit;
    meetingboxes(k->block, 0, blocksfor(count), clip, [&](UW j) {
        meetingboxes(k->box, j * BLOCK, std::min(count, j * BLOCK + BLOCK), clip, [&](UW i) { hit[n++] = uint32_t(i); });
    });
    return n;
}

// Entry i of k is drawn at level (-1: any) when its child is still a shown,
// painted drawn child of n.
bool todraw(const Kids* k, UW i, int32_t n, int level) {
    int32_t c = k->kid[i];
    const uint8_t* r = guirec_try(c);
    if (!grafx_isdrawn(r) || guiparent(c) != n) return false;
    uint32_t f = recflags(r);
    return (f & GF_PAINTED) && (f & GF_VISIBLE) && (level < 0 || grafx_ontop(r) == level);
}

}  // namespace

int grafx_paintchildren(int32_t n, const PixRect* clip, int level) {
    int count = 0;
    // a child whose values went wrong ends this paint, and nothing is reported
    guarded([&] {
        Kids* k = uptodate(n);
        if (!k) return;
        UW hits = clip ? meeting(k, *clip) : k->count;
        for (int lv = level == GRAFX_BYLEVEL ? 0 : level;; lv++) {
            for (UW h = 0; h < hits; h++) {
                UW i = clip ? k->hit[h] : h;
                if (!todraw(k, i, n, lv)) continue;
                count++;
                k->hint = i;
                walking = k;
                grafx_drawobj(k->kid[i]);
                walking = nullptr;
            }
            if (level != GRAFX_BYLEVEL || lv == 2) break;
        }
    });
    walking = nullptr;
    return count;
}

void grafx_notebounds(int32_t n, const PixRect* b) {
    if (n <= 0) return;
    Kids* k = walking;
    if (k && k->kid[k->hint] == n) return setbox(k, k->hint, b);
    int32_t parent = guiparent(n);
    k = sideof(parent);
    // a stale record is made again from the children's records
    if (!k || k->tree != guitree_gen || grafxds.parent != parent || !samekey(k->key, keynow(parent))) return;
    for (UW i = 0; i < k->count; i++)
        if (k->kid[i] == n) return setbox(k, i, b);
}

void grafx_parentchanged(int32_t n) {
    guarded([&] {
        if (!guiobj_at(n)) return;
        grafx_setarea(n);
        AreaKey key = keynow(n);
        Kids* k = sideof(n);
        if (k && k->tree == guitree_gen && samekey(k->key, key)) return;
        rebuild(n, key, !k || !samekey(k->key, key));
    });
}

bool grafx_hasdrawn(int32_t n) {
    Kids* k = nullptr;
    guarded([&] {
        grafx_setarea(n);
        k = uptodate(n);
    });
    return k != nullptr;
}

bool grafx_keptbounds(int32_t n, int32_t c, PixRect* b) {
    Kids* k = sideof(n);
    for (UW i = 0; k && i < k->count; i++) {
        if (k->kid[i] != c) continue;
        const Edges& e = k->box;
        if (e.left[i] == INT32_MIN && e.right[i] == INT32_MAX) return false;
        *b = PixRect{e.left[i], e.top[i], e.right[i], e.bottom[i]};
        return true;
    }
    return false;
}
