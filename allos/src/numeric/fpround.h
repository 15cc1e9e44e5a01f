// Rounding helpers and the floating-point status.
//
// The processor's exception masks and rounding control are never changed: all
// exceptions stay masked and rounding stays to nearest even.  Faults leave
// sticky flags that fpcheck reads and clears.
#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/cpufeat.h"

// The fault flags of the SSE status register: invalid, divide-by-zero, overflow.
constexpr uint32_t FP_INVALID = 1, FP_ZERODIVIDE = 4, FP_OVERFLOW = 8;
constexpr uint32_t FP_FAULTS = FP_INVALID | FP_ZERODIVIDE | FP_OVERFLOW;

// The processor's round instruction with its mode in the instruction itself
// (imm bit 3 keeps the precision flag quiet).
template <int Imm>
inline double roundsd(double x) {
    double r;
    __asm__("roundsd %2, %1, %0" : "=x"(r) : "x"(x), "i"(Imm));
    return r;
}

// Ties to even without the instruction: adding 2^52 leaves no fraction bits,
// so the addition itself rounds under the default mode.
inline double roundnear_plain(double x) {
    constexpr double TWO52 = 4503599627370496.0;
    if (x != x) return x + x;   // quiet a signalling NaN, as the instruction does
    const double a = std::fabs(x);
    if (!(a < TWO52)) return x;
    return std::copysign(a + TWO52 - TWO52, x);
}

// Nearest integral value, ties to even; the sign of a zero result follows x.
inline double roundnear(double x) { return has_sse41() ? roundsd<8>(x) : roundnear_plain(x); }
// Greatest integral value not above x.
inline double floorfp(double x) { return has_sse41() ? roundsd<9>(x) : std::floor(x); }
// Least integral value not below x.
inline double ceilfp(double x) { return has_sse41() ? roundsd<10>(x) : std::ceil(x); }

// The fault flags raised on this thread since the last clear (0 when none);
// when any is set exactly those are cleared.
uint32_t fpcheck();

// The x87 state of one bracket around foreign code (library loading, printer
// drivers).  Each bracket keeps its own area, so brackets nest and threads
// never share one.
struct FpSaveArea {
    alignas(16) unsigned char image[108];
};

// Save the x87 state into *area and reinitialise the unit (control word
// 0x037F, status clear, stack empty).
void fpsave(FpSaveArea* area);
// Reload the state that fpsave saved into *area.
void fprestore(const FpSaveArea* area);
