// Shape, reshape, ravel, table and tally, the reshaping engine and the axis reader.
#include "structural/mixed.h"

#include <cstring>

#include "classes/placeholder.h"
#include "exec/deferred.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "numeric/fpround.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/dfs.h"
#include "structural/mixedint.h"
#include "structural/selassi.h"
#include "sysfns/quadvar.h"

// ---- helpers shared by the shape and nesting primitives ---------------------------------

void mixerr(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "mixed", line); }

void takeright() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {0, 0, 0};
}

void setresult(W v) { reg(REG_RESULT).pocket = v; }

void releaseright() { slotrelease(&reg(REG_RIGHT).pocket); }

void setshape(W* p, uint32_t n, const UW* s) {
    kindword(p) = (kindword(p) & ~0xF0u) | n << 4;
    for (uint32_t i = 0; i < n; i++) pshape(p)[i] = s[i];
}

UW databytes(uint32_t type, UW count) { return ((count << typeinfo[type].log2bits) + 7) / 8; }

void clearpad(uint8_t* d, UW bits) {
    if (bits % 8) d[bits / 8] &= uint8_t(0xFF << (8 - bits % 8));
}

void addrefs(W* items, UW from, UW to) {
    for (UW i = from; i < to; i++)
        if (isref(items[i])) pcount(P(items[i]))++;
}

void rightarray() {
    W v = reg(REG_RIGHT).pocket;
    if (isref(v) && isarray(P(v))) return;
    // a placeholder is the fill item of an empty array of instances
    if (!isnsref(v) && !isplaceholder(v)) mixerr(ERR_DOMAIN, 0, __LINE__);
    W* s = getarray(ET_NESTED, 0, 1);
    s[3] = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT).pocket = A(s);
}

// ---- the axis reader ------------------------------------------------------------------------

UW axisarg(int flag) {
    W w = reg(REG_RIGHT).pocket;
    UW r = isref(w) && isarray(P(w)) ? prank(P(w)) : 0;
    RegisterSlot& ax = reg(REG_AXIS);
    if (!ax.pocket) return flag && r ? r - 1 : 0;
    AccCursor c;
    acc_open(&c, &ax.pocket, MSG_INVALIDAXIS);
    acc_as(&c, &ax.pocket, ET_INT16, MSG_INVALIDAXIS);
    if (c.rank > 1) mixerr(ERR_RANK, MSG_INVALIDAXIS, __LINE__);
    if (c.count != 1) mixerr(ERR_LENGTH, MSG_INVALIDAXIS, __LINE__);
    acc_step(&c);
    UW k = UW(W(c.value.i16) - sysvarint(SV_QIO, 1));
    if (k >= r) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
    slotrelease(&ax.pocket);
    return k;
}

// ---- the reshaping engine -----------------------------------------------------------------

// A scalar result: the first item of ⍵ (its prototype when ⍵ is empty), enclosed
// when ⍵ is nested; a namespace stays as it is.  1 when a nested ⍵ was empty.
static uint8_t firstscalar() {
    W v = reg(REG_RIGHT).pocket;
    if (isnsref(v)) {
        takeright();
        return 0;
    }
    if (!isref(v) || !isarray(P(v))) mixerr(ERR_DOMAIN, 0, __LINE__);
    W* p = P(v);
    bool nested = ptype(p) == ET_NESTED, empty = pocketcount(p) == 0;
    acc_item(&reg(REG_RESULT).pocket, p, 0);
    releaseright();
    if (!nested) return 0;
    encloseslot(&reg(REG_RESULT).pocket);
    return empty;
}

// Move ⍵'s header d words towards its data (its rank drops by d); the words
// left in front become a free block.
static W* moveheader(W* p, uint32_t d) {
    W words = pwords(p), count = p[1], kw = p[2];
    W* q = p + d;
    q[0] = -(words - d);
    q[1] = count;
    q[2] = kw;
    p[0] = -W(d);
    freespace(p);
    reg(REG_RIGHT).pocket = A(q);
    return q;
}

