// Direct functions (dfns) in the executor.  A dfn is a pocket that points
// into the token line holding its body; calling it links that very pocket on
// the state indicator as the dfn's frame, and the executor reads the body's
// statements from the same line, one after another from the left.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/stack.h"

// Dfn record words beyond those the state indicator reads (DF_* in stack.h).
enum : int {
    DF_ALPHA = 9,        // ⍺ (a value, or a function with DFF_ALPHAFN)
    DF_OMEGA = 10,       // ⍵
    DF_LOPERAND = 11,    // ⍺⍺ and ⍵⍵ of a dfn operator
    DF_ROPERAND = 12,
    DF_HOME = 13,        // an operator reached through a member access: the namespace it runs in
    DF_ITEM = 14,        // the caller's item register
    DF_AUTHOR = 16,
    DF_BYTECODE = 18,
    DF_BCENTRY = 22,     // the word of its bytecode where its entry starts
    DF_DEPTH = 23,       // braces around the dfn in its line (0 at the outer level)
    DF_FIXTIME = 25,
    DF_CALLERFLAGS = 27, // the caller's executor flags (three words)
    DFNWORDS = 31,
};
// Root state entry of the chain of dying dfn frames kept for reuse (through
// their word 3); a loaded image's chain is released.
constexpr int SE_DFNSPARE = 63;

// A function pocket whose code holds dfns.
constexpr uint32_t FPK_HASDFNS = 1u << 11;

// Flags of the record's word 26 (its low byte is the kind: 2 function, 4
// monadic operator, 5 dyadic operator).  Bit 20 (DFF_SUSPENDED, stack.h): the
// dfn is suspended and session lines run in its context, where assignments
// are not localised.
constexpr W DFF_KIND = 0xFF;
constexpr W DFF_INLINE = W(1) << 18;      // made at its closing brace
constexpr W DFF_DECIDED = W(1) << 21;     // the statement's need for a value is decided
constexpr W DFF_GUARD = W(1) << 22;       // a guard's condition is being evaluated
constexpr W DFF_EACH = W(1) << 24;        // each-loop mode
constexpr W DFF_ALPHAFN = W(1) << 25;     // ⍺ holds a function
constexpr W DFF_STOPS = W(1) << 26;       // stop or trace settings present
constexpr W DFF_APLDEFN = W(1) << 27;     // an APL-coded definition of a primitive
// An operator's compiled code was made for a function as ⍺⍺ (without code:
// compiling it failed and is not tried again), and for one as ⍵⍵.
constexpr W DFF_BCLEFTFN = W(1) << 28;
constexpr W DFF_BCRIGHTFN = W(1) << 29;
constexpr W DFF_ERRGUARD = W(1) << 31;    // an error guard is armed

// Where the statement a dfn frame runs begins: its current position is the
// marker before the statement, which ends the line before when the statement
// starts a line; the statement's first byte lies past the marker's id and
// code bytes.
inline W dfnstmtpos(W* f) { return f[DF_CURPOS] + 2; }

// Install the state indicator's service for dfn frames.
void dfn_init();

// The marker frame under an APL-coded definition that runs: kind-word bit
// 16 makes the frames above it, down to it, a hidden region for errors.
constexpr uint32_t TAG_REGIONMARK = frametag(FC_MARKER, 209);
constexpr uint32_t KW_HIDDENREGION = 0x10000;

// A new empty record: 31 words, count 1, every word after the kind word 0
// but word 4 (15 reference words follow it).
W* dfn_new();
// A dfn record of kind (2 function, 4 or 5 operator) made where it is
// written: its tokens' entry and depth, its body in the token line code()
// gives, with the current names (both read after allocating).
W* dfn_inline(W entry, W depth, W kind, W (*code)());

// A dfn structure token (code 27 to 35) was read; target is the position of
// the structure token its two-byte field names.  The class of what it leaves:
// 0 reading goes on with a fresh segment, 1 the dfn returned (its value, if
// any, in the result register, the caller's registers back), 2 a function or
// an operator's record in the item register, 4 a dyadic operator took its
// right operand (the pending chain holds it).  May not return (a call through
// the run loop).
int dfnsep(int code, W target);
// Whether the dfn statement that the structure token at p (its code byte)
// begins is one whose value nothing takes: it neither ends the dfn with its
// value nor is a guard's condition or an error guard's numbers.
bool dfnplainstmt(const uint8_t* p);

// The special names ⍺ ⍵ ∇ ⍺⍺ ⍵⍵ ∇∇ of the nearest dfn: class 1 with the value
// in the result register, 2 with a function in the item register, 4 with the
// dfn operator itself in the item register (∇∇).
int dfnsym(int k);

// Call the dfn in the function register on the argument registers.
[[noreturn]] void dfncall();
// Link the frame of a call of the dfn in the function register (each: in
// each-loop mode), the caller's line, position, item and flags saved in it,
// the dfn's code the line; the body is not started.
W* dfn_push(bool each);

// → at the session while the dfn at the head is suspended: it goes on at the
// first statement of line `line` of its definition's code (DOMAIN ERROR for
// line 0 and a line beyond its last statement).
[[noreturn]] void dfnresume(W line);
// The dfn at the head runs the statement that follows the structure token at
// at and ends at the one at end (for its first statement both are its
// entry) from its tokens.
[[noreturn]] void dfn_runfrom(W at, W end);

// Reading the statements of the dfn whose body is in the line register: the
// id byte of the structure token linked to the one whose id byte is at p, the
// last token byte of the statement that the structure token at p ends, and
// whether the token at p begins the statement ending at the one at e.
W dfn_link(W p);
W dfn_stmtlast(W p);
bool dfn_beginsat(W p, W e);

// Whether a statement may run without the tokens: the registers the executor
// reads into are empty, and neither the monitor times primitives nor proxies
// wait for their values.
bool quickready();

// Pop the dfn frame at the head and give the caller back its registers.
void dfnexit();
// Release a frame just unlinked from the state indicator.
void si_release(W* frame);

// The arrow whose code byte is at offset at was read: inside a dfn the name
// it assigns becomes local to the dfn (once).
void dfnlocalise(W at);
// The name node becomes a local of the compiled dfn at the head (once): a
// compiled store to its local bound by name.
void dfn_bindlocal(W node);
// The locals of the call at the head get their values back (a compiled dfn
// starting again in the same frame).
void dfn_poplocalsbelow();

// A nested dfn in slot that leaves its enclosing dfns (as an operand) closes
// over their local names: it is replaced by a closure record (operator word
// 108) holding the dfn and the names' current values, which a call of the
// closure gives back to the names for its duration.
void dfnclose(W* slot);

// The frame of the definition whose code encloses the code of frame (a dfn
// frame, or a bytecode frame holding a dfn record): the outermost dfn of the
// same code running below it, or with flag set the traditional function whose
// code holds it.  Used to count a nested dfn as part of its owner.
W* si_fnframe(W* frame, int flag);

// The symbol naming the definition that owns a dfn frame (through
// si_fnframe with 1): a traditional function's name, or the dfn's own.
W* si_curfn(W* frame);

// The line of its definition's code that a dfn frame is running (0 for a
// dfn of a session line).
W si_frameline(W* frame);

// The nearest dfn frame, or null when a defined function or the base of the
// state indicator comes first.
W* dfnframe();
