// Number text conversion.
#include "format/numtext.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "numeric/fpround.h"

void numtext_localepoint(char* text) {
    const char point = std::localeconv()->decimal_point[0];
    for (char* c = text; point != '.' && *c; c++)
        if (*c == '.') *c = point;
}

double numtext_float(const char* text) {
    const double r = std::strtod(text, nullptr);
    if (!std::isfinite(r)) {
        fpcheck();
        return std::signbit(r) ? -1.7976931348623157e308 : 1.7976931348623157e308;
    }
    if (r > -1 && r < 1) errno = 0;
    return r;
}

// Largest finite decimal: coefficient 10^34-1, exponent 6111.
constexpr uint64_t DMAX_HI = 0x5FFFED09BEAD87C0, DMAX_LO = 0x378D8E63FFFFFFFF;

Decimal128* numtext_decimal(Decimal128* result, const char* text) {
    // The decimal library reads only "." as the point: translate the locale's.
    char local[256];
    char* heap = nullptr;
    char* src = const_cast<char*>(text);
    const char lpoint = std::localeconv()->decimal_point[0];
    if (lpoint != '.' && std::strchr(text, lpoint)) {
        const size_t n = std::strlen(text) + 1;
        src = n <= sizeof local ? local : heap = static_cast<char*>(std::malloc(n));
        if (!src) {   // no room for the copy: the text is read as it stands
            src = const_cast<char*>(text);
        } else {
            for (size_t i = 0; i < n; ++i) src[i] = text[i] == lpoint ? '.' : text[i];
        }
    }
    Decimal128 r = bid128_from_string(src, BID_ROUNDING_TO_NEAREST, decstatus());
    std::free(heap);

    if (bid128_isInf(r)) {
        fpcheck();
        *decstatus() = 0;
        r.w[BID_HIGH_128W] = (r.w[BID_HIGH_128W] & (uint64_t{1} << 63)) | DMAX_HI;
        r.w[BID_LOW_128W] = DMAX_LO;
        errno = ERANGE;
    } else {
        Decimal128 one = bid128_from_int32(1), mone = bid128_from_int32(-1);
        if (bid128_quiet_less(r, one, decstatus()) && bid128_quiet_greater(r, mone, decstatus())) errno = 0;
    }
    *result = r;
    return result;
}
