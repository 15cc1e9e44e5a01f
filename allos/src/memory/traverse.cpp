// The generic traversal of nested values and records.
#include "memory/traverse.h"

#include <algorithm>

#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

using KeyFn = uint32_t (*)(W* p);
using OffsetFn = W (*)(W* p);
using CountFn = W (*)(W* frame, W* p, W offset, W count);
using FieldFn = void (*)(W* slot, W* p, W offset);
using StepFn = W (*)(W offset);

// One run of reference fields of a layout; consecutive rows with the same key
// make one layout.  A row with a key function only dispatches to a finer key.
struct TravLayout {
    uint32_t key;
    KeyFn keyfn;
    W offset;   // bytes
    OffsetFn offsetfn;
    W count;
    CountFn countfn;
    FieldFn handler;   // null: travstore
    StepFn step;       // null: 8 bytes
};

constexpr uint32_t TRAV_END = 0x7FFFFFFF;

// ---- key functions ---------------------------------------------------------------
uint32_t travkey5(W* p) { return pclass(p) * 16 + 21; }

uint32_t travkey65(W* p) {
    uint32_t s = (kindword(p) >> 4) & 0xFF;
    bool own = s == 8 || s == 15 || s == 20 || s == 141 || s == 165 || s == 173;
    return own ? s * 256 + 0x165 : 0x165;
}

uint32_t travkey6(W* p) { return ((kindword(p) >> 20) & 0xF) * 16 + 22; }
uint32_t travkey8(W* p) { return (kindword(p) & 0xF0) + 24; }

uint32_t travkey9(W* p) {
    bool rev = p[4] == 'E' || (p[4] == '-' && !(kindword(p) & 0x40));
    return rev ? 0x29 : 0x19;
}

// Subkind classes of deferred values: 1 has no walkable layout.
uint32_t travkey10(W* p) {
    uint32_t s = (kindword(p) >> 4) & 0xFFF;
    switch (s) {
    case 2: case 3: aplerror(ERR_NONCE, 0, 0, "trav", 152);
    case 4: case 5: case 6: case 7: case 8: case 18: return 0x5A;
    case 9: case 10: case 19: return 0xAA;
    default: return s * 16 + 26;
    }
}

// ---- offsets, counts and steps -----------------------------------------------------
W nesteddata(W* p) { return W(8 * (3 + prank(p))); }

W nestedcount(W*, W* p, W, W) {
    UW n = pocketcount(p);
    return n ? W(n) : 1;   // an empty array: its prototype
}

W refveccount(W*, W* p, W, W) { return (kindword(p) >> 4) & 0xFFF; }

// The words from the offset up to word 4 + n (word 4 the number of slots).
W slotcount(W*, W* p, W offset, W) {
    W n = (8 * (5 + p[4]) - offset) / 8;
    return n < 0 ? 0 : n;
}

// A field that may hold a code 1-511 instead of a reference.
W unlesscode(W*, W* p, W offset, W) {
    W v = p[offset / 8];
    return v == 0 || isref(v) ? 1 : 0;
}

W localcount(W*, W* p, W, W) { return 2 * p[4]; }

// Localisation entries are three words, the first two visited.
W localstep(W offset) {
    W r = (offset - 56) % 24;
    if (r == 0) return 8;
    if (r == 8) return 16;
    syserror(301, "code: %i ", int(r));
}

W insidecount(W*, W* p, W offset, W count) { return offset < 8 * pwords(p) ? count : 0; }

W setmark27(W* f, W*, W, W count) {
    f[TF_FLAGS] |= TRAV_MARK27;
    return count;
}
W clearmark27(W* f, W* p, W offset, W count) {
    f[TF_FLAGS] ^= TRAV_MARK27;
    return slotcount(f, p, offset, count);
}

// ---- symbol trees ---------------------------------------------------------------------

// The frame of the level above f, or null at the root.
W* parentframe(W* f) {
    W v = f[F_LINK];
    return isref(v) && (kindword(P(v)) & 0xFFFF) == TAG_TRAVFRAME && f[TF_DEPTH] > 1 ? P(v) : nullptr;
}

// Store v (counted) in *word, releasing what it held, unless it is there already.
void relink(W* word, W v) {
    if (*word == v) return;
    W old = *word;
    pcount(P(v))++;
    *word = v;
    if (isref(old)) _relpref(&old);
}

