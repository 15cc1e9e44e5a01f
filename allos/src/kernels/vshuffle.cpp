// Byte-shuffle kernels.
#include "kernels/vshuffle.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "structural/bits.h"

#define SSSE3 __attribute__((target("ssse3")))

LookupState lookupstate;

namespace {

constexpr std::array<std::array<uint8_t, 8>, 256> makecompress() {
    std::array<std::array<uint8_t, 8>, 256> t{};
    for (int m = 0; m < 256; m++) {
        int k = 0;
        for (int b = 0; b < 8; b++) k += (m >> b) & 1;
        int j = 0;
        for (int i = 8 + k; i < 16; i++) t[m][j++] = uint8_t(i);
        for (int p = 0; p < 8; p++)
            if (m & (0x80 >> p)) t[m][j++] = uint8_t(p);
    }
    return t;
}

constexpr std::array<std::array<uint8_t, 16>, 17> makerowlanes() {
    std::array<std::array<uint8_t, 16>, 17> t{};
    for (int a = 1; a <= 16; a++)
        for (int p = 0; p < 16; p++) t[a][p] = uint8_t((15 - p) / a);
    return t;
}

}  // namespace

constexpr std::array<std::array<uint8_t, 8>, 256> compressshuffle = makecompress();
constexpr std::array<std::array<uint8_t, 16>, 17> rowlanetable = makerowlanes();

namespace {

// Controls for 2-byte elements, from the byte table: picks[m] puts the
// selected elements of 8 at element positions 8-k .. 7; down[k] moves the
// last 8-k elements of a register to the front.
constexpr std::array<std::array<uint8_t, 16>, 256> makepicks() {
    std::array<std::array<uint8_t, 16>, 256> t{};
    for (int m = 0; m < 256; m++) {
        int k = 0;
        for (int b = 0; b < 8; b++) k += (m >> b) & 1;
        for (int j = 0; j < 8; j++) {
            bool sel = j >= 8 - k;
            t[m][2 * j] = sel ? uint8_t(2 * compressshuffle[m][j]) : 0x80;
            t[m][2 * j + 1] = sel ? uint8_t(2 * compressshuffle[m][j] + 1) : 0x80;
        }
    }
    return t;
}
constexpr auto picks16 = makepicks();
constexpr std::array<std::array<uint8_t, 16>, 9> makedown() {
    std::array<std::array<uint8_t, 16>, 9> t{};
    for (int k = 0; k <= 8; k++)
        for (int j = 0; j < 16; j++) t[k][j] = j + 2 * k < 16 ? uint8_t(j + 2 * k) : 0x80;
    return t;
}
constexpr auto down16 = makedown();

inline __m128i load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store16(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Mask byte g of a mask of nbits bits, the bits past nbits cut.
inline uint8_t maskbyte(const uint8_t* mask, UW g, UW nbits) {
    uint8_t m = mask[g];
    UW rest = nbits - 8 * g;
    return rest >= 8 ? m : uint8_t(m & (0xFF << (8 - rest)));
}

// Up to `bytes` source bytes at p, never reading at or past end: a short
// read goes through a zeroed buffer.
inline __m128i loadupto(const uint8_t* p, const uint8_t* end, UW bytes) {
    if (p + bytes <= end) return bytes == 8 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)) : load16(p);
    alignas(16) uint8_t b[16] = {};
    std::memcpy(b, p, size_t(end - p));
    return _mm_load_si128(reinterpret_cast<const __m128i*>(b));
}

// The packing steps: 8 new 1-byte or 2-byte elements in v, mask byte m; out
// is the output end and recent the register holding the last output bytes.
struct Pack8 {
    static constexpr UW bytes = 8;
    static SSSE3 __m128i start(const uint8_t* out) { return _mm_slli_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out - 8)), 8); }
    static SSSE3 uint8_t* step(uint8_t* out, __m128i& recent, __m128i v, uint8_t m) {
        __m128i ctl = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(compressshuffle[m].data()));
        __m128i r = _mm_shuffle_epi8(_mm_or_si128(v, recent), ctl);
        out += bytebits[m];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out - 8), r);
        recent = _mm_slli_si128(r, 8);
        return out;
    }
};
struct Pack16 {
    static constexpr UW bytes = 16;
    static SSSE3 __m128i start(const uint8_t* out) { return load16(out - 16); }
    static SSSE3 uint8_t* step(uint8_t* out, __m128i& recent, __m128i v, uint8_t m) {
        int k = bytebits[m];
        __m128i kept = _mm_shuffle_epi8(recent, load16(down16[k].data()));
        __m128i r = _mm_or_si128(kept, _mm_shuffle_epi8(v, load16(picks16[m].data())));
        out += 2 * k;
        store16(out - 16, r);
        recent = r;
        return out;
    }
};

