// Match and the range scans.
#include "structural/match.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "kernels/firsthit.h"
#include "kernels/lanes.h"
#include "kernels/vreduce.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "numeric/cpufeat.h"
#include "numeric/decconv.h"
#include "numeric/z.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

// ---- range scans --------------------------------------------------------------------------

ScanThresholds scanthresholds = {~UW(0), ~UW(0), ~UW(0), ~UW(0), ~UW(0)};

void scan_init() {
    scanthresholds.dbl = 1;
    scanthresholds.i16 = 7;
    scanthresholds.i8second = 15;
    if (has_sse41()) {
        scanthresholds.i8first = 15;
        scanthresholds.i32 = 3;
    }
}

namespace {

template <class T>
void store(void* out, T v) { std::memcpy(out, &v, sizeof v); }

// Elements from..n-1 compared with the running extremes.
template <class T>
void extend(const T* p, UW from, UW n, T& mn, T& mx) {
    for (UW i = from; i < n; i++) {
        if (p[i] > mx) mx = p[i];
        if (p[i] < mn) mn = p[i];
    }
}

// Both extremes from the first element on.
template <class T>
void plainrange(UW n, const void* data, void* omin, void* omax) {
    const T* p = static_cast<const T*>(data);
    T mn = p[0], mx = p[0];
    extend(p, 1, n, mn, mx);
    store(omin, mn);
    store(omax, mx);
}

template <class L>
void vecrange(UW n, const void* data, void* omin, void* omax) {
    __m128i lo, hi;
    lanes::fold<L, true, true>(data, n, &lo, &hi);
    store(omin, lanes::reduce<L, false>(lo));
    store(omax, lanes::reduce<L, true>(hi));
}

// Four elements a step: each group's extremes meet the running ones.
void dblrange(UW n, const void* data, void* omin, void* omax) {
    const double* p = static_cast<const double*>(data);
    double mn = p[0], mx = p[0];
    UW i = 1;
    for (; i + 4 <= n; i += 4) {
        double a = p[i] > p[i + 1] ? p[i] : p[i + 1], b = p[i + 2] > p[i + 3] ? p[i + 2] : p[i + 3];
        double c = p[i] < p[i + 1] ? p[i] : p[i + 1], d = p[i + 2] < p[i + 3] ? p[i + 2] : p[i + 3];
        if (a > mx) mx = a;
        if (b > mx) mx = b;
        if (c < mn) mn = c;
        if (d < mn) mn = d;
    }
    extend(p, i, n, mn, mx);
    store(omin, mn);
    store(omax, mx);
}

// The vector kernel from 16 elements when the processor allows it, else the plain loop.
template <class L>
void range(UW n, const void* data, void* omin, void* omax) {
    if (n >= 16 && (!L::sse41 || has_sse41())) vecrange<L>(n, data, omin, omax);
    else plainrange<typename L::T>(n, data, omin, omax);
}

}  // namespace

void minmaxu8(UW n, const void* d, void* lo, void* hi) { vecrange<lanes::U8>(n, d, lo, hi); }
void minmaxi8(UW n, const void* d, void* lo, void* hi) { vecrange<lanes::I8>(n, d, lo, hi); }
void minmaxi16(UW n, const void* d, void* lo, void* hi) { vecrange<lanes::I16>(n, d, lo, hi); }
void minmaxu16(UW n, const void* d, void* lo, void* hi) { vecrange<lanes::U16>(n, d, lo, hi); }
void minmaxi32(UW n, const void* d, void* lo, void* hi) { vecrange<lanes::I32>(n, d, lo, hi); }
void minmaxu32(UW n, const void* d, void* lo, void* hi) { vecrange<lanes::U32>(n, d, lo, hi); }

void rangescan(uint32_t type, UW n, const void* data, void* omin, void* omax) {
    switch (type) {
    case ET_CHAR8:
    case ET_WCHAR8: return range<lanes::U8>(n, data, omin, omax);
    case ET_INT16: return range<lanes::I16>(n, data, omin, omax);
    case ET_INT32: return range<lanes::I32>(n, data, omin, omax);
    case ET_FLOAT: return dblrange(n, data, omin, omax);
    case ET_WCHAR16: return range<lanes::U16>(n, data, omin, omax);
    case ET_WCHAR32: return range<lanes::U32>(n, data, omin, omax);
    default: return range<lanes::I8>(n, data, omin, omax);
    }
}

