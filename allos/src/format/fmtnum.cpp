// Number field layout.
#include "format/fmtnum.h"

// Longest text: sign, 64 integer places, point, 64 decimals; or an
// exponential mantissa of the same size with "E", minus and 10 digits.
static char16_t fmtbuf[160];

int32_t fmtexponent(char16_t* buf, int32_t exponent, char16_t minus) {
    int32_t n = 0;
    uint32_t mag = static_cast<uint32_t>(exponent);
    if (exponent < 0) {
        buf[n++] = minus;
        mag = 0u - mag;
    }
    char16_t rev[10];
    int32_t k = 0;
    do {
        rev[k++] = static_cast<char16_t>(u'0' + mag % 10);
        mag /= 10;
    } while (mag);
    while (k) buf[n++] = rev[--k];
    return n;
}

// Fixed notation of the digits after any sign; fills the integer and fraction
// widths (the integer width without the sign) and returns the characters written.
static int32_t fixed(char16_t* out, const char* digits, int32_t ndig, int32_t decpt, int32_t mindec,
                     char16_t point, NumberLayout* layout) {
    int32_t n = 0;
    if (decpt <= 0) {
        out[n++] = u'0';
        layout->intwidth = 1;
        if (ndig == 1 && digits[0] == '0') {
            layout->fracwidth = 0;
            return n;
        }
        out[n++] = point;
        for (int32_t i = 0; i < -decpt; ++i) out[n++] = u'0';
        for (int32_t i = 0; i < ndig; ++i) out[n++] = static_cast<char16_t>(digits[i]);
        layout->fracwidth = ndig - decpt + 1;
        return n;
    }
    int32_t i = 0;
    for (; i < ndig && i < decpt; ++i) out[n++] = static_cast<char16_t>(digits[i]);
    for (; i < decpt; ++i) out[n++] = u'0';
    int32_t decimals = 0;
    if (decpt < ndig) {
        out[n++] = point;
        for (; i < ndig; ++i) out[n++] = static_cast<char16_t>(digits[i]);
        decimals = ndig - decpt;
    }
    if (decimals < mindec) {
        if (decimals == 0) out[n++] = point;
        for (; decimals < mindec; ++decimals) out[n++] = u'0';
    }
    layout->intwidth = decpt;
    layout->fracwidth = decimals ? decimals + 1 : 0;
    return n;
}

char16_t* fmtdigits(const char* digits, int32_t ndig, int32_t decpt, int32_t sign, int32_t prec,
                    int32_t sci, int32_t mindec, NumberLayout* layout, char16_t point, char16_t minus) {
    if (ndig <= 0) {   // an empty string is zero
        digits = "0";
        ndig = 1;
        decpt = 1;
    }
    if (ndig > FMT_MAXPREC) ndig = FMT_MAXPREC;
    if (prec > FMT_MAXPREC) prec = FMT_MAXPREC;
    if (mindec > FMT_MAXDEC) mindec = FMT_MAXDEC;
    if (mindec < 0) mindec = 0;

    char16_t* out = fmtbuf;
    int32_t n = 0;
    if (sign) out[n++] = minus;
    const bool expo = sci || decpt <= -6 || decpt > prec;
    n += fixed(out + n, digits, ndig, expo ? 1 : decpt, mindec, point, layout);
    layout->intwidth += sign ? 1 : 0;
    layout->expwidth = 0;
    if (expo) {
        out[n++] = u'E';
        const int32_t e = fmtexponent(out + n, decpt - 1, minus);
        n += e;
        layout->expwidth = e + 1;
    }
    out[n] = 0;
    layout->length = n;
    return out;
}
