// The dyadic scalar handlers and their fast path for two simple scalars: one
// kernel per pair of element types, found in the function's pair table.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// A kernel reads the argument registers and leaves its result through a
// scalar result constructor.
using SsKernel = void (*)();
// 15 rows (left type) of 16 entries (right type): entry 16 * left + right.
constexpr int SSROWS = 15, SSCOLS = 16;
// The ordering test: non-zero when x ≤ y under the comparison tolerance.
using SsOrder = int (*)(W* x, W* y);
// The equality test of the left and right registers.
using SsEqual = int (*)();
extern const SsKernel* const ss_plustable;
extern const SsKernel* const ss_minustable;
extern const SsKernel* const ss_timestable;
extern const SsKernel* const ss_dividetable;
extern const SsKernel* const ss_maxtable;
extern const SsKernel* const ss_mintable;
extern const SsKernel* const ss_residuetable;
extern const SsOrder* const ss_ordertable;
extern const SsEqual* const ss_equaltable;

// Dyadic handlers: + - × ÷ ⌈ ⌊ |; the comparisons, which give the shared
// boolean scalars; ∨ ∧ ⍱ ⍲, whose fast path takes only the shared boolean
// scalars (by identity).
void plusfn();
void minusfn();
void timesfn();
void dividefn();
void maxfn();
void minfn();
void residuefn();
void powerfn();
void logfn();
void circlefn();
void lessfn();
void lesseqfn();
void equalfn();
void greatereqfn();
void greaterfn();
void notequalfn();
void orfn();
void andfn();
void norfn();
void nandfn();

// Identity step: the right argument's pocket becomes the result.
void wtoz();

// Error stubs of the character cells.
[[noreturn]] void ss_domaind();
[[noreturn]] void ss_domainm();

// An infinity is DOMAIN ERROR; anything else (NaN too) passes.
double chkinf(double x);
// The real part of a complex value whose imaginary part is negligible, else DOMAIN ERROR.
double cmpxreal(double re, double im);

// With two scalar arguments the only valid axis is an empty vector.
void ss_axischeck();

// The general dyadic driver: conformability, scalar extension and the element
// loops.  Handlers hand over to it whatever the fast path does not take.
void scalardyadic(int code);
