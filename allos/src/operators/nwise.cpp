// N-wise reduction.  The window sums and the parities of boolean windows come
// from APL-coded differences of a running scan; maxima and minima of windows
// are computed in place by doubling (about log2 n passes instead of n-1);
// everything else combines whole slices of ⍵, taken with take and drop, |⍺|-1
// times with f (or f¨ for a function that is not scalar) under a frame that a
// defined operand resumes.
#include "operators/nwise.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/deferred.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/reduce.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/mixed.h"
#include "structural/takedrop.h"
#include "sysfns/ibeam.h"

namespace {

[[noreturn]] void operror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

constexpr W CODE_PLUS = 2, CODE_MAX = 6, CODE_MIN = 7, CODE_EQ = 21, CODE_NE = 24, CODE_CAT = 33, CODE_EACH = 71;

// N-wise frame: the derived function, the accumulator while a slice is taken,
// the remaining argument, a spare word, f¨ (or 0), the axis, 1 when slices
// come from the end (⍺ > 0), the result length, the applications still to
// make and the caller's result-wanted flag.
enum : int { NW_FN = 5, NW_ACC = 6, NW_REST = 7, NW_EACH = 9, NW_AXIS = 10, NW_FROMEND = 11, NW_LEN = 12,
             NW_LEFT = 13, NW_WANT = 14 };
constexpr W NWWORDS = 15;

W* rightarray() { return P(reg(REG_RIGHT).pocket); }

// ---- maxima and minima of windows, in place --------------------------------------------------

template <class T, bool MAX>
void maxminpass(T* z, const T* b, UW count) {
    for (UW i = 0; i < count; i++) z[i] = MAX ? (z[i] < b[i] ? b[i] : z[i]) : (b[i] < z[i] ? b[i] : z[i]);
}

// Every leading block of m rows of g elements: row i becomes the maximum (or
// minimum) of rows i to i+n-1, by doubling the window, then the m-n+1 rows of
// each block that hold a whole window are packed to the front.  Pass k
// combines each element with the one d_k further on (d = g, 2g, 4g, … then
// the rest of the window); over long data the passes are blocked so that
// every block of 8192 bytes meets all of them while it is in the cache.
template <class T, bool MAX>
void windows(T* x, UW blocks, UW m, UW g, UW n) {
    UW keep = m - n + 1, len = m * g, span = (n - 1) * g, chunk = 8192 / sizeof(T);
    UW shift[64];
    int passes = 0;
    UW s = 1;
    for (; s <= n / 2; s *= 2) shift[passes++] = s * g;
    if (s != n) shift[passes++] = (n - s) * g;
    for (UW b = 0; b < blocks; b++) {
        T* y = x + b * len;
        // First every pass over a prefix, so that what follows is whole chunks
        // (the whole block when it is short).
        UW prefix = span + (len - span) % chunk, count = prefix;
        for (int k = 0; k < passes; k++) {
            count -= shift[k];
            maxminpass<T, MAX>(y, y + shift[k], count);
        }
        // Then chunk by chunk, each pass reaching back one shift further than
        // the one before it, where that pass has combined what it reads.
        for (UW e0 = prefix; e0 < len; e0 += chunk) {
            UW e = e0;
            for (int k = 0; k < passes; k++) {
                e -= shift[k];
                maxminpass<T, MAX>(y + e, y + e + shift[k], chunk);
            }
        }
        std::memmove(x + b * keep * g, y, keep * g * sizeof(T));
    }
}

template <class T>
void windowsof(bool max, void* x, UW blocks, UW m, UW g, UW n) {
    if (max) windows<T, true>(static_cast<T*>(x), blocks, m, g, n);
    else windows<T, false>(static_cast<T*>(x), blocks, m, g, n);
}

// n ⌈/ ⍵ or n ⌊/ ⍵ along axis for a simple numeric ⍵ (int8 to int64, float64;
// complex with no imaginary parts as float64): ⍵ made private and worked on in
// place.  DOMAIN ERROR for characters.
void nwiseminmax(UW n, W c, UW axis) {
    uint32_t t = ptype(rightarray());
    if (typeinfo[t].flags & TF_CHAR) operror(ERR_DOMAIN, 6520);
    if (t == ET_CMPX) retype(&reg(REG_RIGHT).pocket, ET_FLOAT);
    pocketunshare(&reg(REG_RIGHT).pocket);
    W* a = rightarray();
    t = ptype(a);
    uint32_t rank = prank(a);
    UW m = pshape(a)[axis];
    UW g = shapecount(rank - axis - 1, pshape(a) + axis + 1);
    UW blocks = shapecount(axis, pshape(a));
    if (n <= m) {
        void* x = pdata(a);
        switch (t) {
        case ET_INT8: windowsof<int8_t>(c == CODE_MAX, x, blocks, m, g, n); break;
        case ET_INT16: windowsof<int16_t>(c == CODE_MAX, x, blocks, m, g, n); break;
        case ET_INT32: windowsof<int32_t>(c == CODE_MAX, x, blocks, m, g, n); break;
        case ET_INT64: windowsof<int64_t>(c == CODE_MAX, x, blocks, m, g, n); break;
        default: windowsof<double>(c == CODE_MAX, x, blocks, m, g, n); break;
        }
    }
    pshape(a)[axis] = m + 1 - n;
    kindword(a) &= ~KW_NARROWEST;
    trimarray(a);
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {};
}

// ---- the slice loop -----------------------------------------------------------------------------

// k cells along the frame's axis of the remaining argument, taken (take) or
// dropped, from the end when the frame says so: the result register.  k
// never passes the cells there are, so no fill is made here (an empty
// slice's fill is made by f¨, through the executor).
void cells(bool take, W k) {
    W* f = sitop();
    W axis = f[NW_AXIS] + curio();
    if (f[NW_FROMEND]) k = -k;
    reg(REG_RIGHT).pocket = si_ref(f[NW_REST]);
    reg(REG_LEFT).pocket = A(mkint(int32_t(k)));
    reg(REG_AXIS).pocket = A(mkint(int32_t(axis)));
    if (take) takeprim();
    else dropprim();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// Apply the operand to the slices, from the last one to the first: every
// application leaves the new accumulator in the result register, where a
// resumption finds it too.
void nwiseloop() {
    for (;;) {
        W* f = sitop();
        if (--f[NW_LEFT] == 0) break;
        f[NW_ACC] = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = {};
        cells(false, 1);
        f = sitop();
        si_drop(&f[NW_REST]);
        f[NW_REST] = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = {};
        cells(true, sitop()[NW_LEN]);
        f = sitop();
        reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = {};
        reg(REG_RIGHT).pocket = f[NW_ACC];
        f[NW_ACC] = 0;
        fnreg() = si_ref(f[NW_EACH] ? f[NW_EACH] : operandof(f[NW_FN]));
        execflags[XF_NEEDRESULT] = f[NW_LEFT] > 1 || f[NW_WANT];
        applyfn(0);
        if (!isref(reg(REG_RESULT).pocket) && sitop()[NW_LEFT] > 1) operror(ERR_VALUE, 6800);
    }
    execflags[XF_NEEDRESULT] = uint8_t(sitop()[NW_WANT]);
    si_pop();
}

// The axis class that chooses an APL-coded definition: 0 the first axis (or a
// vector), 2 the last axis of a higher rank, 1 any other.
int axisclass(UW axis, uint32_t rank) { return axis == 0 ? 0 : axis + 1 == rank ? 2 : 1; }

// The APL-coded definition of v f/ ⍵ for a simple ⍵ of type t along an axis of
// m cells, or null.
const char* nwisedefn(W c, int q, uint32_t t, UW m, bool positive) {
    if (q == 1) return nullptr;   // these are defined through the operator forms
    if (c == CODE_PLUS) {
        bool exact = forcerewrite || t == ET_BOOL || t == ET_INT8 || (t == ET_INT16 && double(m) <= 2.74877E11) ||
                     (t == ET_INT32 && m <= 4194304);
        if (!exact) return nullptr;
        return q == 0 ? "{((⊃⍺-1)↓   t)-(-⊃⍺)↓   0⍪t←+⍀ ⍵}" : "{(( ⍺-1)↓⍤1⊢t)-(- ⍺)↓⍤1⊢0,t←+\\⍵}";
    }
    if (t == ET_BOOL && c == CODE_EQ)
        return q == 0 ? "{((⊃⍺-1)↓   t)=(-⊃⍺)↓   1⍪t←=⍀ ⍵}" : "{(( ⍺-1)↓⍤1⊢t)=(- ⍺)↓⍤1⊢1,t←=\\⍵}";
    if (t == ET_BOOL && c == CODE_NE)
        return q == 0 ? "{((⊃⍺-1)↓   t)≠(-⊃⍺)↓   0⍪t←≠⍀ ⍵}" : "{(( ⍺-1)↓⍤1⊢t)≠(- ⍺)↓⍤1⊢0,t←≠\\⍵}";
    if (c == CODE_CAT && q == 2)
        return positive ? "{⎕ml←1⋄ ↓[(⍴⍴⍵)-~⎕io]             (-⍺)↓⍤1⊢(⍺,1+⊃⌽⍴⍵)⍴⍤1⊢⍵}"
                        : "{⎕ml←1⋄ ↓[(⍴⍴⍵)-~⎕io]⌽[(⍴⍴⍵)-~⎕io](-⍺)↓⍤1⊢(⍺,1+⊃⌽⍴⍵)⍴⍤1⊢⍵}";
    return nullptr;
}

bool isscalarfn(W c) { return !isref(c) && c >= 2 && c <= 24 && c != 14; }

}  // namespace

void opnwise(int resume, W token, int axis) {
    if (resume) {
        if (!isref(reg(REG_RESULT).pocket) && sitop()[NW_LEFT] > 1) operror(ERR_VALUE, 6800);
        return nwiseloop();
    }
    W c = operandof(fnreg());
    W* ap = P(reg(REG_LEFT).pocket);
    if (!isarray(ap) || pocketcount(ap) != 1) operror(ERR_LENGTH, 6666);
    int64_t v = pock_scalarint(ap, 0);
    W w = reg(REG_RIGHT).pocket;
    if (isref(w) && pkind(P(w)) == PK_SIMPLE) squeeze_array(P(w));
    if (isref(w) && pkind(P(w)) == PK_SIMPLE && v != 0) {
        W* a = P(w);
        uint32_t rank = prank(a);
        if (UW(axis) >= rank) operror(ERR_RANK, 6675);
        UW m = pshape(a)[axis];
        UW n = UW(v < 0 ? -v : v);
        if (n > m + 1) operror(ERR_LENGTH, 6678);
        if (v < 0) {
            slotrelease(&reg(REG_LEFT).pocket);
            reg(REG_LEFT).pocket = A(mkint(int32_t(n)));
        }
        uint32_t t = ptype(rightarray());
        if (const char* d = isref(c) ? nullptr : nwisedefn(c, axisclass(UW(axis), rank), t, m, v > 0))
            run_apldefn(0, d);
        if ((c == CODE_MAX || c == CODE_MIN) && t != ET_BOOL && t != ET_NESTED && t != ET_DECF_BID &&
            t != ET_DECF_DPD && t != ET_RATS) {
            nwiseminmax(n, c, UW(axis));
            slotrelease(&reg(REG_LEFT).pocket);
            si_drop(&fnreg());
            return;
        }
    }
    slotrelease(&reg(REG_LEFT).pocket);
    w = reg(REG_RIGHT).pocket;   // read again: |⍺| was allocated
    if (isnsvalue(w)) operror(ERR_RANK, 6719);
    if (!isref(w) || !isarray(P(w))) operror(ERR_DOMAIN, 6722);
    W* a = P(w);
    uint32_t rank = prank(a);
    if (rank == 0 || UW(axis) >= rank) operror(ERR_RANK, 6726);
    UW m = pshape(a)[axis];
    if (v == 0) {
        UW s[15];
        std::memcpy(s, pshape(a), rank * sizeof(UW));
        if (++s[axis] == 0) operror(ERR_LIMIT, 6736);
        return reduceempty(fnreg(), rank, s, shapecount(rank, s));
    }
    UW n = UW(v < 0 ? -v : v);
    if (n > m + 1) operror(ERR_LENGTH, 6759);
    W* f = si_pushframe(uint32_t(token), NWWORDS - 5, NWISE_SLOTS);
    f[NW_AXIS] = axis;
    f[NW_FROMEND] = v > 0;
    f[NW_LEN] = W(m - n + 1);
    f[NW_LEFT] = W(n);
    f[NW_WANT] = execflags[XF_NEEDRESULT];
    f[NW_FN] = fnreg();
    fnreg() = 0;
    f[NW_REST] = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {};
    if (!isscalarfn(c)) {
        W* e = mkderived(CODE_EACH);
        f = sitop();
        e[DR_LEFT] = si_ref(operandof(f[NW_FN]));   // read again: a defined operand has moved since c
        f[NW_EACH] = A(e);
    }
    cells(true, W(m - n + 1));
    nwiseloop();
}
