// Modified assignment: target f← B sets the target to target f B, reading the
// target once.  Selections modify only the selected items, and a position
// selected more than once takes f once for each time (A[2 2 2]+←1 adds 3).
// The expression's value is B.
//
// A,←B and A⍪←B append in place: an unshared array grows into the free block
// behind it, or moves once into a block with headroom that the next appends
// grow into; the allocator is kept from putting temporaries into that room.
#include "operators/modassign.h"

#include <algorithm>
#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "classes/oo_props.h"
#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/parse.h"
#include "exec/vref.h"
#include "files/xvar.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "search/hashedarray.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/symtab.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "structural/transpose.h"
#include "sysfns/isolates.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int MSG_NORESULT = 22;   // "No result was provided when the context expected one"
constexpr int MSG_NAMECLASS = 6;    // "Can't change nameclass on assignment"
constexpr int MSG_MODASSIGN = 7;    // "Invalid modified assignment, or an attempt was made to change nameclass on assignment"
constexpr W CODE_CATENATE = 33, CODE_CATFIRST = 34, CODE_COMMUTE = 74;

// State entry of the shared f← records, one slot per primitive code.
constexpr int SE_MODASSIGN = 62;

[[noreturn]] void maerr(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "modassign", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

bool isnode(W v) { return isref(v) && pkind(P(v)) == PK_SYMBOL; }

// The value of the external variable whose reference (one reference taken)
// is v, a new reference.
W xvvalue(W v) {
    ProtectedLocal keep;
    protpush(&keep, v);
    vref_get(&keep.pocket, 0, 1);
    v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return v;
}

// The target name's current value, a new reference: VALUE ERROR "Undefined
// name" when it has none.
W fetchvalue(W* node) {
    if (oofieldof(node)) {
        W v;
        oomemberread(node, &v);
        return v;
    }
    uint32_t cls = symclass(node);
    if (cls != NC_VAR && cls != NC_SYS && cls != NC_UNDEF) maerr(ERR_SYNTAX, MSG_MODASSIGN, __LINE__);
    bool sys = cls == NC_SYS;
    W v = sys ? quadvarget(int(symsysnum(node))) : hashedvalue(symget(node));
    if (!isref(v)) symundefined(node, "modassign", __LINE__);
    if (!sys) pcount(P(v))++;
    // an external variable: the value its file holds
    if (xv_is(v)) return xvvalue(v);
    if (!isolate_isproxy(v)) return v;
    // an isolate's proxy: the member's value
    ProtectedLocal keep;
    protpush(&keep, v);
    vref_resolve(&keep.pocket);
    v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return v;
}

// x f y for x and y held in protected locals (they keep their pockets); the
// result as a new reference.
// The function is g⍨ of a primitive g, applied as g with its arguments
// swapped (V↓⍨←N drops N).
bool commuted = false;

// The record of the modified assignment under way, held by modassignop: a
// function value is read from it, as the heap may have moved since.
ProtectedLocal* recheld;

// A primitive whose result has fills that wait for their constructors, or a
// defined or derived function, hands the assignment to the executor: its
// frame keeps the record, the target (for a selection its name and
// positions), B, the step that waited and whether the statement needs a
// result.
// Once the fills are made the assignment runs again from the start: the
// steps before that one (a name, or an element or a gather of a selection,
// each fetched, applied and stored) are passed over, and that one takes
// the value made instead of applying the function again.
// A primitive that goes on in the executor (an APL-coded definition, ⍎)
// does the same: its frame waits, empty, while applyf applies it (MF_NATIVE
// set), and takes the assignment when the primitive hands it over.
enum : int { MF_REC = 5, MF_TARGET = 6, MF_B = 7, MF_POS = 8, MF_PATH = 9, MF_WANT = 10, MF_SKIP = 11,
             MF_NEED = 12, MF_NATIVE = 13, MF_WORDS = 9 };
struct Assignment {
    ProtectedLocal* rec;    // the record, the first protected local of the assignment
    ProtectedLocal* t;      // the target; for a selection, its name
    ProtectedLocal* b;
    ProtectedLocal* pos;    // a selection's positions, or null
    bool path;              // the positions are paths of a pick
    bool wanted;            // the expression's value is taken
    W step;                 // the steps met so far
    W skip;                 // the step that waited, or -1
    ProtectedLocal* given;  // the value made for it
    Assignment* outer;      // the one under way when this one began
};
Assignment* current;

// A step begins: whether it is passed over.
bool passed() { return current->step++ < current->skip; }

// The frame for the step that waits, pushed empty.
W* waitframe() {
    W* f = si_pushframe(CODE_ASSIGN, MF_WORDS, 4);
    f[MF_NEED] = execflags[XF_NEEDRESULT];
    return f;
}

// The frame f takes the assignment under way, and what the native steps of
// the assignment held is let go of.
void handto(W* f) {
    Assignment* a = current;
    f[MF_REC] = si_ref(a->rec->pocket);
    f[MF_TARGET] = si_ref(a->t->pocket);
    f[MF_B] = si_ref(a->b->pocket);
    f[MF_POS] = a->pos ? si_ref(a->pos->pocket) : 0;
    f[MF_PATH] = a->path;
    f[MF_WANT] = a->wanted;
    f[MF_SKIP] = a->step - 1;
    f[MF_NATIVE] = 0;
    current = a->outer;
    recheld = nullptr;
    prot_cutback(a->rec);
}

// The fills of the value in the result register wait for constructors: the
// fills are made through the executor, which then resumes frame f.
[[noreturn]] void fillswait(W* f) {
    handto(f);
    protofillrun();
    statejump(PS_RETURNED);
}

// x f y for the function value f, called through the executor as any
// call is (it may wait for another thread, or suspend), which then resumes
// the assignment's frame with its result.
[[noreturn]] void callwait(ProtectedLocal* x, ProtectedLocal* y) {
    W* f = waitframe();
    left() = addref(&x->pocket);
    right() = addref(&y->pocket);
    W fn = si_ref(P(recheld->pocket)[3]);
    handto(f);
    fnreg() = fn;
    execflags[XF_NEEDRESULT] = 1;
    applyfn(0);
    statejump(PS_RETURNED);   // a derived function of primitives returns here
}

W applyf(W f, ProtectedLocal* x, ProtectedLocal* y) {
    if (commuted) std::swap(x, y);
    if (current->given && current->step - 1 == current->skip) {
        W z = current->given->pocket;
        current->given->pocket = 0;
        current->given = nullptr;
        if (!isref(z)) maerr(ERR_VALUE, MSG_NORESULT, __LINE__);
        return z;
    }
    if (isref(f)) callwait(x, y);
    bool framed = !purescalarcode(f);
    if (framed) waitframe()[MF_NATIVE] = 1;
    left() = addref(&x->pocket);
    right() = addref(&y->pocket);
    fnreg() = f;
    applyfn(1 | APPLY_FILLSLEFT);
    if (f < CODE_SYSFIRST && fillpending) fillswait(framed ? sitop() : waitframe());
    if (framed) si_pop();   // it came back at once
    // The result leaves the register with its data pointer and cursor, which
    // a primitive may have left there.
    W z = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    // an idiom such as {} gives none
    if (!isref(z)) maerr(ERR_VALUE, MSG_NORESULT, __LINE__);
    return z;
}

// Assign z (a new reference, consumed) through target t (a name or a
// selection reference; one reference taken) with the assignment arrow.
void store(W t, W z) {
    left() = t;
    if (isref(t)) pcount(P(t))++;
    right() = z;
    assignfn();
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&left());
    slotrelease(&right());
}

}  // namespace

