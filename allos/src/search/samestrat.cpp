// The strategies of the search driver: value-range table, hash table of
// positions, the tolerant type-pair kernels, short-list scans and the
// all-pairs search.  Integer, character and float64 arguments are searched
// by typed loops over their own element types; nested, complex and decimal
// ones through the item equality and item hash below.
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "kernels/firsthit.h"
#include "memory/memory.h"
#include "numeric/decconv.h"
#include "numeric/z.h"
#include "search/cmpxkern.h"
#include "search/fltkeys.h"
#include "search/hashtab.h"
#include "search/same.h"
#include "search/same_template.h"
#include "search/samestrat.h"
#include "state/util.h"
#include "structural/match.h"

using namespace same;

namespace {

template <uint32_t T> using Tag = std::integral_constant<uint32_t, T>;

// Families whose items can be equal: numbers (float64 included) and characters.
constexpr int family(uint32_t t) { return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32 ? 2 : 1; }

// f(Tag<T>) for an element type with a typed loop; false for the others.
template <class F>
bool onetype(uint32_t t, F&& f) {
    switch (t) {
    case ET_BOOL: f(Tag<ET_BOOL>{}); return true;
    case ET_INT8: f(Tag<ET_INT8>{}); return true;
    case ET_INT16: f(Tag<ET_INT16>{}); return true;
    case ET_INT32: f(Tag<ET_INT32>{}); return true;
    case ET_INT64: f(Tag<ET_INT64>{}); return true;
    case ET_FLOAT: f(Tag<ET_FLOAT>{}); return true;
    case ET_CHAR8: f(Tag<ET_CHAR8>{}); return true;
    case ET_WCHAR8: f(Tag<ET_WCHAR8>{}); return true;
    case ET_WCHAR16: f(Tag<ET_WCHAR16>{}); return true;
    case ET_WCHAR32: f(Tag<ET_WCHAR32>{}); return true;
    default: return false;
    }
}

// f(Tag<TT>, Tag<LT>) for a pair of typed element types of one family.
template <class F>
bool typedpair(uint32_t tt, uint32_t lt, F&& f) {
    if (family(tt) != family(lt)) return false;
    bool ran = false;
    onetype(tt, [&](auto a) {
        onetype(lt, [&](auto b) {
            if constexpr (family(std::decay_t<decltype(a)>::value) == family(std::decay_t<decltype(b)>::value)) {
                f(a, b);
                ran = true;
            }
        });
    });
    return ran;
}

int64_t* worktable() { return static_cast<int64_t*>(pdata(P(reg(REG_WORK).pocket))); }
UW workcount() { return pshape(P(reg(REG_WORK).pocket))[0]; }

int bitlength(UW v) { return v ? 64 - __builtin_clzll(v) : 0; }

// Tables of positions hold int32 slots while every position and the empty
// marker fit in them, int64 beyond: half the memory, and half the cache
// misses of the random reads.  An empty slot holds emptypos, above every
// position, so a slot read as a position answers "absent" by being too
// large, however many items a hashed array's table grows to hold.  A kept
// table carries its own slot type.
template <class Pos>
Pos* slots() { return static_cast<Pos*>(pdata(P(reg(REG_WORK).pocket))); }

// The count of positions a table of the run holds.
UW positions(const SearchRun& r) { return r.kind == SK_UNIQUE ? srch.lookupcount : srch.tablecount; }

template <class F>
void bypos(bool reuse, UW n, F&& f) {
    bool wide = reuse ? ptype(P(reg(REG_WORK).pocket)) == ET_INT64 : n >= UW(INT32_MAX);
    if (wide) f(int64_t{});
    else f(int32_t{});
}

// ---- value-range table ---------------------------------------------------------------------

// Items scanned for their extremes between two tests of the range, so that
// a range too wide stops the scan early while the scan itself stays vectorised.
constexpr UW RANGEBLOCK = 4096;

// Minimum and size of the direct table for n items of type T: fixed for
// booleans and bytes, scanned otherwise; false when the values span 2n or more.
template <uint32_t T>
bool valuerange(const void* d, UW n, int64_t* lo, UW* range) {
    UW bound = 2 * n;
    if constexpr (T == ET_BOOL) {
        *lo = 0, *range = 2;
        return true;
    } else if constexpr (T == ET_CHAR8 || T == ET_WCHAR8) {
        *lo = 0, *range = 256;
        return true;
    } else if constexpr (T == ET_INT8) {
        *lo = -128, *range = 256;
        return true;
    } else if constexpr (T == ET_FLOAT) {
        return false;
    } else {
        if constexpr (T == ET_INT16 || T == ET_WCHAR16) {
            if (bound > 65535) {
                *lo = T == ET_INT16 ? -32768 : 0, *range = 65536;
                return true;
            }
        }
        if (n == 0) return false;
        int64_t mn = V<T>::at(d, 0), mx = mn;
        if constexpr (T == ET_INT64) {
            for (UW i = 1; i < n; i++) {
                int64_t v = V<T>::at(d, i);
                mn = v < mn ? v : mn;
                mx = v > mx ? v : mx;
                if (i % 100 == 0 && UW(mx) - UW(mn) >= bound) return false;
            }
        } else {
            using E = std::conditional_t<T == ET_INT16, int16_t, std::conditional_t<T == ET_WCHAR16, uint16_t,
                      std::conditional_t<T == ET_INT32, int32_t, uint32_t>>>;
            for (UW i = 0; i < n; i += RANGEBLOCK) {
                E a, b;
                rangescan(T, n - i < RANGEBLOCK ? n - i : RANGEBLOCK, static_cast<const E*>(d) + i, &a, &b);
                mn = a < mn ? a : mn;
                mx = b > mx ? b : mx;
                if (UW(mx) - UW(mn) >= bound) return false;
            }
        }
        if (UW(mx) - UW(mn) >= bound) return false;
        if (mn < INT32_MIN || mn > INT32_MAX) return false;
        *lo = mn, *range = UW(mx) - UW(mn) + 1;
        return true;
    }
}

// The table's offset of lookup item j, or range (the slot past the last
// value, which stays empty) when no table value can equal it: a float is
// rounded first and then tested against the range.
template <uint32_t LT>
UW rangeoffset(const void* d, UW j, int64_t lo, UW range) {
    if constexpr (LT == ET_FLOAT) {
        double x = V<ET_FLOAT>::at(d, j), r = std::nearbyint(x);
        if (!(r >= double(lo) && r < double(lo) + double(range))) return range;
        if (!toleq(r, x, srch.tol)) return range;
        return UW(int64_t(r) - lo);
    } else {
        UW off = UW(V<LT>::at(d, j)) - UW(lo);
        return off < range ? off : range;
    }
}

// The table: item 0 the minimum, then one slot per value of the range and
// one slot past it that stays empty.
template <uint32_t TT, uint32_t LT, class Pos, class S>
int rangetyped(S s, const SearchRun& r) {
    if constexpr (TT == ET_FLOAT) {
        return 0;
    } else {
        bool self = r.kind == SK_UNIQUE;
        UW n = self ? srch.lookupcount : srch.tablecount;
        const Pos E = emptypos<Pos>();
        int64_t lo;
        UW range;
        if (r.reuse) {
            lo = slots<Pos>()[0];
            range = workcount() - 2;
        } else {
            if (!valuerange<TT>(argdata(self ? REG_RIGHT : REG_LEFT), n, &lo, &range)) return 0;
            Pos* t = worktable_new<Pos>(range + 2, E) + 1;
            t[-1] = Pos(lo);
            if (!self) {
                const void* d = argdata(REG_LEFT);
                // Backwards, so that the first position of each value stays.
                for (UW i = n; i-- > 0;) t[UW(V<TT>::at(d, i)) - UW(lo)] = Pos(i);
            }
        }
        Pos* t = slots<Pos>() + 1;
        s.refresh();
        const void* d = argdata(REG_RIGHT);
        if (self) {
            for (UW j = 0, m = srch.lookupcount; j < m; j++) {
                Pos* p = t + rangeoffset<LT>(d, j, lo, range);
                if (*p != E) {
                    s.hit(j, UW(*p));
                } else {
                    *p = Pos(j);
                    s.miss(j);
                }
            }
        } else {
            for (UW j = 0, m = srch.lookupcount; j < m; j++) s.put(j, UW(t[rangeoffset<LT>(d, j, lo, range)]), n);
        }
        return 1;
    }
}

// ---- hash table of positions --------------------------------------------------------------

// Slots for c items: a power of two above 2c + 3, all empty, then the tag.
template <class Pos>
void newpositions(UW c, Pos tag) {
    int k = bitlength(2 * c + 3);
    if (k >= 60) searchabandon();
    UW n = UW(1) << k;
    worktable_new<Pos>(n + 1, emptypos<Pos>())[n] = tag;
}

// The slot of the first item equal to x (or the empty slot where it belongs),
// probing slot after slot from its hash: the next probe is most often in the
// cache line already read, and the table is never more than about half full.
template <class Pos, class Eq>
Pos* probe(Pos* t, UW mask, uint64_t h, Pos empty, Eq eq) {
    for (UW i = h & mask;; i = (i + 1) & mask) {
        if (t[i] == empty || eq(t[i])) return t + i;
    }
}

template <uint32_t TT, uint32_t LT, class Pos, class S>
int hashtyped(S s, const SearchRun& r) {
    bool self = r.kind == SK_UNIQUE;
    UW n = self ? srch.lookupcount : srch.tablecount;
    const Pos E = emptypos<Pos>();
    if (r.reuse) {
        if (slots<Pos>()[workcount() - 1] != TAG_HASHTYPED) return 0;
    } else {
        newpositions<Pos>(n, TAG_HASHTYPED);
        if (!self) {
            Pos* t = slots<Pos>();
            UW mask = workcount() - 2;
            const void* d = argdata(REG_LEFT);
            for (UW i = 0; i < n; i++) {
                auto x = V<TT>::at(d, i);
                Pos* p = probe(t, mask, hashval(x), E, [&](Pos q) { return samevalue(V<TT>::at(d, UW(q)), x); });
                if (*p == E) *p = Pos(i);
            }
        }
    }
    Pos* t = slots<Pos>();
    UW mask = workcount() - 2;
    s.refresh();
    const void* td = argdata(self ? REG_RIGHT : REG_LEFT);
    const void* d = argdata(REG_RIGHT);
    for (UW j = 0, m = srch.lookupcount; j < m; j++) {
        auto x = V<LT>::at(d, j);
        Pos* p = probe(t, mask, hashval(x), E, [&](Pos q) { return samevalue(V<TT>::at(td, UW(q)), x); });
        if (!self) {
            s.put(j, UW(*p), n);
        } else if (*p != E) {
            s.hit(j, UW(*p));
        } else {
            *p = Pos(j);
            s.miss(j);
        }
    }
    return 1;
}

// ---- items of the common type: nested, complex and decimal --------------------------------

struct Item {
    W p;             // nested
    double c[2];     // complex (float64 and integers with imaginary part 0)
    BID_UINT128 d;   // decimal
};

Item itemof(int k, UW i) {
    W* a = P(reg(k).pocket);
    const void* d = pdata(a);
    uint32_t t = ptype(a);
    Item x{};
    if (srch.commontype == ET_NESTED) {
        x.p = static_cast<const W*>(d)[i];
        return x;
    }
    bool dec = srch.commontype == ET_DECF_BID || srch.commontype == ET_DECF_DPD;
    switch (t) {
    case ET_CMPX: std::memcpy(x.c, static_cast<const double*>(d) + 2 * i, 16); break;
    case ET_FLOAT: x.c[0] = V<ET_FLOAT>::at(d, i); break;
    case ET_DECF_BID:
    case ET_DECF_DPD:
        std::memcpy(&x.d, static_cast<const uint8_t*>(d) + 16 * i, 16);
        x.c[0] = bid128_to_binary64(x.d, BID_ROUNDING_TO_NEAREST, decstatus());
        return x;
    default:
        onetype(t, [&](auto T) {
            if constexpr (family(std::decay_t<decltype(T)>::value) == 1) x.c[0] = double(V<std::decay_t<decltype(T)>::value>::at(d, i));
        });
        if (dec && t != ET_FLOAT) x.d = bid128_from_int64(int64_t(x.c[0]));
        return x;
    }
    if (dec) x.d = dbltodec(x.c[0]);
    return x;
}

// Hash of one simple array or nested item by value; false for what cannot
// be hashed exactly (a non-whole float under a tolerance, anything not an
// array, or an item nested too deeply to walk here).
bool hasharray(W v, uint64_t* h, int depth) {
    if (!isref(v) || !isarray(P(v)) || depth > 32) return false;
    W* a = P(v);
    uint32_t t = ptype(a);
    uint64_t acc = mix(*h + prank(a));
    for (uint32_t k = 0; k < prank(a); k++) acc = mix(acc + pshape(a)[k]);
    UW n = pocketcount(a);
    const void* d = pdata(a);
    bool ok = true;
    for (UW i = 0; i < n && ok; i++) {
        uint64_t e = 0;
        switch (t) {
        case ET_NESTED: ok = hasharray(static_cast<const W*>(d)[i], &e, depth + 1); break;
        case ET_FLOAT: {
            double x = V<ET_FLOAT>::at(d, i);
            ok = srch.exact || std::nearbyint(x) == x;
            e = hashdbl(x);
            break;
        }
        case ET_CMPX: {
            const double* z = static_cast<const double*>(d) + 2 * i;
            ok = srch.exact || (z[1] == 0 && std::nearbyint(z[0]) == z[0]);
            e = hashdbl(z[0]) + (z[1] == 0 ? 0 : hashdbl(z[1]) * 3);
            break;
        }
        case ET_DECF_BID:
        case ET_DECF_DPD: {
            BID_UINT128 x;
            std::memcpy(&x, static_cast<const uint8_t*>(d) + 16 * i, 16);
            double y = bid128_to_binary64(x, BID_ROUNDING_TO_NEAREST, decstatus());
            ok = srch.exact || std::nearbyint(y) == y;
            e = hashdbl(y);
            break;
        }
        default:
            ok = onetype(t, [&](auto T) {
                constexpr uint32_t U = std::decay_t<decltype(T)>::value;
                if constexpr (U != ET_FLOAT) e = hashint(V<U>::at(d, i)) + (family(U) == 2 ? 0x9E37 : 0);
            });
        }
        acc = mix(acc ^ e);
    }
    *h = acc;
    return ok;
}

// Hash of item i of the array in register k, or false as above.
bool itemhash(int k, UW i, uint64_t* h) {
    Item x = itemof(k, i);
    switch (srch.commontype) {
    case ET_NESTED: *h = 0; return hasharray(x.p, h, 0);
    case ET_CMPX:
        *h = hashdbl(x.c[0]) + (x.c[1] == 0 ? 0 : hashdbl(x.c[1]) * 3);
        return srch.exact;
    default:   // decimal: equal decimals convert to equal doubles
        *h = hashdbl(x.c[0]);
        return srch.exact;
    }
}

// Item i of register ka equal to item j of register kb, under the tolerance in force.
bool itemeq(int ka, UW i, int kb, UW j) {
    Item a = itemof(ka, i), b = itemof(kb, j);
    switch (srch.commontype) {
    case ET_NESTED: return arrmatch(a.p, b.p);
    case ET_CMPX:
        if (srch.exact) return a.c[0] == b.c[0] && a.c[1] == b.c[1];
        return cmpxeq(a.c, b.c, srch.tol);
    default:
        if (srch.exact) return bid128_quiet_equal(a.d, b.d, decstatus());
        return dec_teq(a.d, b.d, srch.dectol);
    }
}

// One lookup item against the table items in order (the kept ones only, for
// unique); true when it was found.
template <class S>
bool scanitem(S& s, int tk, UW j, UW n, bool self) {
    for (UW i = 0; i < n; i++) {
        UW p = self ? UW(worktable()[i]) : i;
        if (itemeq(tk, p, REG_RIGHT, j)) {
            s.refresh();
            s.hit(j, p);
            return true;
        }
    }
    s.refresh();
    s.miss(j);
    return false;
}

template <class Pos, class S>
int hashitems(S s, const SearchRun& r) {
    bool self = r.kind == SK_UNIQUE;
    int tk = self ? REG_RIGHT : REG_LEFT;
    UW n = self ? srch.lookupcount : srch.tablecount;
    const Pos E = emptypos<Pos>();
    if (r.reuse) {
        if (slots<Pos>()[workcount() - 1] != TAG_HASHITEMS) return 0;
    } else {
        newpositions<Pos>(n, TAG_HASHITEMS);
        for (UW i = 0; !self && i < n; i++) {
            uint64_t h;
            if (!itemhash(tk, i, &h)) {
                srch.tolerant = 1;   // the kernels, or the all-pairs search, take it
                searchabandon();
            }
            // itemeq may move the heap: the table is read afresh at each step.
            UW mask = workcount() - 2;
            for (UW q = h & mask;; q = (q + 1) & mask) {
                Pos e = slots<Pos>()[q];
                if (e == E) {
                    slots<Pos>()[q] = Pos(i);
                    break;
                }
                if (itemeq(tk, UW(e), tk, i)) break;
            }
        }
    }
    for (UW j = 0, m = srch.lookupcount; j < m; j++) {
        uint64_t h;
        if (!itemhash(REG_RIGHT, j, &h)) {
            if (self) searchabandon();
            scanitem(s, tk, j, srch.tablecount, false);
            continue;
        }
        UW mask = workcount() - 2;
        bool found = false;
        UW q = h & mask;
        for (;; q = (q + 1) & mask) {
            Pos e = slots<Pos>()[q];
            if (e == E) break;
            if (itemeq(tk, UW(e), REG_RIGHT, j)) {
                s.refresh();
                s.hit(j, UW(e));
                found = true;
                break;
            }
        }
        if (!found) {
            if (self) slots<Pos>()[q] = Pos(j);
            s.refresh();
            s.miss(j);
        }
    }
    return 1;
}

// ---- tolerant type-pair kernels of float64 sides ------------------------------------------

// The items of a float64 comparison: -0 made +0.
template <uint32_t T>
double realat(const void* d, UW i) {
    double x = double(V<T>::at(d, i));
    return x == 0 ? 0.0 : x;
}

template <uint32_t TT, uint32_t LT, class S>
int kerneltyped(S s, const SearchRun& r, int build) {
    double t = srch.tol;
    uint64_t M = tolmask(t);
    if (!build) {
        UW c = workcount();
        int64_t* k = worktable();
        if ((c - 2) % 2 == 0 || k[c - 1] != TAG_KERNEL || std::bit_cast<double>(k[c - 2]) != t) build = 1;
    }
    if (build) {
        UW n = srch.tablecount, size = tablesize(n);
        int64_t* k = hashtable_new(size + 2);
        k[size] = int64_t(fltbits(t));
        k[size + 1] = TAG_KERNEL;
        const void* d = argdata(REG_LEFT);
        for (UW i = 0; i < n; i++) {
            double x = realat<TT>(d, i);
            for (UW q = realslot(fltbits(x) & M, size);; q = q + 1 == size ? 0 : q + 1) {
                if (k[q] < 0) {
                    k[q] = int64_t(i);
                    break;
                }
                if (realat<TT>(d, UW(k[q])) == x) break;
            }
        }
    }
    int64_t* k = worktable();
    UW size = workcount() - 2;
    const double a = 1 - t, b = 1 / (1 - t);
    s.refresh();
    const void* td = argdata(REG_LEFT);
    const void* d = argdata(REG_RIGHT);
    for (UW j = 0, m = srch.lookupcount; j < m; j++) {
        double y = realat<LT>(d, j);
        uint64_t k1 = fltbits(y * a) & M, k2 = fltbits(y * b) & M;
        UW best = ~UW(0);
        for (uint64_t key : {k1, k2}) {
            for (UW q = realslot(key, size); k[q] >= 0; q = q + 1 == size ? 0 : q + 1) {
                UW p = UW(k[q]);
                if (p < best && toleq(realat<TT>(td, p), y, t)) best = p;
            }
            if (k1 == k2) break;
        }
        if (best != ~UW(0)) s.hit(j, best);
        else s.miss(j);
    }
    return 1;
}

// ---- typed scans ---------------------------------------------------------------------------------

template <uint32_t TT, uint32_t LT>
bool equalat(const void* td, UW i, const void* ld, UW j) {
    if constexpr (TT == ET_FLOAT || LT == ET_FLOAT) return toleq(double(V<TT>::at(td, i)), double(V<LT>::at(ld, j)), srch.tol);
    else return V<TT>::at(td, i) == V<LT>::at(ld, j);
}

// Every lookup item against the table items in order; for unique, against
// the items kept so far (a tolerant chain never drops an item for one that
// was itself dropped).
template <uint32_t TT, uint32_t LT, class S>
void lineartyped(S s, const SearchRun& r) {
    bool self = r.kind == SK_UNIQUE;
    if (self) hashtable_new(srch.lookupcount);
    s.refresh();
    const int64_t* kept = self ? worktable() : nullptr;
    UW nkept = 0;
    const void* td = argdata(self ? REG_RIGHT : REG_LEFT);
    const void* d = argdata(REG_RIGHT);
    UW n = srch.tablecount;
    for (UW j = 0, m = srch.lookupcount; j < m; j++) {
        UW i = 0, lim = self ? nkept : n;
        while (i < lim && !equalat<TT, LT>(td, self ? UW(kept[i]) : i, d, j)) i++;
        if (i < lim) {
            s.hit(j, self ? UW(kept[i]) : i);
        } else {
            if (self) const_cast<int64_t*>(kept)[nkept++] = int64_t(j);
            s.miss(j);
        }
    }
    if (self) slotrelease(&reg(REG_WORK).pocket);
}

}  // namespace

