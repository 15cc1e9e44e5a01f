// Narrowing arrays to their narrowest type, and retyping.
#include "memory/squeeze.h"

#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "state/aplerror.h"

using namespace movs;

#define BIT(t) (1u << (t))
const uint16_t losslesssources[NTYPES] = {
    BIT(ET_CHAR8),
    BIT(ET_BOOL),
    BIT(ET_BOOL) | BIT(ET_INT8),
    BIT(ET_BOOL) | BIT(ET_INT8) | BIT(ET_INT16),
    BIT(ET_BOOL) | BIT(ET_INT8) | BIT(ET_INT16) | BIT(ET_INT32),
    BIT(ET_BOOL) | BIT(ET_INT8) | BIT(ET_INT16) | BIT(ET_INT32) | BIT(ET_FLOAT),
    0x7FFF,
    BIT(ET_CHAR8) | BIT(ET_WCHAR8),
    BIT(ET_CHAR8) | BIT(ET_WCHAR8) | BIT(ET_WCHAR16),
    BIT(ET_CHAR8) | BIT(ET_WCHAR8) | BIT(ET_WCHAR16) | BIT(ET_WCHAR32),
    BIT(ET_BOOL) | BIT(ET_INT8) | BIT(ET_INT16) | BIT(ET_INT32) | BIT(ET_FLOAT) | BIT(ET_CMPX),
    0,
    BIT(ET_BOOL) | BIT(ET_INT8) | BIT(ET_INT16) | BIT(ET_INT32) | BIT(ET_FLOAT) | BIT(ET_DECF_DPD),
    0,
    BIT(ET_BOOL) | BIT(ET_INT8) | BIT(ET_INT16) | BIT(ET_INT32) | BIT(ET_FLOAT) | BIT(ET_DECF_DPD) |
        BIT(ET_DECF_BID),
};
#undef BIT

static bool lossless(uint32_t s, uint32_t d) { return (losslesssources[d] >> s) & 1; }

// ---- scans ----------------------------------------------------------------------

uint32_t inttype(int64_t lo, int64_t hi) {
    if (lo >= 0 && hi <= 1) return ET_BOOL;
    if (lo >= -128 && hi <= 127) return ET_INT8;
    if (lo >= -32768 && hi <= 32767) return ET_INT16;
    return ET_INT32;
}

template <class T>
static uint32_t intscan(const T* v, UW n) {
    T lo = 0, hi = 0;
    for (UW i = 0; i < n; i++) {
        lo = v[i] < lo ? v[i] : lo;
        hi = v[i] > hi ? v[i] : hi;
    }
    return inttype(lo, hi);
}

// Float values that all equal their 32-bit integer: the narrowest integer
// type; anything else stays float64.  The values go in blocks without a
// branch, and the scan ends after the first block that holds another value:
// most float arrays show one at once (a load checks every array saved as
// narrowest this way).
static uint32_t floatscan(const double* v, UW n) {
    constexpr UW BLOCK = 64;
    double lo = 0, hi = 0;
    for (UW i = 0; i < n; i += BLOCK) {
        UW end = n - i < BLOCK ? n : i + BLOCK;
        bool whole = true;
        for (UW j = i; j < end; j++) {
            double x = v[j];
            int32_t k;
            whole &= dblint32(x, &k);
            lo = x < lo ? x : lo;
            hi = x > hi ? x : hi;
        }
        if (!whole) return ET_FLOAT;
    }
    return inttype(static_cast<int64_t>(lo), static_cast<int64_t>(hi));
}

template <class T>
static uint32_t charscan(const T* v, UW n) {
    T hi = 0;
    for (UW i = 0; i < n; i++) hi = v[i] > hi ? v[i] : hi;
    return hi < 256 ? ET_WCHAR8 : hi < 65536 ? ET_WCHAR16 : ET_WCHAR32;
}

static uint32_t cmpxscan(const double* v, UW n) {
    for (UW i = 0; i < n; i++)
        if (v[2 * i + 1] != 0) return ET_CMPX;   // a NaN is not 0 either
    return floatscan(v, 2 * n);
}

static uint32_t decscan(const Dec* v, UW n) {
    int64_t lo = 0, hi = 0;
    for (UW i = 0; i < n; i++) {
        Dec d = v[i];
        if (!decisint32(d)) return ET_DECF_BID;
        int32_t x = dectoi32(d);
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    }
    return inttype(lo, hi);
}

uint32_t narrowest(uint32_t type, const void* data, UW n) {
    switch (type) {
    case ET_INT8: return intscan(static_cast<const int8_t*>(data), n);
    case ET_INT16: return intscan(static_cast<const int16_t*>(data), n);
    case ET_INT32: return intscan(static_cast<const int32_t*>(data), n);
    case ET_FLOAT: return floatscan(static_cast<const double*>(data), n);
    case ET_WCHAR16: return charscan(static_cast<const uint16_t*>(data), n);
    case ET_WCHAR32: return charscan(static_cast<const uint32_t*>(data), n);
    case ET_CMPX: return cmpxscan(static_cast<const double*>(data), n);
    case ET_DECF_DPD:
    case ET_DECF_BID: return decscan(static_cast<const Dec*>(data), n);
    default: return type;
    }
}

// ---- conversion in place ------------------------------------------------------------

// Pack 0/1 values of type T to bits over the same data, first element in the
// high bit; each byte is written only after its eight elements were read.
template <class T>
static void pack(uint8_t* data, UW n) {
    const T* v = reinterpret_cast<const T*>(data);
    for (UW i = 0; i < n; i += 8) {
        unsigned b = 0;
        UW k = n - i < 8 ? n - i : 8;
        for (UW j = 0; j < k; j++) b |= static_cast<unsigned>(v[i + j] != 0) << (7 - j);
        data[i / 8] = static_cast<uint8_t>(b);
    }
}

