// Roll and the random link: the stored form of ⎕RL, its assignment and
// reading, the Lehmer, Mersenne and system generators and the draws of roll.
#include "numeric/rand.h"

#include <bit>
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "platform/prand.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "sysfns/quadvar.h"

RandWork randwork = {GEN_MT, 1, 1, 0, -1};

namespace {

constexpr int MSG_SEED = 8, MSG_ROLL = 17, MSG_RANGE = 20, MSG_GEN = 21, MSG_NORNG = 78;
constexpr int32_t LEHMER_M = 2147483647;
constexpr uint64_t INT64LIMIT = 9223372036854775807u;

[[noreturn]] void err(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "rand", line); }

// ---- generator 0: Lehmer ----

void lehmer_step() { randwork.lehmer = int32_t(int64_t(randwork.lehmer) * 16807 % LEHMER_M); }

uint64_t lehmer_roll(uint64_t n) {
    lehmer_step();
    return n * uint64_t(randwork.lehmer) / uint64_t(LEHMER_M);
}

double lehmer_real() {
    lehmer_step();
    return randwork.lehmer / double(LEHMER_M);
}

// ---- generator 1: Mersenne Twister ----

// Rejection from the smallest power of two not below n keeps the draw
// uniform; unseeded, the low bits of a cached word are used first.
uint64_t mt_roll(uint64_t n) {
    int k = n <= 1 ? 0 : 64 - std::countl_zero(n - 1);
    uint64_t mask = k == 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1;
    uint64_t r;
    do {
        if (randwork.cachebits < 0) {
            r = mt_next();
        } else {
            if (k > randwork.cachebits) {
                randwork.cache = mt_next();
                randwork.cachebits = 64;
            }
            r = randwork.cache;
            randwork.cache = k == 64 ? 0 : randwork.cache >> k;
            randwork.cachebits -= k;
        }
        r &= mask;
    } while (r >= n);
    return r;
}

// An odd multiple of 2^−53: never 0 or 1.
double unitreal(uint64_t w) { return (double(w >> 12) + 0.5) * 0x1p-52; }

double mt_real() { return unitreal(mt_next()); }

// ---- generator 2: the system's source ----

uint64_t sys_draw(uint64_t n) {
    uint64_t r;
    sys_roll(n, false, &r, true);
    return r;
}

double sys_real() {
    uint64_t r;
    sys_roll(0, true, &r, true);
    return unitreal(r);
}

// ---- where ⎕RL lives ----

W* slotread() { return quadvarslot_try(SV_QRL); }
W* slotwrite() { return quadvarslot_write(SV_QRL); }
W* items() { return static_cast<W*>(pdata(P(*slotwrite()))); }

// The pocket in *slot unshared; the slot is found again after the
// allocation, since the record holding it may move.
void ownat(W* (*where)(int), int i) {
    W* s = where(i);
    W* p = P(*s);
    if (pcount(p) <= 1 && !(kindword(p) & KW_MAPPED)) return;
    ProtectedLocal h;
    protpush(&h, *s);
    *s = 0;
    pocketunshare(&h.pocket);
    s = where(i);
    *s = h.pocket;
    h.pocket = 0;
    protdrop(&h);
}
W* vectorslot(int) { return slotwrite(); }
W* itemslot(int i) { return items() + i; }

// The slot emptied: unset, so that the next use builds the default.  No
// allocation (it also runs as an error's clean-up).
void rl_unset() {
    W* s = slotread();
    if (!s) return;
    W old = *s;
    *s = 0;
    if (isref(old)) _relpref(&old);
}
void resetcb(void*) { rl_unset(); }

