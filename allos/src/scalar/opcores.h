// The cores of the operators over scalar functions: outer product and inner
// product through the descriptors' whole-array routines, and the choice of a
// descriptor for an operator.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "scalar/dispatch.h"

// The descriptor an operator core uses for scalar function code and the
// argument element types, moved on retries places for the retries that an
// overflow made; null when the cores must not run the function (nested or
// unsuitable types, a function the cores leave alone, the chain exhausted).
const FunctionDescriptor* opdescriptor(int code, uint32_t lt, uint32_t rt, int retries);

// ⍺∘.f⍵ for the simple arrays in the left and right registers with
// descriptor d: one whole-array call per left element against the whole
// right argument.  Rank, count and shape of the result are set in acc_result.
// False when d has no whole-array routine (nothing changed but the arguments'
// element types); a give-up jumps to kernel_jmp.
bool outercore(const FunctionDescriptor* d);

// The array in the right register with its first axis made its last.
void lastaxisfirst();
