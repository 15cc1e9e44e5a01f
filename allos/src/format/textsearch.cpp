// Text search on the PCRE library (8-bit interface, UTF-8 mode).
#include "format/textsearch.h"

#include <emmintrin.h>
#include <pcre.h>

#include <cstdlib>
#include <cstring>


bool lineanchor;

namespace {

// The search context: the mode word, then the compiled pattern (8-byte
// aligned, as the library lays it out).  A pattern that stands for a fixed
// text (a literal, or a regular expression without special characters), and
// when caseless one of ASCII and caseless symbols, is also kept as characters
// after the compiled one, its length in the word after the mode word (0:
// none; the top bit for a caseless one, its letters kept in lower case), and
// is then matched in the 32-bit text directly: the same matches without a
// UTF-8 copy of the text.  A regular expression whose matches all begin
// with a fixed text keeps that text the same way (bit 30 set), and the
// library tries it only where that text stands.
enum : uint32_t { MODE_PLAIN = 1, MODE_WORD = 2 };
constexpr size_t LITERAL_LEN_AT = 4;
constexpr size_t PATTERN_AT = 8;
constexpr uint32_t LIT_CASELESS = 0x80000000u, LIT_PREFIX = 0x40000000u, LIT_LENGTH = 0x3FFFFFFFu;

char16_t compilemsg[256];

size_t charbytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
// Characters in a UTF-8 text up to byte offset: lead bytes counted.
size_t leadlen(uint8_t b) { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

// The literal form of a pattern: a backslash before every character that is
// not an ASCII letter or digit (a backslash before those would start an
// escape), and the NUL written as an escape.
char32_t* quoted(const char32_t* p, size_t n, size_t* out) {
    char32_t* q = static_cast<char32_t*>(std::malloc((4 * n + 1) * sizeof(char32_t)));
    if (!q) return nullptr;
    size_t k = 0;
    for (size_t i = 0; i < n; i++) {
        char32_t c = p[i];
        bool alnum = (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        if (c == 0) {
            q[k++] = U'\\', q[k++] = U'x', q[k++] = U'0', q[k++] = U'0';
            continue;
        }
        if (!alnum) q[k++] = U'\\';
        q[k++] = c;
    }
    *out = k;
    return q;
}

}  // namespace

bool isnamechar(char32_t c) {
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    if (c >= 0x24B6 && c <= 0x24CF) return true;   // the circled capitals
    static const char32_t others[] = U"⎕_∆⍙¯ÀÄÅÆÉÑÖØÜßàáâäåæçèéêëíîïñóôöøùúûü";
    for (const char32_t* o = others; *o; o++)
        if (*o == c) return true;
    return false;
}

namespace {

// n characters in UTF-8 at d (room for their bytes): the bytes
// written, or SIZE_MAX for a character the copy refuses.
size_t encode(const char32_t* text, size_t n, uint8_t* d) {
    uint8_t* const start = d;
    size_t i = 0;
    const __m128i high = _mm_set1_epi32(~0x7F);
    while (i < n) {
        // Runs of ASCII sixteen at a time, then four at a time.
        for (; i + 16 <= n; i += 16, d += 16) {
            const __m128i* t = reinterpret_cast<const __m128i*>(text + i);
            const __m128i a = _mm_loadu_si128(t), b = _mm_loadu_si128(t + 1), c = _mm_loadu_si128(t + 2),
                          e = _mm_loadu_si128(t + 3);
            const __m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e)), high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                             _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, e)));
        }
        for (; i + 4 <= n && (text[i] | text[i + 1] | text[i + 2] | text[i + 3]) < 0x80; i += 4, d += 4)
            d[0] = uint8_t(text[i]), d[1] = uint8_t(text[i + 1]), d[2] = uint8_t(text[i + 2]), d[3] = uint8_t(text[i + 3]);
        if (i == n) break;
        const char32_t c = text[i++];
        if (c < 0x80) {
            *d++ = uint8_t(c);
        } else if (c < 0x800) {
            *d++ = uint8_t(0xC0 | c >> 6), *d++ = uint8_t(0x80 | (c & 0x3F));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            *d++ = uint8_t(0xE0 | c >> 12), *d++ = uint8_t(0x80 | ((c >> 6) & 0x3F)), *d++ = uint8_t(0x80 | (c & 0x3F));
        } else if (c >= 0x10000 && c <= 0x10FFFF) {
            *d++ = uint8_t(0xF0 | c >> 18), *d++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
            *d++ = uint8_t(0x80 | ((c >> 6) & 0x3F)), *d++ = uint8_t(0x80 | (c & 0x3F));
        } else {
            // Surrogates and values past U+10FFFF are not characters the
            // library may be handed unchecked.
            return SIZE_MAX;
        }
    }
    return size_t(d - start);
}

