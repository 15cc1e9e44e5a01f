// UTF-8 and UTF-16 conversions and character width changes.
#include "format/utf.h"

#include <emmintrin.h>

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"

const int32_t utf8tab[UTF8ROWS][5] = {
    {0x80, 0x00, 0, 0x7F, 0},
    {0xE0, 0xC0, 6, 0x7FF, 0x80},
    {0xF0, 0xE0, 12, 0xFFFF, 0x800},
    {0xF8, 0xF0, 18, 0x1FFFFF, 0x10000},
    {0xFC, 0xF8, 24, 0x3FFFFFF, 0x200000},
    {0xFE, 0xFC, 30, 0x7FFFFFFF, 0x4000000},
    {0, 0, 0, 0, 0},
};

constexpr uint32_t REPLACEMENT = 0xFFFD;
constexpr UW UTF8COUNTCAP = 0x10000000;

static bool iscont(uint8_t b) { return (b & 0xC0) == 0x80; }

// ---- UTF-8 ------------------------------------------------------------------------

int utf8_getn(int32_t* cp, const uint8_t* p, UW avail) {
    if (avail == 0) return -1;
    uint32_t v = p[0];
    int row = 0;
    while ((p[0] & utf8tab[row][0]) != utf8tab[row][1]) {
        UW next = UW(row) + 1;
        if (next >= avail || !iscont(p[next])) return -1;
        v = (v << 6) + (p[next] & 0x3F);
        if (utf8tab[++row][0] == 0) return -1;
    }
    v &= uint32_t(utf8tab[row][3]);
    if (v < uint32_t(utf8tab[row][4]) && v != 0) return -1;   // overlong; 0xC0 0x80 is U+0000
    *cp = int32_t(v);
    return row + 1;
}

int utf8_get(int32_t* cp, const uint8_t* p) { return utf8_getn(cp, p, ~UW(0)); }

int utf8_put(uint32_t cp, uint8_t* buf) {
    int row = 0;
    while (utf8tab[row][0] && uint32_t(utf8tab[row][3]) < cp) row++;
    if (!utf8tab[row][0]) return -1;
    int shift = utf8tab[row][2];
    buf[0] = uint8_t(utf8tab[row][1] | (cp >> shift));
    int n = 1;
    for (int s = shift - 6; s >= 0; s -= 6) buf[n++] = uint8_t(0x80 | ((cp >> s) & 0x3F));
    return n;
}

int utf8_put0(uint32_t cp, uint8_t* buf) {
    if (cp != 0) return utf8_put(cp, buf);
    buf[0] = 0xC0;
    buf[1] = 0x80;
    return 2;
}

template <class U>
static W toutf8_units(const U* src, UW count, uint8_t* dst, UW cap, int flags) {
    if (!dst) cap = UTF8COUNTCAP;
    UW total = 0;
    uint8_t buf[6];
    for (UW i = 0; i < count; i++) {
        uint32_t c = src[i];
        int n;
        if ((flags & UTF8_RAW) && c >= UTF8_RAWBASE + 0x80 && c <= UTF8_RAWBASE + 0xFF) buf[0] = uint8_t(c), n = 1;
        else n = flags & UTF8_NUL ? utf8_put0(c, buf) : utf8_put(c, buf);
        if (n < 0 || total + UW(n) > cap) return -1;
        if (dst) std::memcpy(dst + total, buf, UW(n));
        total += UW(n);
    }
    return W(total);
}

W toutf8(const void* src, int width, UW count, uint8_t* dst, UW cap, int flags) {
    switch (width) {
    case 1: return toutf8_units(static_cast<const uint8_t*>(src), count, dst, cap, flags);
    case 2: return toutf8_units(static_cast<const uint16_t*>(src), count, dst, cap, flags);
    case 4: return toutf8_units(static_cast<const uint32_t*>(src), count, dst, cap, flags);
    default: return -1;
    }
}

// Unit width in bytes of a character type; 0 for any other type.
static int charwidth(uint32_t type) {
    switch (type) {
    case ET_CHAR8: case ET_WCHAR8: return 1;
    case ET_WCHAR16: return 2;
    case ET_WCHAR32: return 4;
    default: return 0;
    }
}

