// The typed reductions: one loop template instantiated per function and
// element type, the exact sums of runs of numbers, the whole-vector fast
// reductions of the function records, and 2 f/ on boolean vectors.
#include "operators/nans.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "kernels/vreduce.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "scalar/dispatch.h"
#include "scalar/selectors.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/match.h"

using Dec = BID_UINT128;

SumThresholds sumthresholds = {~UW(0), ~UW(0), ~UW(0), i32sum_sse2};

// The shortest runs that fill a 16-byte vector.
void reducefast_init() {
    sumthresholds = {15, 7, 3, __builtin_cpu_supports("avx2") ? i32sum_avx2 : i32sum_sse2};
}

namespace {

double dectodbl(Dec d) { return bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, decstatus()); }

// ---- counting and exact sums -----------------------------------------------------------------

__attribute__((target("popcnt"))) UW popwords_hw(const uint64_t* w, UW n) {
    UW c = 0;
    for (UW i = 0; i < n; i++) c += UW(__builtin_popcountll(w[i]));
    return c;
}
UW popwords_sw(const uint64_t* w, UW n) {
    UW c = 0;
    for (UW i = 0; i < n; i++) {
        uint64_t x = w[i] - ((w[i] >> 1) & 0x5555555555555555);
        x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
        c += UW((((x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F) * 0x0101010101010101) >> 56);
    }
    return c;
}

// The one bits among the first n bits at data (whole words, then the bits of
// the last word that belong to the run).
UW bitcount(const void* data, UW n) {
    const uint64_t* w = static_cast<const uint64_t*>(data);
    bool hw = __builtin_cpu_supports("popcnt");
    UW c = hw ? popwords_hw(w, n / 64) : popwords_sw(w, n / 64);
    if (UW r = n % 64) {
        // the first r elements are the high bits of the byte-reversed word
        uint64_t last = __builtin_bswap64(w[n / 64]) >> (64 - r);
        c += popwords_sw(&last, 1);
    }
    return c;
}

// A 64-bit integer total as int32, or in the float representation in force.
uint32_t inttotal(__int128 s, int fr, void* cell) {
    if (s >= INT32_MIN && s <= INT32_MAX) {
        int32_t v = int32_t(s);
        std::memcpy(cell, &v, 4);
        return ET_INT32;
    }
    if (fr == 1287) {
        // high word × 2^64 + the low word taken unsigned
        Dec hi = bid128_from_int64(int64_t(s >> 64)), lo = bid128_from_uint64(uint64_t(s));
        Dec two64 = bid128_from_uint64(uint64_t(1) << 63);
        two64 = bid128_add(two64, two64, BID_ROUNDING_TO_NEAREST, decstatus());
        Dec v = bid128_fma(hi, two64, lo, BID_ROUNDING_TO_NEAREST, decstatus());
        std::memcpy(cell, &v, 16);
        return ET_DECF_BID;
    }
    // bits 48 to 111 as a signed integer × 2^48, plus the low 48 bits
    double v = double(int64_t(s >> 48)) * 281474976710656.0 + double(uint64_t(s) & 0xFFFFFFFFFFFF);
    std::memcpy(cell, &v, 8);
    return ET_FLOAT;
}

template <class T>
__int128 intsum(const void* data, UW n, UW threshold, uint64_t* (*kernel)(uint64_t*, const void*, uint64_t)) {
    if (n > threshold) {
        uint64_t hl[2];
        kernel(hl, data, n);
        return __int128(int64_t(hl[0])) * (__int128(1) << 64) + __int128(hl[1]);
    }
    int64_t s = 0;
    const T* x = static_cast<const T*>(data);
    for (UW i = 0; i < n; i++) s += x[i];
    return s;
}

}  // namespace

