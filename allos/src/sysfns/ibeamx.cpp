// Kernel test hooks: loop shapes of negation, boolean scans, counts, the
// float sum and scan in a fixed order, transpose, byte reversal and the nub
// sieve, each on the arguments in the registers.
#include "sysfns/ibeamx.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "exec/deferred.h"
#include "kernels/vwidth.h"
#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "search/cellsearch.h"
#include "structural/mixed.h"
#include "structural/transpose.h"
#include "structural/bits.h"
#include "sysfns/ibeam.h"

namespace {

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "ibeamx", line); }

W& alpha() { return reg(REG_LEFT).pocket; }
W& omega() { return reg(REG_RIGHT).pocket; }
W* rightp() { return P(omega()); }
W* leftp() { return P(alpha()); }
void result(W* z) { reg(REG_RESULT).pocket = A(z); }

// The arguments resolved; ⍵ an array (DOMAIN ERROR at line otherwise).
W* arrayarg(W w, int line) {
    if (!isref(w) || !isarray(P(w))) fail(ERR_DOMAIN, line);
    return P(w);
}
void start() { ibeamvalence(IBV_EITHER); }
void noleft(int line) {
    start();
    if (alpha()) fail(ERR_SYNTAX, line);
}
// The switch in ⍺: absent (SYNTAX ERROR when required) or the shared 0
// selects the first variant, the shared 1 the second; anything else, even an
// equal value of another array, is DOMAIN ERROR.
int switchof(bool required, int line) {
    start();
    const W a = alpha();
    if (!a) {
        if (required) fail(ERR_SYNTAX, line);
        return 0;
    }
    if (a == rootarea[RW_ZERO]) return 0;
    if (a == rootarea[RW_ONE]) return 1;
    fail(ERR_DOMAIN, line + 1);
}
// ⍵ as a vector (RANK ERROR at line).
W* vectorarg(W w, int line) {
    W* p = arrayarg(w, line);
    if (prank(p) != 1) fail(ERR_RANK, line + 1);
    return p;
}
bool isint(uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

// A fresh array of the shape of the argument in register r, ⍵ by default
// (read again after the allocation moved it).
W* shapedlike(uint32_t type, int r = REG_RIGHT) {
    W* p = P(reg(r).pocket);
    W* z = getarray(type, prank(p), pocketcount(p));
    p = P(reg(r).pocket);
    std::memcpy(pshape(z), pshape(p), prank(z) * sizeof(UW));
    return z;
}
W* int32scalar(int32_t v) {
    W* z = getarray(ET_INT32, 0, 1);
    *static_cast<int32_t*>(pdata(z)) = v;
    return z;
}

template <class F>
void bytype(uint32_t t, F f) {
    switch (t) {
    case ET_INT8: return f.template operator()<int8_t>();
    case ET_INT16: return f.template operator()<int16_t>();
    default: return f.template operator()<int32_t>();
    }
}

// ~ of n bits from s to d (which may be s): whole words, from four-word
// blocks when blocks are asked for; then the bytes of the last word, the
// padding bits past n cleared.
void notbits(uint8_t* d, const uint8_t* s, UW n, bool blocks) {
    const UW words = n / 64;
    UW w = 0;
    if (blocks)
        for (; w + 4 <= words; w += 4)
            for (UW k = 0; k < 4; k += 2) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8 * (w + k)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * (w + k)), _mm_xor_si128(v, _mm_set1_epi32(-1)));
            }
    for (; w < words; w++) {
        uint64_t x;
        std::memcpy(&x, s + 8 * w, 8);
        x = ~x;
        std::memcpy(d + 8 * w, &x, 8);
    }
    const UW bytes = (n + 7) / 8;
    for (UW b = 8 * words; b < bytes; b++) d[b] = uint8_t(~s[b]);
    if (n % 8) d[bytes - 1] &= uint8_t(0xFF << (8 - n % 8));
    for (UW b = bytes; b % 8; b++) d[b] = 0;
}

// The running sum of n bits into Z, by eight table entries a byte.
template <class Z>
void bitscan(Z* z, const uint8_t* b, UW n) {
    Z sum = 0;
    for (UW i = 0; i < n; i += 8) {
        uint8_t e[8];
        std::memcpy(e, &vk::boolbytes.v[b[i / 8]], 8);
        for (UW j = 0; j < 8 && i + j < n; j++) z[i + j] = sum += Z(e[j]);
    }
}

// 9024 and 9025: the elements added one at a time in order, forward or from
// the last, four to a step; the running sums stored when z is given.
double orderedsum(double* z, const double* v, UW n, bool back) {
    double acc = 0;
    auto add = [&](UW i) {
        acc += v[i];
        if (z) z[i] = acc;
    };
    UW i = 0;
    for (; i + 4 <= n; i += 4)
        for (UW k = 0; k < 4; k++) add(back ? n - 1 - i - k : i + k);
    for (; i < n; i++) add(back ? n - 1 - i : i);
    return acc;
}

// ⍵ of 9024 and 9025: a float64 vector, the flags cleared.
W* floatvector(int line) {
    W* w = vectorarg(omega(), line);
    if (ptype(w) != ET_FLOAT) fail(ERR_DOMAIN, line + 2);
    fpcheck();
    return w;
}
void flagcheck(int line) {
    if (fpcheck()) fail(ERR_DOMAIN, line);
}

// 9020 and 9021: both int32 vectors of one length.
UW countpairs(int line) {
    start();
    if (!alpha()) fail(ERR_SYNTAX, line);
    W* a = vectorarg(alpha(), line + 1);
    W* w = vectorarg(omega(), line + 3);
    if (pshape(a)[0] != pshape(w)[0]) fail(ERR_LENGTH, line + 5);
    if (ptype(a) != ET_INT32 || ptype(w) != ET_INT32) fail(ERR_DOMAIN, line + 6);
    return pshape(w)[0];
}
// A scratch table of n bytes, held in the register after the result's
// while the hook allocates (its address is read again after each
// allocation); released by dropscratch.
RegisterSlot& spare() { return reg(REG_RESULT + 1); }
void newscratch(UW n) { spare().pocket = A(getarray(ET_INT8, 1, n)); }
uint8_t* scratch() { return static_cast<uint8_t*>(pdata(P(spare().pocket))); }
void dropscratch() {
    _relpref(&spare().pocket);
    spare().pocket = 0;
}

