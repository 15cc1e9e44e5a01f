// Text files: encodings, line endings, the reader and writer, ⎕NGET, ⎕NPUT.
#include "format/textfile.h"

#include <emmintrin.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "files/qnfiles.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/pockutil.h"
#include "operators/variant.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "state/aplerror.h"
#include "state/stack.h"

int32_t usercodepage[256];

namespace {

enum : int { CODE_NGET = 221, CODE_NPUT = 222 };

enum : uint32_t {
    ERR_FILE_ACCESS = 19,
    ERR_FILE_FULL = 21,
    ERR_FILE_NAME = 22,
    ERR_FILE_SYSTEM = 26,
    ERR_FILE_TIES = 30,
    ERR_FILE_NOSPACE = 34,
    ERR_TRANSLATION = 92,
};

enum : int32_t {
    MSG_BADVARIANT = 25,     // "Invalid use of variant: bad option value"
    MSG_CREATE = 457,        // "%ls: Unable to create file"
    MSG_STATUS = 462,        // "%ls: Unable to read file status"
    MSG_READ = 466,          // "%ls: read error"
    MSG_WRITE = 471,         // "%ls: Unable to write to file"
    MSG_LENGTH = 474,        // "Invalid length"
    MSG_NAMELONG = 486,      // "Name too long"
    MSG_RIGHTARG = 499,      // "Right argument should be file name and optional flags"
    MSG_LEFTARG = 500,       // "Left argument should be content, optional encoding and optional line ending"
    MSG_FILENAME = 501,      // "Invalid file name"
    MSG_ENCTYPE = 502,       // "Invalid file encoding type"
    MSG_DECODE = 503,        // "Unable to decode the file"
    MSG_ENCODE = 504,        // "Unable to encode the file"
    MSG_TEXTARRAY = 505,     // "Invalid text array"
    MSG_LINEEND = 506,       // "Invalid line ending"
    MSG_NEL = 507,           // "NEL line ending (133) not supported by the selected file encoding"
    MSG_OPEN = 529,          // "%ls: Unable to open file"
    MSG_TABLE = 530,         // "Invalid file encoding definition"
    MSG_TABLEPOINT = 531,    // "... (contains an invalid Unicode codepoint)"
    MSG_TABLEDUP = 532,      // "... (contains duplicate Unicode codepoints)"
    MSG_BOTHFLAGS = 534,     // "Overwrite and append options are both set"
};

// Longest file name shown in a message, in UTF-16 units.
constexpr UW SHOWMAX = 519;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "textfile", line); }

bool simplechar(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }
bool simplenum(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC); }

