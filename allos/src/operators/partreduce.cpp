// Partitioned enclose along the first axis and partitioned reduction: the
// marks are read as packed bits, each partition found with one search for the
// next 1; enclose copies whole blocks of major cells, the reductions combine
// the elements of every partition from the first to the last without making
// the partitions.
#include "operators/partreduce.h"

#include <cstring>

#include "kernels/boolreduce.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/mixedint.h"

namespace {

[[noreturn]] void operror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

constexpr W CODE_PLUS = 2, CODE_TIMES = 4, CODE_MAX = 6, CODE_MIN = 7, CODE_TALLY = 31, CODE_RIGHT = 83;

W* left() { return P(reg(REG_LEFT).pocket); }
W* right() { return P(reg(REG_RIGHT).pocket); }

// The start of the partition after the one that starts at p (e when none).
UW nextstart(UW p, UW e) { return bitfind(static_cast<const UW*>(pdata(left())), p + 1, e, 0); }

// ⍺⊂⍵ along the first axis: count pieces, the first starting at major cell p
// of the e cells of ⍵.  False for an empty nested ⍵ (the pieces' prototypes
// are the general path's).
bool partencfast(UW e, UW count, UW p) {
    W* w = right();
    uint32_t t = ptype(w), r = prank(w);
    UW b = shapecount(r - 1, pshape(w) + 1);
    if (b == 0 && t == ET_NESTED) return false;
    W* z = getarray(ET_NESTED, 1, count);
    pshape(z)[0] = count;
    std::memset(pdata(z), 0, count * sizeof(W));
    reg(REG_RESULT).pocket = A(z);
    ProtectedLocal piece;
    protpush(&piece);
    for (UW j = 0; j < count; j++) {
        UW q = nextstart(p, e), g = q - p;
        W* v = getarray(t, r, g * b);
        w = right();
        setshape(v, r, pshape(w));
        pshape(v)[0] = g;
        piece.pocket = A(v);
        if (t == ET_BOOL) {
            bitcopy(pdata(v), 0, pdata(w), p * b, g * b);
        } else {
            UW size = typeinfo[t].bytes;
            std::memcpy(pdata(v), static_cast<const uint8_t*>(pdata(w)) + p * b * size, g * b * size);
        }
        if (t == ET_NESTED) {
            const W* items = static_cast<const W*>(pdata(v));
            for (UW i = 0; i < g * b; i++)
                if (isref(items[i])) pcount(P(items[i]))++;
            if (g * b != 0) pocketsimplify(&piece.pocket);
        }
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[j] = piece.pocket;
        piece.pocket = 0;
        p = q;
    }
    protdrop(&piece);
    return true;
}

// f/ of every partition of x, combined from the first element to the last:
// sums and products in float64 (R double), maxima and minima in X.
template <class X, class R, W C>
void partcombine(R* z, const X* x, UW count, UW p, UW e) {
    auto f = [](R a, X v) -> R {
        if constexpr (C == CODE_PLUS) return a + R(v);
        else if constexpr (C == CODE_TIMES) return a * R(v);
        else if constexpr (C == CODE_MAX) return a < R(v) ? R(v) : a;
        else return R(v) < a ? R(v) : a;
    };
    for (UW j = 0; j < count; j++) {
        UW q = nextstart(p, e), i = p + 1;
        R acc = R(x[p]);
        for (; i + 4 <= q; i += 4) acc = f(f(f(f(acc, x[i]), x[i + 1]), x[i + 2]), x[i + 3]);
        for (; i < q; i++) acc = f(acc, x[i]);
        z[j] = acc;
        p = q;
    }
}

template <class X>
void partcombineof(W c, void* z, const void* x, UW count, UW p, UW e) {
    const X* v = static_cast<const X*>(x);
    switch (c) {
    case CODE_PLUS: return partcombine<X, double, CODE_PLUS>(static_cast<double*>(z), v, count, p, e);
    case CODE_TIMES: return partcombine<X, double, CODE_TIMES>(static_cast<double*>(z), v, count, p, e);
    case CODE_MAX: return partcombine<X, X, CODE_MAX>(static_cast<X*>(z), v, count, p, e);
    default: return partcombine<X, X, CODE_MIN>(static_cast<X*>(z), v, count, p, e);
    }
}

// + × ⌈ ⌊ of every partition of a vector ⍵ of int8, int16, int32 or float64;
// false for any other function or type.
bool partscalar(W c, UW e, UW count, UW p) {
    uint32_t t = ptype(right());
    if (c != CODE_PLUS && c != CODE_TIMES && c != CODE_MAX && c != CODE_MIN) return false;
    if (pkind(right()) != PK_SIMPLE || t < ET_INT8 || t > ET_FLOAT) return false;
    bool fp = c == CODE_PLUS || c == CODE_TIMES;
    W* z = getarray(fp ? ET_FLOAT : t, 1, count);
    pshape(z)[0] = count;
    reg(REG_RESULT).pocket = A(z);
    if (fp) fpcheck();
    const void* x = pdata(right());
    switch (t) {
    case ET_INT8: partcombineof<int8_t>(c, pdata(z), x, count, p, e); break;
    case ET_INT16: partcombineof<int16_t>(c, pdata(z), x, count, p, e); break;
    case ET_INT32: partcombineof<int32_t>(c, pdata(z), x, count, p, e); break;
    default: partcombineof<double>(c, pdata(z), x, count, p, e); break;
    }
    if (fp && (fpcheck() & 0xD)) operror(ERR_DOMAIN, 6995);
    squeeze_array(z);
    return true;
}

}  // namespace

bool partreduce(W code) {
    W a = reg(REG_LEFT).pocket, w = reg(REG_RIGHT).pocket;
    if (!isref(a) || !isarray(P(a)) || !isref(w) || !isarray(P(w))) return false;
    if (prank(P(a)) > 1) operror(ERR_RANK, 6914);
    if (prank(P(a)) == 0 || prank(P(w)) == 0) return false;
    if (prank(P(w)) != 1 && code != CODE_RIGHT) return false;
    retype(&reg(REG_LEFT).pocket, ET_BOOL);
    UW e = pshape(left())[0];
    if (e == 0) return false;
    if (e != pshape(right())[0]) operror(ERR_LENGTH, 6918);
    UW p = bitfind(static_cast<const UW*>(pdata(left())), 0, e, 0);
    if (p == e) return false;
    UW count = popcnt_range(pdata(left()), 0, e, 0);
    if (code == CODE_RIGHT) return partencfast(e, count, p);
    if (code == CODE_TALLY || ptype(right()) == ET_BOOL) return boolpartreduce(code, e, count, p);
    return partscalar(code, e, count, p);
}
