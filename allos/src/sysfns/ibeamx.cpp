// Kernel test hooks: loop shapes of negation, boolean scans, counts, the
// float sum and scan in a fixed order, transpose, byte reversal and the nub
// sieve, each on the arguments in the registers.
#include "sysfns/ibeamx.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <type_traits>

#include "exec/deferred.h"
#include "kernels/lanes.h"
#include "kernels/vwidth.h"
#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/pool.h"
#include "memory/squeeze.h"
#include "numeric/cpufeat.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "search/cellsearch.h"
#include "sort/gradeint.h"
#include "structural/mixed.h"
#include "structural/transpose.h"
#include "structural/bits.h"
#include "structural/index.h"
#include "structural/match.h"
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
void byindex(W* w, UW count, int line, F f, int64_t io) {
    if (!isint(ptype(w)) || pkind(w) != PK_SIMPLE) fail(ERR_NONCE, line + 1);
    bytype(ptype(w), [&]<class I>() {
        const I* x = static_cast<const I*>(pdata(w));
        const UW n = pocketcount(w);
        if (n) {
            I lo = x[0], hi = x[0];
            for (UW i = 1; i < n; i++) lo = std::min(lo, x[i]), hi = std::max(hi, x[i]);
            if (lo < io || int64_t(hi) - io >= int64_t(count)) fail(ERR_INDEX, line);
        }
        f(x, n);
    });
}

// Copy cells of cellbits bits, cell x[j] - io of the source to cell j of
// the destination for each of n indices: whole elements of 1, 2, 4 or 8
// bytes, byte blocks, or bit runs.
template <class I>
void pickcells(uint8_t* d, const uint8_t* s, const I* x, UW n, UW cellbits, int64_t io) {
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
    byindex(rightp(), cells, line + 6, [](auto, UW) {}, curio());
    W* z = getarray(ptype(a), rank, mulchk(pocketcount(rightp()), cellcount));
    a = leftp();
    W* w = rightp();
    std::memcpy(pshape(z), pshape(w), prank(w) * sizeof(UW));
    std::memcpy(pshape(z) + prank(w), pshape(a) + 1, (prank(a) - 1) * sizeof(UW));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    if (boolean) std::memset(d, 0, (pocketcount(z) + 63) / 64 * 8);   // bit runs leave the padding alone
    const uint8_t* s = static_cast<const uint8_t*>(pdata(a));
    byindex(w, cells, line + 6, [&](auto x, UW n) { pickcells(d, s, x, n, cellbits, curio()); }, curio());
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
    byindex(rightp(), row, line + 6, [](auto, UW) {}, curio());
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
                pickcells(d + r * n * bits / 8, s + r * row * bits / 8, x, n, bits, curio());
            }
        }
    }, curio());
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
    const uint32_t t = indextypefor(n);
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

// ---- value representation, bit tables, hashing and boolean kernels ----------------------

namespace {

void needleft(int line) {
    start();
    if (!alpha()) fail(ERR_SYNTAX, line);
}
// The hooks that take positions from 0 refuse to run in origin 1.
void origin0(int line) {
    if (curio() == 1) fail(ERR_NONCE, line);
}
void truth(bool b) { result(P(si_ref(rootarea[b ? RW_ONE : RW_ZERO]))); }
template <class T>
T* dat(W* p) { return static_cast<T*>(pdata(p)); }
inline int bitat(const uint8_t* b, UW p) { return (b[p / 8] >> (7 - p % 8)) & 1; }
// ⍺ as a selector: an int8 scalar (RANK ERROR at line, DOMAIN ERROR at line + 1).
int int8sel(int line) {
    W* a = arrayarg(alpha(), line + 1);
    if (prank(a)) fail(ERR_RANK, line);
    if (ptype(a) != ET_INT8 || pkind(a) != PK_SIMPLE) fail(ERR_DOMAIN, line + 1);
    return *dat<const int8_t>(a);
}
bool isshared01(W a) { return a == rootarea[RW_ZERO] || a == rootarea[RW_ONE]; }
// The array in register slot about to change where it lies: a constant of
// the pool (function code holds it), a mapped array (a file) or a shared
// constant is made private first; any other array changes for every name
// that holds it.
void writable(W& slot) {
    W* p = P(slot);
    // Each is held by its owner besides the register, so it is copied.
    if ((kindword(p) & KW_MAPPED) || isshared01(slot) || slot == rootarea[RW_ZILDE] || poolholds(p)) pocketunshare(&slot);
}
// A fresh vector of n elements in the result register.
W* resultvec(uint32_t t, UW n) {
    W* z = getarray(t, 1, n);
    result(z);
    return z;
}
// The bits of n booleans, padding of the last word 0.
void clearbits(uint8_t* d, UW n) { std::memset(d, 0, (n + 63) / 64 * 8); }

// The tagged word of element i of a simple or nested array.
uint64_t tagged(W* w, UW i) {
    const void* d = pdata(w);
    const uint32_t t = ptype(w);
    auto tag = [&](uint64_t low) { return uint64_t(0x7FF0BEEFu | t << 16) << 32 | low; };
    switch (t) {
    case ET_FLOAT: {
        uint64_t x;
        std::memcpy(&x, static_cast<const double*>(d) + i, 8);
        return x;
    }
    case ET_NESTED: return uint64_t(static_cast<const W*>(d)[i]) | 0xFFF0000000000000ull;
    case ET_CHAR8: return uint64_t(0x7FF080EFu) << 32 | static_cast<const uint8_t*>(d)[i];
    case ET_BOOL: return tag(uint64_t(bitat(static_cast<const uint8_t*>(d), i)));
    case ET_INT8: case ET_WCHAR8: return tag(static_cast<const uint8_t*>(d)[i]);
    case ET_INT16: case ET_WCHAR16: return tag(static_cast<const uint16_t*>(d)[i]);
    default: return tag(static_cast<const uint32_t*>(d)[i]);
    }
}

// The hash slot of v in a table of size entries: masked for a power of two,
// else modulo.
inline UW hashslot(int32_t v, UW size, bool mask) {
    const uint32_t h = uint32_t(v) * 2838338383u;
    return mask ? h & (size - 1) : h % size;
}
// The default table for n elements: a power of two at least 2n and 256.
UW hashsize(UW n) { return n ? UW(4) << (63 - __builtin_clzll((n - 1) | 64)) : 2; }
// Linear probing from v's slot: the slot holding v, or the first empty one
// (an empty slot is -1, or any negative value when bysign); size when the
// table is full without v.
template <bool BySign = false>
UW probe(const int32_t* t, UW size, bool mask, const int32_t* w, int32_t v) {
    UW s = hashslot(v, size, mask);
    for (UW k = 0; k < size; k++) {
        const int32_t e = t[s];
        if (BySign ? e < 0 : e == -1) return s;
        if (w[e] == v) return s;
        s = s + 1 == size ? 0 : s + 1;
    }
    return size;
}
// A scratch table of n int32 entries set to -1.
int32_t* hashtable(UW n) {
    newscratch(mulchk(n, 4));
    int32_t* t = reinterpret_cast<int32_t*>(scratch());
    std::fill(t, t + n, -1);
    return t;
}

}  // namespace

void ibeam9010() {
    const int asfloat = switchof(false, 700);
    // A reference (a namespace) has no tagged form here, nor have 16-byte
    // and 8-byte integer elements.
    if (!isref(omega()) || !isarray(rightp())) fail(ERR_NONCE, 702);
    W* w = rightp();
    const uint32_t t = ptype(w);
    if (t == ET_CMPX || typeinfo[t].bytes > 8 || t == ET_INT64 || (t > ET_WCHAR32 && t != ET_FLOAT)) fail(ERR_NONCE, 703);
    const UW n = pocketcount(w);
    W* z;
    if (asfloat) {
        z = shapedlike(ET_FLOAT);
    } else {
        if (prank(w) > 14) fail(ERR_RANK, 704);
        if (n >= (UW(1) << 58)) fail(ERR_LIMIT, 705);
        z = getarray(ET_BOOL, prank(w) + 1, n * 64);
        std::memcpy(pshape(z), pshape(rightp()), prank(rightp()) * sizeof(UW));
        pshape(z)[prank(z) - 1] = 64;
    }
    w = rightp();
    uint8_t* d = dat<uint8_t>(z);
    for (UW i = 0; i < n; i++) {
        const uint64_t x = tagged(w, i);
        std::memcpy(d + 8 * i, &x, 8);
    }
    result(z);
}

void ibeam9011() {
    noleft(710);
    W* w = arrayarg(omega(), 711);
    uint32_t rank = prank(w);
    if (pkind(w) == PK_SIMPLE && ptype(w) == ET_BOOL) {
        if (!rank) fail(ERR_RANK, 712);
        if (pshape(w)[rank - 1] != 64) fail(ERR_LENGTH, 713);
        rank--;
    } else if (ptype(w) != ET_FLOAT) {
        fail(ERR_DOMAIN, 714);
    }
    const UW n = shapecount(rank, pshape(w));
    const uint8_t* s = dat<uint8_t>(w);
    uint64_t x0 = 0;
    if (n) std::memcpy(&x0, s, 8);
    // The first word decides the type: a float unless it is a NaN; a NaN
    // with its sign set stood for an item, whose address cannot be trusted.
    const bool nan = (x0 >> 52 & 0x7FF) == 0x7FF && (x0 & 0xFFFFFFFFFFFFFull);
    if (nan && (x0 >> 63)) fail(ERR_DOMAIN, 715);
    const uint32_t t = nan ? uint32_t(x0 >> 48 & 0xF) : ET_FLOAT;
    if (t > ET_WCHAR32 || t == ET_NESTED) fail(ERR_DOMAIN, 716);
    W* z = getarray(t, rank, n);
    w = rightp();
    std::memcpy(pshape(z), pshape(w), rank * sizeof(UW));
    s = dat<uint8_t>(w);
    uint8_t* d = dat<uint8_t>(z);
    if (t == ET_BOOL) clearbits(d, n);
    const UW bytes = typeinfo[t].bytes;
    for (UW i = 0; i < n; i++) {
        if (t == ET_BOOL) d[i / 8] |= uint8_t((s[8 * i] & 1) << (7 - i % 8));
        else std::memcpy(d + i * bytes, s + 8 * i, bytes);   // the low bytes, little-endian
    }
    result(z);
}

