// What the operators that build a result item by item share: the frame that
// holds the nested result across operand calls and the step that finishes
// it, the identity elements of reductions over empty axes, and the choice of
// a scalar kernel for a function code and a pair of element types, redone
// one result type wider after an integer overflow.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "scalar/dispatch.h"
#include "scalar/reducecore.h"

// Words of a nested-result frame (a class-5 frame whose subkind is the
// operator's code): slot 1 the derived function being applied, slot 2 the
// nested result under construction, slot 3 the right argument, slot 4 the
// left argument or 0; the owner's own words follow.
enum : int { NF_FN = 5, NF_RESULT = 6, NF_RIGHT = 7, NF_LEFT = 8, NF_OWN = 9 };

// Release the left and right argument registers (opdrop_aw: and the
// derived function in the function register).
void opdrop_w2();
void opdrop_aw();

// A namespace (not an object representation) or namespace reference in the
// slot becomes a nested scalar holding it, so that item-wise code takes it as
// one item; anything else stays.
void enclosens(W* slot);

// Allocate the nested result whose shape the owner set in acc_result (rank,
// count, shape), push a frame of subkind code with extra words after the
// first five and nslots zeroed slots, and move the function register, the
// result and the right and left arguments into slots 1 to 4 (registers
// emptied).  The result's items are 0 (no value) until stored.
void opframe(W code, W extra, W nslots);

// Pop the nested-result frame at the head, leaving its result in the result
// register: no value when no item has one (VALUE ERROR when some have one and
// some not while a value is wanted); an empty result takes the prototype of
// what the operand gave for the arguments' prototypes; a result of simple
// scalars becomes a simple array.
void opfinish();

// The empty nested result in the result register, whose prototype word holds
// the operand's result for the prototypes, gets that result's prototype.
void opemptyproto();

// The result of a reduction of the right argument over an empty axis by the
// operand fn, with the result's shape already set in acc_result: every item
// is fn's identity, shaped like the argument's prototype when the argument is
// nested.  Wrappers (plain, namespace-bound, axis) are looked through.
// DOMAIN ERROR for a function without an identity (a defined one included),
// or an axis left unused; SYNTAX ERROR for two axes.  The argument registers and the derived function
// in the function register are released.
void opidentity(W fn);

// Kernel choice.  An operator that runs a descriptor sets opretry to 0, then
// its recovery point:
//     opretry = 0;
//     if (fast_setjmp(kernel_jmp)) opretry++;
//     if (opkernel(code, lt, rt, exact)) ... run opcurkernel ...
// A kernel that overflows its integer type jumps back there (kernelabort,
// which releases the result register), and the choice is made again one
// descriptor further along the chain, so that the whole operation is redone
// with the next wider kernel.  Nothing between the recovery point and the
// kernel may set another one.  (opretry is the reduction core's counter.)
extern const FunctionDescriptor* opcurkernel;

// Choose the descriptor for the scalar function code and the two element
// types into opcurkernel (null when there is none: a nested type, a code that
// is not a scalar function, a chooser that declines, or retries past the
// chain's end).  Unless exact, the widest descriptor of the chain that
// operators prefer for long runs is taken when the types allow it.  True
// when the descriptor has a whole-array routine (the constant member of a
// character-number comparison has none).
bool opkernel(int code, uint32_t t1, uint32_t t2, bool exact);

// When the descriptor checks the floating-point status after its run, clear
// the binary and decimal status and answer 1; else 0.
int opkernelfp(const FunctionDescriptor* d);
