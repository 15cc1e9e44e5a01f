// Compaction and garbage collection of the workspace heap: mark from the root
// area, free what is unreachable (cycles too), slide the survivors down, rewrite
// every reference, recount every reference count and move the heap end.
#include <cerrno>
#include <cstring>

#include "exec/options.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/pool.h"
#include "memory/squeeze.h"
#include "platform/psignal.h"
#include "state/aplerror.h"
#include "state/space.h"

GcCounters gccounters;
bool gccollecting;

void gcsqueeze(W* p) { squeeze_array(p); }
void (*gc_narrow)(W* p) = gcsqueeze;
void (*gc_guidestroy)(W* obj);
void (*gc_guideferred)();
int (*wscheck_pockethook)(W* p);

static GcHolder* holders;

void gc_addholder(GcHolder* h) {
    if (h->linked) return;
    h->next = holders;
    h->linked = true;
    holders = h;
}

static void runholders(FixFn fix) {
    for (GcHolder* h = holders; h; h = h->next) h->fn(fix);
}

// ---- layout facts the collector relies on ----------------------------------------

constexpr int SE_HELD = 21;         // held like a register
constexpr int SE_DEFCACHE = 51;     // cache of fixed APL-coded definitions
constexpr int SE_WEAKREFS = 55;     // the weak-reference vector

static inline bool inheap(W v) { return P(v) >= heapstart && P(v) < heapend; }
// Kinds whose pockets hold no references: the passes need not visit them.
constexpr uint32_t NOREFKINDS = 1u << PK_PLAIN | 1u << PK_DATA | 1u << PK_SIMPLE;
static inline bool hasrefs(W* p) { return !((NOREFKINDS >> pkind(p)) & 1); }

// The collector's passes over nested arrays, by far the commonest holders of
// references, go without an indirect call per element.
template <SlotFn fn>
static inline void eachref(W* p) {
    if (pkind(p) == PK_NESTED) {
        UW n;
        W* e = nestedwords(p, &n);
        for (UW i = 0; i < n; i++) fn(e + i, nullptr);
    } else {
        W h = A(p);
        visitrefs(fn, &h, 0, nullptr);
    }
}
static inline bool istag(W* p, uint32_t tag) { return pkind(p) == PK_FRAME && ptag(p) == tag; }
static inline bool nestedcursor(W cursor) {
    return cursor && reinterpret_cast<AccCursor*>(cursor)->want == ET_NESTED;
}
static inline W& cursorref(W cursor) { return reinterpret_cast<AccCursor*>(cursor)->value.p; }

// The GUI object vector: item 4 of the object table in root word 49.
static W* guivectorslot() {
    W t = rootarea[RW_GUITABLE];
    if (!isref(t) || pkind(P(t)) != PK_NESTED || pocketcount(P(t)) < 5) return nullptr;
    W* item = static_cast<W*>(pdata(P(t))) + 4;
    return isref(*item) && pkind(P(*item)) == PK_NESTED ? item : nullptr;
}

// A 32-bit field at byte off of a pocket (not aligned).
static uint32_t field32(W* p, W off) {
    uint32_t v;
    memcpy(&v, reinterpret_cast<char*>(p) + off, sizeof v);
    return v;
}
static inline uint8_t firstplain(W* p) { return *reinterpret_cast<uint8_t*>(p + 5 + p[4]); }
static inline uint32_t guinumber(W* obj) { return field32(obj, 47 + 8 * obj[4]); }

// GUI objects that the GUI object system keeps alive on its own.
static bool guiselfheld(W* obj) {
    if (!istag(obj, TAG_GUIOBJ)) return false;
    if (firstplain(obj) == 'T') return true;
    W r = obj[9];
    return isref(r) && pkind(P(r)) == PK_FRAME && firstplain(P(r)) == '=' && guinumber(P(r)) != 0;
}

// ---- registers ------------------------------------------------------------------