bool isint(W* p) {
    return pkind(p) == PK_SIMPLE && (ptype(p) == ET_BOOL || ptype(p) == ET_INT8 || ptype(p) == ET_INT16 ||
                                     ptype(p) == ET_INT32);
}
// The value of a simple integer scalar, or def for anything else.
int64_t intvalue(W v, int64_t def) {
    if (!isref(v)) return def;
    W* p = P(v);
    if (!isint(p) || prank(p) != 0) return def;
    return pock_scalarint(p, 0);
}
bool ischarscalar(W v, char32_t* c) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE || prank(p) != 0) return false;
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_CHAR8:
    case ET_WCHAR8: *c = *static_cast<const uint8_t*>(d); return true;
    case ET_WCHAR16: *c = *static_cast<const uint16_t*>(d); return true;
    case ET_WCHAR32: *c = *static_cast<const uint32_t*>(d); return true;
    default: return false;
    }
}
bool lehmerok(int64_t s) { return s >= 1 && s < LEHMER_M; }

// A stored value that the draws can use: three items, a known generator with
// a seed of its kind, a mode character.
bool internalok(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (pkind(p) != PK_NESTED || prank(p) != 1 || pocketcount(p) != 3) return false;
    const W* it = static_cast<const W*>(pdata(p));
    char32_t c;
    if (!ischarscalar(it[2], &c) || (c != U'Y' && c != U'N')) return false;
    switch (intvalue(it[0], -1)) {
    case GEN_LEHMER: return lehmerok(intvalue(it[1], 0));
    case GEN_MT: return isref(it[1]) && mt_stateok(P(it[1]));
    case GEN_SYS: return true;
    default: return false;
    }
}

// A new empty 3-item vector in the slot, in place of what it held.
void newvector() {
    slotwrite();   // the record made the namespace's own first: that may allocate
    W* p = getarray(ET_NESTED, 1, 3);
    W* s = slotwrite();
    W old = *s;
    *s = A(p);
    if (isref(old)) _relpref(&old);
}

// A new internal value (generator g, seed, mode) in place of the stored one;
// seed is a reference the call takes over.
void build(int g, W seed, char32_t mode) {
    ProtectedLocal h;
    protpush(&h, seed);
    newvector();
    setsysint(0, g);
    W v = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    rl_setitem(1, v);
    // A state is never narrowed, so that its words stay where the draws read them.
    if (g == GEN_MT) kindword(rl_ownitem(1)) |= KW_KEEPTYPE;
    rl_setmode(mode);
}

// Older stored forms: a scalar seeds generator 0; a vector (g, …) has its
// seed as item g+2 and mode Y when it has 5 items and item g+4 is not 0.
// Anything else, or a seed unfit for its generator, counts as unset.
void convert() {
    W v = *slotread();
    W* p = P(v);
    if (isint(p) && prank(p) == 0) {
        int64_t s = intvalue(v, 0);
        if (!lehmerok(s)) return rl_unset();
        return build(GEN_LEHMER, A(mkint(int32_t(s))), U'N');
    }
    if (prank(p) != 1 || pocketcount(p) == 3 || (pkind(p) != PK_NESTED && !isint(p))) return rl_unset();
    UW n = pocketcount(p);
    ProtectedLocal h;
    protpush(&h);
    acc_item(&h.pocket, p, 0);
    int64_t g = intvalue(h.pocket, -1);
    if (g < 0 || g > 2 || (g < 2 && n < UW(g) + 2)) {
        protdrop(&h);
        return rl_unset();
    }
    slotrelease(&h.pocket);
    bool y = g == GEN_SYS;
    if (!y && n == 5) {
        acc_item(&h.pocket, P(*slotread()), UW(g) + 3);
        W m = h.pocket;
        y = isref(m) && isarray(P(m)) && pkind(P(m)) == PK_SIMPLE && pocketcount(P(m)) == 1 &&
            (typeinfo[ptype(P(m))].flags & TF_NUMERIC) && pock_scalarint(P(m), 0) != 0;
        slotrelease(&h.pocket);
    }
    if (y && g == GEN_SYS) {
        h.pocket = si_ref(rootarea[RW_ZILDE]);
    } else {
        acc_item(&h.pocket, P(*slotread()), UW(g) + 1);
        bool ok = g == GEN_LEHMER ? lehmerok(intvalue(h.pocket, 0)) : isref(h.pocket) && mt_stateok(P(h.pocket));
        if (!ok) {
            protdrop(&h);
            return rl_unset();
        }
    }
    W seed = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    build(int(g), seed, y ? U'Y' : U'N');
}