void ibeam9012() {
    start();
    W* w = arrayarg(omega(), 720);
    constexpr UW N = 1000000;
    const bool scalar = prank(w) == 0;
    if (!scalar) {
        const UW bytes = ptype(w) == ET_BOOL ? pocketcount(w) / 8 : pocketcount(w) * typeinfo[ptype(w)].bytes;
        if (bytes < 8 * N) fail(ERR_LENGTH, 721);
    }
    W* z = getarray(ET_FLOAT, 1, N);
    uint64_t* d = dat<uint64_t>(z);
    w = rightp();
    if (scalar) {
        const uint64_t pi = 0x400921F9F01B866Eull;
        const uint64_t x = *dat<uint8_t>(w) ? (pi & 0xFFFFFFFFFFFFull) | 0x7FF8000000000000ull : pi;
        std::fill(d, d + N, x);
    } else {
        const uint64_t* s = dat<uint64_t>(w);
        for (UW i = 0; i < N; i += 4) std::memcpy(d + i, s + i, 32);
    }
    result(z);
}

void ibeam9033() {
    needleft(730);
    const int m = int8sel(731);
    W* w = arrayarg(omega(), 733);
    if (ptype(w) != ET_INT8 || pkind(w) != PK_SIMPLE) fail(ERR_DOMAIN, 734);
    const UW n = pocketcount(w);
    W* z = shapedlike(ET_BOOL);
    const int8_t* v = dat<int8_t>(rightp());
    uint8_t* d = dat<uint8_t>(z);
    clearbits(d, n);
    // The 16 words whose four bytes are each 0 or 1.
    static constexpr auto quads = [] {
        std::array<uint32_t, 16> q{};
        for (uint32_t k = 0; k < 16; k++) q[k] = (k >> 3 & 1) | (k >> 2 & 1) << 8 | (k >> 1 & 1) << 16 | (k & 1) << 24;
        return q;
    }();
    auto bit = [&](UW i, bool& ok) {
        ok &= v[i] == 0 || v[i] == 1;
        return uint8_t(v[i] == 1);
    };
    bool ok = true;
    UW i = 0;
    if (m == 0) {
        for (; i + 8 <= n && ok; i += 8) {
            uint8_t b = 0;
            for (UW k = 0; k < 8; k++) b = uint8_t(b << 1 | bit(i + k, ok));
            d[i / 8] = b;
        }
    } else if (m == 1) {
        for (; i + 8 <= n; i += 8) {
            uint8_t b = 0;
            for (UW h = 0; h < 8; h += 4) {
                uint32_t x;
                std::memcpy(&x, v + i + h, 4);
                UW k = 0;
                while (k < 16 && quads[k] != x) k++;
                ok &= k < 16;
                b = uint8_t(b << 4 | (k & 15));
            }
            d[i / 8] = b;
        }
    } else {
        ok = n < 8;
    }
    for (; i < n && ok; i++) d[i / 8] |= uint8_t(bit(i, ok) << (7 - i % 8));
    if (ok) return result(z);
    W made = A(z);
    _relpref(&made);
    z = shapedlike(ET_INT8);
    std::memcpy(pdata(z), pdata(rightp()), n);
    result(z);
}

void ibeam9028() {
    needleft(740);
    W* a = arrayarg(alpha(), 741);
    if (ptype(a) != ET_BOOL) fail(ERR_DOMAIN, 742);
    if (prank(a) != 1) fail(ERR_RANK, 743);
    W* w = arrayarg(omega(), 744);
    if (ptype(w) != ET_INT8 && ptype(w) != ET_INT16) fail(ERR_DOMAIN, 745);
    const UW span = ptype(w) == ET_INT8 ? 256 : 65536;
    writable(alpha());
    newscratch(span / 8);
    uint8_t* t = scratch();
    a = leftp(), w = rightp();
    const UW na = pshape(a)[0], keep = std::min((na + 7) / 8, span / 16);
    std::memset(t, 0, span / 8);
    std::memcpy(t, pdata(a), keep);
    for (UW i = 0, m = pocketcount(w); i < m; i++) {
        const UW v = ptype(w) == ET_INT8 ? uint8_t(dat<int8_t>(w)[i]) : uint16_t(dat<int16_t>(w)[i]);
        t[v / 8] |= uint8_t(0x80 >> v % 8);
    }
    // Negative values land in the upper half; none may reach past ⍺.
    for (UW p = std::min(na, span / 2); p < span; p++)
        if (bitat(t, p)) fail(ERR_INDEX, 746);
    std::memcpy(pdata(leftp()), t, keep);
    dropscratch();
    truth(true);
}

void ibeam9110() {
    needleft(750);
    W* a = arrayarg(alpha(), 751);
    W* w = arrayarg(omega(), 752);
    if (prank(a)) fail(ERR_RANK, 753);
    if (prank(w) != 1) fail(ERR_RANK, 754);
    if (ptype(a) != ET_INT8) fail(ERR_DOMAIN, 755);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 756);
    const int m = *dat<int8_t>(a);
    if (m < 0 || m > 2) fail(ERR_NONCE, 757);
    const UW n = pshape(w)[0];
    int32_t lo = 0, hi = 0;
    if (n) rangescan(ET_INT32, n, pdata(w), &lo, &hi);
    newscratch(n ? mulchk(UW(int64_t(hi) - lo + 1), 4) : 8);
    W* z = resultvec(ET_INT32, n);
    int32_t* t = reinterpret_cast<int32_t*>(scratch());
    const int32_t* v = dat<int32_t>(rightp());
    int32_t* d = dat<int32_t>(z);
    if (m == 0) {
        // Entered from the last, so each value keeps its first position;
        // every entry read has been written.
        for (UW i = n; i-- > 0;) t[v[i] - lo] = int32_t(i);
        for (UW i = 0; i < n; i++) d[i] = t[v[i] - lo];
    } else {
        std::fill(t, t + (n ? UW(int64_t(hi) - lo + 1) : 0), -1);
        for (UW i = 0; i < n; i++) {
            int32_t& e = t[v[i] - lo];
            if (m == 1) {
                if (e < 0) e = int32_t(i);
                d[i] = e;
            } else {
                int32_t x = e;
                if (x < 0) e = x = int32_t(i);
                d[i] = x;
            }
        }
    }
    dropscratch();
}

void ibeam9111() {
    start();
    W* w = arrayarg(omega(), 760);
    if (prank(w) != 1) fail(ERR_RANK, 761);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 762);
    const UW n = pshape(w)[0];
    UW size = hashsize(n);
    bool mask = true;
    if (alpha()) {
        W* a = arrayarg(alpha(), 763);
        if (prank(a)) fail(ERR_RANK, 764);
        if (!isint(ptype(a))) fail(ERR_DOMAIN, 765);
        const int32_t s = ibx_scalarint(a);
        if (s <= 0) fail(ERR_DOMAIN, 766);
        size = UW(s), mask = false;
    }
    W* z = resultvec(ET_INT32, size);
    int32_t* t = dat<int32_t>(z);
    std::fill(t, t + size, -1);
    const int32_t* v = dat<int32_t>(rightp());
    for (UW i = 0; i < n; i++) {
        const UW s = probe(t, size, mask, v, v[i]);
        // A table smaller than the distinct values cannot hold them.
        if (s == size) fail(ERR_LENGTH, 767);
        if (t[s] == -1) t[s] = int32_t(i);
    }
}

void ibeam9115() {
    needleft(770);
    W* a = vectorarg(alpha(), 771);
    W* w = vectorarg(omega(), 773);
    if (ptype(a) != ET_INT32 || ptype(w) != ET_INT32) fail(ERR_DOMAIN, 775);
    const UW na = pshape(a)[0], nw = pshape(w)[0], size = hashsize(nw);
    hashtable(size);
    W* z = resultvec(ET_BOOL, na);
    int32_t* t = reinterpret_cast<int32_t*>(scratch());
    const int32_t* av = dat<int32_t>(leftp());
    const int32_t* wv = dat<int32_t>(rightp());
    // ⍵ entered only as far as the lookups need.
    UW e = 0;
    packbits(dat<uint8_t>(z), na, [&](UW i) {
        const int32_t x = av[i];
        if (t[probe(t, size, true, wv, x)] != -1) return 1;
        while (e < nw) {
            const int32_t v = wv[e];
            int32_t& slot = t[probe(t, size, true, wv, v)];
            if (slot == -1) slot = int32_t(e);
            e++;
            if (v == x) return 1;
        }
        return 0;
    });
    dropscratch();
}

void ibeam9062() {
    needleft(780);
    const int sel = int8sel(781);
    W* w = arrayarg(omega(), 783);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 784);
    if (prank(w) != 1) fail(ERR_RANK, 785);
    if (sel != 0 && sel != 1 && sel != 2 && sel != 3 && sel != 10 && sel != 11 && sel != 12 && sel != 13) fail(ERR_DOMAIN, 786);
    const UW n = pshape(w)[0], size = hashsize(n);
    const int form = sel % 10;
    const bool bysign = sel >= 10;
    hashtable(size);
    W* z = form == 2 ? nullptr : resultvec(form == 1 ? ET_BOOL : ET_INT32, n);
    int32_t* t = reinterpret_cast<int32_t*>(scratch());
    const int32_t* v = dat<int32_t>(rightp());
    if (form == 1) clearbits(dat<uint8_t>(z), n);
    UW distinct = 0;
    for (UW i = 0; i < n; i++) {
        const UW s = bysign ? probe<true>(t, size, true, v, v[i]) : probe(t, size, true, v, v[i]);
        const bool fresh = bysign ? t[s] < 0 : t[s] == -1;
        if (fresh) t[s] = int32_t(i);
        switch (form) {
        case 0: dat<int32_t>(z)[i] = t[s]; break;
        case 1: dat<uint8_t>(z)[i / 8] |= uint8_t(fresh << (7 - i % 8)); break;
        case 3: if (fresh) dat<int32_t>(z)[distinct] = v[i]; break;
        }
        distinct += fresh;
    }
    dropscratch();
    if (form == 2) result(mkuint(distinct));
    if (form == 3) truncarray(z, distinct);
}