// The searched text's UTF-8 copy, kept from one search to the next: a new
// block of many megabytes for every search costs more than the search.
char* kept;
size_t keptcap;

// The UTF-8 copy into a new block, or into the kept one.
char* utf8copy(const char32_t* text, size_t n, size_t* bytes, int* err, bool keep) {
    size_t total = 0;
    for (size_t i = 0; i < n; i++) total += charbytes(text[i]);
    if (total > 2147483647u) {
        *err = TS_INTERNAL;
        return nullptr;
    }
    char* out;
    if (keep && total < keptcap) {
        out = kept;
    } else {
        out = static_cast<char*>(std::malloc(total + 1));
        if (!out) {
            *err = TS_NOMEMORY;
            return nullptr;
        }
        if (keep) std::free(kept), kept = out, keptcap = total + 1;
    }
    const size_t at = encode(text, n, reinterpret_cast<uint8_t*>(out));
    if (at == SIZE_MAX) {
        if (!keep) std::free(out);
        *err = TS_UTF8;
        return nullptr;
    }
    out[at] = 0;
    *bytes = at;
    return out;
}

// The lanes of four characters that the UTF-8 copy refuses (a surrogate or
// a value past U+10FFFF) set.
__m128i invalidlanes(__m128i v) {
    const __m128i flip = _mm_set1_epi32(INT32_MIN), top = _mm_set1_epi32(int32_t(0x10FFFFu ^ 0x80000000u));
    // Unsigned above U+10FFFF, as a signed comparison of flipped values.
    const __m128i above = _mm_cmpgt_epi32(_mm_xor_si128(v, flip), top);
    return _mm_or_si128(above, _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(~0x7FF)), _mm_set1_epi32(0xD800)));
}
bool invalidchar(char32_t c) { return c > 0x10FFFF || (c & ~0x7FFu) == 0xD800; }

// Whether the match of len characters at m stands as a whole word in the
// whole text.
bool wholeword(const char32_t* m, size_t len, const char32_t* whole, size_t wholelen) {
    if (m > whole && isnamechar(m[-1])) return false;
    if (m + len < whole + wholelen && isnamechar(m[len])) return false;
    for (size_t i = 0; i < len; i++)
        if (!isnamechar(m[i])) return false;
    return true;
}

// Where the literal's characters follow a compiled pattern of size bytes.
size_t literalat(size_t size) { return PATTERN_AT + ((size + 3) & ~size_t(3)); }

// Texts whose UTF-8 form could pass the library's 2147483647-byte limit take
// the library's path, which refuses them.
constexpr size_t MAXDIRECT = 2147483647u / 4;

// Whether n characters hold one that the UTF-8 copy refuses.
bool anyinvalid(const char32_t* t, size_t n) {
    __m128i bad = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        bad = _mm_or_si128(bad, invalidlanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i))));
    bool any = _mm_movemask_epi8(bad) != 0;
    for (; i < n; i++) any |= invalidchar(t[i]);
    return any;
}

