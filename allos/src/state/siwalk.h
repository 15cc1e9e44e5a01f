// Walks over the state indicator as a whole: the frame visitor, the walk
// that also follows the line, position and namespace each frame's caller was
// executing, and what stands on them: ⎕LC ⎕SI ⎕XSI ⎕NSI ⎕RSI ⎕STACK, the
// test whether a namespace is in use, and the helpers that print )SI lines.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- walkers ----------------------------------------------------------------------------------

// The frame si_foreach is visiting; a visitor may move it further down the
// chain (the walk goes on from there) or clear it to stop.
extern W* si_cursor;
// Call fn(data) for every frame from the head, the frames of a hidden region
// (and the dfn frame that starts it) excepted.
void si_foreach(void (*fn)(void* data), void* data);

// What the caller of a frame was executing: the token pocket of its line,
// that line's symbol vector, the namespace current there and the token
// offset within the pocket; suspended when the line is a suspended
// function's or dfn's own.
struct SiLine {
    W line, names, ns, offset;
    bool suspended;
};
// A callback of si_walk returns 0 to stop the walk.  None may allocate:
// frames stay where they are for the whole walk.
using SiVisit = int (*)(W* frame, const SiLine* at, void* data);
struct SiWalk {
    SiVisit every;      // every frame
    SiVisit function;   // suspended and running traditional functions
    SiVisit dfn;        // dfn frames that are not hidden, and bytecode frames
    SiVisit thread;     // thread base frames
};
// Walk from the head; true when a callback stopped the walk.
bool si_walk(const SiWalk& fns, void* data);

// The line number in fn's line table of the line whose tokens hold offset
// in the token pocket line (0 for a line without a line table).
W si_followref(W* fn, W line, W offset);

// ---- the stack system functions (results with one reference for the caller) --------------------

// ⎕LC: the line numbers of the running and suspended calls, innermost first;
// limit > 0 stops after that many.
W* si_lcount(W limit);
W* quadsi();
W* quadxsi();
W* quadnsi();
W* quadrsi();
W* quadstack();

// Whether namespace ns is in use from frame down: a call runs in it.
bool nsonsi(W* frame, W* ns);

// The full name of a namespace as a character vector.
W* nspathvec(W* ns);

// ---- line-time marks ------------------------------------------------------------------------

// Function frames keep the clocks at which their line began (CPU and elapsed
// milliseconds).  Before a workspace is saved they become relative to the
// clocks of that moment (tosave), after saving and after loading absolute
// again: si_rebasemarks takes the clocks, si_rebaseframe is the step that
// si_foreach runs over every frame.
void si_rebasemarks(bool tosave);
void si_rebaseframe(void* data);

// ---- )SI lines ---------------------------------------------------------------------------------

// Print the full name of the namespace map gives for the frame being
// visited, then "."; with bracket "[" that name "]", a blank and the home
// namespace of the frame's function instead.
void si_printns(W* (*map)(W* frame), int bracket);
// The full name of the home namespace of function fn and "." (nothing when
// fn has no name).
void si_printhome(W fn);
// name (null: "{}"), "[", line, "]", and "*" when star.
void si_printline(W* name, W line, int star);
// The )SI lines of the calls on the state indicator, newest first, each on a
// line of its own: the first skip are passed over, then count are printed,
// with names each traditional function's call localises after its line.
// The number of calls; found, when given, gets the frame of the call skip
// (null when there are not that many).  Each line starts with "·   " indent
// times (the depth of the thread listed).
W si_printlines(W skip, W count, W** found, bool names, W indent = 0);
// "·   " n times on the line begun.
void si_printindent(W n);