// ---- boolean kernels ----------------------------------------------------------------------------

namespace {

constexpr uint8_t setmask[8] = {128, 64, 32, 16, 8, 4, 2, 1};
constexpr uint8_t clearmask[8] = {127, 191, 223, 239, 247, 251, 253, 254};

// ⍺ a boolean vector and ⍵ numeric positions (9035 to 9038, 9070 to 9073):
// SYNTAX, DOMAIN, RANK, DOMAIN in that order from line.
void boolposargs(int line) {
    needleft(line);
    W* a = arrayarg(alpha(), line + 1);
    if (ptype(a) != ET_BOOL) fail(ERR_DOMAIN, line + 1);
    if (prank(a) != 1) fail(ERR_RANK, line + 2);
    W* w = arrayarg(omega(), line + 3);
    if (pkind(w) != PK_SIMPLE || !(typeinfo[ptype(w)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, line + 3);
}
// Every int32 position of ⍵ within ⍺ (INDEX ERROR at line at the first that is not).
void positionsin(UW na, int line) {
    const int32_t* p = dat<int32_t>(rightp());
    for (UW i = 0, n = pocketcount(rightp()); i < n; i++)
        if (uint32_t(p[i]) >= na) fail(ERR_INDEX, line);
}
// ⍺ a boolean vector, ⍵ an int32 vector of positions within it, origin 0
// (9076, 9077, 9080 to 9085).
UW posvector(int line) {
    needleft(line);
    W* a = arrayarg(alpha(), line + 1);
    if (ptype(a) != ET_BOOL) fail(ERR_DOMAIN, line + 1);
    W* w = arrayarg(omega(), line + 2);
    if (prank(a) != 1 || prank(w) != 1) fail(ERR_RANK, line + 2);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, line + 3);
    origin0(line + 4);
    positionsin(pshape(a)[0], line + 5);
    return pshape(w)[0];
}

void bitgather(int form, int line) {
    boolposargs(line);
    if (ptype(rightp()) != ET_INT32) fail(ERR_NONCE, line + 4);
    const UW n = pocketcount(rightp());
    if (n % 8) fail(ERR_NONCE, line + 5);
    positionsin(pshape(leftp())[0], line + 6);
    W* z = shapedlike(ET_BOOL);
    const uint8_t* a = dat<uint8_t>(leftp());
    const int32_t* p = dat<int32_t>(rightp());
    uint8_t* d = dat<uint8_t>(z);
    clearbits(d, n);
    for (UW g = 0; g < n; g += 8) {
        uint8_t b = 0;
        for (UW k = 0; k < 8; k++) {
            const UW q = UW(p[g + k]);
            switch (form) {
            case 0: b |= (a[q / 8] & (0x80 >> q % 8)) ? setmask[k] : 0; break;       // AND with a moving bit
            case 1: b |= uint8_t((a[q / 8] >> (7 - q % 8) & 1) << (7 - k)); break;    // shifted down, placed
            default: b = uint8_t(b << 1 | (a[q / 8] >> (7 - q % 8) & 1));             // doubling
            }
        }
        d[g / 8] = b;
    }
    result(z);
}

// 9070 to 9073: ⍺[⍵]←set in place, the positions validated first.
void bitstore(bool set, bool bytable, int line) {
    boolposargs(line);
    const uint32_t wt = ptype(rightp());
    if (wt != ET_BOOL && !isint(wt)) fail(ERR_NONCE, line + 4);
    if (!bytable && wt == ET_BOOL) fail(ERR_NONCE, line + 4);
    origin0(line + 5);
    const UW na = pshape(leftp())[0], n = pocketcount(rightp());
    if (wt == ET_BOOL) {
        if (n % 64) fail(ERR_NONCE, line + 6);
        // Words all 0 name position 0, all 1 position 1, mixed both.
        const uint64_t* x = dat<uint64_t>(rightp());
        bool zero = false, one = false;
        for (UW i = 0; i < n / 64; i++) zero |= x[i] != ~uint64_t(0), one |= x[i] != 0;
        if ((zero && na < 1) || (one && na < 2)) fail(ERR_INDEX, line + 8);
        writable(alpha());
        uint8_t* d = dat<uint8_t>(leftp());
        for (UW q : {0, 1})
            if (q ? one : zero) d[0] = set ? d[0] | setmask[q] : d[0] & clearmask[q];
        return truth(set);
    }
    if (na > 2147483647) fail(ERR_NONCE, line + 7);
    Range r{0, na};
    smallrange(wt, r);
    const UW half = wt == ET_INT32 ? na : r.span / 2;
    if (bytable) {
        // The positions into a table of bytes, checked before ⍺ changes.
        newscratch(wt == ET_INT32 ? (na + 7) / 8 * 8 : r.span);
        uint8_t* t = scratch();
        std::memset(t, 0, pocketcount(P(spare().pocket)));
        const void* p = pdata(rightp());
        for (UW i = 0; i < n; i++) {
            const UW v = UW(elem(p, wt, i)) & (wt == ET_INT8 ? 0xFF : wt == ET_INT16 ? 0xFFFF : 0xFFFFFFFF);
            if (wt == ET_INT32 && v >= na) fail(ERR_INDEX, line + 8);
            t[v] = 1;
        }
        if (wt != ET_INT32)
            for (UW v = std::min(na, half); v < r.span; v++)
                if (t[v]) fail(ERR_INDEX, line + 8);
        writable(alpha());
        uint8_t* d = dat<uint8_t>(leftp());
        t = scratch();
        for (UW b = 0, m = (std::min(na, half) + 7) / 8; b < m; b++) {
            uint8_t x = 0;
            for (UW k = 0; k < 8; k++) x = uint8_t(x << 1 | t[8 * b + k]);
            d[b] = set ? d[b] | x : d[b] & uint8_t(~x);
        }
        dropscratch();
        return truth(set);
    }
    const void* p = pdata(rightp());
    for (UW i = 0; i < n; i++) {
        const int64_t v = elem(p, wt, i);
        if (v < 0 || UW(v) >= na) fail(ERR_INDEX, line + 8);
    }
    writable(alpha());
    uint8_t* d = dat<uint8_t>(leftp());
    p = pdata(rightp());
    for (UW i = 0; i < n; i++) {
        const UW q = UW(elem(p, wt, i));
        d[q / 8] = set ? d[q / 8] | setmask[q % 8] : d[q / 8] & clearmask[q % 8];
    }
    truth(set);
}

void bitmethod(int method, bool set, int line) {
    const UW n = posvector(line);
    writable(alpha());
    uint8_t* d = dat<uint8_t>(leftp());
    const int32_t* p = dat<int32_t>(rightp());
    for (UW i = 0; i < n; i++) {
        const UW q = UW(p[i]);
        uint8_t& b = d[q / 8];
        if (set) b = method == 2 ? b | setmask[q % 8] : b | uint8_t(0x80 >> q % 8);
        else if (method == 0) b &= uint8_t(~(0x80 >> q % 8));
        else if (method == 1) b &= uint8_t(int32_t(-129) >> q % 8);
        else b &= clearmask[q % 8];
    }
    truth(set);
}

void bitcount(bool byshift, int line) {
    const UW n = posvector(line);
    const uint8_t* a = dat<uint8_t>(leftp());
    const int32_t* p = dat<int32_t>(rightp());
    UW c = 0;
    for (UW i = 0; i < n; i++) {
        const UW q = UW(p[i]);
        c += byshift ? (uint8_t(a[q / 8] << q % 8) >> 7) : (a[q / 8] & (0x80 >> q % 8)) != 0;
    }
    result(mkuint(c));
}

}  // namespace

void ibeam9035() { bitgather(0, 800); }
void ibeam9036() { bitgather(1, 810); }
void ibeam9037() { bitgather(1, 820); }
void ibeam9038() { bitgather(2, 830); }
void ibeam9070() { bitstore(false, true, 840); }
void ibeam9071() { bitstore(true, true, 840); }
void ibeam9072() { bitstore(false, false, 850); }
void ibeam9073() { bitstore(true, false, 850); }
void ibeam9080() { bitmethod(0, false, 860); }
void ibeam9081() { bitmethod(0, true, 860); }
void ibeam9082() { bitmethod(1, false, 860); }
void ibeam9083() { bitmethod(1, true, 860); }
void ibeam9084() { bitmethod(2, false, 860); }
void ibeam9085() { bitmethod(2, true, 860); }
void ibeam9076() { bitcount(false, 870); }
void ibeam9077() { bitcount(true, 870); }

void ibeam9079() {
    start();
    W a = alpha(), w = omega();
    auto simplevec = [](W x, uint32_t t) {
        return isref(x) && isarray(P(x)) && pkind(P(x)) == PK_SIMPLE && ptype(P(x)) == t && prank(P(x)) == 1;
    };
    if (!simplevec(a, ET_BOOL) || !simplevec(w, ET_INT8)) fail(ERR_NONCE, 880);
    const UW n = pshape(P(w))[0];
    if (pshape(P(a))[0] != n) fail(ERR_LENGTH, 881);
    if (n > (UW(1) << 56) - 1) fail(ERR_LIMIT, 882);
    if (n % 8) fail(ERR_NONCE, 883);
    // Each mask byte spread to a word of 0 and 0xFF bytes.
    static constexpr auto spread = [] {
        std::array<uint64_t, 256> t{};
        for (int b = 0; b < 256; b++)
            for (int k = 0; k < 8; k++)
                if (b & (0x80 >> k)) t[b] |= uint64_t(0xFF) << 8 * k;
        return t;
    }();
    const uint8_t* m = dat<uint8_t>(leftp());
    const uint8_t* v = dat<uint8_t>(rightp());
    int64_t total = 0;
    // Eight 16-bit lane sums, added up every 32 mask bytes before they can overflow.
    for (UW b = 0; b < n / 8;) {
        int16_t lane[8] = {};
        for (UW e = std::min(n / 8, b + 32); b < e; b++) {
            uint64_t x;
            std::memcpy(&x, v + 8 * b, 8);
            x &= spread[m[b]];
            for (int k = 0; k < 8; k++) lane[k] = int16_t(lane[k] + int8_t(x >> 8 * k));
        }
        for (int16_t s : lane) total += s;
    }
    result(mkfloat(double(total)));
}

// ---- minimum and maximum, mixed-type arithmetic ---------------------------------------------------

namespace {

template <class F>
void bynumtype(uint32_t t, F f) {
    switch (t) {
    case ET_INT8: return f.template operator()<int8_t>();
    case ET_INT16: return f.template operator()<int16_t>();
    case ET_INT32: return f.template operator()<int32_t>();
    default: return f.template operator()<double>();
    }
}
bool isnum4(uint32_t t) { return isint(t) || t == ET_FLOAT; }
// ⍺ and ⍵ of one shape, no scalar extension: NONCE ERROR for ranks that
// differ with a single item on either side, else RANK ERROR; LENGTH ERROR for
// shapes that differ.
void sameshape(int line) {
    W* a = arrayarg(alpha(), line);
    W* w = arrayarg(omega(), line);
    if (prank(a) != prank(w)) fail(pocketcount(a) == 1 || pocketcount(w) == 1 ? ERR_NONCE : ERR_RANK, line + 1);
    if (std::memcmp(pshape(a), pshape(w), prank(a) * sizeof(UW))) fail(ERR_LENGTH, line + 2);
}
// The minimum and maximum of n elements: two passes, one fused pass, or
// pairs (the smaller of each against the minimum, the larger against the
// maximum).
#define SSE42 __attribute__((target("sse4.2")))

// The lanes of a 16-byte register for one element type: the lane-wise
// minimum and maximum (SSE4.1 instructions for int8 and int32), and the
// loads and stores.
template <class T> struct Lanes;
template <> struct Lanes<int8_t> : lanes::I8 { using V = __m128i; };
template <> struct Lanes<int16_t> : lanes::I16 { using V = __m128i; };
template <> struct Lanes<int32_t> : lanes::I32 { using V = __m128i; };
template <> struct Lanes<double> {
    using V = __m128d;
    // max(b, a) keeps a when the two are equal, as std::max(a, b) does.
    static SSE42 V lo(V a, V b) { return _mm_min_pd(b, a); }
    static SSE42 V hi(V a, V b) { return _mm_max_pd(b, a); }
};
template <class T>
SSE42 typename Lanes<T>::V vload(const T* p) {
    if constexpr (std::is_same_v<T, double>) return _mm_loadu_pd(p);
    else return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
template <class T>
SSE42 void vstore(T* p, typename Lanes<T>::V v) {
    if constexpr (std::is_same_v<T, double>) _mm_storeu_pd(p, v);
    else _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The vector form of a pass runs: int16 and float64 always, int8 and int32
// from the lengths given when the processor has SSE4.2.
template <class T>
bool vectorpass(UW n, UW from8, UW from32) {
    if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, double>) return true;
    else return has_sse42() && n >= (sizeof(T) == 1 ? from8 : from32);
}

// The operations of a pass, on registers and on single items.
template <class T> struct LoOp {
    using V = typename Lanes<T>::V;
    static SSE42 V v(V a, V b) { return Lanes<T>::lo(a, b); }
    static T s(T a, T b) { return std::min(a, b); }
};
template <class T> struct HiOp {
    using V = typename Lanes<T>::V;
    static SSE42 V v(V a, V b) { return Lanes<T>::hi(a, b); }
    static T s(T a, T b) { return std::max(a, b); }
};
struct OrOp {
    using V = __m128i;
    static SSE42 V v(V a, V b) { return _mm_or_si128(a, b); }
    static int32_t s(int32_t a, int32_t b) { return a | b; }
};

// One pass of Op over v[0..n): two 16-byte accumulators over 32 bytes a
// step, their lanes combined at the end, the items left over one at a time.
template <class T, class Op>
SSE42 T lanepass(const T* v, UW n) {
    using L = Lanes<T>;
    constexpr UW W = 16 / sizeof(T);
    UW i = 1;
    T r = v[0];
    if (n >= 2 * W) {
        typename L::V a = vload(v), b = vload(v + W);
        for (i = 2 * W; i + 2 * W <= n; i += 2 * W) a = Op::v(a, vload(v + i)), b = Op::v(b, vload(v + i + W));
        alignas(16) T lane[W];
        vstore(lane, Op::v(a, b));
        r = lane[0];
        for (UW k = 1; k < W; k++) r = Op::s(r, lane[k]);
    }
    for (; i < n; i++) r = Op::s(r, v[i]);
    return r;
}

// The larger of x[i] and y[i] into d[i], 32 bytes a step; the number done.
template <class T>
SSE42 UW lanemax(const T* x, const T* y, T* d, UW n) {
    using L = Lanes<T>;
    constexpr UW W = 16 / sizeof(T);
    UW i = 0;
    for (; i + 2 * W <= n; i += 2 * W) {
        vstore(d + i, L::hi(vload(x + i), vload(y + i)));
        vstore(d + i + W, L::hi(vload(x + i + W), vload(y + i + W)));
    }
    return i;
}

template <class T>
void minmax(const T* v, UW n, int how, T& lo, T& hi) {
    lo = hi = v[0];
    if (how == 0 && vectorpass<T>(n, 32, 8)) {
        lo = lanepass<T, LoOp<T>>(v, n);
        hi = lanepass<T, HiOp<T>>(v, n);
    } else if (how == 0) {
        for (UW i = 1; i < n; i++) lo = std::min(lo, v[i]);
        for (UW i = 1; i < n; i++) hi = std::max(hi, v[i]);
    } else if (how == 1) {
        for (UW i = 1; i < n; i++) lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
    } else {
        UW i = 1;
        for (; i + 2 <= n; i += 2) {
            const bool less = v[i] < v[i + 1];
            lo = std::min(lo, less ? v[i] : v[i + 1]);
            hi = std::max(hi, less ? v[i + 1] : v[i]);
        }
        if (i < n) lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
    }
}
// The least of n signed bytes, n at least 16: an unaligned first load, aligned
// loads after it, and an overlapping load of the last 16.
int8_t minbytes_sse(const int8_t* v, UW n) {
    const __m128i flip = _mm_set1_epi8(-128);
    auto load = [&](const int8_t* p) { return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), flip); };
    __m128i m = load(v);
    UW i = 16 - (reinterpret_cast<uintptr_t>(v) & 15);
    for (; i + 16 <= n; i += 16) m = _mm_min_epu8(m, load(v + i));
    m = _mm_min_epu8(m, load(v + n - 16));
    alignas(16) uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), m);
    return int8_t(*std::min_element(lanes, lanes + 16) ^ 0x80);
}

}  // namespace