W arraytoutf8(W* array, uint8_t* dst, UW cap) {
    return toutf8(pdata(array), charwidth(ptype(array)), pocketcount(array), dst, cap, 0);
}

// Decode the sequence at p (avail bytes): its code point in *cp and the bytes
// it takes, always at least one.  Malformed: U+FFFD for a lead byte, nothing
// (*cp = -1) for a stray continuation byte.
static int decodeone(int32_t* cp, const uint8_t* p, UW avail) {
    int n = utf8_getn(cp, p, avail);
    if (n > 0) return n;
    *cp = iscont(p[0]) ? -1 : int32_t(REPLACEMENT);
    return 1;
}

// Decode len bytes with decode, which takes at least one byte a step.
template <int (*decode)(int32_t*, const uint8_t*, UW)>
static W decodeall(const uint8_t* bytes, UW len, void* dst, int width, UW cap) {
    UW made = 0;
    for (UW i = 0; i < len;) {
        int32_t c;
        i += UW(decode(&c, bytes + i, len - i));
        if (c < 0) continue;
        if (dst) {
            if (made >= cap) return -1;
            switch (width) {
            case 1: static_cast<uint8_t*>(dst)[made] = uint8_t(c); break;
            case 2: static_cast<uint16_t*>(dst)[made] = uint16_t(c); break;
            default: static_cast<uint32_t*>(dst)[made] = uint32_t(c); break;
            }
        }
        made++;
    }
    return W(made);
}

W fromutf8(const uint8_t* bytes, UW len, void* dst, int width, UW cap) {
    return decodeall<decodeone>(bytes, len, dst, width, cap);
}

UW utf8_count(const uint8_t* text) {
    UW n = 0;
    for (const uint8_t* p = text; *p; n++) {
        int32_t c;
        int k = utf8_get(&c, p);
        if (k < 0) break;
        p += k;
    }
    return n;
}

bool utf8_isascii(const uint8_t* s, UW n) {
    UW i = 0;
    // 64 bytes a step: their top bits together
    for (; n - i >= 64; i += 64) {
        const __m128i* v = reinterpret_cast<const __m128i*>(s + i);
        __m128i a = _mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
        __m128i b = _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
        if (_mm_movemask_epi8(_mm_or_si128(a, b))) return false;
    }
    for (; i < n; i++)
        if (s[i] >= 0x80) return false;
    return true;
}

UW utf8_leadcount(const uint8_t* start, const uint8_t* end) {
    UW n = 0;
    const uint8_t* p = start;
    // 16 bytes a step: those that are not continuation bytes
    const __m128i top = _mm_set1_epi8(char(0xC0)), cont = _mm_set1_epi8(char(0x80));
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), top);
        n += 16 - UW(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cont)))));
    }
    for (; p < end; p++)
        if (!iscont(*p)) n++;
    return n;
}

// The vector of a 0-ended text decoded by decode; DOMAIN ERROR where it fails.
template <int (*decode)(int32_t*, const uint8_t*, UW)>
static W* vectorof(const uint8_t* text, UW len) {
    // validate and count first, so that a malformed text allocates nothing
    UW n = 0, i = 0;
    for (; i < len && text[i]; n++) {
        int32_t c;
        int k = decode(&c, text + i, len - i);
        if (k < 0) aplerror(ERR_DOMAIN, 0, 0, "utf", __LINE__);
        i += UW(k);
    }
    W* v = getarray(ET_WCHAR32, 1, n);
    uint32_t* d = static_cast<uint32_t*>(pdata(v));
    for (UW j = 0, at = 0; j < n; j++) {
        int32_t c = 0;
        at += UW(decode(&c, text + at, len - at));
        d[j] = uint32_t(c);
    }
    return v;
}

W* utf8_vector(const uint8_t* text, UW len) { return vectorof<utf8_getn>(text, len); }

// ---- file names ---------------------------------------------------------------------

int utf8_namegetn(int32_t* cp, const uint8_t* p, UW avail) {
    int n = utf8_getn(cp, p, avail);
    // 0xC0 0x80, surrogates and the longer forms beyond U+10FFFF are no text
    if (n > 0 && *cp <= 0x10FFFF && (*cp < 0xD800 || *cp > 0xDFFF) && (*cp != 0 || n == 1)) return n;
    *cp = int32_t(UTF8_RAWBASE + p[0]);
    return 1;
}

