// Small interpreter services: file errors from errno, tolerant comparison of
// binary and decimal floats, the current namespace-scoped system variables,
// integer-to-text conversion, the floating-point status, a bit search and the
// name class of a value.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"

// Raise FILE ERROR 100 + errno (the OS code in the high half of the OS word).
[[noreturn]] void raise_errno();

// Tolerant equality: b = 0 needs t > |a|; otherwise exact, or the difference
// within t times the larger magnitude.
bool tol_eq(double a, double b, double t);
// The same rule for decimal128 values.
bool dec_teq(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t);
// Tolerant order of two decimal128 values: -1, 0 (tolerantly equal) or 1.
int dec_tcmp(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t);

// The namespace-scoped system variables of the current namespace.
int curio();
int curdiv();
// ⎕FR: 645 when unset; DOMAIN ERROR when marked invalid (the value 1).
int curfr();
// ⎕CT, or ⎕DCT as a double when ⎕FR is 1287.
double curct();

// Decimal text of v, 0-ended, in 4- or 2-byte units; the length.
int itou32(char32_t* buffer, int32_t v);
int itou16(char16_t* buffer, int32_t v);
// Append src to the 0-ended text in dst (size units), leaving it 0-ended; the new length.
UW wcsappend(char16_t* dst, const char16_t* src, UW size);

// The right argument (a scalar or vector of characters, or of character
// scalars) becomes a 4-byte character vector in the right register; RANK
// ERROR above rank 1, DOMAIN ERROR for what is not characters.
void convarg();

// The SSE fault flags (mask 0xD) or-ed with this thread's decimal flags, both cleared.
uint32_t fpstatus();

// Position of the first bit from start over n bits (64-bit words, most
// significant bit first) that differs from value; n when none.
UW bitfind(const UW* bits, UW start, UW n, int value);

// The name class a value gives its name (0 none, 2 array, 3 function, 9 or
// 10 namespace); with flag, a function record not marked as a function counts
// as an array.
int objclass(W value, int flag);
int objclass_ns(W value);
