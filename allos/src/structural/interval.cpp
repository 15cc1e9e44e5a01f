// Interval index (dyadic ⍸) on sorted integer vectors, and I-beam 5200, the
// counting step of its general definitions.
#include <cstring>

#include "exec/deferred.h"
#include "kernels/firsthit.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "structural/cat.h"
#include "structural/iota.h"
#include "structural/match.h"
#include "sysfns/quadvar.h"

namespace {

[[noreturn]] void err(uint32_t en, int line) { aplerror(en, 0, 0, "mixed", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

bool isint(uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

// Element i of integer data of type t.
int64_t intat(const void* d, uint32_t t, UW i) {
    switch (t) {
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    default: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    }
}

}  // namespace

// The first-hit kernel looks at the pairs that whole words of the second
// operand hold (it reads exactly that many elements of each side); the last
// few pairs are compared here.
bool intervalsorted(const void* d, uint32_t t, UW n) {
    if (n < 2) return true;
    UW size = typeinfo[t].bytes, pairs = n - 1;
    UW whole = pairs / (8 / size) * (8 / size);
    double saved = tolinuse;
    tolinuse = 0;
    const uint8_t* b = static_cast<const uint8_t*>(d);
    UW hit = whole ? firsthitslots[firsthitslot(REL_GT, t, t)](b, b + size, whole) : whole;
    tolinuse = saved;
    if (hit < whole) return false;
    for (UW i = whole; i < pairs; i++) {
        if (t == ET_FLOAT) {
            double x, y;
            std::memcpy(&x, b + 8 * i, 8);
            std::memcpy(&y, b + 8 * i + 8, 8);
            if (x > y) return false;
        } else if (intat(d, t, i) > intat(d, t, i + 1)) {
            return false;
        }
    }
    return true;
}

namespace {

// The range of n integers of type t: a 1-byte side counts as its whole range.
void range(W* p, int64_t* lo, int64_t* hi) {
    uint32_t t = ptype(p);
    UW n = pocketcount(p);
    if (t == ET_INT8 || n == 0) {
        *lo = -128;
        *hi = 127;
        return;
    }
    if (t == ET_INT16) {
        int16_t a, b;
        rangescan(t, n, pdata(p), &a, &b);
        *lo = a, *hi = b;
    } else {
        int32_t a, b;
        rangescan(t, n, pdata(p), &a, &b);
        *lo = a, *hi = b;
    }
}

// Count each element of ⍺ at its value less lo, then sum up from base.
template <class A, class Z>
void counttable(Z* table, UW size, const A* a, UW n, int64_t lo, int64_t hi, Z base) {
    for (UW i = 0; i < n; i++)
        if (a[i] >= lo && a[i] <= hi) table[a[i] - lo]++;
    Z run = base;
    for (UW v = 0; v <= size; v++) table[v] = run += table[v];
}

// Each element of ⍵ looked up in the table; clamping sends values outside
// [lo, hi] to below or past every element of ⍺.
template <class V, class Z>
void lookup(Z* out, const V* w, UW n, const Z* table, int64_t lo, int64_t hi, Z below, Z above) {
    for (UW i = 0; i < n; i++) {
        int64_t x = w[i];
        out[i] = x < lo ? below : x > hi ? above : table[x - lo];
    }
}

template <class Z, class A>
void tablefor(void* table, UW size, W* a, int64_t lo, int64_t hi, Z base) {
    counttable(static_cast<Z*>(table), size, static_cast<const A*>(pdata(a)), pocketcount(a), lo, hi, base);
}

template <class Z, class V>
void lookupfor(W* z, W* w, const void* table, int64_t lo, int64_t hi, Z below, Z above) {
    lookup(static_cast<Z*>(pdata(z)), static_cast<const V*>(pdata(w)), pocketcount(w), static_cast<const Z*>(table),
           lo, hi, below, above);
}

template <class Z>
void smallpath(W* table, UW size, int64_t lo, int64_t hi, Z base, Z above) {
    W* a = P(left());
    switch (ptype(a)) {
    case ET_INT8: tablefor<Z, int8_t>(pdata(table), size, a, lo, hi, base); break;
    case ET_INT16: tablefor<Z, int16_t>(pdata(table), size, a, lo, hi, base); break;
    default: tablefor<Z, int32_t>(pdata(table), size, a, lo, hi, base); break;
    }
    W* w = P(right());
    W* z = P(reg(REG_RESULT).pocket);
    switch (ptype(w)) {
    case ET_INT8: lookupfor<Z, int8_t>(z, w, pdata(table), lo, hi, base, above); break;
    case ET_INT16: lookupfor<Z, int16_t>(z, w, pdata(table), lo, hi, base, above); break;
    default: lookupfor<Z, int32_t>(z, w, pdata(table), lo, hi, base, above); break;
    }
}

uint32_t widthof(int64_t m) { return m <= 127 ? ET_INT8 : m <= 32767 ? ET_INT16 : ET_INT32; }

}  // namespace

uint8_t intervalsmall() {
    W* a = P(left());
    W* w = P(right());
    uint32_t ta = ptype(a), tw = ptype(w);
    if (!isint(ta) || (!isint(tw) && tw != ET_BOOL && tw != ET_INT64)) return 0;
    if (pocketcount(w) == 0) {
        reg(REG_RESULT).pocket = right();
        right() = 0;
        return 1;
    }
    if (!isint(tw)) return 0;
    int64_t alo, ahi, wlo, whi;
    range(a, &alo, &ahi);
    range(w, &wlo, &whi);
    int64_t lo = alo < wlo ? alo : wlo, hi = ahi > whi ? ahi : whi;
    if (hi - lo > 255 && UW(hi - lo) >= 2 * pocketcount(w)) {
        // Clamping: the table covers ⍺'s range only.
        lo = alo, hi = ahi;
        if (hi - lo > 255 && UW(hi - lo) >= 2 * pocketcount(a)) return 0;
    }
    UW size = UW(hi - lo);
    int io = sysvarint(SV_QIO, 1);
    int64_t m = int64_t(pocketcount(a)) + io - 1;
    uint32_t zt = widthof(m);
    W* table = getarray(zt, 1, size + 1);
    std::memset(pdata(table), 0, (size + 1) * typeinfo[zt].bytes);
    ProtectedLocal keep;
    protpush(&keep, A(table));
    W* z = getarray(zt, prank(P(right())), pocketcount(P(right())));
    std::memcpy(pshape(z), pshape(P(right())), prank(z) * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    table = P(keep.pocket);
    switch (zt) {
    case ET_INT8: smallpath<int8_t>(table, size, lo, hi, int8_t(io - 1), int8_t(m)); break;
    case ET_INT16: smallpath<int16_t>(table, size, lo, hi, int16_t(io - 1), int16_t(m)); break;
    default: smallpath<int32_t>(table, size, lo, hi, int32_t(io - 1), int32_t(m)); break;
    }
    protdrop(&keep);
    return 1;
}

namespace {

// ⍺ in non-decreasing order of code points (1-, 2- or 4-byte characters).
template <class C>
bool charsascending(const void* d, UW n) {
    const C* c = static_cast<const C*>(d);
    for (UW i = 1; i < n; i++)
        if (c[i - 1] > c[i]) return false;
    return true;
}

bool charsorted(W* a) {
    UW n = pocketcount(a);
    switch (typeinfo[ptype(a)].bytes) {
    case 1: return charsascending<uint8_t>(pdata(a), n);
    case 2: return charsascending<uint16_t>(pdata(a), n);
    default: return charsascending<uint32_t>(pdata(a), n);
    }
}

}  // namespace

void intervalindex() {
    nsasitem(&left());
    nsasitem(&right());
    W l = left(), r = right();
    if (!isref(l) || !isarray(P(l)) || !isref(r) || !isarray(P(r))) err(ERR_DOMAIN, 3310);
    W* a = P(l);
    W* w = P(r);
    uint32_t ra = prank(a), rw = prank(w);
    if (ra == 0 || rw + 1 < ra) err(ERR_RANK, 3314);
    bool presorted = false;
    if (ra == 1) {
        uint32_t ta = ptype(a), tw = ptype(w);
        UW n = pocketcount(a);
        auto plainnumber = [](uint32_t t) { return (typeinfo[t].flags & TF_NUMERIC) && t != ET_CMPX; };
        if (n == 0) run_apldefn(0, "{(⎕IO-1)⊣¨⍵}");
        if (n == 1 && rw == 1 && pkind(w) == PK_SIMPLE && plainnumber(ta) && plainnumber(tw))
            run_apldefn(0, "{⎕CT←0⋄(⎕IO-1)+⍺≤⍵}");
        if (isint(ta) || ta == ET_FLOAT) {
            if (!intervalsorted(pdata(a), ta, n)) err(ERR_DOMAIN, 3320);
            if (intervalsmall()) return;
            presorted = true;
        } else if (typeinfo[ta].flags & TF_CHAR) {
            if (!charsorted(a)) err(ERR_DOMAIN, 3324);
            presorted = true;
        }
    }
    // The general definitions, by (presorted, ⎕IO, ⍵ of higher rank than ⍺);
    // the runs of blanks keep the texts aligned.
    bool cells = prank(P(right())) > ra;
    if (presorted)
        run_apldefn(0, cells ? "{(r↓⍴⍵)⍴⍺(5200⌶)⍋⍺⍪,[r↓⍳⍴⍴⍵]⍵⊣r←1-⍴⍴⍺}"
                             : "{(r↓⍴⍵)⍴⍺(5200⌶)⍋⍺⍪         ⍵⊣r←1-⍴⍴⍺}");
    if (sysvarint(SV_QIO, 1) == 0)
        run_apldefn(0, cells ? "{(r↓⍴⍵)⍴⍺(5200⌶)i ⊣ ⎕signal 11↓⍨(⍳≢⍺)≡i/⍨b←(≢⍺)>i←⍋⍺⍪,[r↓⍳⍴⍴⍵]⍵⊣r←1-⍴⍴⍺ ⊣ ⎕ct←0}"
                             : "{(r↓⍴⍵)⍴⍺(5200⌶)i ⊣ ⎕signal 11↓⍨(⍳≢⍺)≡i/⍨b←(≢⍺)>i←⍋⍺⍪         ⍵⊣r←1-⍴⍴⍺ ⊣ ⎕ct←0}");
    run_apldefn(0, cells ? "{(r↓⍴⍵)⍴⍺(5200⌶)i ⊣ ⎕signal 11↓⍨(⍳≢⍺)≡i/⍨b←(≢⍺)≥i←⍋⍺⍪,[r↓⍳⍴⍴⍵]⍵⊣r←1-⍴⍴⍺ ⊣ ⎕ct←0}"
                         : "{(r↓⍴⍵)⍴⍺(5200⌶)i ⊣ ⎕signal 11↓⍨(⍳≢⍺)≡i/⍨b←(≢⍺)≥i←⍋⍺⍪         ⍵⊣r←1-⍴⍴⍺ ⊣ ⎕ct←0}");
}

void ibeam5200() {
    W l = left(), g = right();
    if (!isref(l) || !isarray(P(l)) || !isref(g) || !isarray(P(g))) err(ERR_DOMAIN, 3330);
    W* a = P(l);
    W* gp = P(g);
    UW n = prank(a) ? pshape(a)[0] : 1;
    uint32_t tg = ptype(gp);
    if (prank(gp) != 1 || !(isint(tg) || tg == ET_BOOL)) err(ERR_DOMAIN, 3334);
    UW len = pshape(gp)[0];
    if (len < n) err(ERR_DOMAIN, 3336);
    int io = sysvarint(SV_QIO, 1);
    // g must be a permutation of ⍳len: every index in range, none twice.
    W* seen = getarray(ET_BOOL, 1, len);
    std::memset(pdata(seen), 0, (len + 7) / 8);
    gp = P(right());
    uint8_t* bits = static_cast<uint8_t*>(pdata(seen));
    const void* gd = pdata(gp);
    bool ok = true;
    for (UW i = 0; i < len && ok; i++) {
        int64_t t = intat(gd, tg, i) - io;
        ok = t >= 0 && UW(t) < len && !(bits[t / 8] & (0x80 >> (t % 8)));
        if (ok) bits[t / 8] |= uint8_t(0x80 >> (t % 8));
    }
    freespace(seen);
    if (!ok) err(ERR_DOMAIN, 3349);
    uint32_t zt = widthof(int64_t(n) - (io == 0));
    W* z = getarray(zt, 1, len - n);
    reg(REG_RESULT).pocket = A(z);
    gp = P(right());
    gd = pdata(gp);
    void* zd = pdata(z);
    int64_t counter = io - 1;
    for (UW i = 0; i < len; i++) {
        int64_t t = intat(gd, tg, i);
        if (t < int64_t(n) + io) {
            counter++;
            continue;
        }
        UW at = UW(t - int64_t(n) - io);
        switch (zt) {
        case ET_INT8: static_cast<int8_t*>(zd)[at] = int8_t(counter); break;
        case ET_INT16: static_cast<int16_t*>(zd)[at] = int16_t(counter); break;
        default: static_cast<int32_t*>(zd)[at] = int32_t(counter); break;
        }
    }
}
