// The monadic scalar driver: scalars to their kernels, simple arrays to the
// array handlers, nested arrays walked item by item on frames of the state
// indicator (no native recursion), and the result helpers of the handlers.
#include "scalar/scalm.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "scalar/refarith.h"
#include "scalar/rollfact.h"
#include "scalar/scalfast.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

constexpr uint32_t NUMBITS = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT |
                             1u << ET_CMPX | 1u << ET_DECF_DPD | 1u << ET_DECF_BID;
bool numeric(uint32_t t) { return (NUMBITS >> t) & 1; }

// Words of a pervasion frame (kind 5, class 5, subkind 0): the copied source
// and the result (the two counted slots), the position and the end as data
// words after the header (the shape words first), the code.
enum : int { PF_SOURCE = 5, PF_RESULT = 6, PF_POS = 7, PF_END = 8, PF_CODE = 9, PF_WORDS = 10 };

void giveshared(int b) {
    W v = rootarea[b ? RW_ONE : RW_ZERO];
    pcount(P(v))++;
    reg(REG_RESULT).pocket = v;
}


// ---- array handlers ------------------------------------------------------------------------

void zerosarray(UW n, bool, uint32_t, uint32_t) { zerosof(n); }

int conjloop(void* z, const void* x, UW n) {
    double* d = static_cast<double*>(z);
    const double* s = static_cast<const double*>(x);
    for (UW i = 0; i < n; i++) {
        d[2 * i] = s[2 * i];
        d[2 * i + 1] = -s[2 * i + 1];
    }
    return 1;
}

void conjugatearray(UW n, bool, uint32_t type, uint32_t) {
    if (type != ET_CMPX) return moveright();
    monres(ET_CMPX, ET_CMPX, n, true, conjloop);
}

// Monadic scalar entries of the codes that have no kernel table: their array
// handler with one element.
template <int Code>
void scalarbyarray() {
    W* p = P(reg(REG_RIGHT).pocket);
    if (!numeric(ptype(p))) aplerror(ERR_DOMAIN, 0, 0, "scalm", 1061);
    monadic_arrayhandlers[Code](1, curfr() == 1287, ptype(p), 0);
}

void scalarzero() { giveshared(0); }
void scalarconj() {
    W* p = P(reg(REG_RIGHT).pocket);
    monadic_arrayhandlers[2](1, false, ptype(p), 0);
}

void (*const scalarentries[NMONADIC])() = {
    scalarzero,         scalarbyarray<1>, scalarconj,   ss_negate,         ss_direction,      ss_reciprocal,
    ss_ceiling,         ss_floor,         scalarbyarray<8>, scalarbyarray<9>, ss_magnitude, scalarbyarray<11>,
    ss_pitimes,         scalarbyarray<13>, ss_not,      ss_round,
};

// One simple array in the right register (steps for rank 0 and rank 1 or more).
void simple(int code, W* p) {
    if (prank(p) == 0) return scalarentries[code]();
    UW n = 1;
    for (uint32_t i = 0; i < prank(p); i++) n *= pshape(p)[i];
    if (n == 0 && code != 2) return zerosof(0);
    uint32_t t = ptype(p);
    if (!numeric(t) && code != 0 && code != 2) aplerror(ERR_DOMAIN, 0, 0, "scalm", 1183);
    monadic_arrayhandlers[code](n, curfr() == 1287, t, prank(p));
}

// A nested argument: a frame whose result array takes the items as they are
// done.  Returns the code for the items.
int descend(int code) {
    W* f = si_pushframe(MK_VALUE, PF_WORDS - 5, 2);
    W* a = P(reg(REG_RIGHT).pocket);
    UW n = pocketcount(a);
    uint32_t rank = prank(a);
    f[PF_POS] = W(rank);
    f[PF_END] = W(rank + (n > 0 ? n : 1));
    f[PF_CODE] = code;
    if (pcount(a) > 1 || (kindword(a) & KW_MAPPED)) {
        W* z = getarray(ET_NESTED, rank, n);
        a = P(reg(REG_RIGHT).pocket);
        std::memcpy(pshape(z), pshape(a), rank * sizeof(W));
        f = sitop();
        f[PF_SOURCE] = reg(REG_RIGHT).pocket;
        f[PF_RESULT] = A(z);
        reg(REG_RIGHT).pocket = 0;
    } else {
        f[PF_RESULT] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
    }
    reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    return n == 0 && code != 2 ? 0 : code;
}

}  // namespace