void ibeam9057() {
    needleft(900);
    W* a = arrayarg(alpha(), 901);
    if (ptype(a) != ET_INT8 || pkind(a) != PK_SIMPLE) fail(ERR_DOMAIN, 901);
    if (prank(a)) fail(ERR_RANK, 902);
    W* w = vectorarg(omega(), 903);
    if (!pshape(w)[0]) fail(ERR_LENGTH, 905);
    const int how = *dat<int8_t>(a);
    if (how < 0 || how > 2 || !isnum4(ptype(w))) fail(ERR_DOMAIN, 906);
    W* z = resultvec(ptype(w), 2);
    w = rightp();
    bynumtype(ptype(w), [&]<class T>() { minmax(dat<T>(w), pshape(w)[0], how, dat<T>(z)[0], dat<T>(z)[1]); });
}

void ibeam9058() {
    needleft(910);
    int how = alpha() == rootarea[RW_ZERO] ? 0 : alpha() == rootarea[RW_ONE] ? 1 : -1;
    if (how < 0) {
        // The cached 2 itself.
        W two = A(mkint(2));
        how = two == alpha() ? 2 : -1;
        _relpref(&two);
    }
    if (how < 0) fail(ERR_DOMAIN, 911);
    W* w = vectorarg(omega(), 912);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 914);
    const UW n = pshape(w)[0];
    if (!n) fail(ERR_LENGTH, 915);
    const int32_t* v = dat<int32_t>(w);
    int32_t x;
    if (how) x = has_sse42() ? lanepass<int32_t, OrOp>(v, n) : std::accumulate(v, v + n, 0, std::bit_or<>());
    else x = vectorpass<int32_t>(n, 0, 9) ? lanepass<int32_t, HiOp<int32_t>>(v, n) : *std::max_element(v, v + n);
    result(mkint(x));
}

void ibeam9059() {
    start();
    if (alpha() && !isshared01(alpha())) fail(ERR_DOMAIN, 920);
    const bool bytable = alpha() == rootarea[RW_ONE];
    W* w = vectorarg(omega(), 921);
    const uint32_t t = ptype(w);
    if (t != ET_INT8 && t != ET_INT16) fail(ERR_DOMAIN, 923);
    const UW n = pshape(w)[0];
    if (!n) fail(ERR_LENGTH, 924);
    const UW span = t == ET_INT8 ? 256 : 65536;
    if (bytable) newscratch(span);
    W* z = getarray(t, 0, 1);
    w = rightp();
    int32_t lo = int32_t(elem(pdata(w), t, 0));
    if (bytable) {
        // A flag for each value present, the first from the bottom the least.
        uint8_t* tab = scratch();
        std::memset(tab, 0, span);
        for (UW i = 0; i < n; i++) tab[elem(pdata(w), t, i) + int64_t(span / 2)] = 1;
        UW k = 0;
        while (!tab[k]) k++;
        lo = int32_t(int64_t(k) - int64_t(span / 2));
        dropscratch();
    } else {
        for (UW i = 1; i < n; i++) lo = std::min(lo, int32_t(elem(pdata(w), t, i)));
    }
    if (t == ET_INT8) *dat<int8_t>(z) = int8_t(lo);
    else *dat<int16_t>(z) = int16_t(lo);
    result(z);
}

void ibeam9060() {
    start();
    if (alpha()) aplerror(ERR_SYNTAX, 24, 0, "ibeamx", 930);   // "The function does not take a left argument"
    W* w = arrayarg(omega(), 931);
    if (ptype(w) != ET_INT8 || pkind(w) != PK_SIMPLE) fail(ERR_DOMAIN, 931);
    if (prank(w) != 1) fail(ERR_RANK, 932);
    const UW n = pshape(w)[0];
    if (!n) fail(ERR_DOMAIN, 933);
    const int8_t* v = dat<int8_t>(w);
    result(mkint(n > 15 ? minbytes_sse(v, n) : *std::min_element(v, v + n)));
}

