// Digit generation for 64-bit binary floats.
//
// A digit string is (digits, decimal-point position p, sign): the magnitude is
// 0.d1d2d3... x 10^p, with no leading zero and no trailing zero; zero is "0"
// with p = 1.  The digits live in one static buffer that the next call
// overwrites: interpreter thread only, copy or lay them out first.
#pragma once

#include <cstdint>

// 17 digits and a NUL.
constexpr int DIGITBUFLEN = 18;
extern char digitbuf[DIGITBUFLEN];

// mode 0: the shortest digits that read back as x (count ignored).
// mode != 0: at most count significant digits of x, rounded as the display
// wants it: the exact binary value is rounded, an exact tie away from zero.
// Returns digitbuf; *end points after the last digit (the digits may be empty
// only in the rounding mode, for count 0).
char* dbldigits(double x, int32_t mode, int32_t count, int32_t* decpt, int32_t* sign, char** end);

// Shortest digits of a positive x with 2^-6 <= x < 2^53 by the fast exact
// method: 1 with digitbuf, *length and *decpt set, or 0 (nothing written) when
// x lies outside that range.
int32_t fastdigits(double x, int32_t* length, int32_t* decpt);
