// The character-string library: small text operations over 1-, 2- and
// 4-byte characters, once for every pair of widths.
//
// Units are unsigned: 8-bit texts are uint8_t (kinds 0 and 7), 16-bit texts
// char16_t (kinds 8 and 10), 32-bit texts char32_t (kind 9).  A terminated
// text ends at its first 0 unit; a counted text is a start and a number of
// characters and may hold 0 units.  Comparisons answer -1, 0 or 1 by the
// first difference, characters ordered as unsigned values of their full
// width.  The case-insensitive forms fold only a-z to A-Z, and fold a 4-byte
// character as a whole.  A copy into narrower units raises DOMAIN ERROR at the
// first character that does not fit (those before it are written).
//
// Code that knows its widths calls a kernel by name: the row's stem, the
// first operand's width and, when the second differs, _ and its width
// (strcmp16, strcpy16_32, chrcpy32_8).  Code that knows only the kinds picks
// the kernel from CharKindStringTable.
#pragma once

#include <cstdint>
#include <type_traits>

#include "memory/pocket.h"
#include "state/aplerror.h"

namespace charlib {

template <class T>
inline uint32_t uv(T c) { return static_cast<uint32_t>(static_cast<std::make_unsigned_t<T>>(c)); }
inline uint32_t upcase(uint32_t c) { return c - 97u < 26u ? c - 32 : c; }
inline int order(uint32_t x, uint32_t y) { return x < y ? -1 : x > y; }

// x and y differ: 0 when they fold alike (Fold), else their order.
template <bool Fold>
inline int differ(uint32_t x, uint32_t y) {
    if (Fold) {
        x = upcase(x);
        y = upcase(y);
    }
    return order(x, y);
}

// Exactly n characters.
template <bool Fold, class A, class B>
int cmpn(const A* a, const B* b, UW n) {
    for (UW i = 0; i < n; i++) {
        uint32_t x = uv(a[i]), y = uv(b[i]);
        if (x == y) continue;
        if (int d = differ<Fold>(x, y)) return d;
    }
    return 0;
}

// Two terminated texts: the walk stops at the second's end or a difference.
template <bool Fold, class A, class B>
int cmpz(const A* a, const B* b) {
    for (UW i = 0;; i++) {
        uint32_t x = uv(a[i]), y = uv(b[i]);
        if (y == 0) return order(x, y);
        if (x == y) continue;
        if (int d = differ<Fold>(x, y)) return d;
    }
}

// A counted text against a terminated one: past n the counted text reads as 0.
template <bool Fold, class A, class B>
int cmpnz(const A* a, const B* b, UW n) {
    for (UW i = 0;; i++) {
        uint32_t y = uv(b[i]);
        if (i == n) return order(0, y);
        uint32_t x = uv(a[i]);
        if (y == 0) return order(x, y);
        if (x == y) continue;
        if (int d = differ<Fold>(x, y)) return d;
    }
}

// One character converted to the destination's width; pos names the family
// of the copy that reports a character that does not fit.
template <class A, class B>
inline A narrow(B c, int pos) {
    if constexpr (sizeof(A) < sizeof(B)) {
        if (uv(c) > uv(A(~A(0)))) aplerror(ERR_DOMAIN, 0, 0, "char_macros", pos);
    }
    return A(uv(c));
}

constexpr int POS_CHRCPY = 214, POS_STRCPY = 268, POS_STRNCPY = 300;

template <class A, class B>
UW copyz(A* d, const B* s) {
    UW i = 0;
    for (; s[i]; i++) d[i] = narrow<A>(s[i], POS_STRCPY);
    d[i] = 0;
    return i;
}

template <class A, class B>
UW copyn(A* d, const B* s, UW n) {
    if constexpr (sizeof(A) == sizeof(B)) {
        __builtin_memmove(d, s, n * sizeof(A));
    } else {
        for (UW i = 0; i < n; i++) d[i] = narrow<A>(s[i], POS_CHRCPY);
    }
    return n;
}

template <class A, class B>
UW copynz(A* d, const B* s, UW n) {
    UW i = 0;
    for (; i < n && s[i]; i++) d[i] = narrow<A>(s[i], POS_STRNCPY);
    if (i < n) d[i] = 0;
    return i;
}

template <class A>
UW len(const A* s) {
    UW i = 0;
    while (s[i]) i++;
    return i;
}

template <class A>
const A* find(const A* t, int64_t c, UW n) {
    for (UW i = 0; i < n; i++)
        if (int64_t(uv(t[i])) == c) return t + i;
    return nullptr;
}

template <class A>
const A* findlast(const A* t, int64_t c, UW n) {
    for (UW i = n; i-- > 0;)
        if (int64_t(uv(t[i])) == c) return t + i;
    return nullptr;
}

template <class A>
const A* trim(const A** pos, UW* length) {
    const A* p = *pos;
    UW n = *length;
    while (n && uv(*p) == 32) p++, n--;
    while (n && uv(p[n - 1]) == 32) n--;
    *pos = p;
    *length = n;
    return p + n;
}

}  // namespace charlib

// ---- the kernels by name ------------------------------------------------------------------------
#define CHARLIB_PAIRS(X)                                                                    \
    X(8, uint8_t, uint8_t) X(8_16, uint8_t, char16_t) X(8_32, uint8_t, char32_t)           \
    X(16_8, char16_t, uint8_t) X(16, char16_t, char16_t) X(16_32, char16_t, char32_t)      \
    X(32_8, char32_t, uint8_t) X(32_16, char32_t, char16_t) X(32, char32_t, char32_t)
#define CHARLIB_SINGLES(X) X(8, uint8_t) X(16, char16_t) X(32, char32_t)