// ---- seed handlers (the seed in the right register) ----

// From the system: 1 … 2147483645; LIMIT ERROR 78 without a source.
void lehmer_sysseed(char32_t mode) {
    uint64_t s;
    if (!sys_roll(LEHMER_M - 2, false, &s, false)) err(ERR_LIMIT, MSG_NORNG, 1);
    setsysint(1, int32_t(s + 1));
    rl_setmode(mode);
}

void lehmer_setseed() {
    W* v = P(reg(REG_RIGHT).pocket);
    if (prank(v) >= 2) err(ERR_RANK, MSG_SEED, 2);
    UW n = pocketcount(v);
    if (n == 0) {
        if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC)) err(ERR_DOMAIN, MSG_SEED, 3);
        return lehmer_sysseed(U'Y');
    }
    if (n > 1) err(ERR_LENGTH, MSG_SEED, 4);
    int32_t s = pock_scalarint(v, MSG_SEED);
    if (s == 0) return lehmer_sysseed(U'N');
    if (!lehmerok(s)) err(ERR_DOMAIN, MSG_SEED, 5);
    setsysint(1, s);
    rl_setmode(U'N');
}

void sys_setseed() {
    W* v = P(reg(REG_RIGHT).pocket);
    if (prank(v) != 1 || pocketcount(v) != 0 || pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC))
        err(ERR_DOMAIN, MSG_SEED, 6);
    rl_setitem(1, si_ref(rootarea[RW_ZILDE]));
    rl_setmode(U'Y');
}

void (*const seedhandlers[3])() = {lehmer_setseed, mt_setseed, sys_setseed};

// The right register's pocket becomes v (a reference the call takes over).
void setright(W v) {
    RegisterSlot& r = reg(REG_RIGHT);
    r.data = r.cursor = 0;
    slotrelease(&r.pocket);
    r.pocket = v;
}

// Item i of the right register's array as a new reference.
W rightitem(UW i) {
    ProtectedLocal h;
    protpush(&h);
    acc_item(&h.pocket, P(reg(REG_RIGHT).pocket), i);
    W v = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    return v;
}

}  // namespace

const Generator generators[3] = {
    {lehmer_roll, lehmer_real, uint64_t(LEHMER_M)},
    {mt_roll, mt_real, INT64LIMIT},
    {sys_draw, sys_real, INT64LIMIT},
};

bool sys_roll(uint64_t n, bool unbounded, uint64_t* out, bool raise) {
    uint64_t mask = unbounded || n > (uint64_t(1) << 63) ? ~uint64_t(0) : std::bit_ceil(n < 1 ? 1 : n) - 1;
    for (;;) {
        uint32_t a, b = 0;
        int e = 0;
        bool ok = sysrandom32(&a, &e) && (mask <= 0xFFFFFFFFu || sysrandom32(&b, &e));
        if (!ok) {
            if (raise) aplerror(ERR_DOMAIN, MSG_GEN, oserrno(e), "rand", 7);
            return false;
        }
        uint64_t v = mask > 0xFFFFFFFFu ? uint64_t(a) << 32 | b : a;
        *out = v & mask;
        if (unbounded || *out < n) return true;
    }
}

// ---- the stored value ----

W rl_item(int i) { return static_cast<const W*>(pdata(P(*slotread())))[i]; }

void rl_setitem(int i, W v) {
    ProtectedLocal h;
    protpush(&h, v);
    ownat(vectorslot, 0);
    W* it = items();
    W old = it[i];
    it[i] = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    if (isref(old)) _relpref(&old);
}

W* rl_ownitem(int i) {
    ownat(vectorslot, 0);
    ownat(itemslot, i);
    return P(items()[i]);
}

