// Scalar functions of two boolean arrays on packed words.
#include "kernels/boolarith.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "kernels/cellpick.h"
#include "memory/argregs.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "scalar/scalm.h"
#include "state/aplerror.h"
#include "state/util.h"

const uint32_t boolcodes[30] = {
    0,  0,  BC_PLUS, BC_MINUS, 1, BC_DIVIDE, 7,  1, 11, BC_LOG, 4, 13, BC_CIRCLE, 11, 0,
    7,  1,  8,       14,       4, 13,        9,  11, 2, 6,      0, 0,  0,          0,  0,
};

namespace {

template <int C>
bool pairkernel(uint64_t* z, const uint64_t* l, const uint64_t* r, UW n) {
    UW k = boolwords(n);
    for (UW i = 0; i < k; i++) z[i] = boolword<C>(l[i], r[i]);
    return true;
}

W* regarray(int slot) { return P(reg(slot).pocket); }

// The left register's pocket becomes the result (the argument ends empty).
void moveleft() {
    reg(REG_RESULT).pocket = reg(REG_LEFT).pocket;
    reg(REG_LEFT) = {};
}

// An argument that may be written over: unshared and not mapped.
bool reusable(W* p) { return pcount(p) <= 1 && !(kindword(p) & KW_MAPPED); }

// True when f(l, r) is 0 at every valid position of two word arrays.
template <int C>
bool nowhere(const uint64_t* l, const uint64_t* r, UW n) {
    UW k = n / 64, i = 0;
    for (; i + 4 <= k; i += 4)
        if (boolword<C>(l[i], r[i]) | boolword<C>(l[i + 1], r[i + 1]) | boolword<C>(l[i + 2], r[i + 2]) |
            boolword<C>(l[i + 3], r[i + 3]))
            return false;
    for (; i < k; i++)
        if (boolword<C>(l[i], r[i])) return false;
    return n % 64 == 0 || !(boolword<C>(l[k], r[k]) & booltailmask(n));
}

const uint64_t* words(int slot) { return static_cast<const uint64_t*>(pdata(regarray(slot))); }

// No position holds 1 in both arguments.
bool boolnoboth(UW n) { return nowhere<1>(words(REG_LEFT), words(REG_RIGHT), n); }
// No position holds 0 on the left and 1 on the right.
bool boolnoborrow(UW n) { return nowhere<4>(words(REG_LEFT), words(REG_RIGHT), n); }

// Bytewise over 8-element groups of two boolean arrays into int8: op of the
// two widened bytes.
template <class Op>
void bytepairs(Op op, UW n) {
    W* z = resultlike(REG_RIGHT, ET_INT8);
    const uint8_t* l = static_cast<const uint8_t*>(pdata(regarray(REG_LEFT)));
    const uint8_t* r = static_cast<const uint8_t*>(pdata(regarray(REG_RIGHT)));
    uint64_t* d = static_cast<uint64_t*>(pdata(z));
    for (UW g = 0; g < (n + 7) / 8; g++) d[g] = op(bittobyte[l[g]], bittobyte[r[g]]);
}
void boolsum8(UW n) {
    bytepairs([](uint64_t a, uint64_t b) { return a + b; }, n);
}
void booldiff8(UW n) {
    bytepairs([](uint64_t a, uint64_t b) { return (a ^ b) + 254 * (b & ~a); }, n);
}

bool isshared0(W v) { return v == rootarea[RW_ZERO]; }

void boolplus(UW n, int mode) {
    if (mode == 1) {
        swapargs();
        mode = 2;
    }
    if (mode == 2) {
        if (isshared0(reg(REG_LEFT).pocket)) return moveright();
        monres(ET_INT8, ET_BOOL, n, false, boolplus1);
        return;
    }
    if (boolnoboth(n)) return booldyadic(15, n, 3);
    boolsum8(n);
}

void boolminus(UW n, int mode) {
    if (mode == 1) {
        if (isshared0(reg(REG_RIGHT).pocket)) return moveleft();
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT) = reg(REG_LEFT);
        reg(REG_LEFT) = {};
        monres(ET_INT8, ET_BOOL, n, false, boolminus1);
        return;
    }
    if (mode == 2) {
        if (isshared0(reg(REG_LEFT).pocket)) return scalarmonadic(3);
        return notfn();
    }
    if (reg(REG_LEFT).pocket == reg(REG_RIGHT).pocket) return zerosof(n);
    if (boolnoborrow(n)) return booldyadic(23, n, 3);
    booldiff8(n);
}