// ---- coders -------------------------------------------------------------------------------------
uint32_t le16(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8; }
uint32_t be16(const uint8_t* p) { return p[1] | uint32_t(p[0]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
uint32_t be32(const uint8_t* p) { return be16(p + 2) | be16(p) << 16; }

[[gnu::always_inline]] inline int dec_utf8(const uint8_t* p, uint32_t* cp) {
    if (*p < 0x80) return *cp = *p, 1;
    // two and three bytes in their shortest forms here, the rest as utf8_get reads them
    auto cont = [p](int i) { return (p[i] & 0xC0) == 0x80; };
    if (*p >= 0xC2 && *p < 0xE0 && cont(1)) return *cp = uint32_t(*p & 0x1F) << 6 | (p[1] & 0x3F), 2;
    if ((*p & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        uint32_t c = uint32_t(*p & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (c >= 0x800) return *cp = c, 3;
    }
    int32_t v;
    int n = utf8_get(&v, p);
    if (n > 0) *cp = uint32_t(v);
    return n;
}
int enc_utf8(uint32_t cp, uint8_t* b) {
    if (cp < 0x80) return b[0] = uint8_t(cp), 1;
    return utf8_put(cp, b);
}

// A high surrogate joins only a low one that follows it; unpaired, a unit
// stands for itself, so no unit is lost.
template <uint32_t (*rd)(const uint8_t*)>
int dec_utf16(const uint8_t* p, uint32_t* cp) {
    uint32_t u = rd(p);
    if (u >= 0xD800 && u < 0xDC00) {
        uint32_t l = rd(p + 2);
        if (l >= 0xDC00 && l < 0xE000) return *cp = 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00), 4;
    }
    return *cp = u, 2;
}
template <bool big>
void put16(uint32_t u, uint8_t* b) {
    b[big] = uint8_t(u);
    b[!big] = uint8_t(u >> 8);
}
template <bool big>
int enc_utf16(uint32_t cp, uint8_t* b) {
    char16_t u[2];
    int n = utf16_put(cp, u);
    for (int k = 0; k < n; k++) put16<big>(u[k], b + 2 * k);
    return n ? 2 * n : -1;
}
template <uint32_t (*rd)(const uint8_t*)>
int dec_utf32(const uint8_t* p, uint32_t* cp) {
    return *cp = rd(p), 4;
}
template <bool big>
int enc_utf32(uint32_t cp, uint8_t* b) {
    put16<big>(big ? cp >> 16 : cp & 0xFFFF, b);
    put16<big>(big ? cp & 0xFFFF : cp >> 16, b + 2);
    return 4;
}

int dec_ascii(const uint8_t* p, uint32_t* cp) { return *p < 0x80 ? (*cp = *p, 1) : 0; }
int enc_ascii(uint32_t cp, uint8_t* b) { return cp < 0x80 ? (b[0] = uint8_t(cp), 1) : -1; }

// Bytes 80-9F of Windows-1252; 0 where the byte has no character.
constexpr char16_t w1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
int dec_w1252(const uint8_t* p, uint32_t* cp) {
    if (*p < 0x80 || *p >= 0xA0) return *cp = *p, 1;
    return w1252[*p - 0x80] ? (*cp = w1252[*p - 0x80], 1) : 0;
}
int enc_w1252(uint32_t cp, uint8_t* b) {
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return b[0] = uint8_t(cp), 1;
    for (int i = 0; i < 32; i++)
        if (cp && w1252[i] == cp) return b[0] = uint8_t(0x80 + i), 1;
    return -1;
}

int dec_user(const uint8_t* p, uint32_t* cp) {
    int32_t v = usercodepage[*p];
    return v < 0 ? 0 : (*cp = uint32_t(v), 1);
}
int enc_user(uint32_t cp, uint8_t* b) {
    for (int i = 0; i < 256; i++)
        if (usercodepage[i] == int32_t(cp)) return b[0] = uint8_t(i), 1;
    return -1;
}

constexpr uint8_t MARK8[] = {0xEF, 0xBB, 0xBF}, MARK32LE[] = {0xFF, 0xFE, 0, 0}, MARK32BE[] = {0, 0, 0xFE, 0xFF},
                  MARK16LE[] = {0xFF, 0xFE}, MARK16BE[] = {0xFE, 0xFF};

// ---- names ----------------------------------------------------------------------------------------
const OptionRow encnames[] = {
    optrow(TE_IMPLIED, U"Implied"),
    optrow(TE_UTF8, U"UTF-8"),
    optrow(TE_UTF8 | TE_MARK, U"UTF-8-BOM"),
    optrow(TE_UTF8, U"UTF-8-NOBOM"),
    optrow(TE_UTF16LE | TE_MARK, U"UTF-16LE"),
    optrow(TE_UTF16LE | TE_MARK, U"UTF-16LE-BOM"),
    optrow(TE_UTF16LE, U"UTF-16LE-NOBOM"),
    optrow(TE_UTF16BE | TE_MARK, U"UTF-16BE"),
    optrow(TE_UTF16BE | TE_MARK, U"UTF-16BE-BOM"),
    optrow(TE_UTF16BE, U"UTF-16BE-NOBOM"),
    optrow(TE_UTF16LE | TE_MARK, U"UTF-16"),
    optrow(TE_UTF16LE | TE_MARK, U"UTF-16-BOM"),
    optrow(TE_UTF16LE, U"UTF-16-NOBOM"),
    optrow(TE_UTF8 | TE_MARK, U"UTF8-BOM"),
    optrow(TE_UTF16LE | TE_MARK, U"UTF16LE-BOM"),
    optrow(TE_UTF16BE | TE_MARK, U"UTF16BE-BOM"),
    optrow(TE_UTF32LE | TE_MARK, U"UTF-32LE"),
    optrow(TE_UTF32LE | TE_MARK, U"UTF-32LE-BOM"),
    optrow(TE_UTF32LE, U"UTF-32LE-NOBOM"),
    optrow(TE_UTF32BE | TE_MARK, U"UTF-32BE"),
    optrow(TE_UTF32BE | TE_MARK, U"UTF-32BE-BOM"),
    optrow(TE_UTF32BE, U"UTF-32BE-NOBOM"),
    optrow(TE_UTF32LE | TE_MARK, U"UTF-32"),
    optrow(TE_UTF32LE | TE_MARK, U"UTF-32-BOM"),
    optrow(TE_UTF32LE, U"UTF-32-NOBOM"),
    optrow(TE_ASCII, U"ASCII"),
    optrow(TE_WIN1252, U"Windows-1252"),
    optrow(TE_WIN1252, U"ANSI"),
    optrow(TE_UTF8, U"UTF8"),
    optrow(TE_UTF16LE | TE_MARK, U"UTF16LE"),
    optrow(TE_UTF16BE | TE_MARK, U"UTF16BE"),
    OPTEND,
};

// The names results give, by base code (1-7) without and with the mark.
const char32_t* const plainnames[8] = {nullptr, U"ASCII", U"Windows-1252", U"UTF-8-NOBOM", U"UTF-16LE-NOBOM",
                                       U"UTF-16BE-NOBOM", U"UTF-32LE-NOBOM", U"UTF-32BE-NOBOM"};
const char32_t* const marknames[8] = {nullptr, nullptr, nullptr, U"UTF-8-BOM", U"UTF-16LE-BOM",
                                      U"UTF-16BE-BOM", U"UTF-32LE-BOM", U"UTF-32BE-BOM"};

// ---- guessing ---------------------------------------------------------------------------------------
enum : uint8_t { BF_W1252 = 2, BF_UTF8 = 4 };

constexpr bool control(unsigned b) { return b <= 6 || (b >= 0x0E && b <= 0x1A) || (b >= 0x1C && b <= 0x1F) || b == 0x7F; }
constexpr bool textchar(uint32_t c) {
    return (c >= 7 && c <= 0x0D) || c == 0x1B || (c >= 0x20 && c <= 0x7E) || c == 0x85 || (c >= 0xA0 && c <= 0xFF);
}
struct ByteFlags {
    uint8_t f[256];
    constexpr ByteFlags() : f() {
        for (unsigned b = 0; b < 256; b++) {
            bool undef = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            f[b] = uint8_t((control(b) || undef ? 0 : BF_W1252) |
                           (control(b) || b == 0xC0 || b == 0xC1 || b >= 0xF5 ? 0 : BF_UTF8));
        }
    }
};
constexpr ByteFlags byteflags;

// Masks of the bytes of v that end a run: those that are not ASCII text
// (bytes 7-13, 27 and 32-126); those not ASCII or a line ending's (10-13).
int notasciitext(__m128i v) {
    __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(7));
    __m128i ok = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(6)), t), _mm_cmpeq_epi8(v, _mm_set1_epi8(27)));
    __m128i bad = _mm_or_si128(_mm_andnot_si128(ok, _mm_cmplt_epi8(v, _mm_set1_epi8(32))),
                               _mm_cmpeq_epi8(v, _mm_set1_epi8(127)));
    return _mm_movemask_epi8(_mm_or_si128(bad, v));
}
int notplain(__m128i v) {
    __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(10));
    return _mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(3)), t)));
}
// How many of the n bytes at p lie before the first that stop marks, sixteen
// at a time; the last n mod 16 are left to the caller.
template <int (*stop)(__m128i)>
UW runof(const uint8_t* p, UW n) {
    UW i = 0;
    for (; i + 16 <= n; i += 16)
        if (int m = stop(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))))
            return i + UW(__builtin_ctz(unsigned(m)));
    return i;
}

