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
// Release both arguments and the derived function in the function register.
void proddrop();

// ---- the frame of the item-by-item loops -----------------------------------------------------
// An operator frame of subkind 68: slot 1 the derived function, 2 the nested
// result being filled, 3 ⍵, 4 ⍺ (words 5 to 8), further slots and plain words
// after them.  The outer-product loop has 4 slots, the inner-product loop 5;
// word 4 tells them apart on resumption.
enum : int { PF_FN = 5, PF_RESULT = 6, PF_RIGHT = 7, PF_LEFT = 8 };

// The nested result (rank, count and shape as set in acc_result) into the
// result register, then a frame of subkind 68 with extra words after the
// 5-word header (nslots slots first), taking the function register, the arguments and
// the result.
W* prodframe(W extra, W nslots);
// Pop the head product frame, its nested result finished in the result
// register: VALUE ERROR when some items have a value and others not while a
// value is wanted, no value when none has one, the prototype of an empty
// result, and simple scalars made a simple array.
void prodfinish();

// No item of the nested arguments in the left and right registers compares
// tolerantly: ⎕CT is 0, or no item is float64, nested, complex, rational,
// int64 or decimal.
bool exactitems();