static void relslot(W* s, int sign) {
    if (!isref(s[0])) return;
    W off = sign < 0 ? -s[0] : s[0];
    // The relative form of a data address counts from one, so that an address
    // at the pocket's own first byte (a line's read position put back to the
    // line's start) stays apart from none.
    if (s[1]) s[1] += sign < 0 ? off + 1 : off - 1;
    if (s[2]) {
        AccCursor* c = reinterpret_cast<AccCursor*>(s[2]);
        if (c->cur) c->cur += off;
        if (c->start) c->start += off;
    }
}

void regsrelative(int sign) {
    for (int k = 1; k <= 11; k++) relslot(&reg(k).pocket, sign);
    for (ProtectedLocal* l = prothead; l; l = l->next) relslot(&l->pocket, sign);
}

// ---- first pass -------------------------------------------------------------------

static void sethold(W v) {
    if (isref(v) && inheap(v) && pkind(P(v)) == PK_SIMPLE) kindword(P(v)) |= KW_REGHELD;
}

void gcfirstpass() {
    if (!heapstart) return;
    if (curspace() == MAINSPACE) {
        for (int k = 1; k <= 11; k++) {
            sethold(reg(k).pocket);
            if (nestedcursor(reg(k).cursor)) sethold(cursorref(reg(k).cursor));
        }
        sethold(rootarea[RW_HELD]);
        sethold(stateentry(SE_HELD));
        for (ProtectedLocal* l = prothead; l; l = l->next) {
            sethold(l->pocket);
            if (nestedcursor(l->cursor)) sethold(cursorref(l->cursor));
        }
    }
    // assignment markers on the state indicator hold their value like a register
    for (W f = rootarea[RW_SIHEAD]; isref(f); f = P(f)[3])
        if (pkind(P(f)) == PK_FRAME && pclass(P(f)) == 7) sethold(P(f)[4]);
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) continue;
        uint32_t kw = kindword(b);
        uint32_t k = kw & KW_KIND;
        if (k == PK_SIMPLE) {
            if (kw & KW_REGHELD) {
                kindword(b) = kw & ~KW_REGHELD;
            } else if (pcount(b) == 0) {
                freespace(b);
            } else if (!(kw & (KW_KEEPTYPE | KW_NARROWEST)) && gc_narrow) {
                gc_narrow(b);
            }
        } else if (k == PK_RESOURCE && !(kw & 0xFFF0) && reghold(A(b)) == 0) {
            // a tied file's record lets go of what it caches
            if (isref(b[3])) _relpref(b + 3);
            else b[3] = 0;
        }
    }
}

// ---- marking ------------------------------------------------------------------------
// The mark stack runs through word 1: a pushed pocket holds the complement of
// the address below it shifted right by one, so marked pockets have word 1 < 0.

static W* marktop;

static inline bool marked(W* p) { return p[1] < 0; }

static inline void push(W* q) {
    q[1] = ~(A(marktop) >> 1);
    marktop = q;
}

static void markref(W* slot, void*) {
    W v = *slot;
    if (!isref(v)) return;
    W* q = P(v);
    if ((inheap(v) || q == rootarea) && !marked(q)) {
        if (hasrefs(q)) push(q);
        else q[1] = -1;
    }
}

static void drain() {
    while (marktop) {
        W* q = marktop;
        marktop = P(static_cast<W>(static_cast<UW>(~q[1]) << 1));
        if (istag(q, TAG_GUIOBJ)) {
            // the object's links to its neighbours do not keep them alive
            W keep[4] = {q[3], q[5], q[7], q[9]};
            q[3] = q[5] = q[7] = q[9] = 0;
            eachref<markref>(q);
            q[3] = keep[0], q[5] = keep[1], q[7] = keep[2], q[9] = keep[3];
        } else {
            eachref<markref>(q);
        }
    }
}

static inline bool dying(W v) { return isref(v) && inheap(v) && !marked(P(v)); }

// A surviving GUI object's sibling and child links moved past the objects
// that die (along their own links, still intact before the sweep); a dying
// parent is forgotten.
static void skipdeadlinks(W* q) {
    while (dying(q[3])) q[3] = P(q[3])[3];
    while (dying(q[5])) q[5] = P(q[5])[5];
    while (dying(q[9])) q[9] = P(q[9])[3];
    if (dying(q[7])) q[7] = 0;
}