// The tree field of a namespace-like record, by subkind.
W* treefield(W* p) { return p + (((kindword(p) >> 4) & 0xFF) == 165 ? 6 : 5); }

// A symbol node's left link: the node (fn's replacement, maybe) is tied to
// the level above, a node (its successor in the vine) or the namespace whose
// current tree it replaces.
W symlink(W* f, W*, W, W) {
    W* up = parentframe(f);
    if (!up) return 1;
    W node = f[TF_POCKET];
    W* parent = P(up[TF_POCKET]);
    if (pkind(parent) == PK_SYMBOL) {
        kindword(P(node)) |= SYMK_THREAD;
        relink(P(node) + SYM_RIGHT, A(parent));
        relink(parent + SYM_LEFT, node);
    } else if (pkind(parent) == PK_FRAME) {
        W* field = treefield(parent);
        W cur = stateentry(SE_CURTREE);
        if (*field == cur && node != cur) {
            relink(field, node);
            relink(&stateentry(SE_CURTREE), node);
        }
    }
    return 1;
}

// Drop the visited left link: symlink has tied it already.
void symrelease(W* slot, W*, W) {
    if (isref(*slot)) _relpref(slot);
    *slot = 0;
}

// A node's value is visited when it has a class, and a header's always; in
// sort mode the tree is sorted once, when its first value is reached.
W symvalue(W* f, W*, W, W) {
    if ((f[TF_FLAGS] & TRAV_SORTMODE) == TRAV_SORTONCE) {
        W* oldest = f;
        for (W* g = f; g && pkind(P(g[TF_POCKET])) == PK_SYMBOL; g = parentframe(g)) {
            g[TF_FLAGS] |= TRAV_SORTMODE;
            oldest = g;
        }
        ProtectedLocal header;
        protpush(&header, oldest[TF_POCKET]);
        pcount(P(header.pocket))++;
        sym_sortall(&header.pocket);
        protdrop(&header);
        f = sitop();
    }
    f[TF_FLAGS] &= ~(TRAV_SYMTREE | (TRAV_SORTMODE & ~TRAV_SORTONCE));
    W* p = P(f[TF_POCKET]);
    return symclass(p) != NC_UNDEF || symname(p)[0] == 0xFFFF ? 1 : 0;
}

// The field holds a tree header: the tree becomes a vine (walked from its
// greatest name down), with room reserved for rebuilding it when asked.
W symvine(W* f, W* p, W offset, W count) {
    W v = p[offset / 8];
    if (isref(v)) {
        SymVine sv;
        sym_vine(&sv, P(v));
        W need = W(sv.words) + 10 * W(sv.nodes + 1);
        if ((f[TF_FLAGS] & TRAV_RESERVE) && need) wsreserve(need);
    }
    sitop()[TF_FLAGS] ^= TRAV_SYMTREE;
    return count;
}

// The field before the run holds a tree header, walked by now: rebalance it.
W symrebalance(W* f, W* p, W offset, W count) {
    W v = p[offset / 8 - 1];
    if (isref(v)) sym_rebalance(P(v));
    f[TF_FLAGS] ^= TRAV_SYMTREE;
    return count;
}

W setmark32(W* f, W*, W, W count) {
    f[TF_FLAGS] |= TRAV_MARK32;
    return count;
}
W clearmark32(W* f, W*, W, W count) {
    f[TF_FLAGS] ^= TRAV_MARK32;
    return count;
}

W* replacefrom;
W* replaceto;
void replaceref(W* slot, void*) {
    if (*slot != A(replacefrom)) return;
    *slot = A(replaceto);
    pcount(replaceto)++;
    pcount(replacefrom)--;
}
W* replaceinpocket(W* p) {
    if (ptag(p) == MEMOTAG) return p;   // the memo's own words move through memoreplace
    W h = A(p);
    visitrefs(replaceref, &h, 0, nullptr);
    return p;
}