bool asciiletter(char32_t c) { return (c | 0x20) >= U'a' && (c | 0x20) <= U'z'; }

// The characters other than its two cases that the library's caseless
// matching takes for an ASCII letter (lower case given): the Kelvin sign
// for k, the long s for s; else 0.
char32_t othercase(char32_t lower) { return lower == U'k' ? 0x212A : lower == U's' ? 0x17F : 0; }

// Whether text character t is pattern character p, caseless (p's letters in
// lower case): an ASCII letter in either case or its other form, any other
// character itself.
bool caselesseq(char32_t t, char32_t p) {
    if (!asciiletter(p)) return t == p;
    return (t | 0x20) == p || (t != 0 && t == othercase(p));
}

// A character that the library's caseless matching takes only as itself or,
// for an ASCII letter, its cases and othercase: ASCII, and the arrows,
// mathematical operators and technical symbols that have no case.
bool caselessplain(char32_t c) { return c < 0x80 || (c >= 0x2190 && c <= 0x23FF); }

// Whether a regular expression stands for its own characters: none of the
// library's special characters (and no NUL, which ends the compiled text).
bool plainregex(const char32_t* p, size_t n) {
    for (size_t i = 0; i < n; i++)
        switch (p[i]) {
        case 0: case U'\\': case U'^': case U'$': case U'.': case U'[': case U'|':
        case U'(': case U')': case U'?': case U'*': case U'+': case U'{':
            return false;
        default: break;
        }
    return true;
}

// The fixed text that begins every match of a regular expression: its
// characters up to the first special one, less the last when a quantifier
// follows it.  None when a match may begin otherwise (an alternative), or
// when one search over the whole text is not the same as one attempt at
// each start (\G, \K, the backtracking verbs).
size_t regexprefix(const char32_t* p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i] == U'|' || (p[i] == U'(' && i + 1 < n && p[i + 1] == U'*') ||
            (p[i] == U'\\' && i + 1 < n && (p[i + 1] == U'G' || p[i + 1] == U'K')))
            return 0;
    size_t k = 0;
    while (k < n && plainregex(p + k, 1)) k++;
    if (k < n && k && (p[k] == U'?' || p[k] == U'*' || p[k] == U'+' || p[k] == U'{')) k--;
    return k;
}

// The lanes of four text characters that may start the literal: equal to
// its first character, caseless as caselesseq takes it.
struct FirstLanes {
    __m128i c, other, fold;
    bool letter;
    explicit FirstLanes(char32_t c0, bool caseless) {
        letter = caseless && asciiletter(c0);
        c = _mm_set1_epi32(int32_t(c0));
        other = _mm_set1_epi32(letter && othercase(c0) ? int32_t(othercase(c0)) : -1);
        fold = _mm_set1_epi32(letter ? 0x20 : 0);
    }
    unsigned mask(__m128i v) const {
        __m128i eq = _mm_cmpeq_epi32(_mm_or_si128(v, fold), c);
        if (letter) eq = _mm_or_si128(eq, _mm_cmpeq_epi32(v, other));
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(eq)));
    }
};

