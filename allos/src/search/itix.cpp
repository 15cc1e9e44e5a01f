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

template <bool CV>
bool iteq(UW k, const ItCol* lc, UW lr, const ItCol* rc, UW rr) {
    for (UW j = 0; j < k; j++) {
        const ItCol& x = lc[j];
        const ItCol& y = rc[j];
        if (!CV || x.own == y.own) {
            if (x.own == ET_BOOL) {
                if (itelem(x, lr, 0) != itelem(y, rr, 0)) return false;
            } else if (std::memcmp(x.d + lr * x.stride, y.d + rr * y.stride, x.minbytes)) {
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

constexpr uint32_t ITEMPTY = 0xFFFFFFFFu;

template <bool CRC, bool CV, class Z>
void itsearch(const ItTable& t, const ItCol* cols, uint32_t* slot, UW T, Z* z, int io) {
    const ItCol* lc = cols;
    const ItCol* rc = cols + t.k;
    UW mask = T - 1;
    for (UW r = 0; r < t.n; r++) {
        if (!t.self && t.leftlonger && !padok(t.k, lc, r)) continue;
        UW i = ithash<CRC, CV>(t.k, lc, r) & mask;
        while (slot[i] != ITEMPTY && !iteq<CV>(t.k, lc, slot[i], lc, r)) i = (i + 1) & mask;
        if (slot[i] == ITEMPTY) slot[i] = uint32_t(r);
        if (t.self) z[r] = Z(double(slot[i]) + io);
    }
    if (t.self) return;
    for (UW q = 0; q < t.m; q++) {
        if (t.leftshorter && !padok(t.k, rc, q)) {
            z[q] = Z(double(t.n) + io);
            continue;
        }
        UW i = ithash<CRC, CV>(t.k, rc, q) & mask;
        while (slot[i] != ITEMPTY && !iteq<CV>(t.k, lc, slot[i], rc, q)) i = (i + 1) & mask;
        z[q] = Z(double(slot[i] == ITEMPTY ? t.n : slot[i]) + io);
    }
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
    if (t.n >= UW(ITEMPTY)) itixerr(ERR_NONCE, 578);
    if (variant == 0 && t.intvectors) laminated(t.self);
    int io = curio();
    UW T = cellslots(t.n ? t.n : 1);
    ProtectedLocal desc{};
    protpushn(&desc, 1);
    desc.pocket = A(getarray(ET_INT8, 1, 2 * t.k * sizeof(ItCol)));
    if (variant == 2) {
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
    worktable(ET_INT32, T);
    fillslots(argdata<uint32_t>(REG_WORK), T, ITEMPTY);
    bool wide = t.n + UW(io) > 2147483647;
    reg(REG_RESULT).pocket = A(getarray(wide ? ET_FLOAT : ET_INT32, 1, t.self ? t.n : t.m));
    ItCol* cols = static_cast<ItCol*>(pdata(P(desc.pocket)));
    itdescribe(t, cols);
    uint32_t* slot = argdata<uint32_t>(REG_WORK);
    itkind(crc, t.uniform, [&](auto c, auto v) {
        constexpr bool C = decltype(c)::value, V = decltype(v)::value;
        if (wide) itsearch<C, V>(t, cols, slot, T, argdata<double>(REG_RESULT), io);
        else itsearch<C, V>(t, cols, slot, T, argdata<int32_t>(REG_RESULT), io);
    });
    prot_cutback(&desc);
    if (variant == 1) {
        // The slots themselves: int32, an empty slot reading ¯1.
        slotrelease(&reg(REG_RESULT).pocket);
        kindword(arg(REG_WORK)) &= ~KW_KEEPTYPE;
        reg(REG_RESULT).pocket = reg(REG_WORK).pocket;
        reg(REG_WORK) = RegisterSlot{};
        return;
    }
    slotrelease(&reg(REG_WORK).pocket);
}

void itixbeam(int32_t number) {
    if (number == 8) return itix(0, 0);
    itix((number - 9200) / 10, (number - 9200) % 10);
}
