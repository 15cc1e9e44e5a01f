// The each operator f¨ (operator word 71).
#pragma once

#include "memory/pocket.h"

// First application (resume 0): f¨ in the function register, the arguments in
// their registers; resumption (resume 1): the each frame at the head, the
// operand's result for the current item in the result register.  Leaves the
// result in the result register, or no value when the operand gave none.
void opeach(int resume, W code);
