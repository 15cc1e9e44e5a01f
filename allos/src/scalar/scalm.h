// The monadic scalar functions: the driver that applies one by code to
// whatever the right register holds, the handlers of the primitives, and the
// result helpers of the array handlers.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Monadic function codes: 0 zeros, 1 roll, 2 conjugate, 3 negate, 4
// direction, 5 reciprocal, 6 ceiling, 7 floor, 8 exponential, 9 logarithm,
// 10 magnitude, 11 factorial, 12 pi times, 13 e to the pi times, 14 not,
// 15 round.
constexpr int NMONADIC = 16;

// Apply the function with that code to the right register: scalars through
// their kernels, simple arrays through the array handlers, nested arrays item
// by item on frames of the state indicator.  The result is in the result
// register; the right register is empty when its pocket was taken over.
void scalarmonadic(int code);
// By primitive code, for the operators: 38 roll, 2 to 12 and 14; any other
// code is SYNTAX ERROR 23.
void monadicbycode(int code);

// Array handler of a simple non-empty array of rank 1 or more in the right
// register: (element count, ⎕FR is 1287, element type, rank).
using MonadicArray = void (*)(UW n, bool dec, uint32_t type, uint32_t rank);
extern MonadicArray monadic_arrayhandlers[NMONADIC];

// Element loop of an array handler: (result data, argument data, n); both may
// be the same memory.
using MonLoop = int (*)(void* z, const void* x, UW n);
// The result of an array handler in type z from the right argument of type x:
// the argument itself when the types agree and it is unshared and not mapped
// (the loop runs in place), else a new array of its shape.  The narrowest bit
// is set as given; the loop's answer is returned.
int monres(uint32_t z, uint32_t x, UW n, bool narrowest, MonLoop loop);
// A boolean result of one element becomes an int8 0 or 1.
void bool1fix(UW n);
// The right argument itself becomes the result.
void moveright();
// Zeros of the right argument's shape: the shared 0 for a scalar, else a
// boolean array (int8 for one element).
void zerosof(UW n);
// Complement of a boolean right argument.
void boolnot();
// One of the four functions of one boolean right argument, by its truth
// table s: 0 zeros, 1 the argument itself, 2 not, 3 ones (n elements).
void boolfn1(int s, UW n);
// Element loops of b+1 (1 + bit) and b−1 (bit − 1) from n bits into int8
// bytes, 8 elements per 8-byte word: up to 7 spare bytes of the last word are
// written.  The number of words written.
int boolplus1(void* z, const void* bits, UW n);
int boolminus1(void* z, const void* bits, UW n);

// The array handlers of a simple non-empty right argument with n elements
// (for n = 1 of any rank), under ⎕FR 1287 when dec: which is 0 negate, 1
// magnitude; 0 floor, 1 ceiling, 2 round.
void negmag(UW n, bool dec, int which);
void floorarr(UW n, bool dec, int which);
void directionarr(UW n);
// Reciprocal under the division mode div (1: ÷0 is 0), whatever ⎕DIV holds.
void reciprocalarr(UW n, bool dec, int div);
void notarr(UW n);
void exparr(UW n, bool dec);
void lnarr(UW n, bool dec);
void pitimesarr(UW n, bool dec);
// e to the power π times the argument (the idiom *○).
void exppiarr(UW n, bool dec);

// The monadic primitive handlers.
void conjugatefn();
void negatefn();
void directionfn();
void reciprocalfn();
void ceilingfn();
void floorfn();
void expfn();
void lnfn();
void magnitudefn();
void pitimesfn();
void notfn();

// The scalar entries of the monadic kernels: the right register holds a
// simple scalar.
void ss_negate();
void ss_direction();
void ss_reciprocal();
void ss_ceiling();
void ss_floor();
void ss_magnitude();
void ss_pitimes();
void ss_not();
void ss_round();