void ibeam9090() {
    noleft(940);
    W* w = arrayarg(omega(), 941);
    const uint32_t t = ptype(w);
    if (!pocketcount(w)) fail(ERR_LENGTH, 942);
    if (pkind(w) != PK_SIMPLE || !(typeinfo[t].flags & TF_NUMERIC) || t == ET_BOOL || typeinfo[t].bytes > 8) fail(ERR_DOMAIN, 943);
    // The range scan has no 8-byte integer case.
    if (!isnum4(t)) fail(ERR_NONCE, 944);
    W* z = resultvec(t, 2);
    w = rightp();
    const UW b = typeinfo[t].bytes;
    rangescan(t, pocketcount(w), pdata(w), dat<uint8_t>(z), dat<uint8_t>(z) + b);
}

void ibeam9501() {
    needleft(950);
    sameshape(951);
    const uint32_t at = ptype(leftp()), wt = ptype(rightp());
    if (!isnum4(at) || !isnum4(wt) || pkind(leftp()) != PK_SIMPLE || pkind(rightp()) != PK_SIMPLE) fail(ERR_DOMAIN, 954);
    // int8 < int16 < int32 < float64 by their codes.
    const uint32_t zt = std::max(at, wt);
    W* z = shapedlike(zt);
    const UW n = pocketcount(z);
    bynumtype(at, [&]<class A>() {
        bynumtype(wt, [&]<class B>() {
            bynumtype(zt, [&]<class Z>() {
                const A* x = dat<A>(leftp());
                const B* y = dat<B>(rightp());
                Z* d = dat<Z>(z);
                UW i = 0;
                if constexpr (std::is_same_v<A, B> && std::is_same_v<A, Z> && (std::is_same_v<A, int32_t> || std::is_same_v<A, double>))
                    if (vectorpass<A>(n, 0, 8) && n >= 32 / sizeof(A)) i = lanemax(x, y, d, n);
                for (; i < n; i++) d[i] = std::max(Z(x[i]), Z(y[i]));
            });
        });
    });
    result(z);
}

void ibeam9056() {
    needleft(960);
    W* a = arrayarg(alpha(), 961);
    if (ptype(a) != ET_BOOL) fail(ERR_DOMAIN, 961);
    W* w = arrayarg(omega(), 962);
    if (prank(a) != 1 || prank(w) != 1) fail(ERR_RANK, 962);
    const UW n = pshape(w)[0];
    if (pshape(a)[0] != n) fail(ERR_LENGTH, 963);
    if (n % 8) fail(ERR_NONCE, 964);
    if (!isnum4(ptype(w)) || pkind(w) != PK_SIMPLE) fail(ERR_NONCE, 965);
    const UW b = typeinfo[ptype(w)].bytes;
    W* z = resultvec(ptype(w), n);
    uint8_t* d = dat<uint8_t>(z);
    std::memcpy(d, pdata(rightp()), n * b);
    const uint8_t* m = dat<uint8_t>(leftp());
    // A nibble of ones is left alone; each run of zeros in one is cleared by one store.
    for (UW q = 0; q < n / 4; q++) {
        const unsigned nib = (m[q / 2] >> (q % 2 ? 0 : 4)) & 15;
        if (nib == 15) continue;
        for (unsigned k = 0; k < 4;) {
            if (nib & (8 >> k)) {
                k++;
                continue;
            }
            unsigned e = k;
            while (e < 4 && !(nib & (8 >> e))) e++;
            std::memset(d + (4 * q + k) * b, 0, (e - k) * b);
            k = e;
        }
    }
}

void ibeam9503() {
    needleft(970);
    sameshape(971);
    const bool lb = ptype(leftp()) == ET_BOOL, rb = ptype(rightp()) == ET_BOOL;
    if (lb == rb) fail(ERR_NONCE, 974);
    const UW n = pocketcount(rightp());
    if (n % 8) fail(ERR_NONCE, 975);
    const int numreg = lb ? REG_RIGHT : REG_LEFT;
    W* x = P(reg(numreg).pocket);
    const uint32_t t = ptype(x);
    if ((t != ET_INT32 && t != ET_FLOAT) || pkind(x) != PK_SIMPLE) fail(ERR_NONCE, 976);
    W* z = shapedlike(t, numreg);
    const uint8_t* m = dat<uint8_t>(P(reg(lb ? REG_LEFT : REG_RIGHT).pocket));
    const uint8_t* s = dat<uint8_t>(P(reg(numreg).pocket));
    uint8_t* d = dat<uint8_t>(z);
    // Every item written, four to a nibble: the nibble's mask of whole items
    // ANDed with the numbers, 16 bytes at a time.
    static constexpr auto masks = [] {
        std::array<std::array<uint64_t, 4>, 16> t{};
        for (unsigned nib = 0; nib < 16; nib++)
            for (unsigned k = 0; k < 4; k++) t[nib][k] = nib & (8 >> k) ? ~uint64_t(0) : 0;
        return t;
    }();
    static constexpr auto masks32 = [] {
        std::array<std::array<uint32_t, 4>, 16> t{};
        for (unsigned nib = 0; nib < 16; nib++)
            for (unsigned k = 0; k < 4; k++) t[nib][k] = nib & (8 >> k) ? ~uint32_t(0) : 0;
        return t;
    }();
    const UW step = 4 * typeinfo[t].bytes;
    for (UW q = 0; q < n / 4; q++) {
        const unsigned nib = (m[q / 2] >> (q % 2 ? 0 : 4)) & 15;
        const uint8_t* mk = t == ET_INT32 ? reinterpret_cast<const uint8_t*>(masks32[nib].data())
                                          : reinterpret_cast<const uint8_t*>(masks[nib].data());
        for (UW o = 0; o < step; o += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q * step + o));
            const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mk + o));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + q * step + o), _mm_and_si128(x, k));
        }
    }
    result(z);
}

void ibeam9502() {
    needleft(980);
    sameshape(981);
    if (ptype(leftp()) != ET_BOOL || ptype(rightp()) != ET_BOOL) fail(ERR_DOMAIN, 984);
    // Entry 16a+w: the four sums of the bits of nibbles a and w, first bit first.
    static constexpr auto pairs = [] {
        std::array<uint32_t, 256> t{};
        for (unsigned e = 0; e < 256; e++)
            for (unsigned k = 0; k < 4; k++) t[e] |= ((e >> (7 - k) & 1) + (e >> (3 - k) & 1)) << 8 * k;
        return t;
    }();
    W* z = shapedlike(ET_INT8);
    const UW n = pocketcount(z);
    const uint8_t* x = dat<uint8_t>(leftp());
    const uint8_t* y = dat<uint8_t>(rightp());
    uint8_t* d = dat<uint8_t>(z);
    for (UW q = 0; q < (n + 3) / 4; q++) {
        const unsigned sh = q % 2 ? 0 : 4;
        uint32_t e = pairs[((x[q / 2] >> sh) & 15) << 4 | ((y[q / 2] >> sh) & 15)];
        uint8_t four[4];
        std::memcpy(four, &e, 4);
        std::memcpy(d + 4 * q, four, std::min<UW>(4, n - 4 * q));
    }
    result(z);
}

void ibeam9045() {
    needleft(990);
    W* a = arrayarg(alpha(), 991);
    if (prank(a)) fail(ERR_RANK, 991);
    if (ptype(a) != ET_INT8) fail(ERR_DOMAIN, 992);
    const int s0 = *dat<int8_t>(a);
    if (s0 < 0 || s0 > 15) fail(ERR_LIMIT, 993);
    W* w = vectorarg(omega(), 994);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 996);
    const UW n = pshape(w)[0];
    if (n < 256) fail(ERR_LIMIT, 997);
    const UW m = (n - 64) / 16;
    W* z = resultvec(ET_INT32, m);
    const uint32_t* v = dat<uint32_t>(rightp());
    // ⍺ 0 starts the blocks on the first 64-byte boundary.
    const UW s = s0 ? UW(s0) : ((64 - (reinterpret_cast<uintptr_t>(v) & 63)) & 63) / 4;
    for (UW k = 0; k < m; k++) {
        uint32_t lanes[8] = {};
        for (UW j = 0; j < 16; j++) lanes[j % 8] += v[s + 16 * k + j];
        uint32_t sum = 0;
        for (uint32_t l : lanes) sum += l;
        dat<int32_t>(z)[k] = int32_t(sum);
    }
}

void ibeam9048() {
    needleft(1000);
    if (!isshared01(alpha())) fail(ERR_DOMAIN, 1001);
    const bool shift = alpha() == rootarea[RW_ONE];
    W* w = arrayarg(omega(), 1002);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 1002);
    if (prank(w) != 1) fail(ERR_RANK, 1003);
    const UW n = pshape(w)[0];
    W* z = resultvec(ET_INT32, n);
    const uint32_t* v = dat<uint32_t>(rightp());
    uint32_t* d = dat<uint32_t>(z);
    // Both wrap modulo 2*32; eight items a step in two registers.
    UW i = 0;
    for (; i + 8 <= n; i += 8)
        for (UW k = i; k < i + 8; k += 4) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), shift ? _mm_slli_epi32(x, 1) : _mm_add_epi32(x, x));
        }
    if (shift) for (; i < n; i++) d[i] = v[i] << 1;
    else for (; i < n; i++) d[i] = v[i] + v[i];
}

// ---- search, unique and counting ------------------------------------------------------------------