// The storage of a result of rank n, shape s and c items of ⍵'s type: ⍵'s own
// pocket when it is unshared, not mapped and n is not above its rank (shrunk,
// or grown over the free blocks behind it), else a new array.  The result is
// in the result register with its shape set; 1 when it is ⍵'s pocket (which
// then keeps its first items), 0 when it is new (⍵ stays in its register).
static int takestorage(uint32_t n, const UW* s, UW c) {
    W* p = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(p), t = ptype(p);
    if (pcount(p) < 2 && !(kindword(p) & KW_MAPPED) && n <= r) {
        UW b = pocketcount(p);
        if (c > b && !growinplace(p, t, r, c)) goto fresh;
        if (c < b && t == ET_NESTED) {
            W* items = static_cast<W*>(pdata(p));
            for (UW i = c; i < b; i++)
                if (isref(items[i])) _relpref(&items[i]);
        }
        if (n < r) p = moveheader(p, r - n);
        setshape(p, n, s);
        if (c < b) {
            trimarray(p);
            kindword(p) &= ~KW_NARROWEST;
        }
        takeright();
        return 1;
    }
fresh:
    W* z = getarray(t, n, c);
    setshape(z, n, s);
    setresult(A(z));
    return 0;
}

// Copy the first c items of ⍵ into the new result; nested items (at least
// one, so that an empty array's prototype counts) gain a reference.
static void copyitems(UW c) {
    W* p = P(reg(REG_RIGHT).pocket);
    W* z = P(reg(REG_RESULT).pocket);
    uint32_t t = ptype(p);
    std::memcpy(pdata(z), pdata(p), databytes(t, c ? c : t == ET_NESTED));
    if (t == ET_NESTED) addrefs(static_cast<W*>(pdata(z)), 0, c ? c : 1);
}

// Repeat the first have bits of d until total bits are filled: doubling
// copies, or a byte pattern of 1, 2, 4 or 8 bytes.
static void cyclefill(uint8_t* d, UW have, UW total) {
    if (have >= total) return;
    if (have == 1) {
        d[0] = d[0] & 0x80 ? 0xFF : 0;
        have = 8;
    }
    while (have % 8 && have < total) {
        UW k = have < total - have ? have : total - have;
        bitcopy(d, have, d, 0, k);
        have += k;
    }
    UW hb = have / 8, tb = (total + 7) / 8;
    if (have < total) {
        if (hb == 1 || hb == 2 || hb == 4 || hb == 8) {
            uint8_t pat[8];
            for (int i = 0; i < 8; i++) pat[i] = d[i % hb];
            UW i = 0;
            for (; i + 8 <= tb; i += 8) std::memcpy(d + i, pat, 8);
            std::memcpy(d + i, pat, tb - i);
        } else {
            while (hb < tb) {
                UW k = hb < tb - hb ? hb : tb - hb;
                std::memcpy(d + hb, d, k);
                hb += k;
            }
        }
    }
    clearpad(d, total);
}

// ⍵'s first c of its b items (b >= c), shaped n, s.
static void truncated(uint32_t n, const UW* s, UW c, UW b) {
    W* p = P(reg(REG_RIGHT).pocket);
    bool nested = ptype(p) == ET_NESTED, narrow = kindword(p) & KW_NARROWEST;
    if (!takestorage(n, s, c)) copyitems(c);
    releaseright();
    W* z = P(reg(REG_RESULT).pocket);
    if (ptype(z) == ET_BOOL) clearpad(static_cast<uint8_t*>(pdata(z)), c);
    if (b == c && narrow) kindword(z) |= KW_NARROWEST;
    else if (b == c) kindword(z) &= ~KW_NARROWEST;
    if (c < b && nested) pocketsimplify(&reg(REG_RESULT).pocket);
}