// The weak holders are not followed while marking.
struct WeakHolders {
    W* guislot;
    W gui;
    W weak;
};

static void markweakback(W v) {
    if (isref(v) && inheap(v)) P(v)[1] = -1;
}

static void gcmark() {
    marktop = nullptr;
    if (curspace() == 7) {
        for (W* b = heapstart; *b; b += pwords(b))
            if (*b < 0) b[1] = -1;
        return;
    }
    push(rootarea);
    WeakHolders wh{guivectorslot(), 0, stateentry(SE_WEAKREFS)};
    if (wh.guislot) {
        wh.gui = *wh.guislot;
        W* v = P(wh.gui);
        W* e = static_cast<W*>(pdata(v));
        for (UW i = 0, n = pocketcount(v); i < n; i++)
            if (isref(e[i]) && inheap(e[i]) && !marked(P(e[i])) && guiselfheld(P(e[i]))) push(P(e[i]));
        *wh.guislot = 0;
    }
    stateentry(SE_WEAKREFS) = 0;
    drain();
    if (wh.guislot) {
        *wh.guislot = wh.gui;
        markweakback(wh.gui);
    }
    stateentry(SE_WEAKREFS) = wh.weak;
    if (isref(wh.weak)) {
        markweakback(wh.weak);
        W* w = P(wh.weak);
        for (W i = 0; i < w[4]; i++) {
            W t = w[5 + i];
            if (isref(t) && inheap(t) && !marked(P(t))) w[5 + i] = 0;
        }
    }

    // Unreachable pockets with work still to do.
    W* gv = wh.guislot ? P(wh.gui) : nullptr;
    W oldrescued = stateentry(SE_NSCHAIN);
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0 || marked(b) || pkind(b) != PK_FRAME) continue;
        if (ptag(b) == TAG_NAMESPACE) {
            nsrescue(b);
        } else if (ptag(b) == TAG_GUIOBJ && gv) {
            // object n is element n of the vector, counted from 1
            uint32_t n = guinumber(b);
            if (n && n <= pocketcount(gv) && static_cast<W*>(pdata(gv))[n - 1] == A(b)) {
                if (gc_guidestroy) gc_guidestroy(b);
                push(b);
            }
        }
    }
    for (W n = stateentry(SE_NSCHAIN); n != oldrescued; n = P(n)[NS_CHAIN])
        if (!marked(P(n))) push(P(n));
    drain();

    // GUI objects nobody else holds leave the object vector, and the tree
    // links of those that stay pass over them: a link is weak, so it must
    // not be left pointing where the sweep frees.
    if (gv) {
        W* e = static_cast<W*>(pdata(gv));
        for (UW i = 0, n = pocketcount(gv); i < n; i++)
            if (isref(e[i]) && inheap(e[i]) && !marked(P(e[i]))) e[i] = 0;
        for (UW i = 0, n = pocketcount(gv); i < n; i++)
            if (isref(e[i])) skipdeadlinks(P(e[i]));
    }
}

// ---- recount ------------------------------------------------------------------------

static void countref(W* slot, void*) {
    W v = *slot;
    if (isref(v) && inheap(v)) pcount(P(v))++;
}

static W countfix(W* word) {
    countref(word, nullptr);
    return *word;
}

static void uncount(W v) {
    if (isref(v) && inheap(v)) pcount(P(v))--;
}

// Every count is rebuilt from the references met; all counts are 0 on entry.
// Cursors and weak entries hold no counted reference.
static void recount(W* upto) {
    W h = A(rootarea);
    visitrefs(countref, &h, 0, nullptr);
    for (W* b = heapstart; b < upto && *b; b += pwords(b))
        if (*b < 0 && hasrefs(b)) eachref<countref>(b);
    for (int k = 1; k <= 11; k++)
        if (nestedcursor(reg(k).cursor)) uncount(cursorref(reg(k).cursor));
    for (ProtectedLocal* l = prothead; l; l = l->next)
        if (nestedcursor(l->cursor)) uncount(cursorref(l->cursor));
    W wv = stateentry(SE_WEAKREFS);
    if (isref(wv))
        for (W i = 0; i < P(wv)[4]; i++) uncount(P(wv)[5 + i]);
    runholders(countfix);
}