// Bits from the first in the high bit, eight to a byte, the padding of the
// last word 0: bit(i) for i below n.
template <class F>
void packbits(uint8_t* d, UW n, F bit) {
    std::memset(d, 0, (n + 63) / 64 * 8);
    for (UW i = 0; i < n; i++) d[i / 8] |= uint8_t(bit(i) << (7 - i % 8));
}

// A 1- or 2-byte integer or character element type: the offset that makes
// its least value 0, and the span of its values.
struct Range {
    int64_t lo;
    UW span;
};
bool smallrange(uint32_t t, Range& r) {
    switch (t) {
    case ET_INT8: r = {-128, 256}; return true;
    case ET_INT16: r = {-32768, 65536}; return true;
    case ET_CHAR8: case ET_WCHAR8: r = {0, 256}; return true;
    case ET_WCHAR16: r = {0, 65536}; return true;
    default: return false;
    }
}
// Element i of a simple integer or character array of up to 4 bytes an element.
int64_t elem(const void* d, uint32_t t, UW i) {
    switch (t) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    case ET_CHAR8: case ET_WCHAR8: return static_cast<const uint8_t*>(d)[i];
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[i];
    default: return static_cast<const uint32_t*>(d)[i];
    }
}
bool intorchar(uint32_t t) {
    return t == ET_BOOL || isint(t) || t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32;
}

// ⍵ of 9006 and 9007: the shared 0 or 1 itself; ⍺ a boolean vector.
int soughtbit(int line) {
    start();
    if (!alpha()) fail(ERR_SYNTAX, line);
    W* a = vectorarg(alpha(), line + 1);
    if (ptype(a) != ET_BOOL) fail(ERR_DOMAIN, line + 3);
    if (omega() == rootarea[RW_ZERO]) return 0;
    if (omega() == rootarea[RW_ONE]) return 1;
    fail(ERR_DOMAIN, line + 4);
}
W* position(UW p) { return mkuint(p + UW(curio())); }

// Two counters over element pairs, the odd last element after them.
template <class T, class F>
int32_t twocounters(UW n, F hit) {
    int32_t c0 = 0, c1 = 0;
    UW i = 0;
    for (; i + 2 <= n; i += 2) c0 += hit(i), c1 += hit(i + 1);
    return c0 + c1 + (i < n ? hit(i) : 0);
}

// ---- selection by index arrays (9003, 9005, 9008, 9009) -----------------------------------

// The index array ⍵ of a selection: 1-, 2- or 4-byte integers, each within
// count positions in the origin (INDEX ERROR at line otherwise; an empty
// array is not checked).  NONCE ERROR at line + 1 for other types.
template <class F>
void byindex(W* w, UW count, int line, F f) {
    if (!isint(ptype(w)) || pkind(w) != PK_SIMPLE) fail(ERR_NONCE, line + 1);
    bytype(ptype(w), [&]<class I>() {
        const I* x = static_cast<const I*>(pdata(w));
        const UW n = pocketcount(w);
        if (n) {
            I lo = x[0], hi = x[0];
            for (UW i = 1; i < n; i++) lo = std::min(lo, x[i]), hi = std::max(hi, x[i]);
            const int64_t io = curio();
            if (lo < io || int64_t(hi) - io >= int64_t(count)) fail(ERR_INDEX, line);
        }
        f(x, n);
    });
}

// Copy cells of cellbits bits, cell x[j] - io of the source to cell j of
// the destination for each of n indices: whole elements of 1, 2, 4 or 8
// bytes, byte blocks, or bit runs.
template <class I>
void pickcells(uint8_t* d, const uint8_t* s, const I* x, UW n, UW cellbits) {
    const int64_t io = curio();
    auto each = [&](auto copy) {
        for (UW j = 0; j < n; j++) copy(j, UW(int64_t(x[j]) - io));
    };
    auto whole = [&]<class E>() {
        each([&](UW j, UW k) { std::memcpy(d + j * sizeof(E), s + k * sizeof(E), sizeof(E)); });
    };
    switch (cellbits) {
    case 8: return whole.template operator()<uint8_t>();
    case 16: return whole.template operator()<uint16_t>();
    case 32: return whole.template operator()<uint32_t>();
    case 64: return whole.template operator()<uint64_t>();
    }
    if (cellbits % 8 == 0) {
        const UW b = cellbits / 8;
        return each([&](UW j, UW k) { std::memcpy(d + j * b, s + k * b, b); });
    }
    each([&](UW j, UW k) { bitcopy(d, j * cellbits, s, k * cellbits, cellbits); });
}

// The arguments of a selection hook: ⍺ present, ⍺ and ⍵ arrays, ⍺ of rank
// 1 or more (booleans only for the boolean hooks, none for the others),
// nested on neither side, and a result of at most 15 axes.
void selectargs(bool boolean, int line) {
    start();
    if (!alpha()) fail(ERR_SYNTAX, line);
    W* a = arrayarg(alpha(), line + 1);
    W* w = arrayarg(omega(), line + 1);
    if (pkind(a) != PK_SIMPLE || pkind(w) != PK_SIMPLE) fail(ERR_DOMAIN, line + 2);
    if ((ptype(a) == ET_BOOL) != boolean) fail(ERR_DOMAIN, line + 3);
    if (prank(a) == 0) fail(ERR_RANK, line + 4);
    if (prank(a) + prank(w) > 16) fail(ERR_LIMIT, line + 5);
}
UW elembits(uint32_t t) { return t == ET_BOOL ? 1 : 8 * UW(typeinfo[t].bytes); }

