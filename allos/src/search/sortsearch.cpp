// The sorted search.  The table's item positions are sorted by exact value
// (equal items by position) and each lookup item is found by binary search;
// tolerant comparison then reaches the tolerantly equal items around the
// entry found, which lie next to it in the sorted order.  Index-of reports
// the smallest position among the equal entries; unique keeps an item unless
// it equals an item already kept.
#include "search/sortsearch.h"

#include <cstring>
#include <type_traits>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "numeric/decconv.h"
#include "search/same_template.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

// What the comparators read: the lookup and table data (the tolerances
// are those of the search state).
const void* ldata;
const void* tdata;

struct Bit {};
struct Chr8 {};
struct Dec {};
template <class S>
struct Tag {
    using type = S;
};

// Element i of data stored as S, widened: integers and characters as int64,
// float64 as double, decimals as decimal128.
template <class S>
inline auto get(const void* p, UW i) {
    if constexpr (std::is_same_v<S, Bit>) return int64_t(static_cast<const uint8_t*>(p)[i >> 3] >> (7 - (i & 7)) & 1);
    else if constexpr (std::is_same_v<S, Chr8>) return int64_t(static_cast<const uint8_t*>(p)[i]);
    else if constexpr (std::is_same_v<S, Dec>) return static_cast<const Decimal128*>(p)[i];
    else if constexpr (std::is_same_v<S, double>) return static_cast<const double*>(p)[i];
    else return int64_t(static_cast<const S*>(p)[i]);
}

// Comparison classes of the stored types.
template <class S> constexpr int cls() {
    if constexpr (std::is_same_v<S, Bit> || std::is_same_v<S, int8_t> || std::is_same_v<S, int16_t> ||
                  std::is_same_v<S, int32_t>)
        return 0;   // small integers
    else if constexpr (std::is_same_v<S, double>) return 1;
    else if constexpr (std::is_same_v<S, Dec>) return 2;
    else if constexpr (std::is_same_v<S, int64_t>) return 3;
    else if constexpr (std::is_same_v<S, void>) return 5;
    else return 4;   // characters
}

inline Decimal128 todec(int64_t v) { return bid128_from_int64(v); }
inline Decimal128 todec(double v) { return dbltodec(v); }
inline Decimal128 todec(Decimal128 v) { return v; }

[[noreturn]] int nocmp(UW, UW) { aplerror(ERR_NONCE, 0, 0, "same", 5724); }

template <class L, class T, bool Exact>
int compare(UW l, UW t) {
    auto a = get<L>(ldata, l);
    auto b = get<T>(tdata, t);
    constexpr int cl = cls<L>(), ct = cls<T>();
    if constexpr (cl == 2 || ct == 2) {
        Decimal128 x = todec(a), y = todec(b);
        if (Exact) {
            if (bid128_quiet_less(x, y, decstatus())) return -1;
            return bid128_quiet_less(y, x, decstatus()) ? 1 : 0;
        }
        if (dec_teq(x, y, srch.dectol)) return 0;
        return bid128_quiet_less(y, x, decstatus()) ? 1 : -1;
    } else if constexpr (cl == 1 || ct == 1) {
        double x = double(a), y = double(b);
        if (!Exact && toleq(x, y, srch.tol)) return 0;
        return (x > y) - (x < y);
    } else {
        return (a > b) - (a < b);
    }
}

template <class L, class T>
SortCmp pick(int exact) {
    constexpr int cl = cls<L>(), ct = cls<T>();
    constexpr bool num = cl <= 2 && ct <= 2;
    constexpr bool ok = num || (cl == 3 && ct == 3) || (cl == 4 && ct == 4);
    if constexpr (!ok) return nocmp;
    else if constexpr (num && (cl || ct)) return exact ? compare<L, T, true> : compare<L, T, false>;
    else return compare<L, T, true>;
}

template <class F>
SortCmp withtype(uint32_t t, F f) {
    switch (t) {
    case ET_BOOL: return f(Tag<Bit>{});
    case ET_INT8: return f(Tag<int8_t>{});
    case ET_INT16: return f(Tag<int16_t>{});
    case ET_INT32: return f(Tag<int32_t>{});
    case ET_INT64: return f(Tag<int64_t>{});
    case ET_FLOAT: return f(Tag<double>{});
    case ET_DECF_BID: case ET_DECF_DPD: return f(Tag<Dec>{});
    case ET_CHAR8: case ET_WCHAR8: return f(Tag<Chr8>{});
    case ET_WCHAR16: return f(Tag<uint16_t>{});
    case ET_WCHAR32: return f(Tag<uint32_t>{});
    default: return f(Tag<void>{});
    }
}