#define CHARLIB_NAMED(SFX, A, B)                                                                          \
    inline int chricmp##SFX(const A* a, const B* b, UW n) { return charlib::cmpn<true>(a, b, n); }       \
    inline int strnicmp##SFX(const A* a, const B* b, UW n) { return charlib::cmpnz<true>(a, b, n); }     \
    inline UW strcpy##SFX(A* d, const B* s) { return charlib::copyz(d, s); }                             \
    inline UW chrcpy##SFX(A* d, const B* s, UW n) { return charlib::copyn(d, s, n); }                    \
    inline int strcmp##SFX(const A* a, const B* b) { return charlib::cmpz<false>(a, b); }                \
    inline int stricmp##SFX(const A* a, const B* b) { return charlib::cmpz<true>(a, b); }                \
    inline int strncmp##SFX(const A* a, const B* b, UW n) { return charlib::cmpnz<false>(a, b, n); }     \
    inline UW strncpy##SFX(A* d, const B* s, UW n) { return charlib::copynz(d, s, n); }                  \
    inline int chrcmp##SFX(const A* a, const B* b, UW n) { return charlib::cmpn<false>(a, b, n); }
CHARLIB_PAIRS(CHARLIB_NAMED)
#undef CHARLIB_NAMED

#define CHARLIB_NAMED1(SFX, A)                                                                            \
    inline const A* chrchr##SFX(const A* t, int64_t c, UW n) { return charlib::find(t, c, n); }          \
    inline const A* trimblanks##SFX(const A** pos, UW* n) { return charlib::trim(pos, n); }              \
    inline UW strlen##SFX(const A* t) { return charlib::len(t); }                                        \
    inline const A* chrrchr##SFX(const A* t, int64_t c, UW n) { return charlib::findlast(t, c, n); }
CHARLIB_SINGLES(CHARLIB_NAMED1)
#undef CHARLIB_NAMED1

// ---- the table by kinds ------------------------------------------------------------------------------
// Kinds: 0 and 7 (8-bit units), 8 (16-bit), 9 (32-bit), 10 (16-bit wide text).
// The kernel of row r for kinds a and b is slot 5 x index(a) + index(b),
// index 0 for kind 0 and kind - 6 for kinds 7 to 10.  Entries take their
// operands as untyped pointers, with the arguments of their row:
enum CharRow : int {
    CR_CHRICMP = 0,    // CkCmpN: first, second, n
    CR_STRNICMP = 1,   // CkCmpN: counted first, terminated second, n
    CR_CHRCHR = 2,     // CkFind: text, character, n
    CR_STRCPY = 3,     // CkCopy: destination, source
    CR_CHRCPY = 4,     // CkCopyN: destination, source, n
    CR_TRIMBLANKS = 5, // CkTrim: position, length (both in and out)
    CR_STRCMP = 6,     // CkCmp
    CR_STRICMP = 7,    // CkCmp
    CR_STRNCMP = 8,    // CkCmpN
    CR_STRLEN = 9,     // CkLen
    CR_CHRRCHR = 10,   // CkFind
    CR_STRNCPY = 11,   // CkCopyN
    CR_CHRCMP = 12,    // CkCmpN
};
using CharKernel = void (*)();
using CkCmpN = int (*)(const void*, const void*, UW);
using CkFind = const void* (*)(const void*, int64_t, UW);
using CkCopy = UW (*)(void*, const void*);
using CkCopyN = UW (*)(void*, const void*, UW);
using CkTrim = const void* (*)(const void**, UW*);
using CkCmp = int (*)(const void*, const void*);
using CkLen = UW (*)(const void*);

extern const CharKernel CharKindStringTable[13][25];

constexpr int charslot(int kind) { return kind == 0 ? 0 : kind - 6; }
// The entry of row for kinds a and b, as its row's type F.
template <class F>
inline F charkernel(int row, int a, int b) {
    return reinterpret_cast<F>(CharKindStringTable[row][5 * charslot(a) + charslot(b)]);
}

// ---- kernels outside the table ------------------------------------------------------------------------
// First and last position of c in a terminated text, or null (also for c = 0).
const char16_t* strchr16(const char16_t* s, int64_t c);
const char32_t* strchr32(const char32_t* s, int64_t c);
const char16_t* strrchr16(const char16_t* s, int64_t c);
const char32_t* strrchr32(const char32_t* s, int64_t c);
// Append a terminated source to a terminated destination (first operand's
// width first); the new length of the destination.  Narrowing checks as the
// copies do.
UW strcat16(char16_t* d, const char16_t* s);
UW strcat32_16(char32_t* d, const char16_t* s);
UW strcat16_32(char16_t* d, const char32_t* s);
// First occurrence of a terminated pattern in a terminated text, or null; an
// empty text gives null, an empty pattern in a non-empty text its start.
const char16_t* strstr16(const char16_t* text, const char16_t* pattern);
const char32_t* strstr32_16(const char32_t* text, const char16_t* pattern);
// Row 3 and row 4 chosen by the kinds.
UW strcpyany(void* d, int dkind, const void* s, int skind);
UW chrcpyany(void* d, int dkind, const void* s, int skind, UW n);
// All characters of an array (ravel order) against a terminated text of kind
// 7, 8, 9 or 10, by row 8 (pockstricmp: row 1): 0 only when equal in length
// and content; -1 without comparing when the array is not a simple
// character array.
int pockstrcmp(W* array, const void* text, int kind);
int pockstricmp(W* array, const void* text, int kind);
// The first min(n, 3) characters of a simple character array against a
// 16-bit text, case-insensitively (row 0).
int pockicmp3(W* array, const char16_t* text);
