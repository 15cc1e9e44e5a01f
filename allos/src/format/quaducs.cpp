// ⎕UCS: characters to code points and back, in place when the argument is
// not shared; with a left argument, to and from UTF-8, UTF-16 or UTF-32 units.
#include "format/quaducs.h"

#include <cstdlib>
#include <cstring>

#include "exec/apply.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"

namespace {

constexpr int CODE_UCS = 209;
constexpr int32_t MSG_BADUTF8 = 68;   // "Invalid UTF-8 sequence"

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "quaducs", line); }

W& right() { return reg(REG_RIGHT).pocket; }

// The right argument becomes the result with its element type relabelled
// (same element width, data untouched).
void relabel(uint32_t t) {
    pocketunshare(&right());
    W* p = P(right());
    kindword(p) = (kindword(p) & ~(0xF00u | KW_NARROWEST)) | t << 8;
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = right();
    reg(REG_RIGHT) = RegisterSlot{};
}

template <class T>
bool allbelow(W* p, int64_t lo, int64_t hi) {
    const T* d = static_cast<const T*>(pdata(p));
    bool ok = true;
    for (UW i = 0, n = pocketcount(p); i < n; i++) ok &= d[i] >= lo && d[i] <= hi;
    return ok;
}

// Numbers to characters of the same width.
void num2char() {
    W* p = P(right());
    uint32_t t = ptype(p);
    if (!(typeinfo[t].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, __LINE__);
    if (t == ET_BOOL) retype(&right(), ET_INT8);
    else if (t != ET_INT8 && t != ET_INT16 && t != ET_INT32) retype(&right(), ET_INT32);
    p = P(right());
    switch (ptype(p)) {
    case ET_INT8:
        if (!allbelow<int8_t>(p, 0, 127)) fail(ERR_DOMAIN, 0, __LINE__);
        return relabel(ET_WCHAR8);
    case ET_INT16:
        if (!allbelow<int16_t>(p, 0, 32767)) fail(ERR_DOMAIN, 0, __LINE__);
        return relabel(ET_WCHAR16);
    default:
        if (!allbelow<int32_t>(p, 0, 0x10FFFF)) fail(ERR_DOMAIN, 0, __LINE__);
        return relabel(ET_WCHAR32);
    }
}

// Characters to numbers: a width whose values all read as positive integers
// is relabelled, any other is widened first.
void char2num() {
    W* p = P(right());
    switch (ptype(p)) {
    case ET_WCHAR8:
    case ET_CHAR8:
        if (allbelow<uint8_t>(p, 0, 127)) return relabel(ET_INT8);
        retype(&right(), ET_WCHAR16);
        return relabel(ET_INT16);
    case ET_WCHAR16:
        if (allbelow<uint16_t>(p, 0, 32767)) return relabel(ET_INT16);
        retype(&right(), ET_WCHAR32);
        return relabel(ET_INT32);
    default: return relabel(ET_INT32);
    }
}

// The vector of type t and room for n elements in the result register.
template <class T>
T* resultvec(uint32_t t, UW n) {
    slotrelease(&reg(REG_RESULT).pocket);
    W* z = getarray(t, 1, n);
    reg(REG_RESULT).pocket = A(z);
    return static_cast<T*>(pdata(z));
}
// The result vector keeps its first n elements.
void finish(UW n) { truncarray(P(reg(REG_RESULT).pocket), n); }

// Element i of the numeric right argument as a whole number.
int64_t wholeat(W* p, UW i) {
    double v = pock_realat(p, i, -1);
    if (v != double(int64_t(v)) || v < -2147483648.0 || v > 2147483647.0) fail(ERR_DOMAIN, 0, __LINE__);
    return int64_t(v);
}

void utf16dec() {
    UW n = pocketcount(P(right()));
    uint32_t* d = resultvec<uint32_t>(ET_WCHAR32, n);
    W* p = P(right());
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        int64_t u = wholeat(p, i);
        if (u < 0) fail(ERR_DOMAIN, 0, __LINE__);
        if (u >= 0xD800 && u < 0xDC00) {
            int64_t l = i + 1 < n ? wholeat(p, ++i) : -1;
            if (l < 0xDC00 || l >= 0xE000) fail(ERR_DOMAIN, 0, __LINE__);
            u = 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00);
        }
        d[k++] = uint32_t(u);
    }
    finish(k);
}

