// Text search on the PCRE library (8-bit interface, UTF-8 mode).
#include "format/textsearch.h"

#include <emmintrin.h>
#include <immintrin.h>
#include <tmmintrin.h>
#include <pcre.h>

#include <cstdlib>
#include <cstring>

#include "format/rxlib.h"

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
// library tries it only where that text stands.  Bit 8 of the mode word
// marks a regular expression that is searched over the whole text at once
// (see wholetextonly), not window by window.
enum : uint32_t { MODE_PLAIN = 1, MODE_WORD = 2, MODE_KIND = 3, MODE_WHOLETEXT = 0x100 };
constexpr size_t LITERAL_LEN_AT = 4;
constexpr size_t PATTERN_AT = 8;
constexpr uint32_t LIT_CASELESS = 0x80000000u, LIT_PREFIX = 0x40000000u, LIT_LENGTH = 0x3FFFFFFFu;

char16_t compilemsg[256];

size_t charbytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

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

// The shuffles that gather the UTF-8 bytes of four characters, each laid
// out in its 32-bit lane from the lane's low byte, into a row: indexed by
// the lanes of two bytes or more (bits 0-3) and of three (bits 4-7).
struct Gather {
    alignas(16) uint8_t shuffle[256][16];
    uint8_t length[256];
    constexpr Gather() : shuffle{}, length{} {
        for (int m = 0; m < 256; m++) {
            int k = 0;
            for (int lane = 0; lane < 4; lane++) {
                const int bytes = 1 + (m >> lane & 1) + (m >> (lane + 4) & 1);
                for (int b = 0; b < bytes; b++) shuffle[m][k++] = uint8_t(4 * lane + b);
            }
            length[m] = uint8_t(k);
            for (; k < 16; k++) shuffle[m][k] = 0x80;
        }
    }
};
constexpr Gather gather;

// Runs of ASCII sixteen characters at a time: the characters taken; d moves
// past their bytes.
inline size_t encodeascii(const char32_t* text, size_t n, uint8_t*& d) {
    const __m128i high = _mm_set1_epi32(~0x7F);
    size_t i = 0;
    for (; i + 16 <= n; i += 16, d += 16) {
        const __m128i* t = reinterpret_cast<const __m128i*>(text + i);
        const __m128i a = _mm_loadu_si128(t), b = _mm_loadu_si128(t + 1), c = _mm_loadu_si128(t + 2),
                      e = _mm_loadu_si128(t + 3);
        const __m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e)), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, e)));
    }
    return i;
}

// The register operations the UTF-8 maker below is built on, one record per
// register width: the characters of a step (lanes), the room a step's store
// needs, the lanes of a comparison as bits, and the store of a step's bytes
// (each character's one to three bytes made in its lane from the lane's low
// byte, those of two bytes or more marked in two, of three in three): the
// bytes written.  The lane arithmetic is the compiler's vector arithmetic,
// made for the width of the maker it is inlined into.
struct Lanes4 {
    using V = int32_t __attribute__((vector_size(16)));
    static constexpr size_t lanes = 4, room = 16;
    [[gnu::target("ssse3")]] static unsigned bits(const V& m) { return unsigned(_mm_movemask_ps(_mm_castsi128_ps(__m128i(m)))); }
    [[gnu::target("ssse3")]] static size_t put(const V& w, unsigned two, unsigned three, uint8_t* d) {
        const unsigned m = two | three << 4;
        const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(gather.shuffle[m]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(__m128i(w), order));
        return gather.length[m];
    }
};
// Each half gathered by its own row of the table and stored after the other
// half's bytes: the second half's 16 bytes are stored up to 12 bytes on.
struct Lanes8 {
    using V = int32_t __attribute__((vector_size(32)));
    static constexpr size_t lanes = 8, room = 28;
    [[gnu::target("avx2")]] static unsigned bits(const V& m) { return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(__m256i(m)))); }
    [[gnu::target("avx2")]] static size_t put(const V& w, unsigned two, unsigned three, uint8_t* d) {
        const unsigned lo = (two & 15) | (three & 15) << 4, hi = two >> 4 | (three >> 4) << 4;
        const __m256i order = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(gather.shuffle[lo]))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(gather.shuffle[hi])), 1);
        const __m256i g = _mm256_shuffle_epi8(__m256i(w), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(g));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + gather.length[lo]), _mm256_extracti128_si256(g, 1));
        return size_t(gather.length[lo]) + gather.length[hi];
    }
};