// What a check of UTF-8 learns for the decoding: the characters, and the OR
// of their code points but for those of the line and paragraph separators,
// which become LF; whole once the check has passed the whole text.
struct TextTally {
    UW n = 0;
    uint32_t all = 0;
    bool whole = false;
};

// Every sequence of [p, e) is shortest-form UTF-8 of a text character.
bool validutf8(const uint8_t* p, const uint8_t* e, TextTally* tally) {
    UW count = 0;
    uint32_t all = 0;
    while (p < e) {
        UW k = runof<notasciitext>(p, UW(e - p));
        p += k;
        count += k;
        if (p == e) break;
        uint8_t b = *p;
        uint32_t c;
        int n;
        if (b >= 0xC2 && b < 0xE0 && e - p >= 2 && (p[1] & 0xC0) == 0x80) {
            // two bytes, the commonest: text from A0 on, and NEL
            c = uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F), n = 2;
            if (c < 0xA0 && c != 0x85) return false;
        } else {
            n = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
            if (!n || e - p < n) return false;
            c = n == 1 ? b : b & (0x7F >> n);
            for (int i = 1; i < n; i++) {
                if ((p[i] & 0xC0) != 0x80) return false;
                c = c << 6 | (p[i] & 0x3F);
            }
            static constexpr uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) || (c < 256 && !textchar(c))) return false;
        }
        p += n;
        count++;
        if (c != 8232 && c != 8233) all |= c;
    }
    tally->n = count, tally->all = all;
    return true;
}

// Where the last complete sequence of [p, e) ends.
const uint8_t* wholeutf8(const uint8_t* p, const uint8_t* e) {
    const uint8_t* s = e;
    for (int k = 0; k < 4 && s > p; k++) {
        uint8_t b = *--s;
        if ((b & 0xC0) == 0x80) continue;
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        return e - s >= n ? e : s;
    }
    return e;
}

// Whether the units of a UTF-16 or UTF-32 reading are text; *breaks counts
// line ends and spaces, of which there must be one.
bool unitstext(const uint8_t* p, UW n, int (*dec)(const uint8_t*, uint32_t*), UW* breaks) {
    *breaks = 0;
    for (UW i = 0; i < n;) {
        uint32_t c;
        int k = dec(p + i, &c);
        if (i + UW(k) > n) k = int(n - i), c = 0;   // a pair cut by the end: its half alone
        if (c > 0x10FFFF || (c < 256 && !textchar(c))) return false;
        *breaks += c == 10 || c == 13 || c == 32 || c == 133;
        i += UW(k);
    }
    return *breaks > 0;
}

// The guess, tallying the characters of UTF-8 as it checks them.
int32_t guessencoding(const uint8_t* b, UW n, UW total, TextTally* tally) {
    // ASCII text, or text characters in UTF-8 (the bytes of a character the
    // sample cuts need only be bytes UTF-8 may hold), in one pass
    const uint8_t* e = n < total ? wholeutf8(b, b + n) : b + n;
    uint8_t all = BF_UTF8;
    for (const uint8_t* t = e; t < b + n; t++) all &= byteflags.f[*t];
    if (all && validutf8(b, e, tally)) {
        tally->whole = e == b + n;
        return TE_UTF8;
    }
    all = BF_W1252;
    for (UW i = 0; i < n; i++) all &= byteflags.f[b[i]];
    if (all) return TE_WIN1252;
    UW le = 0, be = 0, k;
    bool le16ok = total % 2 == 0 && unitstext(b, n, dec_utf16<le16>, &le);
    bool be16ok = total % 2 == 0 && unitstext(b, n, dec_utf16<be16>, &be);
    if (le16ok && be16ok) return be > le ? TE_UTF16BE : TE_UTF16LE;
    if (le16ok) return TE_UTF16LE;
    if (be16ok) return TE_UTF16BE;
    if (total % 4 == 0 && unitstext(b, n, dec_utf32<le32>, &k)) return TE_UTF32LE;
    if (total % 4 == 0 && unitstext(b, n, dec_utf32<be32>, &k)) return TE_UTF32BE;
    return TE_UTF8;
}

// ---- the file's name and descriptor -------------------------------------------------------------------
// An open descriptor and a native buffer, closed and freed if an error
// leaves the routine that holds them.
struct FileHold {
    ErrorCleanup clean;
    int fd;
    uint8_t* buf;
};
void releasehold(void* d) {
    FileHold* h = static_cast<FileHold*>(d);
    if (h->fd >= 0) close(h->fd);
    std::free(h->buf);
    h->fd = -1;
    h->buf = nullptr;
}

// The name as UTF-8 for the system, and as UTF-16 for messages.
void utf8path(const char32_t* name, char* out, UW cap) {
    W n = toutf8(name, 4, std::char_traits<char32_t>::length(name), reinterpret_cast<uint8_t*>(out), cap - 1, UTF8_RAW);
    if (n < 0) fail(ERR_DOMAIN, MSG_FILENAME, __LINE__);
    out[n] = 0;
}
void showname(const char32_t* name, char16_t* out) {
    UW k = towide(out, SHOWMAX, name, std::char_traits<char32_t>::length(name), ET_WCHAR32, 1);
    out[k] = 0;
}

// The error of a failed open, status or read by its errno value.
uint32_t fileerr(int e, bool reading) {
    switch (e) {
    case 2: case 6: case 17: case 18: case 19: case 20: case 21: case 22: case 25: case 38:
        return reading ? ERR_FILE_ACCESS : ERR_FILE_NAME;
    case 5: case 36: return ERR_FILE_SYSTEM;
    case 12: case 23: case 24: case 31: case 39: return ERR_FILE_TIES;
    case 27: case 28: return ERR_FILE_FULL;
    default: return ERR_FILE_ACCESS;
    }
}
[[noreturn]] void filefail(uint32_t en, int32_t msg, int e, const char32_t* name, int line) {
    char16_t shown[SHOWMAX + 1];
    showname(name, shown);
    aplerror(en, msg, oserrno(e), "textfile", line, static_cast<const char16_t*>(shown));
}