void gc_localcounts(W by) {
    for (ProtectedLocal* l = prothead; l; l = l->next)
        if (isref(l->pocket) && inheap(l->pocket)) pcount(P(l->pocket)) += by;
}

// ---- sweep, rewrite, slide ----------------------------------------------------------

static W* firstgap;   // references at or above this move

static W fixmoved(W* word) {
    W v = *word;
    if (!isref(v) || !inheap(v)) return v;
    W* q = P(v);
    if (q[0] > 0) return *word = 0;   // it died
    if (q >= firstgap && q[1]) *word = q[1];
    return *word;
}

static void forward(W* slot, void*) {
    W v = *slot;
    if (isref(v) && P(v) >= firstgap && P(v) < heapend) *slot = P(v)[1];
}

void gcforward(W* from) {
    firstgap = from;
    W h = A(rootarea);
    visitrefs(forward, &h, 0, nullptr);
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && hasrefs(b)) eachref<forward>(b);
    runholders(fixmoved);
}

W* alignfor(W* e, W* p) {
    if (pkind(p) != PK_SIMPLE) return e;
    W a = typeinfo[ptype(p)].align;
    if (a < 2) return e;
    W m = W((reinterpret_cast<UW>(e) / sizeof(W) + 3 + prank(p)) % a);
    return m ? e + (a - m) : e;
}

void compact(W want, W headroom) {
    gccounters.runs++;
    gccollecting = true;
    gcfirstpass();
    if (memhooks.reclaim) memhooks.reclaim();
    if (isref(stateentry(SE_DEFCACHE))) _relpref(&stateentry(SE_DEFCACHE));
    stateentry(SE_DEFCACHE) = 0;
    bool intr = strongintr_pending;
    strongintr_pending = false;

    gcmark();
    regsrelative(-1);

    // Sweep: free the unmarked, give each survivor above the first gap its
    // forwarding address.
    W* e = heapstart;
    W* last = heapstart;
    firstgap = nullptr;
    rootarea[1] = 0;
    bool garbage = false;
    for (W* b = heapstart; *b;) {
        W s = b[0];
        if (s > 0) {
            b += s;
            continue;
        }
        W n = -s;
        if (marked(b)) {
            e = alignfor(e, b);
            if (!firstgap && b != e) firstgap = last;
            b[1] = firstgap ? A(e) : 0;
            e += n;
            last = b + n;
        } else {
            b[0] = n;
            garbage = true;
        }
        b += n;
    }
    if (garbage) gccounters.garbage++;

    W* pos = last;
    if (firstgap) {
        gcforward(firstgap);
        pos = firstgap;
        for (W* q = firstgap; q < last;) {
            W s = q[0];
            if (s > 0) {
                q += s;
                continue;
            }
            W n = -s;
            W* r = P(q[1]);
            if (r > pos) pos[0] = r - pos;   // alignment slack
            memmove(r + 2, q + 2, (n - 2) * sizeof(W));
            r[0] = -n;
            r[1] = 0;
            pos = r + n;
            q += n;
        }
    } else {
        runholders(fixmoved);
    }
    if (pos < heapend) pos[0] = heapend - pos;

    recount(pos);
    freehint = roving = pos;
    regsrelative(+1);

    bool full = false;
    if (want >= 0) {
        // asked for room, the heap never ends below its old end
        W d = want == 0 ? 0 : (want > heapend - pos ? want : heapend - pos);
        heapend = pos;
        *pos = 0;
        if (heapextend(d, headroom) < want) full = true;
    } else if (want == -2) {
        full = true;
    }
    strongintr_pending = intr;
    if (DFLAGS & DF_STRESS) wscheck(1);
    // before WS FULL too: the objects it found unreachable go in the same collection
    if (gc_guideferred && guivectorslot()) gc_guideferred();
    if (full) APLERR(ERR_WSFULL);
}