// Runs of ASCII, and characters R::lanes at a time while they all lie below
// the surrogates and a step's store has room at d (up to end).  The
// characters taken; out moves past their bytes.  (Inlined into the makers
// below, which give the width's instructions; the operations take registers
// by reference, so that a build that inlines nothing passes none between
// functions of different instruction sets.)
template <class R>
inline size_t encodelanes(const char32_t* text, size_t n, uint8_t*& out, const uint8_t* end) {
    using V = typename R::V;
    // (a local pointer: the bytes stored might otherwise be taken to change it)
    uint8_t* d = out;
    size_t i = 0;
    while (i + R::lanes <= n && size_t(end - d) >= R::room) {
        V c;
        std::memcpy(&c, text + i, sizeof c);
        // negative lanes are values past U+7FFFFFFF
        if (R::bits((c > 0xD7FF) | (c < 0))) break;
        const V wide2 = c > 0x7F, wide3 = c > 0x7FF;
        const unsigned two = R::bits(wide2);
        if (!two) {
            // ASCII: on in runs of sixteen where they stand
            const size_t k = encodeascii(text + i, n - i, d);
            if (k) {
                i += k;
                continue;
            }
        }
        const V last = (c & 0x3F) | 0x80, mid = ((c >> 6) & 0x3F) | 0x80;
        // two bytes: 110xxxxx 10xxxxxx; three: 1110xxxx 10xxxxxx 10xxxxxx
        const V w2 = (c >> 6) | 0xC0 | last << 8, w3 = (c >> 12) | 0xE0 | mid << 8 | last << 16;
        const V w = (c & ~wide2) | (w2 & wide2 & ~wide3) | (w3 & wide3);
        d += R::put(w, two, R::bits(wide3), d);
        i += R::lanes;
    }
    out = d;
    return i;
}
[[gnu::target("ssse3"), gnu::flatten]] size_t encode4(const char32_t* text, size_t n, uint8_t*& out, const uint8_t* end) {
    return encodelanes<Lanes4>(text, n, out, end);
}
[[gnu::target("avx2"), gnu::flatten]] size_t encode8(const char32_t* text, size_t n, uint8_t*& out, const uint8_t* end) {
    return encodelanes<Lanes8>(text, n, out, end);
}
// The widest step the processor allows (asked at start-up, perhaps before
// the run-time library asks it), and the widest the copy takes.
const int cpulanes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"))  ? 8
                     : __builtin_cpu_supports("ssse3")                       ? 4
                                                                             : 1;
int lanes = cpulanes;

// n characters in UTF-8 at d, whose room ends at end: the bytes written, or
// SIZE_MAX for a character the copy refuses.
size_t encode(const char32_t* text, size_t n, uint8_t* d, const uint8_t* end) {
    uint8_t* const start = d;
    size_t i = 0;
    while (i < n) {
        // each narrower step takes what the wider leaves at the end
        if (lanes >= 8) i += encode8(text + i, n - i, d, end);
        i += lanes >= 4 ? encode4(text + i, n - i, d, end) : encodeascii(text + i, n - i, d);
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

// A newly allocated UTF-8 copy of n characters (0-ended), as toutf8z.
char* utf8copy(const char32_t* text, size_t n, size_t* bytes, int* err) {
    size_t total = 0;
    for (size_t i = 0; i < n; i++) total += charbytes(text[i]);
    if (total > 2147483647u) {
        *err = TS_INTERNAL;
        return nullptr;
    }
    char* out = static_cast<char*>(std::malloc(total + 1));
    if (!out) {
        *err = TS_NOMEMORY;
        return nullptr;
    }
    const size_t at = encode(text, n, reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out) + total + 1);
    if (at == SIZE_MAX) {
        std::free(out);
        *err = TS_UTF8;
        return nullptr;
    }
    out[at] = 0;
    *bytes = at;
    return out;
}

// The bytes of the 16 at p that start a character: those that are not
// continuation bytes (0x80-0xBF, as signed bytes -128 to -65).
inline unsigned startbytes(const uint8_t* p) {
    return unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(-65))));
}

