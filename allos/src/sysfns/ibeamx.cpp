// Kernel test hooks: loop shapes of negation, boolean scans, counts, the
// float sum and scan in a fixed order, transpose, byte reversal and the nub
// sieve, each on the arguments in the registers.
#include "sysfns/ibeamx.h"

#include <emmintrin.h>

#include <cstring>

#include "kernels/vwidth.h"
#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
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

// A fresh array of ⍵'s shape (read again after the allocation moved it).
W* likeright(uint32_t type) {
    const UW n = pocketcount(rightp());
    W* z = getarray(type, prank(rightp()), n);
    std::memcpy(pshape(z), pshape(rightp()), prank(z) * sizeof(UW));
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
// Two counters over element pairs, the odd last element after them.
template <class T, class F>
int32_t twocounters(UW n, F hit) {
    int32_t c0 = 0, c1 = 0;
    UW i = 0;
    for (; i + 2 <= n; i += 2) c0 += hit(i), c1 += hit(i + 1);
    return c0 + c1 + (i < n ? hit(i) : 0);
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
    W* z = likeright(ET_BOOL);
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
    RegisterSlot& spare = reg(REG_RESULT + 1);
    spare.pocket = A(getarray(ET_INT8, 1, span));
    W* z = getarray(ET_BOOL, 1, n);
    uint8_t* table = static_cast<uint8_t*>(pdata(P(spare.pocket)));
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
    _relpref(&spare.pocket);
    spare.pocket = 0;
    result(z);
}