// ⍵'s b items repeated to c items (b < c), shaped n, s.
static void cycled(uint32_t n, const UW* s, UW c, UW b) {
    W* p = P(reg(REG_RIGHT).pocket);
    if (kindword(p) & KW_KEEPTYPE) {
        pocketunshare(&reg(REG_RIGHT).pocket);
        p = P(reg(REG_RIGHT).pocket);
        kindword(p) &= ~KW_KEEPTYPE;
    }
    if (pkind(p) == PK_SIMPLE) squeeze_array(p);
    uint32_t t = ptype(p);
    if (b == 1 && t == ET_INT8 && UW(*static_cast<int8_t*>(pdata(p))) <= 1) {
        bool one = *static_cast<int8_t*>(pdata(p));
        W* z = getarray(ET_BOOL, n, c);
        setshape(z, n, s);
        std::memset(pdata(z), one ? 0xFF : 0, databytes(ET_BOOL, c));
        clearpad(static_cast<uint8_t*>(pdata(z)), c);
        kindword(z) |= KW_NARROWEST;
        setresult(A(z));
        releaseright();
        return;
    }
    int reused = takestorage(n, s, c);
    if (!reused) copyitems(b);
    releaseright();
    W* z = P(reg(REG_RESULT).pocket);
    uint32_t lb = typeinfo[t].log2bits;
    cyclefill(static_cast<uint8_t*>(pdata(z)), b << lb, c << lb);
    if (t == ET_NESTED) addrefs(static_cast<W*>(pdata(z)), b, c);
    kindword(z) |= KW_NARROWEST;
}

// An empty result of rank n and shape s made from the fill item in ⍵.
static void emptyfrom(uint32_t n, const UW* s) {
    W* f = P(reg(REG_RIGHT).pocket);
    if (ptype(f) == ET_NESTED) {
        W* z = getarray(ET_NESTED, n, 0);
        setshape(z, n, s);
        W proto = P(reg(REG_RIGHT).pocket)[3];
        if (isref(proto)) pcount(P(proto))++;
        *static_cast<W*>(pdata(z)) = proto;
        setresult(A(z));
    } else {
        bool chr = typeinfo[ptype(f)].flags & TF_CHAR;
        if (n == 1) {
            setresult(sharedconst(chr ? PC_EMPTYSTR : PC_ZILDE));
        } else {
            W* z = getarray(chr ? ET_WCHAR8 : ET_BOOL, n, 0);
            setshape(z, n, s);
            kindword(z) |= KW_NARROWEST;
            setresult(A(z));
        }
    }
    releaseright();
}

uint8_t reshape(uint32_t n, const UW* s, UW c) {
    if (n == 0) return firstscalar();
    rightarray();
    UW b = pocketcount(P(reg(REG_RIGHT).pocket));
    if (c == b) {
        reshapesame(n, s, c);
        return 0;
    }
    uint8_t flag = 0;
    if (b == 0 || c == 0) {
        flag = protofill() && c > 0;
        ztow();
        b = 1;
        if (c == 0) {
            emptyfrom(n, s);
            return flag;
        }
    }
    if (b >= c) truncated(n, s, c, b);
    else cycled(n, s, c, b);
    return flag;
}

void reshapesame(uint32_t n, const UW* s, UW c) {
    if (n == 0) {
        firstscalar();
        return;
    }
    rightarray();
    W* p = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(p);
    if (r == n && std::memcmp(pshape(p), s, n * sizeof(UW)) == 0) return takeright();
    if (n == 1 && r == 0) {
        W v = A(p);
        if (v == rootarea[RW_ZERO] || v == rootarea[RW_ONE]) {
            setresult(sharedconst(v == rootarea[RW_ZERO] ? PC_VEC0 : PC_VEC0 + 1));
            return releaseright();
        }
        // A four-word scalar becomes a vector by taking one word of a free block behind it.
        if (pcount(p) < 2 && !(kindword(p) & KW_MAPPED) && pwords(p) == 4 && growinplace(p, ptype(p), 1, 1)) {
            p[4] = p[3];
            p[3] = 1;
            kindword(p) |= 1 << 4;
            return takeright();
        }
    }
    truncated(n, s, c, c);
}

// A deferred item to fetch; a class placeholder is no pending value but the
// fill that stands for an instance, made real only where a fill is taken.
static bool pendingitem(W x) { return isref(x) && pkind(P(x)) == PK_RESOURCE && !isplaceholder(x); }

void resolveitems(int unshare) {
    UW n;
    W* items = nestedwords(P(reg(REG_RIGHT).pocket), &n);
    bool any = false;
    for (UW i = 0; i < n && !any; i++) any = pendingitem(items[i]);
    if (!any) return;
    if (unshare) pocketunshare(&reg(REG_RIGHT).pocket);
    ProtectedLocal keep;
    protpush(&keep);
    for (UW i = 0; i < n; i++) {
        W x = nestedwords(P(reg(REG_RIGHT).pocket), &n)[i];
        if (!pendingitem(x)) continue;
        keep.pocket = si_ref(x);
        vref_get(&keep.pocket, 0, 57);
        W* slot = nestedwords(P(reg(REG_RIGHT).pocket), &n) + i;
        W old = *slot;
        *slot = keep.pocket;
        keep.pocket = old;
        slotrelease(&keep.pocket);
    }
    protdrop(&keep);
}

