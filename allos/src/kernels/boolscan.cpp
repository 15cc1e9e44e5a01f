// Scans of boolean arrays.  Each element of a scan is the right-to-left
// reduction of a prefix, so the and-like functions follow the first-hit rule
// on prefixes: ∨\ and <\ are settled by the first 1 of each row, ≠\ is a
// running parity, and ∧ = ≤ are their duals on the complemented argument.
#include "kernels/boolscan.h"

#include <cstring>

#include "kernels/boolarith.h"
#include "kernels/boolfield.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/util.h"
#include "structural/bits.h"

namespace {

uint64_t* wordsof(W* p) { return static_cast<uint64_t*>(pdata(p)); }

// Rows of B bits in place: ≠\ restarting at every row.  The prefix over all
// bits, then each row from the last XOR-ed with the prefix where the row
// before it ends.
void xorrows(uint64_t* z, UW n, UW B) {
    boolprefixxor(z, n);
    for (UW s = n - B; s > 0; s -= B)
        if (boolbit(z, s - 1)) boolfieldnot(z, s, B);
}

// ∨\ per row in place: ones from the first 1 of the row to its end.
void orrows(uint64_t* z, UW n, UW B) {
    for (UW s = 0; s < n; s += B) {
        UW p = bitfind(z, s, s + B, 0);
        boolfieldset(z, p, s + B - p, ~uint64_t{0});
    }
}

// <\ per row in place: only the first 1 of the row stays.
void firstrows(uint64_t* z, UW n, UW B) {
    for (UW s = 0; s < n; s += B) {
        UW p = bitfind(z, s, s + B, 0);
        if (p + 1 < s + B) boolfieldset(z, p + 1, s + B - p - 1, 0);
    }
}

// Along a leading axis in place: in every block of B bits, row k of T bits
// := row k-1 op row k, for op ≠ (6) or ∨ (7); for < the running ∨ is then
// turned into the first-one marker, row k XOR row k-1 from the last row.
void cols(uint32_t c, uint64_t* z, UW n, UW T, UW B) {
    BoolFieldOp op = boolfieldops[c == 6 ? 6 : 7];
    for (UW s = 0; s < n; s += B) {
        for (UW k = s + T; k < s + B; k += T) op(z, k, z, k - T, T);
        if (c == 4)
            for (UW k = s + B - T; k > s; k -= T) boolfieldops[6](z, k, z, k - T, T);
    }
}

// The functions whose scan alternates (> ≥ ⍱ ⍲), rows of B bits: before the
// first element equal to s the prefixes alternate, that element flips the
// pattern, and after it every prefix has one value.
void alternate(uint32_t c, const uint64_t* x, uint64_t* z, UW n, UW B) {
    int s = (c & 1) == (c >> 1 & 1);
    int t = (c & (c >> 2)) != 0;
    for (UW st = 0; st < n; st += B) {
        UW p = bitfind(x, st, st + B, !s) - st;
        int even = 1 ^ s ^ int(st & 1);   // the pattern's value at even positions
        boolfieldset(z, st, p, even ? 0xAAAAAAAAAAAAAAAAu : 0x5555555555555555u);
        if (p == B) continue;
        int v = 1 ^ int(p & 1) ^ s;
        boolfieldset(z, st + p, 1, v ? 0 : ~uint64_t{0});
        boolfieldset(z, st + p + 1, B - p - 1, int(p % 2) != t ? ~uint64_t{0} : 0);
    }
}

template <class R>
void sumscan(R* z, const uint64_t* x, UW n, UW T, UW B) {
    for (UW s = 0; s < n; s += B) {
        for (UW j = 0; j < T; j++) z[s + j] = R(boolbit(x, s + j));
        for (UW i = s + T; i < s + B; i++) z[i] = R(z[i - T] + R(boolbit(x, i)));
    }
}

// +\: the integer type by the largest possible count.
bool sumscanall(UW n, UW T, UW B) {
    UW m = B / T, top = m;
    const uint64_t* x = wordsof(P(reg(REG_RIGHT).pocket));
    if (m > 2147483647 && n == m) top = popcnt_range(x, 0, n, 0);
    uint32_t t = top <= 127 ? ET_INT8 : top <= 32767 ? ET_INT16 : top <= 2147483647 ? ET_INT32 : ET_FLOAT;
    W* z = resultlike(REG_RIGHT, t);
    x = wordsof(P(reg(REG_RIGHT).pocket));
    switch (t) {
    case ET_INT8: sumscan(static_cast<int8_t*>(pdata(z)), x, n, T, B); break;
    case ET_INT16: sumscan(static_cast<int16_t*>(pdata(z)), x, n, T, B); break;
    case ET_INT32: sumscan(static_cast<int32_t*>(pdata(z)), x, n, T, B); break;
    default: sumscan(static_cast<double*>(pdata(z)), x, n, T, B); break;
    }
    return true;
}

}  // namespace

void boolprefixxor(uint64_t* w, UW n) {
    uint64_t carry = 0;
    for (UW i = 0; i < boolwords(n); i++) {
        uint64_t x = __builtin_bswap64(w[i]);
        x ^= x >> 1;
        x ^= x >> 2;
        x ^= x >> 4;
        x ^= x >> 8;
        x ^= x >> 16;
        x ^= x >> 32;
        x ^= carry;
        carry = 0 - (x & 1);
        w[i] = __builtin_bswap64(x);
    }
}

bool boolscan(W code, UW n, UW T, UW B) {
    uint32_t c = boolcode(code);
    if (c == BC_DIVIDE && curdiv() == 1) c = 1;   // ÷ is ∧ on booleans under ⎕DIV 1
    if (c == BC_PLUS) return sumscanall(n, T, B);
    if (c == 0 || c >= 15) return false;
    uint32_t b = c & ~(c >> 1) & 5;   // f(1,·) or f(0,·) is the identity
    if (b == 0 && (T != 1 || (B % 8 && n != B))) return false;
    W* z = resultlike(REG_RIGHT, ET_BOOL);
    uint64_t* zw = wordsof(z);
    const uint64_t* x = wordsof(P(reg(REG_RIGHT).pocket));
    if (b == 0) {
        alternate(c, x, zw, n, B);
        return true;
    }
    // ∧ = ≤ are the complements of ∨ ≠ < on the complemented argument.
    bool flag = b == 1;
    if (flag) c = c == 1 ? 7 : c == 9 ? 6 : 4;
    boolrowfns[flag ? 2 : 1](zw, 0, x, 0, n);
    if (T > 1) cols(c, zw, n, T, B);
    else if (c == 6) xorrows(zw, n, B);
    else if (c == 7) orrows(zw, n, B);
    else firstrows(zw, n, B);
    if (flag) boolfieldnot(zw, 0, n);
    return true;
}