// The starts of a fixed text in the 32-bit text, block by block so that
// each block is checked and then scanned while in cache: at(i) for each
// start i in turn until it returns true.  False when the text holds a
// character the UTF-8 copy refuses (anywhere in it: the library's search
// would have no match then).
template <class At>
bool eachstart(const char* lit, uint32_t litlen, bool caseless, const char32_t* text, size_t n, At at) {
    constexpr size_t BLOCK = 4096;
    char32_t c0;
    std::memcpy(&c0, lit, sizeof c0);
    const FirstLanes lanes(c0, caseless);
    const size_t bytes = size_t(litlen) * sizeof(char32_t);
    auto same = [&](size_t i) {
        if (!caseless) return std::memcmp(text + i, lit, bytes) == 0;
        for (uint32_t k = 0; k < litlen; k++) {
            char32_t p;
            std::memcpy(&p, lit + k * sizeof p, sizeof p);
            if (!caselesseq(text[i + k], p)) return false;
        }
        return true;
    };
    // Starts at n - litlen + 1 and beyond are no starts: the literal would pass the end.
    const size_t starts = n >= litlen ? n - litlen + 1 : 0;
    for (size_t from = 0; from < n; from += BLOCK) {
        const size_t end = from + BLOCK < n ? from + BLOCK : n;
        // The block is checked as it is scanned: a start acted on before a
        // bad character further on changes nothing, the search then having
        // no match at all.
        __m128i bad = _mm_setzero_si128();
        bool stop = false;
        size_t i = from;
        for (; i + 4 <= end; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            bad = _mm_or_si128(bad, invalidlanes(v));
            unsigned m = lanes.mask(v);
            if (i + 4 > starts) m &= (1u << (starts > i ? starts - i : 0)) - 1;
            for (; m && !stop; m &= m - 1) {
                const size_t k = i + size_t(__builtin_ctz(m));
                stop = same(k) && at(k);
            }
            if (stop) {
                i += 4;
                break;
            }
        }
        bool invalid = _mm_movemask_epi8(bad) != 0;
        for (; !stop && i < end; i++) {
            invalid |= invalidchar(text[i]);
            stop = i < starts && same(i) && at(i);
        }
        if (invalid) return false;
        if (stop) return !anyinvalid(text + i, n - i);
    }
    return true;
}

// The search state shared by the direct searches: the match remembered, and
// whether the search ends there.
struct Direct {
    const char32_t* text;
    bool first, word;
    const char32_t* whole;
    size_t wholelen;
    const char32_t* found = nullptr;
    size_t foundlen = 0;
    bool accept(size_t i, size_t len) {
        if (word && !wholeword(text + i, len, whole, wholelen)) return false;
        found = text + i, foundlen = len;
        return first;
    }
    const char32_t* result(bool valid, size_t* length) const {
        if (!valid || !found) return nullptr;
        if (length) *length = foundlen;
        return found;
    }
};

// The literal search: its matches are the library's for the quoted
// literal: each start in turn, the next one after the start of the last.
const char32_t* literalsearch(const char* lit, uint32_t litlen, bool caseless, Direct d, size_t n, size_t* length) {
    bool valid = eachstart(lit, litlen, caseless, d.text, n, [&](size_t i) { return d.accept(i, litlen); });
    return d.result(valid, length);
}

// A regular expression whose every match begins with a fixed text: the
// library tries it, anchored, only where that text stands, on a UTF-8 window
// of the text from there (with the characters before that its lookbehinds
// and word boundaries see), made anew once a start passes its end and
// extended while the library reports that a match may go on past it.  The
// same matches as the library's over the whole copy, which tries every
// start.
const char32_t* prefixsearch(const pcre* re, const char* lit, uint32_t litlen, bool caseless, Direct d, size_t n,
                             size_t* length) {
    constexpr size_t WINDOW = 16;
    int lookbehind = 0;
    pcre_fullinfo(re, nullptr, PCRE_INFO_MAXLOOKBEHIND, &lookbehind);
    const size_t behind = lookbehind > 1 ? size_t(lookbehind) : 1;
    const char32_t* text = d.text;
    uint8_t* buf = nullptr;
    size_t cap = 0;
    size_t ws = 0, we = 0, wbytes = 0;   // the window's characters, its bytes
    size_t cc = 0, cb = 0;               // a character of the window and its byte offset
    bool refused = false, nomemory = false;
    // The window's end at e: its characters from we on appended.
    auto extend = [&](size_t e) {
        if ((e - ws) * 4 > cap) {
            size_t c = (e - ws) * 8;
            uint8_t* b = static_cast<uint8_t*>(std::realloc(buf, c));
            if (!b) return nomemory = true, false;
            buf = b, cap = c;
        }
        const size_t k = encode(text + we, e - we, buf + wbytes);
        if (k == SIZE_MAX) return refused = true, false;
        wbytes += k, we = e;
        return true;
    };
    const bool valid = eachstart(lit, litlen, caseless, text, n, [&](size_t i) {
        if (i >= we) {
            ws = i > behind ? i - behind : 0;
            we = ws, wbytes = 0, cc = ws, cb = 0;
            if (!extend(i + WINDOW < n ? i + WINDOW : n)) return true;
        }
        for (; cc < i; cc++) cb += charbytes(text[cc]);
        int ov[192];
        for (;;) {
            const int opts = PCRE_NO_UTF8_CHECK | PCRE_NOTEMPTY | PCRE_ANCHORED | (we < n ? PCRE_PARTIAL_HARD : 0);
            const int r = pcre_exec(re, nullptr, reinterpret_cast<const char*>(buf), int(wbytes), int(cb), opts, ov, 192);
            if (r == PCRE_ERROR_PARTIAL) {
                if (!extend(we + (we - ws) < n ? we + (we - ws) : n)) return true;
                continue;
            }
            if (r < 0) return false;
            size_t len = 0;
            for (int b = ov[0]; b < ov[1]; b += int(leadlen(buf[b]))) len++;
            return d.accept(i, len);
        }
    });
    std::free(buf);
    return d.result(valid && !refused && !nomemory, length);
}

}  // namespace