// Pockets that stay where they are: word 1 back to 0, the unmarked freed.
static bool freeunmarked() {
    bool garbage = false;
    rootarea[1] = 0;
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) continue;
        if (marked(b)) {
            b[1] = 0;
        } else {
            b[0] = -b[0];
            if (b < freehint) freehint = b;
            garbage = true;
        }
    }
    return garbage;
}

void gcnomove() {
    if (!heapstart) return;
    gcmark();
    if (freeunmarked()) gccounters.garbage++;
    firstgap = heapend;   // nothing moves; dead targets are cleared
    runholders(fixmoved);
    recount(heapend);
    if (gc_guideferred && guivectorslot()) gc_guideferred();
}

W gccount() {
    if (!heapstart) return 0;
    gcmark();
    W n = 0;
    rootarea[1] = 0;
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) continue;
        if (!marked(b) && b[1] > 0) n++;
        b[1] = 0;
    }
    recount(heapend);
    return n;
}

// ---- relocation stress ----------------------------------------------------------------

// References into [lo, hi) move by delta words; so do the allocator's pointers
// in (plo, phi], which may name the block just past the moved run.
struct Shift {
    W* lo;
    W* hi;
    W delta;
    W* plo;
    W* phi;
};
static Shift shift;

static void shiftref(W* slot, void*) {
    W v = *slot;
    if (isref(v) && P(v) >= shift.lo && P(v) < shift.hi) *slot = v + shift.delta * W(sizeof(W));
}

static W shiftfix(W* word) {
    shiftref(word, nullptr);
    return *word;
}

static inline W* shiftptr(W* p) { return p > shift.plo && p <= shift.phi ? p + shift.delta : p; }

// The address sanitizer's memmove moves a byte at a time, and the stress mode
// moves the whole heap at every allocation: there the words are moved here.
#if defined(__SANITIZE_ADDRESS__)
[[gnu::no_sanitize("address", "undefined"), gnu::optimize("O3", "no-tree-loop-distribute-patterns")]]
static void movewords(W* to, const W* from, W n) {
    if (to < from)
        for (W i = 0; i < n; i++) to[i] = from[i];
    else
        for (W i = n; i-- > 0;) to[i] = from[i];
}
#else
static void movewords(W* to, const W* from, W n) { memmove(to, from, n * sizeof(W)); }
#endif

void heapshift(W* start) {
    if (!heapstart) return;
    if (start < heapstart || start >= heapend) start = heapstart;
    W* q = nullptr;
    for (W* b = start; *b; b += pwords(b))
        if (*b >= 2) q = b;
    if (!q) return;
    gccounters.runs++;
    // from the first block: the pockets that workspace creation made first move too
    W* r = heapstart;
    if (r >= q) return;

    // every reference into the run is rewritten first, at the old layout, and
    // moves with its pocket
    W rs = r[0];
    W qs = q[0];
    bool down = rs >= 23;   // R is a free block large enough to slide into
    W d = rs & ~W(1);       // an even distance keeps 16-byte data on its boundary
    if (down) shift = {r + rs, q, -d, r + rs - 1, q};
    else shift = {r, q, 2, r, q};
    regsrelative(-1);
    W h = A(rootarea);
    visitrefs(shiftref, &h, 0, nullptr);
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && hasrefs(b)) eachref<shiftref>(b);
    runholders(shiftfix);

    if (down) {
        movewords(r + rs - d, r + rs, q - r - rs);
        if (rs > d) r[0] = rs - d;
        q[-d] = qs + d;
    } else {
        W rfree = rs > 0 ? rs : 0;
        movewords(r + 2, r, q - r);
        r[0] = 2 + rfree;   // R's own free block, if any, merges into the new one
        if (qs > 2) q[2] = qs - 2;
    }
    roving = shiftptr(roving);
    freehint = shiftptr(freehint);
    if (freehint > r) freehint = r;
    regsrelative(+1);
}

