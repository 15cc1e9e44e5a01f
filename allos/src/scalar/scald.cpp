// The general dyadic driver, as far as it goes yet: + and - of simple numeric
// arrays with scalar extension, integer overflow redone in float64.
#include <cmath>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "scalar/scalfast.h"
#include "scalar/scalres.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

constexpr uint32_t INTBITS = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32;
constexpr uint32_t CHARBITS = 1u << ET_CHAR8 | 1u << ET_WCHAR8 | 1u << ET_WCHAR16 | 1u << ET_WCHAR32;

// Result shape into acc_result: equal shapes, or the one-element side extended.
void conform() {
    AccCursor& l = acc_left;
    AccCursor& r = acc_right;
    const AccCursor* shape = &l;
    if (l.count == 1 && r.count == 1) {
        shape = r.rank > l.rank ? &r : &l;
    } else if (l.count == 1) {
        shape = &r;
    } else if (r.count != 1) {
        if (l.rank != r.rank) aplerror(ERR_RANK, 0, 0, "scald", 1);
        for (int i = 0; i < l.rank; i++)
            if (l.shape[i] != r.shape[i]) aplerror(ERR_LENGTH, 0, 0, "scald", 2);
    }
    acc_result.rank = shape->rank;
    acc_result.count = shape->count;
    for (int i = 0; i < shape->rank; i++) acc_result.shape[i] = shape->shape[i];
}

// The element loop in type T; false when an integer result left 32 bits.
template <class T, bool Minus>
bool loop(int32_t type) {
    acc_as(&acc_left, &reg(REG_LEFT).pocket, type, 0);
    acc_as(&acc_right, &reg(REG_RIGHT).pocket, type, 0);
    acc_result.type = acc_result.want = type;
    acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    for (UW i = 0; i < acc_result.count; i++) {
        acc_step(&acc_left);
        acc_step(&acc_right);
        if constexpr (sizeof(T) == 4) {
            int64_t a = acc_left.value.i32, b = acc_right.value.i32;
            int64_t v = Minus ? a - b : a + b;
            if (v < INT32_MIN || v > INT32_MAX) return false;
            acc_result.value.i32 = int32_t(v);
        } else {
            double a = acc_left.value.d, b = acc_right.value.d;
            acc_result.value.d = chkinf(Minus ? a - b : a + b);
        }
        acc_step(&acc_result);
    }
    return true;
}

template <bool Minus>
void run(bool integers) {
    if (integers && loop<int32_t, Minus>(ET_INT32)) return;
    if (integers) {
        reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
        _relpref(&reg(REG_RESULT).pocket);
        if (curfr() != 645) aplerror(ERR_NONCE, 0, 0, "scald", 3);
    }
    loop<double, Minus>(ET_FLOAT);
}

}  // namespace

void scalardyadic(int code) {
    if ((code != 2 && code != 3) || isref(reg(REG_AXIS).pocket)) aplerror(ERR_NONCE, 0, 0, "scald", 4);
    acc_open(&acc_left, &reg(REG_LEFT).pocket, 0);
    acc_open(&acc_right, &reg(REG_RIGHT).pocket, 0);
    uint32_t types = 1u << acc_left.type | 1u << acc_right.type;
    if (types & CHARBITS) aplerror(ERR_DOMAIN, 0, 0, "scald", 5);
    if (types & ~(INTBITS | 1u << ET_FLOAT)) aplerror(ERR_NONCE, 0, 0, "scald", 6);
    conform();
    bool integers = (types & ~INTBITS) == 0;
    if (code == 2) run<false>(integers);
    else run<true>(integers);
    RegisterSlot& z = reg(REG_RESULT);
    z.data = z.cursor = 0;
    squeeze_array(P(z.pocket));
}
