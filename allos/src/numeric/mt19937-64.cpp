// The 64-bit Mersenne Twister behind generator 1 of the random link, and the
// transfer of its state to and from ⎕RL.
//
// Seeding by an integer leaves the read position at 0, so the first 312
// draws after seeding with s are the tempered seeding words (the first is
// the tempered s) and the first twist comes with the 313th draw.
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "numeric/rand.h"
#include "state/aplerror.h"
#include "state/util.h"

MtState mtstate = {{}, 313};

namespace {

constexpr int NN = 312, MM = 156;
constexpr uint64_t MATRIX = 0xB5026F5AA96619E9u;
constexpr uint64_t UPPER = 0xFFFFFFFF80000000u, LOWER = 0x7FFFFFFFu;
constexpr int32_t STATEWORDS = 625;
constexpr int MSG_SEED = 8, MSG_NORNG = 78;

void twist() {
    uint64_t* mt = mtstate.mt;
    for (int i = 0; i < NN; i++) {
        uint64_t x = (mt[i] & UPPER) | (mt[(i + 1) % NN] & LOWER);
        mt[i] = mt[(i + MM) % NN] ^ (x >> 1) ^ ((x & 1) ? MATRIX : 0);
    }
}

bool isstate(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    return pkind(p) == PK_SIMPLE && ptype(p) == ET_INT32 && prank(p) == 1 && pocketcount(p) == UW(STATEWORDS);
}

// Seed from the system's source, the words from the last down; a failure
// after at least one word seeds from that word, before it LIMIT ERROR 78 and
// the random link is rebuilt on its next use.
void sysseed(char32_t mode) {
    for (int k = NN - 1; k >= 0; k--) {
        mtstate.mti = k;
        uint64_t w;
        if (!sys_roll(0, true, &w, false)) {
            if (mtstate.mti > NN - 2) {
                rl_setitem(0, 0);   // unset: the next use builds the default
                aplerror(ERR_LIMIT, MSG_NORNG, 0, "mt19937-64", 1);
            }
            mt_seed(mtstate.mt[NN - 1]);
            break;
        }
        mtstate.mt[k] = w;
    }
    mtstate.mti = 0;
    rl_setmode(mode);
    rl_storestate();
}

}  // namespace

void mt_seed(uint64_t s) {
    uint64_t* mt = mtstate.mt;
    mt[0] = s;
    for (int i = 1; i < NN; i++) mt[i] = 6364136223846793005u * (mt[i - 1] ^ (mt[i - 1] >> 62)) + uint64_t(i);
    mtstate.mti = 0;
}

uint64_t mt_next() {
    if (mtstate.mti >= NN) {
        if (mtstate.mti == NN + 1) mt_seed(5489);
        twist();
        mtstate.mti = 0;
    }
    uint64_t x = mtstate.mt[mtstate.mti++];
    x ^= (x >> 29) & 0x5555555555555555u;
    x ^= (x << 17) & 0x71D67FFFEDA60000u;
    x ^= (x << 37) & 0xFFF7EEE000000000u;
    x ^= x >> 43;
    return x;
}

bool mt_stateok(W* v) {
    if (!isstate(A(v))) return false;
    int32_t pos = *static_cast<const int32_t*>(pdata(v));
    return pos >= 0 && pos <= NN + 1;
}

void mt_loadstate() {
    bool y = rl_unseeded();
    const int32_t* e = static_cast<const int32_t*>(pdata(P(rl_item(1))));
    mtstate.mti = e[0];
    for (int k = 0; k < NN; k++) {
        uint32_t first = uint32_t(e[1 + 2 * k]), second = uint32_t(e[2 + 2 * k]);
        mtstate.mt[k] = y ? uint64_t(second) << 32 | first : uint64_t(first) << 32 | second;
    }
    randwork.cache = 0;
    randwork.cachebits = y ? 0 : -1;
}

void rl_storestate() {
    bool y = rl_unseeded();
    int32_t* e;
    if (isstate(rl_item(1))) {
        e = static_cast<int32_t*>(pdata(rl_ownitem(1)));
    } else {
        W* p = getarray(ET_INT32, 1, STATEWORDS);
        kindword(p) |= KW_KEEPTYPE;
        rl_setitem(1, A(p));
        e = static_cast<int32_t*>(pdata(P(rl_item(1))));
    }
    e[0] = mtstate.mti;
    for (int k = 0; k < NN; k++) {
        uint64_t w = mtstate.mt[k];
        uint32_t hi = uint32_t(w >> 32), lo = uint32_t(w);
        e[1 + 2 * k] = int32_t(y ? lo : hi);
        e[2 + 2 * k] = int32_t(y ? hi : lo);
    }
}

void mt_setseed() {
    W* v = P(reg(REG_RIGHT).pocket);
    if (prank(v) >= 2) aplerror(ERR_RANK, MSG_SEED, 0, "mt19937-64", 2);
    UW n = pocketcount(v);
    if (n == 0) {
        if (pkind(v) != PK_SIMPLE || (typeinfo[ptype(v)].flags & TF_CHAR)) aplerror(ERR_DOMAIN, MSG_SEED, 0, "mt19937-64", 3);
        return sysseed(U'Y');
    }
    if (n == UW(STATEWORDS)) {
        acc_openas(&acc_right, &reg(REG_RIGHT).pocket, ET_INT32);
        acc_step(&acc_right);
        int32_t pos = acc_right.value.i32;
        // Draws from any other position would read outside the state words.
        if (pos < 0 || pos > NN + 1) aplerror(ERR_DOMAIN, MSG_SEED, 0, "mt19937-64", 4);
        mtstate.mti = pos;
        for (int k = 0; k < NN; k++) {
            acc_step(&acc_right);
            uint64_t hi = uint32_t(acc_right.value.i32);
            acc_step(&acc_right);
            mtstate.mt[k] = hi << 32 | uint32_t(acc_right.value.i32);
        }
        rl_setmode(U'N');
        return rl_storestate();
    }
    if (n != 1) aplerror(ERR_LENGTH, MSG_SEED, 0, "mt19937-64", 5);
    acc_openas_msg(&acc_right, &reg(REG_RIGHT).pocket, ET_INT64, MSG_SEED);
    int64_t s = acc_right.value.i64;
    if (s == 0) return sysseed(U'N');
    if (s < 0) aplerror(ERR_DOMAIN, MSG_SEED, 0, "mt19937-64", 6);
    mt_seed(uint64_t(s));
    rl_setmode(U'N');
    rl_storestate();
}
