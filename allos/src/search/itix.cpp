// Index-of on inverted tables (8⌶ and its variants 9200 to 9232): the rows of
// one table of columns found among the rows of another without building the
// rows.  Each column pair has a descriptor, and a row is hashed and compared
// by reading its cell in every column in place.  A column's cells may be
// shorter on one side than on the other: the longer cell equals the shorter
// when it goes on with blanks (characters) or zeros (numbers).
#include "search/itix.h"

#include <cstring>

#include "exec/deferred.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "search/ix.h"
#include "search/ixcells.h"
#include "search/rowhash.h"
#include "search/same.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "sysfns/quadvar.h"

namespace {

// One column of one side, addresses read after the last allocation.
struct ItCol {
    const uint8_t* d;
    UW len;        // own cell length in elements
    UW minlen;     // the shorter of the pair's cell lengths
    UW stride;     // own cell size in bytes
    UW minbytes;   // minlen elements of the own type, in bytes
    uint32_t own, common;
    bool uniform;   // both sides of one type, not boolean
};

struct ItTable {
    UW k, n, m;
    bool self, uniform, leftlonger, leftshorter, intvectors;
};

[[noreturn]] void itixerr(uint32_t en, int line) { aplerror(en, 0, 0, "itix", line); }

bool chartype(uint32_t t) { return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32; }
bool smallint(uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

W* column(W* t, UW j) { return P(static_cast<const W*>(pdata(t))[j]); }
UW celllen(W* c) { return prank(c) == 2 ? pshape(c)[1] : 1; }

// A boolean matrix column of whole bytes reads as int8 cells.
uint32_t celltype(W* c, bool bytes) { return ptype(c) == ET_BOOL && bytes ? ET_INT8 : ptype(c); }

// The checks of every column pair, in order, and the table-wide flags.
ItTable itcheck() {
    if (!reg(REG_LEFT).pocket) itixerr(ERR_SYNTAX, 261);
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isref(l) || !isref(r) || !isarray(P(l)) || !isarray(P(r)) || ptype(P(l)) != ET_NESTED ||
        ptype(P(r)) != ET_NESTED)
        itixerr(ERR_DOMAIN, 262);
    W* a = P(l);
    W* b = P(r);
    if (prank(b) != 1 || prank(a) != 1) itixerr(ERR_RANK, 263);
    ItTable t{};
    t.k = pshape(a)[0];
    if (t.k == 0 || t.k != pshape(b)[0]) itixerr(ERR_LENGTH, 265);
    for (W* s : {a, b})
        if (!isref(static_cast<const W*>(pdata(s))[0]) || prank(column(s, 0)) == 0) itixerr(ERR_RANK, s == a ? 266 : 267);
    t.n = pshape(column(a, 0))[0];
    t.m = pshape(column(b, 0))[0];
    t.self = l == r;
    t.uniform = t.intvectors = true;
    for (UW j = 0; j < t.k; j++) {
        W* x = column(a, j);
        W* y = column(b, j);
        uint32_t rx = prank(x), ry = prank(y);
        if (rx < 1 || rx > 2 || rx != ry) itixerr(ERR_RANK, 287);
        if (pshape(x)[0] != t.n) itixerr(ERR_LENGTH, 288);
        if (pshape(y)[0] != t.m) itixerr(ERR_LENGTH, 289);
        uint32_t tx = ptype(x), ty = ptype(y);
        if (tx == ET_NESTED) itixerr(ERR_DOMAIN, 292);
        if (ty == ET_NESTED) itixerr(ERR_DOMAIN, 293);
        if (chartype(tx) != chartype(ty)) itixerr(ERR_DOMAIN, 294);
        if (tx == ET_CMPX || ty == ET_CMPX || floatclass(tx) != (tx == ET_FLOAT) || floatclass(ty) != (ty == ET_FLOAT))
            itixerr(ERR_DOMAIN, 295);
        UW lx = celllen(x), ly = celllen(y);
        if (rx == 2 && tx == ET_BOOL && lx % 8) itixerr(ERR_NONCE, 299);
        if (rx == 2 && ty == ET_BOOL && ly % 8) itixerr(ERR_NONCE, 300);
        // Pairs with no conversion between them: a boolean matrix column
        // beside another type, the 8-byte integers beside another type.
        if (rx == 2 && (tx == ET_BOOL) != (ty == ET_BOOL)) itixerr(ERR_NONCE, 301);
        if ((tx == ET_INT64) != (ty == ET_INT64)) itixerr(ERR_NONCE, 302);
        if (rx == 2 && tx == ET_BOOL) lx /= 8, ly /= 8;
        t.uniform &= tx == ty && (tx != ET_BOOL || rx == 2);
        t.leftlonger |= lx > ly;
        t.leftshorter |= lx < ly;
        t.intvectors &= rx == 1 && smallint(tx) && smallint(ty);
    }
    return t;
}

// The descriptors of both sides into cols (2k records, the left side's
// first), after every allocation.
void itdescribe(const ItTable& t, ItCol* cols) {
    W* a = arg(REG_LEFT);
    W* b = arg(REG_RIGHT);
    for (UW j = 0; j < t.k; j++) {
        W* x = column(a, j);
        W* y = column(b, j);
        bool bytes = prank(x) == 2;
        uint32_t tx = celltype(x, bytes), ty = celltype(y, bytes);
        // Boolean vectors read a bit a row as int8.
        uint32_t common = std::max(tx == ET_BOOL ? ET_INT8 : tx, ty == ET_BOOL ? ET_INT8 : ty);
        UW lx = celllen(x) / (bytes && ptype(x) == ET_BOOL ? 8 : 1);
        UW ly = celllen(y) / (bytes && ptype(y) == ET_BOOL ? 8 : 1);
        UW ml = lx < ly ? lx : ly;
        bool uniform = tx == ty && tx != ET_BOOL;
        for (int side = 0; side < 2; side++) {
            W* c = side ? y : x;
            uint32_t own = side ? ty : tx;
            UW len = side ? ly : lx;
            UW eb = own == ET_BOOL ? 0 : typeinfo[own].bytes;
            cols[side * t.k + j] = ItCol{static_cast<const uint8_t*>(pdata(c)), len, ml, len * eb, ml * eb, own,
                                         common, uniform};
        }
    }
}

// Element e of row r of a column, in its common type.
uint64_t itelem(const ItCol& c, UW r, UW e) {
    if (c.own == ET_BOOL) return itix_cvt(ET_BOOL, c.common, c.d, r);
    return itix_cvt(c.own, c.common, c.d + r * c.stride, e);
}

// Bytes of a cell as whole 4-byte words and then single bytes.
uint32_t crcrun(uint32_t h, UW n, const uint8_t* d) {
    UW q = 0;
    for (; q + 4 <= n; q += 4) {
        uint32_t w;
        std::memcpy(&w, d + q, 4);
        h = crc_word(h, w);
    }
    for (; q < n; q++) h = crc_byte(h, d[q]);
    return h;
}

template <bool CRC, bool CV>
uint32_t ithash(UW k, const ItCol* cols, UW r) {
    uint32_t h = HASHSEED;
    for (UW j = 0; j < k; j++) {
        const ItCol& c = cols[j];
        const uint8_t* d = c.d + r * c.stride;
        if (c.uniform || !CV) {
            if constexpr (CRC) {
                h = crcrun(h, c.minbytes, d);
            } else if constexpr (CV) {
                h = hash_bytes(h, c.minbytes, d);
            } else {
                h += hash_bytes(h, c.minbytes, d);
            }
            continue;
        }
        UW eb = typeinfo[c.common].bytes;
        for (UW e = 0; e < c.minlen; e++) {
            uint64_t v = itelem(c, r, e);
            uint8_t b[8];
            std::memcpy(b, &v, 8);
            h = CRC ? crcrun(h, eb, b) : hash_bytes(h, eb, b);
        }
    }
    return h;
}

// Cells of the common lengths compared by one load each, longer ones by memcmp.
template <class U>
bool sameword(const uint8_t* a, const uint8_t* b) {
    U x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}
bool samebytes(const uint8_t* a, const uint8_t* b, UW n) {
    switch (n) {
    case 1: return *a == *b;
    case 2: return sameword<uint16_t>(a, b);
    case 4: return sameword<uint32_t>(a, b);
    case 8: return sameword<uint64_t>(a, b);
    default: return std::memcmp(a, b, n) == 0;
    }
}

template <bool CV>
bool iteq(UW k, const ItCol* lc, UW lr, const ItCol* rc, UW rr) {
    for (UW j = 0; j < k; j++) {
        const ItCol& x = lc[j];
        const ItCol& y = rc[j];
        if (!CV || x.own == y.own) {
            if (x.own == ET_BOOL) {
                if (itelem(x, lr, 0) != itelem(y, rr, 0)) return false;
            } else if (!samebytes(x.d + lr * x.stride, y.d + rr * y.stride, x.minbytes)) {
                return false;
            }
            continue;
        }
        for (UW e = 0; e < x.minlen; e++)
            if (itelem(x, lr, e) != itelem(y, rr, e)) return false;
    }
    return true;
}

// The cells beyond the pair's shorter length hold only blanks or zeros.
bool padok(UW k, const ItCol* cols, UW r) {
    for (UW j = 0; j < k; j++) {
        const ItCol& c = cols[j];
        uint64_t pad = chartype(c.common) ? 32 : 0;
        for (UW e = c.minlen; e < c.len; e++)
            if (itelem(c, r, e) != pad) return false;
    }
    return true;
}

// Slots of S (4 or 8 bytes), an empty one all ones.
// Rows 0 … count-1 resolved in turn by resolve(r, hash): each row's hash is
// computed and its home slot fetched well ahead, and the left row that
// slot holds half as far ahead, so that many of the walks' random reads
// are in flight at once.  The fetches are hints only: resolve walks as if
// nothing had been fetched.
template <class S, class Hash, class Resolve>
void pipelined(UW count, const S* slot, UW mask, UW k, const ItCol* lc, Hash hash, Resolve resolve) {
    constexpr UW AHEAD = 16, RING = 32;
    uint32_t hs[RING];
    for (UW r = 0; r < count + AHEAD; r++) {
        if (r < count) {
            uint32_t h = hash(r);
            hs[r % RING] = h;
            __builtin_prefetch(slot + (h & mask));
        }
        if (r >= AHEAD / 2 && r - AHEAD / 2 < count) {
            S e = slot[hs[(r - AHEAD / 2) % RING] & mask];
            if (e != S(~S(0)))
                for (UW j = 0; j < k; j++) __builtin_prefetch(lc[j].d + UW(e) * lc[j].stride);
        }
        if (r >= AHEAD) resolve(r - AHEAD, hs[(r - AHEAD) % RING]);
    }
}

template <bool CRC, bool CV, class S, class Z>
void itsearch(const ItTable& t, const ItCol* cols, S* slot, UW T, Z* z, int io) {
    const ItCol* lc = cols;
    const ItCol* rc = cols + t.k;
    const S EMPTY = S(~S(0));
    UW mask = T - 1;
    pipelined(t.n, slot, mask, t.k, lc, [&](UW r) { return ithash<CRC, CV>(t.k, lc, r); }, [&](UW r, uint32_t h) {
        if (!t.self && t.leftlonger && !padok(t.k, lc, r)) return;
        UW i = h & mask;
        while (slot[i] != EMPTY && !iteq<CV>(t.k, lc, UW(slot[i]), lc, r)) i = (i + 1) & mask;
        if (slot[i] == EMPTY) slot[i] = S(r);
        if (t.self) z[r] = Z(double(slot[i]) + io);
    });
    if (t.self) return;
    pipelined(t.m, slot, mask, t.k, lc, [&](UW q) { return ithash<CRC, CV>(t.k, rc, q); }, [&](UW q, uint32_t h) {
        if (t.leftshorter && !padok(t.k, rc, q)) {
            z[q] = Z(double(t.n) + io);
            return;
        }
        UW i = h & mask;
        while (slot[i] != EMPTY && !iteq<CV>(t.k, lc, UW(slot[i]), rc, q)) i = (i + 1) & mask;
        z[q] = Z(double(slot[i] == EMPTY ? t.n : UW(slot[i])) + io);
    });
}

// The slot table as the result of variant 1: int32 (an empty slot ¯1) while
// the positions fit, else float64 of the slots read as unsigned numbers.
template <class S>
void slotsresult(UW T, bool wide) {
    W* z = getarray(wide ? ET_FLOAT : ET_INT32, 1, T);
    const S* slot = argdata<S>(REG_WORK);
    for (UW i = 0; i < T; i++) {
        if (wide) static_cast<double*>(pdata(z))[i] = double(slot[i]);
        else static_cast<int32_t*>(pdata(z))[i] = int32_t(slot[i]);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

template <class F>
void itkind(bool crc, bool uniform, F f) {
    if (crc) {
        if (uniform) f(std::true_type{}, std::false_type{});
        else f(std::true_type{}, std::true_type{});
    } else {
        if (uniform) f(std::false_type{}, std::false_type{});
        else f(std::false_type{}, std::true_type{});
    }
}

void intresult(UW n) { reg(REG_RESULT).pocket = A(getarray(ET_INT32, 1, n)); }

// The all-integer-vector tables: laminated into matrices and searched by
// the ordinary index-of on their rows.
[[noreturn]] void laminated(bool self) {
    bool mix = sysvarint(SV_QML, 1) >= 2;
    if (self) run_apldefn(0, mix ? "{⍳⍨⊃[⎕io-0.5]⍵}" : "{⍳⍨↑[⎕io-0.5]⍵}");
    run_apldefn(0, mix ? "{(⊃[⎕io-0.5]⍺)⍳ ⊃[⎕io-0.5]⍵}" : "{(↑[⎕io-0.5]⍺)⍳ ↑[⎕io-0.5]⍵}");
}

}  // namespace

void itix(int variant, int mode) {
    ItTable t = itcheck();
    bool crc = usecrc(mode);
    if (variant == 3) {
        intresult(7);
        int32_t* z = argdata<int32_t>(REG_RESULT);
        int32_t v[7] = {usecrc(0), 1, 0, crc ? mode : 2, t.uniform, t.leftlonger, t.leftshorter};
        std::memcpy(z, v, sizeof v);
        return;
    }
    if (variant == 0 && t.intvectors) laminated(t.self);
    int io = curio();
    UW T = cellslots(t.n ? t.n : 1);
    ProtectedLocal desc{};
    protpushn(&desc, 1);
    desc.pocket = A(getarray(ET_INT8, 1, 2 * t.k * sizeof(ItCol)));
    if (variant == 2) {
        // Hashes of rows numbered beyond 32 bits are not given.
        if (t.n > ixlayout.slot32max) itixerr(ERR_NONCE, 578);
        intresult(t.n);
        ItCol* cols = static_cast<ItCol*>(pdata(P(desc.pocket)));
        itdescribe(t, cols);
        uint32_t* z = argdata<uint32_t>(REG_RESULT);
        itkind(crc, t.uniform, [&](auto c, auto v) {
            for (UW r = 0; r < t.n; r++) z[r] = ithash<decltype(c)::value, decltype(v)::value>(t.k, cols, r);
        });
        prot_cutback(&desc);
        return;
    }
    // 4-byte slots while every row index and the empty marker fit.
    bool wideslots = t.n > ixlayout.slot32max;
    worktable(wideslots ? ET_INT64 : ET_INT32, T);
    if (wideslots) fillslots(argdata<uint64_t>(REG_WORK), T, ~uint64_t(0));
    else fillslots(argdata<uint32_t>(REG_WORK), T, ~uint32_t(0));
    bool wide = t.n + UW(io) > ixlayout.int32max;
    reg(REG_RESULT).pocket = A(getarray(wide ? ET_FLOAT : ET_INT32, 1, t.self ? t.n : t.m));
    ItCol* cols = static_cast<ItCol*>(pdata(P(desc.pocket)));
    itdescribe(t, cols);
    itkind(crc, t.uniform, [&](auto c, auto v) {
        constexpr bool C = decltype(c)::value, V = decltype(v)::value;
        auto run = [&](auto* slot) {
            if (wide) itsearch<C, V>(t, cols, slot, T, argdata<double>(REG_RESULT), io);
            else itsearch<C, V>(t, cols, slot, T, argdata<int32_t>(REG_RESULT), io);
        };
        if (wideslots) run(argdata<uint64_t>(REG_WORK));
        else run(argdata<uint32_t>(REG_WORK));
    });
    prot_cutback(&desc);
    if (variant == 1) {
        bool big = t.n > ixlayout.int32max;
        if (wideslots) slotsresult<uint64_t>(T, big);
        else slotsresult<uint32_t>(T, big);
    }
    slotrelease(&reg(REG_WORK).pocket);
}

void itixbeam(int32_t number) {
    if (number == 8) return itix(0, 0);
    itix((number - 9200) / 10, (number - 9200) % 10);
}