uint64_t tolmask(double t) {
    // The leading bits in which pi scaled down and up by the tolerance agree.
    const double p = std::bit_cast<double>(uint64_t(0x400921FB54442D18));
    uint64_t d = (fltbits((1 - t) * p) ^ fltbits(p)) | (fltbits(p / (1 - t)) ^ fltbits(p));
    if (d == 0) return ~uint64_t(0);
    int k = __builtin_clzll(d);
    return k ? ~uint64_t(0) << (64 - k) : 0;
}

int rangesearch(const SearchRun& r) {
    int done = 0;
    bool typed = typedpair(srch.tabletype, srch.lookuptype, [&](auto a, auto b) {
        constexpr uint32_t TT = decltype(a)::value, LT = decltype(b)::value;
        bypos(r.reuse, positions(r), [&](auto pos) {
            withsink(r, [&](auto s) { done = rangetyped<TT, LT, decltype(pos)>(s, r); });
        });
    });
    return typed && done;
}

int hashsearch(const SearchRun& r) {
    int done = 0;
    uint32_t tt = r.kind == SK_UNIQUE ? srch.lookuptype : srch.tabletype;
    bypos(r.reuse, positions(r), [&](auto pos) {
        using Pos = decltype(pos);
        bool typed = typedpair(tt, srch.lookuptype, [&](auto a, auto b) {
            withsink(r, [&](auto s) { done = hashtyped<decltype(a)::value, decltype(b)::value, Pos>(s, r); });
        });
        if (!typed) withsink(r, [&](auto s) { done = hashitems<Pos>(s, r); });
    });
    return done;
}