// ⍺[⍵;…]: the result shaped (⍴⍵),1↓⍴⍺.
void majorcells(bool boolean, int line) {
    selectargs(boolean, line);
    W* a = leftp();
    const uint32_t rank = prank(a) - 1 + prank(rightp());
    UW cellcount = shapecount(prank(a) - 1, pshape(a) + 1);
    const UW cellbits = mulchk(cellcount, elembits(ptype(a)));
    const UW cells = pshape(a)[0];
    // Checked before anything is made.
    byindex(rightp(), cells, line + 6, [](auto, UW) {});
    W* z = getarray(ptype(a), rank, mulchk(pocketcount(rightp()), cellcount));
    a = leftp();
    W* w = rightp();
    std::memcpy(pshape(z), pshape(w), prank(w) * sizeof(UW));
    std::memcpy(pshape(z) + prank(w), pshape(a) + 1, (prank(a) - 1) * sizeof(UW));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    if (boolean) std::memset(d, 0, (pocketcount(z) + 63) / 64 * 8);   // bit runs leave the padding alone
    const uint8_t* s = static_cast<const uint8_t*>(pdata(a));
    byindex(w, cells, line + 6, [&](auto x, UW n) { pickcells(d, s, x, n, cellbits); });
    result(z);
}

// ⍺[…;⍵]: the result shaped (¯1↓⍴⍺),⍴⍵; each row of ⍺ picked at the
// positions of ⍵.
void lastaxis(bool boolean, int line) {
    selectargs(boolean, line);
    W* a = leftp();
    const uint32_t t = ptype(a);
    if (!boolean && typeinfo[t].bytes > 8) fail(ERR_NONCE, line + 8);
    const UW row = pshape(a)[prank(a) - 1];
    const UW rows = shapecount(prank(a) - 1, pshape(a));
    // 9009 takes integer indices only; 9005 refuses boolean ones.
    if (boolean ? !isint(ptype(rightp())) : ptype(rightp()) == ET_BOOL) fail(ERR_DOMAIN, line + 10);
    byindex(rightp(), row, line + 6, [](auto, UW) {});
    if (!boolean && curio() == 1) fail(ERR_NONCE, line + 9);
    const uint32_t rank = prank(a) - 1 + prank(rightp());
    W* z = getarray(t, rank, mulchk(rows, pocketcount(rightp())));
    a = leftp();
    W* w = rightp();
    std::memcpy(pshape(z), pshape(a), (prank(a) - 1) * sizeof(UW));
    std::memcpy(pshape(z) + prank(a) - 1, pshape(w), prank(w) * sizeof(UW));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    if (boolean) std::memset(d, 0, (pocketcount(z) + 63) / 64 * 8);
    const uint8_t* s = static_cast<const uint8_t*>(pdata(a));
    const UW bits = elembits(t);
    byindex(w, row, line + 6, [&](auto x, UW n) {
        for (UW r = 0; r < rows; r++) {
            if (bits == 1) {
                // Bit positions row × length + index, the row from its own
                // byte when rows are whole bytes.
                const uint8_t* src = row % 8 == 0 ? s + r * row / 8 : s;
                const UW base = row % 8 == 0 ? 0 : r * row;
                for (UW j = 0; j < n; j++) bitcopy(d, r * n + j, src, base + UW(int64_t(x[j]) - curio()), 1);
            } else {
                pickcells(d + r * n * bits / 8, s + r * row * bits / 8, x, n, bits);
            }
        }
    });
    result(z);
}

}  // namespace

int32_t ibx_scalarint(W* p) {
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: return *static_cast<const uint8_t*>(d) >> 7;
    case ET_INT8: return *static_cast<const int8_t*>(d);
    case ET_INT16: return *static_cast<const int16_t*>(d);
    case ET_INT32: return *static_cast<const int32_t*>(d);
    default: fail(ERR_DOMAIN, 1);
    }
}

void ibeam9013() {
    start();
    W* w = arrayarg(omega(), 10);
    if (ptype(w) != ET_BOOL) fail(ERR_DOMAIN, 11);
    const UW n = pocketcount(w);
    if (alpha() && alpha() != rootarea[RW_ZERO]) {
        // In place, on an array that no one else holds.
        reg(REG_RESULT).pocket = omega();
        omega() = 0;
        pocketunshare(&reg(REG_RESULT).pocket);
        uint8_t* d = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
        notbits(d, d, n, true);
        return;
    }
    W* z = shapedlike(ET_BOOL);
    notbits(static_cast<uint8_t*>(pdata(z)), static_cast<const uint8_t*>(pdata(rightp())), n, n >= 256);
    result(z);
}

void ibeam9014() {
    noleft(20);
    W* w = arrayarg(omega(), 21);
    if (ptype(w) != ET_BOOL) fail(ERR_DOMAIN, 22);
    if (prank(w) != 1) fail(ERR_RANK, 23);
    const UW n = pshape(w)[0];
    const uint32_t t = n <= 127 ? ET_INT8 : n <= 32767 ? ET_INT16 : n <= 2147483647 ? ET_INT32 : ET_FLOAT;
    W* z = getarray(t, 1, n);
    const uint8_t* b = static_cast<const uint8_t*>(pdata(rightp()));
    switch (t) {
    case ET_INT8: bitscan(static_cast<int8_t*>(pdata(z)), b, n); break;
    case ET_INT16: bitscan(static_cast<int16_t*>(pdata(z)), b, n); break;
    case ET_INT32: bitscan(static_cast<int32_t*>(pdata(z)), b, n); break;
    default: bitscan(static_cast<double*>(pdata(z)), b, n);
    }
    result(z);
}

