// Control structures of defined functions at run time.
//
// Every control keyword is a token [depth] [link hi] [link lo] [id] 111 whose
// link, written when the function was fixed, names the position (from the
// start of the code pocket) of the keyword's id byte that the structure goes
// to next.  The executor meets the keyword after the expression written to
// its right has been evaluated and calls ctrl with that value in the right
// register.  Structures that keep state across lines (:For, :Select, :With)
// keep a control frame on the chain in word 19 of the running function's
// frame, newest first.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Run the keyword of this id, link and depth (the expression to its right,
// if any, in the right register).  Returns when reading goes on with the
// tokens before the keyword; otherwise it jumps.
void ctrl(int id, W link, int depth);
// The same for a keyword alone on its line, which the line loop runs without
// the executor: a jump to a whole line (:EndFor, :EndWhile, :EndRepeat
// going round) is not made but handed back as the line to go on at; 0 for
// the next line.
W ctrl_line(int id, W link, int depth);

// Item i of the simple array a written into the integer scalar that the
// value word old holds, when nothing else holds it and the item is an
// integer of the very kind that a new item would be made as (no small
// cached integer): a loop's step without an allocation.  False, with
// nothing changed, otherwise.
bool itemintoscalar(W old, W* a, W i);

// The control value in the right register as a boolean: SYNTAX ERROR
// "Boolean singleton value required" without one, LENGTH ERROR when it has
// more than one element, DOMAIN ERROR when that is not 0 or 1.
bool ctrl_cond();

// Pop every control frame deeper than depth (a :With frame gives its
// namespace back); the newest remaining one, or null.
W* ctrl_frameat(int depth);

// An error matched the :Trap entry {k, d} (k the position of the keyword
// its :Trap links to) and the state indicator has been cut back to the
// function that armed it: the :Trap's localisations go (⎕DMX stays while an
// :Else or :Case clause runs), then the clauses select on ⎕EN, or the
// function goes on after :EndTrap.  Never returns.
[[noreturn]] void ctrl_trapped(W k, W d);

// A :For loop that compiled code was running goes on from the tokens of the
// running function: a frame for its :In at pin (the position of its id
// byte), over the array moved out of *array, given items of count already
// given to its names.
void ctrl_forresume(W pin, W* array, W given, W count, bool each);
// The same for a :Select at pin, its value moved out of *value.
void ctrl_selectresume(W pin, W* value);

// Go on at the line that holds the keyword at position k (after 0) or at the
// line after it (after 1).
[[noreturn]] void ctrl_jump(W k, int after);
// The line that such a jump goes on at; a keyword inside a line split by
// diamonds goes on at its statement at once (no return).  With hint, the
// line of k found last time (0 at first) is tried before the line table is
// searched, and the line found is kept there.
W jumpline(W k, int after, W* hint = nullptr);
