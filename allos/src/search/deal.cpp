// Deal (⍺?⍵): ⍺ distinct integers drawn from ⎕IO … ⎕IO+⍵−1, in the order
// drawn.  A partial shuffle of all ⍵ candidates when ⍺ = ⍵, or when the random
// link is unseeded and ⍺ is at least ⍵÷16; otherwise draws with the repeats
// rejected through a hash set, which needs room for about 2⍺ slots only.
#include <cstring>
#include <utility>

#include "memory/acc.h"
#include "memory/memory.h"
#include "numeric/bid.h"
#include "numeric/rand.h"
#include "search/deal.h"
#include "search/hashtab.h"
#include "state/aplerror.h"

namespace {

constexpr int MSG_ROLL = 17, MSG_LEFTNEG = 18, MSG_ORDER = 19, MSG_RANGE = 20, MSG_RIGHTNEG = 27;

[[noreturn]] void dealerror(int msg, const char* src, int line) { aplerror(ERR_DOMAIN, msg, 0, src, line); }

// One argument as a signed 64-bit integer (the reader refuses what is not whole).
int64_t dealarg(AccCursor* c, int slot) {
    RegisterSlot& s = reg(slot);
    acc_open(c, &s.pocket, 0);
    if (c->count != 1) aplerror(ERR_LENGTH, 0, 0, "same", 6688);
    acc_as(c, &s.pocket, AW_SINT64, 0);
    s.data = s.cursor = 0;
    return c->value.i64;
}

// A raw draw in 0 … n−1, after the checks of every draw.
uint64_t draw(uint64_t n) {
    if (n < 1) dealerror(MSG_ROLL, "rand", 184);
    if (n > rand_limit()) dealerror(MSG_RANGE, "rand", 185);
    return rand_draw(n);
}

// The items of each result type, made from whole numbers.
inline void put(int32_t* d, int64_t v) { *d = int32_t(v); }
inline void put(double* d, int64_t v) { *d = double(v); }
inline void put(Decimal128* d, int64_t v) { *d = bid128_from_int64(v); }

// The first k items of a shuffle of the c candidates origin … origin+c−1.
template <class Z>
void dealshuffle(Z* d, UW k, UW c, int64_t origin) {
    for (UW j = 0; j < c; j++) put(d + j, origin + int64_t(j));
    for (UW i = 0; i < k; i++) std::swap(d[i], d[i + draw(c - i)]);
}

// Bit length of v (0 for 0).
int bitlength(uint64_t v) { return v ? 64 - __builtin_clzll(v) : 0; }

// The items of the result in the result register, drawn with repeats
// rejected: the table slot of a value holds its position in the result.
template <class Z>
void dealreject(UW a, uint64_t w, int64_t origin) {
    int l = bitlength(a + a / 8 + 3);
    if (l > 63) aplerror(ERR_LIMIT, 0, 0, "same", 6730);
    const uint64_t mask = (uint64_t(1) << l) - 1;
    int64_t* table = hashtable_new(mask + 1);
    Z* d = static_cast<Z*>(pdata(P(reg(REG_RESULT).pocket)));   // after the table's allocation
    for (UW i = 0; i < a;) {
        int64_t m = origin + int64_t(draw(w));
        Z v;
        put(&v, m);
        uint64_t t = 0;   // every bit of m folded into l bits
        for (uint64_t x = uint64_t(m); x; x >>= l) t += x;
        t &= mask;
        for (uint64_t u = 1; table[t] != -1; u++) {   // triangular steps visit every slot
            if (std::memcmp(&d[table[t]], &v, sizeof v) == 0) break;
            t = (t + u) & mask;
        }
        if (table[t] != -1) continue;   // drawn before
        d[i] = v;
        table[t] = int64_t(i++);
    }
    slotrelease(&reg(REG_WORK).pocket);
}

template <class Z>
void dealas(uint32_t type, UW a, UW w, int64_t origin) {
    if (a == w || (rl_unseeded() && a >= w / 16)) {
        W* z = getarray(type, 1, w);
        reg(REG_RESULT).pocket = A(z);
        dealshuffle(static_cast<Z*>(pdata(z)), a, w, origin);
        if (a < w) truncarray(z, a);
        return;
    }
    reg(REG_RESULT).pocket = A(getarray(type, 1, a));
    dealreject<Z>(a, w, origin);
}

}  // namespace

void dealfn() {
    int64_t a = dealarg(&acc_left, REG_LEFT);
    int64_t w = dealarg(&acc_right, REG_RIGHT);
    if (w < 0) dealerror(MSG_RIGHTNEG, "same", 6689);
    if (a < 0) dealerror(MSG_LEFTNEG, "same", 6690);
    if (w < a) dealerror(MSG_ORDER, "same", 6695);
    rand_setup();
    int64_t origin = randwork.io;
    if (w <= INT32_MAX) dealas<int32_t>(ET_INT32, UW(a), UW(w), origin);
    else if (w < (int64_t(1) << 53)) dealas<double>(ET_FLOAT, UW(a), UW(w), origin);
    else dealas<Decimal128>(ET_DECF_BID, UW(a), UW(w), origin);
    rand_storeback();
}
