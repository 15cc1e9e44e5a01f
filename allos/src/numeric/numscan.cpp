// Number text parsing.
#include "numeric/numscan.h"

#include <cerrno>
#include <cstdlib>

#include "memory/pocket.h"
#include "state/aplerror.h"

namespace {

const char32_t scanminus[] = {U'¯'};
const char32_t scanpoint[] = {U'.'};
const char32_t scanexpo[] = {U'E', U'e'};
const char32_t scancmpx[] = {U'J', U'j'};
const CharList minuslist = {1, scanminus};
const CharList pointlist = {1, scanpoint};
const CharList expolist = {2, scanexpo};
const CharList cmpxlist = {2, scancmpx};

inline bool isdigit32(char32_t c) { return c >= U'0' && c <= U'9'; }

// Largest finite float64 of a decimal's sign when the decimal is beyond it.
double dectodbl(Decimal128 d) {
    _IDEC_flags local = 0;   // this conversion's overflow is not the caller's fault
    const double r = bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, &local);
    if (r > 1.7976931348623157e308) return 1.7976931348623157e308;
    if (r < -1.7976931348623157e308) return -1.7976931348623157e308;
    return r;
}

// The number in buf (its point "."), read by the library in the locale's form.
double libraryfloat(char* buf) {
    numtext_localepoint(buf);
    return numtext_float(buf);
}

template <class C>
ScannedNumber* scan(ScannedNumber* res, const NumericOptions* o, const C* text, int64_t len, int64_t* consumed,
                    int32_t repr) {
    errno = 0;
    char stackbuf[256];
    char* heap = nullptr;
    char* buf = stackbuf;
    if (len >= static_cast<int64_t>(sizeof stackbuf)) {
        // Every character read adds at most one to the text.
        heap = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
        if (!heap) {
            errno = ENOMEM;
            res->type = ET_CMPX;
            res->z[0] = res->z[1] = 0;
            *consumed = 0;
            return res;
        }
        buf = heap;
    }
    const CharList* minus = o ? o->minus : nullptr;
    const CharList* point = o ? o->point : nullptr;
    const CharList* expo = o ? o->expo : nullptr;
    const CharList* thousands = o ? o->thousands : nullptr;
    const CharList* cmpx = o ? o->complex : nullptr;
    auto at = [text](int64_t j) { return static_cast<char32_t>(text[j]); };

    double part[2] = {0, 0};
    Decimal128 dpart[2];
    dpart[0] = dpart[1] = bid128_from_int32(0);
    bool range = false;
    int64_t i = 0;
    for (int k = 0; k < 2; ++k) {
        int64_t b = 0;
        bool digits = false;
        // the digits as an integer times a power of ten while they fit
        DecimalParts mant;
        if (i < len && inchars(minus, at(i))) {
            buf[b++] = '-';
            ++i;
        }
        for (; i < len; ++i) {
            const char32_t c = at(i);
            if (isdigit32(c)) {
                buf[b++] = static_cast<char>(c);
                mant.add(unsigned(c - U'0'), 0);
                digits = true;
            } else if (!inchars(thousands, c)) {
                break;
            }
        }
        if (i < len && inchars(point, at(i))) {
            buf[b++] = '.';
            for (++i; i < len && isdigit32(at(i)); ++i) {
                buf[b++] = static_cast<char>(at(i));
                mant.add(unsigned(at(i) - U'0'), -1);
                digits = true;
            }
        }
        bool expotaken = false, expodigits = false;
        if (len - i >= 2 && inchars(expo, at(i))) {
            // A marker not followed by a minus or a digit is not part of the number.
            if (inchars(minus, at(i + 1))) {
                buf[b++] = 'E';
                buf[b++] = '-';
                i += 2;
                expotaken = true;
                mant.expominus = true;
            } else if (isdigit32(at(i + 1))) {
                buf[b++] = 'E';
                ++i;
                expotaken = true;
            }
            for (; expotaken && i < len && isdigit32(at(i)); ++i) {
                buf[b++] = static_cast<char>(at(i));
                mant.exponent(unsigned(at(i) - U'0'));
                expodigits = true;
            }
        }
        bool bad = !digits;
        if (!bad && i < len && (inchars(minus, at(i)) || inchars(point, at(i)))) {
            bad = true;   // such as the second point of 1.2.3: read, and wrong
            ++i;
        }
        if (bad || (expotaken && !expodigits)) {
            errno = EINVAL;
            break;
        }
        buf[b] = 0;
        if (repr == FR_BINARY) {
            if (!mant.exact(buf[0] == '-', &part[k])) part[k] = libraryfloat(buf);
        } else if (repr == FR_DECIMAL) {
            numtext_decimal(&dpart[k], buf);
        }
        if (errno == ERANGE) {
            range = true;
            errno = 0;
        }
        // After the real part: the imaginary part follows a complex marker
        // when a digit, a minus, or a point and a digit come next.
        if (k == 1 || len - i < 2 || !inchars(cmpx, at(i))) break;
        const char32_t c = at(i + 1);
        if (!(isdigit32(c) || inchars(minus, c) || (len - i >= 3 && inchars(point, c) && isdigit32(at(i + 2)))))
            break;
        ++i;
    }
    std::free(heap);
    *consumed = i;

    if (repr == FR_DECIMAL) {
        if (bid128_isZero(dpart[1])) {
            res->type = ET_DECF_BID;
            res->dec = dpart[0];
        } else {
            res->type = ET_CMPX;
            res->z[0] = dectodbl(dpart[0]);
            res->z[1] = dectodbl(dpart[1]);
        }
    } else if (part[1] == 0) {
        res->type = ET_FLOAT;
        res->f = part[0];
    } else {
        res->type = ET_CMPX;
        res->z[0] = part[0];
        res->z[1] = part[1];
    }
    if (range) errno = ERANGE;
    return res;
}

