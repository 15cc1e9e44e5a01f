// Services that operators and primitives share, and the one entry through
// which every derived function is applied.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Read the axis register as axis numbers less ⎕IO into out (room for 15)
// and release it; the count.  RANK ERROR above rank 1 or for an axis not
// below limit, LENGTH ERROR for more than 15 axes, all "Invalid axis".
int axislist(int32_t* out, uint32_t limit);

// Derived-function records (kind 9): left operand, operator word, right
// operand.  Flag 0x80 marks a record whose left operand is bound (closed),
// 0x40 a train, whose operator word holds its middle function.
constexpr int DR_LEFT = 3, DR_OP = 4, DR_RIGHT = 5;
constexpr uint32_t DR_CLOSED = 0x80, DR_TRAIN = 0x40;
// Operator words of the wrappers the executor makes.
constexpr W CODE_CALLERFN = 10;  // an APL-coded definition's operand, run where the primitive was called
constexpr W CODE_NSFN = 69;      // a function bound to the namespace in its right slot
constexpr W CODE_AXISFN = 108;   // a function with a bound axis
constexpr W CODE_TRAIN = 210;    // the dispatch code of every train
constexpr W CODE_FNARRAY = 82;   // an array of functions (right slot: the nested array of them)
constexpr W CODE_OPARRAY1 = 83;  // an array of monadic operators
constexpr W CODE_OPARRAY2 = 84;  // an array of dyadic operators
constexpr W CODE_SYSOPFIRST = 240;   // system operators: 240 + the token's operand byte
constexpr W CODE_VARIANT = 252;      // ⍠ and ⎕VARIANT

// The right argument brought to the left argument's shape for an item-wise
// pairing, into the result register (the right register emptied).  A right
// argument whose axes are all 1 is reshaped to the left's shape unless the
// left's axes are all 1 too and its rank is not higher; a left argument whose
// axes are all 1 takes any right argument as it is; otherwise the ranks must
// agree (RANK ERROR) and the lengths (LENGTH ERROR).  The registers are left
// as they were on an error.
void opconform();

// A derived-function record (count 1) with operator word code and both
// operand slots empty; the caller stores the operands with their references.
W* mkderived(W code);

// Drop the record in the function register in favour of its operand in word
// w (DR_LEFT or DR_RIGHT), which the function register takes; the other
// operand goes to *other when given.  A record that stays alive lends them
// with one reference more.
void opdropto(int w, W* other);

// Apply the derived function in the function register to the argument
// registers (resume 0), leaving the result in the result register.  code is
// its operator word.  Resumption (resume 1) comes with the operators that run
// defined operands.
void opapply(int resume, W code);

// The call that ends an operator: the function register applied to the
// argument registers and handed on.  Under the performance monitor a marker
// (MK_MONWAIT, the operator's token in word 5) stays on the state indicator
// under the call, so that the operator completes, and is timed, when the call
// returns: a call handed on to a defined function would never come back to it.
// The fills of a primitive's result are made through the executor too.
// argflag as for applyfn.
void oplastcall(W code, int argflag = 0);
// The same for an operator whose application ends in an APL-coded
// definition: its text run on the registers, never returning here.
[[noreturn]] void opmodel(W code, const char* text);
constexpr uint32_t MK_MONWAIT = 172;
// Whether the frame of operator word code, at the head of the state
// indicator, goes on from its words alone when what it applied returns (no
// native caller waits under it).
bool op_resumesfromframe(W code);
