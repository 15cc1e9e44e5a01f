// Why a load, save, copy or clear is refused before it starts: the ordered
// table of conditions, each with its reason (a number from 679 to 721, whose
// session text the workspace commands hold and whose diagnostic text is in
// the message catalogue).
#pragma once

#include <cstdint>

// A refusal condition: true when the operation must be refused; detail, when
// given, is a buffer of LSR_DETAIL bytes the check may describe the cause in.
constexpr int LSR_DETAIL = 8216;
using RefusalCheck = bool (*)(char* detail);
struct RefusalRow {
    RefusalCheck check;   // null: the row is empty
    int32_t msg;
};
constexpr int LSR_ROWS = 32;
extern RefusalRow refusals[LSR_ROWS];

// The rows that refuse while an external workspace is mapped and while other
// threads run.
constexpr int LSR_EXTWSROW = 1;
constexpr int LSR_THREADSROW = 7;
// The row that refuses while native code waits on a function it called.
constexpr int LSR_CALLBACKROW = 12;
// The row that refuses while a compiled call is on a state indicator.
constexpr int LSR_COMPILEDROW = 13;
// Skip masks of the callers: bit r leaves out row r.
constexpr uint32_t LSR_SAVEPLAIN = 161;   // ⎕SAVE without the state indicator: rows 0, 5 and 7

// Run the rows in order, leaving out those whose bit is set in skip and the
// empty ones: the reason of the first that refuses, 0 when none does.  A
// given detail buffer is cleared first and handed to every check.
int32_t loadsave_refused(uint32_t skip, char* detail);