void ibeam9016() {
    noleft(30);
    W* w = arrayarg(omega(), 31);
    if (typeinfo[ptype(w)].bytes != 1 || ptype(w) == ET_BOOL || pkind(w) != PK_SIMPLE) fail(ERR_DOMAIN, 32);
    if (prank(w) != 1) fail(ERR_DOMAIN, 33);
    const UW n = pshape(w)[0];
    if (n % 4) fail(ERR_DOMAIN, 34);
    W* z = getarray(ptype(w), 1, n);
    const uint8_t* s = static_cast<const uint8_t*>(pdata(rightp()));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    // Words from the end, each with its bytes swapped.
    for (UW i = 0; i < n; i += 4) {
        uint32_t x;
        std::memcpy(&x, s + n - 4 - i, 4);
        x = __builtin_bswap32(x);
        std::memcpy(d + i, &x, 4);
    }
    result(z);
}

void ibeam9017() {
    const int two = switchof(true, 40);
    W* w = vectorarg(omega(), 42);
    const UW n = pshape(w)[0];
    if (!n) fail(ERR_LENGTH, 44);
    if (!isint(ptype(w))) fail(ERR_DOMAIN, 45);
    int32_t c = 0;
    bytype(ptype(w), [&]<class T>() {
        const T* v = static_cast<const T*>(pdata(w));
        auto hit = [&](UW i) { return int32_t(v[i] >= v[0]); };
        if (two) {
            c = twocounters<T>(n, hit);
        } else {
            for (UW i = 0; i < n; i++) c += hit(i);
        }
    });
    result(int32scalar(c));
}

void ibeam9020() {
    const UW n = countpairs(50);
    const int32_t* a = static_cast<const int32_t*>(pdata(leftp()));
    const int32_t* w = static_cast<const int32_t*>(pdata(rightp()));
    // Two 4-lane counters: a compare's mask is -1 where it holds.
    __m128i c0 = _mm_setzero_si128(), c1 = _mm_setzero_si128();
    UW i = 0;
    for (; i + 8 <= n; i += 8) {
        auto at = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        c0 = _mm_sub_epi32(c0, _mm_cmpgt_epi32(at(a + i), at(w + i)));
        c1 = _mm_sub_epi32(c1, _mm_cmpgt_epi32(at(a + i + 4), at(w + i + 4)));
    }
    int32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi32(c0, c1));
    int32_t c = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; i < n; i++) c += w[i] < a[i];
    result(int32scalar(c));
}

void ibeam9021() {
    const UW n = countpairs(60);
    const int32_t* a = static_cast<const int32_t*>(pdata(leftp()));
    const int32_t* w = static_cast<const int32_t*>(pdata(rightp()));
    result(int32scalar(twocounters<int32_t>(n, [&](UW i) { return int32_t(w[i] < a[i]); })));
}

void ibeam9023() {
    const int gather = switchof(false, 70);
    W* w = arrayarg(omega(), 72);
    if (prank(w) != 2) fail(ERR_RANK, 73);
    const UW bytes = typeinfo[ptype(w)].bytes;
    if (pkind(w) != PK_SIMPLE || (bytes != 1 && bytes != 2 && bytes != 4 && bytes != 8)) fail(ERR_DOMAIN, 74);
    const UW rows = pshape(w)[0], cols = pshape(w)[1];
    W* z = getmatrix(ptype(rightp()), cols, rows);
    const uint8_t* s = static_cast<const uint8_t*>(pdata(rightp()));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    // Element (r, c) of ⍵ is element (c, r) of the result: scattered, ⍵
    // read in order and each result row's cursor advanced; or gathered, the
    // result written in order from each source row's cursor.
    auto move = [&](UW r, UW c) { std::memcpy(d + (c * rows + r) * bytes, s + (r * cols + c) * bytes, bytes); };
    if (gather) {
        for (UW c = 0; c < cols; c++)
            for (UW r = 0; r < rows; r++) move(r, c);
    } else {
        for (UW r = 0; r < rows; r++)
            for (UW c = 0; c < cols; c++) move(r, c);
    }
    result(z);
}

void ibeam9024() {
    const int back = switchof(false, 80);
    W* w = floatvector(82);
    const double s = orderedsum(nullptr, static_cast<const double*>(pdata(w)), pshape(w)[0], back);
    flagcheck(85);
    W* z = getarray(ET_FLOAT, 0, 1);
    *static_cast<double*>(pdata(z)) = s;
    result(z);
}

void ibeam9025() {
    const int back = switchof(false, 90);
    const UW n = pshape(floatvector(92))[0];
    W* z = getarray(ET_FLOAT, 1, n);
    orderedsum(static_cast<double*>(pdata(z)), static_cast<const double*>(pdata(rightp())), n, back);
    flagcheck(95);
    result(z);
}

void ibeam9116() {
    noleft(100);
    W* w = vectorarg(omega(), 101);
    if (ptype(w) != ET_INT8 && ptype(w) != ET_INT16) fail(ERR_NONCE, 103);
    const UW n = pshape(w)[0];
    // The table of values present, in the register after the result's while
    // the result is made.
    const UW span = ptype(w) == ET_INT8 ? 256 : 65536;
    newscratch(span);
    W* z = getarray(ET_BOOL, 1, n);
    uint8_t* table = scratch();
    uint8_t* bits = static_cast<uint8_t*>(pdata(z));
    std::memset(table, 0, span);
    std::memset(bits, 0, (n + 63) / 64 * 8);
    bytype(ptype(rightp()), [&]<class T>() {
        const T* v = static_cast<const T*>(pdata(rightp()));
        using U = std::make_unsigned_t<T>;
        for (UW i = 0; i < n; i++) table[U(v[i])] = 1;
        // The first occurrence takes its value's entry and clears it.
        uint8_t acc = 0;
        for (UW i = 0; i < n; i++) {
            acc = uint8_t(acc << 1 | table[U(v[i])]);
            table[U(v[i])] = 0;
            if (i % 8 == 7) bits[i / 8] = acc, acc = 0;
        }
        if (n % 8) bits[n / 8] = uint8_t(acc << (8 - n % 8));
    });
    dropscratch();
    result(z);
}

