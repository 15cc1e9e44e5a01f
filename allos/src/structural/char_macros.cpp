// The character-string table and the kernels outside it.
#include "structural/char_macros.h"

#include <algorithm>

namespace {

// Table entries: the named kernels with untyped operands.
template <class A, class B> struct Pair {
    static int chricmp(const void* a, const void* b, UW n) { return charlib::cmpn<true>(static_cast<const A*>(a), static_cast<const B*>(b), n); }
    static int strnicmp(const void* a, const void* b, UW n) { return charlib::cmpnz<true>(static_cast<const A*>(a), static_cast<const B*>(b), n); }
    static UW strcpy(void* d, const void* s) { return charlib::copyz(static_cast<A*>(d), static_cast<const B*>(s)); }
    static UW chrcpy(void* d, const void* s, UW n) { return charlib::copyn(static_cast<A*>(d), static_cast<const B*>(s), n); }
    static int strcmp(const void* a, const void* b) { return charlib::cmpz<false>(static_cast<const A*>(a), static_cast<const B*>(b)); }
    static int stricmp(const void* a, const void* b) { return charlib::cmpz<true>(static_cast<const A*>(a), static_cast<const B*>(b)); }
    static int strncmp(const void* a, const void* b, UW n) { return charlib::cmpnz<false>(static_cast<const A*>(a), static_cast<const B*>(b), n); }
    static UW strncpy(void* d, const void* s, UW n) { return charlib::copynz(static_cast<A*>(d), static_cast<const B*>(s), n); }
    static int chrcmp(const void* a, const void* b, UW n) { return charlib::cmpn<false>(static_cast<const A*>(a), static_cast<const B*>(b), n); }
    // The single-text rows take the first operand's width alone.
    static const void* chrchr(const void* t, int64_t c, UW n) { return charlib::find(static_cast<const A*>(t), c, n); }
    static const void* chrrchr(const void* t, int64_t c, UW n) { return charlib::findlast(static_cast<const A*>(t), c, n); }
    static const void* trimblanks(const void** p, UW* n) { return charlib::trim(reinterpret_cast<const A**>(p), n); }
    static UW strlen(const void* t) { return charlib::len(static_cast<const A*>(t)); }
};

using U8 = uint8_t;
using U16 = char16_t;
using U32 = char32_t;

template <class F>
inline CharKernel k(F f) { return reinterpret_cast<CharKernel>(f); }

// The unit types of the five kind slots: 0, 7, 8, 9, 10.
#define SLOT_ROW(OP, A) k(Pair<A, U8>::OP), k(Pair<A, U8>::OP), k(Pair<A, U16>::OP), k(Pair<A, U32>::OP), k(Pair<A, U16>::OP)
#define ROW(OP) {SLOT_ROW(OP, U8), SLOT_ROW(OP, U8), SLOT_ROW(OP, U16), SLOT_ROW(OP, U32), SLOT_ROW(OP, U16)}

}  // namespace

const CharKernel CharKindStringTable[13][25] = {
    ROW(chricmp), ROW(strnicmp), ROW(chrchr),  ROW(strcpy), ROW(chrcpy),  ROW(trimblanks), ROW(strcmp),
    ROW(stricmp), ROW(strncmp),  ROW(strlen),  ROW(chrrchr), ROW(strncpy), ROW(chrcmp),
};

namespace {

template <class A>
const A* firstz(const A* s, int64_t c) {
    return c == 0 ? nullptr : charlib::find(s, c, charlib::len(s));
}
template <class A>
const A* lastz(const A* s, int64_t c) {
    return c == 0 ? nullptr : charlib::findlast(s, c, charlib::len(s));
}
template <class A, class B>
UW cat(A* d, const B* s) {
    UW n = charlib::len(d);
    return n + charlib::copyz(d + n, s);
}
template <class A, class B>
const A* search(const A* text, const B* pattern) {
    for (const A* t = text; *t; t++) {
        UW i = 0;
        while (pattern[i] && charlib::uv(t[i]) == charlib::uv(pattern[i])) i++;
        if (!pattern[i]) return t;
    }
    return nullptr;
}

bool chararray(W* a) { return pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR); }

}  // namespace

const char16_t* strchr16(const char16_t* s, int64_t c) { return firstz(s, c); }
const char32_t* strchr32(const char32_t* s, int64_t c) { return firstz(s, c); }
const char16_t* strrchr16(const char16_t* s, int64_t c) { return lastz(s, c); }
const char32_t* strrchr32(const char32_t* s, int64_t c) { return lastz(s, c); }
UW strcat16(char16_t* d, const char16_t* s) { return cat(d, s); }
UW strcat32_16(char32_t* d, const char16_t* s) { return cat(d, s); }
UW strcat16_32(char16_t* d, const char32_t* s) { return cat(d, s); }
const char16_t* strstr16(const char16_t* text, const char16_t* pattern) { return search(text, pattern); }
const char32_t* strstr32_16(const char32_t* text, const char16_t* pattern) { return search(text, pattern); }

UW strcpyany(void* d, int dkind, const void* s, int skind) {
    return charkernel<CkCopy>(CR_STRCPY, dkind, skind)(d, s);
}
UW chrcpyany(void* d, int dkind, const void* s, int skind, UW n) {
    return charkernel<CkCopyN>(CR_CHRCPY, dkind, skind)(d, s, n);
}

int pockstrcmp(W* array, const void* text, int kind) {
    if (!chararray(array)) return -1;
    return charkernel<CkCmpN>(CR_STRNCMP, int(ptype(array)), kind)(pdata(array), text, pocketcount(array));
}
int pockstricmp(W* array, const void* text, int kind) {
    if (!chararray(array)) return -1;
    return charkernel<CkCmpN>(CR_STRNICMP, int(ptype(array)), kind)(pdata(array), text, pocketcount(array));
}
int pockicmp3(W* array, const char16_t* text) {
    UW n = std::min<UW>(pocketcount(array), 3);
    return charkernel<CkCmpN>(CR_CHRICMP, int(ptype(array)), 10)(pdata(array), text, n);
}