char* toutf8z(const char32_t* text, size_t n, size_t* bytes, int* err) { return utf8copy(text, n, bytes, err, false); }

int textsearch_compile(const char32_t* pattern, void* ctx, const void* end, size_t n, bool caseless, bool regex,
                       bool wholeword) {
    lineanchor = regex && n && pattern[0] == 0x2227;
    const char32_t* given = pattern;
    const size_t givenlen = n;
    char32_t* lit = nullptr;
    if (!regex) {
        lit = quoted(pattern, n, &n);
        if (!lit) return TS_NOMEMORY;
        pattern = lit;
    }
    int err = 0;
    size_t bytes;
    char* text = toutf8z(pattern, n, &bytes, &err);
    std::free(lit);
    if (!text) return err;
    int code;
    const char* msg = nullptr;
    int at;
    int options = PCRE_UTF8 | PCRE_NO_UTF8_CHECK | PCRE_UCP | (caseless ? PCRE_CASELESS : 0);
    pcre* re = pcre_compile2(text, options, &code, &msg, &at, nullptr);
    std::free(text);
    if (!re) {
        size_t k = 0;
        for (; msg && msg[k] && k < 255; k++) compilemsg[k] = char16_t(uint8_t(msg[k]));
        compilemsg[k] = 0;
        if (compilemsg[0] >= u'a' && compilemsg[0] <= u'z') compilemsg[0] = char16_t(compilemsg[0] - 32);
        return TS_PATTERN;
    }
    size_t size = 0;
    int r = pcre_fullinfo(re, nullptr, PCRE_INFO_SIZE, &size);
    size_t room = size_t(static_cast<const char*>(end) - static_cast<char*>(ctx));
    if (r != 0 || room < PATTERN_AT || room - PATTERN_AT < size) {
        pcre_free(re);
        return TS_INTERNAL;
    }
    uint32_t mode = wholeword ? MODE_WORD : MODE_PLAIN;
    std::memcpy(ctx, &mode, sizeof mode);
    std::memcpy(static_cast<char*>(ctx) + PATTERN_AT, re, size);
    pcre_free(re);
    // The literal's characters, where the storage has room for them (else
    // the compiled pattern serves alone).
    const size_t litat = literalat(size);
    uint32_t litlen = 0;
    size_t fixed = givenlen <= LIT_LENGTH && (!regex || plainregex(given, givenlen)) ? givenlen : 0;
    for (size_t i = 0; caseless && i < fixed; i++)
        if (!caselessplain(given[i])) fixed = 0;
    uint32_t prefix = 0;
    if (regex && !fixed) {
        // a prefix of one character starts too many attempts to pay
        fixed = givenlen <= LIT_LENGTH ? regexprefix(given, givenlen) : 0;
        for (size_t i = 0; caseless && i < fixed; i++)
            if (!caselessplain(given[i])) fixed = i;
        if (fixed < 2) fixed = 0;
        prefix = LIT_PREFIX;
    }
    if (fixed && litat <= room && (room - litat) / sizeof(char32_t) >= fixed) {
        litlen = uint32_t(fixed) | prefix | (caseless ? LIT_CASELESS : 0);
        for (size_t i = 0; i < fixed; i++) {
            const char32_t c = caseless && asciiletter(given[i]) ? given[i] | 0x20 : given[i];
            std::memcpy(static_cast<char*>(ctx) + litat + i * sizeof c, &c, sizeof c);
        }
    }
    std::memcpy(static_cast<char*>(ctx) + LITERAL_LEN_AT, &litlen, sizeof litlen);
    return 0;
}