// The characters of UTF-8 bytes b up to e, by the processor's bit count:
// the spans between one match and the next are short.
[[gnu::target("popcnt")]] size_t charcountpop(const uint8_t* b, const uint8_t* e) {
    size_t n = 0;
    if (e - b < 16) {
        for (; b < e; b++) n += int8_t(*b) > -65;
        return n;
    }
    for (; e - b >= 16; b += 16) n += size_t(__builtin_popcount(startbytes(b)));
    // the last bytes: the 16 that end at e, those already counted shifted out
    if (b < e) n += size_t(__builtin_popcount(startbytes(e - 16) >> (16 - (e - b))));
    return n;
}
const bool haspopcnt = __builtin_cpu_supports("popcnt");

// The characters of UTF-8 bytes b up to e: the bytes that are not
// continuation bytes (0x80-0xBF, as signed bytes -128 to -65).
size_t charcount(const uint8_t* b, const uint8_t* e) {
    if (haspopcnt) return charcountpop(b, e);
    size_t n = 0;
    const __m128i cont = _mm_set1_epi8(-65);
    while (e - b >= 16) {
        // lanes count up to 255 blocks, then are summed
        __m128i sums = _mm_setzero_si128();
        for (int k = 0; k < 255 && e - b >= 16; k++, b += 16)
            sums = _mm_sub_epi8(sums, _mm_cmpgt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), cont));
        const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
        n += size_t(_mm_cvtsi128_si64(halves)) + size_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
    }
    for (; b < e; b++) n += int8_t(*b) > -65;
    return n;
}

// A window of the text in UTF-8, characters ws up to we, for the library to
// search: one that does not start the text keeps the characters before its
// first start that lookbehinds and assertions look at.  A cursor keeps one
// character's byte offset, so that offsets are turned into characters (and
// back) by counting from it.
struct Window {
    const char32_t* text;
    size_t n;
    uint8_t* buf = nullptr;
    size_t cap = 0;
    size_t ws = 0, we = 0, bytes = 0;
    size_t cc = 0, cb = 0;   // character cc starts at byte cb
    bool refused = false, nomemory = false;
    // Characters from we up to e appended.
    bool extend(size_t e) {
        if ((e - ws) * 4 > cap) {
            const size_t c = (e - ws) * 4 > 2 * cap ? (e - ws) * 4 : 2 * cap;
            uint8_t* b = static_cast<uint8_t*>(std::realloc(buf, c));
            if (!b) return nomemory = true, false;
            buf = b, cap = c;
        }
        const size_t k = encode(text + we, e - we, buf + bytes, buf + cap);
        if (k == SIZE_MAX) return refused = true, false;
        bytes += k, we = e;
        return true;
    }
    // The window anew: from `from` less `behind` characters up to `from + len`.
    bool open(size_t from, size_t behind, size_t len) {
        ws = from > behind ? from - behind : 0;
        we = ws, bytes = 0, cc = ws, cb = 0;
        return extend(len < n - from ? from + len : n);
    }
    // The byte offset of character i (at or after the cursor's).
    size_t byteof(size_t i) {
        for (; cc < i; cc++) cb += charbytes(text[cc]);
        return cb;
    }
    // The character at byte offset b (at or after the cursor's).
    size_t charof(size_t b) {
        cc += charcount(buf + cb, buf + b), cb = b;
        return cc;
    }
    // The characters of bytes b up to e.
    size_t chars(size_t b, size_t e) const { return charcount(buf + b, buf + e); }
    void release() { std::free(buf); }
};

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

// Whether a regular expression holds \G or a backtracking verb (or what
// looks like one): one search over the whole text is then not the same as
// searches over its parts, which start anew where a part begins.
bool wholetextonly(const char32_t* p, size_t n) {
    for (size_t i = 0; i + 1 < n; i++)
        if ((p[i] == U'(' && p[i + 1] == U'*') || (p[i] == U'\\' && p[i + 1] == U'G')) return true;
    return false;
}

