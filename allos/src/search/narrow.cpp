// Index-of's pre-path of the search driver, and the searches of 1- and
// 2-byte items through tables indexed by the item's value.
#include "search/narrow.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "search/hashtab.h"
#include "search/intfloat.h"
#include "search/ix.h"
#include "search/same.h"
#include "search/same_template.h"
#include "search/samestrat.h"
#include "state/util.h"

using same::V;

namespace {

template <uint32_t T> using Tag = std::integral_constant<uint32_t, T>;
template <class T> constexpr uint32_t tv = std::decay_t<T>::value;

constexpr bool ischar(uint32_t t) { return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16; }
constexpr bool isnarrownum(uint32_t t) { return t == ET_INT8 || t == ET_INT16; }
constexpr int width(uint32_t t) { return t == ET_INT16 || t == ET_WCHAR16 ? 2 : 1; }

bool narrowpair(uint32_t a, uint32_t b) { return (isnarrownum(a) && isnarrownum(b)) || (ischar(a) && ischar(b)); }

template <class F>
void onenarrow(uint32_t t, F f) {
    switch (t) {
    case ET_INT8: return f(Tag<ET_INT8>{});
    case ET_INT16: return f(Tag<ET_INT16>{});
    case ET_CHAR8: return f(Tag<ET_CHAR8>{});
    case ET_WCHAR8: return f(Tag<ET_WCHAR8>{});
    default: return f(Tag<ET_WCHAR16>{});
    }
}

// f(Tag<TT>, Tag<LT>) for a narrow pair (both numbers or both characters).
template <class F>
void narrowtypes(uint32_t tt, uint32_t lt, F f) {
    onenarrow(tt, [&](auto a) {
        onenarrow(lt, [&](auto b) {
            if constexpr (ischar(tv<decltype(a)>) == ischar(tv<decltype(b)>)) f(a, b);
        });
    });
}

void* argdata(int k) { return pdata(P(reg(k).pocket)); }

// ---- index-of ------------------------------------------------------------------------------

// Slots typed like the result, one per item value: numbers of two widths
// are placed by value plus half the table, so that negative values land
// inside it; others by their bit pattern.
template <uint32_t TT, uint32_t LT, class Z>
void narrowiota(UW D, UW n, int origin, int nofill) {
    constexpr UW S = width(TT) == 1 && width(LT) == 1 ? 256 : 65536;
    constexpr int64_t off = !ischar(TT) && width(TT) != width(LT) ? S / 2 : 0;
    auto at = [](int64_t v) { return UW(v + off) & (S - 1); };
    bool same = reg(REG_LEFT).pocket == reg(REG_RIGHT).pocket;
    bool filled = !nofill && !same;
    const Z fill = Z(int64_t(D) + origin);
    worktable(ptype(P(reg(REG_RESULT).pocket)), S);
    Z* slot = static_cast<Z*>(argdata(REG_WORK));
    if (filled) fillslots(slot, S, fill);
    // Filled or x⍳x: every slot read holds its answer; otherwise the bare position.
    int add = filled || same ? origin : 0;
    const void* td = argdata(REG_LEFT);
    for (UW i = D; i-- > 0;) slot[at(V<TT>::at(td, i))] = Z(int64_t(i) + add);
    const void* ld = argdata(REG_RIGHT);
    Z* z = static_cast<Z*>(argdata(REG_RESULT));
    if (filled || same) {
        for (UW j = 0; j < n; j++) z[j] = slot[at(V<LT>::at(ld, j))];
    } else {
        for (UW j = 0; j < n; j++) {
            int64_t v = V<LT>::at(ld, j);
            // Unsigned, so that a slot never written, whatever it holds, names no position.
            UW c = UW(int64_t(slot[at(v)]));
            z[j] = c < D && V<TT>::at(td, c) == v ? Z(int64_t(c) + origin) : fill;
        }
    }
    slotrelease(&reg(REG_WORK).pocket);
}

// ---- the values present in the table argument ------------------------------------------------

// The byte-table slot of value v of a T item (the other side has 1-byte
// items): its low byte, or -1 for a 2-byte value outside the 1-byte range.
template <uint32_t T>
inline int bytekey(int64_t v) {
    if constexpr (width(T) == 2) {
        if (ischar(T) ? v > 255 : v < -128 || v > 127) return -1;
    }
    return int(uint8_t(v));
}

// A table of values: 256 bytes on the stack (bytes) or, when both sides
// have 2-byte items, 8192 bytes of one bit per value in the work register;
// every byte set to fill.
uint8_t* valuetable(bool bits, uint8_t* bytes, int fill) {
    if (!bits) {
        std::memset(bytes, fill, 256);
        return bytes;
    }
    worktable(ET_INT8, 8192);
    uint8_t* t = static_cast<uint8_t*>(argdata(REG_WORK));
    std::memset(t, fill, 8192);
    return t;
}

// scan(marked) once the table argument's values are marked: marked(j) tells
// whether lookup item j is among them.  A byte per value when one side has
// 1-byte items (on the stack), else a bit per 2-byte value.
template <uint32_t TT, uint32_t LT, class F>
void presence(F scan) {
    constexpr bool bits = width(TT) == 2 && width(LT) == 2;
    uint8_t bytes[256];
    uint8_t* tab = valuetable(bits, bytes, 0);
    const void* td = argdata(REG_LEFT);
    for (UW i = 0, D = srch.tablecount; i < D; i++) {
        int64_t v = V<TT>::at(td, i);
        if constexpr (bits) {
            tab[uint16_t(v) >> 3] |= uint8_t(0x80 >> (v & 7));
        } else if (int k = bytekey<TT>(v); k >= 0) {
            tab[k] = 1;
        }
    }
    const void* ld = argdata(REG_RIGHT);
    scan([&](UW j) -> bool {
        int64_t v = V<LT>::at(ld, j);
        if constexpr (bits) return (tab[uint16_t(v) >> 3] >> (7 - (v & 7))) & 1;
        int k = bytekey<LT>(v);
        return k >= 0 && tab[k];
    });
    if constexpr (bits) slotrelease(&reg(REG_WORK).pocket);
}

// Whether the call is a narrow pair with a lookup argument longer than the short lists.
bool narrowcall() { return narrowpair(srch.tabletype, srch.lookuptype) && srch.lookupcount > 16; }

}  // namespace

