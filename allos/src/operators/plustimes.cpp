// +.× kernels.  The accumulator is int32 when one side is int8 and the inner
// length keeps every sum of products within int32, else float64 (decimal
// under ⎕FR 1287, complex when a side is complex).  Every kernel is the same
// loop: row i of the result gathers ⍺[i;k] × row k of ⍵ for k from 0 up, a
// zero ⍺[i;k] skipping its row, so that the inner loop runs along rows of ⍵
// and of the result; one column is a running sum unrolled by four.
#include "operators/plustimes.h"

#include <immintrin.h>

#include <cstring>
#include <type_traits>

#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

struct Cx {
    double re, im;
};

template <class Acc, class T>
inline Acc widen(T x) {
    if constexpr (std::is_same_v<Acc, Cx>) {
        if constexpr (std::is_same_v<T, Cx>) return x;
        else return Cx{double(x), 0};
    } else {
        return Acc(x);
    }
}
template <class T>
inline bool iszero(T x) {
    if constexpr (std::is_same_v<T, Cx>) return x.re == 0 && x.im == 0;
    else return x == 0;
}
template <class Acc>
inline Acc muladd(Acc z, Acc a, Acc b) {
    if constexpr (std::is_same_v<Acc, Cx>) return Cx{z.re + (a.re * b.re - a.im * b.im), z.im + (a.re * b.im + a.im * b.re)};
    else return z + a * b;
}

// z := z + a × row over c elements, each product rounded before the add.
void rowupdate_plain(double* __restrict z, double a, const double* __restrict row, UW c) {
    for (UW j = 0; j < c; j++) z[j] += a * row[j];
}
__attribute__((target("avx2"))) void rowupdate_avx2(double* __restrict z, double a, const double* __restrict row,
                                                     UW c) {
    __m256d x = _mm256_set1_pd(a);
    UW j = 0;
    for (; j + 4 <= c; j += 4)
        _mm256_storeu_pd(z + j, _mm256_add_pd(_mm256_loadu_pd(z + j), _mm256_mul_pd(x, _mm256_loadu_pd(row + j))));
    for (; j < c; j++) z[j] += a * row[j];
}
using RowUpdate = void (*)(double*, double, const double*, UW);
const RowUpdate rowupdate = __builtin_cpu_supports("avx2") ? rowupdate_avx2 : rowupdate_plain;

template <class L, class R, class Acc>
void kernel(const void* lv, const void* rv, void* zv, UW len, UW n, UW c) {
    const L* l = static_cast<const L*>(lv);
    const R* r = static_cast<const R*>(rv);
    Acc* z = static_cast<Acc*>(zv);
    if (c < 2) {
        for (UW i = 0; i < len; i++, l += n) {
            Acc s = z[i];
            UW k = 0;
            for (; k + 4 <= n; k += 4) {
                s = muladd(s, widen<Acc>(l[k]), widen<Acc>(r[k]));
                s = muladd(s, widen<Acc>(l[k + 1]), widen<Acc>(r[k + 1]));
                s = muladd(s, widen<Acc>(l[k + 2]), widen<Acc>(r[k + 2]));
                s = muladd(s, widen<Acc>(l[k + 3]), widen<Acc>(r[k + 3]));
            }
            for (; k < n; k++) s = muladd(s, widen<Acc>(l[k]), widen<Acc>(r[k]));
            z[i] = s;
        }
        return;
    }
    for (UW i = 0; i < len; i++, l += n, z += c) {
        const R* row = r;
        for (UW k = 0; k < n; k++, row += c) {
            Acc a = widen<Acc>(l[k]);
            if (iszero(a)) continue;
            if constexpr (std::is_same_v<R, double> && std::is_same_v<Acc, double>) rowupdate(z, a, row, c);
            else for (UW j = 0; j < c; j++) z[j] = muladd(z[j], a, widen<Acc>(row[j]));
        }
    }
}

// Decimal: a multiply and an add, each rounded once.
void deckernel(const void* lv, const void* rv, void* zv, UW len, UW n, UW c) {
    const BID_UINT128* l = static_cast<const BID_UINT128*>(lv);
    const BID_UINT128* r = static_cast<const BID_UINT128*>(rv);
    BID_UINT128* z = static_cast<BID_UINT128*>(zv);
    _IDEC_flags* st = decstatus();
    for (UW i = 0; i < len; i++, l += n, z += c) {
        const BID_UINT128* row = r;
        for (UW k = 0; k < n; k++, row += c) {
            if (bid128_isZero(l[k])) continue;
            for (UW j = 0; j < c; j++) z[j] = bid128_add(z[j], bid128_mul(l[k], row[j], movs::DECROUND, st), movs::DECROUND, st);
        }
    }
}