W* utf8_namevector(const uint8_t* text, UW len) { return vectorof<utf8_namegetn>(text, len); }

W fromutf8name(const uint8_t* bytes, UW len, void* dst, int width, UW cap) {
    return decodeall<utf8_namegetn>(bytes, len, dst, width, cap);
}

// ---- UTF-16 -----------------------------------------------------------------------

UW widecount(W* array) {
    switch (ptype(array)) {
    case ET_CHAR8: case ET_WCHAR8: case ET_WCHAR16: return pocketcount(array);
    case ET_WCHAR32: return 2 * pocketcount(array);
    default: return 0;
    }
}

int utf16_put(uint32_t c, char16_t* d) {
    if (c < 0x10000) return d[0] = char16_t(c), 1;
    if (c > 0x10FFFF) return 0;
    d[0] = char16_t(0xD800 | (c - 0x10000) >> 10);
    d[1] = char16_t(0xDC00 | (c & 0x3FF));
    return 2;
}

int utf16_show(uint32_t c, char16_t* d) {
    int n = utf16_put(c, d);
    if (!n) d[0] = u'\uFFFD', n = 1;
    return n;
}

char32_t utf16_typed(char16_t* high, uint32_t unit) {
    char16_t h = *high;
    *high = 0;
    if (unit >= 0xD800 && unit < 0xDC00) {
        *high = char16_t(unit);
        return 0;
    }
    if (unit >= 0xDC00 && unit < 0xE000 && h) return 0x10000 + ((char32_t(h) - 0xD800) << 10) + (unit - 0xDC00);
    return char32_t(unit);
}

size_t utf16_text(char16_t* dst, size_t cap, const char32_t* s, size_t n) {
    size_t w = 0;
    for (size_t i = 0; i < n; i++) {
        char16_t u[2];
        int k = utf16_put(s[i], u);
        if (!k || w + size_t(k) >= cap) return SIZE_MAX;
        for (int j = 0; j < k; j++) dst[w++] = u[j];
    }
    if (w >= cap) return SIZE_MAX;
    dst[w] = 0;
    return w;
}

UW towide(char16_t* dst, UW cap, const void* src, UW count, uint32_t type, int pairs) {
    switch (type) {
    case ET_CHAR8:
    case ET_WCHAR8: {
        UW n = count < cap ? count : cap;
        const uint8_t* s = static_cast<const uint8_t*>(src);
        for (UW i = 0; i < n; i++) dst[i] = s[i];
        return n;
    }
    case ET_WCHAR16: {
        UW n = count < cap ? count : cap;
        std::memcpy(dst, src, n * 2);
        return n;
    }
    case ET_WCHAR32: {
        const uint32_t* s = static_cast<const uint32_t*>(src);
        UW w = 0;
        for (UW i = 0; i < count; i++) {
            char16_t u[2];
            int n = utf16_put(s[i], u);
            if (!n || (n == 2 && !pairs)) aplerror(ERR_DOMAIN, 0, 0, "utf", __LINE__);
            if (w + UW(n) > cap) break;
            for (int k = 0; k < n; k++) dst[w++] = u[k];
        }
        return w;
    }
    default: aplerror(ERR_DOMAIN, 0, 0, "utf", __LINE__);
    }
}

UW arraytowide(char16_t* dst, UW cap, W* array, int pairs) {
    return towide(dst, cap, pdata(array), pocketcount(array), ptype(array), pairs);
}

static bool ishigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
static bool islow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

uint32_t joinpair(const char16_t* s, UW i, UW n, UW* used) {
    uint32_t u = s[i];
    if (ishigh(u) && i + 1 < n && islow(s[i + 1])) {
        *used = 2;
        return (((u & 0x3FF) << 10) | (uint32_t(s[i + 1]) & 0x3FF)) + 0x10000;
    }
    *used = 1;
    return u;
}