void narrowindexof(int origin, int nofill) {
    narrowtypes(srch.tabletype, srch.lookuptype, [&](auto a, auto b) {
        byindextype(ptype(P(reg(REG_RESULT).pocket)), [&](auto z) {
            narrowiota<tv<decltype(a)>, tv<decltype(b)>, std::decay_t<decltype(z)>>(srch.tablecount, srch.lookupcount,
                                                                             origin, nofill);
        });
    });
}

int narrowmember() {
    if (!narrowcall()) return 0;
    narrowtypes(srch.tabletype, srch.lookuptype, [&](auto a, auto b) {
        presence<tv<decltype(a)>, tv<decltype(b)>>([&](auto marked) { resultbits(srch.lookupcount, marked); });
    });
    return 1;
}

int narrowappend(bool present) {
    if (!narrowcall()) return 0;
    narrowtypes(srch.tabletype, srch.lookuptype, [&](auto a, auto b) {
        constexpr uint32_t LT = tv<decltype(b)>;
        presence<tv<decltype(a)>, LT>([&](auto marked) {
            // Every item appended fits the result's type.
            W* r = P(reg(REG_RESULT).pocket);
            void* z = pdata(r);
            bool wide = typeinfo[ptype(r)].bytes == 2;
            const void* ld = argdata(REG_RIGHT);
            UW k = srch.resultcount;
            for (UW j = 0, n = srch.lookupcount; j < n; j++) {
                if (marked(j) != present) continue;
                int64_t v = V<LT>::at(ld, j);
                if (wide) static_cast<int16_t*>(z)[k++] = int16_t(v);
                else static_cast<int8_t*>(z)[k++] = int8_t(v);
            }
            srch.resultcount = k;
        });
    });
    return 1;
}