// The fixed text that begins every match of a regular expression: its
// characters up to the first special one, less the last when a quantifier
// follows it.  None when a match may begin otherwise (an alternative), or
// when one search over the whole text is not the same as one attempt at
// each start (\G, \K, the backtracking verbs).
size_t regexprefix(const char32_t* p, size_t n) {
    if (wholetextonly(p, n)) return 0;
    for (size_t i = 0; i < n; i++)
        if (p[i] == U'|' || (p[i] == U'\\' && i + 1 < n && p[i + 1] == U'K')) return 0;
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

// A compiled pattern as the library runs it: in machine code where it can
// make that (the same matches), else by its interpreter.  The machine code
// is kept for the latest patterns by their compiled bytes, each with a copy
// of its own: a context lives in its caller's storage, which may move or go
// without notice.  (Searches run on the interpreter's one thread.)
struct Matcher {
    const pcre* re;
    const pcre_extra* extra;
    // The library's search of w's bytes from byte off on.  (A search that
    // backtracks deeper than the machine code's stack allows fails, and so
    // does one deeper than the interpreter may go on the machine stack.)
    int exec(const Window& w, size_t off, int options, int* ov, int ovn) const {
        pcre_extra bounded{};
        if (!extra) {
            bounded.flags = PCRE_EXTRA_MATCH_LIMIT_RECURSION;
            bounded.match_limit_recursion = rx_depthlimit();
        }
        return pcre_exec(re, extra ? extra : &bounded, reinterpret_cast<const char*>(w.buf), int(w.bytes), int(off),
                         options, ov, ovn);
    }
};
struct Jitted {
    pcre* re = nullptr;
    size_t size = 0;
    pcre_extra* extra = nullptr;
};
Jitted jitted[4];
unsigned jitnext;
bool usejit = true;
Matcher matcher(const pcre* re, size_t size) {
    static pcre_jit_stack* const stack = pcre_jit_stack_alloc(32 * 1024, 1024 * 1024);
    if (!usejit || !stack) return {re, nullptr};
    for (const Jitted& j : jitted)
        if (j.re && j.size == size && std::memcmp(j.re, re, size) == 0) return {j.re, j.extra};
    Jitted& j = jitted[jitnext++ % 4];
    if (j.re) pcre_free_study(j.extra), std::free(j.re), j = Jitted{};
    pcre* own = static_cast<pcre*>(std::malloc(size));
    if (!own) return {re, nullptr};
    std::memcpy(own, re, size);
    const char* err = nullptr;
    pcre_extra* extra = pcre_study(own, PCRE_STUDY_JIT_COMPILE | PCRE_STUDY_JIT_PARTIAL_HARD_COMPILE, &err);
    int jit = 0;
    if (!extra || pcre_fullinfo(own, extra, PCRE_INFO_JIT, &jit) != 0 || !jit) {
        pcre_free_study(extra);
        std::free(own);
        return {re, nullptr};
    }
    pcre_assign_jit_stack(extra, nullptr, stack);
    j = Jitted{own, size, extra};
    return {own, extra};
}

// The characters before a window's first start that the library may look
// at: its longest lookbehind, and one more for an assertion at the
// lookbehind's start (a word boundary, a line start); a window after the
// text's start then never holds the text's start.
size_t lookbehind(const pcre* re) {
    int k = 0;
    pcre_fullinfo(re, nullptr, PCRE_INFO_MAXLOOKBEHIND, &k);
    return size_t(k > 0 ? k : 0) + 1;
}

// The library's options for a search in window w: a match that reaches its
// end may go on past it.
int windowoptions(const Window& w) {
    return PCRE_NO_UTF8_CHECK | PCRE_NOTEMPTY | (w.we < w.n ? PCRE_PARTIAL_HARD : 0);
}

// The characters of a window of the search by windows: small enough to stay
// in the cache while the library reads what was just written.
constexpr size_t WINDOWCHARS = 1 << 14;

// The library's search from character `from` on, window by window (of
// chunk characters at first): the
// matches of the library over the whole copy (each start in turn, the next
// one character after the start of the last), without the copy.  A window
// in which no match starts and none reaches its end is passed; one whose
// end a possible match reaches is made anew from that match's start, twice
// as long.  False when the text holds a character the copy refuses, or no
// memory is left.
bool windowsearch(const Matcher& m, Direct& d, size_t n, size_t from, size_t chunk) {
    const size_t behind = lookbehind(m.re);
    Window w{d.text, n};
    int ov[192];
    bool ok = true;
    while (from < n) {
        if (from >= w.we && !w.open(from, behind, chunk)) break;
        const size_t off = w.byteof(from);
        const int r = m.exec(w, off, windowoptions(w), ov, 192);
        if (r == PCRE_ERROR_PARTIAL) {
            // No match starts before the partial one's earliest character.
            const size_t at = size_t(ov[0]) > off ? w.charof(size_t(ov[0])) : from;
            if (!w.open(at, behind, 2 * (w.we - w.ws))) break;
            from = at;
            continue;
        }
        if (r < 0) {
            ok = r == PCRE_ERROR_NOMATCH;
            if (!ok) break;
            from = w.we;
            continue;
        }
        const size_t at = w.charof(size_t(ov[0]));
        if (d.accept(at, w.chars(size_t(ov[0]), size_t(ov[1])))) {
            // the library's search refuses a text with a bad character anywhere
            ok = !anyinvalid(d.text + w.we, n - w.we);
            break;
        }
        from = at + 1;
    }
    ok = ok && !w.refused && !w.nomemory;
    w.release();
    return ok;
}

// A regular expression whose every match begins with a fixed text: the
// library tries it, anchored, only where that text stands, on a window of
// the text from there, made anew once a start passes its end and extended
// while the library reports that a match may go on past it.  The same
// matches as the library's over the whole copy, which tries every start.
const char32_t* prefixsearch(const Matcher& m, const char* lit, uint32_t litlen, bool caseless, Direct d, size_t n,
                             size_t* length) {
    constexpr size_t WINDOW = 16;
    const size_t behind = lookbehind(m.re);
    Window w{d.text, n};
    int ov[192];
    const bool valid = eachstart(lit, litlen, caseless, d.text, n, [&](size_t i) {
        if (i >= w.we && !w.open(i, behind, WINDOW)) return true;
        const size_t off = w.byteof(i);
        for (;;) {
            const int r = m.exec(w, off, windowoptions(w) | PCRE_ANCHORED, ov, 192);
            if (r == PCRE_ERROR_PARTIAL) {
                if (!w.extend(w.we + (w.we - w.ws) < n ? w.we + (w.we - w.ws) : n)) return true;
                continue;
            }
            if (r < 0) return false;
            return d.accept(i, w.chars(size_t(ov[0]), size_t(ov[1])));
        }
    });
    const bool ok = valid && !w.refused && !w.nomemory;
    w.release();
    return d.result(ok, length);
}

}  // namespace

