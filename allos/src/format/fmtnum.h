// Number field layout: a digit string laid out as the display writes numbers.
#pragma once

#include <cstdint>

// The widths of one laid-out number.
struct NumberLayout {
    int32_t intwidth;   // characters before the point, the minus included (the mantissa's when exponential)
    int32_t fracwidth;  // from the point to the last digit, the point included; 0 without a point
    int32_t expwidth;   // the exponent with its "E"; 0 in fixed notation
    int32_t length;     // all characters of the text
};

// The largest precision and minimum decimals honoured; larger requests are
// treated as these so that the text always fits its buffer.
constexpr int32_t FMT_MAXPREC = 64;
constexpr int32_t FMT_MAXDEC = 64;

// Lay out the digit string (value 0.d1d2... x 10^decpt; "0" with decpt 1 is
// zero) as fixed or exponential text.  Exponential when sci is set, when the
// value is below 0.000001 (decpt <= -6) or when the integer part would need
// more than prec digits.  Returns a static NUL-terminated buffer that the
// next call overwrites.
char16_t* fmtdigits(const char* digits, int32_t ndig, int32_t decpt, int32_t sign, int32_t prec,
                    int32_t sci, int32_t mindec, NumberLayout* layout, char16_t point, char16_t minus);

// Write an exponent in decimal without leading zeros ("0" for zero), the
// minus character first when negative; returns the characters written (no NUL).
int32_t fmtexponent(char16_t* buf, int32_t exponent, char16_t minus);