uint32_t vecsum(uint32_t t, UW n, const void* data, void* cell) {
    int fr = curfr();
    switch (t) {
    case ET_BOOL: return inttotal(bitcount(data, n), fr, cell);
    case ET_INT8: return inttotal(intsum<int8_t>(data, n, sumthresholds.i8sum, i8sum_sse2), fr, cell);
    case ET_INT16: return inttotal(intsum<int16_t>(data, n, sumthresholds.i16sum, i16sum_sse2), fr, cell);
    case ET_INT32: return inttotal(intsum<int32_t>(data, n, sumthresholds.i32sum, sumthresholds.i32kernel), fr, cell);
    case ET_FLOAT: {
        const double* x = static_cast<const double*>(data);
        if (fr == 1287) {
            Dec s = bid128_from_int32(0);
            for (UW i = 0; i < n; i++) s = bid128_add(s, dbltodec(x[i]), BID_ROUNDING_TO_NEAREST, decstatus());
            std::memcpy(cell, &s, 16);
            return ET_DECF_BID;
        }
        double s = 0;
        for (UW i = 0; i < n; i++) s += x[i];
        std::memcpy(cell, &s, 8);
        return ET_FLOAT;
    }
    case ET_CMPX: {
        const double* x = static_cast<const double*>(data);
        double s[2] = {0, 0};
        for (UW i = 0; i < n; i++) {
            s[0] += x[2 * i];
            s[1] += x[2 * i + 1];
        }
        std::memcpy(cell, s, 16);
        return ET_CMPX;
    }
    case ET_DECF_BID:
    case ET_DECF_DPD: {
        const Dec* x = static_cast<const Dec*>(data);
        if (fr == 1287) {
            Dec s = bid128_from_int32(0);
            for (UW i = 0; i < n; i++) s = bid128_add(s, x[i], BID_ROUNDING_TO_NEAREST, decstatus());
            std::memcpy(cell, &s, 16);
            return ET_DECF_BID;
        }
        double s = 0;
        for (UW i = 0; i < n; i++) s += dectodbl(x[i]);
        std::memcpy(cell, &s, 8);
        return ET_FLOAT;
    }
    default: return 0;
    }
}

// ---- the typed reductions --------------------------------------------------------------------

namespace {

struct Plus {
    template <class T> static T op(T a, T b) { return a + b; }
};
struct Times {
    template <class T> static T op(T a, T b) { return a * b; }
};
struct Max {
    template <class T> static T op(T a, T b) { return a > b ? a : b; }
};
struct Min {
    template <class T> static T op(T a, T b) { return a < b ? a : b; }
};

// One contiguous run of b elements reduced from the last towards the first,
// four at a time in that order.
template <class F, class T>
T runreduce(const T* x, UW b) {
    T acc = x[b - 1];
    UW i = b - 1;
    for (; i >= 4; i -= 4) {
        acc = F::op(acc, x[i - 1]);
        acc = F::op(acc, x[i - 2]);
        acc = F::op(acc, x[i - 3]);
        acc = F::op(acc, x[i - 4]);
    }
    while (i) acc = F::op(acc, x[--i]);
    return acc;
}

// The last axis, one row at a time.
template <class T>
T rowmax(const T* x, UW b, bool hi) {
    if constexpr (sizeof(T) == 8) return hi ? dblmax(x, b) : dblmin(x, b);
    else if constexpr (sizeof(T) == 1) return T(hi ? int8max(x, b) : int8min(x, b));
    else return T(hi ? intmax(sizeof(T) == 2 ? ET_INT16 : ET_INT32, b, x) : intmin(sizeof(T) == 2 ? ET_INT16 : ET_INT32, b, x));
}

// H blocks of b rows of u elements into H × u results.
template <class F, class T>
void axisreduce(T* __restrict z, const T* __restrict x, UW H, UW b, UW u) {
    constexpr bool ext = std::is_same_v<F, Max> || std::is_same_v<F, Min>;
    for (UW h = 0; h < H; h++, x += b * u, z += u) {
        if (u == 1) {
            if constexpr (ext) *z = rowmax(x, b, std::is_same_v<F, Max>);
            else *z = runreduce<F>(x, b);
        } else if (b == 1) {
            std::memcpy(z, x, u * sizeof(T));
        } else {
            const T* last = x + (b - 1) * u;
            const T* prev = last - u;
            for (UW i = 0; i < u; i++) z[i] = F::op(prev[i], last[i]);
            for (UW r = b - 2; r-- > 0;) {
                const T* row = x + r * u;
                for (UW i = 0; i < u; i++) z[i] = F::op(row[i], z[i]);
            }
        }
    }
}

template <class F>
void axisreduceof(uint32_t t, void* z, const void* x, UW H, UW b, UW u) {
    switch (t) {
    case ET_INT8: return axisreduce<F>(static_cast<int8_t*>(z), static_cast<const int8_t*>(x), H, b, u);
    case ET_INT16: return axisreduce<F>(static_cast<int16_t*>(z), static_cast<const int16_t*>(x), H, b, u);
    case ET_INT32: return axisreduce<F>(static_cast<int32_t*>(z), static_cast<const int32_t*>(x), H, b, u);
    default: return axisreduce<F>(static_cast<double*>(z), static_cast<const double*>(x), H, b, u);
    }
}

// A result of type t, the argument's shape without the axis, in the result
// register; its data.
void* resultwithout(uint32_t t, int axis, UW count) {
    W* w = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(w);
    W* z = getarray(t, r - 1, count);
    w = P(reg(REG_RIGHT).pocket);
    for (uint32_t i = 0, j = 0; i < r; i++)
        if (int(i) != axis) pshape(z)[j++] = pshape(w)[i];
    reg(REG_RESULT).pocket = A(z);
    return pdata(z);
}

// +/ of integers along the last axis: one exact sum per row.
bool intplusrows(uint32_t t, UW H, UW b) {
    bool small = (t == ET_INT8 && b <= 16777216) || (t == ET_INT16 && b <= 65536);
    if (!small && curfr() == 1287) return false;
    uint32_t zt = small ? ET_INT32 : ET_FLOAT;
    void* z = resultwithout(zt, int(prank(P(reg(REG_RIGHT).pocket))) - 1, H);
    const uint8_t* x = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    UW row = b * typeinfo[t].bytes;
    for (UW h = 0; h < H; h++, x += row) {
        alignas(16) uint8_t cell[16];
        uint32_t st = vecsum(t, b, x, cell);
        if (small) {
            std::memcpy(static_cast<int32_t*>(z) + h, cell, 4);
        } else {
            double v;
            if (st == ET_INT32) {
                int32_t i;
                std::memcpy(&i, cell, 4);
                v = i;
            } else {
                std::memcpy(&v, cell, 8);
            }
            static_cast<double*>(z)[h] = v;
        }
    }
    squeeze_array(P(reg(REG_RESULT).pocket));
    return true;
}

}  // namespace