using Kernel = void (*)(const void*, const void*, void*, UW, UW, UW);

template <class L, class R>
Kernel pick(uint32_t acc) {
    if constexpr (std::is_integral_v<L> && std::is_integral_v<R> && (sizeof(L) == 1 || sizeof(R) == 1) &&
                  sizeof(L) + sizeof(R) <= 3)
        if (acc == ET_INT32) return kernel<L, R, int32_t>;
    if constexpr (!std::is_same_v<L, Cx> && !std::is_same_v<R, Cx>)
        if (acc == ET_FLOAT) return kernel<L, R, double>;
    if (acc == ET_CMPX) return kernel<L, R, Cx>;
    return nullptr;
}

template <class L>
Kernel pickright(uint32_t tr, uint32_t acc) {
    switch (tr) {
    case ET_INT8: return pick<L, int8_t>(acc);
    case ET_INT16: return pick<L, int16_t>(acc);
    case ET_INT32: return pick<L, int32_t>(acc);
    case ET_FLOAT: return pick<L, double>(acc);
    case ET_CMPX: return pick<L, Cx>(acc);
    default: return nullptr;
    }
}

// The kernel of a pair of element types and an accumulator; null for none.
Kernel kernelof(uint32_t tl, uint32_t tr, uint32_t acc) {
    if (acc == ET_DECF_BID) return tl == ET_DECF_BID && tr == ET_DECF_BID ? deckernel : nullptr;
    switch (tl) {
    case ET_INT8: return pickright<int8_t>(tr, acc);
    case ET_INT16: return pickright<int16_t>(tr, acc);
    case ET_INT32: return pickright<int32_t>(tr, acc);
    case ET_FLOAT: return pickright<double>(tr, acc);
    case ET_CMPX: return tr == ET_CMPX || tr <= ET_FLOAT ? pickright<Cx>(tr, acc) : nullptr;
    default: return nullptr;
    }
}

// The largest magnitude of an element type, as far as the int32 test needs it.
double bound(uint32_t t) {
    switch (t) {
    case ET_INT8: return 128;
    case ET_INT16: return 32768;
    case ET_INT32: return 2147000000;
    default: return 5000000000.0;
    }
}

}  // namespace

bool plustimes(UW len, UW n, UW c) {
    uint32_t tl = ptype(P(reg(REG_LEFT).pocket)), tr = ptype(P(reg(REG_RIGHT).pocket));
    if (!(typeinfo[tl].flags & TF_NUMERIC) || !(typeinfo[tr].flags & TF_NUMERIC) || len == 0 || c == 0) return false;
    if (tl == ET_BOOL && tr == ET_BOOL) return false;
    if (pocketcount(P(reg(REG_LEFT).pocket)) < 2 || pocketcount(P(reg(REG_RIGHT).pocket)) < 2) return false;
    if (tl == ET_DECF_DPD || tr == ET_DECF_DPD) return false;
    if (tl == ET_BOOL) retype(&reg(REG_LEFT).pocket, tl = ET_INT8);
    if (tr == ET_BOOL) retype(&reg(REG_RIGHT).pocket, tr = ET_INT8);
    int lo = typeinfo[tl].order, ro = typeinfo[tr].order;
    int big = lo > ro ? lo : ro, small = lo < ro ? lo : ro;
    uint32_t acc;
    if (big == 7) acc = ET_CMPX;
    else if (small <= 1 && big <= 6 && tl != ET_DECF_BID && tr != ET_DECF_BID &&
             double(n) * bound(tl) * bound(tr) <= 2147483647.0)
        acc = ET_INT32;
    else acc = curfr() == 1287 ? ET_DECF_BID : ET_FLOAT;
    Kernel k = kernelof(tl, tr, acc);
    if (!k) return false;
    acc_result.type = acc_result.want = int32_t(acc);
    void* z = acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    std::memset(z, 0, acc_result.count * typeinfo[acc].bytes);
    bool real = acc == ET_FLOAT || acc == ET_CMPX;
    if (real) fpcheck();
    if (acc == ET_DECF_BID) decflagsread();
    k(pdata(P(reg(REG_LEFT).pocket)), pdata(P(reg(REG_RIGHT).pocket)), z, len, n, c);
    if ((real && fpcheck()) || (acc == ET_DECF_BID && (decflagsread() & DEC_FAULTS)))
        aplerror(ERR_DOMAIN, 0, 0, "op", 4101);
    if (big < 6) squeeze_array(P(reg(REG_RESULT).pocket));
    return true;
}