namespace {

template <class T, bool Hi>
T plainone(const void* data, UW n) {
    const T* p = static_cast<const T*>(data);
    T v = p[0];
    for (UW i = 1; i < n; i++)
        if (Hi ? p[i] > v : p[i] < v) v = p[i];
    return v;
}

template <bool Hi>
uint32_t bytescan(const void* d, UW n) {
    if (n > scanthresholds.i8first) return Hi ? i8max_sse41(d, n) : i8min_sse41(d, n);
    if (n > scanthresholds.i8second) return Hi ? i8max_sse2(d, n) : i8min_sse2(d, n);
    return uint8_t(plainone<int8_t, Hi>(d, n));
}
template <bool Hi>
uint32_t halfscan(const void* d, UW n) {
    if (n > scanthresholds.i16) return Hi ? i16max_sse2(d, n) : i16min_sse2(d, n);
    return uint16_t(plainone<int16_t, Hi>(d, n));
}
template <bool Hi>
int32_t wordscan(const void* d, UW n) {
    if (n > scanthresholds.i32) return int32_t(Hi ? i32max_sse41(d, n) : i32min_sse41(d, n));
    return plainone<int32_t, Hi>(d, n);
}

// Two lanes from the first 16-byte boundary on; a last single element is
// folded in alone.  The running value gives way only to a strictly better one.
template <bool Hi>
double dblscan(const void* data, UW n) {
    const double* p = static_cast<const double*>(data);
    if (n <= scanthresholds.dbl) return plainone<double, Hi>(data, n);
    double a = p[0], b = p[1];
    UW i = reinterpret_cast<uintptr_t>(p) % 16 ? 1 : 2;
    auto better = [](double x, double run) { return Hi ? x > run : x < run; };
    for (; i + 2 <= n; i += 2) {
        if (better(p[i], a)) a = p[i];
        if (better(p[i + 1], b)) b = p[i + 1];
    }
    if (i < n && better(p[i], a)) a = p[i];
    return better(b, a) ? b : a;
}

template <bool Hi>
int32_t anyint(uint32_t type, UW n, const void* data) {
    switch (type) {
    case ET_INT16: return int16_t(halfscan<Hi>(data, n));
    case ET_INT32: return wordscan<Hi>(data, n);
    default: return int8_t(bytescan<Hi>(data, n));
    }
}

}  // namespace

uint32_t int8min(const void* d, UW n) { return bytescan<false>(d, n); }
uint32_t int8max(const void* d, UW n) { return bytescan<true>(d, n); }
uint32_t int16min(const void* d, UW n) { return halfscan<false>(d, n); }
uint32_t int16max(const void* d, UW n) { return halfscan<true>(d, n); }
int32_t int32min(const void* d, UW n) { return wordscan<false>(d, n); }
int32_t int32max(const void* d, UW n) { return wordscan<true>(d, n); }
double dblmin(const void* d, UW n) { return dblscan<false>(d, n); }
double dblmax(const void* d, UW n) { return dblscan<true>(d, n); }
int32_t intmin(uint32_t type, UW n, const void* data) { return anyint<false>(type, n, data); }
int32_t intmax(uint32_t type, UW n, const void* data) { return anyint<true>(type, n, data); }

// ---- match --------------------------------------------------------------------------------------