void ibeam9006() {
    const int want = soughtbit(110);
    W* a = leftp();
    const UW n = pshape(a)[0];
    const uint8_t* b = static_cast<const uint8_t*>(pdata(a));
    // A word at a time, its first bit the most significant, the sought
    // value as 1 bits; the bits past the count masked off.
    UW p = n;
    for (UW w = 0; w * 64 < n; w++) {
        uint64_t x;
        std::memcpy(&x, b + 8 * w, 8);
        x = __builtin_bswap64(x) ^ (want ? 0 : ~uint64_t(0));
        if (n - 64 * w < 64) x &= ~(~uint64_t(0) >> (n - 64 * w));
        if (x) {
            p = 64 * w + UW(__builtin_clzll(x));
            break;
        }
    }
    result(position(p));
}

void ibeam9007() {
    const int want = soughtbit(120);
    W* a = leftp();
    const UW n = pshape(a)[0];
    const uint8_t* b = static_cast<const uint8_t*>(pdata(a));
    // The leading zero bits of each byte value.
    static constexpr auto lead = [] {
        std::array<uint8_t, 256> t{};
        for (int v = 0; v < 256; v++)
            while (t[v] < 8 && !(v & (0x80 >> t[v]))) t[v]++;
        return t;
    }();
    const uint8_t skip = want ? 0 : 0xFF;
    UW p = n;
    for (UW k = 0; k < (n + 7) / 8; k++)
        if (b[k] != skip) {
            p = 8 * k + lead[uint8_t(b[k] ^ skip)];
            break;
        }
    result(position(p < n ? p : n));
}

void ibeam9027() {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 130);
    W* w = vectorarg(omega(), 131);
    if (ptype(w) != ET_BOOL) fail(ERR_DOMAIN, 133);
    W* a = arrayarg(alpha(), 134);
    if (prank(a) != 0) fail(ERR_RANK, 135);
    if (ptype(a) != ET_INT8) fail(ERR_DOMAIN, 136);
    const int v = *static_cast<const int8_t*>(pdata(a));
    if (v != 0 && v != 1) fail(ERR_DOMAIN, 137);
    const UW n = pshape(w)[0];
    const uint8_t* b = static_cast<const uint8_t*>(pdata(w));
    // Whole words first, then the last one masked to the count.
    bool any = false;
    for (UW k = 0; k * 64 < n && !any; k++) {
        uint64_t x;
        std::memcpy(&x, b + 8 * k, 8);
        x = __builtin_bswap64(x) ^ (v ? 0 : ~uint64_t(0));
        if (n - 64 * k < 64) x &= ~(~uint64_t(0) >> (n - 64 * k));
        any = x != 0;
    }
    result(P(si_ref(rootarea[any ? RW_ONE : RW_ZERO])));
}

void ibeam9015() {
    start();
    if (!alpha()) fail(ERR_DOMAIN, 140);
    W* a = arrayarg(alpha(), 141);
    W* w = arrayarg(omega(), 142);
    if (ptype(a) != ET_INT16 || ptype(w) != ET_INT16) fail(ERR_DOMAIN, 143);
    newscratch(65536);
    W* z = shapedlike(ET_BOOL, REG_LEFT);
    uint8_t* table = scratch();
    std::memset(table, 0, 65536);
    const uint16_t* wv = static_cast<const uint16_t*>(pdata(rightp()));
    for (UW i = 0, m = pocketcount(rightp()); i < m; i++) table[wv[i]] = 1;
    const uint16_t* av = static_cast<const uint16_t*>(pdata(leftp()));
    packbits(static_cast<uint8_t*>(pdata(z)), pocketcount(z), [&](UW i) { return table[av[i]]; });
    dropscratch();
    result(z);
}

// ⍺⍳⍵ by the variant of ibeam9029 (the header).
static void smallindex(int variant) {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 150);
    W* a = vectorarg(alpha(), 151);
    W* w = arrayarg(omega(), 153);
    Range r;
    if (!smallrange(ptype(a), r)) fail(ERR_DOMAIN, 154);
    const bool chars = typeinfo[ptype(a)].flags & TF_CHAR;
    if (pkind(w) != PK_SIMPLE || bool(typeinfo[ptype(w)].flags & TF_CHAR) != chars) fail(ERR_DOMAIN, 155);
    if (!intorchar(ptype(w))) fail(ERR_NONCE, 156);
    const UW n = pshape(a)[0], io = UW(curio()), none = n + io;
    const uint32_t zt = none < 128 ? ET_INT8 : none < 32768 ? ET_INT16 : ET_INT32;
    // The positions table, in int32 entries.
    if (variant != 2) newscratch(r.span * 4);
    W* z = shapedlike(zt);
    a = leftp(), w = rightp();
    const void* av = pdata(a);
    const void* wv = pdata(w);
    const uint32_t at = ptype(a), wt = ptype(w);
    int32_t* table = variant != 2 ? reinterpret_cast<int32_t*>(scratch()) : nullptr;
    if (variant == 0)
        for (UW v = 0; v < r.span; v++) table[v] = int32_t(n);
    if (table)
        for (UW i = n; i-- > 0;) table[elem(av, at, i) - r.lo] = int32_t(i);
    auto find = [&](int64_t v) -> UW {
        if (variant == 2) {
            UW i = 0;
            while (i < n && elem(av, at, i) != v) i++;
            return i;
        }
        if (v < r.lo || v >= r.lo + int64_t(r.span)) return n;
        // The uncleared table's entry counts only when it points at v.
        const int64_t p = table[v - r.lo];
        return variant == 0 || (p >= 0 && UW(p) < n && elem(av, at, UW(p)) == v) ? UW(p) : n;
    };
    for (UW i = 0, m = pocketcount(z); i < m; i++) {
        const int64_t p = int64_t(find(elem(wv, wt, i)) + io);
        switch (zt) {
        case ET_INT8: static_cast<int8_t*>(pdata(z))[i] = int8_t(p); break;
        case ET_INT16: static_cast<int16_t*>(pdata(z))[i] = int16_t(p); break;
        default: static_cast<int32_t*>(pdata(z))[i] = int32_t(p);
        }
    }
    if (table) dropscratch();
    result(z);
}
void ibeam9029() { smallindex(0); }
void ibeam9030() { smallindex(2); }
void ibeam9031() { smallindex(1); }

