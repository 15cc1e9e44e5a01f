// Find (⍺⍷⍵): a boolean array of ⍵'s shape with a 1 wherever a copy of the
// pattern ⍺ begins, the pattern's axes aligned with ⍵'s trailing axes.  A
// vector pattern is searched along each row of ⍵'s last axis; a pattern of
// higher rank is searched row by row, and a position is a match when every
// pattern row matches at its offset from it.
//
// Both sides are first brought to one element type: a narrower pattern is
// widened to ⍵'s type, and a wider one narrowed to it when its values allow
// (when they do not, no element of the pattern can occur in ⍵ and the result
// is all zeros), so that ⍵, usually the long side, is read in place.
#include "search/find.h"

#include <cstring>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "numeric/z.h"
#include "scalar/elemops.h"
#include "search/findkern.h"
#include "search/same.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/match.h"

namespace {

// Comparison classes of the two sides.
enum FindClass { FC_NONE, FC_BITS, FC_BYTES, FC_WORDS, FC_INT, FC_FLOAT, FC_CMPX, FC_DEC, FC_NESTED };

bool charclass(uint32_t t) { return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32; }
bool intclass(uint32_t t) { return t == ET_BOOL || t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_INT64; }
bool decclass(uint32_t t) { return t == ET_DECF_BID || t == ET_DECF_DPD; }

// The order of the integer types by the values they hold.
int intorder(uint32_t t) {
    switch (t) {
    case ET_BOOL: return 0;
    case ET_INT8: return 1;
    case ET_INT16: return 2;
    case ET_INT32: return 3;
    default: return 4;
    }
}

W* argp(int k) { return P(reg(k).pocket); }
uint32_t argt(int k) { return ptype(argp(k)); }

// The pattern (left) in ⍵'s type when its values allow: false when some
// value has no equal among the values of ⍵'s type.
bool patternto(uint32_t t, int (*order)(uint32_t)) {
    W* p = argp(REG_LEFT);
    if (ptype(p) == t) return true;
    if (order(ptype(p)) > order(t) && order(narrowest(ptype(p), pdata(p), pocketcount(p))) > order(t)) return false;
    retype(&reg(REG_LEFT).pocket, t);
    return true;
}

int charorder(uint32_t t) { return t == ET_WCHAR32 ? 4 : t == ET_WCHAR16 ? 2 : 1; }

// Bring both sides to one type for pattern rows of m elements; the class of
// the comparison, FC_NONE when nothing can match.
FindClass findprepare(UW m) {
    uint32_t a = argt(REG_LEFT), w = argt(REG_RIGHT);
    if (a == ET_NESTED || w == ET_NESTED) {
        for (int k : {REG_LEFT, REG_RIGHT})
            if (argt(k) != ET_NESTED) tonested(&reg(k).pocket);
        return FC_NESTED;
    }
    if (charclass(a) != charclass(w)) return FC_NONE;
    if (charclass(a)) {
        // The two 1-byte character types compare their bytes.
        if (charorder(a) != charorder(w) && !patternto(w, charorder)) return FC_NONE;
        return charorder(w) == 1 ? FC_BYTES : FC_WORDS;
    }
    for (int k : {REG_LEFT, REG_RIGHT})
        if (floatclass(argt(k))) squeeze_array(argp(k));
    a = argt(REG_LEFT), w = argt(REG_RIGHT);
    if (intclass(a) && intclass(w)) {
        // booleans are searched as bits for rows the kernel's word holds
        if (w == ET_BOOL && m <= 64) return patternto(w, intorder) ? FC_BITS : FC_NONE;
        if (w == ET_BOOL) retype(&reg(REG_RIGHT).pocket, w = ET_INT8);
        if (!patternto(w, intorder)) return FC_NONE;
        return w == ET_INT8 ? FC_BYTES : FC_INT;
    }
    if (a == ET_CMPX || w == ET_CMPX) {
        for (int k : {REG_LEFT, REG_RIGHT})
            if (argt(k) != ET_CMPX) retype(&reg(k).pocket, ET_CMPX);
        return FC_CMPX;
    }
    if (decclass(a) || decclass(w)) {
        for (int k : {REG_LEFT, REG_RIGHT})
            if (argt(k) != ET_DECF_BID) retype(&reg(k).pocket, ET_DECF_BID);
        return FC_DEC;
    }
    // Float64 against float64 or an integer: the pattern as float64, ⍵ read
    // in its own type.
    if (w == ET_BOOL) retype(&reg(REG_RIGHT).pocket, ET_INT8);
    if (a != ET_FLOAT) retype(&reg(REG_LEFT).pocket, ET_FLOAT);
    return FC_FLOAT;
}

// The search of one pattern row (elements po … po+m-1 of the pattern) in
// every row of ⍵ (rows of L elements), bits into the boolean array in slot.
struct RowSearch {
    FindClass fc;
    UW m, L, R, po;
    double tol;
    BID_UINT128 dectol;
    W* tables;   // slot of the int64 scratch: shifts, then borders
    W* out;
};

template <class PT, class T, class Eq>
void rowsbm(const RowSearch& s, Eq eq) {
    const PT* p = static_cast<const PT*>(pdata(argp(REG_LEFT))) + s.po;
    const T* t = static_cast<const T*>(pdata(argp(REG_RIGHT)));
    int64_t* shift = static_cast<int64_t*>(pdata(P(*s.tables)));
    findgoodsuffix(s.m, shift, shift + s.m + 1, [&](UW i, UW j) { return eq(p[i], p[j]); });
    uint8_t* z = static_cast<uint8_t*>(pdata(P(*s.out)));
    for (UW r = 0; r < s.R; r++) {
        const T* row = t + r * s.L;
        findbm(s.m, s.L, shift, [&](UW k, UW x) { return eq(p[k], row[x]); }, z, r * s.L);
    }
}

template <class PT, class T, class Eq>
void rowsscan(const RowSearch& s, Eq eq) {
    const PT* p = static_cast<const PT*>(pdata(argp(REG_LEFT))) + s.po;
    const T* t = static_cast<const T*>(pdata(argp(REG_RIGHT)));
    uint8_t* z = static_cast<uint8_t*>(pdata(P(*s.out)));
    for (UW r = 0; r < s.R; r++) {
        const T* row = t + r * s.L;
        findscan(s.m, s.L, [&](UW k, UW x) { return eq(p[k], row[x]); }, z, r * s.L);
    }
}

// Short patterns by their first and last elements.
template <class T>
void rowsends(const RowSearch& s) {
    const T* p = static_cast<const T*>(pdata(argp(REG_LEFT))) + s.po;
    const T* t = static_cast<const T*>(pdata(argp(REG_RIGHT)));
    uint8_t* z = static_cast<uint8_t*>(pdata(P(*s.out)));
    for (UW r = 0; r < s.R; r++) findends(p, s.m, t + r * s.L, s.L, z, r * s.L);
}

// Exact equality of ⍵'s elements of type T with a pattern of the same type.
template <class T>
void rowsexact(const RowSearch& s) {
    if (s.m <= FINDENDSMAX) return rowsends<T>(s);
    rowsbm<T, T>(s, [](T x, T y) { return x == y; });
}

void rowsbits(const RowSearch& s) {
    findbits(static_cast<const uint8_t*>(pdata(argp(REG_LEFT))), s.po, s.m,
             static_cast<const uint8_t*>(pdata(argp(REG_RIGHT))), s.R * s.L, s.L,
             static_cast<uint8_t*>(pdata(P(*s.out))));
}

void rowsbytes(const RowSearch& s) {
    if (s.m <= FINDENDSMAX) return rowsends<uint8_t>(s);
    const uint8_t* p = static_cast<const uint8_t*>(pdata(argp(REG_LEFT))) + s.po;
    const uint8_t* t = static_cast<const uint8_t*>(pdata(argp(REG_RIGHT)));
    int64_t* shift = static_cast<int64_t*>(pdata(P(*s.tables)));
    findgoodsuffix(s.m, shift, shift + s.m + 1, [&](UW i, UW j) { return p[i] == p[j]; });
    uint8_t* z = static_cast<uint8_t*>(pdata(P(*s.out)));
    for (UW r = 0; r < s.R; r++) findbmbytes(p, s.m, t + r * s.L, s.L, shift, z, r * s.L);
}

// A float64 pattern against ⍵ of type T read as float64.
template <class T>
void rowsfloat(const RowSearch& s) {
    double t = s.tol;
    if (t == 0) rowsbm<double, T>(s, [](double x, double y) { return x == y; });
    else rowsscan<double, T>(s, [t](double x, T y) { return toleq(x, double(y), t); });
}

void rowscmpx(const RowSearch& s) {
    double t = s.tol;
    if (t == 0) rowsbm<Cmpx, Cmpx>(s, [](const Cmpx& x, const Cmpx& y) { return x.re == y.re && x.im == y.im; });
    else rowsscan<Cmpx, Cmpx>(s, [t](const Cmpx& x, const Cmpx& y) { return cmpxeq(&x.re, &y.re, t); });
}

void rowsdec(const RowSearch& s) {
    BID_UINT128 t = s.dectol;
    if (s.tol == 0)
        rowsbm<BID_UINT128, BID_UINT128>(
            s, [](const BID_UINT128& x, const BID_UINT128& y) { return bid128_quiet_equal(x, y, decstatus()) != 0; });
    else
        rowsscan<BID_UINT128, BID_UINT128>(
            s, [t](const BID_UINT128& x, const BID_UINT128& y) { return dec_teq(x, y, t); });
}

// Nested items compared by match, which may move the heap: every address is
// read afresh after each comparison.
void rowsnested(const RowSearch& s) {
    for (UW r = 0; r < s.R; r++) {
        for (UW x = 0; x + s.m <= s.L; x++) {
            UW k = 0;
            for (; k < s.m; k++) {
                const W* p = static_cast<const W*>(pdata(argp(REG_LEFT)));
                const W* t = static_cast<const W*>(pdata(argp(REG_RIGHT)));
                if (!arrmatch(p[s.po + k], t[r * s.L + x + k])) break;
            }
            if (k == s.m) findsetbit(static_cast<uint8_t*>(pdata(P(*s.out))), r * s.L + x);
        }
    }
}

void searchrows(const RowSearch& s) {
    switch (s.fc) {
    case FC_BITS: return rowsbits(s);
    case FC_BYTES: return rowsbytes(s);
    case FC_WORDS:
        if (argt(REG_RIGHT) == ET_WCHAR16) return rowsexact<uint16_t>(s);
        return rowsexact<uint32_t>(s);
    case FC_INT:
        switch (argt(REG_RIGHT)) {
        case ET_INT16: return rowsexact<int16_t>(s);
        case ET_INT32: return rowsexact<int32_t>(s);
        default: return rowsexact<int64_t>(s);
        }
    case FC_FLOAT:
        switch (argt(REG_RIGHT)) {
        case ET_INT8: return rowsfloat<int8_t>(s);
        case ET_INT16: return rowsfloat<int16_t>(s);
        case ET_INT32: return rowsfloat<int32_t>(s);
        case ET_INT64: return rowsfloat<int64_t>(s);
        default: return rowsfloat<double>(s);
        }
    case FC_CMPX: return rowscmpx(s);
    case FC_DEC: return rowsdec(s);
    default: return rowsnested(s);
    }
}

// A boolean array of ⍵'s shape, every bit 0, into slot.
void zeros(W* slot) {
    W* w = argp(REG_RIGHT);
    UW n = pocketcount(w);
    W* z = getarray(ET_BOOL, prank(w), n);
    std::memcpy(pshape(z), pshape(argp(REG_RIGHT)), prank(z) * sizeof(UW));
    std::memset(pdata(z), 0, (n + 7) / 8);
    *slot = A(z);
}

// The result when the pattern cannot occur (or, when ones, occurs everywhere).
void fill(bool ones) {
    zeros(&reg(REG_RESULT).pocket);
    W* z = argp(REG_RESULT);
    if (ones) std::memset(pdata(z), 0xFF, (pocketcount(z) + 7) / 8);
}

// ⍵∊⍺ in ⍵'s shape: a scalar or one-element pattern.
void viamember() {
    swapargs();
    membership();
}

// The tolerances of the comparison.
void findtols(RowSearch& s) {
    s.tol = curct();
    s.dectol = curfr() == 1287 ? curdct() : dbltodec(s.tol);
    if (s.fc != FC_FLOAT && s.fc != FC_CMPX && s.fc != FC_DEC) s.tol = 0;
}

// One equal-length row: the pattern's data against ⍵'s.
bool samebytes() {
    W* a = argp(REG_LEFT);
    W* w = argp(REG_RIGHT);
    uint32_t t = ptype(a);
    if (t != ptype(w) || t == ET_NESTED || floatclass(t) || prank(w) != 1) return false;
    UW n = pocketcount(a), bits = n * (UW(1) << typeinfo[t].log2bits);
    bool eq = std::memcmp(pdata(a), pdata(w), bits / 8) == 0;
    if (eq && bits % 8) {
        uint8_t mask = uint8_t(0xFF00 >> (bits % 8));
        eq = ((static_cast<const uint8_t*>(pdata(a))[bits / 8] ^ static_cast<const uint8_t*>(pdata(w))[bits / 8]) &
              mask) == 0;
    }
    fill(false);
    if (eq) static_cast<uint8_t*>(pdata(argp(REG_RESULT)))[0] = 0x80;
    return true;
}

void findvector() {
    W* a = argp(REG_LEFT);
    W* w = argp(REG_RIGHT);
    UW m = pshape(a)[0];
    if (m == 0) return fill(true);
    if (m == 1) return viamember();
    UW L = pshape(w)[prank(w) - 1];
    if (L == m && samebytes()) return;
    RowSearch s{};
    s.fc = findprepare(m);
    if (s.fc == FC_NONE) return fill(false);
    findtols(s);
    s.m = m, s.L = L, s.R = pocketcount(argp(REG_RIGHT)) / L;
    ProtectedLocal tab{};
    protpushn(&tab, 1);
    tab.pocket = A(getarray(ET_INT64, 1, 2 * m + 2));
    zeros(&reg(REG_RESULT).pocket);
    s.tables = &tab.pocket;
    s.out = &reg(REG_RESULT).pocket;
    searchrows(s);
    prot_cutback(&tab);
}

// A pattern of rank 2 or more: each of its rows searched in ⍵, the hits of
// row o (offset by o's place in the pattern) anded into one mask.
void findrank() {
    if (reg(REG_AXIS).pocket) aplerror(ERR_SYNTAX, 0, 0, "find", 227);
    W* a = argp(REG_LEFT);
    W* w = argp(REG_RIGHT);
    uint32_t ra = prank(a), rw = prank(w);
    UW m = pshape(a)[ra - 1], L = pshape(w)[rw - 1], N = pocketcount(w);
    if (N == 0) return fill(false);
    UW rows = m ? pocketcount(a) / m : shapecount(ra - 1, pshape(a));
    // Strides of ⍵'s axes, and for each pattern axis the last start position
    // along ⍵'s matching axis.
    UW stride[16], last[16], plen[16], wlen[16];
    for (uint32_t k = 0; k < rw; k++) wlen[k] = pshape(w)[k];
    for (uint32_t k = 0; k < ra; k++) plen[k] = pshape(a)[k];
    stride[rw - 1] = 1;
    for (uint32_t k = rw - 1; k-- > 0;) stride[k] = stride[k + 1] * wlen[k + 1];
    for (uint32_t k = 0; k < ra; k++) last[k] = wlen[rw - ra + k] - plen[k];
    ProtectedLocal keep[3]{};
    protpushn(keep, 3);
    ProtectedLocal& tab = keep[2];
    ProtectedLocal& hits = keep[1];
    ProtectedLocal& mask = keep[0];
    // The mask, one byte per position of ⍵: 1 where the whole pattern fits.
    mask.pocket = A(getarray(ET_INT8, 1, N));
    {
        uint8_t* z = static_cast<uint8_t*>(pdata(P(mask.pocket)));
        for (UW q = 0; q < N; q++) {
            bool fits = true;
            for (uint32_t k = 0; k < ra && fits; k++) fits = (q / stride[rw - ra + k]) % wlen[rw - ra + k] <= last[k];
            z[q] = fits;
        }
    }
    RowSearch s{};
    if (m == 0) {
        s.fc = FC_NONE;
    } else {
        s.fc = findprepare(m);
        if (s.fc == FC_NONE) {
            prot_cutback(&keep[2]);
            return fill(false);
        }
    }
    findtols(s);
    s.m = m, s.L = L, s.R = N / L;
    if (m) tab.pocket = A(getarray(ET_INT64, 1, 2 * m + 2));
    s.tables = &tab.pocket;
    s.out = &hits.pocket;
    for (UW r = 0; m && r < rows; r++) {
        slotrelease(&hits.pocket);
        zeros(&hits.pocket);
        s.po = r * m;
        searchrows(s);
        // Row r's offset within the pattern, as an offset within ⍵.
        UW off = 0, rr = r;
        for (uint32_t k = ra - 1; k-- > 0;) {
            off += (rr % plen[k]) * stride[rw - ra + k];
            rr /= plen[k];
        }
        uint8_t* z = static_cast<uint8_t*>(pdata(P(mask.pocket)));
        const uint8_t* h = static_cast<const uint8_t*>(pdata(P(hits.pocket)));
        for (UW q = 0; q < N; q++) {
            UW b = q + off;
            if (z[q]) z[q] = (h[b >> 3] >> (7 - (b & 7))) & 1;
        }
    }
    zeros(&reg(REG_RESULT).pocket);
    const uint8_t* z = static_cast<const uint8_t*>(pdata(P(mask.pocket)));
    uint8_t* out = static_cast<uint8_t*>(pdata(argp(REG_RESULT)));
    for (UW q = 0; q < N; q++)
        if (z[q]) findsetbit(out, q);
    prot_cutback(&keep[2]);
}

}  // namespace

void find() {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isref(l) || !isref(r) || !isarray(P(l)) || !isarray(P(r))) aplerror(ERR_DOMAIN, 0, 0, "find", 195);
    W* a = P(l);
    W* w = P(r);
    uint32_t ra = prank(a), rw = prank(w);
    if (ra == 0) return viamember();
    if (ra > rw) return fill(false);
    for (uint32_t k = 0; k < ra; k++)
        if (pshape(a)[k] > pshape(w)[rw - ra + k]) return fill(false);
    if (ra == 1) return findvector();
    findrank();
}