// Binary search of lookup item i among the sorted table positions: the index
// of an entry that compares equal, or -1.
int64_t bsearch(SortCmp cmp, const int64_t* pos, UW D, UW i) {
    int64_t lo = 0, hi = int64_t(D) - 1;
    while (lo <= hi) {
        int64_t mid = lo + (hi - lo) / 2;
        int c = cmp(i, UW(pos[mid]));
        if (c == 0) return mid;
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1;
}

// The sorted positions of the left register's items in the work register.
void sortpositions(UW D) {
    uint32_t t = ptype(P(reg(REG_LEFT).pocket));
    int64_t* s = hashtable_new(D);
    for (UW k = 0; k < D; k++) s[k] = int64_t(k);
    SortCmp order = sortcomparator(t, t, 1);
    ldata = tdata = pdata(P(reg(REG_LEFT).pocket));
    gradeby(s, int64_t(D), 1, [order](int64_t x, int64_t y) { return order(UW(x), UW(y)); });
}

template <class Sink>
void lookups(Sink s, int kind, SortCmp cmp, UW D, UW n) {
    s.refresh();   // the sink is made without its result's address
    const int64_t* pos = static_cast<const int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    bool exact = srch.exact;
    for (UW i = 0; i < n; i++) {
        int64_t e = bsearch(cmp, pos, D, i);
        if (e < 0) {
            s.miss(i);
            continue;
        }
        if (kind == SK_INDEXOF) {
            // The smallest position among the entries equal to the key.
            int64_t best = pos[e];
            for (int64_t k = e - 1; k >= 0 && cmp(i, UW(pos[k])) == 0; k--) best = pos[k];
            if (!exact)
                for (UW k = UW(e) + 1; k < D && cmp(i, UW(pos[k])) == 0; k++)
                    if (pos[k] < best) best = pos[k];
            s.hit(i, UW(best));
        } else {
            s.hit(i, UW(pos[e]));
        }
    }
}

// Unique of the items of the argument, which unique's entry has put in both
// argument registers: each is kept unless it equals an item already kept
// (kept marks in register 7).
void uniquesorted(const SearchRun& r, UW n) {
    sortpositions(n);
    W* k = getarray(ET_INT8, 1, n);
    kindword(k) |= KW_KEEPTYPE;
    std::memset(pdata(k), 0, n);
    reg(7).pocket = A(k);
    const int64_t* pos = static_cast<const int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    uint8_t* kept = static_cast<uint8_t*>(pdata(k));
    uint32_t t = ptype(P(reg(REG_LEFT).pocket));
    ldata = tdata = pdata(P(reg(REG_LEFT).pocket));
    if (srch.exact) {
        // Equal items are sorted by position: the first of each run is kept.
        SortCmp order = sortcomparator(t, t, 1);
        for (UW e = 0; e < n; e++)
            if (e == 0 || order(UW(pos[e - 1]), UW(pos[e])) != 0) kept[pos[e]] = 1;
        for (UW i = 0; i < n; i++)
            if (kept[i]) r.miss(i);
    } else {
        SortCmp cmp = sortcomparator(t, t, 0);
        for (UW i = 0; i < n; i++) {
            int64_t e = bsearch(cmp, pos, n, i);
            int64_t found = -1;
            for (int64_t k2 = e; found < 0 && k2 >= 0 && cmp(i, UW(pos[k2])) == 0; k2--)
                if (pos[k2] < int64_t(i) && kept[pos[k2]]) found = pos[k2];
            for (UW k2 = UW(e) + 1; found < 0 && k2 < n && cmp(i, UW(pos[k2])) == 0; k2++)
                if (pos[k2] < int64_t(i) && kept[pos[k2]]) found = pos[k2];
            if (found < 0) {
                kept[i] = 1;
                r.miss(i);
            }
        }
    }
    slotrelease(&reg(7).pocket);
}

}  // namespace

SortCmp sortcomparator(uint32_t tabletype, uint32_t lookuptype, int exact) {
    ldata = pdata(P(reg(REG_RIGHT).pocket));
    tdata = pdata(P(reg(REG_LEFT).pocket));
    return withtype(lookuptype, [&](auto l) {
        return withtype(tabletype, [&](auto t) -> SortCmp {
            using L = typename decltype(l)::type;
            using T = typename decltype(t)::type;
            if constexpr (std::is_same_v<L, void> || std::is_same_v<T, void>) return nocmp;
            else return pick<L, T>(exact);
        });
    });
}

int sortsearch(const SearchRun& r) {
    if (isref(reg(7).pocket)) aplerror(ERR_NONCE, 0, 0, "same", 6249);
    UW n = srch.lookupcount;
    if (r.kind == SK_UNIQUE) {
        uniquesorted(r, n);
        return 1;
    }
    UW D = srch.tablecount;
    if (!r.reuse) sortpositions(D);
    SortCmp cmp = sortcomparator(ptype(P(reg(REG_LEFT).pocket)), ptype(P(reg(REG_RIGHT).pocket)), srch.exact);
    same::withsink(r, [&](auto s) { lookups(s, r.kind, cmp, D, n); });
    return 1;
}
