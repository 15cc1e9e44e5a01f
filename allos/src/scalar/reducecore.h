// The reduction core: f/ of a simple array along one axis through a function
// descriptor's whole-array routine, one call per slice.
#pragma once

#include "memory/pocket.h"
#include "scalar/dispatch.h"

// The retry counter of the operator running a descriptor: zeroed before it
// sets the kernel recovery point, raised after every give-up, so that the
// descriptor chosen again is that many groups wider.
extern int opretry;

// Reduce the simple array in the right register along axis with descriptor d
// (right to left: x[0] f (x[1] f (... f x[L-1]))), result in the result
// register; the right register keeps the argument (an empty axis replaces it
// by the identity).  A routine that gives up jumps to the kernel recovery
// point, which the caller has set.  True: the result is there.
bool reducecore(const FunctionDescriptor* d, int axis);

// The identity element of d's function for an empty axis (a counted pocket);
// DOMAIN ERROR for a function without one.
W* reduceidentity(const FunctionDescriptor* d);