char* toutf8z(const char32_t* text, size_t n, size_t* bytes, int* err) { return utf8copy(text, n, bytes, err); }

bool textsearch_machinecode(bool on) {
    const bool was = usejit;
    usejit = on;
    return was;
}

int toutf8_lanes(int most) {
    const int was = lanes;
    lanes = most < cpulanes ? most : cpulanes;
    return was;
}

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
    const uint32_t mode = (wholeword ? MODE_WORD : MODE_PLAIN) | (regex && wholetextonly(given, givenlen) ? uint32_t(MODE_WHOLETEXT) : 0u);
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
    size_t size = 0;
    pcre_fullinfo(re, nullptr, PCRE_INFO_SIZE, &size);
    Direct d{text, first, (mode & MODE_KIND) == MODE_WORD, whole, wholelen};
    const bool direct = litlen && n <= MAXDIRECT;
    const char* lit = static_cast<const char*>(ctx) + literalat(size);
    const uint32_t len = litlen & LIT_LENGTH;
    if (direct && !(litlen & LIT_PREFIX)) return literalsearch(lit, len, litlen & LIT_CASELESS, d, n, length);
    const Matcher m = matcher(re, size);
    // A fixed start is looked for in the 32-bit text when the library has
    // only its interpreter (in machine code it searches faster itself).
    if (direct && !m.extra) return prefixsearch(m, lit, len, litlen & LIT_CASELESS, d, n, length);
    // A text of more characters than the library takes bytes is refused.
    const bool ok = n <= 2147483647u && windowsearch(m, d, n, 0, mode & MODE_WHOLETEXT ? n : size_t(WINDOWCHARS));
    return d.result(ok, length);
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