void ibeam9018() {
    needleft(1100);
    W* a = vectorarg(alpha(), 1101);
    W* w = vectorarg(omega(), 1103);
    if (ptype(a) != ptype(w)) fail(ERR_DOMAIN, 1105);
    const UW na = pshape(a)[0], nw = pshape(w)[0];
    if (na > 2147483647) fail(ERR_LIMIT, 1106);
    if (!isint(ptype(a)) || pkind(a) != PK_SIMPLE) fail(ERR_DOMAIN, 1107);
    // The merge walks past the end of an unsorted ⍺.
    for (W* p : {a, w})
        for (UW i = 1, n = pshape(p)[0]; i < n; i++)
            if (elem(pdata(p), ptype(p), i) < elem(pdata(p), ptype(p), i - 1)) fail(ERR_DOMAIN, 1108);
    W* z = resultvec(ET_INT32, nw);
    bytype(ptype(rightp()), [&]<class T>() {
        const T* x = dat<T>(leftp());
        const T* y = dat<T>(rightp());
        int32_t* d = dat<int32_t>(z);
        // Unless ⍺'s last item is the smaller, it stops the walk: no end test.
        const bool sentinel = na && nw && y[nw - 1] <= x[na - 1];
        UW i = 0;
        for (UW j = 0; j < nw; j++) {
            if (sentinel) {
                while (x[i] < y[j]) i++;
            } else {
                while (i < na && x[i] < y[j]) i++;
            }
            d[j] = int32_t(i < na && x[i] == y[j] ? i : na);
        }
    });
}

void ibeam9032() {
    needleft(1110);
    W* a = arrayarg(alpha(), 1111);
    if (prank(a)) fail(ERR_RANK, 1111);
    if (ptype(a) != ET_BOOL && !isint(ptype(a))) fail(ERR_DOMAIN, 1112);
    const int32_t k = ibx_scalarint(a);
    if (k < 0) fail(ERR_DOMAIN, 1113);
    W* w = arrayarg(omega(), 1114);
    const uint32_t t = ptype(w);
    if (pkind(w) != PK_SIMPLE || (t != ET_BOOL && !isint(t))) fail(ERR_DOMAIN, 1114);
    const UW n = pocketcount(w);
    if (k == 0 && n) fail(ERR_INDEX, 1115);
    if (n > 2147483647) fail(ERR_NONCE, 1116);
    W* z = resultvec(ET_INT32, UW(k));
    int32_t* d = dat<int32_t>(z);
    std::fill(d, d + k, 0);
    if (!n) return;
    w = rightp();
    const int64_t io = curio();
    if (t == ET_BOOL) {
        const UW ones = popcnt_range(pdata(w), 0, n, 0);
        const int64_t lo = ones == n ? 1 : 0, hi = ones ? 1 : 0;
        if (lo < io || hi >= io + k) fail(ERR_INDEX, 1117);
        if (ones) d[1 - io] += int32_t(ones);
        if (ones < n) d[0 - io] += int32_t(n - ones);
        return;
    }
    int32_t lo, hi;
    bytype(t, [&]<class T>() {
        T l, h;
        rangescan(t, n, pdata(w), &l, &h);
        lo = l, hi = h;
    });
    if (lo < io || hi >= io + k) fail(ERR_INDEX, 1117);
    for (UW i = 0; i < n; i++) d[elem(pdata(w), t, i) - io]++;
}

void ibeam9034() {
    noleft(1120);
    W* w = vectorarg(omega(), 1121);
    const uint32_t t = ptype(w);
    if (pkind(w) != PK_SIMPLE || t == ET_BOOL || (typeinfo[t].bytes != 1 && typeinfo[t].bytes != 2)) fail(ERR_NONCE, 1123);
    const UW n = pshape(w)[0], span = typeinfo[t].bytes == 1 ? 256 : 65536;
    newscratch(span);
    W* z = resultvec(t, std::min(n, span));
    uint8_t* seen = scratch();
    std::memset(seen, 1, span);
    const UW b = typeinfo[t].bytes;
    const uint8_t* v = dat<uint8_t>(rightp());
    uint8_t* d = dat<uint8_t>(z);
    UW c = 0;
    for (UW i = 0; i < n; i++) {
        const UW x = b == 1 ? v[i] : uint16_t(v[2 * i] | v[2 * i + 1] << 8);
        if (!seen[x]) continue;
        seen[x] = 0;
        std::memcpy(d + b * c++, v + b * i, b);
    }
    dropscratch();
    if (c < pshape(z)[0]) truncarray(z, c);
}

namespace {

// 9053 and 9054: the distinct values seen with each key, a byte or a bit a value.
void keycounts(bool bits, int line) {
    needleft(line);
    W* a = arrayarg(alpha(), line + 1);
    W* w = arrayarg(omega(), line + 1);
    if (prank(a) != 1 || prank(w) != 1) fail(ERR_NONCE, line + 1);
    const UW n = pshape(a)[0];
    if (pshape(w)[0] != n) fail(ERR_LENGTH, line + 2);
    const uint32_t kt = ptype(a), vt = ptype(w);
    if (kt != ET_INT8 && kt != ET_INT16) fail(ERR_NONCE, line + 3);
    const UW vb = typeinfo[vt].bytes;
    if (pkind(w) != PK_SIMPLE || vt == ET_BOOL || vb > 2 || (vb == 2 && kt == ET_INT16)) fail(ERR_NONCE, line + 4);
    const UW keys = kt == ET_INT8 ? 256 : 65536, values = vb == 1 ? 256 : 65536;
    const UW row = bits ? values / 8 : values;
    // The keys in order of first occurrence (int32 each), then a row a key.
    newscratch(keys * 4 + mulchk(keys, row));
    uint8_t* t = scratch();
    std::memset(t, 0, keys * 4 + keys * row);
    int32_t* order = reinterpret_cast<int32_t*>(t);
    uint8_t* rows = t + keys * 4;
    const void* kd = pdata(leftp());
    const uint8_t* vd = dat<uint8_t>(rightp());
    UW nk = 0;
    for (UW i = 0; i < n; i++) {
        const UW k = UW(elem(kd, kt, i)) & (keys - 1);
        const UW v = vb == 1 ? vd[i] : uint16_t(vd[2 * i] | vd[2 * i + 1] << 8);
        uint8_t* r = rows + k * row;
        bool fresh = true;
        for (UW j = 0; j < row && fresh; j++) fresh = !r[j];
        if (fresh) order[nk++] = int32_t(k);
        if (bits) r[v / 8] |= uint8_t(0x80 >> v % 8);
        else r[v] = 1;
    }
    W* z = getmatrix(ET_INT32, nk, 2);
    t = scratch();
    order = reinterpret_cast<int32_t*>(t);
    rows = t + keys * 4;
    for (UW j = 0; j < nk; j++) {
        const uint8_t* r = rows + UW(order[j]) * row;
        UW c = 0;
        for (UW b = 0; b < row; b++) c += UW(__builtin_popcount(r[b]));
        dat<int32_t>(z)[2 * j] = order[j];
        dat<int32_t>(z)[2 * j + 1] = int32_t(c);
    }
    dropscratch();
    result(z);
}

// 9086 and 9087: ⍵'s histogram over its range, in the spare register.
UW counthist(int line, int32_t& lo) {
    noleft(line);
    W* w = vectorarg(omega(), line + 1);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, line + 3);
    const UW n = pshape(w)[0];
    int32_t hi = 0;
    lo = 0;
    if (n) rangescan(ET_INT32, n, pdata(w), &lo, &hi);
    const UW span = UW(int64_t(hi) - lo + 1);
    if (span > UINT32_MAX) fail(ERR_LIMIT, line + 4);
    newscratch(span * 4);
    int32_t* h = reinterpret_cast<int32_t*>(scratch());
    std::fill(h, h + span, 0);
    const int32_t* v = dat<int32_t>(rightp());
    for (UW i = 0; i < n; i++) h[v[i] - lo]++;
    return span;
}

}  // namespace

void ibeam9053() { keycounts(false, 1130); }
void ibeam9054() { keycounts(true, 1140); }

void ibeam9086() {
    int32_t lo;
    const UW span = counthist(1150, lo);
    W* z = resultvec(ET_INT32, pshape(rightp())[0]);
    const int32_t* h = reinterpret_cast<const int32_t*>(scratch());
    int32_t* d = dat<int32_t>(z);
    for (UW k = 0; k < span; k++) d = std::fill_n(d, h[k], int32_t(lo + int64_t(k)));
    dropscratch();
}

void ibeam9087() {
    int32_t lo;
    const UW span = counthist(1160, lo);
    const UW n = pshape(rightp())[0];
    W* z = resultvec(ET_INT32, n);
    int32_t* h = reinterpret_cast<int32_t*>(scratch());
    // Running starts: entry k the number of items below lo + k.
    int32_t start = 0;
    for (UW k = 0; k < span; k++) {
        const int32_t c = h[k];
        h[k] = start;
        start += c;
    }
    const int32_t* v = dat<int32_t>(rightp());
    int32_t* d = dat<int32_t>(z);
    const int32_t io = curio();
    for (UW i = 0; i < n; i++) d[h[v[i] - lo]++] = int32_t(i) + io;
    dropscratch();
}

void ibeam9112() {
    start();
    W* w = vectorarg(omega(), 1170);
    if (ptype(w) != ET_INT8) fail(ERR_DOMAIN, 1172);
    if (alpha()) {
        const int m = int8sel(1173);
        if (m < 0 || m > 2) fail(ERR_DOMAIN, 1175);
    }
    W* z = resultvec(ET_INT32, 256);
    int32_t* d = dat<int32_t>(z);
    std::fill(d, d + 256, 0);
    const int8_t* v = dat<int8_t>(rightp());
    for (UW i = 0, n = pshape(rightp())[0]; i < n; i++) d[v[i] + 128]++;
}

void ibeam9113() {
    noleft(1180);
    W* w = vectorarg(omega(), 1181);
    if (ptype(w) != ET_INT32) fail(ERR_DOMAIN, 1183);
    if (pshape(w)[0] != 256) fail(ERR_LENGTH, 1184);
    const int32_t* c = dat<int32_t>(w);
    UW n = 0;
    for (UW i = 0; i < 256; i++) {
        if (c[i] < 0) fail(ERR_DOMAIN, 1185);
        n += UW(c[i]);
    }
    W* z = resultvec(ET_INT8, n);
    c = dat<int32_t>(rightp());
    int8_t* d = dat<int8_t>(z);
    for (int i = 0; i < 256; i++) d = std::fill_n(d, c[i], int8_t(i - 128));
}

