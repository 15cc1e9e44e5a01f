// Typed pieces of the search strategies: element access by element type, the
// value hash that every table shares, and the writers through which a
// strategy reports each lookup item (sinks).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "memory/memory.h"
#include "scalar/elemops.h"
#include "search/same.h"
#include "search/samestrat.h"

namespace same {

// Element i of data of element type T, widened to its comparison value:
// integers and character codes as int64, float64 as double.
template <uint32_t T> struct V;
template <> struct V<ET_BOOL> {
    using X = int64_t;
    static X at(const void* p, UW i) { return (static_cast<const uint8_t*>(p)[i >> 3] >> (7 - (i & 7))) & 1; }
};
template <> struct V<ET_INT8> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const int8_t*>(p)[i]; }
};
template <> struct V<ET_INT16> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const int16_t*>(p)[i]; }
};
template <> struct V<ET_INT32> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const int32_t*>(p)[i]; }
};
template <> struct V<ET_INT64> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const int64_t*>(p)[i]; }
};
template <> struct V<ET_FLOAT> {
    using X = double;
    static X at(const void* p, UW i) { return static_cast<const double*>(p)[i]; }
};
template <> struct V<ET_CHAR8> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const uint8_t*>(p)[i]; }
};
template <> struct V<ET_WCHAR8> : V<ET_CHAR8> {};
template <> struct V<ET_WCHAR16> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const uint16_t*>(p)[i]; }
};
template <> struct V<ET_WCHAR32> {
    using X = int64_t;
    static X at(const void* p, UW i) { return static_cast<const uint32_t*>(p)[i]; }
};

constexpr bool isfloat(uint32_t t) { return t == ET_FLOAT; }

// The 64-bit finaliser of MurmurHash3: every input bit reaches every output bit.
inline uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}
// Hash of a number by value: a whole float hashes as the integer it equals,
// so that the same value hashes alike whatever its element type.
inline uint64_t hashint(int64_t v) { return mix(uint64_t(v)); }
inline uint64_t hashdbl(double x) {
    if (x >= -9.2e18 && x <= 9.2e18 && double(int64_t(x)) == x) return hashint(int64_t(x));
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return mix(b ^ 0x5BD1E9955BD1E995ull);
}
inline uint64_t hashval(int64_t v) { return hashint(v); }
inline uint64_t hashval(double x) { return hashdbl(x); }

// Exact equality across the two comparison kinds.
inline bool samevalue(int64_t a, int64_t b) { return a == b; }
inline bool samevalue(double a, int64_t b) { return a == double(b); }
inline bool samevalue(int64_t a, double b) { return double(a) == b; }
inline bool samevalue(double a, double b) { return a == b; }

// ---- sinks ---------------------------------------------------------------------------------------
// Each sink takes a lookup item found at a table position (hit), one that
// matches nothing (miss), or the slot a table gave it (put: a position below
// n, or n or more when the item is absent), which it writes without a branch
// where it can.  refresh() re-reads the result's address after anything
// that may have moved the heap.

// Index-of: origin + the position, or origin + the table count, in the
// result's element type R.
template <class R>
struct IndexSink {
    R* d;
    int64_t org;
    UW notfound;
    void refresh() { d = static_cast<R*>(pdata(P(reg(REG_RESULT).pocket))); }
    void hit(UW i, UW pos) const { d[i] = R(int64_t(pos) + org); }
    void miss(UW i) const { d[i] = R(int64_t(notfound) + org); }
    void put(UW i, UW pos, UW n) const { d[i] = R(int64_t(pos < n ? pos : notfound) + org); }
};

// f(sink) with the index-of sink of the result's element type.
template <class F>
void withindexsink(F&& f) {
    int64_t o = srch.origin;
    UW n = srch.tablecount;
    switch (ptype(P(reg(REG_RESULT).pocket))) {
    case ET_INT8: f(IndexSink<int8_t>{nullptr, o, n}); break;
    case ET_INT16: f(IndexSink<int16_t>{nullptr, o, n}); break;
    case ET_INT32: f(IndexSink<int32_t>{nullptr, o, n}); break;
    default: f(IndexSink<double>{nullptr, o, n}); break;
    }
}

// Membership: one bit per lookup item (the result starts all zero).
struct MemberSink {
    uint8_t* d;
    void refresh() { d = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket))); }
    void hit(UW i, UW) const { d[i >> 3] |= uint8_t(0x80 >> (i & 7)); }
    void miss(UW) const {}
    void put(UW i, UW pos, UW n) const { d[i >> 3] |= uint8_t(unsigned(pos < n) << (7 - (i & 7))); }
};

// Any other operation: its own callbacks.
struct CallSink {
    SearchHit h;
    SearchMiss m;
    void refresh() {}
    void hit(UW i, UW pos) const { h(i, pos); }
    void miss(UW i) const {
        if (m) m(i);
    }
    void put(UW i, UW pos, UW n) const {
        if (pos < n) hit(i, pos);
        else miss(i);
    }
};

// f(sink) with the sink of the run's operation, made after any allocation.
template <class F>
void withsink(const SearchRun& r, F&& f) {
    if (r.kind == SK_INDEXOF) {
        withindexsink(f);
    } else if (r.kind == SK_MEMBER) {
        MemberSink s{nullptr};
        f(s);
    } else {
        f(CallSink{r.hit, r.miss});
    }
}

}  // namespace same
