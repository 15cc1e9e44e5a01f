// Conversions between binary floats and 128-bit decimal floats.
#include "numeric/decconv.h"

#include <cmath>
#include <cstring>

#include "numeric/digits.h"

// BID encoding of the high word.
constexpr uint64_t D_SIGN = uint64_t{1} << 63;
constexpr uint64_t D_SPECIAL = 0x7800000000000000;   // infinity or NaN
constexpr uint64_t D_NAN = 0x7C00000000000000;
constexpr uint64_t D_SNAN = 0x7E00000000000000;
constexpr uint64_t D_LARGE = 0x6000000000000000;     // coefficient in the long form
constexpr int D_BIAS = 6176;

Decimal128 dbltodec(double x) {
    Decimal128 r;
    int32_t decpt, sign;
    char* end;
    // a classification, not an ordered compare: a NaN must not raise the invalid flag
    if (!std::isfinite(x)) {
        r.w[BID_LOW_128W] = 0;
        r.w[BID_HIGH_128W] = x != x ? D_NAN : (x < 0 ? D_SIGN : 0) | D_SPECIAL;
        return r;
    }
    const char* d = dbldigits(x, 0, 0, &decpt, &sign, &end);
    const int32_t len = static_cast<int32_t>(end - d);
    // At most 17 digits: the coefficient fits one word and the result is exact.
    uint64_t c = 0;
    for (int32_t i = 0; i < len; ++i) c = c * 10 + static_cast<uint64_t>(d[i] - '0');
    r.w[BID_LOW_128W] = c;
    r.w[BID_HIGH_128W] = (sign ? D_SIGN : 0) | static_cast<uint64_t>(decpt - len + D_BIAS) << 49;
    return r;
}

constexpr uint64_t E17 = 100000000000000000;

// The decimal digits of c (below 10^17) without leading zeros; returns their count.
static int digits17(uint64_t c, char* out) {
    char rev[17];
    int k = 0;
    do {
        rev[k++] = static_cast<char>('0' + c % 10);
        c /= 10;
    } while (c);
    for (int i = 0; i < k; ++i) out[i] = rev[k - 1 - i];
    return k;
}

// All 17 digits of c (below 10^17), leading zeros included.
static void digits17z(uint64_t c, char* out) {
    for (int i = 16; i >= 0; --i) {
        out[i] = static_cast<char>('0' + c % 10);
        c /= 10;
    }
}

void decdigits(Decimal128 v, int32_t n, int32_t f, int32_t* p, int32_t* sign, char* buf) {
    if (n < 1) n = 1;
    if (n > 34) n = 34;
    const uint64_t hi = v.w[BID_HIGH_128W], lo = v.w[BID_LOW_128W];
    *sign = static_cast<int32_t>(hi >> 63);

    if ((hi & D_SPECIAL) == D_SPECIAL) {
        const char* text = (hi & D_SNAN) == D_SNAN ? "SNaN" : (hi & D_NAN) == D_NAN ? "QNaN" : "Infinity";
        const int32_t len = static_cast<int32_t>(std::strlen(text));
        for (int32_t i = 0; i < n; ++i) buf[i] = i < len ? text[i] : '0';
        buf[n] = 0;
        *p = 9999;
        return;
    }

    // The coefficient and exponent; a coefficient beyond 34 digits (always so
    // in the long form) is non-canonical and reads as zero.
    unsigned __int128 coef = 0;
    int32_t q;
    if ((hi & D_LARGE) == D_LARGE) {
        q = static_cast<int32_t>((hi >> 47) & 0x3FFF) - D_BIAS;
    } else {
        q = static_cast<int32_t>((hi >> 49) & 0x3FFF) - D_BIAS;
        coef = static_cast<unsigned __int128>(hi & 0x1FFFFFFFFFFFF) << 64 | lo;
        if (coef >= static_cast<unsigned __int128>(E17) * E17) coef = 0;
    }

    // The coefficient's digits, right-padded with zeros to 34.
    char d[34];
    int32_t k = 0;
    if (coef != 0) {
        const uint64_t upper = static_cast<uint64_t>(coef / E17), lower = static_cast<uint64_t>(coef % E17);
        if (upper) {
            k = digits17(upper, d);
            digits17z(lower, d + k);
            k += 17;
        } else {
            k = digits17(lower, d);
        }
    }
    for (int32_t i = k; i < 34; ++i) d[i] = '0';

    int32_t pos;
    int32_t keep;
    if (k == 0) {
        pos = 1;
        keep = 0;
    } else {
        pos = k + q;
        const int64_t limit = static_cast<int64_t>(pos) + f;   // f may be huge
        keep = n < limit ? n : static_cast<int32_t>(limit < -1 ? -1 : limit);
        if (keep < 0) {
            keep = 0;
        } else if (keep < 34 && d[keep] >= '5') {
            int32_t i = keep;
            while (i > 0 && d[i - 1] == '9') d[--i] = '0';
            if (i == 0) {
                // Carried past the first digit: 1 followed by zeros, one place
                // up.  The place this frees under f holds a zero, as the padding does.
                d[0] = '1';
                ++pos;
                if (keep == 0) keep = 1;
            } else {
                ++d[i - 1];
            }
        }
        if (keep == 0) pos = 1;
    }
    for (int32_t i = 0; i < n; ++i) buf[i] = i < keep ? d[i] : '0';
    buf[n] = 0;
    *p = pos;
}

uint32_t decflagsread() {
    const uint32_t f = *decstatus() & DEC_FAULTS;
    *decstatus() = 0;
    return f;
}