// Characters to code units: put(c, out) writes a character's units and
// gives their count, -1 when it has none.
template <class T, int MAXUNITS>
void encodeunits(uint32_t t, int (*put)(uint32_t, T*)) {
    UW n = pocketcount(P(right()));
    T* d = resultvec<T>(t, MAXUNITS * n);
    W* p = P(right());
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        int len = put(charat(p, i), d + k);
        if (len < 0) fail(ERR_DOMAIN, 0, __LINE__);
        k += UW(len);
    }
    finish(k);
}

int put16(uint32_t c, int32_t* d) {
    char16_t u[2];
    int n = utf16_put(c, u);
    for (int k = 0; k < n; k++) d[k] = u[k];
    return n ? n : -1;
}
int put8(uint32_t c, int16_t* d) {
    uint8_t b[8];
    int len = utf8_put(c, b);
    for (int j = 0; j < len; j++) d[j] = b[j];
    return len;
}
void utf16enc() { encodeunits<int32_t, 2>(ET_INT32, put16); }
void utf8enc() { encodeunits<int16_t, 6>(ET_INT16, put8); }

// The bytes of a numeric argument, checked to be 0 to 255, decoded.  The
// bytes are copied out so that the decoder sees them contiguous.
void utf8dec() {
    UW n = pocketcount(P(right()));
    uint32_t* d = resultvec<uint32_t>(ET_WCHAR32, n);
    W* p = P(right());
    uint8_t* b = static_cast<uint8_t*>(std::malloc(n + 1));
    if (!b) APLERR(ERR_WSFULL);
    int32_t msg = -1;
    for (UW i = 0; i < n && msg < 0; i++) {
        double v = pock_realat(p, i, -1);
        if (v < 0 || v > 255 || v != double(int(v))) msg = 0;
        else b[i] = uint8_t(v);
    }
    UW k = 0;
    for (UW i = 0; i < n && msg < 0;) {
        int32_t c;
        int len = utf8_getn(&c, b + i, n - i);
        if (len <= 0) {
            msg = MSG_BADUTF8;
            break;
        }
        d[k++] = uint32_t(c);
        i += UW(len);
    }
    std::free(b);
    if (msg >= 0) fail(ERR_DOMAIN, msg, __LINE__);
    finish(k);
}

// The handlers by 2 × encoding + (1 for characters), and the encodings' names.
void (*const ucs_handlers[6])() = {num2char, char2num, utf16dec, utf16enc, utf8dec, utf8enc};
const char32_t* const ucs_names[] = {U"UTF-32", U"UTF-16", U"UTF-8", nullptr};

int encoding() {
    W l = reg(REG_LEFT).pocket;
    if (!l) return 0;
    W* a = P(l);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_CHAR)) fail(ERR_DOMAIN, 0, __LINE__);
    UW n = pocketcount(a);
    for (int e = 0; ucs_names[e]; e++) {
        UW i = 0;
        while (i < n && ucs_names[e][i] && charat(a, i) == uint32_t(ucs_names[e][i])) i++;
        if (i == n && !ucs_names[e][i]) return e;
    }
    fail(ERR_DOMAIN, 0, __LINE__);
}

// A scalar right argument as a one-element vector: the forms with a left
// argument give vectors.
void ravelright() {
    W* r = P(right());
    uint32_t t = ptype(r);
    W* v = getarray(t, 1, 1);
    r = P(right());
    std::memcpy(pdata(v), pdata(r), typeinfo[t].bytes ? typeinfo[t].bytes : 1);
    slotrelease(&right());
    right() = A(v);
}

void quaducs() {
    W* r = isref(right()) ? P(right()) : nullptr;
    if (!r || pkind(r) != PK_SIMPLE) fail(ERR_DOMAIN, 0, __LINE__);
    int e = encoding();
    if (reg(REG_LEFT).pocket && prank(r) > 1) fail(ERR_RANK, 0, __LINE__);
    if (reg(REG_LEFT).pocket && prank(r) == 0) ravelright();
    r = P(right());
    ucs_handlers[2 * e + ((typeinfo[ptype(r)].flags & TF_CHAR) ? 1 : 0)]();
    slotrelease(&reg(REG_LEFT).pocket);
}

}  // namespace

void quaducs_init() { sethandler(CODE_UCS, quaducs, quaducs); }
