// The outer product of two boolean arrays.  Row i of the result is g(⍵) for
// the one-argument function g = ⍺[i] f ·, which is one of four: all zeros,
// ⍵ itself, ~⍵ or all ones.  The four rows are made once and every result row
// is a bit copy of one of them.
#include "kernels/boolouter.h"

#include <cstring>

#include "exec/deferred.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"

namespace {

constexpr int REG_SCRATCH = 5;   // the four rows while the result is allocated

// Truth tables of the boolean-valued functions by code (0: none).
constexpr uint8_t truth[25] = {0, 0, 16, 17, 1, 18, 7, 1, 11, 19, 4, 13, 20, 0, 0,
                               7, 1, 8, 14, 4, 13, 9, 11, 2, 6};

bool bitat(const uint8_t* d, UW i) { return (d[i / 8] >> (7 - i % 8)) & 1; }

// The first bit equal to v among the n bits at d.
bool hasbit(const uint8_t* d, UW n, bool v) {
    for (UW i = 0; i < n / 8; i++)
        if (d[i] != (v ? 0 : 0xFF)) return true;
    for (UW i = n / 8 * 8; i < n; i++)
        if (bitat(d, i) == v) return true;
    return false;
}

// + (minus false) and - (true): the int8 rows x+⍵ or x-⍵.
void boolouter8(UW nl, UW nr, bool minus) {
    acc_result.type = acc_result.want = ET_INT8;
    int8_t* z = static_cast<int8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    const uint8_t* l = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    const uint8_t* r = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    for (UW i = 0; i < nl; i++) {
        int8_t x = int8_t(bitat(l, i));
        for (UW j = 0; j < nr; j++) {
            int8_t y = int8_t(bitat(r, j));
            *z++ = int8_t(minus ? x - y : x + y);
        }
    }
}

}  // namespace

int boolcode(int f) { return f >= 0 && f <= 24 ? truth[f] : 0; }

void boolouter(int f, UW nl, UW nr) {
    int c = boolcode(f);
    if (c == 16 || c == 17) return boolouter8(nl, nr, c == 17);
    if (c == 18 && curdiv()) {
        c = 1;
    } else if (c == 18 || c == 19) {
        if (hasbit(static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket))), nl, true) &&
            hasbit(static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket))), nr, false))
            aplerror(ERR_DOMAIN, c == 18, 0, "boolarith", 685);
        c = 9;
    }
    if (c == 20) run_apldefn(0, "{⍺(∘.⍱+(1○1)×∘.∧)⍵}");
    // The four rows g(⍵) for g = 0, ⍵, ~⍵, 1, each from a word boundary.
    UW words = (nr + 63) / 64;
    W* rows = getarray(ET_INT64, 1, 4 * words);
    uint64_t* q = static_cast<uint64_t*>(pdata(rows));
    std::memcpy(q + words, pdata(P(reg(REG_RIGHT).pocket)), (nr + 7) / 8);
    for (UW w = 0; w < words; w++) {
        q[w] = 0;
        q[2 * words + w] = ~q[words + w];
        q[3 * words + w] = ~uint64_t(0);
    }
    reg(REG_SCRATCH).pocket = A(rows);
    acc_result.type = acc_result.want = ET_BOOL;
    uint8_t* z = static_cast<uint8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    q = static_cast<uint64_t*>(pdata(P(reg(REG_SCRATCH).pocket)));
    const uint8_t* l = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    // The row function of a left 1 and of a left 0; as a row index bit 0 is
    // g(1) and bit 1 is g(0), which is the order of the rows.
    UW g1 = UW(c & 3), g0 = UW(c >> 2);
    for (UW i = 0; i < nl; i++) bitcopy(z, i * nr, q + (bitat(l, i) ? g1 : g0) * words, 0, nr);
    slotrelease(&reg(REG_SCRATCH).pocket);
}
