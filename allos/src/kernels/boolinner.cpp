// The inner product of two boolean arrays by truth tables.  Pairs in which g
// is constant for one value of its left argument and f then absorbs or is
// constant reduce to an outer product of two reductions (APL-coded); ≠ and =
// with ≠ or = are parities; the rest combine whole rows of ⍵ into each result
// row, from the last inner position to the first, a word at a time.
#include "kernels/boolinner.h"

#include <cstring>

#include "exec/deferred.h"
#include "kernels/boolarith.h"
#include "kernels/boolouter.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"

namespace {

constexpr int REG_SCRATCH = 5;   // the rows of ⍵ on word boundaries, then the row being built

bool bitat(const uint8_t* d, UW i) { return (d[i / 8] >> (7 - i % 8)) & 1; }

// f applied bit by bit to two words, f by truth-table code.
inline uint64_t fword(int c, uint64_t a, uint64_t b) {
    return (c & 1 ? a & b : 0) | (c & 2 ? a & ~b : 0) | (c & 4 ? ~a & b : 0) | (c & 8 ? ~(a | b) : 0);
}

// Routes by the truth tables of f (rows) and g (columns), both in the order
// ∧ ∨ > ≥ < ≤ ⍱ ⍲ ≠ =: 'S', 'T', 'W' the row kernel, 'P' a parity, a digit
// n the definition Dn, followed by w (⍵ complemented) and a (⍺ complemented).
constexpr const char* routes[10][10] = {
    {"1", "S", "1w", "S", "1a", "S", "1wa", "S", "W", "W"},
    {"S", "2wa", "S", "2a", "S", "2w", "S", "2", "W", "W"},
    {"3", "T", "3w", "T", "3a", "T", "3wa", "T", "W", "W"},
    {"T", "4wa", "T", "4a", "T", "4w", "T", "4", "W", "W"},
    {"S", "5wa", "S", "5a", "S", "5w", "S", "5", "W", "W"},
    {"6", "S", "6w", "S", "6a", "S", "6wa", "S", "W", "W"},
    {"T", "7wa", "T", "7a", "T", "7w", "T", "7", "W", "W"},
    {"8", "T", "8w", "T", "8a", "T", "8wa", "T", "W", "W"},
    {"S", "T", "S", "T", "S", "T", "S", "T", "P", "P"},
    {"T", "S", "T", "S", "T", "S", "T", "S", "P", "P"},
};

// The route index of a truth-table code; -1 for none.
int routeindex(int c) {
    static constexpr int codes[10] = {1, 7, 2, 11, 4, 13, 8, 14, 6, 9};
    for (int i = 0; i < 10; i++)
        if (codes[i] == c) return i;
    return -1;
}

constexpr const char* definitions[8] = {
    "{(∧/⍺) ∘.∧ ∧⌿⍵}",
    "{~ (∧/⍺) ∘.∧ ∧⌿⍵}",
    "{2 | (+/∧\\⍺) ∘.⌊ +/∧\\(¯1⌽⍳⍴⍴⍵)⍉⍵}",
    "{~ 2 | (+/∧\\⍺) ∘.⌊ +/∧\\(¯1⌽⍳⍴⍴⍵)⍉⍵}",
    "{(1-⍨≢⍵) = (+/∧\\⍺) ∘.⌊ +/∧\\(¯1⌽⍳⍴⍴⍵)⍉⍵}",
    "{~ (1-⍨≢⍵) = (+/∧\\⍺) ∘.⌊ +/∧\\(¯1⌽⍳⍴⍴⍵)⍉⍵}",
    "{(2∘|≠(1-⍨≢⍵)∘≤) (+/∧\\⍺) ∘.⌊ +/∧\\(¯1⌽⍳⍴⍴⍵)⍉⍵}",
    "{~ (2∘|≠(1-⍨≢⍵)∘≤) (+/∧\\⍺) ∘.⌊ +/∧\\(¯1⌽⍳⍴⍴⍵)⍉⍵}",
};

// The boolean array in slot complemented (a new array).
void complement(int slot) {
    W* a = P(reg(slot).pocket);
    UW n = pocketcount(a);
    uint32_t rank = prank(a);
    W* z = getarray(ET_BOOL, rank, n);
    a = P(reg(slot).pocket);
    std::memcpy(pshape(z), pshape(a), rank * sizeof(UW));
    const uint8_t* s = static_cast<const uint8_t*>(pdata(a));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    for (UW i = 0; i < (n + 7) / 8; i++) d[i] = uint8_t(~s[i]);
    slotrelease(&reg(slot).pocket);
    reg(slot).pocket = A(z);
}

// Each result row from the rows of ⍵: row := g(⍺[i;k-1], ⍵[k-1;]), then
// row := f(g(⍺[i;j], ⍵[j;]), row) for j from k-2 down to 0.
void boolinnerrows(int d, int e, UW n, UW k, UW m) {
    UW words = (m + 63) / 64;
    W* sc = getarray(ET_INT64, 1, (k + 1) * words);
    reg(REG_SCRATCH).pocket = A(sc);
    uint64_t* rows = static_cast<uint64_t*>(pdata(sc));
    std::memset(rows, 0, (k + 1) * words * 8);
    const uint8_t* w = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    for (UW j = 0; j < k; j++) bitcopy(rows + j * words, 0, w, j * m, m);
    acc_result.type = acc_result.want = ET_BOOL;
    uint8_t* z = static_cast<uint8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    rows = static_cast<uint64_t*>(pdata(P(reg(REG_SCRATCH).pocket)));
    uint64_t* acc = rows + k * words;
    const uint8_t* a = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    for (UW i = 0; i < n; i++) {
        for (UW j = k; j-- > 0;) {
            int gx = bitat(a, i * k + j) ? e & 3 : e >> 2;   // bit 0 g(x,1), bit 1 g(x,0)
            const uint64_t* y = rows + j * words;
            for (UW t = 0; t < words; t++) {
                uint64_t v = gx == 0 ? 0 : gx == 1 ? y[t] : gx == 2 ? ~y[t] : ~uint64_t(0);
                acc[t] = j == k - 1 ? v : fword(d, v, acc[t]);
            }
        }
        bitcopy(z, i * m, acc, 0, m);
    }
    slotrelease(&reg(REG_SCRATCH).pocket);
}

// +.g: counts, when ⍵ has one column and the rows are whole bytes.
bool boolinnerplus(int e, UW n, UW k, UW m, int g) {
    if (m != 1 || k % 8) {
        if (g == 16 && prank(P(reg(REG_LEFT).pocket)) == 1 && prank(P(reg(REG_RIGHT).pocket)) > 1)
            run_apldefn(0, "{+⌿⍺⌿⍵}");
        return false;
    }
    acc_result.type = acc_result.want = k <= 127 ? ET_INT8 : k <= 32767 ? ET_INT16 : k <= 2147483647 ? ET_INT32 : ET_FLOAT;
    void* z = acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    const uint8_t* a = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    const uint8_t* w = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    for (UW i = 0; i < n; i++) {
        UW count = 0;
        for (UW b = 0; b < k / 8; b++) count += bytebits[uint8_t(fword(e, a[i * k / 8 + b], w[b]))];
        switch (acc_result.type) {
        case ET_INT8: static_cast<int8_t*>(z)[i] = int8_t(count); break;
        case ET_INT16: static_cast<int16_t*>(z)[i] = int16_t(count); break;
        case ET_INT32: static_cast<int32_t*>(z)[i] = int32_t(count); break;
        default: static_cast<double*>(z)[i] = double(count);
        }
    }
    return true;
}

}  // namespace

bool boolinner(int f, int g, UW n, UW k, UW m) {
    int d = boolcode(f), e = boolcode(g);
    if (e >= 16) {
        if (e != 18 || !curdiv()) return false;
        e = 1;
    }
    if (d >= 16) {
        if (d == 16) return e && boolinnerplus(e, n, k, m, g);
        if (d != 18 || !curdiv()) return false;
        d = 1;
    }
    int row = routeindex(d), col = routeindex(e);
    if (row < 0 || col < 0) return false;
    const char* route = routes[row][col];
    if (*route == 'P') {
        bool eq = k % 2 ? e == 9 : d == 9;
        run_apldefn(0, eq ? "{(≠/⍺)∘.=(≠⌿⍵)}" : "{(≠/⍺)∘.≠(≠⌿⍵)}");
    }
    if (*route >= '1' && *route <= '8') {
        if (std::strchr(route, 'w')) complement(REG_RIGHT);
        if (std::strchr(route, 'a')) complement(REG_LEFT);
        run_apldefn(0, definitions[*route - '1']);
    }
    boolinnerrows(d, e, n, k, m);
    return true;
}
