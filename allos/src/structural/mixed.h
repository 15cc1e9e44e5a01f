// Shape and nesting: shape, reshape, ravel, table and tally; enclose, first
// and nest; prototypes and fill items; the single-axis reader.
//
// Handlers take ⍵ from the right-argument register, ⍺ from the left one and
// the bracket axis from the axis register, and leave their result in the
// result register.  The engines below (reshape, reshapesame, axisarg,
// arrproto, protofill) are what the other structural primitives build on.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Messages of the diagnostic catalogue that the structural primitives give.
constexpr int MSG_REPEATEDAXIS = 39;   // "Repeated axis"
constexpr int MSG_INVALIDAXIS = 43;    // "Invalid axis"
constexpr int MSG_RANKLIMIT = 46;      // "Rank of resultant array would exceed maximum permitted"

constexpr uint32_t MAXRANK = 15;

// ---- engines ---------------------------------------------------------------------------
// The bracket axis, origin 0, released from the axis register.  Without an
// axis: the last axis of ⍵ (0 for a scalar) when flag is 1, else 0.  The axis
// must be one near-integral number naming an axis of ⍵: DOMAIN, RANK, LENGTH
// or INDEX ERROR "Invalid axis".
UW axisarg(int flag);

// Give ⍵ rank n, the n lengths at s and c items (c the product of s, formed
// by the caller; s must not point into a pocket), cycling or truncating its
// items, or repeating its fill item when it is empty.  The result goes to the
// result register and ⍵ is consumed.  1 when the result was built from a
// prototype that holds class placeholders (see firstfill).
uint8_t reshape(uint32_t n, const UW* s, UW c);
// The same for c equal to ⍵'s item count: no cycling, no fill.
void reshapesame(uint32_t n, const UW* s, UW c);

// The prototype of ⍵ into the result register (⍵ stays): blanks for the
// character elements and zeros for the others, at every depth.  1 when a class
// placeholder was made in it.
uint8_t arrproto();
// The fill item: ⍵ becomes its prototype, and the result is that prototype
// enclosed (a simple scalar stays simple).  Returns arrproto's answer.
uint8_t protofill();
// When flag is set, the fill in the result register holds class placeholders:
// mode 0 refuses it (NONCE ERROR), mode 2 releases the argument registers and
// makes the placeholders real values; other modes leave it.
void firstfill(int flag, int mode);

// The pocket in slot (a register slot or protected local) enclosed: a simple
// scalar or a namespace stays, ⍬ and '' give the shared ⊂⍬ and ⊂''.
void encloseslot(W* slot);
// The first item of ⍵ (its prototype when empty) into the result register.
void pickfirst(int mode);
// Type (monadic ∊ under ⎕ML 0): ⍵ with every simple element, at every depth,
// a zero or a blank; the prototype of ⊂⍵.
void typeprim();

// ---- primitive handlers --------------------------------------------------------------
void shape();            // monadic ⍴
// The value of monadic ⍴ for an array of rank r and that shape.
W shapevalue(uint32_t r, const UW* shape);
void reshapeprim(int mode);
void reshapefn();        // dyadic ⍴
void tally();            // monadic ≢
void ravel();            // monadic ,
uint32_t ravelshape(UW* sh);   // the shape of monadic , with an axis
void table();            // monadic ⍪
// ≢¨ (v 1) and first-of-shape-each (v 0) of ⍵.
void tallyeach(int v);
void enclose();          // monadic ⊂
void firstprim();        // first (monadic ⊃ under ⎕ML < 2, ↑ from 2)
void nest();             // monadic ⊆
void uparrow();          // monadic ↑: mix, or first when ⎕ML is 2 or more
void rightshoe();        // monadic ⊃: first, or mix when ⎕ML is 2 or more

// ---- nesting along axes -------------------------------------------------------------------
void encloseaxis();      // ⊂[k]
// ⍵ with its last k axes enclosed.
void enclosetail(uint32_t k);
void split();            // monadic ↓
// Mix of ⍵'s items into one array (mode as for firstfill), with the bracket axis.
void mix(int mode);
void mixprim();          // mix as a primitive
// The uniform mix: ⍵ (right register, no axis) a non-empty nested array of
// simple items of one rank m ≥ 1 that differ at most in their first length,
// none of them 8-byte integers, decimals or complex, not characters mixed
// with numbers.  Then the result register takes ⍵ mixed, each item padded
// to the longest with zeros or blanks, ⍵ is consumed and the answer is 1;
// otherwise nothing changes and the answer is 0.  LIMIT ERROR past rank 15.
int mixuniform();