// ---- primitives -------------------------------------------------------------------------------

W shapevalue(uint32_t r, const UW* shape) {
    if (r == 0) return sharedconst(PC_ZILDE);
    if (r == 1 && shape[0] <= 2) return sharedconst(PC_VEC0 + int(shape[0]));
    UW s[MAXRANK];   // the shape may lie in a pocket that allocating moves
    std::memcpy(s, shape, r * sizeof(UW));
    bool big = false;
    for (uint32_t i = 0; i < r; i++) big |= s[i] > 2147483647;
    W* z = getarray(big ? ET_FLOAT : ET_INT32, 1, r);
    for (uint32_t i = 0; i < r; i++) {
        if (big) static_cast<double*>(pdata(z))[i] = double(s[i]);
        else static_cast<int32_t*>(pdata(z))[i] = int32_t(s[i]);
    }
    return A(z);
}

void shape() {
    W v = reg(REG_RIGHT).pocket;
    if (isselref(v)) mixerr(ERR_SYNTAX, 0, __LINE__);
    uint32_t r = isref(v) && isarray(P(v)) ? prank(P(v)) : 0;
    setresult(shapevalue(r, r ? pshape(P(v)) : nullptr));
}

void tally() {
    W v = reg(REG_RIGHT).pocket;
    bool arr = isref(v) && isarray(P(v)) && prank(P(v)) > 0;
    setresult(A(scalaru64(arr ? pshape(P(v))[0] : 1)));
}

void reshapeprim(int mode) {
    AccCursor& a = acc_left;
    acc_open(&a, &reg(REG_LEFT).pocket, 0);
    if (a.rank > 1) mixerr(ERR_RANK, 0, __LINE__);
    if (a.count > MAXRANK) mixerr(ERR_LIMIT, MSG_RANKLIMIT, __LINE__);
    acc_as(&a, &reg(REG_LEFT).pocket, AW_UINT64, 0);
    UW s[MAXRANK];
    uint32_t n = uint32_t(a.count);
    for (uint32_t i = 0; i < n; i++) {
        acc_step(&a);
        s[i] = a.value.u64;
    }
    ProtectedLocal sel;
    int selecting = selassibegin(&sel, 1);
    UW count = shapecount(n, s);
    if (selecting == 2) {
        // The whole value reshaped: its positions taken in cycles, made
        // from its element count alone.
        UW m = pocketcount(P(reg(REG_RIGHT).pocket));
        W* z = getarray(ET_INT64, n, count);
        std::memcpy(pshape(z), s, n * sizeof(UW));
        kindword(z) |= KW_KEEPTYPE;
        int64_t* d = static_cast<int64_t*>(pdata(z));
        // An empty value gives fills: positions 0.
        for (UW i = 0, k = 0; i < count; i++) {
            d[i] = m ? int64_t(k + 1) : 0;
            if (++k == m) k = 0;
        }
        reg(REG_RESULT) = {A(z), 0, 0};
    } else {
        firstfill(reshape(n, s, count), mode);
    }
    if (selecting) selassiend(&sel);
}

void reshapefn() { reshapeprim(2); }