namespace {

constexpr int REG_ML = 7, REG_MR = 8;   // the pair being compared

// Match frame: words 5 and 6 the two containers, 7 the index of the next
// item pair (in words after the header), 8 the end index.
constexpr int MF_LEFT = 5, MF_RIGHT = 6, MF_NEXT = 7, MF_END = 8;

// The float and decimal comparison tolerances for the representation in force.
void loadtolerances() {
    tolinuse = curct();
    Decimal128 d = dbltodec(tolinuse);
    dectolinuse[0] = d.w[0];
    dectolinuse[1] = d.w[1];
}

// Same type, not floating: the bytes (booleans: only the real bits).
bool samebytes(W* l, W* r, uint32_t t, UW n) {
    const uint8_t* a = static_cast<const uint8_t*>(pdata(l));
    const uint8_t* b = static_cast<const uint8_t*>(pdata(r));
    if (t != ET_BOOL) return std::memcmp(a, b, n << typeinfo[t].log2bytes) == 0;
    if (std::memcmp(a, b, n / 8)) return false;
    uint8_t mask = uint8_t(0xFF << ((8 - n % 8) % 8));
    return n % 8 == 0 || ((a[n / 8] ^ b[n / 8]) & mask) == 0;
}

bool samecmpx(W* l, W* r, UW n) {
    const double* a = static_cast<const double*>(pdata(l));
    const double* b = static_cast<const double*>(pdata(r));
    double ct = curct();
    if (ct == 0) {
        tolinuse = 0;
        return firsthitslots[firsthitslot(REL_NE, ET_FLOAT, ET_FLOAT)](a, b, 2 * n) == 2 * n;
    }
    for (UW i = 0; i < n; i++)
        if (!cmpxeq(a + 2 * i, b + 2 * i, ct)) return false;
    return true;
}

// Element by element through cursors converting to type ct.
bool samebyreading(W* ls, W* rs, uint32_t ct, UW n) {
    AccCursor a, b;
    acc_open(&a, ls, 0);
    acc_as(&a, ls, int32_t(ct), 0);
    acc_open(&b, rs, 0);
    acc_as(&b, rs, int32_t(ct), 0);
    for (UW i = 0; i < n; i++) {
        acc_step(&a);
        acc_step(&b);
        const AccValue &x = a.value, &y = b.value;
        bool eq;
        switch (ct) {
        case ET_FLOAT:
            eq = x.d == y.d || std::fabs(x.d - y.d) <= tolinuse * std::fmax(std::fabs(x.d), std::fabs(y.d));
            break;
        case ET_CMPX: eq = cmpxeq(x.c, y.c, tolinuse); break;
        case ET_DECF_BID: {
            BID_UINT128 u, v, t;
            u.w[0] = x.dec[0], u.w[1] = x.dec[1];
            v.w[0] = y.dec[0], v.w[1] = y.dec[1];
            t.w[0] = dectolinuse[0], t.w[1] = dectolinuse[1];
            eq = dec_teq(u, v, t);
            break;
        }
        default: eq = std::memcmp(x.b, y.b, typeinfo[ct].bytes) == 0; break;
        }
        if (!eq) {
            ls[1] = ls[2] = rs[1] = rs[2] = 0;
            return false;
        }
    }
    ls[1] = ls[2] = rs[1] = rs[2] = 0;
    return true;
}

}  // namespace

int simplematch(W* ls, W* rs) {
    W* l = P(*ls);
    W* r = P(*rs);
    uint32_t rank = prank(l);
    if (rank != prank(r)) return 0;
    for (uint32_t i = 0; i < rank; i++)
        if (pshape(l)[i] != pshape(r)[i]) return 0;
    UW n = pocketcount(l);
    if (ptype(l) == ET_CMPX) squeeze_array(l);
    if (ptype(r) == ET_CMPX) squeeze_array(r);
    uint32_t lt = ptype(l), rt = ptype(r);
    uint8_t lc = typeinfo[lt].flags & 0xF, rc = typeinfo[rt].flags & 0xF;
    if (lc != rc) return 0;
    if (lc & TF_REFS) return 2;
    if (n == 0) return 1;
    bool floating = typeinfo[lt].flags & TF_NONINT;
    if (lt == rt && !floating) return samebytes(l, r, lt, n);
    // The higher promotion order first.
    if (typeinfo[lt].order < typeinfo[rt].order) {
        std::swap(l, r);
        std::swap(ls, rs);
        std::swap(lt, rt);
    }
    // The first-hit kernels know boolean to float64 only: a float64 against a
    // decimal or a 64-bit integer is read in the common type below.
    if ((lc & TF_NUMERIC) && lt <= ET_FLOAT && rt <= ET_FLOAT) {
        if (lt == ET_FLOAT) tolinuse = curct();
        FirstHit k = firsthitslots[firsthitslot(REL_NE, rt, lt)];
        return k(pdata(r), pdata(l), n) == n;
    }
    if (lt == rt) {
        if (samebytes(l, r, lt, n)) return 1;
        if (lt == ET_CMPX) return samecmpx(l, r, n);
    }
    uint32_t ct = lt;
    if (typeinfo[lt].order == typeinfo[ET_FLOAT].order) ct = curfr() == 1287 ? ET_DECF_BID : ET_FLOAT;
    if (typeinfo[ct].flags & TF_NONINT) loadtolerances();
    return samebyreading(ls, rs, ct, n);
}

