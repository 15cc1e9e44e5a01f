// The run loop: the interpreter's top-level loop and its right-to-left line
// executor in one flat state machine.  It is entered once and never left; a
// call, a return, an error or a reset jumps back into it with a state number.
//
// Registers are fixed words of the root area: the line (register slot 1: the
// token line pocket and the read position, a byte pointer that moves towards
// the line's start), left (2), right (3), result (4), scratch (5), axis (11),
// the symbol vector (root word 36), the pending function (root word 46), the
// item just read (root word 47) and the error position (state entry 42).
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "exec/startup.h"

// The register words beyond the slots.
inline W& symvecreg() { return rootarea[RW_NAMESCACHE]; }
inline W& fnreg() { return rootarea[RW_FNREG]; }
inline W& itemreg() { return rootarea[RW_PENDING]; }
inline W& errpos() { return stateentry(SE_TOKEN); }

// The read position in the line register, and the start of the line's pocket
// (byte offsets in a line count from there).
inline uint8_t*& readpos() { return *reinterpret_cast<uint8_t**>(&reg(REG_LINE).data); }
inline uint8_t* linebase() { return reinterpret_cast<uint8_t*>(P(reg(REG_LINE).pocket)); }

// Executor flags (bytes of execflags).
enum : int {
    XF_NEEDRESULT = 0,   // a result is required
    XF_STMTVALUE = 1,    // the statement's own value is required
    XF_RESITEM = 2,      // the result register holds one strand item
    XF_LEFTITEM = 3,     // the left register holds one strand item
    XF_TARGET = 4,       // the next name read is an assignment target
    XF_TOFRAME = 8,      // the statement's value goes to its frame
    XF_SELECTIVE = 11,   // a selective assignment is being parsed
    XF_SKIPMARK = 15,    // the next line starts before its condition's end marker
    XF_DEFER14 = 14,     // deferred values may be present
    XF_DEFER18 = 18,
    XF_TRACE = 19,       // the line runs under a trace mark: its assigned value is traced
};

// States of the run loop that other code jumps with.
enum ParseState : int {
    PS_STATEMENT = 1,    // begin a statement at the read position
    PS_APPLYDERIVED = 2,
    PS_CALLFN = 3,
    PS_RETURNED = 7,
    PS_CALLED = 8,       // a function called with an argument returned
    PS_VALUE = 9,
    PS_FUNCTION = 10,
    PS_READ = 11,
    PS_RUNLINE = 17,     // run the line in the line register from its end
    PS_FNLINE = 20,      // run the line that the running function's frame names
    PS_FRESH = 48,
    PS_RESET = 52,
    PS_RESUME = 53,
    PS_RUNNOW = 55,      // apply the function of a run-now call
    PS_APPLY = 56,
    PS_DISPLAY = 58,
    PS_START = 66,
};

// parseloop (start offset, resume code, state) and the top level's runline
// protocol are declared with the interpreter's start-up.
// Record the state and jump to the recovery point with it.
[[noreturn]] void parsejump(int state);
// Jump through the register-only buffer with a state.
[[noreturn]] void statejump(int state);
// That buffer, which a nested run of the loop saves and restores.
JmpBuf& parse_statebuf();

// The last state passed through parsejump; the assignment mode (0 none, 1 or
// 2 while a function value or a modified, indexed or function assignment is
// completed).
extern int32_t laststate;
extern int32_t assignmode;
// The read offset while flushpending applies the function still pending
// (-1 otherwise), and where it stands when the statement's end does so; a
// call of a defined function or dfn starts with neither.
extern W pendingapply;
extern W stmtendapply;

// How a value that is not assigned is shown (the right register holds it;
// code 53 a statement's value, 72 one inside a statement sequence).  The
// session display unless replaced.
extern void (*execdisplay)(int code);

// Start a fresh segment of a statement: a result is required, no assignment
// is being completed, no deferred values are pending.
void segmentreset();

// Show the value in the result register (code 53 a statement's value, 72
// one inside a statement sequence) and release it.
void showresult(int code);
// A jump to a :Case or :ElseIf line or statement evaluates its condition:
// the statement at the read position starts past the marker that leaves the
// block above.  On a line split by diamonds the flag is kept for the
// statement the run starts at.
void stmt_skipmark();

// The read position is on the separator that closes the last statement of
// a line split by diamonds: run its statements one by one, from the first,
// or (at an offset) from the statement holding it, or (after 1) the one
// after that.
[[noreturn]] void stmtseq_begin(W at, int after);
// An operator's frame heads the state indicator: what returned goes back to it.
bool operatorwaiting();
// After a call: VALUE ERROR (message 22) when a result was required and none came.
void needresult();
// Complete the pending segment of the statement.
void flushpending();
// Finish a statement: display, next line, or return the value to its frame.
[[noreturn]] void stmtend();
// The rest of stmtend once the pending segment is complete.
[[noreturn]] void stmtfinish();
// The token at p starts a statement (102, 103, 106, or a dfn structure token
// 111 with id 27 to 29, 34 or 35).
bool stmtstart(const uint8_t* p);

// The token reader (one token, its action, the register reduction), entered
// at the read position; leaves only by jumping.
[[noreturn]] void readtokens();
// The reductions after a value or a function arrived.
void valueclass();
void functionclass();
// The item becomes the pending function; the error position goes with it.
void itempending();
// Bind the item as the left operand of the pending derived-function record
// (for the bracket axis, also the bracket's value as its axis) and go on
// reading with the record as the item.
[[noreturn]] void bindoperand();
// Join the result register (leftmost part) and the left register into one vector.
void strand(int resitem, int leftitem, int lookahead);
// A strand's parts: the type bit and element count that the value v adds
// (item: it is one item, else its elements spread), and appending the part
// held in slot (its reference goes) to the vector written through dst.
struct AccCursor;
void contribution(W v, int item, uint32_t* bits, UW* count);
void appendpart(AccCursor* dst, W* slot, int item);
// The vector of n parts of the types in bits, in the scratch register, dst
// writing it.
void strandalloc(AccCursor* dst, uint32_t bits, UW n);
// The selection primitives that may stand between the target of a selective
// assignment and its opening parenthesis (¨ among them), by token code.
bool selectiontoken(uint8_t c);