W modassignrecord() {
    W f = itemreg();
    if (isref(f) || f >= CODE_SYSFIRST) {
        W* r = mkderived(CODE_ASSIGN);
        r[DR_LEFT] = itemreg();   // read after the allocation: a pocket may have moved
        itemreg() = 0;
        return A(r);
    }
    itemreg() = 0;
    W& table = stateentry(SE_MODASSIGN);
    if (!isref(table)) {
        W* t = getspace(3 + CODE_SYSFIRST);
        pcount(t) = 1;
        kindword(t) = PK_REFVEC | uint32_t(CODE_SYSFIRST) << 4;
        std::memset(t + 3, 0, CODE_SYSFIRST * sizeof(W));
        table = A(t);
    }
    if (!P(table)[3 + f]) {
        W* r = mkderived(CODE_ASSIGN);
        r[DR_LEFT] = f;
        P(table)[3 + f] = A(r);
    }
    W r = P(table)[3 + f];
    pcount(P(r))++;
    return r;
}

namespace {

// ---- in-place append ------------------------------------------------------------------

// Whether values of type b are stored into an array of type a unchanged.
bool appendfits(uint32_t a, uint32_t b) {
    static constexpr uint16_t fits[NTYPES] = {
        1u << ET_CHAR8,
        1u << ET_BOOL,
        1u << ET_BOOL | 1u << ET_INT8,
        1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16,
        1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32,
        1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT,
        0x7FFF,
        1u << ET_CHAR8 | 1u << ET_WCHAR8,
        1u << ET_CHAR8 | 1u << ET_WCHAR8 | 1u << ET_WCHAR16,
        1u << ET_CHAR8 | 1u << ET_WCHAR8 | 1u << ET_WCHAR16 | 1u << ET_WCHAR32,
        1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT | 1u << ET_CMPX,
        0,
        0,
        0,
        1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT | 1u << ET_DECF_BID,
    };
    return fits[a] >> b & 1;
}

// Keep the h words behind array p free for it to grow into: when the roving
// pointer stands right behind p, at a free block longer than h, the block is
// split and the pointer moves h words on, so that the temporaries of the next
// statements are not made where p grows (growing merges the blocks again).
void keeproom(W* p, W h) {
    W* f = p + pwords(p);
    if (roving != f || f[0] <= h) return;
    f[h] = f[0] - h;
    f[0] = h;
    roving = f + h;
}

// A ,← B or A ⍪← B of an external variable A: B's items written to A's
// file as new items, the rest of the file's tree left as it is; false for
// the general path.
bool xvappend() {
    W t = left();
    if (!isnode(t) || symclass(P(t)) != NC_VAR || (kindword(P(t)) & SYMK_TREEMARK) || !xv_is(symget(P(t))))
        return false;
    ProtectedLocal ref;
    protpush(&ref, si_ref(symget(P(t))));
    bool done = xv_append(&ref.pocket, &right());
    protdrop(&ref);
    return done;
}

// A ,← B (firstaxis 0) or A ⍪← B (1) in place: 1 when done, 0 to let the
// general path compute the catenation.
int catappend(int firstaxis) {
    W t = left(), b = right();
    if (!isnode(t) || !isref(b) || !isarray(P(b))) return 0;
    // The name's node is read from the left register after each allocation.
    auto node = [] { return P(left()); };
    // a name an editor shows is assigned the general way, which reloads it
    if (symclass(node()) != NC_VAR || (kindword(node()) & SYMK_WINDOW)) return 0;
    W a = symget(node());
    if (!isref(a) || !isarray(P(a))) return 0;
    W* p = P(a);
    W* q = P(b);
    // A mapped array is never grown where it lies, nor a shared one.
    if ((kindword(p) & KW_MAPPED) || pcount(p) != 1) return 0;
    uint32_t ta = ptype(p);
    // B is squeezed before it is refused, so narrow values fit a wider A.
    if (!appendfits(ta, ptype(q)) && !(pkind(q) == PK_SIMPLE && squeeze_array(q) && appendfits(ta, ptype(q))))
        return 0;
    uint32_t ra = prank(p), rb = prank(q);
    UW rows, cell = 1;
    if (!firstaxis) {
        if (ra != 1 || rb > 1) return 0;
        rows = pocketcount(q);
    } else {
        if (ra == 0) return 0;
        for (uint32_t i = 1; i < ra; i++) cell *= pshape(p)[i];
        if (rb == 0) {
            rows = 1;
        } else if (rb == ra || rb == ra - 1) {
            for (uint32_t i = 1; i < ra; i++)
                if (pshape(q)[rb - ra + i] != pshape(p)[i]) return 0;
            rows = rb == ra ? pshape(q)[0] : 1;
        } else {
            return 0;
        }
    }
    UW n = pocketcount(p);
    if (n == 0) return 0;
    UW add = rb == 0 ? cell : pocketcount(q);
    if (add == 0) return 1;
    // Room: the free block behind A, else a new block with headroom.
    W need = arraywords(ta, ra, n + add);
    UW head = need <= 1000 ? 100 : UW(need) / 10;
    if (!growinplace(p, ta, ra, n + add)) {
        UW extra = (head * 64) >> typeinfo[ta].log2bits;
        W* z = getarray(ta, ra, n + add + extra);
        p = P(symget(node()));
        std::memcpy(pshape(z), pshape(p), ra * sizeof(UW));
        std::memcpy(pdata(z), pdata(p), (arraywords(ta, ra, n) - 3 - ra) * sizeof(W));
        if (ta == ET_NESTED) std::memset(pdata(p), 0, n * sizeof(W));   // the items move with the copy
        pshape(z)[0] = pshape(p)[0];
        kindword(z) = kindword(p) & ~(KW_NARROWEST | KW_REGHELD);
        W old = symget(node());
        *symvalslot(node()) = A(z);
        _relpref(&old);
        p = z;
        trimarray(p);
        if (!growinplace(p, ta, ra, n + add)) syserror(11, "code: %i ", 330);
    }
    // The headroom stays free for the next appends: temporaries go beyond it.
    keeproom(p, W(head));
    q = P(right());
    kindword(p) &= ~KW_NARROWEST;
    pshape(p)[0] += ra == 1 ? add : rows;
    // B's elements, converted to A's type, behind A's.
    ProtectedLocal hold;
    protpush(&hold, addref(&right()));
    if (ta == ET_NESTED) tonested(&hold.pocket);
    else retype(&hold.pocket, ta);
    q = P(hold.pocket);
    p = P(symget(node()));
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    const uint8_t* s = static_cast<const uint8_t*>(pdata(q));
    UW m = pocketcount(q);
    for (UW i = 0; i < add; i++) {
        UW j = m == 1 ? 0 : i;
        if (ta == ET_BOOL) {
            bool on = (s[j >> 3] >> (7 - (j & 7))) & 1;
            UW k = n + i;
            uint8_t bit = uint8_t(0x80 >> (k & 7));
            d[k >> 3] = on ? uint8_t(d[k >> 3] | bit) : uint8_t(d[k >> 3] & ~bit);
        } else if (ta == ET_NESTED) {
            W v = reinterpret_cast<const W*>(s)[j];
            if (isref(v)) pcount(P(v))++;
            reinterpret_cast<W*>(d)[n + i] = v;
        } else {
            UW size = typeinfo[ta].bytes;
            std::memcpy(d + (n + i) * size, s + j * size, size);
        }
    }
    protdrop(&hold);
    if (ta == ET_BOOL) clearpadbits(P(symget(node())));
    return 1;
}

// The array in slot as a vector.
void ravelslot(W* slot) {
    right() = *slot;
    *slot = 0;
    ravel();
    *slot = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    slotrelease(&right());
}

}  // namespace