MonadicArray monadic_arrayhandlers[NMONADIC] = {
    zerosarray,
    rollarr,
    conjugatearray,
    [](UW n, bool dec, uint32_t, uint32_t) { negmag(n, dec, 0); },
    [](UW n, bool, uint32_t, uint32_t) { directionarr(n); },
    [](UW n, bool dec, uint32_t, uint32_t) { reciprocalarr(n, dec, curdiv()); },
    [](UW n, bool dec, uint32_t, uint32_t) { floorarr(n, dec, 1); },
    [](UW n, bool dec, uint32_t, uint32_t) { floorarr(n, dec, 0); },
    [](UW n, bool dec, uint32_t, uint32_t) { exparr(n, dec); },
    [](UW n, bool dec, uint32_t, uint32_t) { lnarr(n, dec); },
    [](UW n, bool dec, uint32_t, uint32_t) { negmag(n, dec, 1); },
    factorialarr,
    [](UW n, bool dec, uint32_t, uint32_t) { pitimesarr(n, dec); },
    [](UW n, bool dec, uint32_t, uint32_t) { exppiarr(n, dec); },
    [](UW n, bool, uint32_t, uint32_t) { notarr(n); },
    [](UW n, bool dec, uint32_t, uint32_t) { floorarr(n, dec, 2); },
};

void scalarmonadic(int code) {
    int depth = 0;
    for (;;) {
        W v = reg(REG_RIGHT).pocket;
        W* p = P(v);
        bool item = true;   // an item has been done (not a level entered)
        if (isref(v) && pkind(p) == PK_SIMPLE) {
            simple(code, p);
        } else if (isref(v) && pkind(p) == PK_NESTED) {
            code = descend(code);
            depth++;
            item = false;
        } else if (code == 2) {
            moveright();
        } else if (isref(v) && (kindword(p) & 0xFFFF) == 0x58D5) {
            refmonadic(code);   // objects of the .NET bridge
        } else {
            aplerror(ERR_DOMAIN, 0, 0, "scalm", 1227);
        }
        for (;;) {
            if (depth == 0) return;
            W* f = sitop();
            if (item) {
                if (reg(REG_RIGHT).pocket) slotrelease(&reg(REG_RIGHT).pocket);
                f = sitop();
                P(f[PF_RESULT])[3 + f[PF_POS]] = reg(REG_RESULT).pocket;
                reg(REG_RESULT).pocket = 0;
                f[PF_POS]++;
            }
            if (f[PF_POS] == f[PF_END]) {
                reg(REG_RESULT).pocket = f[PF_RESULT];
                f[PF_RESULT] = 0;
                code = int(f[PF_CODE]);
                si_pop();
                depth--;
                item = true;
                continue;
            }
            W* from = P(f[PF_SOURCE] ? f[PF_SOURCE] : f[PF_RESULT]);
            W& w = from[3 + f[PF_POS]];
            reg(REG_RIGHT).pocket = w;
            if (f[PF_SOURCE]) pcount(P(w))++;
            else w = 0;
            break;
        }
    }
}

void monadicbycode(int code) {
    if (code == 38) return rollfn();
    if ((code >= 2 && code <= 12) || code == 14) return scalarmonadic(code);
    aplerror(ERR_SYNTAX, 23, 0, "scalm", 1276);
}

void moveright() {
    RegisterSlot& r = reg(REG_RIGHT);
    r.data = r.cursor = 0;
    reg(REG_RESULT).pocket = r.pocket;
    r.pocket = 0;
}

// ---- result helpers -----------------------------------------------------------------------------

int monres(uint32_t z, uint32_t x, UW n, bool narrowest, MonLoop loop) {
    W* a = P(reg(REG_RIGHT).pocket);
    W* r;
    if (z == x && pcount(a) <= 1 && !(kindword(a) & KW_MAPPED)) {
        moveright();
        r = a;
    } else {
        uint32_t rank = prank(a);
        r = getarray(z, rank, n);
        a = P(reg(REG_RIGHT).pocket);
        std::memcpy(pshape(r), pshape(a), rank * sizeof(W));
        reg(REG_RESULT).pocket = A(r);
    }
    kindword(r) = (kindword(r) & ~KW_NARROWEST) | (narrowest ? KW_NARROWEST : 0);
    return loop(pdata(r), r == a ? pdata(r) : pdata(a), n);
}

void bool1fix(UW n) {
    W* r = P(reg(REG_RESULT).pocket);
    if (n != 1 || ptype(r) != ET_BOOL) return;   // the shared scalars are int8 already
    kindword(r) = (kindword(r) & ~0xF00u) | ET_INT8 << 8;
    uint8_t* d = static_cast<uint8_t*>(pdata(r));
    *d = uint8_t(*d >> 7);
}