int searchkernel(const SearchRun& r, int build) {
    if (srch.tabletype == ET_CMPX || srch.lookuptype == ET_CMPX) return cmpxkernel(r, build);
    auto real = [](uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_FLOAT; };
    uint32_t tt = srch.tabletype, lt = srch.lookuptype;
    if (r.kind > SK_WITHOUT || srch.exact || !real(tt) || !(real(lt) || lt == ET_BOOL)) return 0;
    if (tt != ET_FLOAT && lt != ET_FLOAT) return 0;
    int done = 0;
    typedpair(tt, lt, [&](auto a, auto b) {
        withsink(r, [&](auto s) { done = kerneltyped<std::decay_t<decltype(a)>::value, std::decay_t<decltype(b)>::value>(s, r, build); });
    });
    return done;
}

void shortsearch(const SearchRun& r) {
    uint32_t tt = srch.tabletype, lt = srch.lookuptype;
    if (r.kind == SK_UNIQUE || family(tt) == 2) return linearsearch(r);
    // One first-hit scan of the table per lookup item, floats under the tolerance in force.
    tolinuse = srch.tol;
    FirstHit f = firsthitslots[firsthitscalarslot(REL_EQ, lt, tt)];
    UW n = srch.tablecount, w = typeinfo[lt].bytes;
    withsink(r, [&](auto s) {
        s.refresh();
        const uint8_t* d = static_cast<const uint8_t*>(argdata(REG_RIGHT));
        const void* td = argdata(REG_LEFT);
        for (UW j = 0, m = srch.lookupcount; j < m; j++) {
            UW p = f(d + j * w, td, n);
            if (p < n) s.hit(j, p);
            else s.miss(j);
        }
    });
}