void setsysint(int i, int32_t v) {
    W it = rl_item(i);
    if (isref(it) && pkind(P(it)) == PK_SIMPLE && ptype(P(it)) == ET_INT32 && prank(P(it)) == 0 &&
        pcount(P(it)) <= 1 && pcount(P(*slotread())) <= 1) {
        *static_cast<int32_t*>(pdata(P(it))) = v;
        return;
    }
    W* p = getarray(ET_INT32, 0, 1);
    *static_cast<int32_t*>(pdata(p)) = v;
    kindword(p) |= KW_KEEPTYPE;
    rl_setitem(i, A(p));
}

void rl_setmode(char32_t c) {
    W it = rl_item(2);
    if (isref(it) && pkind(P(it)) == PK_SIMPLE && ptype(P(it)) == ET_WCHAR8 && prank(P(it)) == 0 &&
        pcount(P(it)) <= 1 && pcount(P(*slotread())) <= 1) {
        *static_cast<uint8_t*>(pdata(P(it))) = uint8_t(c);
        return;
    }
    W* p = getarray(ET_WCHAR8, 0, 1);
    *static_cast<uint8_t*>(pdata(p)) = uint8_t(c);
    rl_setitem(2, A(p));
}

int rl_unseeded() {
    char32_t c;
    return ischarscalar(rl_item(2), &c) && c == U'Y';
}

void rl_ensure() {
    W* s = slotread();
    W v = *s;
    if (isref(v) && isarray(P(v)) && prank(P(v)) == 1) return;
    if (isref(v) && intvalue(v, 1) == 0) rl_unset();
    if (isref(*slotread())) return;
    // The default: the Mersenne Twister seeded from the system, unseeded mode.
    ErrorCleanup c;
    errclean_push(&c, resetcb, nullptr);
    newvector();
    setsysint(0, GEN_MT);
    si_pushregs(REG_RIGHT - 1, 1);
    reg(REG_RIGHT).pocket = si_ref(rootarea[RW_ZILDE]);
    rl_set(GEN_MT);
    si_popregs(REG_RIGHT - 1, 1);
    errclean_pop(&c);
}

void rl_internal() {
    rl_ensure();
    if (internalok(*slotread())) return;
    convert();
    if (!isref(*slotread())) rl_ensure();
}

void rand_setup() {
    rl_ensure();
    randwork.io = curio();
    rl_internal();
    randwork.gen = int(intvalue(rl_item(0), GEN_MT));
    if (randwork.gen == GEN_LEHMER) randwork.lehmer = int32_t(intvalue(rl_item(1), 1));
    else if (randwork.gen == GEN_MT) mt_loadstate();
    ownat(vectorslot, 0);
}

void rand_storeback() {
    if (randwork.gen == GEN_LEHMER) setsysint(1, randwork.lehmer);
    else if (randwork.gen == GEN_MT) rl_storestate();
}

void rl_set(int a) {
    int b = a;
    W* v = P(reg(REG_RIGHT).pocket);
    if (isarray(v) && prank(v) == 1 && pocketcount(v) == 2) {
        bool nested = pkind(v) == PK_NESTED;
        ProtectedLocal h;
        protpush(&h, rightitem(1));
        W* g = P(h.pocket);
        if (!isarray(g) || pkind(g) != PK_SIMPLE || !(typeinfo[ptype(g)].flags & TF_NUMERIC) || pocketcount(g) != 1)
            err(ERR_DOMAIN, MSG_GEN, 8);
        b = pock_scalarint(g, MSG_GEN);
        if (b < 0 || b > 2) err(ERR_DOMAIN, MSG_GEN, 9);
        slotrelease(&h.pocket);
        if (nested) {
            h.pocket = rightitem(0);
        } else {
            h.pocket = rightitem(0);
            int32_t s = pock_scalarint(P(h.pocket), MSG_SEED);
            slotrelease(&h.pocket);
            h.pocket = A(mkint(s));
        }
        W seed = h.pocket;
        h.pocket = 0;
        protdrop(&h);
        setright(seed);
    }
    seedhandlers[b]();
    if (b != a) setsysint(0, b);
}