// A walked namespace whose tree belongs to another namespace reference q
// (one without a namespace, as a copy makes): the namespace and its tree end
// with one self reference.
void nsselfref(W* ns) {
    W* header = P(ns[NS_TREE]);
    W qv = header[SYM_OWNER];
    if (qv == ns[NS_SELF] || !isref(qv)) return;
    W* q = P(qv);
    if (ptag(q) != TAG_NSREF || q[3]) return;
    if (!isref(ns[NS_SELF])) {
        pcount(q)++;
        ns[NS_SELF] = qv;
    } else {
        W* r = P(ns[NS_SELF]);
        UW a = 0;
        for (W* x = symnext_in(header, nullptr); x; x = symnext_in(header, x)) a++;
        // A walk that converts through the memo holds one more reference on
        // the pocket it converted to: the memo entry follows the survivor.
        W* m = stateentry(SE_MEMO) ? P(stateentry(SE_MEMO)) : nullptr;
        if (pcount(q) == a + 2 && m && memoisconv(qv)) memoreplace(m, qv, A(r));
        if (pcount(q) != a + 1 && pcount(r) == 2 && m && memoisconv(A(r))) memoreplace(m, A(r), qv);
        if (pcount(q) == a + 1) {
            // Only the tree refers to q: its owner words go to r.
            for (W* x = header; x; x = symnext_in(header, x == header ? nullptr : x)) {
                if (x[SYM_OWNER] != qv) continue;
                x[SYM_OWNER] = A(r);
                pcount(r)++;
                pcount(q)--;
            }
            freespace(q);
        } else if (pcount(r) == 1) {
            if (isref(r[3])) _relpref(&r[3]);
            r[3] = 0;
            freespace(r);
            pcount(q)++;
            ns[NS_SELF] = qv;
        } else {
            if (m && memoisconv(qv)) memoreplace(m, qv, A(r));
            replacefrom = q;
            replaceto = r;
            heapwalk(replaceinpocket);
            if (pcount(q) == 0) freespace(q);
        }
    }
    W* self = P(ns[NS_SELF]);
    relink(self + 3, A(ns));
}

W nsselfcount(W*, W* p, W, W) {
    nsselfref(p);
    return p[4] - 4;
}

// ---- the layouts -------------------------------------------------------------------
#define ROW(key, word, n) {key, nullptr, 8 * (word), nullptr, n, nullptr, nullptr, nullptr}
#define ROWC(key, word, countfn) {key, nullptr, 8 * (word), nullptr, 0, countfn, nullptr, nullptr}
#define DISPATCH(key, keyfn) {key, keyfn, 0, nullptr, 0, nullptr, nullptr, nullptr}

const TravLayout travlayouts[] = {
    {0x1, nullptr, 8 * 3, nullptr, 1, symlink, symrelease, nullptr},
    ROWC(0x1, 5, symvalue),
    ROWC(0x2, 3, refveccount),
    ROW(0x3, 3, 4), ROW(0x3, 8, 4),
    DISPATCH(0x5, travkey5),
    ROW(0x45, 4, 1), ROW(0x45, 6, 1), ROW(0x45, 7, 1), ROW(0x45, 9, 1), ROWC(0x45, 11, unlesscode),
    {0x55, nullptr, 8 * 7, nullptr, 0, localcount, nullptr, localstep},
    DISPATCH(0x65, travkey65),
    ROW(0x165, 3, 1), ROWC(0x165, 5, slotcount),
    ROW(0x1065, 3, 0),
    ROW(0xA665, 3, 1), ROW(0xA665, 5, 1), ROW(0xA665, 8, 1),
    {0xA665, nullptr, 8 * 6, nullptr, 1, symvine, nullptr, nullptr},
    {0xA665, nullptr, 8 * 7, nullptr, 1, symrebalance, nullptr, nullptr},
    {0x8E65, nullptr, 8 * 5, nullptr, 1, symvine, nullptr, nullptr},
    {0x8E65, nullptr, 8 * 6, nullptr, 0, symrebalance, nullptr, nullptr},
    {0x8E65, nullptr, 8 * 6, nullptr, 1, setmark32, nullptr, nullptr},
    {0x8E65, nullptr, 8 * 7, nullptr, 1, clearmark32, nullptr, nullptr},
    ROWC(0x8E65, 9, nsselfcount),
    ROW(0xAE65, 3, 1),
    {0xAE65, nullptr, 8 * 5, nullptr, 1, symvine, nullptr, nullptr},
    {0xAE65, nullptr, 8 * 6, nullptr, 1, symrebalance, nullptr, nullptr},
    ROW(0x1565, 3, 1), {0x1565, nullptr, 8 * 5, nullptr, 2, setmark27, nullptr, nullptr},
    ROWC(0x1565, 7, clearmark27),
    ROW(0x6, 3, 1), ROW(0x6, 4, 1), DISPATCH(0x6, travkey6),
    ROW(0x16, 5, 0),
    ROW(0x26, 5, 1), ROW(0x26, 6, 1),
    ROW(0x36, 5, 2),
    ROW(0x46, 5, 1),
    ROW(0x56, 5, 2),
    ROW(0x66, 5, 1),
    {0x7, nullptr, 0, nesteddata, 0, nestedcount, nullptr, nullptr},
    DISPATCH(0x8, travkey8),
    ROW(0x18, 4, 1), ROW(0x28, 4, 1),
    ROW(0x38, 4, 1), ROW(0x38, 5, 1),
    ROW(0x48, 4, 0),
    DISPATCH(0x9, travkey9),
    ROWC(0x19, 3, unlesscode), ROWC(0x19, 4, unlesscode), ROWC(0x19, 5, unlesscode),
    ROWC(0x29, 5, unlesscode), ROWC(0x29, 4, unlesscode), ROWC(0x29, 3, unlesscode),
    DISPATCH(0xA, travkey10),
    ROW(0x5A, 4, 2),
    ROW(0xAA, 4, 3),
    ROW(0xDA, 3, 4), ROW(0xDA, 8, 1), {0xDA, nullptr, 8 * 9, nullptr, 4, insidecount, nullptr, nullptr},
    ROW(0xEA, 3, 3),
    ROW(0x11A, 3, 2),
    ROW(0x12A, 3, 4), ROW(0x12A, 8, 1),
    ROW(0x13A, 4, 2),
    ROW(0x14A, 4, 3),
    ROW(0x17A, 3, 1), ROW(0x17A, 5, 1),
    ROW(0x18A, 4, 3),
    ROW(0x19A, 6, 2),
    ROW(0x1BA, 8, 5),
    ROW(0x1DA, 3, 2),
    ROW(0x1EA, 6, 2),
    ROW(TRAV_END, 0, 0),
};
#undef ROW
#undef ROWC
#undef DISPATCH

