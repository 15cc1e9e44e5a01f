// Digit generation for 64-bit binary floats: an exact fast path of our own for
// the common magnitudes, and double-conversion's generators for the rest.
#include "numeric/digits.h"

#include <cstring>

#include <double-conversion/bignum-dtoa.h>
#include <double-conversion/fast-dtoa.h>

namespace dc = double_conversion;

char digitbuf[DIGITBUFLEN];

int32_t fastdigits(double x, int32_t* length, int32_t* decpt) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int b = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (b < -6 || b > 52) return 0;

    // Four times the significand, so the midpoints to the neighbouring floats
    // (U above, L below) are whole multiples of 2^(b-54).  At a power of two
    // the float below is half as far away.
    const uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t m = frac | (uint64_t{1} << 52);
    const uint64_t U = 4 * m + 2, V = 4 * m, L = frac ? 4 * m - 2 : 4 * m - 1;

    int n = 0;
    int32_t p = 0;
    if (b >= 0) {
        const int sh = 54 - b;
        uint64_t iu = U >> sh;
        char rev[20];
        int k = 0;
        do {
            rev[k++] = static_cast<char>('0' + iu % 10);
            iu /= 10;
        } while (iu);
        while (k) digitbuf[n++] = rev[--k];
        p = n;
        if ((L >> sh) != (U >> sh)) {
            // An integer lies between the midpoints: x itself is whole.
            while (n > 1 && digitbuf[n - 1] == '0') --n;
            digitbuf[n] = 0;
            *length = n;
            *decpt = p;
            return 1;
        }
    }

    // Fractional parts as 60-bit binary fractions; the four bits above them
    // take each next decimal digit.
    constexpr uint64_t FRAC = (uint64_t{1} << 60) - 1;
    constexpr uint64_t HALF = uint64_t{1} << 59;
    uint64_t u = (U << (b + 10)) >> 4;
    uint64_t v = (V << (b + 10)) >> 4;
    uint64_t l = (L << (b + 10)) >> 4;
    if (b < 0) {
        while (u <= 0x199999999999999) {
            u *= 10;
            v *= 10;
            l *= 10;
            --p;
        }
    }
    for (;;) {
        u *= 10;
        v *= 10;
        l *= 10;
        const unsigned du = static_cast<unsigned>(u >> 60);
        if (du != static_cast<unsigned>(l >> 60)) {
            // The midpoints part here: the last digit is x's own, rounded
            // half to even.  It never carries into the digits before it.
            unsigned d = static_cast<unsigned>(v >> 60);
            const uint64_t r = v & FRAC;
            if (r > HALF || (r == HALF && (d & 1))) ++d;
            digitbuf[n++] = static_cast<char>('0' + d);
            break;
        }
        digitbuf[n++] = static_cast<char>('0' + du);
        u &= FRAC;
        v &= FRAC;
        l &= FRAC;
    }
    digitbuf[n] = 0;
    *length = n;
    *decpt = p;
    return 1;
}

// Shortest round-trip digits of a positive finite ax into digitbuf.
static int32_t shortest(double ax, int32_t* decpt) {
    int32_t len;
    if (fastdigits(ax, &len, decpt)) return len;
    dc::Vector<char> buf(digitbuf, DIGITBUFLEN);
    int n, point;
    if (!dc::FastDtoa(ax, dc::FAST_DTOA_SHORTEST, 0, buf, &n, &point))
        dc::BignumDtoa(ax, dc::BIGNUM_DTOA_SHORTEST, 0, buf, &n, &point);
    digitbuf[n] = 0;
    *decpt = point;
    return n;
}

// Exactly count digits of the exact binary value of ax, an exact tie away
// from zero; the library's fast counted generator gives up on ties.
static int32_t counted(double ax, int32_t count, int32_t* decpt) {
    dc::Vector<char> buf(digitbuf, DIGITBUFLEN);
    int n, point;
    if (!dc::FastDtoa(ax, dc::FAST_DTOA_PRECISION, count, buf, &n, &point))
        dc::BignumDtoa(ax, dc::BIGNUM_DTOA_PRECISION, count, buf, &n, &point);
    *decpt = point;
    return n;
}

char* dbldigits(double x, int32_t mode, int32_t count, int32_t* decpt, int32_t* sign, char** end) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    *sign = static_cast<int32_t>(bits >> 63);
    const double ax = x < 0 ? -x : x;

    int32_t len;
    if (ax == 0 || !(ax <= 1.7976931348623157e308)) {
        // Zero; no caller passes an infinity or a NaN, which read as zero here.
        digitbuf[0] = '0';
        len = 1;
        *decpt = 1;
    } else {
        len = shortest(ax, decpt);
    }

    if (mode != 0 && count < len) {
        if (count < 0) count = 0;
        const char next = digitbuf[count];
        if (next == '5' && count + 1 == len) {
            // The shortest string ends on the tie; x may lie on either side.
            len = count ? counted(ax, count, decpt) : 0;
        } else if (next > '4') {
            len = count;
            while (len > 0 && digitbuf[len - 1] == '9') --len;
            if (len == 0) {
                digitbuf[0] = '1';
                len = 1;
                ++*decpt;
            } else {
                ++digitbuf[len - 1];
            }
        } else {
            len = count;
        }
        while (len > 0 && digitbuf[len - 1] == '0') --len;
    }
    digitbuf[len] = 0;
    *end = digitbuf + len;
    return digitbuf;
}
