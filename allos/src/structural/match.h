// Match (dyadic ≡ and ≢, arrmatch) and the range scans: minimum and maximum
// of runs of elements by element type.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- range scans ------------------------------------------------------------------------
// Leaf routines: no allocation, no errors.  A scan of n elements takes its
// vector path when n is above its threshold; every threshold is "never"
// until scan_init has read the processor's features.
struct ScanThresholds {
    UW dbl;        // dblmin, dblmax
    UW i16;        // int16min, int16max and the int16 path of intmin, intmax
    UW i8second;   // the SSE2 byte kernels
    UW i8first;    // the SSE4.1 byte kernels
    UW i32;        // int32min, int32max and the int32 path of intmin, intmax
};
extern ScanThresholds scanthresholds;
// Set the thresholds from the processor's features (after cpufeat_init).
void scan_init();

// Minimum and maximum of n >= 1 elements of element type type, each written
// in the element's own width and signedness: char8 and 1-byte characters as
// unsigned bytes, int16, int32, float64, 2- and 4-byte characters unsigned,
// any other type as signed bytes.
void rangescan(uint32_t type, UW n, const void* data, void* omin, void* omax);

// The one-pass vector kernels behind it, for n >= 16 elements.  The signed
// byte, unsigned 16-bit and both 32-bit kernels need SSE4.1.
void minmaxu8(UW n, const void* data, void* omin, void* omax);
void minmaxi8(UW n, const void* data, void* omin, void* omax);
void minmaxi16(UW n, const void* data, void* omin, void* omax);
void minmaxu16(UW n, const void* data, void* omin, void* omax);
void minmaxi32(UW n, const void* data, void* omin, void* omax);
void minmaxu32(UW n, const void* data, void* omin, void* omax);

// Single results of n >= 1 elements.  The byte scans give the byte in the low
// 8 bits, zero-extended; the 16-bit scans the value in the low 16 bits.
uint32_t int8min(const void* data, UW n);
uint32_t int8max(const void* data, UW n);
uint32_t int16min(const void* data, UW n);
uint32_t int16max(const void* data, UW n);
int32_t int32min(const void* data, UW n);
int32_t int32max(const void* data, UW n);
double dblmin(const void* data, UW n);
double dblmax(const void* data, UW n);
// Type 3 int16, 4 int32, any other int8; the value sign-extended.
int32_t intmin(uint32_t type, UW n, const void* data);
int32_t intmax(uint32_t type, UW n, const void* data);

// ---- match ------------------------------------------------------------------------------------
// Dyadic ≡ and ≢ on the argument registers: the shared boolean scalar in the
// result register.
void matchprim();
void nomatchprim();
// 1 when the two values match: same rank and shape, compatible element types
// and equal items, numbers under the comparison tolerance in force.  Nested
// values are walked with frames on the state indicator, never on the machine
// stack.  Uses registers 7 and 8 and leaves them empty.
int arrmatch(W left, W right);
// One pair held in two slots (register slots or protected locals, which
// compaction relocates): 0 differ, 1 same, 2 same so far (their items must be
// compared).  Deferred values in the slots are resolved first.
int matchstep(W* left, W* right);
// Two arrays held in slots: 0, 1, or 2 when both are nested.
int simplematch(W* left, W* right);