void ibeam9114() {
    needleft(1190);
    W* a = arrayarg(alpha(), 1191);
    W* w = arrayarg(omega(), 1191);
    if (prank(a) != 1 || prank(w) != 0) fail(ERR_RANK, 1191);
    if (ptype(a) != ET_INT32) fail(ERR_DOMAIN, 1192);
    if (pkind(w) != PK_SIMPLE) fail(ERR_DOMAIN, 1193);
    const int32_t v = ibx_scalarint(w);
    const UW n = pshape(a)[0];
    W* z = resultvec(ET_INT32, n);
    const int32_t* x = dat<int32_t>(leftp());
    int32_t* d = dat<int32_t>(z);
    const UW c = UW(std::copy_if(x, x + n, d, [v](int32_t e) { return e != v; }) - d);
    if (c < n) truncarray(z, c);
}

namespace {

void equalpairs(bool bypointer, int line) {
    needleft(line);
    W* a = vectorarg(alpha(), line + 1);
    W* w = vectorarg(omega(), line + 3);
    const UW n = pshape(a)[0];
    if (pshape(w)[0] != n) fail(ERR_LENGTH, line + 5);
    if (n > 2147483647) fail(ERR_LIMIT, line + 6);
    if (ptype(a) != ET_INT32 || ptype(w) != ET_INT32) fail(ERR_DOMAIN, line + 7);
    const int32_t* x = dat<int32_t>(a);
    const int32_t* y = dat<int32_t>(w);
    int32_t c = 0;
    if (bypointer) {
        for (const int32_t* e = x + n; x < e; x++, y++) c += *x == *y;
    } else {
        for (UW i = 0; i < n; i++) c += x[i] == y[i];
    }
    result(int32scalar(c));
}

}  // namespace

void ibeam9120() { equalpairs(false, 1200); }
void ibeam9130() { equalpairs(true, 1210); }

// ---- selection, copy and fill ---------------------------------------------------------------------

namespace {

void gathercells(int mode) {
    const int line = 1300 + 10 * mode;
    needleft(line);
    W* a = arrayarg(alpha(), line + 1);
    if (!isint(ptype(a)) || pkind(a) != PK_SIMPLE) fail(ERR_DOMAIN, line + 1);
    W* w = arrayarg(omega(), line + 2);
    if (pkind(w) != PK_SIMPLE) fail(ERR_DOMAIN, line + 2);
    if (!prank(w)) fail(ERR_RANK, line + 3);
    const UW cell = shapecount(prank(w) - 1, pshape(w) + 1);
    const UW cellbits = mulchk(cell, elembits(ptype(w)));
    if (cellbits % 8) fail(ERR_NONCE, line + 4);
    if (prank(a) + prank(w) - 1 > 15) fail(ERR_LIMIT, line + 5);
    const UW cells = pshape(w)[0], n = pocketcount(a);
    // Every index within ⍵, from 0: tested one by one as it is read (9100),
    // or by its least and greatest at once before the copy (9101, 9102).
    if (mode == 0) {
        for (UW i = 0; i < n; i++)
            if (UW(elem(pdata(a), ptype(a), i)) >= cells) fail(ERR_INDEX, line + 6);
    } else {
        byindex(a, cells, line + 6, [](auto, UW) {}, 0);
    }
    W* z = getarray(ptype(w), prank(a) + prank(w) - 1, mulchk(n, cell));
    a = leftp(), w = rightp();
    std::memcpy(pshape(z), pshape(a), prank(a) * sizeof(UW));
    std::memcpy(pshape(z) + prank(a), pshape(w) + 1, (prank(w) - 1) * sizeof(UW));
    if (ptype(w) == ET_BOOL) clearbits(dat<uint8_t>(z), pocketcount(z));
    byindex(a, cells, line + 6, [&](auto x, UW k) { pickcells(dat<uint8_t>(z), dat<uint8_t>(w), x, k, cellbits, 0); }, 0);
    result(z);
}

// ⍺⍴⍵ of a scalar (9074 by words, 9075 by bytes).
void fillshape(bool bytes, int line) {
    needleft(line);
    W* a = arrayarg(alpha(), line + 1);
    if (prank(a) > 1) fail(ERR_RANK, line + 1);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, line + 2);
    W* w = arrayarg(omega(), line + 3);
    if (prank(w)) fail(ERR_RANK, line + 3);
    if (pkind(w) != PK_SIMPLE) fail(ERR_NONCE, line + 4);
    if (ptype(a) == ET_BOOL) fail(ERR_NONCE, line + 5);
    if (!isint(ptype(a))) fail(ERR_DOMAIN, line + 6);
    const UW r = pocketcount(a);
    if (r > 15) fail(ERR_LIMIT, line + 7);
    UW shape[15], count = 1;
    for (UW i = 0; i < r; i++) {
        const int64_t v = elem(pdata(a), ptype(a), i);
        if (v < 0) fail(ERR_DOMAIN, line + 8);
        shape[i] = UW(v);
        count = mulchk(count, shape[i]);
    }
    const uint32_t t = ptype(w);
    const UW b = typeinfo[t].bytes;
    if (bytes && b != 1) fail(ERR_DOMAIN, line + 9);
    if (b > 8) fail(ERR_NONCE, line + 10);
    const uint32_t rank = prank(a) ? uint32_t(r) : 1;
    if (!prank(a)) shape[0] = count;
    W* z = getarray(t, rank, count);
    std::memcpy(pshape(z), shape, rank * sizeof(UW));
    uint8_t* d = dat<uint8_t>(z);
    const uint8_t* s = dat<uint8_t>(rightp());
    if (t == ET_BOOL) {
        // A bit repeated: whole bytes of it, the padding cleared.
        std::memset(d, (*s & 0x80) ? 0xFF : 0, (count + 63) / 64 * 8);
        if (count % 64) {
            const UW k = count / 8;
            if (count % 8) d[k] &= uint8_t(0xFF << (8 - count % 8));
            std::memset(d + k + (count % 8 != 0), 0, (count + 63) / 64 * 8 - k - (count % 8 != 0));
        }
    } else if (bytes) {
        std::memset(d, *s, count);
    } else {
        // The item repeated to a word, stored a word at a time, the rest an item at a time.
        uint64_t word = 0;
        for (UW k = 0; k < 8; k += b) std::memcpy(reinterpret_cast<uint8_t*>(&word) + k, s, b);
        const UW total = count * b;
        UW i = 0;
        for (; i + 8 <= total; i += 8) std::memcpy(d + i, &word, 8);
        for (; i < total; i += b) std::memcpy(d + i, s, b);
    }
    result(z);
}

}  // namespace

void ibeam9100() { gathercells(0); }
void ibeam9101() { gathercells(1); }
void ibeam9102() { gathercells(2); }
void ibeam9074() { fillshape(false, 1400); }
void ibeam9075() { fillshape(true, 1420); }

void ibeam9041() {
    needleft(1330);
    W* a = arrayarg(alpha(), 1331);
    W* w = arrayarg(omega(), 1331);
    if (!prank(a) || pkind(a) != PK_SIMPLE || (ptype(a) != ET_BOOL && !isint(ptype(a)))) fail(ERR_NONCE, 1332);
    const UW c = pshape(a)[prank(a) - 1];
    if (c > prank(w)) fail(ERR_LENGTH, 1333);
    if (prank(w) + prank(a) - 1 - c > 15) fail(ERR_LIMIT, 1334);
    const UW n = pocketcount(a);
    if (!n || !c) fail(ERR_NONCE, 1335);
    // Coordinate k of each row within axis k of ⍵, in the origin.
    const int64_t io = curio();
    for (UW i = 0; i < n; i++) {
        const int64_t v = elem(pdata(a), ptype(a), i) - io;
        if (v < 0 || UW(v) >= pshape(w)[i % c]) fail(ERR_INDEX, 1336);
    }
    // ⍺'s last axis first; rows of as many coordinates as axes pick items,
    // fewer pick sub-arrays of ⍵ whose first c axes are run together.
    if (c == prank(w)) {
        run_apldefn(0, io ? "{t←(1⌽⍳≢⍴⍺)⍉⍺ ⋄ (⊂1+(⍴⍵)⊥t-1)⌷,⍵}" : "{t←(1⌽⍳≢⍴⍺)⍉⍺ ⋄ (⊂(⍴⍵)⊥t)⌷,⍵}");
    }
    run_apldefn(0, io ? "{c←⊃⌽⍴⍺ ⋄ t←(1⌽⍳≢⍴⍺)⍉⍺ ⋄ (⊂1+(c↑⍴⍵)⊥t-1)⌷((×/c↑⍴⍵),c↓⍴⍵)⍴⍵}"
                      : "{c←⊃⌽⍴⍺ ⋄ t←(1⌽⍳≢⍴⍺)⍉⍺ ⋄ (⊂(c↑⍴⍵)⊥t)⌷((×/c↑⍴⍵),c↓⍴⍵)⍴⍵}");
}

void ibeam9043() {
    needleft(1340);
    W* a = arrayarg(alpha(), 1341);
    W* w = arrayarg(omega(), 1341);
    const bool left = prank(a) == 0 && ptype(w) == ET_BOOL;
    if (!left && !(prank(w) == 0 && ptype(a) == ET_BOOL)) fail(ERR_NONCE, 1342);
    W* x = left ? a : w;
    const uint32_t t = ptype(x);
    if ((!isnum4(t) && t != ET_CMPX) || pkind(x) != PK_SIMPLE) fail(ERR_NONCE, 1343);
    // (0,x) picked by each bit of the boolean array.
    W* pair = getarray(t, 1, 2);
    x = P(reg(left ? REG_LEFT : REG_RIGHT).pocket);
    const UW b = typeinfo[t].bytes;
    std::memset(pdata(pair), 0, b);
    std::memcpy(dat<uint8_t>(pair) + b, pdata(x), b);
    if (!left) std::swap(alpha(), omega());
    _relpref(&alpha());
    alpha() = A(pair);
    indexmajor(1);
}