template <class Pk>
SSSE3 uint8_t* compress(uint8_t* dst, const uint8_t* src, const uint8_t* mask, UW rows, UW rowlen) {
    const UW esize = Pk::bytes / 8;
    const uint8_t* end = src + rows * rowlen * esize;
    __m128i recent = Pk::start(dst);
    UW groups = (rowlen + 7) / 8;
    for (UW r = 0; r < rows; r++) {
        const uint8_t* s = src + r * rowlen * esize;
        for (UW g = 0; g < groups; g++) {
            uint8_t m = maskbyte(mask, g, rowlen);
            if (m) dst = Pk::step(dst, recent, loadupto(s + g * Pk::bytes, end, Pk::bytes), m);
        }
    }
    return dst;
}

}  // namespace


uint8_t* compress8_ssse3(uint8_t* dst, const uint8_t* src, const uint8_t* mask, UW rows, UW rowlen) {
    return compress<Pack8>(dst, src, mask, rows, rowlen);
}
uint8_t* compress16_ssse3(uint8_t* dst, const uint8_t* src, const uint8_t* mask, UW rows, UW rowlen) {
    return compress<Pack16>(dst, src, mask, rows, rowlen);
}

SSSE3 uint8_t* where8_ssse3(uint8_t* dst, const uint8_t* mask, UW nbits, UW start) {
    __m128i recent = Pack8::start(dst);
    const __m128i steps = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0);
    for (UW g = 0; g < (nbits + 7) / 8; g++) {
        uint8_t m = maskbyte(mask, g, nbits);
        if (!m) continue;
        __m128i v = _mm_add_epi8(_mm_set1_epi8(char(start + 8 * g)), steps);
        dst = Pack8::step(dst, recent, _mm_unpacklo_epi64(v, _mm_setzero_si128()), m);
    }
    return dst;
}

SSSE3 uint8_t* where16_ssse3(uint8_t* dst, const uint8_t* mask, UW nbits, UW start) {
    __m128i recent = Pack16::start(dst);
    const __m128i steps = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    for (UW g = 0; g < (nbits + 7) / 8; g++) {
        uint8_t m = maskbyte(mask, g, nbits);
        if (m) dst = Pack16::step(dst, recent, _mm_add_epi16(_mm_set1_epi16(short(start + 8 * g)), steps), m);
    }
    return dst;
}

namespace {

// The t (at most 16) bytes ending at end, moved down to lanes 0 .. t-1; the
// other lanes 0.
SSSE3 __m128i tableof(const uint8_t* end, UW t) {
    alignas(16) uint8_t ctl[16];
    for (UW j = 0; j < 16; j++) ctl[j] = j < t ? uint8_t(j + 16 - t) : 0x80;
    return _mm_shuffle_epi8(load16(end - 16), _mm_load_si128(reinterpret_cast<const __m128i*>(ctl)));
}

// Index bytes to pairs of byte controls 2v, 2v+1; an index from 8 on (or with
// its top bit) selects nothing.
SSSE3 __m128i pairs(__m128i v) {
    __m128i big = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(8)), v);
    __m128i twice = _mm_unpacklo_epi8(v, v);
    twice = _mm_add_epi8(_mm_add_epi8(twice, twice), _mm_set1_epi16(0x0100));
    return _mm_or_si128(twice, _mm_unpacklo_epi8(big, big));
}

}  // namespace

SSSE3 void lookup8_ssse3(uint8_t* dst, const uint8_t* idx, const uint8_t* base, UW n) {
    __m128i table = tableof(base + lookupstate.tablelen, lookupstate.tablelen);
    // Groups of 16; the last one ends at the last index.
    for (UW i = 0; i < n; i += 16) {
        UW at = i + 16 <= n ? i : n - 16;
        store16(dst + at, _mm_shuffle_epi8(table, load16(idx + at)));
    }
}