// ---- consistency check ----------------------------------------------------------------

struct Tally {
    UW refs;   // references met minus counts
    UW sum;    // their addresses minus count x address
};
static Tally tally;
static int orphanfn(W* p);
static W* chkstart;
static W* chkend;

[[noreturn]] static void bad(int code) { syserror(code, "code: %i ", errno); }

static bool inspaceheap(W* p, int* sp) {
    if (p >= heapstart && p < heapend) {
        *sp = curspace();
        return true;
    }
    for (int s = NSPACES - 1; s >= 0; s--) {
        if (s == 7) continue;
        W* a = s == curspace() ? heapstart : memspace[s].start;
        W* z = s == curspace() ? heapend : (memspace[s].limit ? memspace[s].limit - 1 : nullptr);
        if (a && z && p >= a && p < z) {
            *sp = s;
            return true;
        }
    }
    return false;
}

static void checkref(W* slot, void*) {
    W v = *slot;
    if (!isref(v)) return;
    W* q = P(v);
    if (q[0] > -3 || static_cast<W>(pcount(q)) < 0 || pkind(q) == PK_ROOT) bad(63);
    int sp;
    if (inspaceheap(q, &sp)) {
        tally.refs++;
        tally.sum += static_cast<UW>(v);
    }
}

static W tallyfix(W* word) {
    checkref(word, nullptr);
    return *word;
}

static void uncursor(W v) {
    if (!isref(v)) return;
    int sp;
    if (!inspaceheap(P(v), &sp)) return;
    tally.refs--;
    tally.sum -= static_cast<UW>(v);
}

static void checkpocket(W* b, int flags, int space) {
    uint32_t kw = kindword(b);
    uint32_t k = kw & KW_KIND;
    if (k == PK_SIMPLE) {
        if (kw & KW_REGHELD) bad(1);
        if (squeezable(b)) bad(78);
        if ((flags & (0x4 | 0x8 | 0x20)) && !(flags & 2) &&
            pwords(b) != arraywords(ptype(b), prank(b), pocketcount(b)))
            bad(77);
    } else if (k == PK_FRAME) {
        if (pclass(b) == 5 && pcount(b) == 0 && space == MAINSPACE) bad(38);
        if (ptag(b) == TAG_NSREF) {
            W t = b[3];
            if (isref(t) && !istag(P(t), TAG_NAMESPACE)) bad(95);
        }
    }
    if (wscheck_pockethook) {
        int c = wscheck_pockethook(b);
        if (c) bad(c);
    }
    W h = A(b);
    visitrefs(checkref, &h, 0, nullptr);
    tally.refs -= pcount(b);
    tally.sum -= pcount(b) * static_cast<UW>(A(b));
}

// The current space's root area (when it has its own) and heap.
static void checkspace(int flags, bool root) {
    int space = curspace();
    chkstart = heapstart;
    chkend = heapend;
    if (root) {
        for (int k = 1; k <= 11; k++) {
            RegisterSlot& r = reg(k);
            if (r.cursor && !isref(r.pocket)) bad(65);
            if (nestedcursor(r.cursor)) uncursor(cursorref(r.cursor));
        }
        for (ProtectedLocal* l = prothead; l; l = l->next)
            if (nestedcursor(l->cursor)) uncursor(cursorref(l->cursor));
        W wv = stateentry(SE_WEAKREFS);
        if (isref(wv))
            for (W i = 0; i < P(wv)[4]; i++) uncursor(P(wv)[5 + i]);
        W h = A(rootarea);
        visitrefs(checkref, &h, 0, nullptr);
    }
    W* b = heapstart;
    while (b < heapend && *b) {
        W s = pwords(b);
        if (*b < 0) {
            if (s < 3) bad(5);
            checkpocket(b, flags, space);
        }
        b += s;
    }
    if (b != heapend) bad(5);
}

