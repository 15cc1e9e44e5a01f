// The each operator f¨ (operator word 71).
#pragma once

#include "memory/pocket.h"

// First application (resume 0): f¨ in the function register, the arguments in
// their registers; resumption (resume 1): the each frame at the head, the
// operand's result for the current item in the result register.  Leaves the
// result in the result register, or no value when the operand gave none.
void opeach(int resume, W code);

// Codes 82-84: an array of functions (the record's right operand), as the
// member access of an array of namespaces makes it, applied item by item:
// ⍺[i] F[i] ⍵[i], with a single function, left or right item extended to
// every item of the others.  Resumable as each is; arrays of operators (83,
// 84) are NONCE ERROR.
void opfnarray(int resume, W code);