// ---- decoding -----------------------------------------------------------------------------------------
struct Decoding {
    const EncodingRow* row;
    int32_t le;       // the first line ending met
    bool split;
    const TextTally* tally;   // of the whole text, when its check made one
};

// The pass of decodetext that counts: characters, and the OR of their code
// points (which a run of ASCII leaves below 256 as it was).
struct CountSink {
    UW n = 0;
    uint32_t all = 0;
    void operator()(uint32_t c) { n++, all |= c; }
    void run(const uint8_t*, UW k) { n += k; }
};
template <class T>
struct StoreSink {
    T* d;
    void operator()(uint32_t c) { *d++ = T(c); }
    void run(const uint8_t* s, UW k) {
        movs::widenrun(s, d, k);
        d += k;
    }
};

// A row's decoder called through the row, and UTF-8's own inline, which
// takes runs of ASCII without line endings sixteen bytes at a time.
struct RowDecoder {
    const EncodingRow* row;
    static constexpr bool ascii = false;
    int operator()(const uint8_t* p, uint32_t* c) const { return row->decode(p, c); }
};
struct Utf8Decoder {
    static constexpr bool ascii = true;
    int operator()(const uint8_t* p, uint32_t* c) const { return dec_utf8(p, c); }
};

// One pass over [p, e): the bytes consumed (to the end of the first line when
// splitting).  A text always ends with LF unless it is empty.
template <class Sink, class Dec>
UW decodetext(const uint8_t* p, const uint8_t* e, Decoding* st, Sink& sink, Dec dec) {
    const uint8_t* s = p;
    uint32_t last = 10;
    while (p < e) {
        if constexpr (Dec::ascii) {
            if (UW k = runof<notplain>(p, UW(e - p))) {
                sink.run(p, k);
                last = p[k - 1];
                p += k;
                continue;
            }
        }
        uint32_t c;
        int k = dec(p, &c);
        if (k <= 0 || p + k > e) fail(ERR_TRANSLATION, MSG_DECODE, __LINE__);
        p += k;
        int32_t code = -1;
        if (c == 10) {
            code = LEC_LF;
        } else if (c == 13) {
            code = LEC_CR;
            if (p < e) {
                uint32_t d;
                int j = dec(p, &d);
                if (j <= 0 || p + j > e) fail(ERR_TRANSLATION, MSG_DECODE, __LINE__);
                if (d == 10) p += j, code = LEC_CRLF;
            }
        } else if (c == 133) {
            code = LEC_NEL;
        } else if (c == 11 || c == 12 || c == 8232 || c == 8233) {
            code = LEC_NONE;
        }
        if (code < 0) {
            sink(last = c);
            continue;
        }
        if (code != LEC_NONE && st->le == LEC_NONE) st->le = code;
        if (st->split) return UW(p - s);
        sink(last = 10);
    }
    if (!st->split && last != 10) sink(10);
    return UW(p - s);
}

// The store pass into v, cut to what it stored: the bytes consumed.
template <class T, class Dec>
UW storepiece(const uint8_t* p, const uint8_t* e, Decoding* st, W* v, Dec dec) {
    StoreSink<T> s{static_cast<T*>(pdata(v))};
    UW used = decodetext(p, e, st, s, dec);
    if (UW k = UW(s.d - static_cast<T*>(pdata(v))); k < pocketcount(v)) truncarray(v, k);
    return used;
}
// One piece of text as a character vector of the narrowest width: the bytes
// consumed.  Without a tally of the text a first pass counts; with one, the
// result is made for every character and an LF after them (a CR LF pair
// stores one).
template <class Dec>
UW decodepiece(const uint8_t* p, const uint8_t* e, Decoding* st, W* out, Dec dec) {
    CountSink c;
    if (st->tally && !st->split) {
        c.n = st->tally->n + 1, c.all = st->tally->all;
    } else {
        int32_t le = st->le;
        decodetext(p, e, st, c, dec);
        st->le = le;
    }
    uint32_t t = c.all < 256 ? ET_WCHAR8 : c.all < 65536 ? ET_WCHAR16 : ET_WCHAR32;
    W* v = getarray(t, 1, c.n);
    kindword(v) |= KW_KEEPTYPE;
    *out = A(v);
    switch (t) {
    case ET_WCHAR8: return storepiece<uint8_t>(p, e, st, v, dec);
    case ET_WCHAR16: return storepiece<uint16_t>(p, e, st, v, dec);
    default: return storepiece<uint32_t>(p, e, st, v, dec);
    }
}
UW decodepiece(const uint8_t* p, const uint8_t* e, Decoding* st, W* out) {
    if (st->row->decode == dec_utf8) return decodepiece(p, e, st, out, Utf8Decoder{});
    return decodepiece(p, e, st, out, RowDecoder{st->row});
}

uint32_t checksum(const uint8_t* p, UW n) {
    uint32_t s = 0;
    for (UW i = 0; i < n; i += 4) {
        uint8_t w[4] = {};
        std::memcpy(w, p + i, std::min<UW>(4, n - i));
        s ^= le32(w);
    }
    return s;
}

// Decode the n bytes at buf (followed by 6 zero bytes) into *out.
int32_t decodebytes(const uint8_t* buf, UW n, int32_t flags, int32_t enc, W* out, int32_t* le) {
    const EncodingRow* row = nullptr;
    int32_t used = 0;
    TextTally tally;
    for (const EncodingRow* r = enctab; r->marklen >= 0; r++)
        if (r->marklen && n >= UW(r->marklen) && !std::memcmp(buf, r->mark, size_t(r->marklen))) {
            row = r, used = r->code | TE_MARK;
            buf += r->marklen, n -= UW(r->marklen);
            break;
        }
    if (!row) {
        used = enc & ~TE_MARK;
        if (used == TE_IMPLIED) used = guessencoding(buf, n, n, &tally);
        row = encrow(used);
    }
    Decoding st{row, LEC_NONE, (flags & TXF_LINES) != 0, tally.whole ? &tally : nullptr};
    const uint8_t* e = buf + n;
    if (!st.split) {
        decodepiece(buf, e, &st, out);
    } else {
        ProtectedLocal line;
        protpush(&line);
        UW cap = 128, k = 0;
        W* z = getarray(ET_NESTED, 1, cap);
        std::memset(pdata(z), 0, cap * sizeof(W));
        *out = A(z);
        const uint8_t* p = buf;
        do {
            p += decodepiece(p, e, &st, &line.pocket);
            if (k == cap) growvector(out, cap), cap *= 2;
            static_cast<W*>(pdata(P(*out)))[k++] = line.pocket;
            line.pocket = 0;
        } while (p < e);
        protdrop(&line);
        W* r = P(*out);
        // the one empty line of an empty input is no line
        if (n == 0) {
            _relpref(&static_cast<W*>(pdata(r))[0]);
            static_cast<W*>(pdata(r))[0] = si_ref(rootarea[RW_EMPTYSTR]);
            k = 0;
        }
        truncarray(r, k);
    }
    *le = st.le;
    return used;
}

