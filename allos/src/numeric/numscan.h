// Number text parsing: one number from the start of a text, with the
// characters of each role (minus, point, exponent, thousands, complex) given
// by the caller.
#pragma once

#include <cstdint>

#include "format/numtext.h"
#include "numeric/decconv.h"

using NumScanOptions = NumericOptions;

// A scanned number: element type 5 (f), 10 (z, real and imaginary) or 14 (dec).
struct ScannedNumber {
    int32_t type;
    union {
        double f;
        double z[2];
        Decimal128 dec;
    };
};

// Float representations (the values of ⎕FR).
constexpr int32_t FR_BINARY = 645, FR_DECIMAL = 1287;

// The line scanner's characters: minus "¯", point ".", exponent "E" "e",
// no thousands separator, complex "J" "j"; and the same without complex markers.
extern const NumericOptions numopts_scan;
extern const NumericOptions numopts_real;

// The options that numscan1, numscan2 and numscan4 read; ⎕VFI points it at one
// of the sets above before each call.
extern const NumericOptions* numscan_opts;

// A number's digits gathered as an integer and a power of ten, so that one
// whose integer fits 53 bits and whose power is at most 22 either way is
// made by one correctly rounded multiplication or division of exact values,
// without the library.
struct DecimalParts {
    uint64_t digits = 0;
    int ndigits = 0;          // significant digits taken
    int64_t power = 0;        // of ten, from the point
    int64_t expo = 0;         // the exponent as written, its sign aside
    bool expominus = false;
    bool fits = true;
    // digit d, and step -1 when it stands after the point
    void add(unsigned d, int step) {
        power += step;
        if (!digits && !d) return;
        if (++ndigits > 19) fits = false;
        else digits = digits * 10 + d;
    }
    void exponent(unsigned d) {
        if (expo < 100000) expo = expo * 10 + d;
    }
    // the value when it is made exactly so (true)
    bool exact(bool minus, double* v) const;
};

// The number in the 0-ended text s, when it is plain (blanks, a sign, digits
// with a point, an exponent, blanks) and exact as DecimalParts makes it.
bool plainnumber(const char* s, double* v);

// Read one number from text[0..length).  Nothing is skipped before it: a blank
// ends it.  *consumed counts the characters read, markers and signs included.
// The status is errno: 0; EINVAL (22) not a valid number (value zero); ERANGE
// (34) a part too large, replaced by the largest finite value of its sign;
// ENOMEM (12) no work buffer (nothing read, the value a complex zero).
// repr 645 gives a float64 (complex when the imaginary part is not zero),
// 1287 a decimal (complex of float64 when the imaginary part is not zero); any
// other repr converts nothing and leaves the value zero.
ScannedNumber* numscan(ScannedNumber* result, const NumScanOptions* opts, const char32_t* text, int64_t length,
                       int64_t* consumed, int32_t repr);

// The same over 1-, 2- and 4-byte characters with the options in numscan_opts.
ScannedNumber* numscan1(ScannedNumber* result, const uint8_t* text, int64_t length, int64_t* consumed, int32_t repr);
ScannedNumber* numscan2(ScannedNumber* result, const char16_t* text, int64_t length, int64_t* consumed, int32_t repr);
ScannedNumber* numscan4(ScannedNumber* result, const char32_t* text, int64_t length, int64_t* consumed, int32_t repr);

// Widening of scanned numbers when several gather into one constant:
// numconvert[4 * kind(target) + kind(source)], kinds from numkind by element
// type (0 float64, 1 decimal, 2 complex, 3 other).  Anything but a widening
// is NONCE ERROR.
using NumConverter = ScannedNumber* (*)(ScannedNumber* result, const ScannedNumber* number);
extern const NumConverter numconvert[16];
extern const uint8_t numkind[16];