namespace {

int clearloop(void* z, const void*, UW n) {
    std::memset(z, 0, (n + 7) / 8);
    return 1;
}

// The complement of n bits; the spare bits of the last byte stay 0.
int notloop(void* z, const void* x, UW n) {
    uint8_t* d = static_cast<uint8_t*>(z);
    const uint8_t* s = static_cast<const uint8_t*>(x);
    UW bytes = (n + 7) / 8;
    for (UW i = 0; i < bytes; i++) d[i] = uint8_t(~s[i]);
    if (n % 8) d[bytes - 1] &= uint8_t(0xFF00u >> (n % 8));
    return 1;
}

int onesloop(void* z, const void*, UW n) {
    if (n == 1) *static_cast<uint8_t*>(z) = 1;
    else std::memset(z, 255, (n + 7) / 8);
    return 1;
}

// Byte j of bytepattern(v) is bit 7 − j of v: eight elements 0 or 1 in order.
constexpr uint64_t bytepattern(unsigned v) {
    uint64_t w = 0;
    for (int j = 0; j < 8; j++) w |= uint64_t((v >> (7 - j)) & 1) << (8 * j);
    return w;
}

struct Patterns {
    uint64_t p[256];
    constexpr Patterns() : p{} {
        for (unsigned v = 0; v < 256; v++) p[v] = bytepattern(v);
    }
};
constexpr Patterns patterns;

// One 8-byte word per source byte; no carry crosses a byte.
template <class F>
int bytewords(void* z, const void* bits, UW n, F word) {
    const uint8_t* s = static_cast<const uint8_t*>(bits);
    uint8_t* d = static_cast<uint8_t*>(z);
    UW g = (n + 7) / 8;
    for (UW i = 0; i < g; i++) {
        uint64_t w = word(s[i]);
        std::memcpy(d + 8 * i, &w, 8);
    }
    return int(g);
}

}  // namespace

int boolplus1(void* z, const void* bits, UW n) {
    return bytewords(z, bits, n, [](uint8_t b) { return patterns.p[b] + 0x0101010101010101u; });
}

int boolminus1(void* z, const void* bits, UW n) {
    return bytewords(z, bits, n, [](uint8_t b) { return patterns.p[255 - b] * 255; });
}

void boolfn1(int s, UW n) {
    if (n == 0 || s == 0) return zerosof(n);
    if (s == 1) return moveright();
    if (s == 2) return boolnot();
    if (s != 3) return;
    W* a = P(reg(REG_RIGHT).pocket);
    if (prank(a) == 0) return giveshared(1);
    monres(n == 1 ? ET_INT8 : ET_BOOL, ptype(a), n, false, onesloop);
}

void zerosof(UW n) {
    W* a = P(reg(REG_RIGHT).pocket);
    if (prank(a) == 0) return giveshared(0);
    monres(n == 1 ? ET_INT8 : ET_BOOL, ptype(a), n, false, clearloop);
}

void boolnot() {
    W r = reg(REG_RIGHT).pocket;
    if (r == rootarea[RW_ZERO] || r == rootarea[RW_ONE]) return giveshared(r == rootarea[RW_ZERO]);
    W* a = P(r);
    UW n = pocketcount(a);
    if (n == 0) return moveright();
    monres(ET_BOOL, ET_BOOL, n, false, notloop);
}

// ---- primitive handlers ---------------------------------------------------------------------

void conjugatefn() {
    W v = reg(REG_RIGHT).pocket;
    W* p = P(v);
    bool work = isref(v) && (pkind(p) == PK_NESTED || (pkind(p) == PK_SIMPLE && ptype(p) == ET_CMPX));
    if (!work) return moveright();
    scalarmonadic(2);
}

void negatefn() { scalarmonadic(3); }
void directionfn() { scalarmonadic(4); }
void reciprocalfn() { scalarmonadic(5); }
void ceilingfn() { scalarmonadic(6); }
void floorfn() { scalarmonadic(7); }
void expfn() { scalarmonadic(8); }
void lnfn() { scalarmonadic(9); }
void magnitudefn() { scalarmonadic(10); }
void pitimesfn() { scalarmonadic(12); }

void notfn() {
    W v = reg(REG_RIGHT).pocket;
    W* p = P(v);
    if (!isref(v) || pkind(p) != PK_SIMPLE || ptype(p) != ET_BOOL) return scalarmonadic(14);
    UW n = pocketcount(p);
    monres(ET_BOOL, ET_BOOL, n, true, notloop);
    bool1fix(n);
}