// ---- encoding -----------------------------------------------------------------------------------------
// Where encoded bytes go: a 1024-byte buffer before the file, or nowhere in
// the trial run (no file).
struct WriteBuf {
    FileHold* file;
    const char32_t* name;
    UW fill;
    UW total;
    uint32_t sum;
    uint8_t buf[1024];
    NativeTie* tie;   // written through the native file's tie instead
};

// Write the buffer's first n bytes and keep the rest at its front.
void bufwrite(WriteBuf* w, UW n) {
    if (w->tie) {
        ntiewrite(w->tie, w->buf, n);
    } else if (!fwriteall(w->file->fd, w->buf, n)) {
        int e = errno;
        filefail(e == 0 ? ERR_FILE_NOSPACE : fileerr(e, true), MSG_WRITE, e, w->name, __LINE__);
    }
    w->sum ^= checksum(w->buf, n);
    w->total += n;
    std::memmove(w->buf, w->buf + n, w->fill - n);
    w->fill -= n;
}
void bufput(WriteBuf* w, const uint8_t* b, UW n) {
    if (!w) return;
    if (w->fill + n > sizeof w->buf) bufwrite(w, w->fill & ~UW(3));
    std::memcpy(w->buf + w->fill, b, n);
    w->fill += n;
}

struct Encoder {
    const EncodingRow* row;
    int32_t le;
    WriteBuf* out;   // null in the trial run
    bool check;      // encode in the trial run too
};
void encodechar(Encoder* en, uint32_t c) {
    if (!en->out && !en->check) return;
    uint8_t b[8];
    int k = en->row->encode(c, b);
    if (k < 0) fail(ERR_TRANSLATION, MSG_ENCODE, __LINE__);
    if (en->out) bufput(en->out, b, UW(k));
}
void encodeeol(Encoder* en) {
    switch (en->le) {
    case LEC_CR: return encodechar(en, 13);
    case LEC_LF: return encodechar(en, 10);
    case LEC_NEL: return encodechar(en, 133);
    default: encodechar(en, 13), encodechar(en, 10);
    }
}
bool breakchar(uint32_t c) { return (c >= 10 && c <= 13) || c == 133 || c == 8232 || c == 8233; }

// A text (lines false: a bare LF becomes the line ending) or one line.
void encodeitem(Encoder* en, W* a, bool lines) {
    UW n = pocketcount(a);
    bool aftercr = false;
    for (UW i = 0; i < n; i++) {
        uint32_t c = charat(a, i);
        if (!lines && c == 10 && !aftercr) encodeeol(en);
        else encodechar(en, c);
        aftercr = c == 13;
    }
    if (lines || (n && !breakchar(charat(a, n - 1)))) encodeeol(en);
}

void checktext(W* a) {
    if (!simplechar(a)) fail(ERR_DOMAIN, MSG_TEXTARRAY, __LINE__);
    if (prank(a) > 1) fail(ERR_RANK, MSG_TEXTARRAY, __LINE__);
}

// Encode the content held in *content, the mark first when asked.
void encodetext(W* content, int32_t enc, int32_t le, WriteBuf* out) {
    const EncodingRow* row = encrow(enc & ~TE_MARK);
    if (!row->unicode && le == LEC_NEL) fail(ERR_DOMAIN, MSG_NEL, __LINE__);
    Encoder en{row, le, out, !row->unicode};
    if (enc & TE_MARK) bufput(out, row->mark, UW(row->marklen));
    W* a = isref(*content) ? P(*content) : nullptr;
    if (a && pkind(a) == PK_NESTED) {
        if (prank(a) != 1) fail(ERR_RANK, MSG_TEXTARRAY, __LINE__);
        for (UW i = 0, n = pocketcount(a); i < n; i++) {
            W e = static_cast<W*>(pdata(a))[i];
            if (!isref(e)) fail(ERR_DOMAIN, MSG_TEXTARRAY, __LINE__);
            checktext(P(e));
        }
        for (UW i = 0, n = pocketcount(a); i < n; i++) encodeitem(&en, P(static_cast<W*>(pdata(a))[i]), true);
        return;
    }
    if (!a) fail(ERR_DOMAIN, MSG_TEXTARRAY, __LINE__);
    checktext(a);
    encodeitem(&en, a, false);
}

// ---- the handlers -------------------------------------------------------------------------------------
// ContentType of ⎕NGET and ⎕NPUT: bit 8 of the flags, which changes nothing
// in the file.
void contenttype(int32_t, W* value, void* flags) {
    W* v = isref(*value) ? P(*value) : nullptr;
    if (!v || !simplechar(v) || prank(v) > 1) fail(ERR_DOMAIN, MSG_BADVARIANT, __LINE__);
    int32_t code = variantfind(optnputcontent, value, 1);
    int32_t& f = *static_cast<int32_t*>(flags);
    f = code ? f | 256 : f & ~256;
}

// A new vector of the items in slots, which give their references up.
W* vectorof(ProtectedLocal* slots, UW n) {
    W* z = getarray(ET_NESTED, 1, n);
    for (UW i = 0; i < n; i++) {
        static_cast<W*>(pdata(z))[i] = slots[i].pocket;
        slots[i].pocket = 0;
    }
    return z;
}