// Convert n elements of type s at data to type d over the same data (d no wider).
static void convertinplace(uint8_t* data, uint32_t s, uint32_t d, UW n) {
    if (rowof(s) == rowof(d)) return;   // one encoding for both decimal types
    if (d == ET_BOOL && s >= ET_INT8 && s <= ET_FLOAT) {
        switch (s) {
        case ET_INT8: pack<int8_t>(data, n); break;
        case ET_INT16: pack<int16_t>(data, n); break;
        case ET_INT32: pack<int32_t>(data, n); break;
        default: pack<double>(data, n); break;
        }
        return;
    }
    AccCursor src, dst;
    src.cur = dst.cur = data;
    src.mask = dst.mask = 128;
    acc_moves[s][d](&dst, &src, n);
}

static void settype(W* p, uint32_t t) { kindword(p) = (kindword(p) & ~0xF00u) | (t << 8); }

int squeeze_array(W* p) {
    uint32_t kw = kindword(p);
    if ((kw & KW_KIND) != PK_SIMPLE || (kw & (KW_KEEPTYPE | KW_NARROWEST))) return 0;
    return squeeze_known(p, narrowest(ptype(p), pdata(p), pocketcount(p)));
}

int squeeze_known(W* p, uint32_t e) {
    uint32_t kw = kindword(p);
    if ((kw & KW_KIND) != PK_SIMPLE || (kw & (KW_KEEPTYPE | KW_NARROWEST))) return 0;
    kindword(p) |= KW_NARROWEST;
    UW n = pocketcount(p);
    uint32_t t = ptype(p);
    if (e == t) return 0;
    if (e == ET_BOOL && n <= 1) {
        e = ET_INT8;
        if (t == ET_INT8) return 0;
    }
    convertinplace(static_cast<uint8_t*>(pdata(p)), t, e, n);
    settype(p, e);
    trimarray(p);   // the tail becomes a free block
    return 1;
}

int squeezable(W* p) {
    if (!(kindword(p) & KW_NARROWEST)) return 0;
    UW n = pocketcount(p);
    uint32_t t = ptype(p);
    if (t == ET_INT8 && n < 2) return 0;
    return narrowest(t, pdata(p), n) != t;
}

// ---- retype ---------------------------------------------------------------------------

// A new array of type d with the shape of the array held in slot.
static W* sameshape(W* slot, uint32_t d) {
    W* a = P(slot[0]);
    W* b = getarray(d, prank(a), pocketcount(a));
    a = P(slot[0]);   // the allocation may have moved it
    std::memcpy(pshape(b), pshape(a), prank(a) * sizeof(W));
    return b;
}

// Put b into slot in place of the array it held, which loses the slot's reference.
static void replace(W* slot, W* b) {
    W old = slot[0];
    slot[0] = A(b);
    _relpref(&old);
}

void retype(W* slot, uint32_t d) {
    W* a = P(slot[0]);
    if (!isref(slot[0]) || !isarray(a)) APLERR(ERR_DOMAIN);
    UW n = pocketcount(a);
    uint32_t s = ptype(a);
    if (n == 0) {
        replace(slot, sameshape(slot, d));
        return;
    }
    if (s == ET_NESTED) APLERR(ERR_DOMAIN);
    if (s == d) return;
    constexpr uint8_t CLASS = TF_CHAR | TF_NUMERIC;
    if ((typeinfo[s].flags & CLASS) != (typeinfo[d].flags & CLASS)) APLERR(ERR_DOMAIN);
    uint32_t kw = kindword(a);
    bool copy = typeinfo[d].log2bits > typeinfo[s].log2bits ||
                ((kw & KW_KEEPTYPE) && pcount(a) >= 2) || (kw & KW_MAPPED);

    if (!lossless(s, d)) {
        bool examine = true;
        if (kw & KW_NARROWEST) {
            copy = true;
            examine = s == ET_INT8 && n < 2;
        }
        if (!examine || !lossless(narrowest(s, pdata(a), n), d)) {
            // The values do not fit exactly: only non-integral sources may still
            // convert, element by element under the readers' tolerance.
            if (!(typeinfo[s].flags & TF_NONINT)) APLERR(ERR_DOMAIN);
            AccStep rd = acc_readers[s][d];
            AccCursor c;
            c.cur = static_cast<uint8_t*>(pdata(a));
            c.mask = 128;
            c.msg = 0;
            for (UW i = 0; i < n; i++) rd(&c);   // every failure is raised before anything is made
            W* b = sameshape(slot, d);
            a = P(slot[0]);
            c.cur = static_cast<uint8_t*>(pdata(a));
            AccCursor w;
            w.cur = static_cast<uint8_t*>(pdata(b));
            w.mask = 128;
            AccStep wr = acc_writers[d][d];
            for (UW i = 0; i < n; i++) {
                rd(&c);
                w.value = c.value;
                wr(&w);
            }
            replace(slot, b);
            return;
        }
    }

    if (copy) {
        W* b = sameshape(slot, d);
        a = P(slot[0]);
        AccCursor src, dst;
        src.cur = static_cast<uint8_t*>(pdata(a));
        dst.cur = static_cast<uint8_t*>(pdata(b));
        src.mask = dst.mask = 128;
        acc_moves[s][d](&dst, &src, n);
        replace(slot, b);
        return;
    }
    convertinplace(static_cast<uint8_t*>(pdata(a)), s, d, n);
    settype(a, d);
    kindword(a) &= ~KW_NARROWEST;
    trimarray(a);
}
