// The outer product of two boolean arrays.  Row i of the result is g(⍵) for
// the one-argument function g = ⍺[i] f ·, which is one of four: all zeros,
// ⍵ itself, ~⍵ or all ones.  The four rows are made once and every result row
// is a bit copy of one of them; many short rows are made instead from two
// word patterns in one pass: the left bits spread along the rows, and ⍵
// repeated end to end.
#include "kernels/boolouter.h"

#include <cstring>

#include "exec/deferred.h"
#include "kernels/boolarith.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/bitio.h"
#include "structural/replkernels.h"

namespace {

constexpr int REG_SCRATCH = 5;   // the four rows while the result is allocated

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

// result[w] := f(result[w], pattern[w mod p]) for w below words.
template <int C>
void patternop(uint64_t* z, const uint64_t* q, UW words, UW p) {
    for (UW w = 0; w < words; w += p) {
        UW e = words - w < p ? words - w : p;
        for (UW i = 0; i < e; i++) z[w + i] = boolword<C>(z[w + i], q[i]);
    }
}

using PatternOp = void (*)(uint64_t*, const uint64_t*, UW, UW);
// By BoolCode; null where a row is a constant or one argument as it is.
constexpr PatternOp patternops[16] = {
    nullptr, patternop<1>, patternop<2>, nullptr, patternop<4>, nullptr, patternop<6>, patternop<7>,
    patternop<8>, patternop<9>, nullptr, patternop<11>, nullptr, patternop<13>, patternop<14>, nullptr,
};

// Many short rows: the left bits spread along the rows, then combined in one
// pass with the right argument repeated end to end, whose period is p words.
void outerpattern(int c, UW nl, UW nr, uint8_t* z) {
    bitrepeat(z, static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket))), nl, nr);
    unsigned k = 0;
    while ((UW(1) << k) < (nl < 64 ? nl : 64)) k++;
    unsigned tz = unsigned(__builtin_ctzll(nr)), s = tz < 6 ? tz : 6;
    if (6 - k > s) s = 6 - k;
    UW p = (nr - 1) / (UW(1) << s) + 1;
    W* q = getarray(ET_INT64, 1, p);
    pshape(q)[0] = p;
    reg(REG_SCRATCH).pocket = A(q);
    uint8_t* b = static_cast<uint8_t*>(pdata(q));
    std::memcpy(b, pdata(P(reg(REG_RIGHT).pocket)), (nr + 7) / 8);
    // Doubling copies, the last one cut at the buffer's end: bits until the
    // pattern fills whole bytes, then bytes.
    UW a = nr, bits = 64 * p;
    while (a % 8 && a < bits) {
        UW m = a < bits - a ? a : bits - a;
        bitcopy(b, a, b, 0, m);
        a += m;
    }
    for (UW m = a / 8, bytes = 8 * p; m < bytes;) {
        UW n = m < bytes - m ? m : bytes - m;
        std::memcpy(b + m, b, n);
        m += n;
    }
    z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    patternops[c](reinterpret_cast<uint64_t*>(z), reinterpret_cast<const uint64_t*>(pdata(P(reg(REG_SCRATCH).pocket))),
                  boolwords(nl * nr), p);
    slotrelease(&reg(REG_SCRATCH).pocket);
}

}  // namespace

void boolouter(int f, UW nl, UW nr) {
    int c = int(boolcode(W(f)));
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
    acc_result.type = acc_result.want = ET_BOOL;
    uint8_t* z = static_cast<uint8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    if (nl > 15 && nr < 1024 && (nr < 64 || nr % 8) && patternops[c]) return outerpattern(c, nl, nr, z);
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
    z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    q = static_cast<uint64_t*>(pdata(P(reg(REG_SCRATCH).pocket)));
    const uint8_t* l = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    // The row function of a left 1 and of a left 0; as a row index bit 0 is
    // g(1) and bit 1 is g(0), which is the order of the rows.
    UW g1 = UW(c & 3), g0 = UW(c >> 2);
    for (UW i = 0; i < nl; i++) bitcopy(z, i * nr, q + (bitat(l, i) ? g1 : g0) * words, 0, nr);
    slotrelease(&reg(REG_SCRATCH).pocket);
}