void linearsearch(const SearchRun& r) {
    bool self = r.kind == SK_UNIQUE;
    uint32_t tt = self ? srch.lookuptype : srch.tabletype;
    bool typed = typedpair(tt, srch.lookuptype, [&](auto a, auto b) {
        withsink(r, [&](auto s) { lineartyped<std::decay_t<decltype(a)>::value, std::decay_t<decltype(b)>::value>(s, r); });
    });
    if (typed) return;
    withsink(r, [&](auto s) {
        if (self) hashtable_new(srch.lookupcount);
        UW nkept = 0;
        for (UW j = 0, m = srch.lookupcount; j < m; j++) {
            bool found = scanitem(s, self ? REG_RIGHT : REG_LEFT, j, self ? nkept : srch.tablecount, self);
            if (self && !found) worktable()[nkept++] = int64_t(j);
        }
        if (self) slotrelease(&reg(REG_WORK).pocket);
    });
}

// ---- upkeep of a hashed array's kept table ----------------------------------------------

namespace {

// The items from position a on entered into a kept hash table of a vector
// (the first of each value), or, when dropping, their entries removed.
int hashupkeep(W* table, W* array, UW a, bool drop) {
    UW n = pocketcount(array);
    UW slotcount = pshape(table)[0] - 1;
    if (prank(array) != 1 || (!drop && slotcount != UW(1) << bitlength(2 * n + 3))) return 0;
    bool done = false;
    auto run = [&](auto pos) {
        using Pos = decltype(pos);
        Pos* t = static_cast<Pos*>(pdata(table));
        if (t[slotcount] != TAG_HASHTYPED || n >= UW(emptypos<Pos>())) return;
        onetype(ptype(array), [&](auto T) {
            constexpr uint32_t TT = std::decay_t<decltype(T)>::value;
            const void* d = pdata(array);
            UW mask = slotcount - 1;
            auto home = [&](Pos q) { return UW(hashval(V<TT>::at(d, UW(q)))); };
            for (UW i = a; i < n; i++) {
                auto x = V<TT>::at(d, i);
                Pos* p = probe(t, mask, hashval(x), emptypos<Pos>(),
                               [&](Pos q) { return samevalue(V<TT>::at(d, UW(q)), x); });
                if (!drop && *p == emptypos<Pos>()) *p = Pos(i);
                // Only the first item of its value has an entry.
                if (drop && *p == Pos(i)) hashunlink(t, mask, UW(p - t), home);
            }
            done = true;
        });
    };
    if (ptype(table) == ET_INT64) run(int64_t{});
    else run(int32_t{});
    return done;
}

}  // namespace

