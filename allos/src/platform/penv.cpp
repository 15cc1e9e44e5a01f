// The conversion between native text (UTF-8) and 16-bit text, the same on
// every system.
#include "platform/penv.h"

// ---- text conversion ---------------------------------------------------------

// Decode one UTF-8 sequence at s (n bytes left); sets *len to the bytes used.
static char32_t utf8_one(const unsigned char* s, size_t n, size_t* len) {
    unsigned char c = s[0];
    *len = 1;
    if (c < 0x80) return c;
    int k;
    char32_t v, min;
    if ((c & 0xE0) == 0xC0) { k = 1; v = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { k = 2; v = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { k = 3; v = c & 0x07; min = 0x10000; }
    else return 0xFFFD;
    if (static_cast<size_t>(k) >= n) return 0xFFFD;
    for (int i = 1; i <= k; i++) {
        if ((s[i] & 0xC0) != 0x80) return 0xFFFD;
        v = v << 6 | (s[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are ill-formed.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0xFFFD;
    *len = static_cast<size_t>(k) + 1;
    return v;
}

size_t native_to16(const char* s, size_t n, char16_t* out, size_t cap) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        size_t len;
        char32_t c = utf8_one(u + i, n - i, &len);
        i += len;
        size_t need = c > 0xFFFF ? 2 : 1;
        if (o + need >= cap) return SIZE_MAX;
        if (c > 0xFFFF) {
            c -= 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out[o++] = static_cast<char16_t>(c);
        }
    }
    if (o >= cap) return SIZE_MAX;
    out[o] = 0;
    return o;
}

size_t native_from16(const char16_t* s, size_t n, char* out, size_t cap) {
    size_t o = 0;
    for (size_t i = 0; i < n; i++) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        size_t need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (o + need >= cap) return SIZE_MAX;
        if (need == 1) {
            out[o++] = static_cast<char>(c);
        } else {
            static const unsigned char lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
            int shift = 6 * static_cast<int>(need - 1);
            out[o++] = static_cast<char>(lead[need] | (c >> shift));
            for (shift -= 6; shift >= 0; shift -= 6)
                out[o++] = static_cast<char>(0x80 | ((c >> shift) & 0x3F));
        }
    }
    if (o >= cap) return SIZE_MAX;
    out[o] = 0;
    return o;
}