constexpr int NROWS = int(sizeof travlayouts / sizeof travlayouts[0]);

// {key, first row} of each distinct key, sorted by key; built on first use.
struct TravIndex {
    uint32_t key;
    int row;
};
TravIndex travindex[NROWS];
int nindex = 0;

void buildindex() {
    for (int i = 0; i < NROWS; i++) {
        if (i && travlayouts[i].key == travlayouts[i - 1].key) continue;
        travindex[nindex++] = {travlayouts[i].key, i};
    }
    std::sort(travindex, travindex + nindex, [](const TravIndex& a, const TravIndex& b) { return a.key < b.key; });
}

int findrow(uint32_t key) {
    const TravIndex* e = std::lower_bound(travindex, travindex + nindex, key,
                                          [](const TravIndex& a, uint32_t k) { return a.key < k; });
    if (e == travindex + nindex || e->key != key) aplerror(ERR_NONCE, 0, 0, "trav", 1072);
    return e->row;
}

// Make row (dispatching through key functions) the current run of the newest
// frame.  A count function may allocate: the frame is found again after it.
void setrow(int row) {
    W* f = sitop();
    W* p = P(f[TF_POCKET]);
    while (travlayouts[row].keyfn) row = findrow(travlayouts[row].keyfn(p));
    const TravLayout& r = travlayouts[row];
    f[TF_ROW] = row;
    f[TF_OFFSET] = r.offsetfn ? r.offsetfn(p) : r.offset;
    W n = r.countfn ? r.countfn(f, p, f[TF_OFFSET], r.count) : r.count;
    sitop()[TF_LEFT] = n;
}

// Write a visited field back: a replaced child takes its place, the old one is
// released; a resolved value reference keeps its reference word.
void travstore(W* slot, W* p, W offset) {
    W* field = p + offset / 8;
    W q = *field;
    bool keep = isref(q) && pkind(P(q)) == PK_RESOURCE && P(q)[3] == *slot &&
                ((kindword(P(q)) >> 4) & 0xFFF) != 24;
    if (!keep) {
        *field = *slot;
        *slot = q;
    }
    if (isref(*slot)) _relpref(slot);
    *slot = 0;
}

void clearslot(W* slot) {
    slot[0] = slot[1] = slot[2] = 0;
}

}  // namespace

