// The cores of the operators over scalar functions: outer product and inner
// product through the descriptors' whole-array routines (the operators choose
// the descriptors, opkernel).
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "scalar/dispatch.h"

// ⍺∘.f⍵ for the simple arrays in the left and right registers with
// descriptor d: one whole-array call per left element against the whole
// right argument.  Rank, count and shape of the result are set in acc_result.
// False when d has no whole-array routine (nothing changed but the arguments'
// element types); a give-up jumps to kernel_jmp.
bool outercore(const FunctionDescriptor* d);

// ⍺ f.g ⍵ for the simple arrays in the left and right registers, f and g
// scalar function codes, len rows of ⍺, inner length n, c columns of ⍵ (the
// result's rank, count and shape set in acc_result, none of them empty): per
// row of ⍺ one whole-array run of g against all of ⍵ (a one-element side is
// extended instead, in one run for the whole product) and one reduction by f
// through its kernels along the inner axis.  True with the result in the
// result register (squeezed) and the arguments still in their registers;
// false when f's kernels decline, the registers as they were (a boolean ⍺
// may have become int8).
bool innercore(int f, int g, UW len, UW n, UW c);

// The array in the right register with its first axis made its last.
void lastaxisfirst();
