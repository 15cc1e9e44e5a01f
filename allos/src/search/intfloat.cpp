// Index-of between integer and float64 vectors.  A float item can only equal
// an integer when it is (tolerantly) that integer: it is rounded to the
// nearest one, which must lie in the integer argument's range, and then
// compared with it, exactly under a zero tolerance and tolerantly otherwise.
// Tables are typed like the result, filled with the not-found index, and held
// in the work register while the call runs.
#include "search/intfloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "exec/apldefn.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "search/ix.h"
#include "search/same.h"
#include "sort/gradeint.h"
#include "state/util.h"
#include "structural/match.h"

namespace {

// The result of ⍵'s shape with items of type t in the result register (after
// releasing what index-of put there), and a table of m items of type tt in
// the work register; the pockets are read again by the caller afterwards.
void allocboth(uint32_t t, uint32_t tt, UW m) {
    slotrelease(&reg(REG_RESULT).pocket);
    W* w = arg(REG_RIGHT);
    uint32_t r = prank(w);
    W* z = getarray(t, r, pocketcount(w));
    std::memcpy(pshape(z), pshape(arg(REG_RIGHT)), r * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    slotrelease(&reg(REG_WORK).pocket);
    W* tab = getarray(tt, 1, m);
    kindword(tab) |= KW_KEEPTYPE;
    reg(REG_WORK).pocket = A(tab);
}

// f(I{}) for an integer argument's element type: int8, int16 or int32.
template <class F>
void byint(uint32_t t, F f) {
    switch (t) {
    case ET_INT8: return f(int8_t{});
    case ET_INT16: return f(int16_t{});
    default: return f(int32_t{});
    }
}

// x rounded to the nearest integer k in lo … hi and equal to it (tolerantly
// when Tol): true with k.  NaN and values beyond the range fail the range test.
template <bool Tol>
inline bool wholein(double x, int32_t lo, int32_t hi, double ct, int32_t* k) {
    double r = std::floor(x + 0.5);
    if (!(r >= double(lo) && r <= double(hi))) return false;
    if (x != r) {
        if (!Tol) return false;
        if (!(std::fabs(x - r) <= ct * std::fmax(std::fabs(x), std::fabs(r)))) return false;
    }
    *k = int32_t(r);
    return true;
}

// ---- ⍺ int32, ⍵ int8 or int16 ------------------------------------------------------
template <class U, class R>
void int32table(UW D, UW n, int io) {
    constexpr int32_t lo = std::numeric_limits<U>::min(), hi = std::numeric_limits<U>::max();
    R* tab = argdata<R>(REG_WORK);
    fillslots(tab, UW(int64_t(hi) - lo + 1), R(double(io) + double(D)));
    const int32_t* a = argdata<int32_t>(REG_LEFT);
    for (UW i = D; i-- > 0;)
        if (a[i] >= lo && a[i] <= hi) tab[a[i] - lo] = R(int64_t(i) + io);
    const U* w = argdata<U>(REG_RIGHT);
    R* z = argdata<R>(REG_RESULT);
    for (UW j = 0; j < n; j++) z[j] = tab[int32_t(w[j]) - lo];
}

// ---- dense: a table over the integer range --------------------------------------
// FloatLeft: ⍺ float64 and ⍵ of integer type I; otherwise ⍺ of type I and ⍵ float64.
template <bool FloatLeft, class I, class R, bool Tol>
void densetable(UW D, UW n, int io, int32_t lo, int32_t hi, double ct) {
    R* tab = argdata<R>(REG_WORK);
    const R miss = R(double(io) + double(D));
    fillslots(tab, UW(int64_t(hi) - lo + 1), miss);
    R* z = argdata<R>(REG_RESULT);
    int32_t k;
    if constexpr (FloatLeft) {
        const double* a = argdata<double>(REG_LEFT);
        for (UW i = D; i-- > 0;)
            if (wholein<Tol>(a[i], lo, hi, ct, &k)) tab[k - lo] = R(int64_t(i) + io);
        const I* w = argdata<I>(REG_RIGHT);
        for (UW j = 0; j < n; j++) z[j] = tab[int32_t(w[j]) - lo];
    } else {
        const I* a = argdata<I>(REG_LEFT);
        for (UW i = D; i-- > 0;) tab[int32_t(a[i]) - lo] = R(int64_t(i) + io);
        const double* w = argdata<double>(REG_RIGHT);
        for (UW j = 0; j < n; j++) z[j] = wholein<Tol>(w[j], lo, hi, ct, &k) ? tab[k - lo] : miss;
    }
}

template <bool FloatLeft, class I, class R>
void densetol(UW D, UW n, int io, int32_t lo, int32_t hi, double ct) {
    if (ct == 0) densetable<FloatLeft, I, R, false>(D, n, io, lo, hi, ct);
    else densetable<FloatLeft, I, R, true>(D, n, io, lo, hi, ct);
}

// ---- sparse: open addressing on int32 keys ---------------------------------------
inline uint32_t keyhash(int32_t v, uint32_t mask) { return (uint32_t(v) * 0xA92D9B4Fu) & mask; }

// ⍺ int32, ⍵ float64: a slot holds a position in ⍺, D when empty.
template <class R, bool Tol>
void sparseintleft(UW D, UW n, int io, int32_t lo, int32_t hi, double ct, uint32_t mask) {
    int32_t* slot = argdata<int32_t>(REG_WORK);
    const int32_t* a = argdata<int32_t>(REG_LEFT);
    const int32_t empty = int32_t(D);
    fillslots(slot, mask + 1, empty);
    for (UW i = 0; i < D; i++) {
        uint32_t h = keyhash(a[i], mask);
        while (slot[h] != empty && a[slot[h]] != a[i]) h = (h + 1) & mask;
        if (slot[h] == empty) slot[h] = int32_t(i);
    }
    const double* w = argdata<double>(REG_RIGHT);
    R* z = argdata<R>(REG_RESULT);
    for (UW j = 0; j < n; j++) {
        int32_t k, p = empty;
        if (wholein<Tol>(w[j], lo, hi, ct, &k)) {
            uint32_t h = keyhash(k, mask);
            while (slot[h] != empty && a[slot[h]] != k) h = (h + 1) & mask;
            p = slot[h];
        }
        z[j] = R(p + io);
    }
}

// ⍺ float64, ⍵ int32: a slot holds a position in ⍺ and its integer key.
template <class R, bool Tol>
void sparsefloatleft(UW D, UW n, int io, int32_t lo, int32_t hi, double ct, uint32_t mask) {
    int32_t* slot = argdata<int32_t>(REG_WORK);
    const double* a = argdata<double>(REG_LEFT);
    const int32_t empty = int32_t(D);
    for (UW s = 0; s <= mask; s++) slot[2 * s] = empty;
    for (UW i = 0; i < D; i++) {
        int32_t k;
        if (!wholein<Tol>(a[i], lo, hi, ct, &k)) continue;
        uint32_t h = keyhash(k, mask);
        while (slot[2 * h] != empty && slot[2 * h + 1] != k) h = (h + 1) & mask;
        if (slot[2 * h] == empty) {
            slot[2 * h] = int32_t(i);
            slot[2 * h + 1] = k;
        }
    }
    const int32_t* w = argdata<int32_t>(REG_RIGHT);
    R* z = argdata<R>(REG_RESULT);
    for (UW j = 0; j < n; j++) {
        uint32_t h = keyhash(w[j], mask);
        while (slot[2 * h] != empty && slot[2 * h + 1] != w[j]) h = (h + 1) & mask;
        z[j] = R(slot[2 * h] + io);
    }
}

template <bool FloatLeft, class R>
void sparsetol(UW D, UW n, int io, int32_t lo, int32_t hi, double ct, uint32_t mask) {
    if constexpr (FloatLeft) {
        if (ct == 0) sparsefloatleft<R, false>(D, n, io, lo, hi, ct, mask);
        else sparsefloatleft<R, true>(D, n, io, lo, hi, ct, mask);
    } else {
        if (ct == 0) sparseintleft<R, false>(D, n, io, lo, hi, ct, mask);
        else sparseintleft<R, true>(D, n, io, lo, hi, ct, mask);
    }
}

int bitlength(uint64_t v) { return v ? 64 - __builtin_clzll(v) : 0; }

// What a float / integer pair's routines share: the counts, ⎕IO, the side
// of the float argument, the result type, the tolerance.  false when either
// side has fewer than 6 items, which the driver's other paths serve.
struct Pair {
    UW D, n;
    int io;
    bool floatleft;
    uint32_t t;
    double ct;
};
bool pairof(Pair* p) {
    p->D = pocketcount(arg(REG_LEFT));
    p->n = pocketcount(arg(REG_RIGHT));
    if (p->D < 6 || p->n < 6) return false;
    p->io = curio();
    p->floatleft = ptype(arg(REG_LEFT)) == ET_FLOAT;
    p->t = indextypefor(UW(p->io) + p->D);
    p->ct = curct();
    return true;
}

}  // namespace

void intrange(int32_t* min, int32_t* max) {
    W* a = arg(REG_LEFT);
    W* w = arg(REG_RIGHT);
    bool intleft = ptype(w) == ET_FLOAT;
    W* x = intleft ? a : w;
    uint32_t t = ptype(x);
    UW n = pocketcount(x);
    if (ptype(a) == ET_INT8 || ptype(w) == ET_INT8) {
        *min = -128;
        *max = 127;
    } else if (n == 0) {
        *min = *max = 0;
    } else if (t == ET_INT16) {
        int16_t lo, hi;
        rangescan(t, n, pdata(x), &lo, &hi);
        *min = lo;
        *max = hi;
    } else {
        rangescan(t, n, pdata(x), min, max);
    }
}

int int32indexof() {
    slotrelease(&reg(REG_RESULT).pocket);
    UW D = pocketcount(arg(REG_LEFT)), n = pocketcount(arg(REG_RIGHT));
    if (D == 0) run_apldefn(0, "{(⍴⍵)⍴⎕io}");
    if (n == 0) {
        reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = RegisterSlot{};
        return 1;
    }
    int io = curio();
    uint32_t u = ptype(arg(REG_RIGHT));
    uint32_t t = indextypefor(UW(io) + D);
    allocboth(t, t, u == ET_INT8 ? 256 : 65536);
    byint(u, [&](auto w) { byindextype(t, [&](auto r) { int32table<decltype(w), decltype(r)>(D, n, io); }); });
    slotrelease(&reg(REG_WORK).pocket);
    return 1;
}

int floatintdense(int32_t min, int32_t max) {
    Pair p;
    if (!pairof(&p)) return 0;
    uint32_t it = p.floatleft ? ptype(arg(REG_RIGHT)) : ptype(arg(REG_LEFT));
    allocboth(p.t, p.t, UW(int64_t(max) - min + 1));
    byint(it, [&](auto i) {
        byindextype(p.t, [&](auto r) {
            using I = decltype(i);
            using R = decltype(r);
            if (p.floatleft) densetol<true, I, R>(p.D, p.n, p.io, min, max, p.ct);
            else densetol<false, I, R>(p.D, p.n, p.io, min, max, p.ct);
        });
    });
    slotrelease(&reg(REG_WORK).pocket);
    return 1;
}

int floatintsparse(int32_t min, int32_t max) {
    Pair p;
    if (!pairof(&p) || UW(p.io) + p.D > 2147483647) return 0;
    UW slots = UW(1) << (bitlength((p.D - 1) | 64) + 1);
    // Slots of one int32 position, or of a position and its key.
    allocboth(p.t, ET_INT32, p.floatleft ? 2 * slots : slots);
    uint32_t mask = uint32_t(slots - 1);
    byindextype(p.t, [&](auto r) {
        if (p.floatleft) sparsetol<true, decltype(r)>(p.D, p.n, p.io, min, max, p.ct, mask);
        else sparsetol<false, decltype(r)>(p.D, p.n, p.io, min, max, p.ct, mask);
    });
    slotrelease(&reg(REG_WORK).pocket);
    return 1;
}