void ibeam9104() {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 160);
    W* a = vectorarg(alpha(), 161);
    W* w = vectorarg(omega(), 163);
    if (ptype(a) != ET_INT32 || ptype(w) != ET_INT32) fail(ERR_DOMAIN, 165);
    const UW na = pshape(a)[0], nw = pshape(w)[0];
    const int32_t* av = static_cast<const int32_t*>(pdata(a));
    const int32_t* wv = static_cast<const int32_t*>(pdata(w));
    int64_t lo = 0, hi = 0;
    for (UW i = 0; i < na; i++) lo = std::min<int64_t>(lo, av[i]), hi = std::max<int64_t>(hi, av[i]);
    for (UW i = 0; i < nw; i++) lo = std::min<int64_t>(lo, wv[i]), hi = std::max<int64_t>(hi, wv[i]);
    // A byte a value from the least, or, with no negative value, a bit a value.
    const bool bytes = lo < 0;
    // A table counted past 32 bits is beyond what a table may be.
    if (bytes && hi - lo >= int64_t(UINT32_MAX)) fail(ERR_LIMIT, 166);
    newscratch(bytes ? UW(hi - lo + 1) : UW(hi + 1) / 8 + 1);
    W* z = getarray(ET_BOOL, 1, na);
    uint8_t* t = scratch();
    av = static_cast<const int32_t*>(pdata(leftp())), wv = static_cast<const int32_t*>(pdata(rightp()));
    std::memset(t, 0, pocketcount(P(spare().pocket)));
    for (UW i = 0; i < nw; i++) {
        if (bytes) t[wv[i] - lo] = 1;
        else t[wv[i] / 8] |= uint8_t(0x80 >> (wv[i] % 8));
    }
    packbits(static_cast<uint8_t*>(pdata(z)), na, [&](UW i) {
        return bytes ? t[av[i] - lo] : (t[av[i] / 8] >> (7 - av[i] % 8)) & 1;
    });
    dropscratch();
    result(z);
}

namespace {

// The arguments of an equality table: ⍺ present, both arrays, ⍺ of rank 1
// or more whose last axis is ⍵'s first; its length.
UW eqargs() {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 170);
    W* a = arrayarg(alpha(), 171);
    W* w = arrayarg(omega(), 172);
    if (prank(a) == 0) fail(ERR_RANK, 173);
    const UW n = pshape(a)[prank(a) - 1];
    if (n != (prank(w) ? pshape(w)[0] : 1)) fail(ERR_LENGTH, 174);
    return n;
}

}  // namespace

void ibeam9001() {
    const UW n = eqargs();
    W* a = leftp();
    W* w = rightp();
    // A kernel for two integer or two character types of 1, 2 or 4 bytes;
    // anything else has none, and the call has no value.
    const uint32_t at = ptype(a), wt = ptype(w);
    const bool ints = isint(at) && isint(wt);
    const bool chars = (typeinfo[at].flags & TF_CHAR) && (typeinfo[wt].flags & TF_CHAR);
    if (pkind(a) != PK_SIMPLE || pkind(w) != PK_SIMPLE || (!ints && !chars)) return;
    const uint32_t rank = prank(a) - 1 + (prank(w) ? prank(w) - 1 : 0);
    if (rank > 15) fail(ERR_LIMIT, 175);
    const UW rows = shapecount(prank(a) - 1, pshape(a));
    const UW cols = prank(w) ? shapecount(prank(w) - 1, pshape(w) + 1) : 1;
    W* z = getarray(ET_BOOL, rank, rows * cols);
    a = leftp(), w = rightp();
    std::memcpy(pshape(z), pshape(a), (prank(a) - 1) * sizeof(UW));
    if (prank(w)) std::memcpy(pshape(z) + prank(a) - 1, pshape(w) + 1, (prank(w) - 1) * sizeof(UW));
    const void* av = pdata(a);
    const void* wv = pdata(w);
    // Row i of ⍺ against column j of ⍵, to the first pair that differs.
    packbits(static_cast<uint8_t*>(pdata(z)), rows * cols, [&](UW b) {
        const UW i = b / cols, j = b % cols;
        UW k = 0;
        while (k < n && elem(av, at, i * n + k) == elem(wv, wt, k * cols + j)) k++;
        return k == n;
    });
    result(z);
}