void modstrandcheck(W t, W b) {
    W* v = P(b);
    if (prank(v) > 1) maerr(ERR_RANK, 0, __LINE__);
    if (pocketcount(v) != 1 && pocketcount(v) != pocketcount(P(t))) maerr(ERR_LENGTH, 0, __LINE__);
}

namespace {

// ---- targets ---------------------------------------------------------------------------

// A name: fetch, apply, assign.
void modname(W f, ProtectedLocal* t, ProtectedLocal* b) {
    if (passed()) return;
    ProtectedLocal x;
    protpush(&x, fetchvalue(P(t->pocket)));
    W z = applyf(f, &x, b);
    protdrop(&x);
    store(t->pocket, z);
}

// The external variable a name node holds, or 0.
W xvof(W* node) { return symclass(node) == NC_VAR && xv_is(symget(node)) ? symget(node) : 0; }

// The target's value as far as its positions go: of an external variable
// an array of its shape, its file left unread, when the file tells it.
W fetchshape(W* node) {
    if (W v = xvof(node)) {
        ProtectedLocal keep;
        protpush(&keep, si_ref(v));
        if (xv_shapeof(&keep.pocket)) {
            v = keep.pocket;
            keep.pocket = 0;
            protdrop(&keep);
            return v;
        }
        protdrop(&keep);
    }
    return fetchvalue(node);
}

// The items of an external variable target at the int64 positions in pos,
// as an array of their shape into slot, read from its file alone; false for
// any other target, or positions the whole value's gather must take.
bool xvgather(W* node, ProtectedLocal* pos, W* slot) {
    W v = xvof(node);
    if (!v) return false;
    ProtectedLocal keep;
    protpush(&keep, si_ref(v));
    bool done = xv_gather(&keep.pocket, &pos->pocket, slot);
    protdrop(&keep);
    return done;
}

// The element at ravel position p (1-based) of the target, or the item at
// the end of a path, as a new reference.
W elementat(W* node, ProtectedLocal* pos, bool path) {
    ProtectedLocal x, next;
    protpush(&x);
    protpush(&next);
    UW m = path ? pocketcount(P(pos->pocket)) : 1;
    if (!path && xvgather(node, pos, &next.pocket)) {
        acc_item(&x.pocket, P(next.pocket), 0);
        slotrelease(&next.pocket);
        m = 0;
    } else {
        x.pocket = fetchvalue(node);
    }
    for (UW j = 0; j < m; j++) {
        W* a = P(x.pocket);
        int64_t k = static_cast<const int64_t*>(pdata(P(pos->pocket)))[j];
        if (!isarray(a) || k < 1 || UW(k) > pocketcount(a)) maerr(ERR_INDEX, 0, __LINE__);
        acc_item(&next.pocket, a, UW(k - 1));
        slotrelease(&x.pocket);
        x.pocket = next.pocket;
        next.pocket = 0;
    }
    protdrop(&next);
    W v = x.pocket;
    x.pocket = 0;
    protdrop(&x);
    return v;
}

// One position (an int64 scalar) or one path (an int64 vector) of the
// target: as the plain store of it, A[p]←A[p] f y (the selection of one
// position is its item enclosed), or with item as the store of the item
// itself, A[p]←⊂(⊃A[p]) f y, which a path always is: (p⊃A)←(p⊃A) f y.
void modone(W f, ProtectedLocal* node, ProtectedLocal* pos, bool path, bool item, ProtectedLocal* y) {
    if (passed()) return;
    ProtectedLocal x, target, value;
    protpush(&x, elementat(P(node->pocket), pos, path));
    if (!item) encloseslot(&x.pocket);
    W z = applyf(f, &x, y);
    protdrop(&x);
    if (!path) {
        // An element of a simple array that nothing else holds is written where it is.
        protpush(&x, z);
        if (item) encloseslot(&x.pocket);
        UW k = UW(static_cast<const int64_t*>(pdata(P(pos->pocket)))[0] - 1);
        bool done = iasswrite(P(node->pocket), k, &x.pocket);
        z = x.pocket;
        x.pocket = 0;
        protdrop(&x);
        if (done) return _relpref(&z);
    }
    protpush(&target, addref(&node->pocket));
    protpush(&value);
    protpush(&x, z);
    W r = selrefnew(&target, &value);
    P(r)[SR_POSITIONS] = addref(&pos->pocket);
    if (path) {
        // One item at the end of the path.
        ProtectedLocal ref;
        protpush(&ref, r);
        W* one = getarray(ET_NESTED, 0, 1);
        static_cast<W*>(pdata(one))[0] = P(ref.pocket)[SR_POSITIONS];
        P(ref.pocket)[SR_POSITIONS] = A(one);
        r = ref.pocket;
        ref.pocket = 0;
        protdrop(&ref);
        kindword(P(r)) |= SRF_ENCLOSE;
    }
    W v = x.pocket;
    x.pocket = 0;
    protdrop(&x);
    protdrop(&value);
    protdrop(&target);
    left() = r;
    right() = v;
    iassign();
    slotrelease(&right());
}

// Whether the 1-based positions (the int64 array in slot pos) are distinct
// and nonzero: at once when they rise strictly, else through a bit per
// element of the target.
bool distinct(W* pos, UW count) {
    auto at = [pos] { return static_cast<const int64_t*>(pdata(P(*pos))); };
    UW n = pocketcount(P(*pos));
    bool rising = true;
    for (UW i = 0; i < n && rising; i++) rising = at()[i] > 0 && (i == 0 || at()[i] > at()[i - 1]);
    if (rising) return true;
    ProtectedLocal bits;
    protpush(&bits, A(getarray(ET_BOOL, 1, count)));
    uint8_t* b = static_cast<uint8_t*>(pdata(P(bits.pocket)));
    std::memset(b, 0, (count + 7) / 8);
    const int64_t* p = at();
    bool ok = true;
    for (UW i = 0; i < n && ok; i++) {
        UW k = UW(p[i] - 1);
        if (p[i] == 0 || (b[k >> 3] & (0x80 >> (k & 7)))) ok = false;
        else b[k >> 3] |= uint8_t(0x80 >> (k & 7));
    }
    protdrop(&bits);
    return ok;
}

// Distinct positions: one gather, one application of f, one store.
void modvector(W f, ProtectedLocal* node, ProtectedLocal* pos, ProtectedLocal* b) {
    if (passed()) return;
    ProtectedLocal a, x, y, target, none;
    protpush(&a);
    protpush(&x);
    if (!xvgather(P(node->pocket), pos, &x.pocket)) {
        a.pocket = fetchvalue(P(node->pocket));
        gatherpos(&a, pos);
        x.pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    }
    protpush(&y, addref(&b->pocket));
    if (pocketcount(P(y.pocket)) != 1 && prank(P(x.pocket)) != prank(P(y.pocket))) {
        // Shapes that agree but for axes of length 1: both as vectors.
        ravelslot(&x.pocket);
        ravelslot(&y.pocket);
    }
    W z = applyf(f, &x, &y);
    protdrop(&y);
    protdrop(&x);
    protpush(&x, z);
    protpush(&target, addref(&node->pocket));
    protpush(&none);
    W r = selrefnew(&target, &none);
    P(r)[SR_POSITIONS] = pos->pocket;
    pos->pocket = 0;
    protdrop(&none);
    protdrop(&target);
    left() = r;
    right() = x.pocket;
    x.pocket = 0;
    protdrop(&x);
    protdrop(&a);
    iassign();
    slotrelease(&right());
}

// Each path of the nested positions in pos takes f with its item of B (in
// b: one item for all the paths, or an array agreeing with them; B itself as
// one item for the one path of a pick).  A nested item of the positions is a
// selection within one item of the target, which takes its item of B as its
// own B.
void modpaths(W f, ProtectedLocal* node, ProtectedLocal* pos, ProtectedLocal* b, bool path) {
    UW n = pocketcount(P(pos->pocket));
    bool whole = path || !isref(b->pocket) || !isarray(P(b->pocket));
    UW nb = whole ? 1 : pocketcount(P(b->pocket));
    for (UW i = 0; i < n; i++) {
        ProtectedLocal at, y;
        protpush(&at);
        protpush(&y);
        acc_item(&at.pocket, P(pos->pocket), i);
        if (whole) y.pocket = addref(&b->pocket);
        else acc_item(&y.pocket, P(b->pocket), nb == 1 ? 0 : i);
        if (pkind(P(at.pocket)) == PK_NESTED) {
            if (isref(y.pocket) && isarray(P(y.pocket)) && pocketcount(P(y.pocket)) != 1)
                iassconform(P(at.pocket), P(y.pocket));
            modpaths(f, node, &at, &y, false);
        } else {
            retype(&at.pocket, ET_INT64);
            // a path through a fill (an overtake's) names nothing
            const int64_t* p = static_cast<const int64_t*>(pdata(P(at.pocket)));
            UW m = pocketcount(P(at.pocket));
            if (std::find(p, p + m, 0) == p + m) modone(f, node, &at, true, true, &y);
        }
        protdrop(&y);
        protdrop(&at);
    }
}

// The positions pos (paths of a pick with path) of the variable node take f
// with B.
void modpositions(W f, ProtectedLocal* node, ProtectedLocal* pos, ProtectedLocal* b, bool path) {
    current->t = node;
    current->pos = pos;
    current->path = path;
    W* q = P(pos->pocket);
    UW n = pocketcount(q), nb = pocketcount(P(b->pocket));
    // A selection of one item (a scalar) takes f between that item and B whole.
    bool item = !path && pkind(q) == PK_SIMPLE && prank(q) == 0;
    if (nb != 1 && !path && !item) iassconform(q, P(b->pocket));
    if (pkind(q) == PK_SIMPLE) {
        retype(&pos->pocket, ET_INT64);
        W cur = fetchshape(P(node->pocket));
        UW count = pocketcount(P(cur));
        // One element of a simple array with one simple value: element by element.
        bool single = n == 1 && pkind(P(cur)) == PK_SIMPLE && pkind(P(b->pocket)) == PK_SIMPLE &&
                      !xvof(P(node->pocket));
        _relpref(&cur);
        const int64_t* p = static_cast<const int64_t*>(pdata(P(pos->pocket)));
        for (UW i = 0; i < n; i++)
            if (p[i] < 0 || UW(p[i]) > count) maerr(ERR_INDEX, 0, __LINE__);
        if (item) {
            if (p[0]) modone(f, node, pos, false, true, b);
            n = 0;
        } else if (single && p[0]) {
            modone(f, node, pos, false, false, b);
            n = 0;
        } else if (n && distinct(&pos->pocket, count)) {
            modvector(f, node, pos, b);
            n = 0;
        }
        for (UW i = 0; i < n; i++) {
            const int64_t* pp = static_cast<const int64_t*>(pdata(P(pos->pocket)));
            if (pp[i] == 0) continue;
            W* one = getarray(ET_INT64, 0, 1);
            static_cast<int64_t*>(pdata(one))[0] = static_cast<const int64_t*>(pdata(P(pos->pocket)))[i];
            kindword(one) |= KW_KEEPTYPE;
            ProtectedLocal at, y;
            protpush(&at, A(one));
            protpush(&y);
            // B's element at i as its one-position selection, as the item of the target is
            acc_item(&y.pocket, P(b->pocket), nb == 1 ? 0 : i);
            encloseslot(&y.pocket);
            modone(f, node, &at, false, false, &y);
            protdrop(&y);
            protdrop(&at);
        }
    } else {
        modpaths(f, node, pos, b, path);
    }
}

// A[I] f← B, (sel A) f← B, (I⊃A) f← B.
void modselect(W f, ProtectedLocal* t, ProtectedLocal* b) {
    left() = t->pocket;
    t->pocket = 0;
    selassifinish();
    t->pocket = left();
    left() = 0;
    W* ref = P(t->pocket);
    bool path = kindword(ref) & SRF_ENCLOSE;
    ProtectedLocal pos, node;
    protpush(&pos, ref[SR_POSITIONS]);
    ref[SR_POSITIONS] = 0;
    protpush(&node, addref(&ref[SR_TARGET]));
    modpositions(f, &node, &pos, b, path);
    protdrop(&node);
    protdrop(&pos);
}

// (A B ...) f← B: each name takes its item of B.
void modstrand(W f, ProtectedLocal* t, ProtectedLocal* b) {
    modstrandcheck(t->pocket, b->pocket);
    UW n = pocketcount(P(t->pocket));
    for (UW i = 0; i < n; i++) {
        ProtectedLocal name, y;
        protpush(&name);
        protpush(&y);
        acc_item(&name.pocket, P(t->pocket), i);
        acc_item(&y.pocket, P(b->pocket), pocketcount(P(b->pocket)) == 1 ? 0 : i);
        // an isolate's member of (ns iso).x f←B is modified already
        if (isolate_assigned(name.pocket)) {
            protdrop(&y);
            protdrop(&name);
            continue;
        }
        if (!isnode(name.pocket)) maerr(ERR_SYNTAX, 0, __LINE__);
        modname(f, &name, &y);
        protdrop(&y);
        protdrop(&name);
    }
}

}  // namespace

