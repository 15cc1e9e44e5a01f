// Index-of and membership on 4-byte keys.  The table is a direct table over
// the keys' range when that takes no more memory than a hash table of at
// most half load would, and otherwise such a hash table (MurmurHash3's 32-bit
// finaliser, linear probing).  Tables live in the work register while a call
// runs.
#include "search/ix.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "search/same.h"
#include "state/util.h"
#include "structural/match.h"

namespace {

int bitlength(UW v) { return v ? 64 - __builtin_clzll(v) : 0; }

// Table key i: the cell's four bytes as one signed integer.
inline int32_t tablekey(const uint8_t* d, UW i) {
    int32_t k;
    std::memcpy(&k, d + 4 * i, 4);
    return k;
}
// Probe key i, sign-extended from PW bytes.
template <int PW>
inline int32_t probekey(const uint8_t* d, UW i) {
    if constexpr (PW == 1) return reinterpret_cast<const int8_t*>(d)[i];
    else if constexpr (PW == 2) return reinterpret_cast<const int16_t*>(d)[i];
    else return tablekey(d, i);
}

inline uint32_t home(int32_t key, UW mask) {
    uint32_t h = uint32_t(key);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h & uint32_t(mask);
}

template <class F>
void byprobe(int pw, F f) {
    switch (pw) {
    case 1: return f(std::integral_constant<int, 1>{});
    case 2: return f(std::integral_constant<int, 2>{});
    default: return f(std::integral_constant<int, 4>{});
    }
}

template <class Z>
inline Z indexat(UW j, int io) { return Z(int64_t(j) + io); }

// Cells, probes and probe width of the table in slot tk and the probes in
// slot pk; false when the cells are not 4-byte keys of a pairing the kernels take.
bool applies(int tk, int pk, Keys4* k) {
    W* t = arg(tk);
    W* p = arg(pk);
    uint32_t tt = ptype(t), pt = ptype(p), r = prank(t);
    if (tt == ET_NESTED || pt == ET_NESTED || r == 0 || prank(p) + 1 < r) return false;
    UW e = shapecount(r - 1, pshape(t) + 1);
    UW bytes = tt == ET_BOOL ? (e % 8 ? 0 : e / 8) : e * typeinfo[tt].bytes;
    if (bytes != 4) return false;
    if (tt == pt) k->pw = 4;
    else if (tt == ET_INT32 && (pt == ET_INT8 || pt == ET_INT16)) k->pw = typeinfo[pt].bytes;
    else return false;
    k->c = pshape(t)[0];
    k->self = reg(tk).pocket == reg(pk).pocket;
    k->n = k->self ? k->c : shapecount(prank(p) - r + 1, pshape(p));
    return k->n != 0 && k->c != 0;
}

// Hash slots of keys, an empty slot holding the sentinel code (no table key
// has it), or with code -1 (no sentinel free) of cell indices, an empty slot
// holding the cell count; allocated and emptied in the work register.
struct KeySlots {
    int32_t* slot;
    UW mask;
    const uint8_t* td;   // the table's cells
    bool keys;
    int32_t empty;
    KeySlots(const Keys4& k, int64_t code, int tk) : mask(k.q - 1), keys(code != -1) {
        empty = keys ? int32_t(code) : int32_t(k.c);
        slot = worktable_new<int32_t>(k.q, empty);
        td = argdata<uint8_t>(tk);
    }
    // The slot where the walk for key stops: one holding key, or an empty one.
    uint32_t find(int32_t key) const {
        uint32_t h = home(key, mask);
        while (slot[h] != empty && (keys ? slot[h] : tablekey(td, UW(slot[h]))) != key) h = uint32_t((h + 1) & mask);
        return h;
    }
    // Bring the memory of key's walk into the cache ahead of it: its home
    // slot, or (once that slot has arrived) the cell the slot names.
    void warm(int32_t key) const { __builtin_prefetch(slot + home(key, mask), 1); }
    void warmcell(int32_t key) const {
        int32_t s = slot[home(key, mask)];
        if (!keys && s != empty) __builtin_prefetch(td + 4 * UW(s));
    }
    // Enter table cell j: false when an equal key is there already.
    bool insert(UW j) {
        int32_t key = tablekey(td, j);
        uint32_t h = find(key);
        if (slot[h] != empty) return false;
        slot[h] = keys ? key : int32_t(j);
        return true;
    }
};

// Walks this many keys apart: f(i) runs while the cell for key i + AHEAD and
// the home slot for key i + 2 AHEAD are on their way, so that the misses of
// several walks overlap instead of following one another.
constexpr UW AHEAD = 8;

template <class Key, class F>
void walkahead(const KeySlots& t, UW n, Key key, F f) {
    UW i = 0;
    for (; i + 2 * AHEAD < n; i++) {
        t.warm(key(i + 2 * AHEAD));
        t.warmcell(key(i + AHEAD));
        f(i);
    }
    for (; i < n; i++) f(i);
}

// ---- index-of ----------------------------------------------------------------------------

// One entry per key value from min to max; the first position of each key
// wins because the table is entered from the last cell to the first.
template <class Z, int PW>
void iota4direct(const Keys4& k, int io) {
    UW R = UW(int64_t(k.max) - k.min) + 1;
    uint32_t zt = ptype(arg(REG_RESULT));
    worktable(zt, R);
    Z* tab = argdata<Z>(REG_WORK);
    // x⍳x looks up only keys of the table, whose entries are all written.
    if (!k.self) fillslots(tab, R, indexat<Z>(k.c, io));
    const uint8_t* td = argdata<uint8_t>(REG_LEFT);
    uint32_t lo = uint32_t(k.min);
    for (UW j = k.c; j-- > 0;) tab[uint32_t(tablekey(td, j)) - lo] = indexat<Z>(j, io);
    const uint8_t* pd = argdata<uint8_t>(REG_RIGHT);
    Z* z = argdata<Z>(REG_RESULT);
    for (UW i = 0; i < k.n; i++) z[i] = tab[uint32_t(probekey<PW>(pd, i)) - lo];
    slotrelease(&reg(REG_WORK).pocket);
}

// Slots of cell indices, the cell count marking an empty slot.
template <class Z, int PW>
void iota4hash(const Keys4& k, int io) {
    KeySlots t(k, -1, REG_LEFT);
    Z* z = argdata<Z>(REG_RESULT);
    auto cellkey = [&](UW i) { return tablekey(t.td, i); };
    walkahead(t, k.c, cellkey, [&](UW i) {
        t.insert(i);
        // x⍳x: the slot now holds the first cell equal to cell i.
        if (k.self) z[i] = indexat<Z>(UW(t.slot[t.find(tablekey(t.td, i))]), io);
    });
    if (!k.self) {
        const uint8_t* pd = argdata<uint8_t>(REG_RIGHT);
        auto key = [&](UW i) { return probekey<PW>(pd, i); };
        walkahead(t, k.n, key, [&](UW i) { z[i] = indexat<Z>(UW(t.slot[t.find(key(i))]), io); });
    }
    slotrelease(&reg(REG_WORK).pocket);
}

// ---- membership ----------------------------------------------------------------------------

// One bit per key value, based at the multiple of 8 at or below min.
template <int PW>
void memb4bits(const Keys4& k) {
    int64_t base = int64_t(k.min) & ~int64_t(7);
    worktable(ET_INT8, UW((int64_t(k.max) - k.min) >> 3) + 2);
    uint8_t* bits = argdata<uint8_t>(REG_WORK);
    std::memset(bits, 0, pocketcount(arg(REG_WORK)));
    const uint8_t* td = argdata<uint8_t>(REG_LEFT);
    for (UW j = 0; j < k.c; j++) {
        UW b = UW(int64_t(tablekey(td, j)) - base);
        bits[b >> 3] |= uint8_t(0x80 >> (b & 7));
    }
    const uint8_t* pd = argdata<uint8_t>(REG_RIGHT);
    resultbits(k.n, [&](UW i) {
        UW b = UW(int64_t(probekey<PW>(pd, i)) - base);
        return (bits[b >> 3] >> (7 - (b & 7))) & 1;
    });
    slotrelease(&reg(REG_WORK).pocket);
}

template <int PW>
void memb4hash(const Keys4& k, int64_t code) {
    KeySlots t(k, code, REG_LEFT);
    for (UW j = 0; j < k.c; j++) t.insert(j);
    const uint8_t* pd = argdata<uint8_t>(REG_RIGHT);
    resultbits(k.n, [&](UW i) { return t.slot[t.find(probekey<PW>(pd, i))] != t.empty; });
    slotrelease(&reg(REG_WORK).pocket);
}

// ---- unique ---------------------------------------------------------------------------------

// The argument's shape with room for all its cells in the result register;
// run() appends the cells kept and returns their number, to which the result is cut.
template <class Run>
void uniquecells(Run run) {
    W* y = arg(REG_RIGHT);
    uint32_t r = prank(y);
    W* z = getarray(ptype(y), r, pocketcount(y));
    std::memcpy(pshape(z), pshape(arg(REG_RIGHT)), r * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    UW kept = run();
    z = arg(REG_RESULT);
    pshape(z)[0] = kept;
    trimarray(z);
}

}  // namespace

int ix_uniq4_bits(const Keys4& k) {
    uniquecells([&] {
        int64_t base = int64_t(k.min) & ~int64_t(7);
        worktable(ET_INT8, UW((int64_t(k.max) - k.min) >> 3) + 2);
        uint8_t* bits = argdata<uint8_t>(REG_WORK);
        std::memset(bits, 0xFF, pocketcount(arg(REG_WORK)));
        const uint8_t* __restrict d = argdata<uint8_t>(REG_RIGHT);
        uint8_t* __restrict out = argdata<uint8_t>(REG_RESULT);
        const UW c = k.c;
        UW kept = 0;
        // Every cell is written at the next place; only a first occurrence
        // moves it on.  The key's byte is found from the key's top bits (base
        // is a multiple of 8), its bit is tested and cleared, and the byte
        // stored back.
        const uintptr_t origin = uintptr_t(bits) - uintptr_t(base >> 3);
        auto step = [&](UW j) {
            int32_t key = tablekey(d, j);
            uint8_t* at = reinterpret_cast<uint8_t*>(origin + uintptr_t(int64_t(key >> 3)));
            unsigned s = unsigned(~key) & 7, byte = *at, first = byte & (1u << s);
            std::memcpy(out + 4 * kept, &key, 4);
            kept += first >> s;
            *at = uint8_t(byte ^ first);
        };
        UW j = 0;
        for (; j + 4 <= c; j += 4) step(j), step(j + 1), step(j + 2), step(j + 3);
        for (; j < c; j++) step(j);
        slotrelease(&reg(REG_WORK).pocket);
        return kept;
    });
    return 1;
}

int ix_uniq4_hash(const Keys4& k, int64_t code) {
    uniquecells([&] {
        KeySlots t(k, code, REG_RIGHT);
        uint8_t* out = argdata<uint8_t>(REG_RESULT);
        UW kept = 0;
        for (UW j = 0; j < k.c; j++)
            if (t.insert(j)) std::memcpy(out + 4 * kept++, t.td + 4 * j, 4);
        slotrelease(&reg(REG_WORK).pocket);
        return kept;
    });
    return 1;
}

void worktable(uint32_t t, UW count) {
    slotrelease(&reg(REG_WORK).pocket);
    W* w = getarray(t, 1, count);
    kindword(w) |= KW_KEEPTYPE;
    reg(REG_WORK).pocket = A(w);
}

int64_t ix_range4(int mode, int tk, int pk, Keys4* k) {
    if (!applies(tk, pk, k)) return 0;
    // At most half full: twice the cells, rounded up to a power of two, and 256 at least.
    k->q = UW(1) << (bitlength(std::max<UW>(k->c - 1, 64)) + 1);
    if (k->c + UW(curio()) > 2147483647) k->q = ~UW(0);
    rangescan(ET_INT32, k->c, pdata(arg(tk)), &k->min, &k->max);
    auto fits = [&] {
        UW R = UW(int64_t(k->max) - k->min) + 1;
        if (k->q == ~UW(0)) return true;
        return mode == 1 ? R <= k->q : ((R + 7) >> 3) <= 4 * k->q;
    };
    bool fit = fits();
    if (fit && !k->self) {
        int32_t lo, hi;
        const void* pd = pdata(arg(pk));
        if (k->pw == 1) {
            int8_t a, b;
            rangescan(ET_INT8, k->n, pd, &a, &b);
            lo = a, hi = b;
        } else if (k->pw == 2) {
            int16_t a, b;
            rangescan(ET_INT16, k->n, pd, &a, &b);
            lo = a, hi = b;
        } else {
            rangescan(ET_INT32, k->n, pd, &lo, &hi);
        }
        k->min = std::min(k->min, lo);
        k->max = std::max(k->max, hi);
        fit = fits();
    }
    if (fit) return 1;
    if (k->min > INT32_MIN) return INT32_MIN;
    if (k->max < INT32_MAX) return INT32_MAX;
    return -1;
}

int ix_iota4() {
    Keys4 k;
    int64_t code = ix_range4(1, REG_LEFT, REG_RIGHT, &k);
    if (code == 0) return 0;
    int io = curio();
    byindextype(ptype(arg(REG_RESULT)), [&](auto z) {
        using Z = std::decay_t<decltype(z)>;
        byprobe(k.pw, [&](auto w) {
            if (code == 1) iota4direct<Z, std::decay_t<decltype(w)>::value>(k, io);
            else iota4hash<Z, std::decay_t<decltype(w)>::value>(k, io);
        });
    });
    return 1;
}

int ix_memb4() {
    Keys4 k;
    int64_t code = ix_range4(0, REG_LEFT, REG_RIGHT, &k);
    if (code == 0) return 0;
    byprobe(k.pw, [&](auto w) {
        if (code == 1) memb4bits<std::decay_t<decltype(w)>::value>(k);
        else memb4hash<std::decay_t<decltype(w)>::value>(k, code);
    });
    return 1;
}

int ix_table4() {
    if (!reg(REG_LEFT).pocket) aplerror(ERR_SYNTAX, 0, 0, "ix", 217);
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isref(l) || !isref(r) || !isarray(P(l)) || !isarray(P(r))) aplerror(ERR_DOMAIN, 0, 0, "ix", 218);
    if (ptype(P(r)) == ET_NESTED) return 0;
    // The right argument's cells are the table; the left one's the probes.
    Keys4 k;
    int64_t code = ix_range4(0, REG_RIGHT, REG_LEFT, &k);
    if (code == 0) return 0;
    const uint8_t* td;
    if (code == 1) {
        // Every bit set; the bit of each key present cleared.
        int64_t base = int64_t(k.min) & ~int64_t(7);
        UW bits = UW((int64_t(k.max) - k.min) >> 3) * 8 + 16;
        W* z = getarray(ET_BOOL, 1, bits);
        reg(REG_RESULT).pocket = A(z);
        uint8_t* b = static_cast<uint8_t*>(pdata(z));
        std::memset(b, 0xFF, bits / 8);
        td = argdata<uint8_t>(REG_RIGHT);
        for (UW j = 0; k.self && j < k.c; j++) {
            UW x = UW(int64_t(tablekey(td, j)) - base);
            b[x >> 3] &= uint8_t(~(0x80 >> (x & 7)));
        }
        return 1;
    }
    KeySlots t(k, code, REG_RIGHT);
    for (UW j = 0; k.self && j < k.c; j++) t.insert(j);
    reg(REG_RESULT).pocket = reg(REG_WORK).pocket;
    reg(REG_WORK) = RegisterSlot{};
    kindword(arg(REG_RESULT)) &= ~KW_KEEPTYPE;
    return 1;
}