ScannedNumber* same(ScannedNumber* r, const ScannedNumber* n) {
    *r = *n;
    return r;
}

ScannedNumber* dec_from_float(ScannedNumber* r, const ScannedNumber* n) {
    const double f = n->f;
    r->type = ET_DECF_BID;
    r->dec = dbltodec(f);
    return r;
}

ScannedNumber* cmpx_from_float(ScannedNumber* r, const ScannedNumber* n) {
    const double f = n->f;
    r->type = ET_CMPX;
    r->z[0] = f;
    r->z[1] = 0;
    return r;
}

ScannedNumber* cmpx_from_dec(ScannedNumber* r, const ScannedNumber* n) {
    const double f = dectodbl(n->dec);
    r->type = ET_CMPX;
    r->z[0] = f;
    r->z[1] = 0;
    return r;
}

ScannedNumber* narrowing(ScannedNumber*, const ScannedNumber*) { APLERR(ERR_NONCE); }

}  // namespace

bool DecimalParts::exact(bool minus, double* v) const {
    static const double tens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    int64_t e = power + (expominus ? -expo : expo);
    if (!fits || digits > (uint64_t(1) << 53) || e < -22 || e > 22) return false;
    double x = double(digits);
    x = e < 0 ? x / tens[-e] : x * tens[e];
    *v = minus ? -x : x;
    return true;
}

bool plainnumber(const char* s, double* v) {
    auto digit = [&s]() { return *s >= '0' && *s <= '9'; };
    DecimalParts m;
    while (*s == ' ') s++;
    bool minus = *s == '-', any = false;
    if (*s == '-' || *s == '+') s++;
    for (; digit(); s++) m.add(unsigned(*s - '0'), 0), any = true;
    if (*s == '.')
        for (s++; digit(); s++) m.add(unsigned(*s - '0'), -1), any = true;
    if (!any) return false;
    if (*s == 'E' || *s == 'e') {
        s++;
        if (*s == '-' || *s == '+') m.expominus = *s++ == '-';
        if (!digit()) return false;
        for (; digit(); s++) m.exponent(unsigned(*s - '0'));
    }
    while (*s == ' ') s++;
    return !*s && m.exact(minus, v);
}

const NumericOptions numopts_scan = {&minuslist, &pointlist, &expolist, nullptr, &cmpxlist};
const NumericOptions numopts_real = {&minuslist, &pointlist, &expolist, nullptr, nullptr};
const NumericOptions* numscan_opts = &numopts_scan;

ScannedNumber* numscan(ScannedNumber* result, const NumScanOptions* opts, const char32_t* text, int64_t length,
                       int64_t* consumed, int32_t repr) {
    return scan(result, opts, text, length, consumed, repr);
}

ScannedNumber* numscan1(ScannedNumber* result, const uint8_t* text, int64_t length, int64_t* consumed, int32_t repr) {
    return scan(result, numscan_opts, text, length, consumed, repr);
}

ScannedNumber* numscan2(ScannedNumber* result, const char16_t* text, int64_t length, int64_t* consumed,
                        int32_t repr) {
    return scan(result, numscan_opts, text, length, consumed, repr);
}

ScannedNumber* numscan4(ScannedNumber* result, const char32_t* text, int64_t length, int64_t* consumed,
                        int32_t repr) {
    return scan(result, numscan_opts, text, length, consumed, repr);
}

// Rows: target float64, decimal, complex, other; columns the same for the source.
const NumConverter numconvert[16] = {
    same,           narrowing, narrowing, narrowing,
    dec_from_float, same,      narrowing, narrowing,
    cmpx_from_float, cmpx_from_dec, same, narrowing,
    narrowing,      narrowing, narrowing, narrowing,
};

const uint8_t numkind[16] = {3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 2, 3, 1, 3, 1, 0};