void quadnget() {
    char32_t name[TEXTNAMEMAX + 1];
    int32_t flags;
    fileargs(name, TEXTNAMEMAX + 1, &flags);
    int32_t enc = TE_IMPLIED;
    if (reg(REG_LEFT).pocket) enc = parseencoding(&reg(REG_LEFT).pocket, false);
    variantopts(sitop(), optnget, 0, contenttype, &flags);
    ProtectedLocal r[3];
    protpushn(r, 3);
    int32_t le;
    int32_t used = textread(name, nullptr, 0, flags, enc, &r[0].pocket, &le, nullptr, nullptr);
    r[1].pocket = A(encodingname(used));
    r[2].pocket = A(lineendingvec(le));
    W* z = vectorof(r, 3);
    protdrop(&r[0]), protdrop(&r[1]), protdrop(&r[2]);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

void quadnput() {
    char32_t name[TEXTNAMEMAX + 1];
    int32_t flags;
    fileargs(name, TEXTNAMEMAX + 1, &flags);
    W* l = isref(reg(REG_LEFT).pocket) ? P(reg(REG_LEFT).pocket) : nullptr;
    if (!l) fail(ERR_DOMAIN, MSG_LEFTARG, __LINE__);
    ProtectedLocal item;
    protpush(&item);
    int32_t enc = TE_UTF8, le = LEC_DEFAULT;
    if (pkind(l) == PK_NESTED) {
        if (prank(l) > 1) fail(ERR_RANK, MSG_LEFTARG, __LINE__);
        UW n = pocketcount(l);
        if (n < 1 || n > 3) fail(ERR_LENGTH, MSG_LEFTARG, __LINE__);
        if (n > 1) {
            item.pocket = si_ref(static_cast<W*>(pdata(l))[1]);
            enc = parseencoding(&item.pocket, false);
            if (enc == TE_IMPLIED) enc = TE_UTF8;
            slotrelease(&item.pocket);
        }
        if (n > 2) {
            item.pocket = si_ref(static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[2]);
            le = parselineending(&item.pocket);
            slotrelease(&item.pocket);
        }
        item.pocket = si_ref(static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[0]);
    } else if (simplechar(l)) {
        item.pocket = si_ref(reg(REG_LEFT).pocket);
    } else {
        fail(ERR_DOMAIN, MSG_LEFTARG, __LINE__);
    }
    variantopts(sitop(), optnput, 0, contenttype, &flags);
    UW bytes = textwrite(name, &item.pocket, flags, enc, le, nullptr);
    protdrop(&item);
    if (resultwanted()) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(mkuint(bytes));
    }
}

}  // namespace

const EncodingRow enctab[] = {
    {TE_UTF8, 3, MARK8, 6, dec_utf8, enc_utf8, 1},
    {TE_UTF32LE, 4, MARK32LE, 4, dec_utf32<le32>, enc_utf32<false>, 1},
    {TE_UTF32BE, 4, MARK32BE, 4, dec_utf32<be32>, enc_utf32<true>, 1},
    {TE_UTF16LE, 2, MARK16LE, 4, dec_utf16<le16>, enc_utf16<false>, 1},
    {TE_UTF16BE, 2, MARK16BE, 4, dec_utf16<be16>, enc_utf16<true>, 1},
    {TE_ASCII, 0, nullptr, 1, dec_ascii, enc_ascii, 0},
    {TE_WIN1252, 0, nullptr, 1, dec_w1252, enc_w1252, 0},
    {TE_USER, 0, nullptr, 1, dec_user, enc_user, 0},
    {0, -1, nullptr, 0, nullptr, nullptr, 0},
};

const EncodingRow* encrow(int32_t code) {
    const EncodingRow* r = enctab;
    while (r->marklen >= 0 && r->code != code) r++;
    return r;
}

int32_t parseusertable(W* slot) {
    W* a = P(*slot);
    if (prank(a) != 1) fail(ERR_RANK, MSG_TABLE, __LINE__);
    if (pocketcount(a) != 256) fail(ERR_LENGTH, MSG_TABLE, __LINE__);
    int32_t t[256], s[256];
    int n = 0;
    for (UW i = 0; i < 256; i++) {
        double v = pock_realat(a, i, 0.5);
        if (v != double(int64_t(v))) fail(ERR_DOMAIN, MSG_TABLE, __LINE__);
        if (v < -1 || v > 0x10FFFF) fail(ERR_DOMAIN, MSG_TABLEPOINT, __LINE__);
        t[i] = int32_t(v);
        if (t[i] >= 0) s[n++] = t[i];
    }
    std::sort(s, s + n);
    if (std::adjacent_find(s, s + n) != s + n) fail(ERR_DOMAIN, MSG_TABLEDUP, __LINE__);
    // a refused table leaves the one in force alone
    std::memcpy(usercodepage, t, sizeof t);
    return TE_USER;
}

int32_t parseencoding(W* slot, bool variant) {
    W* a = isref(*slot) ? P(*slot) : nullptr;
    if (a && simplenum(a)) return parseusertable(slot);
    if (variant) {
        if (!a || !simplechar(a) || prank(a) > 1) fail(ERR_DOMAIN, MSG_BADVARIANT, __LINE__);
        return variantfind(encnames, slot, 1);
    }
    if (!a || !simplechar(a)) fail(ERR_DOMAIN, MSG_ENCTYPE, __LINE__);
    if (prank(a) > 1) fail(ERR_RANK, MSG_ENCTYPE, __LINE__);
    UW n = pocketcount(a);
    if (prank(a) == 1 && n == 0) return TE_IMPLIED;
    for (const OptionRow* r = encnames; r->name; r++) {
        if (UW(r->length) != n) continue;
        UW i = 0;
        while (i < n && charat(a, i) == uint32_t(r->name[i])) i++;
        if (i == n) return r->id;
    }
    fail(ERR_DOMAIN, MSG_ENCTYPE, __LINE__);
}