// ⍺ f.g ⍵ of int32 matrices, g ≤ or =, f + (counts, int32) or ∨ (boolean).
static void int32inner(bool count, bool equal) {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 180);
    W* a = arrayarg(alpha(), 181);
    W* w = arrayarg(omega(), 182);
    if (prank(a) != 2 || prank(w) != 2) fail(ERR_NONCE, 183);
    if (pshape(a)[1] != pshape(w)[0]) fail(ERR_LENGTH, 184);
    if (ptype(a) != ET_INT32 || ptype(w) != ET_INT32) fail(ERR_NONCE, 185);
    if (pshape(w)[1] % 8) fail(ERR_NONCE, 186);
    const UW rows = pshape(a)[0], inner = pshape(a)[1], cols = pshape(w)[1];
    if (!count) newscratch(cols);
    W* z = getmatrix(count ? ET_INT32 : ET_BOOL, rows, cols);
    const int32_t* av = static_cast<const int32_t*>(pdata(leftp()));
    const int32_t* wv = static_cast<const int32_t*>(pdata(rightp()));
    // Each ⍺[i;k] against the whole row k of ⍵: counts summed in place, or
    // flags ORed into a row then packed.
    for (UW i = 0; i < rows; i++) {
        int32_t* acc = count ? static_cast<int32_t*>(pdata(z)) + i * cols : nullptr;
        uint8_t* flag = count ? nullptr : scratch();
        if (count) std::memset(acc, 0, cols * 4);
        else std::memset(flag, 0, cols);
        for (UW k = 0; k < inner; k++) {
            const int32_t v = av[i * inner + k];
            const int32_t* row = wv + k * cols;
            for (UW j = 0; j < cols; j++) {
                const int hit = equal ? v == row[j] : v <= row[j];
                if (count) acc[j] += hit;
                else flag[j] |= uint8_t(hit);
            }
        }
        if (!count)
            for (UW j = 0; j < cols; j += 8) {
                uint8_t byte = 0;
                for (UW b = 0; b < 8; b++) byte = uint8_t(byte << 1 | flag[j + b]);
                static_cast<uint8_t*>(pdata(z))[(i * cols + j) / 8] = byte;
            }
    }
    if (!count) {
        // The padding of the last word.
        uint8_t* d = static_cast<uint8_t*>(pdata(z));
        for (UW b = rows * cols / 8; b % 8; b++) d[b] = 0;
        dropscratch();
    }
    result(z);
}
void ibeam9065() { int32inner(true, false); }
void ibeam9066() { int32inner(true, true); }
void ibeam9067() { int32inner(false, false); }
void ibeam9068() { int32inner(false, true); }

void ibeam9026() {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 190);
    W* a = arrayarg(alpha(), 191);
    W* w = arrayarg(omega(), 192);
    if (prank(a) != 2 || prank(w) != 2) fail(ERR_RANK, 193);
    if (ptype(a) != ET_FLOAT || ptype(w) != ET_FLOAT) fail(ERR_DOMAIN, 194);
    if (pshape(a)[1] != pshape(w)[0]) fail(ERR_LENGTH, 195);
    const UW rows = pshape(a)[0], inner = pshape(a)[1], cols = pshape(w)[1];
    W* z = getmatrix(ET_FLOAT, rows, cols);
    const double* av = static_cast<const double*>(pdata(leftp()));
    const double* wv = static_cast<const double*>(pdata(rightp()));
    double* d = static_cast<double*>(pdata(z));
    fpcheck();
    // One accumulator a result element, the products in increasing k.
    for (UW i = 0; i < rows; i++)
        for (UW j = 0; j < cols; j++) {
            double acc = 0;
            for (UW k = 0; k < inner; k++) acc += av[i * inner + k] * wv[k * cols + j];
            d[i * cols + j] = acc;
        }
    if (fpcheck()) {
        W made = A(z);
        _relpref(&made);
        fail(ERR_DOMAIN, 196);
    }
    result(z);
}

void ibeam9003() { majorcells(false, 500); }
void ibeam9008() { majorcells(true, 520); }
void ibeam9005() { lastaxis(false, 540); }
void ibeam9009() { lastaxis(true, 560); }

void ibeam9004() {
    noleft(600);
    W* w = arrayarg(omega(), 601);
    if (pkind(w) != PK_NESTED) fail(ERR_DOMAIN, 602);
    if (prank(w) != 1) fail(ERR_RANK, 603);
    if (pshape(w)[0] != 3) fail(ERR_LENGTH, 604);
    const W* item = static_cast<const W*>(pdata(w));
    for (int k = 0; k < 2; k++) {
        W* b = arrayarg(item[k], 605);
        if (ptype(b) != ET_BOOL) fail(ERR_DOMAIN, 606);
        if (prank(b) != 1) fail(ERR_RANK, 607);
    }
    W* o = arrayarg(item[2], 608);
    if (prank(o) != 1) fail(ERR_RANK, 609);
    if (pshape(o)[0] != 3) fail(ERR_LENGTH, 610);
    const uint32_t t = ptype(o);
    if (t != ET_BOOL && !isint(t) && t != ET_FLOAT) fail(ERR_DOMAIN, 611);
    // Target offset, source offset, bit count.
    uint64_t v[3];
    for (UW k = 0; k < 3; k++) {
        double d = t == ET_FLOAT ? static_cast<const double*>(pdata(o))[k] : double(elem(pdata(o), t, k));
        if (!(d >= 0 && d < 18446744073709551616.0) || d != std::floor(d)) fail(ERR_DOMAIN, 612);
        v[k] = uint64_t(d);
    }
    const UW tn = pshape(P(item[0]))[0], sn = pshape(P(item[1]))[0];
    if (v[2] > tn || v[0] > tn - v[2]) fail(ERR_INDEX, 613);
    if (v[2] > sn || v[1] > sn - v[2]) fail(ERR_INDEX, 614);
    W* z = getarray(ET_BOOL, 1, tn);
    item = static_cast<const W*>(pdata(rightp()));
    pshape(z)[0] = tn;
    std::memcpy(pdata(z), pdata(P(item[0])), (tn + 63) / 64 * 8);
    bitcopy(pdata(z), v[0], pdata(P(item[1])), v[1], v[2]);
    result(z);
}