// Store p into slot, releasing what the slot held; a register slot's data
// pointer and cursor are cleared with it.
static void slotstore(W* slot, W* p) {
    W old = *slot;
    W i = slot - rootarea;
    if (i >= 3 && i <= 33 && i % 3 == 0) slot[1] = slot[2] = 0;
    *slot = A(p);
    if (isref(old)) _relpref(&old);
}

W* fromwide(const char16_t* text, W* holder, UW start, UW count, int flags) {
    W* v = getarray(ET_WCHAR32, 1, count);
    const char16_t* s = holder && isref(*holder) ? static_cast<const char16_t*>(pdata(P(*holder))) + start
                                                 : text + start;
    uint32_t* d = static_cast<uint32_t*>(pdata(v));
    UW n = 0;
    for (UW i = 0; i < count;) {
        UW used;
        d[n++] = joinpair(s, i, count, &used);
        i += used;
    }
    truncarray(v, n);
    if (flags & 2) kindword(v) |= KW_KEEPTYPE;
    return v;
}

UW wtochar32(char32_t* dst, UW cap, const char16_t* text) {
    UW n = 0, i = 0;
    while (n < cap && text[i]) {
        UW used;
        // the terminator is never a low surrogate, so the join stops before it
        dst[n++] = joinpair(text, i, text[i + 1] ? i + 2 : i + 1, &used);
        i += used;
    }
    if (n < cap) dst[n] = 0;
    return n;
}

// Lines of a text: the number of CR LF separators plus one.
static UW countlines(const char16_t* t, UW len) {
    UW n = 1;
    for (UW i = 0; i + 1 < len; i++)
        if (t[i] == 13 && t[i + 1] == 10) n++, i++;
    return n;
}

// End of the line that starts at i (the position of its CR LF, or len).
static UW lineend(const char16_t* t, UW len, UW i) {
    while (i < len && !(t[i] == 13 && i + 1 < len && t[i + 1] == 10)) i++;
    return i;
}

void splitlines16(const char16_t* text, W* slot, UW len, int form, int flags) {
    if (form == 1 || form == 3) {
        W* v = fromwide(text, nullptr, 0, len, flags);
        if (form == 3 && pocketcount(v) == 1) {
            // a one-character text is a scalar: drop the shape word
            uint32_t c = *static_cast<uint32_t*>(pdata(v));
            kindword(v) = (kindword(v) & ~0xF0u);
            *static_cast<uint32_t*>(pdata(v)) = c;
            trimarray(v);
        }
        slotstore(slot, v);
        return;
    }
    UW nlines = countlines(text, len);
    ProtectedLocal keep;
    protpush(&keep);
    if (form == 2) {
        UW width = 0;
        for (UW i = 0, k = 0; k < nlines; k++) {
            UW e = lineend(text, len, i);
            UW n = 0;
            for (UW j = i; j < e;) {
                UW used;
                joinpair(text, j, e, &used);
                j += used;
                n++;
            }
            if (n > width) width = n;
            i = e + 2;
        }
        keep.pocket = A(getmatrix(ET_WCHAR32, nlines, width));
        uint32_t* d = static_cast<uint32_t*>(pdata(P(keep.pocket)));
        for (UW i = 0, k = 0; k < nlines; k++) {
            UW e = lineend(text, len, i), n = 0;
            for (UW j = i; j < e; n++) {
                UW used;
                d[k * width + n] = joinpair(text, j, e, &used);
                j += used;
            }
            for (; n < width; n++) d[k * width + n] = ' ';
            i = e + 2;
        }
        if (flags & 2) kindword(P(keep.pocket)) |= KW_KEEPTYPE;
    } else {
        keep.pocket = A(getarray(ET_NESTED, 1, nlines));
        for (UW i = 0, k = 0; k < nlines; k++) {
            UW e = lineend(text, len, i);
            W* line = fromwide(text, nullptr, i, e - i, flags);
            static_cast<W*>(pdata(P(keep.pocket)))[k] = A(line);
            i = e + 2;
        }
    }
    W* r = P(keep.pocket);
    keep.pocket = 0;
    protdrop(&keep);
    slotstore(slot, r);
}

// ---- character arrays ----------------------------------------------------------------