namespace {

int recordstep(W* ls, W* rs, uint32_t kind);

// Two words inside records: identical, or pockets whose step answers 1.  The
// pair is held in protected locals while it is compared.
bool wordsmatch(W a, W b) {
    if (a == b) return true;
    if (!isref(a) || !isref(b)) return false;
    ProtectedLocal pl[2];
    protpushn(pl, 2);
    pl[1].pocket = si_ref(a);
    pl[0].pocket = si_ref(b);
    int r = matchstep(&pl[1].pocket, &pl[0].pocket);
    protdrop(&pl[0]);
    protdrop(&pl[1]);
    return r == 1;
}

// Word k of the records in the two slots (read again after every comparison,
// which may move them).
inline W lw(W* s, int k) { return P(*s)[k]; }
bool wordmatch(W* ls, W* rs, int k) { return wordsmatch(lw(ls, k), lw(rs, k)); }

// Function records.
int fnrecstep(W* ls, W* rs) {
    uint32_t a = kindword(P(*ls)), b = kindword(P(*rs));
    if ((a ^ b) & 0x3100000) return 0;
    if (((a ^ b) & 0xFFFF0) || ((a ^ b) & 0xE00000)) return 0;
    if (!wordmatch(ls, rs, 3) || !wordmatch(ls, rs, 4) || !wordmatch(ls, rs, 5)) return 0;
    if (!(a & 0x200000)) return 1;
    return wordmatch(ls, rs, 6) && lw(ls, 7) == lw(rs, 7);
}

// Namespaces, references and other class-5 records.
int frame5step(W* ls, W* rs) {
    W* l = P(*ls);
    W* r = P(*rs);
    if (pclass(l) != pclass(r) || pclass(l) != FC_MARKER) aplerror(ERR_NONCE, 0, 0, "match", 1);
    uint32_t sub = fsubkind(l), rsub = fsubkind(r);
    auto nsface = [](uint32_t k) { return k == MK_NSREF || k == MK_NAMESPACE; };
    if (nsface(sub)) return nsface(rsub) && nssame(*ls, *rs);
    if (sub != rsub) return 0;
    switch (sub) {
    case 20:
        if (l[20] != r[20] || l[25] != r[25] || ((l[26] ^ r[26]) & 0xF0000)) return 0;
        return wordmatch(ls, rs, 7) && wordmatch(ls, rs, 5) && wordmatch(ls, rs, 16);
    case 59: {
        W pairs = l[4] / 2;
        if (pairs != r[4] / 2) return 0;
        for (W i = 0; i < pairs; i++)
            if (!wordmatch(ls, rs, int(5 + 2 * i)) || !wordmatch(ls, rs, int(6 + 2 * i))) return 0;
        W words = pwords(P(*ls));
        if (words != pwords(P(*rs))) return 0;
        for (W k = 5 + lw(ls, 4); k < words; k++)
            if (lw(ls, int(k)) != lw(rs, int(k))) return 0;
        return 1;
    }
    case 64: return wordmatch(ls, rs, 7) && wordmatch(ls, rs, 5) && wordmatch(ls, rs, 6);
    default: return 0;   // no .NET objects behind them
    }
}

// Records with a subtype.
int subtypedstep(W* ls, W* rs) {
    uint32_t a = kindword(P(*ls)), b = kindword(P(*rs));
    if ((a ^ b) & 0xFFFFF0) return 0;
    if (!wordmatch(ls, rs, 3) || !wordmatch(ls, rs, 4)) return 0;
    switch ((a >> 20) & 0xF) {
    case 0: return lw(ls, 5) == lw(rs, 5);
    case 1: return wordmatch(ls, rs, 5) && wordmatch(ls, rs, 6) && lw(ls, 7) == lw(rs, 7);
    default: return 1;
    }
}

// Plain data: the bytes from word 2 on, over the length the pocket gives in
// its own 16-bit field for its sub-kind, never past its end.
int datastep(W* l, W* r) {
    if (psize(l) != psize(r)) return 0;
    uint32_t sub = (kindword(l) >> 4) & 0xFFF;
    if (sub != ((kindword(r) >> 4) & 0xFFF)) return 0;
    UW bytes = UW(pwords(l)) * 8 - 16;
    UW field = 2 * (UW(sub) + 0xFFF) % 0x1000 + 13;   // 2 x (sub-kind - 1) + 13, wrapping
    if (field * 2 + 2 > bytes + 16) return std::memcmp(l + 2, r + 2, bytes) == 0;
    UW len = reinterpret_cast<const uint16_t*>(l)[field];
    len = len < 16 ? 0 : len - 16;
    if (len > bytes) len = bytes;
    return std::memcmp(l + 2, r + 2, len) == 0;
}

int recordstep(W* ls, W* rs, uint32_t kind) {
    W* l = P(*ls);
    W* r = P(*rs);
    switch (kind) {
    case PK_SYMBOL:
        if (psize(l) == -6 || psize(r) == -6) return 0;
        return u16cmp(symname(l), symname(r)) == 0;
    case PK_REFVEC: {
        uint32_t n = (kindword(l) >> 4) & 0xFFF;
        if (n != ((kindword(r) >> 4) & 0xFFF)) return 0;
        for (uint32_t i = n; i-- > 0;)
            if (!wordmatch(ls, rs, int(3 + i))) return 0;
        return 1;
    }
    case PK_FUNCTION: return fnrecstep(ls, rs);
    case PK_FRAME: return frame5step(ls, rs);
    case PK_SUBTYPED: return subtypedstep(ls, rs);
    case PK_FOREIGN: return 0;
    case PK_DERIVED: {
        bool all = true;
        for (int k = 3; k <= 5; k++) {
            W a = l[k], b = r[k];
            if (a == b) continue;
            if (UW(a) < 256 || UW(b) < 256) return 0;
            all = false;
        }
        return all ? 1 : 2;
    }
    case PK_RESOURCE: {
        uint32_t a = (kindword(l) >> 4) & 0xFFF, b = (kindword(r) >> 4) & 0xFFF;
        if (a != 16 || b != 16) aplerror(ERR_NONCE, 0, 0, "match", 2);
        return l[4] == r[4];
    }
    case PK_DATA: return datastep(l, r);
    default: aplerror(ERR_NONCE, 0, 0, "match", 3);
    }
}

// A deferred value other than a class placeholder gets its value first.
void resolve(W* slot) {
    if (!isref(*slot) || pkind(P(*slot)) != PK_RESOURCE) return;
    if (((kindword(P(*slot)) >> 4) & 0xFFF) == 16 || !acchooks.vrefget) return;
    acchooks.vrefget(slot, 0, 1);
}

}  // namespace