void ibeam9078() {
    start();
    if (!alpha()) fail(ERR_SYNTAX, 620);
    W* a = arrayarg(alpha(), 621);
    if (prank(a) != 0) fail(ERR_RANK, 622);
    // ⍺ narrowed to its smallest type must be a 1-byte integer: 0 and 1
    // would be booleans.
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC) || ptype(a) == ET_CMPX) fail(ERR_DOMAIN, 623);
    double kv;
    pock_firstreal(a, &kv);
    if (kv != std::floor(kv) || kv < -128 || kv > 127 || kv == 0 || kv == 1) fail(ERR_DOMAIN, 623);
    const int k = int(kv);
    W* w = arrayarg(omega(), 624);
    const int r = int(prank(w));
    // The cell rank, bounded to 0 … rank.
    const int b = k < 0 ? std::max(0, r + k) : std::min(k, r);
    if (r == 0 && pkind(w) == PK_SIMPLE) {
        reg(REG_RESULT).pocket = omega();
        omega() = 0;
        return;
    }
    if (b == r) {
        _relpref(&alpha());
        alpha() = 0;
        run_apldefn(0, "{⊂⍵}");
    }
    const UW frame = shapecount(UW(r - b), pshape(w)), cell = shapecount(UW(b), pshape(w) + (r - b));
    if (frame == 0 || cell == 0) fail(ERR_NONCE, 625);
    if (pkind(w) == PK_SIMPLE) squeeze_array(w);
    const uint32_t t = ptype(rightp());
    ProtectedLocal z, it;
    protpush(&z, A(getarray(ET_NESTED, uint32_t(r - b), frame)));
    std::memcpy(pshape(P(z.pocket)), pshape(rightp()), UW(r - b) * sizeof(UW));
    protpush(&it);
    const UW bits = elembits(t);
    for (UW i = 0; i < frame; i++) {
        it.pocket = A(getarray(t, uint32_t(b), cell));
        W* c = P(it.pocket);
        w = rightp();
        std::memcpy(pshape(c), pshape(w) + (r - b), UW(b) * sizeof(UW));
        if (t == ET_NESTED) {
            const W* src = static_cast<const W*>(pdata(w)) + i * cell;
            for (UW j = 0; j < cell; j++) static_cast<W*>(pdata(c))[j] = si_ref(src[j]);
            if (allsimplescalars(c)) pocketsimplify(&it.pocket);
        } else if (bits % 8) {
            std::memset(pdata(c), 0, (cell + 63) / 64 * 8);
            bitcopy(pdata(c), 0, pdata(w), i * cell, cell);
        } else {
            std::memcpy(pdata(c), static_cast<const uint8_t*>(pdata(w)) + i * cell * bits / 8, cell * bits / 8);
        }
        static_cast<W*>(pdata(P(z.pocket)))[i] = it.pocket;
        it.pocket = 0;
    }
    protdrop(&it);
    if (b == 0) pocketsimplify(&z.pocket);   // enclosed simple scalars are themselves
    reg(REG_RESULT).pocket = z.pocket;
    z.pocket = 0;
    protdrop(&z);
}

namespace {

// The result register's pocket, taken out of it.
W takeresult() {
    W z = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    return z;
}
void droparg(int r) {
    if (isref(reg(r).pocket)) _relpref(&reg(r).pocket);
    reg(r).pocket = 0;
}
// table ⍳ probe on rows (both held in protected locals), the index vector.
W rowids(W table, W probe) {
    alpha() = si_ref(table);
    omega() = si_ref(probe);
    cellsearch(0);
    droparg(REG_LEFT);
    droparg(REG_RIGHT);
    return takeresult();
}

}  // namespace

void ibeam9002() {
    const UW n = eqargs();
    W* a = leftp();
    W* w = rightp();
    const UW rows = shapecount(prank(a) - 1, pshape(a));
    const UW cols = prank(w) ? shapecount(prank(w) - 1, pshape(w) + 1) : 1;
    if (rows < 41 || cols < 41 || n == 0) return ibeam9001();
    const uint32_t ra = prank(a) - 1, rw = prank(w) - 1;
    if (ra + rw > 15) fail(ERR_LIMIT, 645);
    UW shape[30];
    std::memcpy(shape, pshape(a), ra * sizeof(UW));
    std::memcpy(shape + ra, pshape(w) + 1, rw * sizeof(UW));
    // Both sides as matrices: ⍺ rows × n, T ← ⍉⍵ cols × n.
    ProtectedLocal k[4];   // ⍺'s rows, T, their ids in the table
    protpushn(k, 4);
    k[1].pocket = omega();
    omega() = alpha();
    alpha() = 0;
    const UW as[2] = {rows, n}, ws[2] = {n, cols};
    reshapesame(2, as, rows * n);
    k[0].pocket = takeresult();
    omega() = k[1].pocket;
    k[1].pocket = 0;
    reshapesame(2, ws, n * cols);
    omega() = takeresult();
    transpose();
    k[1].pocket = takeresult();
    droparg(REG_RIGHT);
    // The table is the side with fewer rows.
    const bool bya = cols >= rows;
    const W table = bya ? k[0].pocket : k[1].pocket;
    const UW trows = bya ? rows : cols;
    k[2].pocket = rowids(table, k[0].pocket);
    k[3].pocket = rowids(bya ? k[0].pocket : k[1].pocket, k[1].pocket);
    W* z = getarray(ET_BOOL, ra + rw, rows * cols);
    std::memcpy(pshape(z), shape, (ra + rw) * sizeof(UW));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    std::memset(d, 0, (rows * cols + 63) / 64 * 8);
    W* ida = P(k[2].pocket);
    W* idb = P(k[3].pocket);
    const int64_t io = curio();
    for (UW i = 0; i < rows; i++) {
        const int64_t v = elem(pdata(ida), ptype(ida), i) - io;
        if (v == int64_t(trows)) continue;
        if (bya && UW(v) < i) {
            // A repeated row of ⍺: the row of its first occurrence again.
            if (cols % 8 == 0) std::memcpy(d + i * cols / 8, d + UW(v) * cols / 8, cols / 8);
            else bitcopy(d, i * cols, d, UW(v) * cols, cols);
            continue;
        }
        for (UW j = 0; j < cols; j++)
            if (elem(pdata(idb), ptype(idb), j) - io == v) d[(i * cols + j) / 8] |= uint8_t(0x80 >> ((i * cols + j) % 8));
    }
    for (ProtectedLocal& p : k) protdrop(&p);
    result(z);
}