namespace {

// The function of record rec; commuted is set for g⍨ of a primitive g,
// which is then the function.
W operandof(W rec) {
    W f = P(rec)[3];
    commuted = isref(f) && pkind(P(f)) == PK_DERIVED && P(f)[DR_OP] == CODE_COMMUTE && !isref(P(f)[DR_LEFT]) &&
               P(f)[DR_LEFT] && !P(f)[DR_RIGHT];
    return commuted ? P(f)[DR_LEFT] : f;
}

// Modify the target of a with f.
void modrun(Assignment* a, W f) {
    a->outer = current;
    current = a;
    // a function value f is kept by the record, where applyf reads it
    ProtectedLocal* outer = recheld;
    recheld = a->rec;
    W target = a->t->pocket;
    if (a->pos) {
        modpositions(f, a->t, a->pos, a->b, a->path);
    } else if (isnode(target)) {
        modname(f, a->t, a->b);
    } else if (isselref(target)) {
        modselect(f, a->t, a->b);
    } else if (isref(target) && pkind(P(target)) == PK_NESTED) {
        modstrand(f, a->t, a->b);
    } else {
        maerr(ERR_SYNTAX, 0, __LINE__);
    }
    current = a->outer;
    recheld = outer;
}

// The assignment a is done: B is the result when it is wanted, and what it
// held is let go of.
void modend(Assignment* a) {
    if (a->wanted) {
        reg(REG_RESULT).pocket = a->b->pocket;
        a->b->pocket = 0;
    }
    prot_cutback(a->rec);
}

}  // namespace

