// The type-pair kernels of complex sides: a complex table or a complex
// lookup argument, the other side real.  The table holds the first index of
// each exactly distinct item; under a tolerance the keys are masked so that
// a tolerantly equal value reaches its item through one of at most four key
// pairs (the part of smaller magnitude keeps only the leading bytes that do
// not change within the radius of the larger one).
#include "search/cmpxkern.h"

#include <bit>
#include <cmath>

#include "memory/memory.h"
#include "numeric/z.h"
#include "search/fltkeys.h"
#include "search/hashtab.h"
#include "search/same.h"
#include "search/same_template.h"

namespace {

constexpr double RADIUS = 1.4143;   // past √2: the parts' share of a complex distance

// Item i of data of element type t as a complex number, each zero part +0.
Cmpx itemat(uint32_t t, const void* d, UW i) {
    Cmpx z{0, 0};
    switch (t) {
    case ET_BOOL: z.re = double(same::V<ET_BOOL>::at(d, i)); break;
    case ET_INT8: z.re = double(same::V<ET_INT8>::at(d, i)); break;
    case ET_INT16: z.re = double(same::V<ET_INT16>::at(d, i)); break;
    case ET_INT32: z.re = double(same::V<ET_INT32>::at(d, i)); break;
    case ET_FLOAT: z.re = same::V<ET_FLOAT>::at(d, i); break;
    default: z = static_cast<const Cmpx*>(d)[i]; break;
    }
    if (z.re == 0) z.re = 0;
    if (z.im == 0) z.im = 0;
    return z;
}

struct Keys {
    uint64_t M;   // the tolerance's key mask
    double t;
    bool exact;
};

// The key pair of a table item.
void itemkeys(const Keys& k, Cmpx z, uint64_t* kr, uint64_t* ki) {
    if (k.exact) {
        *kr = fltbits(z.re);
        *ki = fltbits(z.im);
        return;
    }
    bool realbig = std::fabs(z.re) >= std::fabs(z.im);
    double big = realbig ? z.re : z.im, small = realbig ? z.im : z.re;
    uint64_t kb = fltbits(big) & k.M;
    uint64_t ks = fltbits(small) & k.M & tolbytemask(small, k.t * RADIUS * std::fabs(big));
    *kr = realbig ? kb : ks;
    *ki = realbig ? ks : kb;
}

// The key pairs under which a lookup value may find its tolerantly equal
// table items: one, two or four.
int lookupkeys(const Keys& k, Cmpx y, bool real, uint64_t kr[4], uint64_t ki[4]) {
    if (k.exact) {
        kr[0] = fltbits(y.re);
        ki[0] = fltbits(y.im);
        return 1;
    }
    if (real) {
        kr[0] = fltbits(y.re * (1 - k.t)) & k.M;
        kr[1] = fltbits(y.re * (1 / (1 - k.t))) & k.M;
        ki[0] = ki[1] = 0;
        return kr[0] == kr[1] ? 1 : 2;
    }
    bool realbig = std::fabs(y.re) >= std::fabs(y.im);
    double d = k.t * RADIUS * (realbig ? std::fabs(y.re) : std::fabs(y.im));
    uint64_t mre = realbig ? k.M : k.M & tolbytemask(y.re, d);
    uint64_t mim = realbig ? k.M & tolbytemask(y.im, d) : k.M;
    uint64_t rp = fltbits(y.re + d) & mre, rm = fltbits(y.re - d) & mre;
    uint64_t ip = fltbits(y.im + d) & mim, im = fltbits(y.im - d) & mim;
    kr[0] = rp, ki[0] = ip;
    if (rp == rm && ip == im) return 1;
    if (rp == rm) {
        kr[1] = rp, ki[1] = im;
        return 2;
    }
    if (ip == im) {
        kr[1] = rm, ki[1] = im;
        return 2;
    }
    kr[1] = rp, ki[1] = im;
    kr[2] = rm, ki[2] = ip;
    kr[3] = rm, ki[3] = im;
    return 4;
}

bool matches(const Keys& k, Cmpx a, Cmpx b) {
    if (k.exact) return a.re == b.re && a.im == b.im;
    return cmpxeq(&a.re, &b.re, k.t);
}

// The table of the left register's items in the work register: a kept one
// when its stamp holds the tolerance in force, else a new one.
void table(const Keys& k, int build) {
    if (!build) {
        W* w = P(reg(REG_WORK).pocket);
        UW c = pshape(w)[0];
        const int64_t* d = static_cast<const int64_t*>(pdata(w));
        if (ptype(w) != ET_INT64 || c < 3 || (c - 2) % 2 == 0 || d[c - 1] != TAG_KERNEL ||
            std::bit_cast<double>(d[c - 2]) != k.t)
            build = 1;
    }
    if (!build) return;
    UW n = srch.tablecount, size = tablesize(n);
    int64_t* slot = hashtable_new(size + 2);
    slot[size] = int64_t(fltbits(k.t));
    slot[size + 1] = TAG_KERNEL;
    uint32_t tt = srch.tabletype;
    const void* d = pdata(P(reg(REG_LEFT).pocket));
    for (UW i = 0; i < n; i++) {
        Cmpx z = itemat(tt, d, i);
        uint64_t kr, ki;
        itemkeys(k, z, &kr, &ki);
        for (UW h = cmpxslot(kr, ki, size);; h = h + 1 == size ? 0 : h + 1) {
            if (slot[h] < 0) {
                slot[h] = int64_t(i);
                break;
            }
            Cmpx e = itemat(tt, d, UW(slot[h]));
            if (e.re == z.re && e.im == z.im) break;
        }
    }
}

template <class S>
void probes(S s, const Keys& k, bool first) {
    W* w = P(reg(REG_WORK).pocket);
    const int64_t* slot = static_cast<const int64_t*>(pdata(w));
    UW size = pshape(w)[0] - 2;
    uint32_t tt = srch.tabletype, lt = srch.lookuptype;
    bool real = lt != ET_CMPX;
    s.refresh();
    const void* td = pdata(P(reg(REG_LEFT).pocket));
    const void* ld = pdata(P(reg(REG_RIGHT).pocket));
    // Boolean lookups: the answer for 0 and for 1, once found.
    UW memo[2] = {~UW(0) - 1, ~UW(0) - 1};
    const UW NONE = ~UW(0);
    for (UW j = 0, m = srch.lookupcount; j < m; j++) {
        Cmpx y = itemat(lt, ld, j);
        int b = lt == ET_BOOL ? int(y.re) : -1;
        UW best = NONE;
        if (b >= 0 && memo[b] != NONE - 1) {
            best = memo[b];
        } else {
            uint64_t kr[4], ki[4];
            int nk = lookupkeys(k, y, real, kr, ki);
            for (int q = 0; q < nk && !(best != NONE && first); q++)
                for (UW h = cmpxslot(kr[q], ki[q], size); slot[h] >= 0; h = h + 1 == size ? 0 : h + 1) {
                    UW p = UW(slot[h]);
                    if (p < best && matches(k, itemat(tt, td, p), y)) {
                        best = p;
                        if (first) break;
                    }
                }
            if (b >= 0) memo[b] = best;
        }
        if (best != NONE) s.hit(j, best);
        else s.miss(j);
    }
}

// Unique of a complex vector: the table holds only the items kept so far, so
// that an item is dropped only for one that was kept (a tolerant chain of
// items each near the next keeps every item that is not near a kept one).
template <class S>
void selfprobes(S s, const Keys& k) {
    UW n = srch.lookupcount, size = tablesize(n);
    hashtable_new(size);
    int64_t* slot = static_cast<int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    s.refresh();
    const void* d = pdata(P(reg(REG_RIGHT).pocket));
    for (UW j = 0; j < n; j++) {
        Cmpx y = itemat(ET_CMPX, d, j);
        uint64_t kr[4], ki[4];
        int nk = lookupkeys(k, y, false, kr, ki);
        UW found = ~UW(0);
        for (int q = 0; q < nk && found == ~UW(0); q++)
            for (UW h = cmpxslot(kr[q], ki[q], size); slot[h] >= 0; h = h + 1 == size ? 0 : h + 1)
                if (matches(k, itemat(ET_CMPX, d, UW(slot[h])), y)) {
                    found = UW(slot[h]);
                    break;
                }
        if (found != ~UW(0)) {
            s.hit(j, found);
            continue;
        }
        uint64_t r, i;
        itemkeys(k, y, &r, &i);
        UW h = cmpxslot(r, i, size);
        while (slot[h] >= 0) h = h + 1 == size ? 0 : h + 1;
        slot[h] = int64_t(j);
        s.miss(j);
    }
}

}  // namespace

int cmpxkernel(const SearchRun& r, int build) {
    uint32_t tt = srch.tabletype, lt = srch.lookuptype;
    auto real = [](uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_FLOAT; };
    if (r.kind == SK_UNIQUE) {
        if (lt != ET_CMPX) return 0;
        Keys k{tolmask(srch.tol), srch.tol, srch.tol == 0};
        same::withsink(r, [&](auto s) { selfprobes(s, k); });
        return 1;
    }
    if (r.kind > SK_WITHOUT || (tt != ET_CMPX && lt != ET_CMPX)) return 0;
    if (!(tt == ET_CMPX || real(tt)) || !(lt == ET_CMPX || lt == ET_BOOL || real(lt))) return 0;
    Keys k{tolmask(srch.tol), srch.tol, srch.tol == 0};
    table(k, build);
    // Index-of wants the smallest matching position; the others any match.
    bool first = r.kind != SK_INDEXOF;
    same::withsink(r, [&](auto s) { probes(s, k, first); });
    return 1;
}