W traverse(TravFn fn, TravFn fn2, W* slot, W flags, W extra) {
    if (!nindex) buildindex();
    W depth = 0, result = 0;
    W* f;
    if (flags & TRAV_RESUME) goto resume;

visit:
    if (fn) flags = fn(slot, depth, flags, extra);
    if (!isref(*slot) || !((flags >> pkind(P(*slot))) & 1)) goto post;
    // Descend: the pocket moves from the slot into a new frame.
    depth++;
    f = getspace(TRAVFRAMEWORDS);
    pcount(f) = 1;
    f[2] = TAG_TRAVFRAME;
    f[4] = 1;
    f[TF_POCKET] = *slot;
    clearslot(slot);
    f[TF_FLAGS] = flags;
    f[TF_DEPTH] = depth;
    f[TF_EXTRA] = extra;
    f[TF_ROW] = f[TF_OFFSET] = f[TF_LEFT] = 0;
    si_link(f);
    setrow(findrow(pkind(P(f[TF_POCKET]))));

next:
    f = sitop();
    flags = f[TF_FLAGS];
    if (f[TF_LEFT] == 0) {
        int row = int(f[TF_ROW]) + 1;
        if (travlayouts[row].key == travlayouts[f[TF_ROW]].key) {
            setrow(row);
            goto next;
        }
        // Pop: the pocket goes back into the slot.
        *slot = f[TF_POCKET];
        f[TF_POCKET] = 0;
        si_unlink();
        depth = f[TF_DEPTH] - 1;
        extra = f[TF_EXTRA];
        W fr = A(f);
        _relpref(&fr);
        goto post;
    }
    f[TF_LEFT]--;
    *slot = P(f[TF_POCKET])[f[TF_OFFSET] / 8];
    if (isref(*slot)) pcount(P(*slot))++;
    depth = f[TF_DEPTH];
    extra = f[TF_EXTRA];
    goto visit;

post:
    if (fn2) result = fn2(slot, depth, flags, extra);
    if (depth == 0) return result;

resume:
    f = sitop();
    {
        const TravLayout& r = travlayouts[f[TF_ROW]];
        (r.handler ? r.handler : travstore)(slot, P(f[TF_POCKET]), f[TF_OFFSET]);
        depth = f[TF_DEPTH];
        extra = f[TF_EXTRA];
        f[TF_OFFSET] += r.step ? r.step(f[TF_OFFSET]) : 8;
    }
    goto next;
}

namespace {

// travpath's buffer, written from its end towards its start.
struct PathText {
    char16_t buf[512];
    int pos = 511;
    bool overflow = false;
    void put(char16_t ch) {
        if (pos == 0) {
            overflow = true;
            return;
        }
        buf[--pos] = ch;
    }
    void number(UW n) {
        do put(char16_t(u'0' + n % 10)); while (n /= 10);
    }
};

// A name of class 13 stands for the node or namespace it refers to.
W* namednode(W* node) {
    while (((kindword(node) >> 12) & 0xF) == 13) {
        W v = node[5];
        if (!isref(v)) break;
        W* q = P(v);
        if (pkind(q) == PK_SYMBOL) {
            node = q;
        } else if (pkind(q) == PK_FRAME && isref(q[6])) {
            node = P(q[6]);
        } else {
            break;
        }
    }
    return node;
}

}  // namespace

const char16_t* travpath(int io) {
    static PathText t;
    t.pos = 511;
    t.overflow = false;
    t.buf[511] = 0;
    W s = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if ((kindword(f) & 0xFFFF) != TAG_TRAVFRAME) continue;
        W* q = isref(f[TF_POCKET]) ? P(f[TF_POCKET]) : nullptr;
        if (q && pkind(q) == PK_SYMBOL) {
            if (s >= 0) {
                const char16_t* name = reinterpret_cast<const char16_t*>(namednode(q) + 7);
                int n = 0;
                while (name[n]) n++;
                while (n) t.put(name[--n]);
                t.put(u'.');
            }
            s = -1;
        } else if (q && pkind(q) == PK_NESTED) {
            W k = s > 0 ? s : 0;
            t.pos = int(std::min<W>(t.pos + k, 511));
            t.put(k ? u' ' : u']');
            t.number(UW(W(pocketcount(q)) - 1 - f[TF_LEFT] + io));
            if (k) t.put(u'⊂');
            t.put(u'[');
            s = k < 2 ? k + 1 : k;
        } else {
            s = 0;
        }
        if (f[TF_DEPTH] == 1) break;
    }
    if (t.overflow) {
        for (int i = 0; i < 4; i++) t.buf[i] = u'.';
        return t.buf;
    }
    return t.buf + t.pos;
}