void modassignop() {
    W rec = fnreg();
    W f = operandof(rec);
    if (!left()) maerr(ERR_SYNTAX, MSG_MODASSIGN, __LINE__);
    // the value is an array or a namespace: a function's class cannot go to a name
    if (!isref(right()) || !(isarray(P(right())) || isnamespace(nsderef(P(right())))))
        maerr(ERR_SYNTAX, MSG_NAMECLASS, __LINE__);
    // a property's accessors run through the executor
    if (isnode(left()) && isresource(symget(P(left())), SUB_PROPTYPE)) oopropmodify();
    bool wanted = !stmtstart(readpos());
    ProtectedLocal k[3];   // the record (the oldest), the target, B
    for (ProtectedLocal& p : k) protpush(&p);
    k[0].pocket = rec;
    fnreg() = 0;
    bool appended = (f == CODE_CATENATE || f == CODE_CATFIRST) && (xvappend() || hashedcat(catappend, f == CODE_CATFIRST));
    k[1].pocket = left();
    k[2].pocket = right();
    left() = right() = 0;
    Assignment a{&k[0], &k[1], &k[2], nullptr, false, wanted, 0, -1, nullptr, nullptr};
    if (!appended) modrun(&a, f);
    modend(&a);
}

void modassign_handover() {
    W* f = sitop();
    if (!f || !hastag(f, frametag(FC_MARKER, CODE_ASSIGN)) || !f[MF_NATIVE]) return;
    handto(f);
    execflags[XF_NEEDRESULT] = 1;
}

void modassignresume() {
    W* f = sitop();
    ProtectedLocal k[5];   // the record (the oldest), the target, B, the positions, the value made
    for (ProtectedLocal& p : k) protpush(&p);
    for (int i = 0; i < 4; i++) {
        k[i].pocket = f[MF_REC + i];
        f[MF_REC + i] = 0;
    }
    k[4].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    Assignment a{&k[0], &k[1], &k[2], isref(k[3].pocket) ? &k[3] : nullptr, f[MF_PATH] != 0, f[MF_WANT] != 0,
                 0, f[MF_SKIP], &k[4], nullptr};
    execflags[XF_NEEDRESULT] = uint8_t(f[MF_NEED]);
    si_pop();
    modrun(&a, operandof(k[0].pocket));
    modend(&a);
}