int narrowunique() {
    W* y = P(reg(REG_RIGHT).pocket);
    uint32_t t = ptype(y);
    UW n = pocketcount(y);
    if (prank(y) != 1 || !(isnarrownum(t) || ischar(t)) || (width(t) == 2 && n <= 8)) return 0;
    reg(REG_RESULT).pocket = A(getarray(t, 1, n));
    UW kept = 0;
    onenarrow(t, [&](auto a) {
        constexpr uint32_t T = tv<decltype(a)>;
        // Each value's mark starts set and is cleared by its first occurrence, which is kept.
        uint8_t bytes[256];
        uint8_t* tab = valuetable(width(T) == 2, bytes, 0xFF);
        const void* d = argdata(REG_RIGHT);
        void* z = argdata(REG_RESULT);
        for (UW j = 0; j < n; j++) {
            int64_t v = V<T>::at(d, j);
            bool first;
            if constexpr (width(T) == 2) {
                uint8_t m = uint8_t(0x80 >> (v & 7));
                first = tab[uint16_t(v) >> 3] & m;
                tab[uint16_t(v) >> 3] &= uint8_t(~m);
                if (first) static_cast<int16_t*>(z)[kept++] = int16_t(v);
            } else {
                first = tab[uint8_t(v)] != 0;
                tab[uint8_t(v)] = 0;
                if (first) static_cast<int8_t*>(z)[kept++] = int8_t(v);
            }
        }
        if constexpr (width(T) == 2) slotrelease(&reg(REG_WORK).pocket);
    });
    truncarray(P(reg(REG_RESULT).pocket), kept);
    return 1;
}

int indexofnarrow() {
    uint32_t tt = srch.tabletype, lt = srch.lookuptype;
    UW D = srch.tablecount, n = srch.lookupcount, M = std::max(D, n);
    uint32_t origin = srch.origin;
    if (narrowpair(tt, lt) && origin + D <= 2147483647) {
        if (n < 10) {
            shortsearch(SearchRun{SK_INDEXOF, nullptr, nullptr, false});
        } else {
            // Checking each answer is cheaper than filling 65536 slots for a short lookup.
            bool two = width(tt) == 2 || width(lt) == 2;
            narrowindexof(int(origin), two && n < 5000);
        }
        return 1;
    }
    if (tt == ET_INT32 && (lt == ET_INT8 || lt == ET_INT16 || lt == ET_INT32)) {
        if (lt != ET_INT32 && n > 5 && M > 2000) return int32indexof();
        if (n > 10 && ix_iota4()) return 1;
    }
    uint32_t hi = std::max(tt, lt), lo = std::min(tt, lt);
    if (hi != ET_FLOAT || lo < ET_INT8 || lo > ET_INT32) return 0;
    int32_t a, b;
    intrange(&a, &b);
    if (lo != ET_INT32 || double(b) - double(a) < 2 * double(M)) return floatintdense(a, b);
    return floatintsparse(a, b);
}

int cellsbykey(UW D, UW N) {
    // A bound function or a search descriptor keeps its table through the driver.
    int strategy;
    if (searchmode(SK_CELLS, 0, &strategy) != SM_PLAIN) return 0;
    if (ix_iota4()) return 1;
    W* a = P(reg(REG_LEFT).pocket);
    uint32_t t = ptype(a);
    UW bytes = shapecount(prank(a) - 1, pshape(a) + 1) * typeinfo[t].bytes;
    if (t == ET_BOOL || t != ptype(P(reg(REG_RIGHT).pocket)) || bytes < 1 || bytes > 2) return 0;
    // A cell's bytes as one unsigned key.
    byindextype(ptype(P(reg(REG_RESULT).pocket)), [&](auto z) {
        using Z = std::decay_t<decltype(z)>;
        if (bytes == 1) narrowiota<ET_CHAR8, ET_CHAR8, Z>(D, N, curio(), 0);
        else narrowiota<ET_WCHAR16, ET_WCHAR16, Z>(D, N, curio(), 0);
    });
    return 1;
}