const char32_t* textsearch(const void* ctx, const char32_t* text, size_t n, size_t* length, bool first,
                           const char32_t* whole, size_t wholelen) {
    if (!whole) whole = text, wholelen = n;
    uint32_t mode, litlen;
    std::memcpy(&mode, ctx, sizeof mode);
    std::memcpy(&litlen, static_cast<const char*>(ctx) + LITERAL_LEN_AT, sizeof litlen);
    const pcre* re = reinterpret_cast<const pcre*>(static_cast<const char*>(ctx) + PATTERN_AT);
    if (litlen && n <= MAXDIRECT) {
        size_t size = 0;
        pcre_fullinfo(re, nullptr, PCRE_INFO_SIZE, &size);
        const char* lit = static_cast<const char*>(ctx) + literalat(size);
        const Direct d{text, first, mode == MODE_WORD, whole, wholelen};
        const uint32_t len = litlen & LIT_LENGTH;
        if (litlen & LIT_PREFIX) return prefixsearch(re, lit, len, litlen & LIT_CASELESS, d, n, length);
        return literalsearch(lit, len, litlen & LIT_CASELESS, d, n, length);
    }
    int err;
    size_t bytes;
    char* u = utf8copy(text, n, &bytes, &err, true);
    if (!u) return nullptr;
    int ov[192];
    const char32_t* found = nullptr;
    size_t foundlen = 0;
    // Byte offsets become character positions by counting lead bytes,
    // carried forward from the last offset counted.
    size_t atbyte = 0, atchar = 0;
    auto charsto = [&](size_t b) {
        while (atbyte < b) atbyte += leadlen(uint8_t(u[atbyte])), atchar++;
        return atchar;
    };
    size_t from = 0;
    while (from <= bytes) {
        int r = pcre_exec(re, nullptr, u, int(bytes), int(from), PCRE_NO_UTF8_CHECK | PCRE_NOTEMPTY, ov, 192);
        if (r < 0) break;
        size_t s = charsto(size_t(ov[0]));
        size_t sb = size_t(ov[0]);
        size_t len = 0;
        for (size_t b = sb; b < size_t(ov[1]); b += leadlen(uint8_t(u[b]))) len++;
        if (mode != MODE_WORD || wholeword(text + s, len, whole, wholelen)) {
            found = text + s, foundlen = len;
            if (first) break;
        }
        from = sb + leadlen(uint8_t(u[sb]));
        if (from >= bytes) break;
    }
    if (found && length) *length = foundlen;
    return found;
}

const char16_t* textsearch_error(int code) {
    switch (code) {
    case TS_NOMEMORY: return u"Not enough memory to search";
    case TS_UTF8: return u"UTF-8 conversion error";
    case TS_INTERNAL: return u"Internal error";
    case TS_PATTERN: return compilemsg;
    case TS_NOPATH: return u"Initial path does not exist";
    default: return u"Unknown error";
    }
}