// The shape of ,[k]⍵ in sh, its rank the answer: k one fraction inserts a
// unit axis before axis ⌈k; an empty k appends one; whole k (one or more
// consecutive axes) merges those axes into one.
uint32_t ravelshape(UW* sh) {
    W w = reg(REG_RIGHT).pocket;
    uint32_t r = isref(w) && isarray(P(w)) ? prank(P(w)) : 0;
    for (uint32_t i = 0; i < r; i++) sh[i] = pshape(P(w))[i];
    RegisterSlot& ax = reg(REG_AXIS);
    AccCursor c;
    acc_open(&c, &ax.pocket, MSG_INVALIDAXIS);
    acc_as(&c, &ax.pocket, ET_FLOAT, MSG_INVALIDAXIS);
    double k = 0;
    if (c.count == 1) {
        acc_step(&c);
        k = c.value.d;
    }
    uint32_t n;
    if (c.count >= 2 || (c.count == 1 && tol_eq(k, roundnear(k), 1e-14))) {
        // Consecutive ascending axes merge into one.
        int32_t axes[MAXRANK];
        uint32_t k = uint32_t(axislist(axes, r));
        for (uint32_t j = 1; j < k; j++)
            if (axes[j] != axes[j - 1] + 1) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
        uint32_t a = uint32_t(axes[0]);
        sh[a] = shapecount(k, sh + a);
        std::memmove(sh + a + 1, sh + a + k, (r - a - k) * sizeof(UW));
        n = r - k + 1;
    } else {
        uint32_t at = r;
        if (c.count == 1) {
            double x = k - sysvarint(SV_QIO, 1);
            if (!(x > -1 && x < double(r))) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
            at = uint32_t(std::ceil(x));
        }
        if (r >= MAXRANK) mixerr(ERR_LIMIT, MSG_RANKLIMIT, __LINE__);
        slotrelease(&ax.pocket);
        std::memmove(sh + at + 1, sh + at, (r - at) * sizeof(UW));
        sh[at] = 1;
        n = r + 1;
    }
    return n;
}

namespace {

// The array in the right register in another shape of its element count; a
// selection of the whole array takes its positions in that shape.
void reshapeall(ProtectedLocal* sel, int selecting, uint32_t n, const UW* sh) {
    if (selecting == 2) selassiresh(sel, n, sh);
    else reshapesame(n, sh, shapecount(n, sh));
}

}  // namespace

void ravel() {
    ProtectedLocal sel;
    int selecting = selassibegin(&sel, 1);
    W v = reg(REG_RIGHT).pocket;
    UW sh[MAXRANK + 1] = {isref(v) && isarray(P(v)) ? pocketcount(P(v)) : 1};
    reshapeall(&sel, selecting, reg(REG_AXIS).pocket ? ravelshape(sh) : 1, sh);
    if (selecting) selassiend(&sel);
}

void table() {
    ProtectedLocal sel;
    int selecting = selassibegin(&sel, 1);
    W v = reg(REG_RIGHT).pocket;
    UW sh[2] = {1, 1};
    if (isref(v) && isarray(P(v)) && prank(P(v)) > 0) {
        W* p = P(v);
        sh[0] = pshape(p)[0];
        sh[1] = shapecount(prank(p) - 1, pshape(p) + 1);
    }
    reshapeall(&sel, selecting, 2, sh);
    if (selecting) selassiend(&sel);
}

void tallyeach(int v) {
    W w = reg(REG_RIGHT).pocket;
    if (!isref(w) || !isarray(P(w))) return setresult(sharedconst(PC_ONE));
    W* p = P(w);
    uint32_t r = prank(p);
    UW n = pocketcount(p);
    if (pkind(p) == PK_SIMPLE) {
        W* z = getarray(ET_BOOL, r, n);
        setshape(z, r, pshape(P(reg(REG_RIGHT).pocket)));
        std::memset(pdata(z), 0xFF, databytes(ET_BOOL, n));
        clearpad(static_cast<uint8_t*>(pdata(z)), n);
        return setresult(A(z));
    }
    resolveitems(0);
    bool big = false;
    W* items = static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)));
    for (UW i = 0; i < n && !big; i++) {
        W x = items[i];
        big = isref(x) && isarray(P(x)) && prank(P(x)) > 0 && pshape(P(x))[0] > 2147483647;
    }
    W* z = getarray(big ? ET_FLOAT : ET_INT32, r, n);
    p = P(reg(REG_RIGHT).pocket);
    setshape(z, r, pshape(p));
    items = static_cast<W*>(pdata(p));
    for (UW i = 0; i < n; i++) {
        W x = items[i];
        UW len = isref(x) && isarray(P(x)) && prank(P(x)) > 0 ? pshape(P(x))[0] : UW(v);
        if (big) static_cast<double*>(pdata(z))[i] = double(len);
        else static_cast<int32_t*>(pdata(z))[i] = int32_t(len);
    }
    setresult(A(z));
}
