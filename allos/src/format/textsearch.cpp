// Text search on the PCRE library (8-bit interface, UTF-8 mode).
#include "format/textsearch.h"

#include <pcre.h>

#include <cstdlib>
#include <cstring>


bool lineanchor;

namespace {

// The search context: the mode word, then the compiled pattern (8-byte
// aligned, as the library lays it out).
enum : uint32_t { MODE_PLAIN = 1, MODE_WORD = 2 };
constexpr size_t PATTERN_AT = 8;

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
    uint8_t* d = reinterpret_cast<uint8_t*>(out);
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII four at a time.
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
            if (!keep) std::free(out);
            *err = TS_UTF8;
            return nullptr;
        }
    }
    const size_t at = size_t(d - reinterpret_cast<uint8_t*>(out));
    out[at] = 0;
    *bytes = at;
    return out;
}

}  // namespace

char* toutf8z(const char32_t* text, size_t n, size_t* bytes, int* err) { return utf8copy(text, n, bytes, err, false); }

int textsearch_compile(const char32_t* pattern, void* ctx, const void* end, size_t n, bool caseless, bool regex,
                       bool wholeword) {
    lineanchor = regex && n && pattern[0] == 0x2227;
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
    return 0;
}

const char32_t* textsearch(const void* ctx, const char32_t* text, size_t n, size_t* length, bool first,
                           const char32_t* whole, size_t wholelen) {
    if (!whole) whole = text, wholelen = n;
    int err;
    size_t bytes;
    char* u = utf8copy(text, n, &bytes, &err, true);
    if (!u) return nullptr;
    uint32_t mode;
    std::memcpy(&mode, ctx, sizeof mode);
    const pcre* re = reinterpret_cast<const pcre*>(static_cast<const char*>(ctx) + PATTERN_AT);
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
        bool ok = true;
        if (mode == MODE_WORD) {
            const char32_t* m = text + s;
            if (m > whole && isnamechar(m[-1])) ok = false;
            if (m + len < whole + wholelen && isnamechar(m[len])) ok = false;
            for (size_t i = 0; ok && i < len; i++) ok = isnamechar(m[i]);
        }
        if (ok) {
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