// ⍺○⍵ on booleans: 0○0 is 1, 1○1 is sin 1, the mixed pairs 0.
void boolcircle(UW n, int mode) {
    const double table[4] = {1.0, 0.0, 0.0, std::sin(1.0)};   // by 2⍺+⍵
    int many = mode == 1 ? REG_LEFT : REG_RIGHT;
    W* z = resultlike(many, ET_FLOAT);
    double* d = static_cast<double*>(pdata(z));
    const uint8_t* l = static_cast<const uint8_t*>(pdata(regarray(REG_LEFT)));
    const uint8_t* r = static_cast<const uint8_t*>(pdata(regarray(REG_RIGHT)));
    int ls = !isshared0(reg(REG_LEFT).pocket), rs = !isshared0(reg(REG_RIGHT).pocket);
    for (UW i = 0; i < n; i++) {
        int a = mode == 2 ? ls : l[i / 8] >> (7 - i % 8) & 1;
        int b = mode == 1 ? rs : r[i / 8] >> (7 - i % 8) & 1;
        d[i] = table[2 * a + b];
    }
    squeeze_array(z);
}

}  // namespace

const BoolPairKernel boolpairkernels[16] = {
    pairkernel<0>,  pairkernel<1>, pairkernel<2>, nullptr,        pairkernel<4>,  nullptr,
    pairkernel<6>,  pairkernel<7>, pairkernel<8>, pairkernel<9>,  nullptr,        pairkernel<11>,
    nullptr,        pairkernel<13>, pairkernel<14>, pairkernel<15>,
};

uint64_t booltailmask(UW n) {
    UW k = n % 64;
    return k ? __builtin_bswap64(~uint64_t{0} << (64 - k)) : ~uint64_t{0};
}

bool boolnodivzero(UW n, int mode) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (mode == 1) return !isshared0(r) || bitfind(words(REG_LEFT), 0, n, 0) == n;
    if (mode == 2) return isshared0(l) || bitfind(words(REG_RIGHT), 0, n, 1) == n;
    return l == r || nowhere<2>(words(REG_LEFT), words(REG_RIGHT), n);
}

void booldyadic(W code, UW n, int mode) {
    uint32_t c = boolcode(code);
    if (c == BC_PLUS) return boolplus(n, mode);
    if (c == BC_MINUS) return boolminus(n, mode);
    if (c == BC_DIVIDE && curdiv() == 1) c = 1;   // ⍺÷0 is 0: ÷ is ∧
    if (c == BC_DIVIDE || c == BC_LOG) {
        // 1÷1 0÷0 are 1 and 0÷1 is 0; ⍟ has the same table
        if (!boolnodivzero(n, mode)) aplerror(ERR_DOMAIN, c == BC_DIVIDE ? 1 : 0, 0, "boolarith", 618);
        c = 9;
    }
    if (c == BC_CIRCLE) return boolcircle(n, mode);
    if (mode == 1) {
        swapargs();
        c = boolcommute(c);
        mode = 2;
    }
    if (mode == 2) return boolfn1(int(c >> (isshared0(reg(REG_LEFT).pocket) ? 2 : 0) & 3), n);
    W* l = regarray(REG_LEFT);
    W* r = regarray(REG_RIGHT);
    if (l == r) return boolfn1(int((c & 1) | (c >> 3 & 1) << 1), n);
    // The result memory: an argument that may be written over, else a new
    // array (which may move the arguments: only the slots are read after it).
    int reused = reusable(r) ? REG_RIGHT : reusable(l) ? REG_LEFT : 0;
    W* z;
    if (reused == REG_RIGHT) {
        z = r;
        moveright();
    } else if (reused == REG_LEFT) {
        z = l;
        moveleft();
    } else {
        z = resultlike(REG_RIGHT, ET_BOOL);
    }
    boolpairkernels[c](static_cast<uint64_t*>(pdata(z)), words(reused == REG_LEFT ? REG_RESULT : REG_LEFT),
                       words(reused == REG_RIGHT ? REG_RESULT : REG_RIGHT), n);
    kindword(z) |= KW_NARROWEST;
    bool1fix(n);
}