int matchstep(W* ls, W* rs) {
    if (!isref(*ls) || !isref(*rs)) return 0;
    resolve(ls);
    resolve(rs);
    if (!isref(*ls) || !isref(*rs)) return *ls == *rs;
    uint32_t kind = pkind(P(*ls));
    if (kind != pkind(P(*rs))) return 0;
    if (kind == PK_SIMPLE || kind == PK_NESTED) return simplematch(ls, rs);
    return recordstep(ls, rs, kind);
}

int arrmatch(W left, W right) {
    RegisterSlot& a = reg(REG_ML);
    RegisterSlot& b = reg(REG_MR);
    a.pocket = si_ref(left);
    b.pocket = si_ref(right);
    W frames = 0;
    for (;;) {
        int r = a.pocket == b.pocket ? 1 : matchstep(&a.pocket, &b.pocket);
        if (r == 0) {
            slotrelease(&a.pocket);
            slotrelease(&b.pocket);
            for (; frames; frames--) si_pop();
            return 0;
        }
        if (r == 2) {
            W* l = P(a.pocket);
            W first = 0, end = 3;   // the operands and operator of a derived function
            if (pkind(l) == PK_NESTED) {
                first = prank(l);
                UW n = pocketcount(l);
                end = first + W(n ? n : 1);   // an empty array's prototype
            }
            W* f = si_pushframe(MK_VALUE, 4, 2);
            f[MF_LEFT] = a.pocket;
            f[MF_RIGHT] = b.pocket;
            a.pocket = b.pocket = 0;
            f[MF_NEXT] = first;
            f[MF_END] = end;
            frames++;
        } else {
            if (!frames) {
                slotrelease(&a.pocket);
                slotrelease(&b.pocket);
                return 1;
            }
            slotrelease(&a.pocket);
            slotrelease(&b.pocket);
            sitop()[MF_NEXT]++;
        }
        // The next pair of the newest frame; finished frames are popped.
        for (;;) {
            W* f = sitop();
            if (f[MF_NEXT] >= f[MF_END]) {
                si_pop();
                if (!--frames) return 1;
                sitop()[MF_NEXT]++;
                continue;
            }
            W k = 3 + f[MF_NEXT];
            W x = P(f[MF_LEFT])[k], y = P(f[MF_RIGHT])[k];
            if (!isref(x) || !isref(y)) {   // codes inside a derived function, already compared
                f[MF_NEXT]++;
                continue;
            }
            a.pocket = si_ref(x);
            b.pocket = si_ref(y);
            break;
        }
    }
}

void matchprim() {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    int m;
    if (l == r) m = 1;
    else if (isref(l) && isref(r) && pkind(P(l)) == PK_SIMPLE && pkind(P(r)) == PK_SIMPLE)
        m = simplematch(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket);
    else m = arrmatch(l, r);
    reg(REG_RESULT).pocket = A(mkint(m));
}

void nomatchprim() {
    matchprim();
    W& z = reg(REG_RESULT).pocket;
    W other = A(mkint(z == rootarea[RW_ZERO]));
    _relpref(&z);
    z = other;
}
