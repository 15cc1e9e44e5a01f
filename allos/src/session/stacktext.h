// The three-part report of an error in APL code that native code ran: the
// message naming the function and line, the stack of calls, the function's
// source.  Handed to native callers (run-now's callers, embedding hosts).
#pragma once

#include <cstdint>

// Heap strings (0-ended), each null when it could not be made.
struct ErrorReport {
    char16_t* message;
    char16_t* stack;
    char16_t* source;
};
// Fill the report for error en from the state indicator as it stands;
// returns the source.
char16_t* errinfo_fill(ErrorReport* r, uint32_t en);
void errinfo_free(ErrorReport* r);