bool reducefast(W c, int axis) {
    if (c != 2 && c != 4 && c != 6 && c != 7) return false;
    W* w = P(reg(REG_RIGHT).pocket);
    if (pkind(w) != PK_SIMPLE) return false;
    if (ptype(w) == ET_CMPX) {
        squeeze_array(w);
        w = P(reg(REG_RIGHT).pocket);
    }
    uint32_t t = ptype(w), r = prank(w);
    if (t < ET_INT8 || t > ET_FLOAT) return false;
    UW H = 1, u = 1, b = pshape(w)[axis];
    for (int i = 0; i < axis; i++) H *= pshape(w)[i];
    for (uint32_t i = axis + 1; i < r; i++) u *= pshape(w)[i];
    if (c == 2 && t != ET_FLOAT && int(r) - 1 == axis) return intplusrows(t, H, b);
    if (r < 2 || b < 1 || (H <= 1 && u <= 1)) return false;
    if ((c == 2 || c == 4) && t != ET_FLOAT) return false;
    if (t == ET_FLOAT && curfr() != 645) return false;
    bool fp = c == 2 || c == 4;
    void* z = resultwithout(t, axis, H * u);
    const void* x = pdata(P(reg(REG_RIGHT).pocket));
    if (fp) fpcheck();
    switch (c) {
    case 2: axisreduceof<Plus>(t, z, x, H, b, u); break;
    case 4: axisreduceof<Times>(t, z, x, H, b, u); break;
    case 6: axisreduceof<Max>(t, z, x, H, b, u); break;
    default: axisreduceof<Min>(t, z, x, H, b, u); break;
    }
    if (fp && fpcheck()) aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
    return true;
}

// ---- whole vectors to one value ----------------------------------------------------------------

namespace {

// The one-element result of the reduction in the right register (every
// shape word 1, rank one less), its data.
void* single(uint32_t t) {
    W* w = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(w) ? prank(w) - 1 : 0;
    W* z = getarray(t, r, 1);
    for (uint32_t i = 0; i < r; i++) pshape(z)[i] = 1;
    reg(REG_RESULT).pocket = A(z);
    return pdata(z);
}

const void* argdata(UW* n, uint32_t* t) {
    W* w = P(reg(REG_RIGHT).pocket);
    *n = pocketcount(w);
    *t = ptype(w);
    return pdata(w);
}

bool sumfast() {
    UW n;
    uint32_t t;
    argdata(&n, &t);
    alignas(16) uint8_t cell[16];
    uint32_t st = vecsum(t, n, pdata(P(reg(REG_RIGHT).pocket)), cell);
    if (st == ET_FLOAT && !std::isfinite(*reinterpret_cast<double*>(cell))) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 2671);
    if (st == ET_CMPX) {
        const double* d = reinterpret_cast<const double*>(cell);
        if (!std::isfinite(d[0]) || !std::isfinite(d[1])) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 2678);
    }
    if (st == ET_DECF_BID && !bid128_isFinite(*reinterpret_cast<Dec*>(cell)))
        aplerror(ERR_DOMAIN, 0, 0, "arith_su", 2683);
    if (!st) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 2687);
    std::memcpy(single(st), cell, typeinfo[st].bytes);
    return true;
}

