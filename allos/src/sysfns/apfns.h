// Auxiliary processors and their functions: a program started by L ⎕SH R
// announces functions on its output pipe; they are bound to names in the
// current namespace as external functions, and a call of one sends the
// function's number and its arguments down the pipe and reads the result
// back, each array in the arrays-only serialised form.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "platform/pproc.h"

// A processor's record (kind 8, rank 0, 6 words), on the list of state entry
// 22, newest first: word 3 the next older record, word 4 {file name, start
// arguments}, word 5 the address of its connection (0 once it has gone).
constexpr int SE_APLIST = 22;
enum : int { AP_NEXT = 3, AP_INFO = 4, AP_CONN = 5 };

// An external function (kind 6, 6 words): the syntax (header flags) in
// kind-word bits 4-19, the external kind in bits 20-23, 1 in bits 28-31;
// word 3 the symbol that names it, 4 the owning record, 5 its number.
enum : int { XF_SYMBOL = 3, XF_OWNER = 4, XF_NUMBER = 5 };
constexpr uint32_t EXT_AP = 0, EXT_FOREIGN = 1;

// A connection: its use count and the started program.
struct ApConn {
    int32_t count;
    ChildProc proc;
};

bool isextfn(W v);
inline uint32_t extsyntax(W* f) { return (kindword(f) >> 4) & 0xFFFF; }
inline uint32_t extkind(W* f) { return (kindword(f) >> 20) & 0xF; }
// An external function that takes no argument (called where its name stands).
bool isextniladic(W v);

// Whether the record rec (kind 8) is a processor's whose connection is live.
bool ap_live(W* rec);

// In an image just read into the current space: every processor record
// names no connection, so only records made in this process hold one.
void ap_forgetloaded();
// A free connection, or null when every one is in use.
ApConn* ap_newconn();
// Make a processor's record for the connection, linked at the head of the
// list; file (UTF-8) and args (a slot, borrowed) go into word 4.
W* ap_newrecord(ApConn* conn, const char* file, W* args);
// Read the list of functions the processor announces and bind them in the
// current namespace (fixapfns); the record is in slot rec.  A list that ends
// short or is malformed is DOMAIN ERROR.
void ap_readfns(W* rec);

// Call the external function in the function register on the argument
// registers: its result, if any, in the result register; the left register
// is released.  A processor lost during the call takes its functions with
// it, and the call ends without a result.
void extcall();
// Call the niladic external function in the item register where its name
// stands, and go on with its result as the value there.
[[noreturn]] void extcall_niladic();

// End every processor and drop the workspace's links to them.
void ap_dropall();

// Install the event hook.
void apfns_init();

// The arrays-only serialised form (8-byte units, native byte order) of the
// value in slot into a native buffer; its length in bytes.  DOMAIN ERROR for
// what is not a simple or nested array.
UW ser_writearrays(W* slot, uint8_t** out);
// Read one value of that form through next (which fills n bytes, false at
// the end of the stream) into *slot (a slot the collector relocates): 0 for
// a complete value, 1 when the stream ended, else DOMAIN ERROR for what is
// malformed; an error record signals its own error.
int ser_readarrays(bool (*next)(void* buf, UW n, void* data), void* data, W* slot);