// Every reference of the space's root area and heap must stay inside its heap.
static void checkconfined(W* slot, void*) {
    W v = *slot;
    if (isref(v) && (P(v) < chkstart || P(v) >= chkend)) bad(94);
}

static void confinespace() {
    chkstart = heapstart;
    chkend = heapend;
    W h = A(rootarea);
    visitrefs(checkconfined, &h, 0, nullptr);
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) continue;
        h = A(b);
        visitrefs(checkconfined, &h, 0, nullptr);
    }
}

static bool hasheap(int s) {
    return s == curspace() ? heapstart && heapend > heapstart : memspace[s].start && memspace[s].limit &&
                                                                    memspace[s].start[0] != 0;
}

void wscheck(int flags) {
    int home = curspace();
    for (int s = 15; s >= 8; s--) {
        if (!hasheap(s)) continue;
        setspace(s);
        confinespace();
        setspace(home);
    }
    tally = {0, 0};
    static const int order[] = {15, 14, 13, 12, 11, 10, 9, 8, 6, 5, 4, 3, 2, 1, 0};
    for (int s : order) {
        if (!hasheap(s)) continue;
        if (s != home) setspace(s);
        // spaces 0 to 3 share the root area of the loaded owner
        checkspace(flags, s >= MAINSPACE);
        if (s == MAINSPACE) {
            pool_check();
            if (DFLAGS & DF_ORPHANS) walkreachable(rootarea, orphanfn, 1);
        }
        if (s != home) setspace(home);
    }
    runholders(tallyfix);
    if (tally.refs || tally.sum) bad(4);
}

void wscheckcursors(const void* frame) {
    uintptr_t lo, hi, top = reinterpret_cast<uintptr_t>(frame);
    if (!crash_stackbounds(&lo, &hi) || top < lo || top >= hi) return;
    for (int k = 1; k <= 11; k++) {
        uintptr_t c = uintptr_t(reg(k).cursor);
        if (c >= lo && c < top) bad(66);
    }
}

static JmpBuf* guardjmp;
static int guardcode;

static void guardhook(int code, const char*, const char*, long) {
    guardcode = code;
    fast_longjmp(*guardjmp, 1);
}

int wscheckguarded() {
    JmpBuf b;
    CrashHookFn saved = crashhook;
    guardjmp = &b;
    guardcode = 0;
    if (fast_setjmp(b) == 0) {
        crashhook = guardhook;
        wscheck(2);
    }
    crashhook = saved;
    return guardcode;
}

// ---- orphans ----------------------------------------------------------------------------

static W* badnsref() {
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0 || !istag(b, TAG_NSREF)) continue;
        W t = b[3];
        if (!isref(t) || !istag(P(t), TAG_NAMESPACE)) return b;
    }
    return nullptr;
}

static void maskslot(W* w) {
    if (isref(*w)) *w |= 2;
}

// Keep the walk off the back references.
static int orphanfn(W* p) {
    uint32_t k = pkind(p);
    if (k == PK_REFVEC) return 0;
    if (k == PK_NESTED && isref(rootarea[RW_GUITABLE]) && p == P(rootarea[RW_GUITABLE])) {
        W* item = static_cast<W*>(pdata(p)) + 4;
        if (pocketcount(p) >= 5) maskslot(item);
    } else if (k == PK_SYMBOL) {
        if (pwords(p) > 6) maskslot(p + 6);
    } else if (k == PK_FRAME) {
        if (ptag(p) == 0x5145) maskslot(p + 15);
        if (pclass(p) == 3 && isref(p[6]) && pkind(P(p[6])) == PK_SYMBOL) maskslot(p + 6);
        if (ptag(p) == TAG_NAMESPACE && isref(p[3]) && !(kindword(P(p[3])) & 0xFF0)) bad(97);
    }
    return 1;
}

void wsorphancheck(int depth) {
    if (!heapstart) return;
    while (badnsref()) {
        if (depth > 4) bad(95);
        gcnomove();
        if (gc_guideferred) gc_guideferred();
        gcnomove();
        depth++;
    }
    walkreachable(rootarea, orphanfn, 1);
}