int hashappend(W* table, W* array, UW n0) { return hashupkeep(table, array, n0, false); }
int hashtruncate(W* table, W* array, UW n1) { return hashupkeep(table, array, n1, true); }

int rangetruncate(W* table, W* array, UW n1) {
    UW n = pocketcount(array);
    if (prank(array) != 1) return 0;
    bool done = false;
    auto run = [&](auto pos) {
        using Pos = decltype(pos);
        onetype(ptype(array), [&](auto T) {
            constexpr uint32_t TT = std::decay_t<decltype(T)>::value;
            if constexpr (TT != ET_FLOAT) {
                Pos* t = static_cast<Pos*>(pdata(table));
                int64_t lo = t[0];
                UW range = pshape(table)[0] - 2;
                const void* d = pdata(array);
                for (UW i = n1; i < n; i++) {
                    UW off = UW(int64_t(V<TT>::at(d, i)) - lo);
                    if (off < range && t[1 + off] == Pos(i)) t[1 + off] = emptypos<Pos>();
                }
                done = true;
            }
        });
    };
    if (ptype(table) == ET_INT64) run(int64_t{});
    else run(int32_t{});
    return done;
}

int rangeappend(W* tslot, W* aslot, UW n0) {
    W* array = P(*aslot);
    UW n = pocketcount(array);
    if (prank(array) != 1 || n0 >= n) return n0 == n;
    bool done = false;
    auto run = [&](auto pos) {
        using Pos = decltype(pos);
        if (n >= UW(emptypos<Pos>())) return;
        onetype(ptype(array), [&](auto T) {
            constexpr uint32_t TT = std::decay_t<decltype(T)>::value;
            if constexpr (TT != ET_FLOAT) {
                const Pos* t = static_cast<const Pos*>(pdata(P(*tslot)));
                int64_t lo = t[0], range = int64_t(pshape(P(*tslot))[0]) - 2;
                int64_t mn = lo, mx = lo + range - 1;
                const void* d = pdata(P(*aslot));
                for (UW i = n0; i < n; i++) {
                    int64_t v = V<TT>::at(d, i);
                    mn = v < mn ? v : mn;
                    mx = v > mx ? v : mx;
                }
                int64_t need = mx - mn + 1;
                if (need > range) {
                    // Never twice the items: a table that would be is left to be rebuilt.
                    int64_t bound = 2 * int64_t(n) - 1;
                    if (need > bound) return;
                    // Widened with room above for values still to come, so
                    // that appends in rising order widen it only now and then.
                    int64_t wide = std::min(bound, std::max(need, 2 * range));
                    W* z = getarray(ptype(P(*tslot)), 1, UW(wide) + 2);
                    kindword(z) |= KW_KEEPTYPE;
                    Pos* q = static_cast<Pos*>(pdata(z));
                    fillslots(q + 1, UW(wide) + 1, emptypos<Pos>());
                    q[0] = Pos(mn);
                    t = static_cast<const Pos*>(pdata(P(*tslot)));
                    std::memcpy(q + 1 + (lo - mn), t + 1, UW(range) * sizeof(Pos));
                    slotrelease(tslot);
                    *tslot = A(z);
                    lo = mn;
                }
                Pos* w = static_cast<Pos*>(pdata(P(*tslot)));
                d = pdata(P(*aslot));
                for (UW i = n0; i < n; i++) {
                    Pos* p = w + 1 + (V<TT>::at(d, i) - lo);
                    if (*p == emptypos<Pos>()) *p = Pos(i);
                }
                done = true;
            }
        });
    };
    if (ptype(P(*tslot)) == ET_INT64) run(int64_t{});
    else run(int32_t{});
    return done;
}
