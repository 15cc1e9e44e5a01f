// Outer product ∘.f and inner product f.g: the derived functions of the
// product dot (operator word 68).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr W CODE_DOT = 68, CODE_JOT = 56;

// The entry for operator word 68: resume 0 for a fresh application (the
// derived function in the function register), 1 when the run loop returns to
// a product frame after a defined operand completed.
void prodop(int resume, W code);

// ⍺∘.f⍵ on the registers; the result in the result register.
void outerprod();
// ⍺ f.g ⍵ on the registers; the result in the result register.
void innerprod();
// The general inner-product loop; resume 1 when an operand returned to it.
void innereach(int resume);

// The arguments of a product checked: SYNTAX ERROR (source line) without a
// left argument; a namespace argument enclosed; DOMAIN ERROR (line + 2) for
// an argument that is not an array.
void prodargs(int line);
// The frame of the item-by-item loops is the nested-result frame (opframe,
// subkind 68): the outer-product loop has 4 slots, the inner-product loop 5;
// word 4 tells them apart on resumption.

// No item of the nested arguments in the left and right registers compares
// tolerantly: ⎕CT is 0, or no item is float64, nested, complex, rational,
// int64 or decimal.
bool exactitems();