W* encodingname(int32_t code) {
    if (code == TE_USER) {
        W* v = getarray(ET_INT32, 1, 256);
        std::memcpy(pdata(v), usercodepage, sizeof usercodepage);
        return v;
    }
    int32_t b = code & ~TE_MARK;
    const char32_t* s = b >= 1 && b <= 7 ? (code & TE_MARK ? marknames : plainnames)[b] : nullptr;
    return s ? mkstr32(s) : P(si_ref(rootarea[RW_EMPTYSTR]));
}

int32_t parselineending(W* slot) {
    W* a = isref(*slot) ? P(*slot) : nullptr;
    if (!a || !simplenum(a)) fail(ERR_DOMAIN, MSG_LINEEND, __LINE__);
    if (prank(a) > 1) fail(ERR_RANK, MSG_LINEEND, __LINE__);
    UW n = pocketcount(a);
    if (n == 0) return LEC_DEFAULT;
    if (n > 2) fail(ERR_LENGTH, MSG_LINEEND, __LINE__);
    double c = pock_realat(a, 0, 0), d = n == 2 ? pock_realat(a, 1, 0) : -1;
    if (c == 13 && d == 10) return LEC_CRLF;
    if (n == 1 && c == 13) return LEC_CR;
    if (n == 1 && c == 10) return LEC_LF;
    if (n == 1 && c == 133) return LEC_NEL;
    fail(ERR_DOMAIN, MSG_LINEEND, __LINE__);
}

W* lineendingvec(int32_t code) {
    static const int16_t chars[6][2] = {{0, 0}, {0, 0}, {13, 0}, {10, 0}, {13, 10}, {133, 0}};
    UW n = code == LEC_CRLF ? 2 : code >= LEC_CR && code <= LEC_NEL ? 1 : 0;
    W* v = getarray(ET_INT16, 1, n);
    std::memcpy(pdata(v), chars[code >= 0 && code <= 5 ? code : 0], n * sizeof(int16_t));
    return v;
}

int32_t detectencoding(const uint8_t* b, UW n, UW total) {
    TextTally tally;
    return guessencoding(b, n, total, &tally);
}

void fileargs(char32_t* name, UW cap, int32_t* flags) {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!a || !isarray(a)) fail(ERR_DOMAIN, MSG_RIGHTARG, __LINE__);
    *flags = 0;
    if (pkind(a) == PK_NESTED) {
        if (prank(a) != 1) fail(ERR_RANK, MSG_RIGHTARG, __LINE__);
        UW n = pocketcount(a);
        if (n < 1 || n > 2) fail(ERR_LENGTH, MSG_RIGHTARG, __LINE__);
        if (n == 2) {
            W f = static_cast<W*>(pdata(a))[1];
            if (!isref(f)) fail(ERR_DOMAIN, MSG_RIGHTARG, __LINE__);
            *flags = pock_scalarint(P(f), MSG_RIGHTARG);
        }
        W f = static_cast<W*>(pdata(a))[0];
        a = isref(f) ? P(f) : nullptr;
    } else if (!simplechar(a)) {
        fail(ERR_DOMAIN, MSG_RIGHTARG, __LINE__);
    }
    textname(a, name, cap);
}

void textname(W* a, char32_t* name, UW cap) {
    if (!a || !isarray(a) || !simplechar(a)) fail(ERR_DOMAIN, MSG_FILENAME, __LINE__);
    if (prank(a) > 1) fail(ERR_RANK, MSG_FILENAME, __LINE__);
    UW n = pocketcount(a);
    if (n == 0) fail(ERR_DOMAIN, MSG_FILENAME, __LINE__);
    if (n >= cap) fail(ERR_LIMIT, MSG_NAMELONG, __LINE__);
    for (UW i = 0; i < n; i++) {
        name[i] = charat(a, i);
        // a name cut at a NUL would open another file
        if (!name[i]) fail(ERR_DOMAIN, MSG_FILENAME, __LINE__);
    }
    name[n] = 0;
}

int32_t textread(const char32_t* name, const uint8_t* buf, UW n, int32_t flags, int32_t enc, W* out,
                 int32_t* le, uint32_t* sum, int64_t* ms) {
    FileHold h{{}, -1, nullptr};
    errclean_push(&h.clean, releasehold, &h);
    if (name) {
        char path[4 * (TEXTNAMEMAX + 1) + 4];
        utf8path(name, path, sizeof path);
        h.fd = open(path, O_RDONLY);
        if (h.fd < 0) filefail(fileerr(errno, false), MSG_OPEN, errno, name, __LINE__);
        struct stat st;
        if (fstat(h.fd, &st) != 0) filefail(fileerr(errno, false), MSG_STATUS, errno, name, __LINE__);
        if (S_ISDIR(st.st_mode)) filefail(ERR_FILE_ACCESS, MSG_OPEN, 0, name, __LINE__);
        if (st.st_size < 0) fail(ERR_LIMIT, MSG_LENGTH, __LINE__);
        // one read when the size is known; else pieces of 1024, 1024, 2048 ...
        UW size = UW(st.st_size), want = size ? size : 1024, cap = want;
        n = 0;
        for (;;) {
            uint8_t* b = static_cast<uint8_t*>(std::realloc(h.buf, cap + 8));
            if (!b) APLERR(ERR_WSFULL);
            h.buf = b;
            errno = 0;
            UW got = freadall(h.fd, h.buf + n, want);
            if (got < want && errno) filefail(fileerr(errno, true), MSG_READ, errno, name, __LINE__);
            n += got;
            if (size || got < want) break;
            want = n == 1024 ? 1024 : n;
            cap = n + want;
        }
        if (ms && !pfile_mtime(path, ms)) *ms = 0;
        close(h.fd);
        h.fd = -1;
    } else {
        h.buf = static_cast<uint8_t*>(std::malloc(n + 8));
        if (!h.buf) APLERR(ERR_WSFULL);
        std::memcpy(h.buf, buf, n);
        if (ms) *ms = 0;
    }
    std::memset(h.buf + n, 0, 8);
    if (sum) *sum = checksum(h.buf, n);
    int32_t used = decodebytes(h.buf, n, flags, enc, out, le);
    errclean_pop(&h.clean);
    releasehold(&h);
    return used;
}