void rl_assign() {
    rl_internal();
    rl_set(int(intvalue(rl_item(0), GEN_MT)));
}

W rl_get() {
    rl_internal();
    ProtectedLocal h;
    protpush(&h);
    W* p = getarray(ET_NESTED, 1, 2);
    h.pocket = A(p);
    W* it = static_cast<W*>(pdata(p));
    it[0] = si_ref(rl_unseeded() ? rootarea[RW_ZILDE] : rl_item(1));
    it[1] = si_ref(rl_item(0));
    pocketsimplify(&h.pocket);
    W v = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    return v;
}

// ---- the draws of roll ----

int64_t roll1(int64_t n) {
    if (n < 1) err(ERR_DOMAIN, MSG_ROLL, 10);
    if (uint64_t(n) > rand_limit()) err(ERR_DOMAIN, MSG_RANGE, 11);
    return int64_t(rand_draw(uint64_t(n))) + randwork.io;
}

Decimal128 rollrealdec() {
    if (randwork.gen == GEN_LEHMER) return dbltodec(lehmer_real());
    constexpr uint64_t E17 = 100000000000000000u;
    uint64_t a, b;
    do {
        a = rand_draw(E17);
        b = rand_draw(E17);
    } while (a == 0 && b == 0);
    _IDEC_flags* f = decstatus();
    Decimal128 x = bid128_add(bid128_mul(bid128_from_uint64(a), bid128_from_uint64(E17), BID_ROUNDING_TO_NEAREST, f),
                              bid128_from_uint64(b), BID_ROUNDING_TO_NEAREST, f);
    return bid128_scalbn(x, -34, BID_ROUNDING_TO_NEAREST, f);
}

namespace {

// Each element of the right register's array as a 64-bit integer, in ravel
// order; DOMAIN ERROR 17 for one that is not.
template <class F>
void eachelement(UW count, F f) {
    acc_openas_msg(&acc_right, &reg(REG_RIGHT).pocket, ET_INT64, MSG_ROLL);
    for (UW i = 0; i < count; i++) {
        if (count > 1) acc_step(&acc_right);
        f(i, acc_right.value.i64);
    }
}

}  // namespace

void rollfloat(double* dst, UW count) {
    eachelement(count, [dst](UW i, int64_t e) { dst[i] = e == 0 ? rand_real() : double(roll1(e)); });
}

void rolldec(Decimal128* dst, UW count) {
    eachelement(count, [dst](UW i, int64_t e) { dst[i] = e == 0 ? rollrealdec() : bid128_from_int64(roll1(e)); });
}

void rollbits(uint8_t* dst, UW count) {
    UW bytes = (count + 7) / 8;
    switch (randwork.gen) {
    case GEN_LEHMER:
    case GEN_MT:
        if (randwork.gen == GEN_MT && randwork.cachebits >= 0) {
            for (UW i = 0; i < bytes; i += 8) {
                uint64_t w = mt_next();
                std::memcpy(dst + i, &w, bytes - i < 8 ? bytes - i : 8);
            }
            break;
        }
        std::memset(dst, 0, bytes);
        for (UW i = 0; i < count; i++) {
            bool bit;
            if (randwork.gen == GEN_LEHMER) {
                lehmer_step();
                bit = randwork.lehmer >= (1 << 30);
            } else {
                bit = mt_next() & 1;
            }
            if (bit) dst[i / 8] |= uint8_t(0x80 >> (i % 8));
        }
        return;
    case GEN_SYS:
        for (UW i = 0; i < bytes; i += 4) {
            uint64_t w;
            sys_roll(uint64_t(1) << 32, false, &w, true);
            uint32_t v = uint32_t(w);
            std::memcpy(dst + i, &v, bytes - i < 4 ? bytes - i : 4);
        }
        break;
    default: aplerror(ERR_INTERNAL, 0, 0, "rand", 12);
    }
    if (count % 8) dst[bytes - 1] &= uint8_t(0xFF00u >> (count % 8));
}
