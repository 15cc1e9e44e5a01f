// The I-beam operator: N⌶ derives a function that runs internal service
// number N on its arguments.  The numbers, their argument rules and their
// services are fixed by two tables: the main one, and the experimental and
// kernel-test services from 9001 to 9503.
#pragma once

#include <cstdint>

// Argument rules of the main table.
enum IBeamValence : int {
    IBV_EITHER = 0,      // monadic or dyadic
    IBV_MONADIC = 1,     // a left argument is SYNTAX ERROR
    IBV_DYADIC = 2,      // a missing left argument is SYNTAX ERROR
    IBV_RAW = 4,         // deferred arguments reach the service unresolved
    IBV_MONADICRAW = 5,
};

// The rewrite switch (I-beam 9191): 1 lets scan and n-wise reduction use
// their APL-coded rewrites for every element type.  0 at start.
extern uint8_t forcerewrite;

// Apply the derived function N⌶ in the function register to the argument
// registers: check and read the operand, release the function register,
// check the arguments, run the service and release the argument registers.
void ibeamop();
// The argument check of a main-table number: SYNTAX ERROR for a left
// argument that the rule forbids or a missing one it needs; then, unless the
// rule is raw, deferred values in the argument registers are resolved.
void ibeamvalence(int flags);
// The services from 9000 to 9999 (DOMAIN ERROR without message for a number
// the second table lacks); no valence check.
void ibeamxop(int32_t number);
// The argument rule of a main-table number, or -1 when the table lacks it.
int ibeamrule(int32_t number);
// Whether either table has the number (for tools that list the services).
bool ibeamexists(int32_t number);
