// Modified assignment, the assignment arrow as an operator: target f← B.
#pragma once

#include "memory/pocket.h"

// Apply the derived function of operator word 58 in the function register
// (left operand f) to the target in the left register (a name, a strand of
// names or a selection reference) and B in the right register.  Registers
// and the function register end empty; the result register holds B when
// something to the left takes the value.
void modassignop();
// Row 58 of the operator table resumed: the fills of a primitive's result
// have been made (in the result register); the assignment goes on.
void modassignresume();
// A primitive goes on in the executor (an APL-coded definition, ⍎): the
// modified assignment that applies it natively, its frame waiting at the
// head, hands itself over to that frame first, as for a function value, so
// that the result comes back to it there.  Nothing otherwise.
void modassign_handover();

// (A B ...) f← B: RANK or LENGTH ERROR unless B (an array) gives an item to
// each name of the strand t.
void modstrandcheck(W t, W b);

// The record of f← (a new reference) for f in the item register, which it
// empties.  A primitive's record is made once and shared (statements never
// change a record that others hold: binding copies it first).
W modassignrecord();

// A scalar primitive without side effects (arithmetic, logic, comparison):
// a modified assignment may apply it to the value, or to the one element
// selected, and store the result without the operator's frame.
inline bool purescalarcode(W f) { return f >= 2 && f <= 24 && f != 13 && f != 14; }