int32_t tiedtext(NativeTie* t, int32_t enc, int32_t msg, uint32_t** text, UW* n, int64_t* bad) {
    bool atstart = t->pos == 0;
    FileHold h{{}, -1, nullptr};
    errclean_push(&h.clean, releasehold, &h);
    UW got = 0, cap = 0;
    for (;;) {
        if (cap - got < 4096) {
            cap = cap ? 2 * cap : 65536;
            uint8_t* b = static_cast<uint8_t*>(std::realloc(h.buf, cap + 8));
            if (!b) APLERR(ERR_WSFULL);
            h.buf = b;
        }
        int64_t k = ntieread(t, h.buf + got, cap - got);
        if (k < 0) nerrno(false, msg, t->name, __LINE__);
        if (k == 0) break;
        got += UW(k);
    }
    if (!h.buf) h.buf = static_cast<uint8_t*>(std::malloc(8));
    if (!h.buf) APLERR(ERR_WSFULL);
    // the coders read up to 6 bytes past a character
    std::memset(h.buf + got, 0, 8);
    const EncodingRow* row = nullptr;
    UW at = 0;
    for (const EncodingRow* r = enctab; atstart && r->code && !row; r++)
        if (r->marklen > 0 && got >= UW(r->marklen) && !std::memcmp(h.buf, r->mark, size_t(r->marklen)))
            row = r, at = UW(r->marklen);
    enc &= ~TE_MARK;
    if (enc == TE_IMPLIED) enc = TE_UTF8;
    int32_t used = row ? row->code | TE_MARK : enc;
    if (!row) row = encrow(enc);
    *text = static_cast<uint32_t*>(std::malloc((got - at + 1) * sizeof(uint32_t)));
    if (!*text) APLERR(ERR_WSFULL);
    *n = 0;
    *bad = -1;
    for (const uint8_t *p = h.buf + at, *e = h.buf + got; p < e;) {
        int k = row->decode(p, &(*text)[*n]);
        if (k <= 0 || p + k > e) {
            *bad = int64_t(*n);
            break;
        }
        ++*n;
        p += k;
    }
    errclean_pop(&h.clean);
    releasehold(&h);
    return used;
}

namespace {

// Write the checked text through a write buffer to the file h holds open,
// or to the tie; the hold is released.  The bytes written.
UW writeheld(FileHold* h, const char32_t* name, NativeTie* t, W* content, int32_t enc, int32_t le, uint32_t* sum) {
    WriteBuf* w = static_cast<WriteBuf*>(std::malloc(sizeof(WriteBuf)));
    if (!w) APLERR(ERR_WSFULL);
    h->buf = reinterpret_cast<uint8_t*>(w);
    *w = WriteBuf{h, name, 0, 0, 0, {}, t};
    encodetext(content, enc, le, w);
    bufwrite(w, w->fill);
    UW total = w->total;
    if (sum) *sum = w->sum;
    errclean_pop(&h->clean);
    releasehold(h);
    return total;
}

}  // namespace

UW textwrite(const char32_t* name, W* content, int32_t flags, int32_t enc, int32_t le, uint32_t* sum) {
    if (le == LEC_NONE || le == LEC_DEFAULT) le = LEC_CRLF;
    encodetext(content, enc, le, nullptr);
    if ((flags & 3) == 3) fail(ERR_DOMAIN, MSG_BOTHFLAGS, __LINE__);
    FileHold h{{}, -1, nullptr};
    errclean_push(&h.clean, releasehold, &h);
    char path[4 * (TEXTNAMEMAX + 1) + 4];
    utf8path(name, path, sizeof path);
    int mode = O_WRONLY | O_CREAT | (flags & TXF_OVERWRITE ? O_TRUNC : flags & TXF_APPEND ? 0 : O_EXCL);
    h.fd = open(path, mode, 0666);
    if (h.fd < 0) filefail(fileerr(errno, false), MSG_CREATE, errno, name, __LINE__);
    if (flags & TXF_APPEND) {
        off_t end = lseek(h.fd, 0, SEEK_END);
        if (end < 0) filefail(fileerr(errno, true), MSG_WRITE, errno, name, __LINE__);
        // a mark only begins a file
        if (end > 0) enc &= ~TE_MARK;
    }
    return writeheld(&h, name, nullptr, content, enc, le, sum);
}

UW textwritetie(NativeTie* t, W* content, int32_t enc, int32_t le) {
    if (le == LEC_NONE || le == LEC_DEFAULT) le = LEC_CRLF;
    encodetext(content, enc, le, nullptr);
    ntie_seek(t, ntie_size(t));
    // a mark only begins a file
    if (t->pos > 0) enc &= ~TE_MARK;
    FileHold h{{}, -1, nullptr};
    errclean_push(&h.clean, releasehold, &h);
    return writeheld(&h, t->name, t, content, enc, le, nullptr);
}

template <typename S>
W* textvector(const S* s, UW n) {
    if (!n) return P(si_ref(rootarea[RW_EMPTYSTR]));
    S all = 0;
    if (sizeof(S) > 1)
        for (UW i = 0; i < n; i++) all |= s[i];
    uint32_t t = all < 256 ? ET_WCHAR8 : all < 65536 ? ET_WCHAR16 : ET_WCHAR32;
    W* v = getarray(t, 1, n);
    if (t == ET_WCHAR8) std::copy_n(s, n, static_cast<uint8_t*>(pdata(v)));
    else if (t == ET_WCHAR16) std::copy_n(s, n, static_cast<uint16_t*>(pdata(v)));
    else std::copy_n(s, n, static_cast<uint32_t*>(pdata(v)));
    return v;
}
template W* textvector(const uint8_t*, UW);
template W* textvector(const uint16_t*, UW);
template W* textvector(const uint32_t*, UW);

void textfile_init() {
    static const HandlerRow rows[] = {
        {CODE_NGET, quadnget, quadnget},
        {CODE_NPUT, nullptr, quadnput},
    };
    sethandlers(rows);
}