SSSE3 void lookup16_ssse3(uint8_t* dst, const uint8_t* idx, const uint8_t* base, UW n) {
    __m128i table = tableof(base + 2 * lookupstate.tablelen, 2 * lookupstate.tablelen);
    // Groups of 8; the last one ends at the last index.
    for (UW i = 0; i < n; i += 8) {
        UW at = i + 8 <= n ? i : n - 8;
        __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(idx + at));
        store16(dst + 2 * at, _mm_shuffle_epi8(table, pairs(v)));
    }
}

SSSE3 void lookupbits_ssse3(UW outbit, const uint8_t* idx, UW tablebit, UW n) {
    // The table bits brought to bit 7 of lane 0.
    UW s = tablebit % 8, t = lookupstate.tablelen;
    alignas(16) uint8_t raw[24] = {}, bytes[16];
    std::memcpy(raw, lookupstate.src + tablebit / 8, (s + t + 7) / 8);
    for (int j = 0; j < 16; j++) bytes[j] = uint8_t(raw[j] << s | (s ? raw[j + 1] >> (8 - s) : 0));
    __m128i table = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i bitof = _mm_setr_epi8(char(0x80), 0x40, 0x20, 0x10, 8, 4, 2, 1, char(0x80), 0x40, 0x20, 0x10, 8, 4, 2, 1);
    const __m128i reverse = _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    for (UW i = 0; i < n; i += 16) {
        UW k = n - i < 16 ? n - i : 16;
        alignas(16) uint8_t in[16] = {};
        std::memcpy(in, idx + i, k);   // the last group reads only its own indices
        __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(in));
        __m128i lane = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 3), _mm_set1_epi8(0x0F)),
                                    _mm_and_si128(v, _mm_set1_epi8(char(0x80))));
        __m128i sel = _mm_shuffle_epi8(bitof, _mm_and_si128(v, _mm_set1_epi8(7)));
        __m128i hit = _mm_cmpeq_epi8(_mm_and_si128(_mm_shuffle_epi8(table, lane), sel), sel);
        uint16_t bits = uint16_t(_mm_movemask_epi8(_mm_shuffle_epi8(hit, reverse)));
        uint8_t out[2] = {uint8_t(bits), uint8_t(bits >> 8)};
        bitcopy(lookupstate.dst, outbit + i, out, 0, k);
    }
}

SSSE3 const uint8_t* shufrows(uint8_t* dst, const uint8_t* pattern, UW dstlen, const uint8_t* src, UW srclen, UW rows) {
    if (!rows) return src;
    UW w = std::max(dstlen, srclen);
    UW f = rowlanetable[w][0] + ((w & (w - 1)) == 0);   // 16 div w
    UW span = f * dstlen;
    alignas(16) uint8_t b[16], t[16], keep[16];
    UW g = rows % f ? rows % f : f;
    for (UW lane = 0; lane < 16; lane++) {
        b[lane] = 0x80;
        if (lane >= 16 - span) {
            UW j = rowlanetable[dstlen][lane], i = lane - (16 - (j + 1) * dstlen);
            uint8_t p = pattern[i];
            if (!(p & 0x80)) b[lane] = uint8_t(p + 16 - srclen - j * srclen);
        }
        t[lane] = lane + span < 16 ? uint8_t(lane + span) : 0x80;
        keep[lane] = lane < 16 - g * dstlen ? 0xFF : 0;
    }
    __m128i bv = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
    __m128i tv = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
    __m128i kv = _mm_load_si128(reinterpret_cast<const __m128i*>(keep));
    // The first group: g rows, the bytes before them kept as they are.
    const uint8_t* se = src + g * srclen;
    uint8_t* de = dst + g * dstlen;
    __m128i v = _mm_shuffle_epi8(load16(se - 16), bv);
    __m128i prev = _mm_or_si128(_mm_and_si128(kv, load16(de - 16)), _mm_andnot_si128(kv, v));
    store16(de - 16, prev);
    for (UW r = g; r < rows; r += f) {
        se += f * srclen;
        de += span;
        prev = _mm_or_si128(_mm_shuffle_epi8(prev, tv), _mm_shuffle_epi8(load16(se - 16), bv));
        store16(de - 16, prev);
    }
    return src + rows * srclen;
}