// Booleans: 1 when no bit is 0 (× and ⌊) or some bit is 1 (⌈).
bool boolsingle(bool any) {
    UW n;
    uint32_t t;
    const void* d = argdata(&n, &t);
    UW ones = bitcount(d, n);
    *static_cast<int8_t*>(single(ET_INT8)) = int8_t(any ? ones != 0 : ones == n);
    return true;
}

template <bool InDec>
bool productfast() {
    UW n;
    uint32_t t;
    argdata(&n, &t);
    if (t == ET_BOOL) return boolsingle(false);
    if (t < ET_INT8 || t > (InDec ? ET_DECF_BID : ET_FLOAT) || t == ET_CMPX || t == ET_NESTED ||
        (t > ET_FLOAT && t < ET_DECF_BID))
        return false;
    const void* d = pdata(P(reg(REG_RIGHT).pocket));
    if constexpr (InDec) {
        Dec p = bid128_from_int32(1);
        for (UW i = 0; i < n; i++) {
            Dec x;
            switch (t) {
            case ET_INT8: x = bid128_from_int32(static_cast<const int8_t*>(d)[i]); break;
            case ET_INT16: x = bid128_from_int32(static_cast<const int16_t*>(d)[i]); break;
            case ET_INT32: x = bid128_from_int32(static_cast<const int32_t*>(d)[i]); break;
            case ET_FLOAT: x = dbltodec(static_cast<const double*>(d)[i]); break;
            default: x = static_cast<const Dec*>(d)[i];
            }
            p = bid128_mul(p, x, BID_ROUNDING_TO_NEAREST, decstatus());
        }
        if (!bid128_isFinite(p)) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 3249);
        std::memcpy(single(ET_DECF_BID), &p, 16);
    } else {
        double p = 1;
        for (UW i = 0; i < n; i++) {
            switch (t) {
            case ET_INT8: p *= static_cast<const int8_t*>(d)[i]; break;
            case ET_INT16: p *= static_cast<const int16_t*>(d)[i]; break;
            case ET_INT32: p *= static_cast<const int32_t*>(d)[i]; break;
            default: p *= static_cast<const double*>(d)[i];
            }
        }
        if (!std::isfinite(p)) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 3177);
        *static_cast<double*>(single(ET_FLOAT)) = p;
    }
    return true;
}

template <bool Hi>
bool extremefast() {
    UW n;
    uint32_t t;
    const void* d = argdata(&n, &t);
    switch (t) {
    case ET_BOOL: return boolsingle(Hi);
    case ET_INT8: {
        int8_t v = int8_t(Hi ? int8max(d, n) : int8min(d, n));
        *static_cast<int8_t*>(single(ET_INT8)) = v;
        return true;
    }
    case ET_INT16:
    case ET_INT32: {
        int32_t v = Hi ? intmax(t, n, d) : intmin(t, n, d);
        void* z = single(t);
        if (t == ET_INT16) *static_cast<int16_t*>(z) = int16_t(v);
        else *static_cast<int32_t*>(z) = v;
        return true;
    }
    case ET_FLOAT: {
        double v = Hi ? dblmax(d, n) : dblmin(d, n);
        if (curfr() == 1287) {
            Dec x = dbltodec(v);
            std::memcpy(single(ET_DECF_BID), &x, 16);
        } else {
            *static_cast<double*>(single(ET_FLOAT)) = v;
        }
        return true;
    }
    case ET_DECF_BID:
    case ET_DECF_DPD: {
        const Dec* x = static_cast<const Dec*>(d);
        Dec v = x[0];
        for (UW i = 1; i < n; i++) {
            if (Hi ? bid128_quiet_greater(x[i], v, decstatus()) : bid128_quiet_less(x[i], v, decstatus())) v = x[i];
        }
        if (curfr() == 1287) {
            std::memcpy(single(ET_DECF_BID), &v, 16);
            return true;
        }
        double f = dectodbl(v);
        if (!std::isfinite(f)) aplerror(ERR_DOMAIN, 0, 0, "template", 512);
        *static_cast<double*>(single(ET_FLOAT)) = f;
        return true;
    }
    case ET_CMPX: return false;
    default: aplerror(ERR_DOMAIN, 0, 0, "template", 518);
    }
}

}  // namespace

void redfastinstall(FunctionRecord* floatrec, FunctionRecord* decrec) {
    for (FunctionRecord* rec : {floatrec, decrec}) {
        rec[2].redfast = sumfast;
        rec[6].redfast = extremefast<true>;
        rec[7].redfast = extremefast<false>;
    }
    floatrec[4].redfast = productfast<false>;
    decrec[4].redfast = productfast<true>;
}
