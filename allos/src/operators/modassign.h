// Modified assignment, the assignment arrow as an operator: target f← B.
#pragma once

// Apply the derived function of operator word 58 in the function register
// (left operand f) to the target in the left register (a name, a strand of
// names or a selection reference) and B in the right register.  Registers
// and the function register end empty; the result register holds B when
// something to the left takes the value.
void modassignop();