uint32_t charat(W* array, UW index) {
    if (!array || !isarray(array) || index >= pocketcount(array)) return 0;
    const void* d = pdata(array);
    switch (ptype(array)) {
    case ET_CHAR8: case ET_WCHAR8: return static_cast<const uint8_t*>(d)[index];
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[index];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[index];
    default: return 0;
    }
}

template <class S>
static uint32_t maxunit(const void* src, UW n) {
    const S* s = static_cast<const S*>(src);
    uint32_t m = 0;
    for (UW i = 0; i < n; i++)
        if (s[i] > m) m = s[i];
    return m;
}

static uint32_t maxchar(const void* src, int width, UW n) {
    switch (width) {
    case 1: return maxunit<uint8_t>(src, n);
    case 2: return maxunit<uint16_t>(src, n);
    default: return maxunit<uint32_t>(src, n);
    }
}

template <class S, class D>
static void copyunits(void* dst, const void* src, UW n) {
    const S* s = static_cast<const S*>(src);
    D* d = static_cast<D*>(dst);
    for (UW i = 0; i < n; i++) d[i] = D(s[i]);
}

template <class S>
static void copyto(void* dst, int dwidth, const void* src, UW n) {
    switch (dwidth) {
    case 1: copyunits<S, uint8_t>(dst, src, n); break;
    case 2: copyunits<S, uint16_t>(dst, src, n); break;
    default: copyunits<S, uint32_t>(dst, src, n); break;
    }
}

static void copychars(void* dst, int dwidth, const void* src, int swidth, UW n) {
    switch (swidth) {
    case 1: copyto<uint8_t>(dst, dwidth, src, n); break;
    case 2: copyto<uint16_t>(dst, dwidth, src, n); break;
    default: copyto<uint32_t>(dst, dwidth, src, n); break;
    }
}

void tochartype(W* slot, uint32_t type, int flag) {
    if (!isref(*slot)) return;
    W* p = P(*slot);
    int sw = pkind(p) == PK_SIMPLE ? charwidth(ptype(p)) : 0;
    int dw = charwidth(type);
    if (!sw || !dw) return;
    if (ptype(p) == type) {
        if (!(flag & 1)) return;
        if (!(kindword(p) & KW_KEEPTYPE)) pocketunshare(slot);
        kindword(P(*slot)) |= KW_KEEPTYPE;
        return;
    }
    UW n = pocketcount(p);
    if (dw < sw && maxchar(pdata(p), sw, n) >> (8 * dw)) aplerror(ERR_DOMAIN, 0, 0, "utf", __LINE__);
    uint32_t rank = prank(p);
    W* q = getarray(type, rank, n);
    p = P(*slot);   // the allocation may have moved it
    std::memcpy(pshape(q), pshape(p), rank * sizeof(W));
    copychars(pdata(q), dw, pdata(p), sw, n);
    if (flag & 1) kindword(q) |= KW_KEEPTYPE;
    slotstore(slot, q);
}

void tochartype_deep(W* slot, uint32_t type, int flag) {
    if (!isref(*slot)) return;
    W* p = P(*slot);
    if (pkind(p) == PK_SIMPLE) {
        tochartype(slot, type, flag);
        return;
    }
    if (pkind(p) != PK_NESTED) return;
    UW n = pocketcount(p), m = n ? n : 1;   // the prototype of an empty array too
    uint32_t rank = prank(p);
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    keep[1].pocket = A(getarray(ET_NESTED, rank, n));
    p = P(*slot);
    std::memcpy(pshape(P(keep[1].pocket)), pshape(p), rank * sizeof(W));
    for (UW i = 0; i < m; i++) {
        W item = static_cast<W*>(pdata(P(*slot)))[i];
        if (!isref(item)) continue;
        pcount(P(item))++;
        keep[0].pocket = item;
        tochartype(&keep[0].pocket, type, 1);
        static_cast<W*>(pdata(P(keep[1].pocket)))[i] = keep[0].pocket;
        keep[0].pocket = 0;
    }
    if (!(flag & 1)) {
        W* items = static_cast<W*>(pdata(P(keep[1].pocket)));
        for (UW i = 0; i < m; i++)
            if (isref(items[i])) kindword(P(items[i])) &= ~KW_KEEPTYPE;
    }
    W* r = P(keep[1].pocket);
    keep[1].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    slotstore(slot, r);
}