void ibeam9040() {
    needleft(1350);
    const int m = int8sel(1351);
    W* w = vectorarg(omega(), 1353);
    if (m != 0 && m != 1 && m != 2 && m != 4 && m != 8 && m != 9) fail(ERR_DOMAIN, 1355);
    const UW n = ptype(w) == ET_BOOL ? 0 : pshape(w)[0] * typeinfo[ptype(w)].bytes;
    W* z = resultvec(ET_INT8, n);
    uint8_t* d = dat<uint8_t>(z);
    const uint8_t* s = dat<uint8_t>(rightp());
    auto moves = [&](UW step, UW from) {
        for (UW i = from; i + step <= n; i += step) std::memcpy(d + i, s + i, step);
        return n - n % step;
    };
    UW done = 0;
    switch (m) {
    case 0: std::memcpy(d, s, n); done = n; break;
    case 9: done = moves(8, moves(32, 0)); break;
    default: done = moves(UW(m), 0);
    }
    for (; done < n; done++) d[done] = s[done];
}

void ibeam9064() {
    needleft(1360);
    W* a = arrayarg(alpha(), 1361);
    if (prank(a)) fail(ERR_RANK, 1361);
    if (ptype(a) != ET_INT8) fail(ERR_DOMAIN, 1362);
    const int width = *dat<int8_t>(a);
    if (width < 0 || width > 3) fail(ERR_DOMAIN, 1363);
    W* w = vectorarg(omega(), 1364);
    if (!isint(ptype(w))) fail(ERR_DOMAIN, 1366);
    const UW items = pshape(w)[0];
    if ((items != 2 && items != 3 && items != 5 && items != 9) || (width == 0 && items != 2)) fail(ERR_LENGTH, 1367);
    uint8_t pattern[16];
    const UW pb = items - 1;
    for (UW k = 0; k < pb; k++) {
        const int64_t v = elem(pdata(w), ptype(w), k + 1);
        if (v < -128 || v > 127) fail(ERR_DOMAIN, 1368);
        pattern[k] = uint8_t(v);
    }
    const int64_t count = elem(pdata(w), ptype(w), 0);
    if (count <= 0) fail(ERR_DOMAIN, 1369);
    for (UW k = pb; k < 16; k++) pattern[k] = pattern[k % pb];
    const uint32_t t = pb == 1 ? ET_INT8 : pb == 2 ? ET_INT16 : pb == 4 ? ET_INT32 : ET_FLOAT;
    W* z = resultvec(t, UW(count));
    uint8_t* d = dat<uint8_t>(z);
    const UW total = UW(count) * pb;
    UW i = 0;
    switch (width) {
    case 0: std::memset(d, pattern[0], total); i = total; break;
    case 1: for (; i < total; i += pb) std::memcpy(d + i, pattern, pb); break;
    case 2: for (; i + 8 <= total; i += 8) std::memcpy(d + i, pattern, 8); break;
    default:
        // Whole items up to the 16-byte boundary, then 16-byte stores.
        for (; i < total && (reinterpret_cast<uintptr_t>(d + i) & 15); i += pb) std::memcpy(d + i, pattern, pb);
        for (; i + 16 <= total; i += 16) std::memcpy(d + i, pattern, 16);
    }
    for (; i < total; i += pb) std::memcpy(d + i, pattern, pb);
}

void ibeam9049() {
    needleft(1370);
    W* a = arrayarg(alpha(), 1371);
    if (pocketcount(a) != 1) fail(ERR_LENGTH, 1371);
    if (pkind(a) != PK_SIMPLE || (ptype(a) != ET_BOOL && !isint(ptype(a)))) fail(ERR_DOMAIN, 1372);
    const int32_t win = ibx_scalarint(a);
    W* w = arrayarg(omega(), 1374);
    if (prank(w) != 1) fail(ERR_RANK, 1375);
    const UW n = pshape(w)[0];
    // A window of none, of fewer than none or longer than ⍵ by more than one has no count.
    if (win <= 0 || UW(win) > n + 1) fail(ERR_DOMAIN, 1373);
    const UW rows = n - UW(win) + 1, k = UW(win);
    const uint32_t t = ptype(w);
    W* z = win == 1 ? getarray(t, 1, n) : getmatrix(t, rows, k);
    if (win != 1) mulchk(rows, k);
    w = rightp();
    uint8_t* d = dat<uint8_t>(z);
    const uint8_t* s = dat<uint8_t>(w);
    if (t == ET_BOOL) {
        clearbits(d, rows * k);
        for (UW i = 0; i < rows; i++) bitcopy(d, i * k, s, i, k);
    } else if (t == ET_NESTED) {
        const W* v = dat<W>(w);
        for (UW i = 0; i < rows; i++)
            for (UW j = 0; j < k; j++) dat<W>(z)[i * k + j] = si_ref(v[i + j]);
    } else {
        const UW b = typeinfo[t].bytes;
        if (win == 1) std::memcpy(d, s, n * b);
        else
            for (UW i = 0; i < rows; i++) std::memcpy(d + i * k * b, s + i * b, k * b);
    }
    result(z);
}

void ibeam9022() {
    noleft(1380);
    W* w = vectorarg(omega(), 1381);
    if (pkind(w) != PK_NESTED) fail(ERR_DOMAIN, 1383);
    const UW k = pshape(w)[0];
    if (!k) fail(ERR_LENGTH, 1384);
    UW n = 0;
    for (UW j = 0; j < k; j++) {
        W* it = arrayarg(dat<W>(w)[j], 1385);
        if (ptype(it) != ET_INT32) fail(ERR_DOMAIN, 1385);
        if (prank(it) != 1) fail(ERR_RANK, 1386);
        if (j == 0) n = pshape(it)[0];
        if (pshape(it)[0] != n) fail(ERR_LENGTH, 1387);
    }
    W* z = getmatrix(ET_INT32, n, k);
    const W* items = dat<W>(rightp());
    int32_t* d = dat<int32_t>(z);
    for (UW j = 0; j < k; j++) {
        const int32_t* s = dat<int32_t>(P(items[j]));
        for (UW r = 0; r < n; r++) d[r * k + j] = s[r];
    }
    result(z);
}

// ---- type probes, raw match, narrowing ---------------------------------------------------------------

void ibeam9052() {
    start();
    const W a = alpha();
    W w = omega();
    bool ok = isshared01(a) && isref(w) && isarray(P(w)) && ptype(P(w)) == ET_NESTED;
    uint32_t types = 0;
    for (UW i = 0, n = ok ? pocketcount(P(w)) : 0; i < n && ok; i++) {
        const W it = dat<W>(P(w))[i];
        ok = isref(it) && isarray(P(it));
        if (ok) types |= 1u << ptype(P(it));
    }
    if (!ok) fail(ERR_NONCE, 1500);
    if (a == rootarea[RW_ONE]) return result(int32scalar(int32_t(types)));
    W* z = resultvec(ET_INT8, 16);
    for (int t = 0; t < 16; t++) dat<int8_t>(z)[t] = int8_t(types >> t & 1);
}

void ibeam9061() {
    noleft(1510);
    W w = omega();
    bool ok = isref(w) && isarray(P(w)) && ptype(P(w)) == ET_NESTED && prank(P(w)) == 1 && pshape(P(w))[0];
    W* first = nullptr;
    for (UW i = 0, n = ok ? pshape(P(w))[0] : 0; i < n && ok; i++) {
        const W it = dat<W>(P(w))[i];
        ok = isref(it) && isarray(P(it));
        if (!ok) break;
        W* p = P(it);
        if (!first) {
            first = p;
            ok = prank(p) > 0;
        } else {
            ok = prank(p) == prank(first) && !std::memcmp(pshape(p) + 1, pshape(first) + 1, (prank(p) - 1) * sizeof(UW));
        }
    }
    if (!ok) fail(ERR_NONCE, 1511);
}

void ibeam9069() {
    needleft(1520);
    W* a = arrayarg(alpha(), 1521);
    W* w = arrayarg(omega(), 1521);
    if (ptype(a) != ptype(w)) fail(ERR_DOMAIN, 1522);
    bool same = a == w;
    if (!same && prank(a) == prank(w) && !std::memcmp(pshape(a), pshape(w), prank(a) * sizeof(UW))) {
        const UW n = pocketcount(a);
        if (ptype(a) == ET_BOOL) {
            // The whole bytes, then the bits of the last one.
            const uint8_t *x = dat<uint8_t>(a), *y = dat<uint8_t>(w);
            same = !std::memcmp(x, y, n / 8) && (n % 8 == 0 || !((x[n / 8] ^ y[n / 8]) & uint8_t(0xFF << (8 - n % 8))));
        } else {
            same = !n || !std::memcmp(pdata(a), pdata(w), n * typeinfo[ptype(a)].bytes);
        }
    }
    truth(same);
}

void ibeam9042() {
    needleft(1530);
    if (!isshared01(alpha())) fail(ERR_DOMAIN, 1531);
    const bool test = alpha() == rootarea[RW_ONE];
    arrayarg(omega(), 1532);
    writable(omega());
    W* w = rightp();
    if (!test) {
        if (pkind(w) == PK_SIMPLE) squeeze_array(w);
        return result(P(si_ref(rootarea[RW_ZILDE])));
    }
    const uint32_t t = ptype(w);
    if (pkind(w) != PK_SIMPLE || (t != ET_BOOL && !isint(t))) fail(ERR_NONCE, 1533);
    const UW n = pocketcount(w);
    if (t != ET_BOOL && n) {
        int64_t lo = 0, hi = 0;
        bytype(t, [&]<class T>() {
            T l, h;
            rangescan(t, n, pdata(w), &l, &h);
            lo = l, hi = h;
        });
        const uint32_t want = lo >= 0 && hi <= 1 ? ET_BOOL : lo >= -128 && hi <= 127 ? ET_INT8 : lo >= -32768 && hi <= 32767 ? ET_INT16 : ET_INT32;
        if (want != t) {
            // Only int32 to int8 is done: each item's low byte moved down where it lies.
            if (t != ET_INT32 || want != ET_INT8) fail(ERR_NONCE, 1534);
            int8_t* d = dat<int8_t>(w);
            const int32_t* s = dat<int32_t>(w);
            for (UW i = 0; i < n; i++) d[i] = int8_t(s[i]);
            kindword(w) = (kindword(w) & ~0xF00u) | ET_INT8 << 8;
            std::memset(d + n, 0, arraywords(ET_INT8, prank(w), n) * sizeof(W) - (d + n - reinterpret_cast<int8_t*>(w)));
            trimarray(w);
        }
    }
    result(P(si_ref(rootarea[RW_ZILDE])));
}
